// A party's name typed into the filter bar's party box and the list asked
// for at once, on the real display with keys and clicks through the X
// server: the main window, the reservation book and the purchase window list
// that party's lines only, with F5 and with "조회(F5)", and after a choice in
// the picker when the name fits several. The Hangul name reaches the box as
// an input method commits it; Esc then lists every party again.
// A word that names nobody, or the picker closed without a choice, loads
// nothing: the box then shows again the party its list was loaded with, in
// these windows and in a report, so that the list never claims a filter its
// box does not hold, and the next F5 loads what both show.

#include "tests/screen/ScreenFixture.h"

#include "counter/ReserveColumns.h"
#include "counter/SalesColumns.h"
#include "platform/MsgBoxRouting.h"
#include "screenkit/modComboBox.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QAction>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// How the list is asked for.
enum class Route { F5, ViewButton };

class FilterBoxReload : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        seojun = recordtest::insertParty(u"박서준"_s);
        hanbit = recordtest::insertParty(u"한빛상사"_s, 1);
        hanbitToo = recordtest::insertParty(u"한빛유통"_s, 1);
        ASSERT_TRUE(recordtest::insertProduct(3, u"샴푸"_s, false, 10, 10));
        // Lines of two parties in every window's period (today's date).
        for (int customer : {seojun, kim, park}) {
            line(u"2026-03-15"_s, u"09:00"_s, customer, 1000);
            ASSERT_TRUE(recordtest::exec(u"INSERT INTO 예약 (예약일자, 예약시간, 고객코드, 상품코드, 수량, 단가, "
                                         u"판매구분, 최종수정일) VALUES ('2026-03-15', '18:00', ?, 1, 1, 1000, 0, "
                                         u"'2026-03-15 10:00:00')"_s,
                                         {customer}));
        }
        for (int supplier : {hanbit, hanbitToo})
            ASSERT_GT(ledgertest::AddPurchaseLine(supplier, 3, 1, 100), 0);
        open();
        ASSERT_TRUE(ShowAndActivate(main));
    }

    void TearDown() override
    {
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }

    // The window, shown and active: the main window, or one opened from its menu.
    QWidget *windowNamed(const QString &name, const QString &menuItem)
    {
        if (menuItem.isEmpty())
            return main;
        QAction *item = main->menuItem(menuItem);
        if (!item)
            return nullptr;
        item->trigger();
        QWidget *window = nullptr;
        WaitFor([&] { return (window = shownWindow(name)) != nullptr; });
        return window && WaitExposedAndActive(window) ? window : nullptr;
    }

    // Whether the keyboard focus is in the box (its line edit included).
    static std::function<bool()> keysIn(QComboBox *box)
    {
        return [box] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == box || box->isAncestorOf(focus));
        };
    }

    // The party codes of the stored lines the grid lists.
    static QSet<int> listedParties(SpreadGrid *grid, int codeCol, int partyCol)
    {
        QSet<int> parties;
        for (int row = 1; row <= grid->MaxRows(); ++row) {
            if (grid->GetText(codeCol, row).toInt() > 0)
                parties.insert(grid->GetText(partyCol, row).toInt());
        }
        return parties;
    }

    // A word committed into the control with the keyboard focus, as an
    // input method hands over the syllables it composed.
    static void commitIntoFocus(const QString &text)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(focus, &commit);
    }

    // The picker that several matches open: the row of the name chosen with
    // Enter.
    static void chooseInPicker(const QString &name)
    {
        OnNextModal([name](QWidget *picker) {
            ASSERT_TRUE(WaitExposedAndActive(picker));
            auto *rows = picker->findChild<SpreadGrid *>(u"spList"_s);
            ASSERT_NE(rows, nullptr);
            int row = 0;
            for (int r = 1; r <= rows->MaxRows(); ++r) {
                if (rows->GetText(2, r) == name)
                    row = r;
            }
            ASSERT_GT(row, 0) << name.toStdString() << " is offered";
            EXPECT_GT(rows->MaxRows(), 1) << "the picker offers several";
            rows->SetActiveCell(1, row);
            ASSERT_TRUE(WaitFor([rows] { return rows->hasFocus(); }));
            EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
        });
    }

    int seojun = 0;
    int hanbit = 0;
    int hanbitToo = 0;
};

} // namespace

// The name (or the start of several names) typed into the party box and the
// list asked for before the box is left: the box names the party and the
// list holds its lines only. Esc before each case lists every party again.
TEST_F(FilterBoxReload, ANameTypedIntoThePartyBoxListsThatPartyAtOnce)
{
    struct Window {
        QString name;
        QString menuItem;
        int codeCol;
        int partyCol;
    };
    const Window mainWindow{u"FrmMain"_s, QString(), SalesCol::SaleCode, SalesCol::ClientCode};
    const Window book{u"frmReserve"_s, u"mnuBasic_Reserve"_s, ResCol::Code, ResCol::ClientCode};
    const Window purchase{u"frmPurchase"_s, u"mnuBasic_Purchase"_s, PurchaseCol::Code, PurchaseCol::ClientCode};
    const struct {
        const Window &window;
        QString typed;
        Route route;
        QString party;   // the name of the party listed; several fit when it differs from typed
        QSet<int> everyParty;
    } cases[] = {
        {mainWindow, u"박서준"_s, Route::F5, u"박서준"_s, {seojun, kim, park}},
        {mainWindow, u"박서"_s, Route::F5, u"박서준"_s, {seojun, kim, park}},
        {mainWindow, u"김민지"_s, Route::ViewButton, u"김민지"_s, {seojun, kim, park}},
        {book, u"박서준"_s, Route::F5, u"박서준"_s, {seojun, kim, park}},
        {book, u"박서"_s, Route::F5, u"박서준"_s, {seojun, kim, park}},
        {book, u"김민지"_s, Route::ViewButton, u"김민지"_s, {seojun, kim, park}},
        {purchase, u"한빛상사"_s, Route::F5, u"한빛상사"_s, {hanbit, hanbitToo}},
        {purchase, u"한빛"_s, Route::F5, u"한빛유통"_s, {hanbit, hanbitToo}},
        {purchase, u"한빛상사"_s, Route::ViewButton, u"한빛상사"_s, {hanbit, hanbitToo}},
    };
    const QHash<QString, int> codes{{u"박서준"_s, seojun}, {u"김민지"_s, kim}, {u"한빛상사"_s, hanbit},
                                    {u"한빛유통"_s, hanbitToo}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window.name.toStdString() + ", \"" + c.typed.toStdString() + "\" and "
                     + (c.route == Route::F5 ? "F5" : "the view button"));
        QWidget *window = shownWindow(c.window.name);
        if (!window)
            window = windowNamed(c.window.name, c.window.menuItem);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitExposedAndActive(window));
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        auto *box = window->findChild<QComboBox *>(u"cmbClient"_s);
        auto *view = window->findChild<QPushButton *>(u"btnView"_s);
        ASSERT_TRUE(grid && box && view);
        const auto inBox = keysIn(box);

        // F3 into the box, Esc: every party's lines.
        ASSERT_TRUE(RealKeys::click(Qt::Key_F3));
        ASSERT_TRUE(WaitFor(inBox));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([&] {
            return box->currentText().isEmpty()
                   && listedParties(grid, c.window.codeCol, c.window.partyCol) == c.everyParty;
        })) << "Esc lists every party: box \"" << box->currentText().toStdString() << "\"";

        // The name typed, and the list asked for at once.
        ASSERT_TRUE(RealKeys::click(Qt::Key_F3));
        ASSERT_TRUE(WaitFor(inBox));
        ASSERT_NO_FATAL_FAILURE(commitIntoFocus(c.typed));
        ASSERT_EQ(box->currentText(), c.typed);
        if (c.party != c.typed)
            chooseInPicker(c.party);
        if (c.route == Route::F5)
            ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        else
            ASSERT_TRUE(RealMouse::click(view, view->rect().center()));
        const int code = codes.value(c.party);
        EXPECT_TRUE(WaitFor([&] { return box->currentText() == CodeNameText(code, c.party); }))
            << "the box shows \"" << box->currentText().toStdString() << "\"";
        SettleEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no picker left open";
        EXPECT_EQ(listedParties(grid, c.window.codeCol, c.window.partyCol), QSet<int>{code})
            << "the list holds the lines of " << c.party.toStdString() << " only";
    }
}

namespace {

// The party names a grid lists: its 고객명 column, without the subtotal and
// total rows' labels.
QSet<QString> listedNames(SpreadGrid *grid)
{
    QSet<QString> names;
    for (int col = 1; col <= grid->MaxCols(); ++col) {
        if (grid->ColID(col) != u"고객명"_s)
            continue;
        for (int row = 1; row <= grid->MaxRows(); ++row) {
            const QString name = grid->GetText(col, row);
            if (!name.isEmpty() && !name.startsWith(u'['))
                names.insert(name);
        }
    }
    return names;
}

} // namespace

// In each window with a party filter box: a party listed, then a word that
// names nobody and F5 (the box's message, answered on the screen), then a
// word that fits several and F5 with the picker closed by Esc. After each
// refusal the box shows the party the list still holds, the cursor in it;
// F5 then lists that party again without a word.
TEST_F(FilterBoxReload, ARefusedWordGivesTheBoxBackTheFilterItsListHolds)
{
    // The program's own boxes, on the screen, answered there with keys.
    SetMsgBoxResponder({});
    const struct {
        QString name;
        QString menuItem;
        QString party;        // the party listed first
        int code;
        QString unknown;      // a word that names nobody
        QString told;         // what the box says of it
        QString several;      // a word that fits several
    } windows[] = {
        {u"FrmMain"_s, QString(), u"박서준"_s, seojun, u"최유진"_s, u"[최유진]고객은(는) 등록되어 있지 않습니다."_s,
         u"박서"_s},
        {u"frmReserve"_s, u"mnuBasic_Reserve"_s, u"박서준"_s, seojun, u"최유진"_s,
         u"[최유진]고객은(는) 등록되어 있지 않습니다."_s, u"박서"_s},
        {u"frmPurchase"_s, u"mnuBasic_Purchase"_s, u"한빛상사"_s, hanbit, u"없는곳"_s,
         u"[없는곳]거래처는 등록되어 있지 않습니다."_s, u"한빛"_s},
        {u"FrmList기간매출"_s, u"mnuList_SalebyDate"_s, u"박서준"_s, seojun, u"최유진"_s,
         u"[최유진]고객은(는) 등록되어 있지 않습니다."_s, u"박서"_s},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name.toStdString());
        QWidget *window = windowNamed(w.name, w.menuItem);
        ASSERT_NE(window, nullptr);
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        auto *box = window->findChild<QComboBox *>(u"cmbClient"_s);
        ASSERT_TRUE(grid && box);
        const auto inBox = keysIn(box);
        // A word typed over what the box holds, and F5 (whose release goes
        // to the window that the box or picker it may open blocks).
        auto typeAndList = [&](const QString &word) {
            ASSERT_TRUE(RealMouse::click(box->lineEdit(), box->lineEdit()->rect().center()));
            ASSERT_TRUE(WaitFor(inBox));
            ASSERT_TRUE(RealKeys::click(Qt::Key_End));
            ASSERT_TRUE(RealKeys::click(Qt::Key_Home, Qt::ShiftModifier));
            ASSERT_NO_FATAL_FAILURE(commitIntoFocus(word));
            ASSERT_EQ(box->currentText(), word);
            RealKeys::click(Qt::Key_F5);
        };
        const QString listed = CodeNameText(w.code, w.party);
        auto boxAndListAgree = [&](const char *after) {
            ASSERT_TRUE(WaitExposedAndActive(window)) << after;
            EXPECT_TRUE(WaitFor([&] { return box->currentText() == listed; }))
                << after << ": the box holds \"" << box->currentText().toStdString() << "\"";
            SettleEvents();
            EXPECT_EQ(listedNames(grid), QSet<QString>{w.party}) << after;
            EXPECT_TRUE(inBox()) << after << ": the cursor is in the box";
        };

        // The party listed.
        ASSERT_NO_FATAL_FAILURE(typeAndList(w.party));
        ASSERT_TRUE(WaitFor([&] { return listedNames(grid) == QSet<QString>{w.party}; }));
        ASSERT_EQ(box->currentText(), listed);

        // A word that names nobody: told, nothing loaded, the box as the list.
        QString told;
        bool seen = false;
        OnNextModal([&](QWidget *modal) {
            ASSERT_TRUE(WaitExposedAndActive(modal));
            seen = true;
            if (auto *message = qobject_cast<QMessageBox *>(modal))
                told = message->text();
            EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
            EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
        });
        ASSERT_NO_FATAL_FAILURE(typeAndList(w.unknown));
        ASSERT_TRUE(WaitFor([&] { return seen; })) << "the word was told";
        EXPECT_EQ(told, w.told);
        boxAndListAgree("a word that names nobody");

        // A word that fits several, the picker closed without a choice.
        seen = false;
        OnNextModal([&](QWidget *picker) {
            ASSERT_TRUE(WaitExposedAndActive(picker));
            seen = true;
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
            EXPECT_TRUE(WaitFor([picker] { return !picker->isVisible(); }));
        });
        ASSERT_NO_FATAL_FAILURE(typeAndList(w.several));
        ASSERT_TRUE(WaitFor([&] { return seen; })) << "the picker came";
        boxAndListAgree("the picker closed");

        // F5 lists what the box and the list show, without a word.
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        SettleEvents();
        EXPECT_EQ(box->currentText(), listed);
        EXPECT_EQ(listedNames(grid), QSet<QString>{w.party}) << "F5 again";
        if (window != main)
            delete window;
    }
}

// Enter in the party box of every window with a filter box lists as F5
// does: the box names the party typed and the list holds that party only,
// where before the list was loaded with every party. Typed with the keys of
// the X server into the box the user clicked into.
TEST_F(FilterBoxReload, EnterInThePartyBoxListsAsF5Does)
{
    const struct {
        QString name;
        QString menuItem;
        QString party;
        int code;
        QSet<QString> everyParty;
    } windows[] = {
        {u"FrmMain"_s, QString(), u"박서준"_s, seojun, {u"박서준"_s, u"김민지"_s, u"박서연"_s}},
        {u"frmReserve"_s, u"mnuBasic_Reserve"_s, u"박서준"_s, seojun, {u"박서준"_s, u"김민지"_s, u"박서연"_s}},
        {u"frmPurchase"_s, u"mnuBasic_Purchase"_s, u"한빛상사"_s, hanbit, {u"한빛상사"_s, u"한빛유통"_s}},
        {u"FrmList거래처원장"_s, u"mnuList_SaleReceive"_s, u"박서준"_s, seojun,
         {u"박서준"_s, u"김민지"_s, u"박서연"_s}},
        {u"FrmList기간매출"_s, u"mnuList_SalebyDate"_s, u"박서준"_s, seojun, {u"박서준"_s, u"김민지"_s, u"박서연"_s}},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name.toStdString());
        QWidget *window = windowNamed(w.name, w.menuItem);
        ASSERT_NE(window, nullptr);
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        auto *box = window->findChild<QComboBox *>(u"cmbClient"_s);
        ASSERT_TRUE(grid && box);
        const auto inBox = keysIn(box);
        // Every party listed, the box empty.
        ASSERT_TRUE(box->currentText().isEmpty());
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        ASSERT_TRUE(WaitFor([&] { return listedNames(grid) == w.everyParty; }))
            << "every party at first: " << QStringList(listedNames(grid).values()).join(u',').toStdString();

        // The name typed into the box, and Enter.
        ASSERT_TRUE(RealMouse::click(box->lineEdit(), box->lineEdit()->rect().center()));
        ASSERT_TRUE(WaitFor(inBox));
        ASSERT_NO_FATAL_FAILURE(commitIntoFocus(w.party));
        ASSERT_EQ(box->currentText(), w.party);
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
        EXPECT_TRUE(WaitFor([&] { return box->currentText() == CodeNameText(w.code, w.party); }))
            << "the box shows \"" << box->currentText().toStdString() << "\"";
        EXPECT_TRUE(WaitFor([&] { return listedNames(grid) == QSet<QString>{w.party}; }))
            << "the list holds " << QStringList(listedNames(grid).values()).join(u',').toStdString();
        SettleEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (window != main)
            delete window;
    }
}

// A full name with a blank in it ("Park Jisoo", registered as such) typed
// into the party box and Enter: looked up as it stands in every window with
// a filter box, so the box names that party and the list holds its lines
// only, where the name was read as a "code name" text of no code and every
// party listed under it. A name with a blank that names nobody is told, and
// the box gives back the party its list holds. Typed with the keys of the X
// server into the box the user clicked into.
TEST_F(FilterBoxReload, AFullNameWithABlankIsLookedUpAsItStands)
{
    const int jisoo = recordtest::insertParty(u"Park Jisoo"_s);
    const int trading = recordtest::insertParty(u"Hanbit Trading"_s, 1);
    line(u"2026-03-15"_s, u"11:00"_s, jisoo, 3000);
    ASSERT_TRUE(recordtest::exec(u"INSERT INTO 예약 (예약일자, 예약시간, 고객코드, 상품코드, 수량, 단가, 판매구분, "
                                 u"최종수정일) VALUES ('2026-03-15', '19:00', ?, 1, 1, 1000, 0, "
                                 u"'2026-03-15 10:00:00')"_s,
                                 {jisoo}));
    ASSERT_GT(ledgertest::AddPurchaseLine(trading, 3, 1, 100), 0);
    // The program's own boxes, on the screen, answered there with keys.
    SetMsgBoxResponder({});
    const struct {
        QString name;
        QString menuItem;
        QString party;
        int code;
        QString nobody;
        QString told;
    } windows[] = {
        {u"FrmMain"_s, QString(), u"Park Jisoo"_s, jisoo, u"Park Minho"_s,
         u"[Park Minho]고객은(는) 등록되어 있지 않습니다."_s},
        {u"frmReserve"_s, u"mnuBasic_Reserve"_s, u"Park Jisoo"_s, jisoo, u"Park Minho"_s,
         u"[Park Minho]고객은(는) 등록되어 있지 않습니다."_s},
        {u"frmPurchase"_s, u"mnuBasic_Purchase"_s, u"Hanbit Trading"_s, trading, u"Hanbit Foods"_s,
         u"[Hanbit Foods]거래처는 등록되어 있지 않습니다."_s},
        {u"FrmList기간매출"_s, u"mnuList_SalebyDate"_s, u"Park Jisoo"_s, jisoo, u"Park Minho"_s,
         u"[Park Minho]고객은(는) 등록되어 있지 않습니다."_s},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name.toStdString());
        QWidget *window = windowNamed(w.name, w.menuItem);
        ASSERT_NE(window, nullptr);
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        auto *box = window->findChild<QComboBox *>(u"cmbClient"_s);
        ASSERT_TRUE(grid && box);
        const auto inBox = keysIn(box);
        // Every party listed, the box empty.
        ASSERT_TRUE(box->currentText().isEmpty());
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        ASSERT_TRUE(WaitFor([&] { return listedNames(grid).contains(w.party) && listedNames(grid).size() > 1; }))
            << "every party at first: " << QStringList(listedNames(grid).values()).join(u',').toStdString();

        // The full name typed into the box, and Enter.
        auto typeAndEnter = [&](const QString &name) {
            ASSERT_TRUE(RealMouse::click(box->lineEdit(), box->lineEdit()->rect().center()));
            ASSERT_TRUE(WaitFor(inBox));
            ASSERT_TRUE(RealKeys::click(Qt::Key_End));
            ASSERT_TRUE(RealKeys::click(Qt::Key_Home, Qt::ShiftModifier));
            ASSERT_TRUE(RealKeys::type(name));
            ASSERT_EQ(box->currentText(), name);
            RealKeys::click(Qt::Key_Return);
        };
        ASSERT_NO_FATAL_FAILURE(typeAndEnter(w.party));
        const QString listed = CodeNameText(w.code, w.party);
        EXPECT_TRUE(WaitFor([&] { return box->currentText() == listed; }))
            << "the box shows \"" << box->currentText().toStdString() << "\"";
        EXPECT_TRUE(WaitFor([&] { return listedNames(grid) == QSet<QString>{w.party}; }))
            << "the list holds " << QStringList(listedNames(grid).values()).join(u',').toStdString();
        SettleEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // A full name that names nobody: told, and the box as the list.
        QString told;
        bool seen = false;
        OnNextModal([&](QWidget *modal) {
            ASSERT_TRUE(WaitExposedAndActive(modal));
            seen = true;
            if (auto *message = qobject_cast<QMessageBox *>(modal))
                told = message->text();
            EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
            EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
        });
        ASSERT_NO_FATAL_FAILURE(typeAndEnter(w.nobody));
        ASSERT_TRUE(WaitFor([&] { return seen; })) << "the name was told";
        EXPECT_EQ(told, w.told);
        ASSERT_TRUE(WaitExposedAndActive(window));
        EXPECT_TRUE(WaitFor([&] { return box->currentText() == listed; }))
            << "the box holds \"" << box->currentText().toStdString() << "\"";
        SettleEvents();
        EXPECT_EQ(listedNames(grid), QSet<QString>{w.party});
        if (window != main)
            delete window;
    }
}
