// The purchase window's grid after its payment dialog, on the real display
// with keys through the X server: the grid has the keys back with its cell
// closed, so the price that was open for editing when F6 came is not held
// up for replacing again; a digit typed next opens the cell as typing does,
// and so does a click on another cell.

#include "tests/screen/ScreenFixture.h"

#include "screenkit/SpreadGrid.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

class PurchaseKeys : public ScreenTest
{
protected:
    void TearDown() override
    {
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }

    // The purchase window from the main window's menu, active, with one
    // stored line of a supplier; its grid.
    SpreadGrid *openWithALine()
    {
        const int supplier = recordtest::insertParty(u"Hanbit"_s, 1);
        EXPECT_TRUE(recordtest::insertProduct(3, u"Shampoo"_s, false, 10, 10));
        line = ledgertest::AddPurchaseLine(supplier, 3, 2, 200, u"2026-03-15"_s);
        EntryScreen opened;
        openEntryWindow(EntryWindow::Purchases, opened);
        window = opened.window;
        if (HasFatalFailure() || opened.grid->GetText(PurchaseCol::Code, 1).toInt() != line)
            return nullptr;
        return opened.grid;
    }

    // F6 through the X server: the payment dialog, closed with Esc.
    void payAndEscape()
    {
        bool paid = false;
        OnNextModal([&](QWidget *dialog) {
            paid = dialog->objectName() == u"FrmPaySub"_s;
            ASSERT_TRUE(WaitExposedAndActive(dialog));
            RealKeys::click(Qt::Key_Escape);
            EXPECT_TRUE(WaitFor([dialog] { return !dialog->isVisible(); }));
        });
        ASSERT_TRUE(RealKeys::click(Qt::Key_F6));
        ASSERT_TRUE(WaitFor([&] { return paid; }));
        ASSERT_TRUE(WaitExposedAndActive(window));
    }

    QPointer<QWidget> window;
    int line = 0;
};

} // namespace

TEST_F(PurchaseKeys, TheGridComesBackFromThePaymentDialogWithItsCellClosed)
{
    SpreadGrid *grid = openWithALine();
    ASSERT_NE(grid, nullptr);

    // The price of the line open for editing, its text selected.
    grid->SetActiveCell(PurchaseCol::Price, 1);
    grid->setFocus();
    ASSERT_TRUE(WaitFor([grid] { return grid->IsEditing(); }));
    ASSERT_NO_FATAL_FAILURE(payAndEscape());

    // Back in the grid, on the same cell, with no editor open - also once
    // the events of the focus coming back have run.
    EXPECT_TRUE(WaitFor([grid] { return grid->hasFocus(); })) << "the grid has the keys";
    SettleEvents();
    EXPECT_EQ(grid->ActiveCol(), PurchaseCol::Price);
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_FALSE(grid->IsEditing()) << "the price is open again, its text up for replacing";

    // Typing opens the cell as it would anywhere: the digit is the new price.
    ASSERT_TRUE(RealKeys::type(u"3"_s));
    EXPECT_TRUE(grid->IsEditing());
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] {
        return recordtest::scalar(u"SELECT 단가 FROM 매입 WHERE 매입코드 = ?"_s, {line}).toDouble() == 3;
    }));
}

// Back from the payment dialog with its cell closed, a click on another cell
// of the line opens that cell, as a click does anywhere.
TEST_F(PurchaseKeys, ACellClickedAfterThePaymentDialogOpens)
{
    SpreadGrid *grid = openWithALine();
    ASSERT_NE(grid, nullptr);
    // The cursor on the line's locked total, no editor open.
    ASSERT_TRUE(clickCellOf(grid, PurchaseCol::Amount, 1));
    ASSERT_TRUE(WaitFor([grid] { return grid->ActiveCol() == PurchaseCol::Amount && grid->hasFocus(); }));
    ASSERT_NO_FATAL_FAILURE(payAndEscape());
    ASSERT_TRUE(WaitFor([grid] { return grid->hasFocus(); }));
    SettleEvents();

    ASSERT_TRUE(clickCellOf(grid, PurchaseCol::Memo, 1));
    EXPECT_TRUE(WaitFor([grid] { return grid->ActiveCol() == PurchaseCol::Memo && grid->IsEditing(); }))
        << "column " << grid->ActiveCol() << ", editing " << grid->IsEditing();
    ASSERT_TRUE(RealKeys::type(u"late"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] {
        return recordtest::scalar(u"SELECT 메모 FROM 매입 WHERE 매입코드 = ?"_s, {line}).toString() == u"late"_s;
    }));
}
