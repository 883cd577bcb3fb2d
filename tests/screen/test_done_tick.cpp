// The sales grid's 완료 tick on the real display, clicked and ticked with
// Space through the X server: the line stores it as it is ticked (and
// unticked), the cursor staying in the cell - not once the cursor leaves
// it. A tick that offers the receipt entry (the customer owes, no receipt
// linked) is stored before the dialog comes.

#include "tests/screen/ScreenFixture.h"

#include "tests/testkit/RealDisplay.h"

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class DoneTick : public EntryWindowTest
{
protected:
    // The line's 판매완료 as stored: 1 ticked, 0 not, -1 no such line.
    static int storedTick(int sale)
    {
        const QVariant done = recordtest::scalar(u"SELECT 판매완료 FROM 매출 WHERE 매출코드 = ?"_s, {sale});
        return done.isValid() && !done.isNull() ? done.toInt() : -1;
    }
};

} // namespace

TEST_F(DoneTick, TheTickIsStoredAsItIsTicked)
{
    // A line of 0 won: its customer owes nothing, no receipt is offered.
    const int sale = line(u"2026-03-15"_s, u"09:00"_s, jane, 0, 1, 0, 0, 3);
    ASSERT_GT(sale, 0);
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 2));
    const int row = rowOfLine(sale);
    ASSERT_GT(row, 0);
    ASSERT_EQ(storedTick(sale), 0);

    const struct {
        const char *what;
        bool click;   // a click on the cell, or Space on it
        int ticked;
    } steps[] = {
        {"a click on the cell ticks it", true, 1},
        {"Space unticks it", false, 0},
        {"Space ticks it again", false, 1},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.click) {
            ASSERT_TRUE(clickCellOf(grid, Complete, row));
        } else {
            ASSERT_TRUE(RealKeys::click(Qt::Key_Space));
        }
        ASSERT_TRUE(WaitFor([&] { return grid->IsChecked(Complete, row) == (step.ticked == 1); }));
        EXPECT_TRUE(WaitFor([&] { return storedTick(sale) == step.ticked; })) << "stored " << storedTick(sale);
        // The cursor is still in the cell: nothing but the tick stored it.
        EXPECT_EQ(grid->ActiveCol(), Complete);
        EXPECT_EQ(grid->ActiveRow(), row);
        EXPECT_TRUE(hasKeys());
    }
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(DoneTick, ATickThatOffersTheReceiptIsStoredBeforeTheDialogComes)
{
    const int owing = recordtest::insertParty(u"Mina"_s);
    const int sale = line(u"2026-03-15"_s, u"09:00"_s, owing, 20000, 1, 0, 0, 3);
    ASSERT_GT(sale, 0);
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 2));
    const int row = rowOfLine(sale);
    ASSERT_GT(row, 0);

    bool offered = false;
    int storedWhileOffered = -1;
    OnNextModal([&](QWidget *dialog) {
        ASSERT_TRUE(WaitExposedAndActive(dialog));
        offered = dialog->objectName() == u"FrmRcvSub"_s;
        storedWhileOffered = storedTick(sale);
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        EXPECT_TRUE(WaitFor([dialog] { return !dialog->isVisible(); }));
    });
    // The press opens the dialog; its release goes to the window the
    // dialog blocks, unseen.
    clickCellOf(grid, Complete, row);
    ASSERT_TRUE(WaitFor([&] { return offered; }, 10000)) << "the receipt entry was offered";
    EXPECT_EQ(storedWhileOffered, 1) << "the tick was not stored when the receipt entry came";
    ASSERT_TRUE(WaitExposedAndActive(main));
    EXPECT_TRUE(grid->IsChecked(Complete, row));
    EXPECT_EQ(storedTick(sale), 1);
}
