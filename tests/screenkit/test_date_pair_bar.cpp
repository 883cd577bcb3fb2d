// The date pair of the list and report windows: its controls as each look
// names them, the up-down steps, the calendar and the chain between the dates.

#include "screenkit/DatePairBar.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modSpread60.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class DatePairBarTest : public ProgramTest
{
protected:
    // A window holding only the pair, its dates 2026-03-01 and 2026-03-31.
    DatePairBar *make(DatePairBar::Look look, bool chained)
    {
        // Assigning a new window destroys the window from any earlier make call in the same test,
        // along with its bar, so bar is reassigned straight after.
        window = std::make_unique<QWidget>();
        auto *layout = new QHBoxLayout(window.get());
        // The window owns the bar, so bar is a non-owning pointer that is only valid until the
        // next make or TearDown.
        bar = new DatePairBar(window.get(), layout, {look, QSize(87, 23), chained});
        // Both date boxes are set up as date spreads before any date text is written into them.
        for (int i = 0; i < 2; ++i)
            InitDateSpread(bar->date(i), false);
        SetDateBoxText(bar->date(0), u"2026-03-01"_s);
        SetDateBoxText(bar->date(1), u"2026-03-31"_s);
        // Using bar as the connection's context ends the connection when the bar is destroyed, so
        // an old window's signals never reach the list.
        QObject::connect(bar, &DatePairBar::stepped, bar, [this](int index) { stepped << index; });
        return bar;
    }
    QString date(int i) const { return DateBoxText(bar->date(i)); }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's teardown runs, so its widgets go while
        // the program fixture is still in place.
        window.reset();
        ProgramTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    DatePairBar *bar = nullptr;
    // Indices carried by stepped, in the order they fired; make does not clear this list, so a
    // test that loops over cases clears it itself.
    QList<int> stepped;
};

} // namespace

TEST_F(DatePairBarTest, EachLookMakesTheControlsTheWindowsName)
{
    for (const DatePairBar::Look look : {DatePairBar::Look::Counter, DatePairBar::Look::Report}) {
        make(look, true);
        for (int i = 0; i < 2; ++i) {
            // Controls are found by object name within the window, so each look has to give them
            // the same names.
            EXPECT_EQ(window->findChild<SpreadGrid *>(ControlArrayName(u"spDate"_s, i)), bar->date(i));
            auto *upDown = window->findChild<QWidget *>(ControlArrayName(u"udDateCng"_s, i));
            ASSERT_NE(upDown, nullptr);
            EXPECT_EQ(upDown->findChild<QToolButton *>(u"up"_s), bar->up(i));
            EXPECT_EQ(upDown->findChild<QToolButton *>(u"down"_s), bar->down(i));
            EXPECT_EQ(window->findChild<QToolButton *>(ControlArrayName(u"btnMonthView"_s, i)), bar->calendar(i));
        }
        EXPECT_EQ(window->findChild<QAbstractButton *>(u"chkChain"_s), bar->chain());
        EXPECT_TRUE(bar->chain()->isCheckable());
        // The report windows' chain box is a check box; the counter's a toggle button.
        EXPECT_EQ(qobject_cast<QCheckBox *>(bar->chain()) != nullptr, look == DatePairBar::Look::Report);
        // Only the report look's up button refuses focus.
        EXPECT_EQ(bar->up(0)->focusPolicy() == Qt::NoFocus, look == DatePairBar::Look::Report);
    }
}

TEST_F(DatePairBarTest, StepsMoveOneDayAndTheOtherDateFollowsOnlyWhenChained)
{
    struct Case {
        bool chained, ticked;
        QString other;
    };
    // Only a chained bar whose box is ticked moves the end date, and it moves it to equal the
    // start date.
    const Case cases[] = {
        {true, false, u"2026-03-31"_s},
        {true, true, u"2026-02-28"_s},
        {false, true, u"2026-03-31"_s}, // shown, but each date moves alone
    };
    for (const Case &c : cases) {
        make(DatePairBar::Look::Counter, c.chained);
        bar->chain()->setChecked(c.ticked);
        // From 2026-03-01, two ups give 2026-02-28 and then 2026-02-27; the one down that follows
        // brings it back to 2026-02-28.
        bar->up(0)->click();
        bar->up(0)->click();
        EXPECT_EQ(date(0), u"2026-02-27"_s) << "up is a day earlier";
        bar->down(0)->click();
        EXPECT_EQ(date(0), u"2026-02-28"_s) << "down is a day later";
        EXPECT_EQ(date(1), c.other) << c.chained << c.ticked;
        // Three clicks on the start date's buttons report index 0 three times.
        EXPECT_EQ(stepped, (QList<int>{0, 0, 0}));
        stepped.clear();
    }

    // An emptied box has no day to step from: nothing moves, nothing is reported.
    make(DatePairBar::Look::Report, true);
    bar->chain()->setChecked(true);
    // The end date is emptied while the chain is ticked, so stepping it must leave the start date
    // untouched as well.
    SetDateBoxText(bar->date(1), QString());
    bar->down(1)->click();
    EXPECT_EQ(date(1), QString());
    EXPECT_EQ(date(0), u"2026-03-01"_s);
    EXPECT_TRUE(stepped.isEmpty());
}

TEST_F(DatePairBarTest, APickedDateGoesInAndChainsTheOther)
{
    for (const bool chained : {true, false}) {
        make(DatePairBar::Look::Report, chained);
        bar->chain()->setChecked(true);
        window->show();
        // The handler is registered before the click because the click blocks inside the
        // calendar's modal loop until that loop closes.
        OnNextModal([](QWidget *w) {
            auto *view = w->findChild<QTableView *>();
            ASSERT_NE(view, nullptr);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Right);
            QTest::keyClick(view, Qt::Key_Return);
        });
        bar->calendar(1)->click();
        // The expected 2026-04-01 is one day after the box's 2026-03-31, reached by the single
        // Right key.
        EXPECT_EQ(date(1), u"2026-04-01"_s);
        EXPECT_EQ(date(0), chained ? u"2026-04-01"_s : u"2026-03-01"_s) << chained;
        EXPECT_EQ(window->focusWidget(), bar->date(1)) << "the box takes the focus back";
    }
}

TEST_F(DatePairBarTest, TheUsersEditOfADateChainsTheOther)
{
    for (const bool chained : {true, false}) {
        make(DatePairBar::Look::Counter, chained);
        bar->chain()->setChecked(true);
        window->show();
        window->activateWindow();
        // Typed keys only arrive in an active window, so the test stops here if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        bar->date(0)->setFocus();
        SettleEvents();
        // Keys go to whatever widget holds focus once events settle after setFocus, not to the
        // grid object itself.
        QTest::keyClicks(QApplication::focusWidget(), u"2026-05-05"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        SettleEvents();
        EXPECT_EQ(date(0), u"2026-05-05"_s);
        // Unchained, the end date keeps its 2026-03-31 even though the box is ticked.
        EXPECT_EQ(date(1), chained ? u"2026-05-05"_s : u"2026-03-31"_s) << chained;
    }
}
