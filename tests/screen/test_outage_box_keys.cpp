// The box that tells that what was typed was not saved (the server gone:
// the test's own cluster really stopped) must be seen before it goes. A
// name typed into an entry grid's entry row and Enter, then straight away
// the next name and Enter, as a user types on: the first Enter meets the
// outage, and the keys typed on reach the program while the box is being
// opened (before it is on the screen) and one more Enter in the moment
// after it came up. None of them closes it; a deliberate Enter once it has
// been on the screen a while does. The sales grid, the reservation book and
// the purchase window, the keys straight from the X server (Keyboard/) and
// through ibus with its Hangul engine (InputMethod/), the box on the screen.

#include "tests/screen/ServerAwayScreen.h"

#include "counter/ReserveColumns.h"
#include "counter/SalesColumns.h"
#include "platform/MsgBoxRouting.h"
#include "screenkit/modMsgBox.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QElapsedTimer>
#include <QMessageBox>

#include <ostream>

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
    OnNextModal(
        [&](QWidget *box) {
            title = box->windowTitle();
            // Enter in the moment after the box came up (it is active: the
            // key goes to it), pressed at once, so that the moment is not
            // spent waiting here; the keys typed on were sent before it and
            // reach the program first.
            {
                RealKeys::TypedAhead early(Qt::Key_Return, QString(), 0, QString());
                ASSERT_TRUE(WaitFor([&] { return early.arrived(); })) << "the early Enter did not arrive";
                earlyKeyMs = shown.since.elapsed();
            }
            ASSERT_TRUE(WaitFor([&] { return typed.arrived(); })) << "the keys typed on did not arrive";
            SettleEvents();
            openAfterKeys = box->isVisible();
            if (!openAfterKeys)
                return;
            // Read: now Enter closes it.
            QTest::qWait(int(qMax<qint64>(0, kWarningReadMs + 100 - shown.since.elapsed())));
            ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
            closedByKey = WaitFor([box] { return !box->isVisible(); });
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
    EXPECT_LT(earlyKeyMs, kWarningReadMs) << "the early Enter came " << earlyKeyMs << " ms after the box";
    EXPECT_TRUE(closedByKey) << "a deliberate Enter closes it";
    EXPECT_EQ(dialogs.count, 1) << dialogs.titles.join(u", "_s).toStdString();
    resume();
}

INSTANTIATE_TEST_SUITE_P(Keyboard, OutageBoxKeys, ::testing::ValuesIn(kGrids),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, OutageBoxKeys, ::testing::ValuesIn(kGrids),
                         [](const auto &info) { return std::string(info.param.name); });
