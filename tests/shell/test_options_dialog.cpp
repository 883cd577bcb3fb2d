// The options dialog, driven as the shop owner drives it: keys into the
// boxes, clicks on the pages and buttons, and what lands in the database and
// the per-user settings.

#include "app/modStartup.h"
#include "counter/FrmMain.h"
#include "platform/PasswordRecord.h"
#include "records/modAdoDB.h"
#include "records/modOption.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "shell/Globals.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "platform/ShopPrinters.h"
#include "shell/frmOptions.h"
#include "shell/modAuthority.h"
#include "shell/modMain.h"
#include "shell/modOptions.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Floating message after a successful Apply or OK; the tests expect it once per successful save
// and not after a failure.
const QString kSaved = u"자료가 저장되었습니다."_s;

// A postal-code search that answers as it is told.
struct PostScript {
    // A result of 1 makes InitForm pick at once and 0 means nothing found; any other value leaves
    // the pick to the handler of the shown window.
    int result = 1;
    QString post = u"123-456"_s;
    QString addr = u"서울 강남구 역삼동"_s;
    // Every search text handed to InitForm, in order.
    QStringList searched;
    // Number of search windows built, counted up by the constructor.
    int created = 0;
};

// Postal search window that the dialog builds through SetPostSearchFactory; it takes its answers
// from a PostScript and is named FrmPost so a modal handler can tell it apart.
class FakePostSearch : public QDialog, public IPostSearch
{
public:
    FakePostSearch(PostScript &script, QWidget *parent)
        : QDialog(parent), m_script(script)
    {
        setObjectName(u"FrmPost"_s);
        ++m_script.created;
    }
    // Records the search text and returns result to the dialog; with 1 the pick is made here,
    // before any window would be shown.
    int InitForm(const QString &searchText) override
    {
        m_script.searched << searchText;
        if (m_script.result == 1)
            choose();
        return m_script.result;
    }
    QString Post() const override { return m_post; }
    QString Addr() const override { return m_addr; }
    // The user's pick in the shown window.
    void choose()
    {
        m_post = m_script.post;
        m_addr = m_script.addr;
    }

private:
    // A reference: the script must outlive every window the factory builds, which holds when the
    // script is a local of the whole test.
    PostScript &m_script;
    QString m_post;
    QString m_addr;
};

class OptionsDialog : public ProgramTest
{
protected:
    // Databases open before each test, since the dialog reads and writes the option table as it
    // opens.
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }
    void TearDown() override
    {
        // The dialog goes first, so nothing it owns is alive when the factories are cleared and
        // the base teardown runs.
        dlg.reset();
        // The factories are program-wide; an empty function leaves the program without the window,
        // which the next test expects.
        SetPostSearchFactory({});
        SetSaleTypeAdminFactory({});
        ProgramTest::TearDown();
    }

    frmOptions &open()
    {
        // A second open destroys the earlier dialog and builds a new one that reads the stored
        // values afresh.
        dlg = std::make_unique<frmOptions>();
        dlg->show();
        dlg->activateWindow();
        // Focus checks need the dialog to be active, so the test waits for activation instead of
        // assuming it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return *dlg;
    }

    template<typename T = QWidget>
    T *ctl(const QString &name)
    {
        // Control finds the named child of the dialog and returns it as T.
        return Control<T>(dlg.get(), name);
    }
    QLineEdit *input(int i) { return ctl<QLineEdit>(u"txtInput"_s + QString::number(i)); }
    QLineEdit *pwd(int i) { return ctl<QLineEdit>(u"txtPWD"_s + QString::number(i)); }
    HCText *hc(const QString &name) { return ctl<HCText>(name); }
    QRadioButton *opt(const QString &name) { return ctl<QRadioButton>(name); }
    QPushButton *button(const QString &name) { return ctl<QPushButton>(name); }
    QTabWidget *tabs() { return ctl<QTabWidget>(u"tbsOptions"_s); }
    int page() { return tabs()->currentIndex(); }

    // Runs the queued events, so slots connected through queued signals have run before the next
    // check.
    static void settle() { QCoreApplication::processEvents(); }
    // After a modal window the dialog takes the focus back once it is
    // active again (the desktop activates it; here the test does).
    bool focused(QWidget *w)
    {
        dlg->activateWindow();
        // Both waits must succeed: activation first, then the focus within 2000 ms.
        return QTest::qWaitForWindowActive(dlg.get()) && WaitFor([w] { return w->hasFocus(); }, 2000);
    }

    // Enters a box so that its text is selected and types over it: Latin
    // and digits as keys, Hangul as an input-method commit. A shop or
    // password box is clicked (it selects its text itself); a number box is
    // entered as by Tab, since a click there places the caret; in a box that
    // has the cursor already the text is selected with Shift+Home.
    static void type(QWidget *box, const QString &text)
    {
        if (box->hasFocus()) {
            // End and then Shift+Home select from the end back to the start, so the typed text
            // replaces all of it.
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        } else if (qobject_cast<HCText *>(box)) {
            box->setFocus(Qt::TabFocusReason);
        } else {
            QTest::mouseClick(box, Qt::LeftButton);
        }
        settle();
        // A single character at or above 0x80 sends the whole text as one input-method commit;
        // "02-555-1234" goes as key clicks and a Hangul name as a commit.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(box, text);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(box, &commit);
        }
        settle();
    }
    static void key(QWidget *widget, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(widget, k, mods);
        settle();
    }
    static void click(QAbstractButton *b)
    {
        // On the indicator of a check or option button, in the middle of a
        // push button.
        const bool indicator = qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b);
        // A radio or check button is hit 6 pixels in, at half its height, and a push button at its
        // centre.
        QTest::mouseClick(b, Qt::LeftButton, {}, indicator ? QPoint(6, b->height() / 2) : b->rect().center());
        settle();
    }
    void showPage(int index)
    {
        QTabBar *bar = tabs()->tabBar();
        // Clicking the tab, rather than setting the index, lets the dialog's own page handling
        // run, such as the password question and the check of the box being left.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        settle();
    }
    // Chooses a list position with the keyboard, as a user does on a closed list.
    static void chooseInList(QComboBox *combo, int position)
    {
        // Home goes to the first item, then one Down per step: position 2 is Home, Down, Down.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        settle();
    }

    // The stored value of an option; nullopt when the key is missing.
    static std::optional<QString> stored(const QString &key)
    {
        QSqlQuery q(g_cnMain);
        q.prepare(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s);
        q.addBindValue(key);
        // Tells a missing key from one stored as empty text: nullopt comes back only when the
        // query fails or returns no row.
        if (!q.exec() || !q.next())
            return std::nullopt;
        return q.value(0).toString();
    }
    static QList<QStringList> optionTable()
    {
        QList<QStringList> rows;
        // Sorted by key, so two snapshots compare row for row.
        QSqlQuery q(u"SELECT 구분, 설정값 FROM 환경설정 ORDER BY 구분"_s, g_cnMain);
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString()};
        return rows;
    }
    static QList<QStringList> shopRows()
    {
        QList<QStringList> rows;
        QSqlQuery q(u"SELECT 상호명, 대표자명, 사업자번호, 우편번호, 주소일반, 주소상세, 전화번호, 팩스번호, 업태, 종목, "
                    u"자료등록일자, 최종수정일 FROM 사용자정보"_s,
                    g_cnMain);
        while (q.next()) {
            QStringList row;
            // Twelve columns in the order of the SELECT; NULL becomes "<null>", so it differs from
            // empty text.
            for (int i = 0; i < 12; ++i)
                row << (q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
            rows << row;
        }
        return rows;
    }
    static bool exec(const QString &sql)
    {
        QSqlQuery q(g_cnMain);
        // A failing statement is reported with its driver error but does not stop the test.
        const bool ok = q.exec(sql);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }

    // Registers a shop as an earlier opening did.
    static void registerShop()
    {
        // The fax column is NULL and both stamps lie before the run's date, so a rewrite shows in
        // the stamps.
        exec(u"INSERT INTO 사용자정보 (상호명, 대표자명, 사업자번호, 우편번호, 주소일반, 주소상세, 전화번호, 팩스번호, "
             u"업태, 종목, 자료등록일자, 최종수정일) VALUES ('누리 헤어', '김미소', '123-45-67890', '123-456', "
             u"'서울 강남구 역삼동', '2층', '02-555-1234', NULL, '서비스', '미용', '2025-01-02', "
             u"'2025-01-02 09:00:00')"_s);
    }

    // Owned by the fixture, so checks can run on the dialog after it has closed.
    std::unique_ptr<frmOptions> dlg;
};

// Every option key the dialog reads, with its default on a new database.
struct OptionDefault {
    QString key;
    QString value;
};
// Twelve keys: the point use value defaults to 1, the two passwords to empty text and the rest to
// 0.
const OptionDefault kOptionDefaults[] = {
    {u"수량소수점적용"_s, u"0"_s}, {u"단가소수점적용"_s, u"0"_s}, {u"DC입력방식"_s, u"0"_s},
    {u"기본판매구분"_s, u"0"_s},   {u"기본커서위치"_s, u"0"_s},   {u"담당자자동팝업"_s, u"0"_s},
    {u"포인트관리방식"_s, u"0"_s}, {u"포인트누적퍼센트"_s, u"0"_s}, {u"포인트사용방식"_s, u"0"_s},
    {u"포인트사용값"_s, u"1"_s},   {u"관리자암호"_s, u""_s},       {u"로그인암호"_s, u""_s},
};

} // namespace

// The keys are missing before the first opening and stored with their defaults after it.
TEST_F(OptionsDialog, OpensOnANewDatabaseWithEveryDefault)
{
    for (const OptionDefault &d : kOptionDefaults)
        ASSERT_FALSE(stored(d.key).has_value()) << "a new database has no " << d.key.toStdString();

    open();
    EXPECT_EQ(dlg->windowTitle(), u"옵션"_s);
    EXPECT_EQ(dlg->objectName(), u"frmOptions"_s);
    for (const OptionDefault &d : kOptionDefaults)
        EXPECT_EQ(stored(d.key), d.value) << "opening stores the default of " << d.key.toStdString();

    // Page 0 in front with empty shop boxes; Apply off until something changes.
    EXPECT_EQ(page(), frmOptions::pageShop);
    // The shop page has ten boxes, txtInput0 to txtInput9.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(input(i)->text().isEmpty());
    EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled());

    // What the other pages show for the defaults.
    EXPECT_TRUE(opt(u"optPointType0"_s)->isChecked());
    // The percentage box is off while points are kept per product (optPointType0).
    EXPECT_FALSE(hc(u"HCTxtPointPercent"_s)->isEnabled());
    EXPECT_EQ(hc(u"HCTxtPointPercent"_s)->Text(), u"0"_s);
    EXPECT_TRUE(opt(u"optPointCnvType0"_s)->isChecked());
    EXPECT_EQ(hc(u"HCTxtPoint0"_s)->Text(), u"1"_s);
    EXPECT_EQ(hc(u"HCTxtPoint1"_s)->Text(), u"0"_s);
    // With the per-won choice (optPointCnvType0) the set-points box is off and holds 0.
    EXPECT_FALSE(hc(u"HCTxtPoint1"_s)->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pwd(i)->text().isEmpty());
    auto *saleType = ctl<QComboBox>(u"cmbSaleType"_s);
    // A new database has two sale types, and the first one is shown.
    ASSERT_EQ(saleType->count(), 2);
    EXPECT_EQ(saleType->currentText(), u"매장"_s);
    EXPECT_EQ(ctl<QComboBox>(u"cmbCursor"_s)->currentText(), u"다른 상품검색"_s);
    EXPECT_FALSE(ctl<QCheckBox>(u"chkAutoShowCharge"_s)->isChecked());
    EXPECT_FALSE(ctl<QCheckBox>(u"chkAutoShowCharge"_s)->isEnabled());
    EXPECT_TRUE(opt(u"optUseBarcode0"_s)->isChecked());
    EXPECT_TRUE(opt(u"OptDC0"_s)->isChecked());
    EXPECT_TRUE(opt(u"OptDecPlacesQ0"_s)->isChecked());
    EXPECT_TRUE(opt(u"OptDecPlacesP0"_s)->isChecked());
    EXPECT_EQ(hc(u"HCTxtGrid0"_s)->Text(), u"14"_s);
    EXPECT_EQ(hc(u"HCTxtGrid1"_s)->Text(), u"10"_s);
    auto *preview = ctl<SpreadGrid>(u"spPreview"_s);
    // The preview shows the default row height 14 and font size 10 before anything is typed.
    EXPECT_EQ(preview->GetText(1, 1), u"미리보기"_s);
    EXPECT_EQ(preview->RowHeight(1), 14.0);
    EXPECT_EQ(preview->FontSize(1, 1), 10.0);

    // Choosing another value and the default again still counts as a
    // change: Apply writes the defaults back as they are.
    showPage(frmOptions::pageOther);
    // A click on another choice and back again marks the group, even though the value ends where
    // it began.
    click(opt(u"OptDC1"_s));
    click(opt(u"OptDC0"_s));
    click(opt(u"OptDecPlacesQ2"_s));
    click(opt(u"OptDecPlacesQ0"_s));
    showPage(frmOptions::pageSaleEntry);
    click(opt(u"optUseBarcode1"_s));
    click(opt(u"optUseBarcode0"_s));
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
    click(button(u"cmdApply"_s));
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    for (const OptionDefault &d : kOptionDefaults)
        EXPECT_EQ(stored(d.key), d.value) << d.key.toStdString();
    // The barcode choice lives in the per-user settings, in section Registration, not in the
    // option table.
    EXPECT_EQ(GetAppSetting(u"BarcodeUse"_s, u"x"_s, u"Registration"_s), u"0"_s);
    EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled());
    // The shop boxes were not touched, so no shop row is written.
    EXPECT_TRUE(shopRows().isEmpty()) << "the shop page was not touched";
}

// OK with nothing marked closes as accepted, shows no message and writes nothing, not even the
// per-user defaults.
TEST_F(OptionsDialog, OKWithoutChangesClosesAndWritesNothing)
{
    registerShop();
    open();
    const QList<QStringList> options = optionTable();
    const QList<QStringList> shop = shopRows();
    EXPECT_EQ(input(0)->text(), u"누리 헤어"_s);
    EXPECT_EQ(input(7)->text(), QString()) << "a Null column leaves its box empty";
    EXPECT_EQ(input(4)->text(), u"서울 강남구 역삼동"_s) << "loading the postal code does not empty the address";
    click(button(u"cmdOK"_s));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(msg.calls().isEmpty());
    EXPECT_EQ(optionTable(), options);
    EXPECT_EQ(shopRows(), shop);
    EXPECT_EQ(GetAppSetting(u"그리드줄높이"_s, u"<none>"_s), u"<none>"_s);
    EXPECT_EQ(GetAppSetting(u"BarcodeUse"_s, u"<none>"_s, u"Registration"_s), u"<none>"_s);
}

TEST_F(OptionsDialog, ApplySavesEveryChangedGroupAndTheNextOpeningShowsIt)
{
    // Grids standing for the main window's, which follow the dialog's signals.
    QWidget mainWindow;
    // Grids parented to mainWindow go with it at the end of the test; the connections below take
    // them as their context.
    auto *spList = new SpreadGrid(&mainWindow);
    spList->setObjectName(u"spList"_s);
    spList->SetMaxCols(3);
    spList->SetMaxRows(4);
    auto *spTotal = new SpreadGrid(&mainWindow);
    spTotal->setObjectName(u"spTotal"_s);
    spTotal->SetMaxCols(3);
    spTotal->SetMaxRows(1);

    open();
    // Traced with 16: every row gets 16 and row 0 gets 18, as checked after Apply.
    QObject::connect(dlg.get(), &frmOptions::gridRowHeightChanged, spList, [spList](double height) {
        spList->SetRowHeight(-1, height);
        spList->SetRowHeight(0, height + 2);
    });
    // The font size goes to both grids.
    QObject::connect(dlg.get(), &frmOptions::gridFontSizeChanged, &mainWindow, [spList, spTotal](short size) {
        spList->SetFontSize(-1, -1, size);
        spTotal->SetFontSize(-1, -1, size);
    });
    // Shop page: Hangul through the input method, digits as keys.
    type(input(0), u"누리빗 헤어살롱"_s);
    // Each shop box that is typed marks the shop page.
    type(input(1), u"김미소"_s);
    type(input(2), u"123-45-67890"_s);
    type(input(6), u"02-555-1234"_s);
    type(input(9), u"미용"_s);

    showPage(frmOptions::pagePoints);
    // The per-amount choice turns the percentage box on.
    click(opt(u"optPointType1"_s));
    EXPECT_TRUE(hc(u"HCTxtPointPercent"_s)->isEnabled());
    type(hc(u"HCTxtPointPercent"_s), u"5"_s);
    // A set number of points per use: the per-won box goes to 0 and is turned off.
    click(opt(u"optPointCnvType1"_s));
    EXPECT_FALSE(hc(u"HCTxtPoint0"_s)->isEnabled());
    EXPECT_EQ(hc(u"HCTxtPoint0"_s)->Text(), u"0"_s);
    type(hc(u"HCTxtPoint1"_s), u"1500"_s);
    // text() shows 1,500 with a thousands separator, while Text() and the stored value are 1500.
    EXPECT_EQ(hc(u"HCTxtPoint1"_s)->text(), u"1,500"_s);

    showPage(frmOptions::pageSaleEntry);
    // Position 1 is the second sale type, which is shown again after reopening.
    chooseInList(ctl<QComboBox>(u"cmbSaleType"_s), 1);
    auto *cursor = ctl<QComboBox>(u"cmbCursor"_s);
    // Cursor position 2 turns the staff box on; position 4 turns it off (see
    // CursorChoiceEnablesTheStaffPickerBox).
    chooseInList(cursor, 2);
    EXPECT_TRUE(ctl<QCheckBox>(u"chkAutoShowCharge"_s)->isEnabled());
    click(ctl<QCheckBox>(u"chkAutoShowCharge"_s));
    click(opt(u"optUseBarcode1"_s));

    showPage(frmOptions::pageOther);
    click(opt(u"OptDC1"_s));
    click(opt(u"OptDecPlacesQ1"_s));
    click(opt(u"OptDecPlacesP2"_s));
    type(hc(u"HCTxtGrid0"_s), u"16"_s);
    type(hc(u"HCTxtGrid1"_s), u"12"_s);
    auto *preview = ctl<SpreadGrid>(u"spPreview"_s);
    // The preview follows the typed height and font size before anything is saved.
    EXPECT_EQ(preview->RowHeight(2), 16.0);
    EXPECT_EQ(preview->FontSize(2, 2), 12.0);

    click(button(u"cmdApply"_s));
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled());
    EXPECT_TRUE(dlg->isVisible()) << "Apply keeps the dialog open";

    const QList<QStringList> shop = shopRows();
    ASSERT_EQ(shop.size(), 1);
    // Untyped boxes store empty text; a new row gets its registration date and its modification
    // time on the same save.
    EXPECT_EQ(shop[0], (QStringList{u"누리빗 헤어살롱"_s, u"김미소"_s, u"123-45-67890"_s, u""_s, u""_s, u""_s,
                                    u"02-555-1234"_s, u""_s, u""_s, u"미용"_s, u"2026-03-15"_s,
                                    u"2026-03-15 10:30:00"_s}));

    const std::pair<QString, QString> expected[] = {
        {u"포인트관리방식"_s, u"1"_s}, {u"포인트누적퍼센트"_s, u"5"_s}, {u"포인트사용방식"_s, u"1"_s},
        {u"포인트사용값"_s, u"1500"_s}, {u"DC입력방식"_s, u"1"_s},       {u"수량소수점적용"_s, u"1"_s},
        {u"단가소수점적용"_s, u"2"_s},  {u"기본판매구분"_s, u"1"_s},     {u"기본커서위치"_s, u"2"_s},
        {u"담당자자동팝업"_s, u"1"_s},  {u"관리자암호"_s, u""_s},        {u"로그인암호"_s, u""_s},
    };
    for (const auto &[k, v] : expected)
        EXPECT_EQ(stored(k), v) << k.toStdString();
    EXPECT_EQ(GetAppSetting(u"그리드줄높이"_s), u"16"_s);
    EXPECT_EQ(GetAppSetting(u"그리드글자크기"_s), u"12"_s);
    EXPECT_EQ(GetAppSetting(u"BarcodeUse"_s, QString(), u"Registration"_s), u"1"_s);
    EXPECT_TRUE(IsBarcodeUse());

    // The program-wide values follow what was stored.
    EXPECT_EQ(g_lPointMode, 1);
    EXPECT_EQ(g_dPointPercent, 5.0);
    EXPECT_EQ(g_lPointUseMode, 1);
    EXPECT_EQ(g_lPointUseValue, 1500);
    EXPECT_EQ(g_lDCInputMode, 1);
    EXPECT_EQ(g_iQtyDecPlaces, 1);
    EXPECT_EQ(g_iPriceDecPlaces, 2);
    EXPECT_EQ(g_lDefaultSaleType, 1);
    EXPECT_EQ(g_lDefaultCursor, 2);
    EXPECT_EQ(g_iAutoShowCharge, 1);
    EXPECT_EQ(g_dGridRowHeight, 16.0);
    EXPECT_EQ(g_iGridFontSize, 12);

    // The dialog told the new sizes at once.
    EXPECT_EQ(spList->RowHeight(0), 18.0);
    EXPECT_EQ(spList->RowHeight(3), 16.0);
    EXPECT_EQ(spList->FontSize(2, 3), 12.0);
    EXPECT_EQ(spTotal->FontSize(1, 1), 12.0);

    // Cancel after Apply keeps what Apply saved; the next opening shows it.
    click(button(u"cmdCancel"_s));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(stored(u"DC입력방식"_s), u"1"_s);
    // The new dialog reads everything back from the database and the settings.
    open();
    EXPECT_EQ(input(0)->text(), u"누리빗 헤어살롱"_s);
    EXPECT_TRUE(opt(u"optPointType1"_s)->isChecked());
    EXPECT_EQ(hc(u"HCTxtPointPercent"_s)->Text(), u"5"_s);
    EXPECT_TRUE(opt(u"optPointCnvType1"_s)->isChecked());
    EXPECT_EQ(hc(u"HCTxtPoint1"_s)->Text(), u"1500"_s);
    EXPECT_EQ(ctl<QComboBox>(u"cmbSaleType"_s)->currentText(), u"출장"_s);
    EXPECT_EQ(ctl<QComboBox>(u"cmbCursor"_s)->currentIndex(), 2);
    EXPECT_TRUE(ctl<QCheckBox>(u"chkAutoShowCharge"_s)->isChecked());
    EXPECT_TRUE(opt(u"optUseBarcode1"_s)->isChecked());
    EXPECT_TRUE(opt(u"OptDC1"_s)->isChecked());
    EXPECT_TRUE(opt(u"OptDecPlacesQ1"_s)->isChecked());
    EXPECT_TRUE(opt(u"OptDecPlacesP2"_s)->isChecked());
    EXPECT_EQ(hc(u"HCTxtGrid0"_s)->Text(), u"16"_s);
    EXPECT_EQ(hc(u"HCTxtGrid1"_s)->Text(), u"12"_s);
    // A fresh opening has nothing marked.
    EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled());
}

// The shop page rewrites only the first row; it keeps the row's registration date and updates its
// modification time.
TEST_F(OptionsDialog, ShopRowIsRewrittenInPlaceWithItsStamps)
{
    registerShop();
    // A second row must stay as it is: the first row is the one written.
    exec(u"INSERT INTO 사용자정보 (상호명, 사업자번호) VALUES ('다른 가게', '999')"_s);
    open();
    type(input(8), u"서비스업"_s);
    click(button(u"cmdOK"_s));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    const QList<QStringList> rows = shopRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{u"누리 헤어"_s, u"김미소"_s, u"123-45-67890"_s, u"123-456"_s,
                                    u"서울 강남구 역삼동"_s, u"2층"_s, u"02-555-1234"_s, u""_s, u"서비스업"_s,
                                    u"미용"_s, u"2025-01-02"_s, u"2026-03-15 10:30:00"_s}))
        << "the registration date stays; an empty box stores the empty text";
    EXPECT_EQ(rows[1][0], u"다른 가게"_s);
    // The second row's modification time stays NULL.
    EXPECT_EQ(rows[1][11], u"<null>"_s);
}

// A missing name or business number stops Apply and OK before any group on any page is saved.
TEST_F(OptionsDialog, RequiredShopFieldsStopApplyBeforeAnythingIsSaved)
{
    open();
    // Changes on other pages, and a shop page touched but left without its name.
    type(input(1), u"김미소"_s);
    showPage(frmOptions::pageOther);
    click(opt(u"OptDC1"_s));
    showPage(frmOptions::pageSaleEntry);
    click(opt(u"optUseBarcode1"_s));

    msg.expect(u"MsgInfo"_s, u"[상호명]은(는) 필수 입력 사항입니다."_s);
    click(button(u"cmdApply"_s));
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(msg.boxes()[0].text, u"[상호명]은(는) 필수 입력 사항입니다."_s);
    EXPECT_EQ(msg.boxes()[0].title, u"필수입력"_s);
    // The dialog brings the shop page to the front and puts the cursor in the missing box.
    EXPECT_EQ(page(), frmOptions::pageShop);
    EXPECT_TRUE(input(0)->hasFocus());
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
    EXPECT_TRUE(msg.floatMessages().isEmpty());
    EXPECT_TRUE(shopRows().isEmpty());
    EXPECT_EQ(stored(u"DC입력방식"_s), u"0"_s);
    EXPECT_EQ(GetAppSetting(u"BarcodeUse"_s, u"<none>"_s, u"Registration"_s), u"<none>"_s);

    // With the name but without the business number, OK stays open on it.
    type(input(0), u"누리 헤어"_s);
    // The second required box, the business number, is checked after the name.
    msg.expect(u"MsgInfo"_s, u"[사업자번호]은(는) 필수 입력 사항입니다."_s);
    click(button(u"cmdOK"_s));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(input(2)->hasFocus());
    EXPECT_TRUE(shopRows().isEmpty());

    // Put right, everything marked is saved and OK closes.
    type(input(2), u"1234567890"_s);
    // Once the shop page passes, all three marked groups are saved together.
    click(button(u"cmdOK"_s));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(shopRows().size(), 1);
    EXPECT_EQ(stored(u"DC입력방식"_s), u"1"_s);
    EXPECT_EQ(GetAppSetting(u"BarcodeUse"_s, QString(), u"Registration"_s), u"1"_s);
}

// Each shop box has a byte limit that is checked when the box is left, with a Hangul syllable
// counted as 2 bytes.
TEST_F(OptionsDialog, ShopBoxesAreCheckedInCodePageBytesWhenLeft)
{
    struct Case {
        // Box index, text typed, limit named in the message, and whether leaving the box is
        // allowed.
        int box;
        QString text;
        int limit;
        bool accepted;
    };
    // Traced: 15 syllables make 30 bytes, accepted at limit 30; 16 make 32 and are refused.
    const Case cases[] = {
        {0, QString(15, QChar(u'가')), 30, true},   // 30 bytes
        {0, QString(16, QChar(u'가')), 30, false},  // 32 bytes
        {1, u"가나다라마바사아자차"_s, 20, true},    // 20 bytes
        {1, u"가나다라마바사아자차카"_s, 20, false}, // 22 bytes
        {2, u"가나다라마바"_s, 12, true},
        {2, u"가나다라마바사"_s, 12, false},
        {3, u"우편번호"_s, 7, false},                // 8 bytes in 4 characters
        {6, u"02-555-12345"_s, 13, true},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Cleared per case, so the box count covers this case only.
        msg.clear();
        type(input(c.box), c.text);
        if (!c.accepted) {
            msg.expect(u"MsgInfo"_s, u"최대입력길이는 "_s + QString::number(c.limit) + u"입니다."_s);
        }
        // Enter leaves the box, which runs the length check.
        key(input(c.box), Qt::Key_Return);
        settle();
        if (c.accepted) {
            EXPECT_FALSE(input(c.box)->hasFocus()) << "Enter moves on";
            EXPECT_TRUE(msg.boxes().isEmpty());
        } else {
            ASSERT_EQ(msg.boxes().size(), 1);
            EXPECT_EQ(msg.boxes()[0].text, u"최대입력길이를 넘었습니다.\r\n최대입력길이는 "_s
                                               + QString::number(c.limit)
                                               + u"입니다.\r\n한글은 한 글자당 길이가 2입니다."_s);
            EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
            EXPECT_TRUE(input(c.box)->hasFocus()) << "the cursor stays in the box";
            EXPECT_EQ(input(c.box)->text(), c.text) << "nothing is cut";
            // Put right so the next case can leave it.
            input(c.box)->clear();
        }
    }

    // Blanks at both ends go when the box is left.
    type(input(8), u"  서비스  "_s);
    // Leaving the box trims it: the two blanks at each end go.
    key(input(8), Qt::Key_Return);
    EXPECT_EQ(input(8)->text(), u"서비스"_s);

    // OK and Apply do nothing while the box being left is too long; Cancel
    // closes without the check.
    type(input(0), QString(16, QChar(u'가')));
    msg.expect(u"MsgInfo"_s, u"최대입력길이는 30입니다."_s);
    // OK runs the check for the box that holds the cursor.
    click(button(u"cmdOK"_s));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(input(0)->hasFocus());
    EXPECT_EQ(msg.boxes().size(), 1) << "one message for one click";
    msg.clear();
    // Cancel skips the check and writes nothing.
    click(button(u"cmdCancel"_s));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(msg.calls().isEmpty());
    EXPECT_TRUE(shopRows().isEmpty());
}

// Enter, Down and Up move between the shop boxes; the postal code box searches with its text
// unless an address is already there.
TEST_F(OptionsDialog, ShopPageKeysAndThePostalSearch)
{
    PostScript script;
    // Each search builds a new FakePostSearch that answers from script.
    SetPostSearchFactory([&script](QWidget *parent) { return new FakePostSearch(script, parent); });
    open();

    // Enter and Down move on, Up moves back.
    type(input(0), u"누리"_s);
    key(input(0), Qt::Key_Return);
    EXPECT_TRUE(input(1)->hasFocus());
    key(input(1), Qt::Key_Down);
    EXPECT_TRUE(input(2)->hasFocus());
    key(input(2), Qt::Key_Up);
    EXPECT_TRUE(input(1)->hasFocus());

    // One match: code and address are taken and the cursor goes to the detail.
    type(input(3), u"135"_s);
    // Traced: result 1, so InitForm picks 123-456 at once; the dialog takes the code and the
    // address and moves on to the detail box.
    key(input(3), Qt::Key_Return);
    EXPECT_EQ(script.searched, QStringList{u"135"_s});
    EXPECT_EQ(input(3)->text(), u"123-456"_s);
    EXPECT_EQ(input(4)->text(), u"서울 강남구 역삼동"_s);
    EXPECT_TRUE(input(5)->hasFocus());

    // A hand-made change of the code empties the address; with an address
    // there, Enter goes to the telephone box without a search.
    type(input(5), u"2층"_s);
    // Typing over the code by hand empties the address.
    type(input(3), u"1"_s);
    EXPECT_TRUE(input(4)->text().isEmpty());
    input(4)->setText(u"부산"_s);
    // A click puts the cursor back in the code box without changing its text.
    QTest::mouseClick(input(3), Qt::LeftButton);
    key(input(3), Qt::Key_Return);
    EXPECT_TRUE(input(6)->hasFocus());
    // searched still holds one entry: with an address present, Enter does not search.
    EXPECT_EQ(script.searched.size(), 1);

    // Nothing found: the code is emptied and the cursor goes back into it.
    script.result = 0;
    // The address is emptied, so Enter searches again.
    input(4)->clear();
    type(input(3), u"999"_s);
    msg.expect(u"MsgInfo"_s, u"해당하는 주소가 검색되지 않습니다."_s);
    // With result 0 the dialog shows the not-found box, empties the code and keeps the cursor in
    // it.
    key(input(3), Qt::Key_Return);
    EXPECT_TRUE(input(3)->text().isEmpty());
    EXPECT_TRUE(input(3)->hasFocus());

    // Several matches: the list is shown and the user's pick is taken; a
    // list closed without a pick changes nothing.
    script.result = 2;
    script.post = u"612-020"_s;
    script.addr = u"부산 해운대구 우동"_s;
    // With result 2 the search window is shown modally, and the handler picks and accepts.
    OnNextModal([](QWidget *w) {
        auto *post = dynamic_cast<FakePostSearch *>(w);
        ASSERT_NE(post, nullptr);
        post->choose();
        post->accept();
    });
    click(button(u"btnPost"_s));
    EXPECT_EQ(input(3)->text(), u"612-020"_s);
    EXPECT_EQ(input(4)->text(), u"부산 해운대구 우동"_s);
    EXPECT_TRUE(focused(input(5)));
    // Rejected without a pick, so the code and the address stay.
    OnNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    click(button(u"btnPost"_s));
    EXPECT_EQ(input(3)->text(), u"612-020"_s);
    EXPECT_EQ(input(4)->text(), u"부산 해운대구 우동"_s);
    // Traced: four windows, one each for 135, for 999 and for the two btnPost clicks.
    EXPECT_EQ(script.created, 4);
    // The modal windows took the activation, so the dialog gets it back before the next clicks.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));

    // Without a postal search in the program the button only moves on.
    SetPostSearchFactory({});
    // Focus goes to the code box, so the button has a box to move on from.
    input(3)->setFocus();
    click(button(u"btnPost"_s));
    EXPECT_EQ(input(3)->text(), u"612-020"_s);
    EXPECT_TRUE(focused(input(5)));
    // Apply stays on from the earlier typing, since no save has run.
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
}

// Radio choices turn their number boxes on and off, and Apply writes each point key from its
// group.
TEST_F(OptionsDialog, PointChoicesEnableTheirBoxesAndWriteOnlyWhatTheyOwn)
{
    {
        // A percentage stored earlier, with decimals.
        ASSERT_TRUE(SetOption(u"포인트누적퍼센트"_s, u"2.5"_s));
        // Stored as per amount, so the percentage box starts on and holds 2.5.
        ASSERT_TRUE(SetOption(u"포인트관리방식"_s, u"1"_s));
        ASSERT_TRUE(SetOption(u"포인트사용값"_s, u"3"_s));
    }
    open();
    showPage(frmOptions::pagePoints);
    EXPECT_TRUE(opt(u"optPointType1"_s)->isChecked());
    EXPECT_EQ(hc(u"HCTxtPointPercent"_s)->Text(), u"2.5"_s);
    EXPECT_EQ(hc(u"HCTxtPoint0"_s)->Text(), u"3"_s);

    // Per product: the percentage box is switched off but keeps its number,
    // and Apply leaves the stored percentage alone.
    click(opt(u"optPointType0"_s));
    // Turned off but keeping 2.5, which stays stored after Apply.
    EXPECT_FALSE(hc(u"HCTxtPointPercent"_s)->isEnabled());
    EXPECT_EQ(hc(u"HCTxtPointPercent"_s)->Text(), u"2.5"_s);
    // Always a fixed number of points: the per-won box becomes 0 and off.
    click(opt(u"optPointCnvType1"_s));
    EXPECT_EQ(hc(u"HCTxtPoint0"_s)->Text(), u"0"_s);
    EXPECT_FALSE(hc(u"HCTxtPoint0"_s)->isEnabled());
    EXPECT_TRUE(hc(u"HCTxtPoint1"_s)->isEnabled());
    // Typed into the set-points box now that it is on.
    type(hc(u"HCTxtPoint1"_s), u"200"_s);
    // Letters never get into a number box.
    QTest::keyClicks(hc(u"HCTxtPoint1"_s), u"ab"_s);
    EXPECT_EQ(hc(u"HCTxtPoint1"_s)->Text(), u"200"_s);

    click(button(u"cmdApply"_s));
    // The point type is written as 0 while the stored percentage stays 2.5.
    EXPECT_EQ(stored(u"포인트관리방식"_s), u"0"_s);
    EXPECT_EQ(stored(u"포인트누적퍼센트"_s), u"2.5"_s);
    EXPECT_EQ(stored(u"포인트사용방식"_s), u"1"_s);
    EXPECT_EQ(stored(u"포인트사용값"_s), u"200"_s);
    EXPECT_EQ(g_lPointMode, 0);
    EXPECT_EQ(g_dPointPercent, 2.5);
    EXPECT_EQ(g_lPointUseValue, 200);

    // Back to per won: that box is on again, the other becomes 0.
    click(opt(u"optPointCnvType0"_s));
    EXPECT_TRUE(hc(u"HCTxtPoint0"_s)->isEnabled());
    // Going back to per won zeroes the set-points box.
    EXPECT_EQ(hc(u"HCTxtPoint1"_s)->Text(), u"0"_s);
    type(hc(u"HCTxtPoint0"_s), u"2"_s);
    click(button(u"cmdApply"_s));
    EXPECT_EQ(stored(u"포인트사용방식"_s), u"0"_s);
    EXPECT_EQ(stored(u"포인트사용값"_s), u"2"_s);
    EXPECT_EQ(g_lPointUseMode, 0);
    EXPECT_EQ(g_lPointUseValue, 2);
}

// A stored radio choice beyond its buttons shows one box and the first button; a list position
// beyond its list selects nothing and shows no box, so three boxes in all.
TEST_F(OptionsDialog, StoredChoicesOutOfRangeAreToldAndShowTheFirstChoice)
{
    for (const QString &key : {u"포인트관리방식"_s, u"DC입력방식"_s, u"수량소수점적용"_s})
        ASSERT_TRUE(SetOption(key, u"7"_s));
    ASSERT_TRUE(SetOption(u"기본판매구분"_s, u"5"_s));
    ASSERT_TRUE(SetOption(u"기본커서위치"_s, u"9"_s));
    msg.expect(u"MsgInfo"_s, u"코딩누락"_s).expect(u"MsgInfo"_s, u"코딩누락"_s).expect(u"MsgInfo"_s, u"코딩누락"_s);
    open();
    EXPECT_EQ(msg.boxes().size(), 3);
    EXPECT_TRUE(opt(u"optPointType0"_s)->isChecked());
    EXPECT_TRUE(opt(u"OptDC0"_s)->isChecked());
    EXPECT_TRUE(opt(u"OptDecPlacesQ0"_s)->isChecked());
    EXPECT_EQ(ctl<QComboBox>(u"cmbSaleType"_s)->currentIndex(), -1) << "a list shorter than the position";
    EXPECT_EQ(ctl<QComboBox>(u"cmbCursor"_s)->currentIndex(), -1);
    // Loading the out-of-range values marks nothing.
    EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled());

    // Changing the group writes the choice shown.
    showPage(frmOptions::pageOther);
    // Quantity and price decimals are one group: clicking a price choice writes the shown quantity
    // choice 0 over the stored 7, while the untouched discount group keeps 7.
    click(opt(u"OptDecPlacesP1"_s));
    click(button(u"cmdApply"_s));
    EXPECT_EQ(stored(u"수량소수점적용"_s), u"0"_s);
    EXPECT_EQ(stored(u"단가소수점적용"_s), u"1"_s);
    EXPECT_EQ(stored(u"DC입력방식"_s), u"7"_s) << "an unchanged group is not written";
}

// The row height and font size boxes take 8 to 20; a refused value keeps the cursor there and
// shows a range box, while an accepted one changes the preview at once.
TEST_F(OptionsDialog, GridBoxesTakeEightToTwentyAndThePreviewFollows)
{
    open();
    showPage(frmOptions::pageOther);
    auto *height = hc(u"HCTxtGrid0"_s);
    auto *font = hc(u"HCTxtGrid1"_s);
    auto *preview = ctl<SpreadGrid>(u"spPreview"_s);

    struct Case {
        QString text;
        bool accepted;
    };
    // 7 and 21 lie just outside the range and empty text is refused too; 8 and 20 are the ends of
    // the range.
    const Case cases[] = {{u"7"_s, false}, {u"21"_s, false}, {u""_s, false}, {u"8"_s, true}, {u"20"_s, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QTest::mouseClick(height, Qt::LeftButton);
        settle();
        // Three Backspaces from the end clear what the box holds, which is two digits at the
        // start.
        key(height, Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            key(height, Qt::Key_Backspace);
        if (!c.text.isEmpty())
            QTest::keyClicks(height, c.text);
        if (!c.accepted)
            msg.expect(u"MsgInfo"_s, u"그리드의 줄높이및 글자크기의 입력범위는 8~20 입니다."_s);
        key(height, Qt::Key_Return);
        settle();
        // A refused value keeps the focus and an accepted one moves it on.
        EXPECT_EQ(height->hasFocus(), !c.accepted);
        if (c.accepted)
            EXPECT_EQ(preview->RowHeight(1), c.text.toDouble()) << "shown at once in the preview";
        else
            EXPECT_NE(preview->RowHeight(1), c.text.toDouble());
    }
    // The font box is typed as well, so both boxes are marked for Apply.
    type(font, u"8"_s);
    EXPECT_EQ(preview->FontSize(1, 2), 8.0);
    key(font, Qt::Key_Return);

    // Both boxes were changed, so both are stored.
    click(button(u"cmdApply"_s));
    // 20 is the last height accepted.
    EXPECT_EQ(GetAppSetting(u"그리드줄높이"_s), u"20"_s);
    EXPECT_EQ(GetAppSetting(u"그리드글자크기"_s), u"8"_s);
    EXPECT_EQ(g_dGridRowHeight, 20.0);
    EXPECT_EQ(g_iGridFontSize, 8);

    // An out-of-range number keeps OK from closing.
    type(font, u"30"_s);
    // OK runs the range check of the box that holds the cursor.
    msg.expect(u"MsgInfo"_s, u"입력범위는 8~20"_s);
    click(button(u"cmdOK"_s));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(font->hasFocus());
    // Refused, so the stored font size stays 8.
    EXPECT_EQ(GetAppSetting(u"그리드글자크기"_s), u"8"_s);
}

// A failed write of the shop row shows one error box, keeps the shop mark and stops the later
// groups.
TEST_F(OptionsDialog, ShopRowWriteFailureKeepsItsMarkAndStopsApply)
{
    registerShop();
    const QList<QStringList> before = shopRows();
    // The trigger refuses every update of the shop table, which gives the dialog a write error.
    exec(u"CREATE TRIGGER refuse_shop BEFORE UPDATE ON 사용자정보 BEGIN SELECT RAISE(ABORT, '쓰기 거부'); END"_s);
    open();
    type(input(0), u"새 이름"_s);
    showPage(frmOptions::pageOther);
    click(opt(u"OptDC1"_s));

    // The box shows a general error text, not the trigger's message.
    msg.expect(u"MsgError"_s, u"프로그램 수행도중 오류가 발생했습니다."_s);
    click(button(u"cmdOK"_s));
    EXPECT_TRUE(dlg->isVisible()) << "OK stays open";
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
    EXPECT_TRUE(msg.floatMessages().isEmpty());
    EXPECT_EQ(msg.boxes().size(), 1) << "told once";
    EXPECT_EQ(shopRows(), before);
    EXPECT_EQ(stored(u"DC입력방식"_s), u"0"_s) << "nothing after the shop row is saved";
    EXPECT_EQ(g_lDCInputMode, 0);

    // Once the table takes writes again, the kept mark saves the row.
    exec(u"DROP TRIGGER refuse_shop"_s);
    // The kept marks save both the shop row and the discount choice on the next OK.
    click(button(u"cmdOK"_s));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    EXPECT_EQ(shopRows()[0][0], u"새 이름"_s);
    EXPECT_EQ(stored(u"DC입력방식"_s), u"1"_s);
}

// A refused first insert leaves no row and keeps Apply on.
TEST_F(OptionsDialog, FirstShopRowInsertFailureLeavesTheTableEmpty)
{
    exec(u"CREATE TRIGGER refuse_new_shop BEFORE INSERT ON 사용자정보 BEGIN SELECT RAISE(ABORT, '쓰기 거부'); END"_s);
    open();
    type(input(0), u"누리"_s);
    type(input(2), u"123"_s);
    msg.expect(u"MsgError"_s, u"프로그램 수행도중 오류가 발생했습니다."_s);
    click(button(u"cmdApply"_s));
    EXPECT_TRUE(shopRows().isEmpty());
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
    EXPECT_TRUE(msg.floatMessages().isEmpty());
    // The write unit let go of the database: another workstation can write.
    QSqlDatabase other = otherWorkstation();
    // A second connection inserts into the option table after the failure.
    EXPECT_TRUE(QSqlQuery(other).exec(u"INSERT INTO 환경설정 (구분, 설정값) VALUES ('x', 'y')"_s));
}

TEST_F(OptionsDialog, OptionWriteFailureKeepsItsMarkAndNoSuccessIsShown)
{
    open(); // the keys are in the table now
    // The trigger refuses only the discount key, so the other groups can still be written.
    exec(u"CREATE TRIGGER refuse_dc BEFORE UPDATE ON 환경설정 WHEN OLD.구분 = 'DC입력방식' "
         u"BEGIN SELECT RAISE(ABORT, '쓰기 거부'); END"_s);
    showPage(frmOptions::pageOther);
    click(opt(u"OptDC1"_s));
    click(opt(u"OptDecPlacesQ2"_s));

    // Unlike a failure on the shop row, this box carries the database's own message.
    msg.expect(u"MsgError"_s, u"쓰기 거부"_s);
    click(button(u"cmdOK"_s));
    ASSERT_FALSE(msg.boxes().isEmpty());
    EXPECT_FALSE(msg.boxes().last().text.contains(u"UPDATE"_s)) << "told without the statement";
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(msg.floatMessages().isEmpty());
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
    EXPECT_EQ(stored(u"DC입력방식"_s), u"0"_s);
    EXPECT_EQ(g_lDCInputMode, 0) << "the program-wide value keeps its old value";
    // A failing option group does not stop the other marked groups.
    EXPECT_EQ(stored(u"수량소수점적용"_s), u"2"_s) << "the other groups are still saved";
    EXPECT_EQ(g_iQtyDecPlaces, 2);

    // The next Apply writes only the group that failed.
    exec(u"DROP TRIGGER refuse_dc"_s);
    // Set to 1 by hand: if the next Apply rewrote this group, the value would go back to 2.
    exec(u"UPDATE 환경설정 SET 설정값 = '1' WHERE 구분 = '수량소수점적용'"_s);
    click(button(u"cmdApply"_s));
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    EXPECT_EQ(stored(u"DC입력방식"_s), u"1"_s);
    EXPECT_EQ(g_lDCInputMode, 1);
    EXPECT_EQ(stored(u"수량소수점적용"_s), u"1"_s) << "a saved group is not written again";
    EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled());
}

// Passwords are stored as records, not as the typed text, and each pair (login, administrator) is
// written only when it was changed.
TEST_F(OptionsDialog, PasswordsAreStoredOnlyAsRecordsAndEachPairOnItsOwn)
{
    open();
    showPage(frmOptions::pagePasswords);
    EXPECT_EQ(page(), frmOptions::pagePasswords) << "no administrator password: no question";
    // With no administrator password stored, the page opens without a question and puts the cursor
    // in the first box.
    EXPECT_TRUE(pwd(0)->hasFocus());
    EXPECT_EQ(pwd(0)->echoMode(), QLineEdit::Password);

    // Login password with a mismatching confirmation.
    type(pwd(0), u"Salon1"_s);
    key(pwd(0), Qt::Key_Return);
    EXPECT_TRUE(pwd(1)->hasFocus());
    type(pwd(1), u"salon1"_s);
    // The shop page needs a name and a business number, so Apply gets past it to the password
    // check.
    showPage(frmOptions::pageShop);
    type(input(0), u"누리"_s);
    type(input(2), u"123"_s);
    msg.expect(u"MsgInfo"_s, u"로그인 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요."_s);
    click(button(u"cmdApply"_s));
    EXPECT_EQ(page(), frmOptions::pagePasswords);
    EXPECT_TRUE(pwd(0)->hasFocus());
    EXPECT_EQ(shopRows().size(), 1) << "the shop row goes before the passwords";
    EXPECT_EQ(stored(kLoginPasswordKey), u""_s);
    EXPECT_TRUE(msg.floatMessages().isEmpty());

    type(pwd(1), u"Salon1"_s);
    // The confirmation now matches, so the login record is stored.
    click(button(u"cmdApply"_s));
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    const QString login = stored(kLoginPasswordKey).value_or(QString());
    EXPECT_TRUE(PasswordRecord::isRecord(login)) << login.toStdString();
    EXPECT_FALSE(login.contains(u"Salon1"_s));
    // The third argument of PasswordMatches ignores case when true: the login is checked with its
    // case, the administrator password without.
    EXPECT_TRUE(PasswordMatches(login, u"Salon1"_s, false));
    EXPECT_FALSE(PasswordMatches(login, u"salon1"_s, false)) << "the login password keeps its case";
    EXPECT_EQ(stored(kAdminPasswordKey), u""_s) << "the other pair is left alone";
    EXPECT_TRUE(g_sAdminPWD.isEmpty());

    // The administrator password alone: login stays as stored.
    type(pwd(2), u"Boss"_s);
    type(pwd(3), u"Boss"_s);
    click(button(u"cmdApply"_s));
    const QString admin = stored(kAdminPasswordKey).value_or(QString());
    EXPECT_TRUE(PasswordRecord::isRecord(admin));
    EXPECT_TRUE(PasswordMatches(admin, u"bOSS"_s, true));
    // The program-wide value holds the stored record, not the typed text.
    EXPECT_EQ(g_sAdminPWD, admin);
    EXPECT_EQ(stored(kLoginPasswordKey), login);

    // An emptied pair removes that password.
    for (int i : {0, 1}) {
        // Typing and then erasing leaves the box empty but marked, so the login password is
        // removed.
        type(pwd(i), u"x"_s);
        key(pwd(i), Qt::Key_Backspace);
    }
    click(button(u"cmdApply"_s));
    EXPECT_EQ(stored(kLoginPasswordKey), u""_s);
    EXPECT_EQ(stored(kAdminPasswordKey), admin);
}

// A stored administrator password makes the password page ask for it, once per opening.
TEST_F(OptionsDialog, PasswordPageAsksForTheAdministratorPasswordOncePerOpening)
{
    ASSERT_TRUE(StorePassword(kAdminPasswordKey, u"Boss"_s));
    // Queues the handler for the next question window: Escape to refuse, or the text and then OK.
    auto answer = [](const QString &typed, bool ok) {
        OnNextModal([typed, ok](QWidget *w) {
            EXPECT_EQ(w->objectName(), u"frmPWDInput"_s);
            if (!ok) {
                QTest::keyClick(w, Qt::Key_Escape);
                return;
            }
            w->findChild<QLineEdit *>(u"txtPWD"_s)->setText(typed);
            w->findChild<QPushButton *>(u"cmdOK"_s)->click();
        });
    };
    open();
    showPage(frmOptions::pagePoints);

    // A refusal brings back the page the user came from.
    answer(QString(), false);
    // Refused, so the dialog returns to the page shown before the click.
    showPage(frmOptions::pagePasswords);
    EXPECT_EQ(page(), frmOptions::pagePoints);

    // Lowercase is accepted, since the administrator password ignores case.
    answer(u"boss"_s, true);
    showPage(frmOptions::pagePasswords);
    EXPECT_EQ(page(), frmOptions::pagePasswords);
    EXPECT_TRUE(focused(pwd(0)));

    // Later visits in this opening ask nothing (an unexpected window would
    // never close).
    showPage(frmOptions::pageShop);
    showPage(frmOptions::pagePasswords);
    EXPECT_EQ(page(), frmOptions::pagePasswords);
    // Ctrl+Tab moves to the next page index, which is the one after the password page.
    key(pwd(0), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(page(), frmOptions::pageSaleEntry);
}

// A login password that the database refuses shows an error, keeps Apply on and stores nothing
// until a later OK succeeds.
TEST_F(OptionsDialog, PasswordThatCannotBeStoredIsNotReportedAsSet)
{
    open();
    // The trigger refuses only the login password key.
    exec(u"CREATE TRIGGER refuse_pwd BEFORE UPDATE ON 환경설정 WHEN OLD.구분 = '로그인암호' "
         u"BEGIN SELECT RAISE(ABORT, '쓰기 거부'); END"_s);
    showPage(frmOptions::pagePasswords);
    type(pwd(0), u"Salon1"_s);
    type(pwd(1), u"Salon1"_s);
    msg.expect(u"MsgError"_s, u"쓰기 거부"_s);
    click(button(u"cmdOK"_s));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(msg.floatMessages().isEmpty());
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
    EXPECT_EQ(stored(kLoginPasswordKey), u""_s);

    exec(u"DROP TRIGGER refuse_pwd"_s);
    click(button(u"cmdOK"_s));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    EXPECT_TRUE(PasswordMatches(stored(kLoginPasswordKey).value_or(QString()), u"Salon1"_s, false));
}

// The shop row and the points are saved before the passwords, and sale entry, barcode and the
// other page after them, so a failed password check leaves only the earlier groups saved.
TEST_F(OptionsDialog, PasswordCheckStopsApplyWhereThePasswordsStandInTheOrder)
{
    open();
    // Marked groups on the pages before and after the passwords in the order.
    showPage(frmOptions::pagePoints);
    // A points change, which is saved before the passwords.
    click(opt(u"optPointCnvType1"_s));
    showPage(frmOptions::pagePasswords);
    type(pwd(0), u"Salon1"_s);
    type(pwd(1), u"Salon2"_s);
    showPage(frmOptions::pageSaleEntry);
    // Changes on sale entry and on the other page come after the passwords, so they stay unsaved.
    chooseInList(ctl<QComboBox>(u"cmbCursor"_s), 3);
    click(opt(u"optUseBarcode1"_s));
    showPage(frmOptions::pageOther);
    click(opt(u"OptDC1"_s));

    msg.expect(u"MsgInfo"_s, u"로그인 암호와 재확인이 일치 하지 않습니다."_s);
    click(button(u"cmdOK"_s));
    EXPECT_TRUE(dlg->isVisible()) << "OK stays open";
    EXPECT_EQ(page(), frmOptions::pagePasswords);
    EXPECT_TRUE(pwd(0)->hasFocus());
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
    EXPECT_TRUE(msg.floatMessages().isEmpty());
    EXPECT_EQ(stored(u"포인트사용방식"_s), u"1"_s) << "the points come before the passwords";
    EXPECT_EQ(stored(kLoginPasswordKey), u""_s);
    for (const QString &key : {u"DC입력방식"_s, u"기본커서위치"_s})
        EXPECT_EQ(stored(key), u"0"_s) << key.toStdString() << " comes after the passwords";
    EXPECT_EQ(GetAppSetting(u"BarcodeUse"_s, u"<none>"_s, u"Registration"_s), u"<none>"_s);

    // Put right, the groups still marked are saved; the saved one is not
    // written again.
    exec(u"UPDATE 환경설정 SET 설정값 = '0' WHERE 구분 = '포인트사용방식'"_s);
    type(pwd(1), u"Salon1"_s);
    click(button(u"cmdOK"_s));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    // Still 0 as it was set by hand, so the points group saved on the first OK was not written
    // again.
    EXPECT_EQ(stored(u"포인트사용방식"_s), u"0"_s);
    EXPECT_TRUE(PasswordMatches(stored(kLoginPasswordKey).value_or(QString()), u"Salon1"_s, false));
    EXPECT_EQ(stored(u"DC입력방식"_s), u"1"_s);
    EXPECT_EQ(stored(u"기본커서위치"_s), u"3"_s);
    EXPECT_EQ(GetAppSetting(u"BarcodeUse"_s, QString(), u"Registration"_s), u"1"_s);
}

// For each of three pages in turn, one key is made unwritable: that key keeps its old value and
// its mark while the other two are saved, and the next Apply writes only that key.
TEST_F(OptionsDialog, FailedGroupKeepsItsMarkWhicheverPageItIsOn)
{
    // One marked group on each of three pages; one of them cannot be written.
    struct Group {
        QString key;
        QString value; // what the change below stores
    };
    const Group groups[] = {
        {u"포인트사용방식"_s, u"1"_s}, // points
        {u"기본커서위치"_s, u"3"_s},   // sale entry
        {u"단가소수점적용"_s, u"2"_s}, // other
    };
    for (const Group &failing : groups) {
        SCOPED_TRACE(failing.key.toStdString());
        // Every key starts at 0 in each round, and open replaces the previous round's dialog.
        for (const Group &g : groups)
            ASSERT_TRUE(SetOption(g.key, u"0"_s));
        msg.clear();
        open();
        // The trigger refuses only the failing key.
        exec(u"CREATE TRIGGER refuse_one BEFORE UPDATE ON 환경설정 WHEN OLD.구분 = '"_s + failing.key
             + u"' BEGIN SELECT RAISE(ABORT, '쓰기 거부'); END"_s);
        showPage(frmOptions::pagePoints);
        click(opt(u"optPointCnvType1"_s));
        showPage(frmOptions::pageSaleEntry);
        chooseInList(ctl<QComboBox>(u"cmbCursor"_s), 3);
        showPage(frmOptions::pageOther);
        click(opt(u"OptDecPlacesP2"_s));

        msg.expect(u"MsgError"_s, u"쓰기 거부"_s);
        click(button(u"cmdOK"_s));
        EXPECT_TRUE(dlg->isVisible()) << "OK stays open";
        EXPECT_TRUE(msg.floatMessages().isEmpty());
        EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled());
        for (const Group &g : groups)
            EXPECT_EQ(stored(g.key), &g == &failing ? u"0"_s : g.value) << g.key.toStdString();

        // The next Apply writes only the group that failed.
        exec(u"DROP TRIGGER refuse_one"_s);
        // Reset to 0, so a second write of a group already saved would show.
        for (const Group &g : groups)
            exec(u"UPDATE 환경설정 SET 설정값 = '0' WHERE 구분 = '"_s + g.key + u"'"_s);
        click(button(u"cmdApply"_s));
        EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
        EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled());
        for (const Group &g : groups)
            EXPECT_EQ(stored(g.key), &g == &failing ? g.value : u"0"_s) << g.key.toStdString();
        // Closed before the next round opens a new dialog.
        click(button(u"cmdCancel"_s));
    }
}

// Ctrl+Tab steps through the pages in index order and wraps around; only the front page's frame is
// enabled.
TEST_F(OptionsDialog, CtrlTabCyclesThePagesAndOnlyTheFrontPageIsEnabled)
{
    open();
    QList<int> seen;
    for (int i = 0; i < frmOptions::pageCount; ++i) {
        // Sent to the widget that has the focus, or to the dialog when no widget has it.
        key(QApplication::focusWidget() ? QApplication::focusWidget() : dlg.get(), Qt::Key_Tab, Qt::ControlModifier);
        seen << page();
        for (int p = 0; p < frmOptions::pageCount; ++p) {
            EXPECT_EQ(ctl<QWidget>(u"fraTabRound"_s + QString::number(p))->isEnabled(), p == page())
                << "page " << p;
        }
    }
    // Traced: from page 0, six presses give pages 1 to 5 and then 0.
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 0}));
    // Ctrl+Shift+Tab is not a page key.
    key(dlg.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), 0);

    // A shop box over its limit keeps the page.
    type(input(0), QString(16, QChar(u'가')));
    // A name box over its limit refuses the page change, since the box is checked as the page is
    // left.
    msg.expect(u"MsgInfo"_s, u"최대입력길이는 30입니다."_s);
    showPage(frmOptions::pagePoints);
    EXPECT_EQ(page(), frmOptions::pageShop);
    EXPECT_TRUE(input(0)->hasFocus());
}

// The printers of this workstation: the system's default until chosen; a
// chosen printer that is no longer installed stays chosen, shown missing.
TEST_F(OptionsDialog, PrintersPageKeepsAMissingChoiceAndStoresTheNewOne)
{
    // A roll printer is stored that the run has not installed.
    SetShopPrinter(PrinterUse::Roll, u"영수증-80"_s);
    open();
    showPage(frmOptions::pagePrinters);
    auto *roll = ctl<QComboBox>(u"cmbRollPrinter"_s);
    auto *a4 = ctl<QComboBox>(u"cmbA4Printer"_s);
    EXPECT_EQ(a4->currentText(), u"(시스템 기본 프린터)"_s);
    EXPECT_EQ(a4->count(), 1) << "the test run's print service has no printer";
    EXPECT_EQ(roll->currentText(), u"영수증-80 (설치되어 있지 않음)"_s) << "not replaced silently";
    EXPECT_EQ(ctl<QLabel>(u"lblDefaultPrinter"_s)->text(), u"시스템 기본 프린터: 없음"_s);
    EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled()) << "loading marks nothing";
    // Position 0 is the system default entry.
    chooseInList(roll, 0);
    click(button(u"cmdApply"_s));
    EXPECT_EQ(ShopPrinter(PrinterUse::Roll), QString()) << "back to the system's default";
    EXPECT_EQ(ShopPrinter(PrinterUse::A4), QString());
}

// Cursor positions 2 and 4 turn the staff box on and off; the tick is stored even while the box is
// off.
TEST_F(OptionsDialog, CursorChoiceEnablesTheStaffPickerBox)
{
    open();
    showPage(frmOptions::pageSaleEntry);
    auto *cursor = ctl<QComboBox>(u"cmbCursor"_s);
    auto *autoShow = ctl<QCheckBox>(u"chkAutoShowCharge"_s);
    chooseInList(cursor, 2);
    EXPECT_TRUE(autoShow->isEnabled());
    click(autoShow);
    EXPECT_TRUE(autoShow->isChecked());
    chooseInList(cursor, 4);
    EXPECT_EQ(cursor->currentText(), u"수량"_s);
    EXPECT_FALSE(autoShow->isEnabled());
    EXPECT_TRUE(autoShow->isChecked()) << "the tick is kept";
    click(button(u"cmdApply"_s));
    EXPECT_EQ(stored(u"기본커서위치"_s), u"4"_s);
    EXPECT_EQ(stored(u"담당자자동팝업"_s), u"1"_s);
    EXPECT_EQ(g_lDefaultCursor, 4);
}

TEST_F(OptionsDialog, SaleCategoryWindowIsOpenedThroughTheAccessCheckAndTheListReloaded)
{
    int shown = 0;
    // The factory builds a plain dialog and counts each time it finishes, so shown tells whether
    // the window was shown.
    SetSaleTypeAdminFactory([&shown](QWidget *parent) {
        auto *w = new QDialog(parent);
        w->setObjectName(u"FrmSTypeAdmin"_s);
        w->setWindowTitle(u"판매구분 관리"_s);
        QObject::connect(w, &QDialog::finished, w, [&shown] { ++shown; });
        return w;
    });
    open();
    showPage(frmOptions::pageSaleEntry);
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"FrmSTypeAdmin"_s);
        // Adds a third sale type while the window is open, so the reload afterwards shows three.
        QSqlQuery(g_cnMain).exec(u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (2, '예약', 0)"_s);
        static_cast<QDialog *>(w)->accept();
    });
    // This notice comes after each click, whether or not the window was shown.
    msg.expect(u"MsgInfo"_s, u"판매구분을 수정한 경우 모든 컴퓨터를 다시 시작해 주세요."_s);
    click(button(u"cmdSTypeAdmin"_s));
    EXPECT_EQ(shown, 1);
    auto *saleType = ctl<QComboBox>(u"cmbSaleType"_s);
    EXPECT_EQ(saleType->count(), 3);
    EXPECT_EQ(saleType->itemText(2), u"예약"_s);
    // After reloading, the list selects the stored position 0.
    EXPECT_EQ(saleType->currentIndex(), 0);
    EXPECT_TRUE(button(u"cmdApply"_s)->isEnabled()) << "selecting the stored position marks the group";
    // The access check adds a row for the window with right 1.
    QSqlQuery right(u"SELECT 사용권한 FROM 보안설정 WHERE 폼이름 = 'FrmSTypeAdmin'"_s, g_cnMain);
    ASSERT_TRUE(right.next()) << "registered by the access check";
    EXPECT_EQ(right.value(0).toInt(), 1);

    // Refused by the administrator password: the list is still reloaded.
    ASSERT_TRUE(StorePassword(kAdminPasswordKey, u"Boss"_s));
    // Removed, so the list shrinks back to two after the reload.
    QSqlQuery(g_cnMain).exec(u"DELETE FROM 매출구분 WHERE 구분코드 = 2"_s);
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"frmPWDInput"_s);
        // Escape refuses the question, so the admin window is not built and shown stays 1.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    msg.expect(u"MsgInfo"_s, u"판매구분을 수정한 경우"_s);
    click(button(u"cmdSTypeAdmin"_s));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(saleType->count(), 2);

    // Without the window in the program the same happens.
    SetSaleTypeAdminFactory({});
    // Without a factory there is no window, but the notice and the reload still come.
    msg.expect(u"MsgInfo"_s, u"판매구분을 수정한 경우"_s);
    click(button(u"cmdSTypeAdmin"_s));
    EXPECT_EQ(saleType->count(), 2);
}

// The rights editor opens from the password page and, when cancelled, marks nothing.
TEST_F(OptionsDialog, RightsEditorOpensFromThePasswordPage)
{
    open();
    showPage(frmOptions::pagePasswords);
    bool opened = false;
    OnNextModal([&opened](QWidget *w) {
        opened = w->objectName() == u"frmAuthority"_s;
        w->findChild<QPushButton *>(u"cmdCancel"_s)->click();
    });
    click(button(u"cmdAuthority"_s));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(button(u"cmdApply"_s)->isEnabled());
}

namespace {

// Runs the program's start-up through the login and the first-run options dialog, then tears down
// the main window and the lock afterwards.
class OptionsFirstRun : public ProgramTest
{
protected:
    void TearDown() override
    {
        // QPointer is null when the window is already gone, and deleting null does nothing.
        delete m_main.data();
        lock.reset();
        // Clears the program-wide first-run hook for the next test.
        SetFirstRunDialog({});
        ProgramTest::TearDown();
    }

    // Starts the program with the notice off; Enter logs in, then the
    // options dialog gets the action.
    FrmMain *start(std::function<void(QWidget *)> onOptions)
    {
        SaveAppSetting(u"NoMsg"_s, u"1"_s);
        // The start-up calls this hook, which here is the options dialog.
        SetFirstRunDialog(ShowOptionsFirstRun);
        // The options handler is queued from inside the login handler, before Enter, so it is
        // ready for the window that follows the login.
        OnNextModal([onOptions](QWidget *w) {
            EXPECT_EQ(w->objectName(), u"FrmLogin"_s);
            OnNextModal(onOptions);
            QTest::keyClick(w->findChild<QLineEdit *>(u"txtPass"_s), Qt::Key_Return);
        });
        // lock is passed to RunStartup and is only reset in TearDown.
        m_main = RunStartup(lock);
        return m_main;
    }

    std::unique_ptr<QLockFile> lock;
    QPointer<FrmMain> m_main;
};

} // namespace

// An unregistered shop gets the options dialog on its shop page at start; OK there stores the row
// with both stamps, and the main window shows the name.
TEST_F(OptionsFirstRun, UnregisteredShopIsAskedForItsParticularsAtStart)
{
    bool shownEmpty = false;
    FrmMain *main = start([&shownEmpty](QWidget *w) {
        ASSERT_EQ(w->objectName(), u"frmOptions"_s);
        auto *name = w->findChild<QLineEdit *>(u"txtInput0"_s);
        // Index 0 is the shop page.
        shownEmpty = name->text().isEmpty() && w->findChild<QTabWidget *>()->currentIndex() == 0;
        name->setText(u"머리방 미소"_s);
        w->findChild<QLineEdit *>(u"txtInput2"_s)->setText(u"220-81-12345"_s);
        w->findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(shownEmpty);
    EXPECT_EQ(msg.floatMessages(), QStringList{kSaved});
    QSqlQuery q(u"SELECT 상호명, 사업자번호, 자료등록일자, 최종수정일 FROM 사용자정보"_s, g_cnMain);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"머리방 미소"_s);
    EXPECT_EQ(q.value(1).toString(), u"220-81-12345"_s);
    EXPECT_EQ(q.value(2).toString(), u"2026-03-15"_s);
    EXPECT_EQ(q.value(3).toString(), u"2026-03-15 10:30:00"_s);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(main->pnlUserName()->text(), u"머리방 미소"_s);
}

// Escape in the first-run dialog still lets start-up finish, with no shop row and a constant name
// in the main window.
TEST_F(OptionsFirstRun, CancelledFirstRunLeavesTheShopEmptyAndStartsAnyway)
{
    FrmMain *main = start([](QWidget *w) {
        ASSERT_EQ(w->objectName(), u"frmOptions"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ASSERT_NE(main, nullptr);
    QSqlQuery q(u"SELECT COUNT(*) FROM 사용자정보"_s, g_cnMain);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(main->pnlUserName()->text(), u"로벨Soft"_s);
}
