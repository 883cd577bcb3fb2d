// A row older than its line, on the real display with keys through the X
// server and the program's own box on the screen. The list is loaded;
// another workstation then makes the row's line five where the row shows
// one. A figure typed on the row and left with Enter - a discount in the
// sales grid, a quantity in the reservation book and the purchase window -
// writes nothing: the box says once that another computer changed the
// line (closed with a click on its 확인), the row shows the line as stored, and the cursor stays in the cell
// refused, not in the next cell's open editor (the sale category, the unit
// price). What is typed next goes into that cell, and is stored on the line
// as it stands, its amount made of the stored figures.

#include "tests/screen/ScreenFixture.h"

#include "counter/ReserveColumns.h"
#include "counter/SalesColumns.h"
#include "records/writeunit/WriteUnit.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char *label;
    EntryWindow window;
    int col;              // the figure typed on the row
    int quantityCol;
    qint64 price;         // the line's unit price (1 at it, then 5)
    const char *refused;  // typed first, refused
    const char *typed;    // typed next into the same cell
    qint64 amount;        // the amount then stored
};

const Case kCases[] = {
    // 5 x 30,000 less 500.
    {"SalesDiscount", EntryWindow::Sales, SalesCol::Discount, SalesCol::Quantity, 30000, "1000", "500", 149500},
    // 2 x 20,000.
    {"ReservationQuantity", EntryWindow::Reservations, ResCol::Quantity, ResCol::Quantity, 20000, "3", "2", 40000},
    // 2 x 30,000.
    {"PurchaseQuantity", EntryWindow::Purchases, PurchaseCol::Quantity, PurchaseCol::Quantity, 30000, "3", "2",
     60000},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

class OlderRowOnScreen : public EntryWindowTest, public ::testing::WithParamInterface<Case>
{
};

} // namespace

TEST_P(OlderRowOnScreen, TheRefusedCellKeepsTheCursor)
{
    const Case &c = GetParam();
    // One of the product at the case's price.
    int code = 0;
    switch (c.window) {
    case EntryWindow::Sales:
        code = line(u"2026-03-15"_s, u"09:00"_s, jane, c.price, 1, 0, 0, 3);
        break;
    case EntryWindow::Reservations:
        code = storedReservation(jane, 3);
        break;
    case EntryWindow::Purchases:
        code = ledgertest::AddPurchaseLine(recordtest::insertParty(u"Hanbit"_s, 1), 3, 1, double(c.price));
        break;
    }
    ASSERT_GT(code, 0);
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.window, *this, 2));
    ASSERT_EQ(rowOfLine(code), 1);
    ASSERT_DOUBLE_EQ(grid->GetFloat(c.quantityCol, 1), 1);

    // Another workstation makes the line five, with its amount.
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(recordtest::exec(other,
                                 u"UPDATE "_s + table() + u" SET 수량 = 5, 합계금액 = ? WHERE "_s + codeField()
                                     + u" = ?"_s,
                                 {Money::fromWon(5 * c.price).toVariant(), code}));
    const QStringList stored = storedLine(code);

    // The one box, read on the screen and answered with a click on its
    // 확인 (it tells that what was typed was not saved: no key typed on
    // closes it).
    DialogsShown dialogs;
    QString told;
    bool seen = false;
    OnNextModal([&](QWidget *modal) {
        ASSERT_TRUE(WaitExposedAndActive(modal));
        seen = true;
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        told = box->text();
        QAbstractButton *ok = box->buttons().value(0);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(RealMouse::click(ok, ok->rect().center()));
        EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
    });
    ASSERT_TRUE(clickCellOf(grid, c.col, 1));
    ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.col && grid->ActiveRow() == 1 && grid->IsEditing(); }))
        << "column " << grid->ActiveCol() << ", row " << grid->ActiveRow();
    ASSERT_TRUE(RealKeys::type(QString::fromLatin1(c.refused)));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return seen; })) << "nothing said";
    EXPECT_EQ(told, ShownLineScope::ChangedText());
    ASSERT_TRUE(WaitExposedAndActive(window));
    ASSERT_TRUE(WaitFor([this] { return hasKeys(); })) << "the grid has the keys back";
    SettleEvents();

    EXPECT_EQ(storedLine(code), stored) << "nothing written";
    EXPECT_DOUBLE_EQ(grid->GetFloat(c.quantityCol, 1), 5) << "the row shows the line as stored";
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->ActiveCol(), c.col) << "the cursor stays in the cell refused";

    // What is typed next goes into that cell, on the line as it stands.
    ASSERT_TRUE(RealKeys::type(QString::fromLatin1(c.typed)));
    ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));
    EXPECT_EQ(grid->ActiveCol(), c.col);
    EXPECT_EQ(grid->EditText(c.col, 1), QString::fromLatin1(c.typed));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    const auto amount = [&] {
        return Money::fromVariant(recordtest::scalar(
            u"SELECT 합계금액 FROM "_s + table() + u" WHERE "_s + codeField() + u" = ?"_s, {code}));
    };
    EXPECT_TRUE(WaitFor([&] { return amount() == Money::fromWon(c.amount); }))
        << amount().toString().toStdString();
    SettleEvents();
    EXPECT_EQ(dialogs.count, 1) << "told once: " << dialogs.titles.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Grids, OlderRowOnScreen, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.label); });
