// The frame of the main window: the hide boxes and their stored settings,
// the window keys, the customer box's checks, the reload on activation, the
// layout of the regions, the print button and the closing sequence.

#include "tests/counter/CounterFixture.h"

#include "shell/Globals.h"

#include "counter/MainLayout.h"
#include "platform/CellFit.h"
#include "platform/Clock.h"
#include "platform/PrintTarget.h"
#include "platform/SpreadPrinter.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modFormIni.h"
#include "shell/modAuthority.h"
#include "shell/modOptions.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/PrintServer.h"
#include "tests/testkit/PrintedGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QDialog>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

// The print component as tests see it: every PrintSpread call, no pages.
class RecordingPrinter : public SpreadPrinter
{
public:
    struct Call {
        QTableView *grid;
        QString form, title, shop, subTitle;
        int orientation;
        double m1, m2, m3, m4;
        int rows;
        int printedRows;
    };
    bool PrintSpread(QTableView *grid, const QString &formName, const QString &title, const QString &shopLine,
                     const QString &subTitle, int orientation, double m1, double m2, double m3, double m4,
                     int printedRows) override
    {
        calls.append({grid, formName, title, shopLine, subTitle, orientation, m1, m2, m3, m4,
                      static_cast<SpreadGrid *>(grid)->MaxRows(), printedRows});
        return true;
    }
    QList<Call> calls;
};

// Notes the keys that reach a widget after the window has seen them.
class KeyProbe : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
    QList<int> keys;
};

// A customer picker over a fixed list: a search by part of a name.
class NamePicker : public QDialog, public IPicker
{
public:
    NamePicker(QList<std::pair<int, QString>> customers, QWidget *parent)
        : QDialog(parent)
        , m_customers(std::move(customers))
    {
    }
    int FindRecords(const QString &part) override
    {
        m_found.clear();
        for (const auto &c : m_customers) {
            if (c.second.contains(part))
                m_found << c;
        }
        return int(m_found.size());
    }
    int ResultCode() const override { return m_found.size() == 1 ? m_found.first().first : -1; }
    QString ResultName() const override { return m_found.size() == 1 ? m_found.first().second : QString(); }

private:
    QList<std::pair<int, QString>> m_customers;
    QList<std::pair<int, QString>> m_found;
};

class MainFrame : public CounterTest
{
protected:
    void click(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }
    QWidget *region(const char *name) { return child<QWidget>(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(MainFrame, HideBoxesAndTheirSettings)
{
    SaveAppSetting(u"매출화면단축버튼숨김"_s, u"1"_s);
    open();
    auto *buttons = child<QCheckBox>(u"chkHideButtons"_s);
    auto *clientInfo = child<QCheckBox>(u"chkHideClientInfo"_s);
    auto *hideTotal = child<QCheckBox>(u"chkHideTotal"_s);
    EXPECT_TRUE(buttons->isChecked());
    EXPECT_FALSE(region("pnlButtons")->isVisible());
    EXPECT_FALSE(hideTotal->isChecked()) << "no administrator password";
    EXPECT_TRUE(total()->isVisible());

    click(clientInfo);
    EXPECT_EQ(GetAppSetting(u"매출화면고객정보숨김"_s), u"1"_s);
    click(hideTotal);
    EXPECT_FALSE(total()->isVisible());
    // With every region hidden the grid starts at the left edge right under
    // the filter bar, and the bottom bar ends at the window's bottom.
    EXPECT_EQ(region("pnlListSetup")->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(list()->x(), 0);
    EXPECT_EQ(list()->y(), region("pnlListSetup")->height() + 1);
    EXPECT_EQ(region("pnlListDetail")->geometry().bottom(), main->centralWidget()->height() - 1);

    // Unticking without a password shows the totals at once; nothing stored.
    click(hideTotal);
    EXPECT_TRUE(total()->isVisible());
    click(buttons);
    EXPECT_EQ(GetAppSetting(u"매출화면단축버튼숨김"_s), u"0"_s);
    EXPECT_TRUE(region("pnlButtons")->isVisible());
    EXPECT_EQ(list()->x(), region("pnlButtons")->width() + 1);
}

TEST_F(MainFrame, TotalsStartHiddenBehindTheAdministratorPassword)
{
    g_sAdminPWD = MakePasswordRecord(u"1234"_s, true);
    open();
    auto *hideTotal = child<QCheckBox>(u"chkHideTotal"_s);
    EXPECT_TRUE(hideTotal->isChecked());
    EXPECT_FALSE(total()->isVisible());
    // A wrong password ticks the box again; the right one shows the totals.
    for (const auto &[typed, shown] : {std::pair{u"9999"_s, false}, std::pair{u"1234"_s, true}}) {
        if (!shown)
            msg.expect(u"MsgInfo"_s, u"암호가 정확하지 않습니다."_s);
        OnNextModal([typed, shown](QWidget *w) {
            EXPECT_EQ(w->objectName(), u"frmPWDInput"_s);
            auto *box = w->findChild<QLineEdit *>(u"txtPWD"_s);
            box->setText(typed);
            QTest::keyClick(box, Qt::Key_Return);
            // After a wrong one the prompt stays: give up.
            if (!shown)
                qobject_cast<QDialog *>(w)->reject();
        });
        click(hideTotal);
        EXPECT_EQ(total()->isVisible(), shown) << typed.toStdString();
        EXPECT_EQ(hideTotal->isChecked(), !shown);
    }
}

TEST_F(MainFrame, WindowKeysReachTheFocusedControl)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1000);
    open();
    auto *client = child<QComboBox>(u"cmbClient"_s);
    KeyProbe probe;
    client->installEventFilter(&probe);
    client->setFocus();
    ASSERT_TRUE(WaitFor([client] { return client->hasFocus(); }));

    // F5 (with or without Shift or Ctrl) reloads, and the box still gets the key.
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                       Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        list()->SetText(SalesCol::Memo, 1, u"표시"_s);
        // A load gives the grid the focus: back into the box each time.
        client->setFocus();
        ASSERT_TRUE(WaitFor([client] { return client->hasFocus(); }));
        QTest::keyClick(client, Qt::Key_F5, mods);
        EXPECT_TRUE(list()->GetText(SalesCol::Memo, 1).isEmpty());
    }
    probe.keys.removeAll(Qt::Key_Shift);
    probe.keys.removeAll(Qt::Key_Control);
    EXPECT_EQ(probe.keys, (QList<int>{Qt::Key_F5, Qt::Key_F5, Qt::Key_F5}));

    // F3 from the grid puts the cursor into the customer box.
    list()->setFocus();
    SettleEvents();
    QTest::keyClick(FocusAfterQueue(), Qt::Key_F3);
    EXPECT_EQ(FocusAfterQueue(), client);

    // F8 with no customer shown does nothing; Ctrl+Shift+F12 without caller
    // ID does nothing either (no input box appears: a box would fail the test
    // through the modal helper's absence). The entry row under her line
    // stands for 김민지: listed without lines, it stands for nobody.
    client->setEditText(CodeNameText(park, u"박서연"_s));
    QTest::keyClick(client, Qt::Key_F5);
    ASSERT_EQ(list()->MaxRows(), 1);
    ASSERT_TRUE(child<QLineEdit>(u"txtClientID"_s)->text().isEmpty()) << "no customer shown";
    client->setFocus();
    ASSERT_TRUE(WaitFor([client] { return client->hasFocus(); }));
    g_bRingvuEnabled = false;
    QTest::keyClick(client, Qt::Key_F8);
    QTest::keyClick(client, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // With caller ID the test box asks for a number.
    g_bRingvuEnabled = true;
    QString title;
    QTimer closer;
    closer.setInterval(10);
    int boxes = 0;
    QObject::connect(&closer, &QTimer::timeout, [&title, &boxes] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"InputBox"_s && w->isVisible()) {
                title = w->windowTitle();
                ++boxes;
                qobject_cast<QDialog *>(w)->reject();
            }
        }
    });
    closer.start();
    QTest::keyClick(client, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    closer.stop();
    EXPECT_EQ(title, u"발신번호 테스트"_s);
    EXPECT_EQ(boxes, 1) << "the window sees the key once";
}

// A date typed into a date box and a function key pressed before the box
// is left: the window acts on the typed date, which the box then shows. A
// text that is no date is refused as leaving the box refuses it, and the
// window acts on the date the box shows again.
TEST_F(MainFrame, AFunctionKeyActsOnTheDateJustTypedIntoADateBox)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1000);
    open();
    auto *from = child<SpreadGrid>(u"spDate0"_s);
    struct Case {
        QString typed;
        QString shown;
        QStringList totals;
    };
    const Case cases[] = {
        {u"2026-03-16"_s, u"2026-03-16"_s, {QString()}},
        {u"2026-03-32"_s, u"2026-03-16"_s, {QString()}},
        {u"20260315"_s, u"2026-03-15"_s, {u"1000"_s, QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        from->setFocus();
        SettleEvents();
        QTest::keyClicks(FocusAfterQueue(), c.typed);
        ASSERT_TRUE(from->IsEditing());
        key(Qt::Key_F5);
        EXPECT_EQ(DateBoxText(from), c.shown);
        EXPECT_EQ(column(SalesCol::Total), c.totals);
    }
}

TEST_F(MainFrame, CustomerBoxEnterListsThatCustomer)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1000);
    line(u"2026-03-15"_s, u"09:10"_s, lee, 2000);
    open();
    auto *client = child<QComboBox>(u"cmbClient"_s);
    client->setFocus();
    client->setEditText(CodeNameText(lee, u"이수진"_s));
    QTest::keyClick(client, Qt::Key_Return);
    EXPECT_EQ(column(SalesCol::Total), (QStringList{u"2000"_s, QString()}));
}

TEST_F(MainFrame, CustomerBoxHoldsTheFocusOnAFailedLookUpButLetsExitAndSearchThrough)
{
    const QList<std::pair<int, QString>> customers{{kim, u"김민지"_s}, {lee, u"이수진"_s}, {park, u"박서연"_s}};
    SetPickerFactory(PickerKind::Client, [customers](QWidget *parent) { return new NamePicker(customers, parent); });
    open();
    auto *client = child<QComboBox>(u"cmbClient"_s);
    const QString unknown = u"없는손님"_s;
    const QString notFound = u"["_s + unknown + u"]고객은(는) 등록되어 있지 않습니다."_s;
    const struct {
        const char *what;
        QString typed;
        QString target;
        bool message;
        QString focusAfter;
        QString textAfter;
    } cases[] = {
        {"unknown name, on to the grid", unknown, u"spList"_s, true, u"cmbClient"_s, unknown},
        {"unknown name, on to the exit button", unknown, u"btnExit"_s, false, u"btnExit"_s, unknown},
        {"unknown name, on to the search button", unknown, u"btnFindClient"_s, false, u"btnFindClient"_s, unknown},
        {"one match, on to the grid", u"수진"_s, u"spList"_s, false, u"spList"_s, CodeNameText(lee, u"이수진"_s)},
        {"chosen customer, on to the grid", CodeNameText(kim, u"김민지"_s), u"spList"_s, false, u"spList"_s,
         CodeNameText(kim, u"김민지"_s)},
    };
    for (const auto &c : cases) {
        client->setFocus();
        SettleEvents();
        ASSERT_TRUE(client->hasFocus()) << c.what;
        client->setEditText(c.typed);
        if (c.message)
            msg.expect(u"MsgBox"_s, notFound);
        const int boxesBefore = int(msg.boxes().size());
        child<QWidget>(c.target)->setFocus();
        SettleEvents();
        QWidget *focus = QApplication::focusWidget();
        QWidget *expected = child<QWidget>(c.focusAfter);
        EXPECT_TRUE(focus && (focus == expected || expected->isAncestorOf(focus)))
            << c.what << ": focus on " << (focus ? focus->objectName().toStdString() : "nothing");
        EXPECT_EQ(int(msg.boxes().size()) - boxesBefore, c.message ? 1 : 0) << c.what;
        EXPECT_EQ(msg.pending(), 0) << c.what;
        EXPECT_EQ(client->currentText(), c.textAfter) << c.what;
    }
}

TEST_F(MainFrame, ActivationReloadsTheListOnlyWhenAskedTo)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1000);
    open();
    QWidget other;
    other.setObjectName(u"otherWindow"_s);
    other.show();
    auto reactivate = [&] {
        QApplication::setActiveWindow(&other);
        other.activateWindow();
        EXPECT_TRUE(WaitFor([&] { return other.isActiveWindow(); }));
        QApplication::setActiveWindow(main);
        main->activateWindow();
        EXPECT_TRUE(WaitFor([this] { return main->isActiveWindow(); }));
        SettleEvents();
    };

    // A line stored elsewhere: a plain activation leaves the list as it is.
    line(u"2026-03-15"_s, u"10:00"_s, lee, 2000);
    reactivate();
    EXPECT_EQ(column(SalesCol::Total), (QStringList{u"1000"_s, QString()}));

    // Another window marked the list stale: the next activation reloads it,
    // once.
    g_bRefreshSale = true;
    reactivate();
    EXPECT_FALSE(g_bRefreshSale);
    EXPECT_EQ(column(SalesCol::Total), (QStringList{u"1000"_s, u"2000"_s, QString()}));
    list()->SetText(SalesCol::Memo, 1, u"표시"_s);
    reactivate();
    EXPECT_EQ(list()->GetText(SalesCol::Memo, 1), u"표시"_s);
}

TEST_F(MainFrame, LayoutAtTheMinimumAndMaximised)
{
    open();
    main->showNormal();
    main->resize(100, 100);
    SettleEvents();
    EXPECT_GE(main->width(), 333);
    EXPECT_GE(main->height(), 333);

    // The regions never overlap and fill the height exactly.
    for (const QSize inner : {QSize(333, 300), QSize(1024, 700), QSize(1920, 1020)}) {
        MainLayoutInput in;
        in.inner = inner;
        const MainLayoutRects r = ArrangeRegions(in);
        EXPECT_EQ(r.listSetup.top(), r.clientInfo.bottom() + 2);
        EXPECT_EQ(r.list.top(), r.listSetup.bottom() + 2);
        EXPECT_EQ(r.total.top(), r.list.bottom() + 2);
        EXPECT_EQ(r.listDetail.top(), r.total.bottom() + 2);
        EXPECT_EQ(r.listDetail.bottom(), inner.height() - 1);
        EXPECT_EQ(r.list.right(), inner.width() - 1);
    }

    // At 1024 x 768 and 1920 x 1080 no caption of the bars is cut.
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        main->resize(screen.width(), screen.height() - 48);
        SettleEvents();
        for (const char *bar : {"pnlListSetup", "pnlListDetail", "pnlButtons"}) {
            QWidget *panel = region(bar);
            for (auto *button : panel->findChildren<QAbstractButton *>()) {
                if (!button->isVisible())
                    continue;
                EXPECT_GE(button->width(), std::min(button->sizeHint().width(), button->maximumWidth()))
                    << bar << " " << button->objectName().toStdString() << " at " << screen.width();
                EXPECT_LE(button->geometry().right(), panel->width()) << button->objectName().toStdString();
            }
        }
    }
}

TEST_F(MainFrame, PrintHandsTheGridToThePrintComponent)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1000);
    auto printer = std::make_unique<RecordingPrinter>();
    RecordingPrinter *recorder = printer.get();
    g_oPrint = std::move(printer);
    open();
    // A date changed with the up-down buttons is printed without a reload.
    child<QWidget>(u"udDateCng0"_s)->findChild<QAbstractButton *>(u"up"_s)->click();
    EXPECT_EQ(DateBoxText(child<QWidget>(u"spDate0"_s)), u"2026-03-14"_s);
    child<QPushButton>(u"btnPrint"_s)->click();
    ASSERT_EQ(recorder->calls.size(), 1);
    const RecordingPrinter::Call &c = recorder->calls[0];
    EXPECT_EQ(c.grid, list());
    EXPECT_EQ(c.form, u"FrmMain"_s);
    EXPECT_EQ(c.title, u"판매현황"_s);
    EXPECT_EQ(c.shop, main->pnlUserName()->text());
    EXPECT_EQ(c.subTitle, u"( 판매기간: 2026-03-14 - 2026-03-15 )"_s);
    EXPECT_EQ(c.orientation, 2);
    EXPECT_EQ((QList<double>{c.m1, c.m2, c.m3, c.m4}), (QList<double>{0.2, 0.25, 0.5, 0.5}));
    EXPECT_EQ(c.rows, 2) << "the rows on screen: one line and the entry row";
    EXPECT_EQ(c.printedRows, 1) << "the entry row stays off the paper";

    // The chain box moves the other date with it.
    child<QAbstractButton>(u"chkChain"_s)->setChecked(true);
    child<QWidget>(u"udDateCng1"_s)->findChild<QAbstractButton *>(u"down"_s)->click();
    EXPECT_EQ(DateBoxText(child<QWidget>(u"spDate0"_s)), u"2026-03-16"_s);
}

TEST_F(MainFrame, ClosingOnServerClientAndAfterABackup)
{
    open();
    // Server: cancel keeps the window; no settings file for an unmoved window.
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"frmMsgBackUp"_s);
        w->findChild<QPushButton *>(u"btnResult_3"_s)->click();
    });
    main->close();
    EXPECT_TRUE(main->isVisible());

    // Client: No keeps it.
    g_iCSType = 1;
    msg.expect(u"MsgYesNo"_s, u"프로그램을 종료하시겠습니까?"_s, vbNo);
    main->close();
    EXPECT_TRUE(main->isVisible());

    // Server choosing the local backup: the tool starts and the program ends.
    g_iCSType = 0;
    placeTool();
    LaunchRecorder launches;
    OnNextModal([](QWidget *w) { w->findChild<QPushButton *>(u"btnResult_1"_s)->click(); });
    main->close();
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_TRUE(launches.requests()[0].arguments.isEmpty());
    EXPECT_TRUE(WaitFor([this] { return main.isNull(); }));
    QFile ini(FormIniPath(u"FrmMain"_s));
    EXPECT_FALSE(ini.exists()) << "neither moved nor resized: "
                               << (ini.open(QIODevice::ReadOnly) ? ini.readAll().toStdString() : std::string());
}

TEST_F(MainFrame, ClientAfterAStartedBackupClosesWithoutAQuestion)
{
    open();
    g_iCSType = 1;
    main->showNormal();
    main->resize(800, 600);
    SettleEvents();
    // As if the tool had been started in this run.
    placeTool();
    LaunchRecorder launches;
    msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
    ASSERT_TRUE(ExecBackUp(BackUpHardDisk, false));
    main->close();
    EXPECT_TRUE(WaitFor([this] { return main.isNull(); }));
    EXPECT_TRUE(QFile::exists(FormIniPath(u"FrmMain"_s))) << "a resized window keeps its placement";
}

// 화면인쇄 on paper: the sales grid on the shop's A4 printer, landscape, as
// a job called "판매현황", every line and no entry row (a line that would
// hold only its date).
namespace {
class PaperScreenPrint : public MainFrame
{
protected:
    // How many times the list shows text in a column: once for each run of
    // cells it merges.
    int shownOnScreen(int col, const QString &text) const
    {
        int shown = 0;
        for (int r = 1; r <= list()->MaxRows(); ++r)
            shown += list()->CellText(col, r) == text && !list()->IsMergedWithAbove(col, r);
        return shown;
    }

    // Where a column of the list stands among the printed columns (the
    // shown ones, in order).
    int printedColumn(int col) const
    {
        int at = 0;
        for (int c = 1; c < col; ++c)
            at += !list()->IsColHidden(c) && list()->ColWidthPixels(c) > 0;
        return at;
    }
};
} // namespace

TEST_F(PaperScreenPrint, TheLinesGoOnTheA4PrinterWithoutTheEntryRow)
{
    ASSERT_TRUE(PrintServer::running());
    ASSERT_TRUE(PrintServer::reset());
    line(u"2026-03-14"_s, u"09:00"_s, kim, 15000);
    line(u"2026-03-14"_s, u"10:00"_s, lee, 5000);
    g_oPrint = CreateSpreadPrinter();
    g_oPrint->Init(g_sAppTitle);
    open();
    child<QWidget>(u"udDateCng0"_s)->findChild<QAbstractButton *>(u"up"_s)->click();
    child<QPushButton>(u"btnView"_s)->click();
    ASSERT_FALSE(list()->GetText(SalesCol::SaleDate, list()->MaxRows()).isEmpty()) << "the entry row holds its date";
    child<QPushButton>(u"btnPrint"_s)->click();
    EXPECT_TRUE(msg.boxes().isEmpty());
    const auto jobs = PrintServer::waitForPrinted(PrintServer::kA4, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].title, u"판매현황"_s);
    const QSizeF page = PrintServer::pdfPageSizeMm(jobs[0].pdf);
    EXPECT_NEAR(page.width(), 297, 1) << "landscape";
    EXPECT_NEAR(page.height(), 210, 1);
    const QString text = PrintServer::pdfText(jobs[0].pdf);
    EXPECT_TRUE(text.contains(u"판매현황"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"김민지"_s));
    EXPECT_TRUE(text.contains(u"이수진"_s));
    static const QRegularExpression dateOnly(u"^\\s*\\d{4}-\\d{2}-\\d{2}\\s*$"_s);
    for (const QString &printed : text.split(u'\n'))
        EXPECT_FALSE(dateOnly.match(printed).hasMatch()) << "a line holding only a date: the entry row";
}

// What the screen shows whole is whole on paper: each line's date and time,
// also on a desktop whose font sets figures narrower than the print font
// (the screen's columns are only as wide as its own font needs), the table
// spread over the page's printable width. A memo the screen cuts ends on
// paper too in "…", inside its column, also when the column was dragged
// nearly shut (only the mark shows; it stays within the table's border).
TEST_F(PaperScreenPrint, WhatTheScreenShowsWholeIsWholeOnPaper)
{
    ASSERT_TRUE(PrintServer::running());
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(21, 30)));
    const QString memo = u"다음 방문 때 염색 상담과 두피 진단 예약 요청"_s;
    for (const int client : {kim, lee, park}) {
        const int code = line(u"2026-12-15"_s, u"21:05"_s, client, 15000);
        ASSERT_TRUE(recordtest::exec(u"UPDATE 매출 SET 메모 = ? WHERE 매출코드 = ?"_s, {memo, code}));
    }
    // The desktop's font, which the grid takes on screen.
    const DesktopFont desktop(u"NanumGothicCoding"_s);
    open();
    const struct {
        const char *name;
        int memoPixels;   // 0: as designed
    } cases[] = {{"the memo column as designed", 0}, {"the memo column dragged nearly shut", 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PrintServer::reset());
        msg.clear();
        if (c.memoPixels > 0)
            list()->SetColWidthPixels(SalesCol::Memo, c.memoPixels);
        // The screen shows every date and time whole, and cuts the memo.
        const auto shown = [this](int col) {
            const QString text = list()->GetText(col, 1);
            const QFontMetricsF metrics(list()->font(), list()->viewport());
            return FitCellText(text, metrics, list()->ColWidthPixels(col) - 2 * kCellTextMargin, false);
        };
        ASSERT_EQ(shown(SalesCol::SaleDate), u"2026-12-15"_s);
        ASSERT_EQ(shown(SalesCol::SaleTime), u"21:05"_s);
        ASSERT_TRUE(shown(SalesCol::Memo).endsWith(QChar(0x2026))) << shown(SalesCol::Memo).toStdString();

        const PlacingSpreadPrinter *placing = InstallPlacingPrinter(g_sAppTitle);
        child<QPushButton>(u"btnPrint"_s)->click();
        EXPECT_TRUE(msg.boxes().isEmpty());
        const auto words = ExpectOneGridPrintedInsideItsColumns(*placing);
        ASSERT_FALSE(words.isEmpty());
        ASSERT_EQ(shownOnScreen(SalesCol::SaleDate, u"2026-12-15"_s), 1) << "the list shows the day once";
        EXPECT_EQ(CountWords(words, u"2026-12-15"_s), 1) << "the day once, as on screen";
        EXPECT_EQ(CountWords(words, u"21:05"_s), 3);
        const PlacingSpreadPrinter::Placed &grid = placing->placed[0];
        EXPECT_NEAR(grid.columns.first().first, grid.areaLeft, 0.1);
        EXPECT_NEAR(grid.columns.last().second, grid.areaRight, 0.5) << "the table takes the page's width";
        // The memo is the last printed column: its words end in the mark,
        // after whole characters of the memo.
        const auto memoWords = WordsInColumn(words, grid, int(grid.columns.size()) - 1);
        int cut = 0;
        for (const auto &w : memoWords) {
            if ((w.top + w.bottom) / 2 < grid.headerBottom)
                continue;   // the column's header
            ++cut;
            EXPECT_TRUE(w.text.endsWith(QChar(0x2026))) << w.text.toStdString();
            EXPECT_TRUE(memo.startsWith(w.text.chopped(1))) << w.text.toStdString();
        }
        EXPECT_EQ(cut, 3) << "each line's memo, cut as on screen";
    }
}

// On paper as on screen: the list shows a date, and a customer's name,
// once for each run of equal ones it merges (a name only within its date),
// and each line's 완료 as a box, ticked or not, in the middle of its cell.
// The cases are the lines, on two days; what the screen shows of each row
// is read from the list (a customer's subtotal row included).
TEST_F(PaperScreenPrint, MergedDatesAndCheckBoxesAreOnPaperAsOnScreen)
{
    ASSERT_TRUE(PrintServer::running());
    ASSERT_TRUE(PrintServer::reset());
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    const struct {
        QString date, time;
        int client;
        bool done;
    } lines[] = {
        {u"2026-12-15"_s, u"10:00"_s, kim, true},   {u"2026-12-15"_s, u"10:30"_s, kim, false},
        {u"2026-12-15"_s, u"11:00"_s, lee, true},   {u"2026-12-16"_s, u"09:00"_s, park, false},
        {u"2026-12-16"_s, u"09:40"_s, park, true},  {u"2026-12-16"_s, u"13:00"_s, kim, true},
    };
    for (const auto &l : lines) {
        const int code = line(l.date, l.time, l.client, 15000);
        ASSERT_TRUE(recordtest::exec(u"UPDATE 매출 SET 판매완료 = ? WHERE 매출코드 = ?"_s, {l.done ? 1 : 0, code}));
    }
    const PlacingSpreadPrinter *placing = InstallPlacingPrinter(g_sAppTitle);
    open();
    child<QWidget>(u"udDateCng0"_s)->findChild<QAbstractButton *>(u"up"_s)->click();
    child<QPushButton>(u"btnView"_s)->click();
    const int printedRows = list()->MaxRows() - 1;   // all but the entry row
    int linesShown = 0;
    for (int r = 1; r <= printedRows; ++r)
        linesShown += !list()->GetText(SalesCol::SaleTime, r).isEmpty();
    ASSERT_EQ(linesShown, int(std::size(lines)));
    for (const QString &day : {u"2026-12-15"_s, u"2026-12-16"_s})
        ASSERT_LT(shownOnScreen(SalesCol::SaleDate, day), 3) << "the list merges the day's lines";

    child<QPushButton>(u"btnPrint"_s)->click();
    EXPECT_TRUE(msg.boxes().isEmpty());
    const auto words = ExpectOneGridPrintedInsideItsColumns(*placing);
    ASSERT_FALSE(words.isEmpty());
    const PlacingSpreadPrinter::Placed &grid = placing->placed[0];
    for (const QString &day : {u"2026-12-15"_s, u"2026-12-16"_s})
        EXPECT_EQ(CountWords(words, day), shownOnScreen(SalesCol::SaleDate, day)) << day.toStdString();

    constexpr int dpi = 300;
    const QImage page = RenderPdfPage(PrintServer::printed(PrintServer::kA4).value(0).pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const double rowHeight = (grid.bottom - grid.headerBottom) / printedRows;
    const double boxSide = kCheckBoxSide / PrintTarget::kPixelsPerInch * PrintTarget::kMmPerInch;
    const auto [doneLeft, doneRight] = grid.columns.value(printedColumn(SalesCol::Complete));
    ASSERT_GT(doneRight - doneLeft, boxSide) << "the 완료 column is printed";
    for (int r = 1; r <= printedRows; ++r) {
        const double top = grid.headerBottom + (r - 1) * rowHeight;
        SCOPED_TRACE(u"row %1: %2 %3"_s.arg(r).arg(list()->CellText(SalesCol::SaleDate, r),
                                              list()->CellText(SalesCol::SaleTime, r)).toStdString());
        // The date and the name where the screen shows them, nowhere else.
        for (const int col : {SalesCol::SaleDate, SalesCol::ClientName}) {
            QStringList printed;
            for (const auto &w : WordsInColumn(words, grid, printedColumn(col))) {
                const double middle = (w.top + w.bottom) / 2;
                if (middle > top && middle < top + rowHeight)
                    printed << w.text;
            }
            const QString shown = list()->IsMergedWithAbove(col, r) ? QString() : list()->CellText(col, r);
            EXPECT_EQ(printed, shown.isEmpty() ? QStringList() : QStringList{shown}) << "column " << col;
        }
        // The 완료 box: the ink inside the cell (its borders left out) is a
        // square as large as on screen, in the middle of the cell, with ink
        // in its middle only when the line is ticked.
        const QRectF cell(doneLeft + 0.4, top + 0.4, doneRight - doneLeft - 0.8, rowHeight - 0.8);
        const Ink box = InkWithin(page, dpi, cell);
        ASSERT_GT(box.pixels, 0) << "a box is printed";
        EXPECT_NEAR(box.bounds.width(), boxSide, 0.4);
        EXPECT_NEAR(box.bounds.height(), boxSide, 0.4);
        EXPECT_NEAR(box.bounds.center().x(), (doneLeft + doneRight) / 2, 0.3) << "centred as on screen";
        EXPECT_NEAR(box.bounds.center().y(), top + rowHeight / 2, 0.3);
        const QRectF middle(box.bounds.center() - QPointF(boxSide / 4, boxSide / 4), QSizeF(boxSide / 2, boxSide / 2));
        EXPECT_EQ(InkWithin(page, dpi, middle).pixels > 0, list()->IsChecked(SalesCol::Complete, r))
            << "ticked as on screen";
    }
}

// A customer's or a product's name longer than its column ends, on paper as
// on screen, in an ellipsis inside the column, never cut in a syllable.
TEST_F(PaperScreenPrint, ALongNameEndsInsideItsColumnInAnEllipsis)
{
    ASSERT_TRUE(PrintServer::running());
    ASSERT_TRUE(PrintServer::reset());
    const QString clientName = u"김수한무 거북이와 두루미 삼천갑자 동방삭 치치카포 사리사리센타"_s;
    const QString productName = u"프리미엄 케라틴 단백질 클리닉 트리트먼트 앤 헤드스파 코스"_s;
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 고객명 = ? WHERE 고객코드 = ?"_s, {clientName, kim}));
    ASSERT_TRUE(recordtest::exec(u"UPDATE 상품 SET 상품명 = ? WHERE 상품코드 = ?"_s, {productName, 1}));
    line(u"2026-03-14"_s, u"09:00"_s, kim, 15000);
    line(u"2026-03-14"_s, u"10:00"_s, lee, 5000);
    const PlacingSpreadPrinter *placing = InstallPlacingPrinter(g_sAppTitle);
    open();
    child<QWidget>(u"udDateCng0"_s)->findChild<QAbstractButton *>(u"up"_s)->click();
    child<QPushButton>(u"btnView"_s)->click();
    child<QPushButton>(u"btnPrint"_s)->click();
    EXPECT_TRUE(msg.boxes().isEmpty());
    const auto words = ExpectOneGridPrintedInsideItsColumns(*placing);
    ASSERT_FALSE(words.isEmpty());
    const QStringList names = ExpectNamesEndInAnEllipsis(words, {clientName, productName});
    EXPECT_TRUE(names.contains(clientName.first(4))) << "the customer's long name is on the paper";
}
