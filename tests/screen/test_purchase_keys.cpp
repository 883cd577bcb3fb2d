// The purchase window's grid after its payment dialog, on the real display
// with keys through the X server: the grid has the keys back with its cell
// closed, so the price that was open for editing when F6 came is not held
// up for replacing again; a digit typed next opens the cell as typing does.

#include "tests/screen/ScreenFixture.h"

#include "screenkit/SpreadGrid.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QAction>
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
};

} // namespace

TEST_F(PurchaseKeys, TheGridComesBackFromThePaymentDialogWithItsCellClosed)
{
    const int supplier = recordtest::insertParty(u"Hanbit"_s, 1);
    ASSERT_TRUE(recordtest::insertProduct(3, u"Shampoo"_s, false, 10, 10));
    const int line = ledgertest::AddPurchaseLine(supplier, 3, 2, 200, u"2026-03-15"_s);
    open();
    ASSERT_TRUE(ShowAndActivate(main));
    main->menuItem(u"mnuBasic_Purchase"_s)->trigger();
    QPointer<QWidget> window;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmPurchase"_s && w->isVisible())
            window = w;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitExposedAndActive(window));
    auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetText(PurchaseCol::Code, 1).toInt(), line);

    // The price of the line open for editing, its text selected.
    grid->SetActiveCell(PurchaseCol::Price, 1);
    grid->setFocus();
    ASSERT_TRUE(WaitFor([grid] { return grid->IsEditing(); }));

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
