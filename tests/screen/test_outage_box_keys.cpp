// The box that tells that what was typed was not saved (the server gone:
// the test's own cluster really stopped) is answered on purpose: no key
// typed on closes it, a click on its 확인 does. A name typed into an entry
// grid's entry row and Enter, then straight away the next name and Enter,
// as a user types on: the first Enter meets the outage, and the keys typed
// on reach the program while the box is being opened (before it is on the
// screen), one more Enter in the moment after it came up and one once it
// has been up a good while. None of them closes it. The sales grid, the
// reservation book and the purchase window, the keys straight from the X
// server (Keyboard/) and through ibus with its Hangul engine
// (InputMethod/), the box on the screen. And lines typed at an ordinary
// pace through an outage: each is stored or shown as not saved, and once
// the server is back the window still says what was not saved until the
// user has seen it; lines typed on into the box before the click that
// closes it stay out of the grid, however late a busy program reads them.

#include "tests/screen/ServerAwayScreen.h"

#include "counter/ReserveColumns.h"
#include "engine/ServerOutage.h"
#include "counter/SalesColumns.h"
#include "platform/MsgBoxRouting.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/keys/KeysAhead.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <QMessageBox>

#include <ostream>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

struct Grid {
    const char *name;
    EntryWindow window;
    int timeCol;            // a time the entry row asks first, 0 for none
    int partyCol;
};

void PrintTo(const Grid &g, std::ostream *os)
{
    *os << g.name;
}

const Grid kGrids[] = {
    {"Sales", EntryWindow::Sales, 0, SalesCol::ClientName},
    {"Reservations", EntryWindow::Reservations, ResCol::Time, ResCol::ClientName},
    {"Purchases", EntryWindow::Purchases, 0, PurchaseCol::ClientName},
};

// When the first message box came on the screen with the keyboard (the
// moment the box counts its time to be read from).
class BoxShown : public QObject
{
public:
    BoxShown() { qApp->installEventFilter(this); }
    QElapsedTimer since;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && qobject_cast<QMessageBox *>(watched) && !since.isValid())
            since.start();
        return false;
    }
};

class OutageBoxKeys : public ServerAwayScreenTest, public ::testing::WithParamInterface<Grid>
{
};

} // namespace

TEST_P(OutageBoxKeys, KeysTypedBeforeItIsSeenDoNotCloseIt)
{
    const Grid &g = GetParam();
    SpreadGrid *grid = openGrid(g.window);
    ASSERT_NE(grid, nullptr);
    if (g.timeCol) {
        ASSERT_TRUE(placeCursor(grid, g.timeCol, grid->MaxRows()));
        ASSERT_TRUE(typeEnter(u"10:30"_s));
    }
    ASSERT_TRUE(placeCursor(grid, g.partyCol, grid->MaxRows()));
    // A name (김민지 through the input method), its Enter still to come.
    const bool hangul = InputMethodRun();
    ASSERT_TRUE(RealKeys::type(hangul ? u"rlaalswl"_s : u"Jane"_s));

    // The program's own boxes from here, on the screen.
    SetMsgBoxResponder({});
    halt();
    DialogsShown dialogs;
    BoxShown shown;
    // Enter: the name is looked up, the server is away. The next name
    // (박서연) and its Enter typed straight after.
    RealKeys::TypedAhead typed(Qt::Key_Return, hangul ? u"qkrtjdus\r"_s : u"Bob\r"_s, 0, QString());
    QString title;
    bool openAfterKeys = false;
    qint64 earlyKeyMs = -1;
    bool closedByKey = false;
    bool closedByClick = false;
    QString text;
    OnNextModal(
        [&](QWidget *box) {
            title = box->windowTitle();
            if (auto *message = qobject_cast<QMessageBox *>(box))
                text = message->text();
            // Enter in the moment after the box came up (it is active: the
            // key goes to it), pressed at once, so that the moment is not
            // spent waiting here; the keys typed on were sent before it and
            // reach the program first.
            {
                RealKeys::Unlooked unseen;
                RealKeys::TypedAhead early(Qt::Key_Return, QString(), 0, QString());
                ASSERT_TRUE(WaitFor([&] { return early.arrived(); })) << "the early Enter did not arrive";
                earlyKeyMs = shown.since.elapsed();
            }
            ASSERT_TRUE(WaitFor([&] { return typed.arrived(); })) << "the keys typed on did not arrive";
            SettleEvents();
            openAfterKeys = box->isVisible();
            if (!openAfterKeys)
                return;
            // Up a good while: Enter, a letter and Esc still do nothing; a
            // click on 확인 closes it.
            QTest::qWait(int(qMax<qint64>(0, 2 * kReadingMs - shown.since.elapsed())));
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_A, Qt::Key_1, Qt::Key_Escape, Qt::Key_Space}) {
                RealKeys::click(key);
                SettleEvents();
            }
            closedByKey = !box->isVisible();
            if (closedByKey)
                return;
            auto *message = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(message, nullptr);
            QAbstractButton *ok = message->buttons().value(0);
            ASSERT_NE(ok, nullptr);
            ASSERT_TRUE(RealMouse::click(ok, ok->rect().center()));
            closedByClick = WaitFor([box] { return !box->isVisible(); });
        },
        5000, 10000);
    ASSERT_TRUE(typed.sent());
    ASSERT_TRUE(WaitFor([&] { return shown.since.isValid(); }, 10000)) << "no box came";
    ASSERT_TRUE(WaitFor([&] { return !title.isEmpty() || QApplication::activeModalWidget() == nullptr; }, 10000));
    ASSERT_FALSE(title.isEmpty()) << "the box went before it was active: the keys typed on closed it";
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10000));

    EXPECT_EQ(title, u"서버 연결 끊김"_s);
    EXPECT_TRUE(openAfterKeys) << "the keys typed before the box was seen, or the Enter " << earlyKeyMs
                               << " ms after it came up, closed it";
    ASSERT_GE(earlyKeyMs, 0);
    EXPECT_LT(earlyKeyMs, kReadingMs) << "the early Enter came " << earlyKeyMs << " ms after the box";
    EXPECT_FALSE(closedByKey) << "a key typed once it had been up a good while closed it";
    EXPECT_TRUE(closedByClick) << "a click on 확인 closes it";
    EXPECT_TRUE(text.contains(u"저장되지 않았습니다"_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(kUnsavedBoxClosing)) << "it says how it closes: " << text.toStdString();
    EXPECT_EQ(dialogs.count, 1) << dialogs.titles.join(u", "_s).toStdString();
    resume();
}

INSTANTIATE_TEST_SUITE_P(Keyboard, OutageBoxKeys, ::testing::ValuesIn(kGrids),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, OutageBoxKeys, ::testing::ValuesIn(kGrids),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// Counts the presses of Enter the program reads from the X server, and
// where it delivers them: to the main window (a line the grid takes) or to
// the modal window up then (the outage's box). Qt delivers a key in a step
// after the one that read it: keys read together while the program was
// busy (on a loaded machine; here also while the test halts the server)
// are delivered one by one, and when the first of them is a line that
// meets the outage, its box is up before the next are delivered. Qt
// delivers no key to a window a modal one blocks: those typed into the
// window beneath the box went where the keys typed into the box go. An
// Enter read but never delivered is one of these.
class EntersRead : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit EntersRead(QWidget *main)
        : m_main(main)
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~EntersRead() override { qApp->removeNativeEventFilter(this); }
    int all = 0;
    int taken = 0;     // by the main window
    int intoBox = 0;   // by the box on the screen
    int elsewhere = 0;
    // The Enters the box held off from the window beneath it.
    int heldOff() const { return all - taken - intoBox - elsewhere; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // A press the program reads again once it is done with a key it was
        // handling (sent by itself, see screenkit/keys/KeysAhead.h) was read
        // once already.
        if ((event->response_type & 0x80) == 0 && (event->response_type & 0x7f) == XCB_KEY_PRESS
            && reinterpret_cast<const xcb_key_press_event_t *>(event)->detail == m_enter)
            ++all;
        return false;
    }

protected:
    // A key reaches the window first, then the widget that has the focus.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWindowType()
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Return)
            return false;
        const QWidget *modal = QApplication::activeModalWidget();
        if (watched == m_main->windowHandle())
            ++taken;
        else if (modal && watched == modal->windowHandle())
            ++intoBox;
        else
            ++elsewhere;
        return false;
    }

private:
    QWidget *const m_main;
    const unsigned m_enter = RealKeys::keyCode(Qt::Key_Return);
};

constexpr int kCut = 5;
constexpr int kLines = 10;

class OutagePace : public ServerAwayScreenTest
{
protected:
    // The sales grid with a line of Jane's, the cursor in the entry row's
    // product: each product typed there continues her order.
    SpreadGrid *janesOrder()
    {
        if (!recordtest::insertProduct(kCut, u"Cut"_s, true, 0, 0))
            return nullptr;
        SpreadGrid *grid = openGrid(EntryWindow::Sales);
        if (!grid || !placeCursor(grid, SalesCol::ClientName, grid->MaxRows()) || !typeEnter(u"Jane"_s))
            return nullptr;
        EXPECT_TRUE(WaitFor([grid] { return grid->MaxRows() == 2; })) << "Jane's line";
        return placeCursor(grid, SalesCol::ProductName, grid->MaxRows()) ? grid : nullptr;
    }

    // The lines of Cut stored, counted by another workstation: this one's
    // connection is the one the outage cuts.
    int cutLines()
    {
        const QSqlDatabase other = otherWorkstation(u"other-count"_s);
        return recordtest::scalar(other, u"SELECT COUNT(*) FROM 매출 WHERE 상품코드 = ?"_s, {kCut}).toInt();
    }
};

} // namespace

// A product and Enter about every 0.7 s into the sales grid's entry row,
// below a line of Jane's (each continues her order), while the server
// stops for 1.7 s: the first line the outage refuses brings its box, which
// the next lines' keys do not close; so every line is stored, or it is the
// line the box reports, or its keys went into the box on the screen (or,
// typed just before it came, were held off by it, as the keys typed ahead
// of a box are). The server back, the box closed with a click: the main
// window still says that work was not saved until its 확인 is clicked, and
// the first line saved after the outage shows its customer in the panel.
TEST_F(OutagePace, EveryLineTypedThroughAnOutageIsStoredOrShownAsNotSaved)
{
    // The cursor comes back to the entry row's product after each line.
    SpreadGrid *grid = janesOrder();
    ASSERT_NE(grid, nullptr);
    const auto lines = [this] { return cutLines(); };

    SetMsgBoxResponder({});
    EntersRead enters(main);
    ASSERT_TRUE(RealKeys::typeAtPace(QStringList(kLines, u"Cut\r"_s), 700));
    // Three lines in, the server stops.
    ASSERT_TRUE(WaitFor([&] { return enters.all >= 3; }, 10000));
    halt();
    DialogsShown dialogs;
    QElapsedTimer stopped;
    stopped.start();
    QString title;
    bool openAfterEveryKey = false;
    bool closedByClick = false;
    OnNextModal(
        [&](QWidget *box) {
            title = box->windowTitle();
            // The server back 1.7 s after it stopped; the lines typed on
            // meanwhile and after.
            QTest::qWait(int(qMax<qint64>(0, 1700 - stopped.elapsed())));
            resume();
            ASSERT_TRUE(WaitFor([&] { return enters.all == kLines; }, 15000)) << enters.all << " Enters read";
            SettleEvents();
            openAfterEveryKey = box->isVisible();
            if (!openAfterEveryKey)
                return;
            QAbstractButton *ok = qobject_cast<QMessageBox *>(box)->buttons().value(0);
            ASSERT_TRUE(RealMouse::click(ok, ok->rect().center()));
            closedByClick = WaitFor([box] { return !box->isVisible(); });
        },
        10000, 30000);
    ASSERT_TRUE(WaitFor([&] { return enters.all == kLines && !QApplication::activeModalWidget(); }, 30000));
    SettleEvents();

    EXPECT_EQ(title, u"서버 연결 끊김"_s);
    EXPECT_TRUE(openAfterEveryKey) << "the keys of the lines typed on closed the box";
    EXPECT_TRUE(closedByClick);
    const int stored = lines();
    EXPECT_GE(stored, 2);
    // The box alone held keys off: no other window came.
    EXPECT_EQ(dialogs.count, 1) << dialogs.titles.join(u", "_s).toStdString();
    EXPECT_EQ(enters.elsewhere, 0) << "an Enter went to a window that is neither the main window nor the box";
    EXPECT_GE(enters.intoBox + enters.heldOff(), 1) << "no line was typed while the box was up: the pace did not meet it";
    // Every line the grid took is stored or is the line the box reports.
    EXPECT_EQ(stored + 1, enters.taken)
        << stored << " stored, " << enters.taken << " taken by the grid, " << enters.intoBox
        << " typed into the box, " << enters.heldOff() << " held off by it: a line was lost unseen";

    // The server back: the window says that work was not saved, also once
    // a line has been saved again, until its 확인 is clicked.
    auto *line = main->findChild<QLabel *>(u"lblServerAway"_s);
    auto *seen = main->findChild<QPushButton *>(u"btnUnsavedSeen"_s);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(seen, nullptr);
    ASSERT_TRUE(ShowAndActivate(main));
    ASSERT_TRUE(placeCursor(grid, SalesCol::ProductName, grid->MaxRows()));
    ASSERT_TRUE(typeEnter(u"Cut"_s));
    EXPECT_TRUE(WaitFor([&] { return lines() == stored + 1; })) << "a line saved once the server is back";
    SettleEvents();
    EXPECT_EQ(main->findChild<QLabel *>(u"pnlName0"_s)->text().trimmed(), u"Jane"_s)
        << "the panel shows the customer of the line saved";
    EXPECT_TRUE(WaitFor([&] { return line->isVisible() && line->text() == ServerOutage::unsavedLine(); }))
        << line->text().toStdString();
    EXPECT_TRUE(seen->isVisible());
    ASSERT_TRUE(RealMouse::click(seen, seen->rect().center()));
    EXPECT_TRUE(WaitFor([&] { return !line->isVisible() && !seen->isVisible(); }));
    EXPECT_FALSE(main->windowTitle().contains(u"서버 연결 끊김"_s));
}

namespace {

// Whether a press of the key has reached the window (a key reaches the
// window first, then the widget that has the focus).
class KeyDelivered : public QObject
{
public:
    KeyDelivered(QWidget *window, Qt::Key key)
        : m_window(window)
        , m_key(key)
    {
        qApp->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == m_window->windowHandle()
            && static_cast<QKeyEvent *>(event)->key() == m_key)
            seen = true;
        return false;
    }

private:
    QWidget *const m_window;
    const Qt::Key m_key;
};

// The program busy with the first Enter typed into the box (as a loaded
// machine keeps it) until a click has closed the box: what is typed after
// that Enter is held behind it meanwhile (see screenkit/KeysAhead.h).
class BusyWithFirstEnter : public QObject
{
public:
    explicit BusyWithFirstEnter(QWidget *box)
        : m_box(box)
    {
        qApp->installEventFilter(this);
    }
    bool busy = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (busy || event->type() != QEvent::KeyPress || !watched->isWidgetType()
            || static_cast<QWidget *>(watched)->window() != m_box
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Return)
            return false;
        busy = true;
        QPointer<QWidget> box = m_box;
        WaitFor([box] { return !box || !box->isVisible(); }, 10000);
        return false;
    }

private:
    QWidget *const m_box;
};

} // namespace

// Lines typed on into the box, then a click on its 확인, while the program
// is busy with the first of their Enters: the click is handled before the
// keys held behind that Enter are read again. They were typed into the box,
// which took them: none of them reaches the grid once the click has closed
// it (the server back by then, such a line would be stored unseen); a key
// typed after the click does.
TEST_F(OutagePace, LinesTypedIntoTheBoxBeforeTheClickThatClosesItStayOutOfTheGrid)
{
    SpreadGrid *grid = janesOrder();
    ASSERT_NE(grid, nullptr);
    const int rows = grid->MaxRows();
    const auto lines = [this] { return cutLines(); };

    SetMsgBoxResponder({});
    halt();
    EntersRead enters(main);
    DialogsShown dialogs;
    bool busy = false;
    bool closedByClick = false;
    OnNextModal(
        [&](QWidget *box) {
            resume();
            auto *message = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(message, nullptr);
            QAbstractButton *ok = message->buttons().value(0);
            ASSERT_NE(ok, nullptr);
            BusyWithFirstEnter firstEnter(box);
            ASSERT_TRUE(RealKeys::typeAtPace(QStringList(3, u"Cut\r"_s), 0));
            ASSERT_TRUE(RealMouse::clickBehind(ok, ok->rect().center(), 100));
            closedByClick = WaitFor([box] { return !box->isVisible(); }, 10000);
            busy = firstEnter.busy;
        },
        10000, 30000);
    // The first line meets the outage: its box.
    ASSERT_TRUE(typeEnter(u"Cut"_s));
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000));
    ASSERT_TRUE(closedByClick);
    ASSERT_TRUE(busy) << "no Enter reached the box before the click";
    ASSERT_TRUE(WaitFor([&] { return enters.all == 4; }, 10000)) << enters.all << " Enters read";

    // A key typed after the click, the main window active again, reaches
    // it: what was typed before it has been dealt with.
    ASSERT_TRUE(ShowAndActivate(main));
    KeyDelivered after(main, Qt::Key_Shift);
    ASSERT_TRUE(RealKeys::click(Qt::Key_Shift));
    ASSERT_TRUE(WaitFor([&] { return after.seen; }, 10000)) << "the key typed after the click did not reach the window";
    SettleEvents();

    EXPECT_EQ(enters.taken, 1) << enters.taken - 1 << " lines typed into the box before its click were entered after it";
    EXPECT_EQ(grid->MaxRows(), rows);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(dialogs.count, 1) << dialogs.titles.join(u", "_s).toStdString();
}
