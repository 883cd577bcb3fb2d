// A row older than its line never writes. A grid row shows a stored line
// as it was loaded; another workstation then gives the line to another
// party or product, changes its quantity, unit price or discount, or
// deletes it. An edit, the amount it makes, a delete or a conversion made
// for what the row shows (the party, product and figures it expects,
// ShownLineScope) then writes nothing and posts nothing, tells once why,
// and lets the row know that the line changed or went. The same action on
// a line still as the row shows it lands.

#include "records/CPurchase.h"
#include "records/CReserve.h"
#include "records/CSale.h"
#include "records/Connections.h"
#include "records/LineTable.h"
#include "records/ProgramOptions.h"
#include "records/SaleEditBatch.h"
#include "records/writeunit/WriteUnit.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"

#include <ostream>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

enum class Side { Sale, Purchase, Reserve };

// What the other workstation does between the load and the action.
enum class Meanwhile { Nothing, OtherParty, OtherProduct, OtherQuantity, OtherPrice, OtherDiscount, Deleted };

// The action taken for the row.
enum class Action {
    Quantity,   // the quantity typed (the row showed 1)
    Discount,   // a discount of 1,000 typed, with the amount it makes
    Amount,     // the amount made of the row's figures
    Delete,
    Convert,
};

struct Case {
    const char *label;
    Side side;
    Meanwhile meanwhile;
    Action action;
    bool lands;   // the action is made (the line is still what the row shows)
};

const Case kCases[] = {
    {"SaleQuantityAsShown", Side::Sale, Meanwhile::Nothing, Action::Quantity, true},
    {"SaleQuantityOtherParty", Side::Sale, Meanwhile::OtherParty, Action::Quantity, false},
    {"SaleQuantityOtherProduct", Side::Sale, Meanwhile::OtherProduct, Action::Quantity, false},
    {"SaleQuantityDeleted", Side::Sale, Meanwhile::Deleted, Action::Quantity, false},
    {"SaleDeleteAsShown", Side::Sale, Meanwhile::Nothing, Action::Delete, true},
    {"SaleDeleteOtherParty", Side::Sale, Meanwhile::OtherParty, Action::Delete, false},
    {"SaleDeleteDeleted", Side::Sale, Meanwhile::Deleted, Action::Delete, false},
    {"SaleDeleteOtherProduct", Side::Sale, Meanwhile::OtherProduct, Action::Delete, false},
    {"SaleDeleteOtherQuantity", Side::Sale, Meanwhile::OtherQuantity, Action::Delete, false},
    {"SaleQuantityOtherPrice", Side::Sale, Meanwhile::OtherPrice, Action::Quantity, false},
    {"SaleQuantityOtherDiscount", Side::Sale, Meanwhile::OtherDiscount, Action::Quantity, false},
    {"SaleDiscountAsShown", Side::Sale, Meanwhile::Nothing, Action::Discount, true},
    {"SaleDiscountOtherQuantity", Side::Sale, Meanwhile::OtherQuantity, Action::Discount, false},
    {"SaleDiscountOtherPrice", Side::Sale, Meanwhile::OtherPrice, Action::Discount, false},
    {"SaleDiscountOtherDiscount", Side::Sale, Meanwhile::OtherDiscount, Action::Discount, false},
    {"SaleAmountOtherQuantity", Side::Sale, Meanwhile::OtherQuantity, Action::Amount, false},
    {"PurchaseQuantityAsShown", Side::Purchase, Meanwhile::Nothing, Action::Quantity, true},
    {"PurchaseQuantityOtherParty", Side::Purchase, Meanwhile::OtherParty, Action::Quantity, false},
    {"PurchaseQuantityOtherProduct", Side::Purchase, Meanwhile::OtherProduct, Action::Quantity, false},
    {"PurchaseQuantityDeleted", Side::Purchase, Meanwhile::Deleted, Action::Quantity, false},
    {"PurchaseDeleteOtherParty", Side::Purchase, Meanwhile::OtherParty, Action::Delete, false},
    {"PurchaseDeleteOtherProduct", Side::Purchase, Meanwhile::OtherProduct, Action::Delete, false},
    {"PurchaseDeleteAsShown", Side::Purchase, Meanwhile::Nothing, Action::Delete, true},
    {"PurchaseQuantityOtherQuantity", Side::Purchase, Meanwhile::OtherQuantity, Action::Quantity, false},
    {"PurchaseDiscountAsShown", Side::Purchase, Meanwhile::Nothing, Action::Discount, true},
    {"PurchaseDiscountOtherQuantity", Side::Purchase, Meanwhile::OtherQuantity, Action::Discount, false},
    {"PurchaseDiscountOtherPrice", Side::Purchase, Meanwhile::OtherPrice, Action::Discount, false},
    {"PurchaseAmountOtherQuantity", Side::Purchase, Meanwhile::OtherQuantity, Action::Amount, false},
    {"ReserveQuantityAsShown", Side::Reserve, Meanwhile::Nothing, Action::Quantity, true},
    {"ReserveQuantityOtherParty", Side::Reserve, Meanwhile::OtherParty, Action::Quantity, false},
    {"ReserveQuantityDeleted", Side::Reserve, Meanwhile::Deleted, Action::Quantity, false},
    {"ReserveQuantityOtherPrice", Side::Reserve, Meanwhile::OtherPrice, Action::Quantity, false},
    {"ReserveDeleteOtherParty", Side::Reserve, Meanwhile::OtherParty, Action::Delete, false},
    {"ReserveDeleteOtherQuantity", Side::Reserve, Meanwhile::OtherQuantity, Action::Delete, false},
    {"ReserveConvertAsShown", Side::Reserve, Meanwhile::Nothing, Action::Convert, true},
    {"ReserveConvertOtherParty", Side::Reserve, Meanwhile::OtherParty, Action::Convert, false},
    {"ReserveConvertOtherProduct", Side::Reserve, Meanwhile::OtherProduct, Action::Convert, false},
    {"ReserveConvertDeleted", Side::Reserve, Meanwhile::Deleted, Action::Convert, false},
    {"ReserveConvertOtherQuantity", Side::Reserve, Meanwhile::OtherQuantity, Action::Convert, false},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

class OlderRow : public LedgerTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        if (HasFatalFailure())
            return;
        const int section = GetParam().side == Side::Purchase ? 1 : 0;
        mine = AddParty(section ? u"한빛상사"_s : u"김민지"_s, Money::fromWon(10000), 100, section);
        theirs = AddParty(section ? u"대한상사"_s : u"박서연"_s, Money::fromWon(3000), 7, section);
        shampoo = AddProduct(u"샴푸"_s, 10);
        dye = AddProduct(u"염색"_s, 20);
        ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 상품 SET 판매단가 = 15000, 포인트 = 5"_s));
    }
    void TearDown() override
    {
        g_lPointMode = 0;
        LedgerTest::TearDown();
    }

    int mine = 0;
    int theirs = 0;
    int shampoo = 0;
    int dye = 0;
};

} // namespace

TEST_P(OlderRow, WritesOnlyOnTheLineTheRowShows)
{
    const Case &c = GetParam();
    const QString table = c.side == Side::Sale ? u"매출"_s : c.side == Side::Purchase ? u"매입"_s : u"예약"_s;
    const QString key = table + u"코드"_s;

    // The line, as the row loads it: one shampoo of the party at 15,000.
    int code = 0;
    switch (c.side) {
    case Side::Sale:
        code = AddSale(mine, shampoo, 1, Money::fromWon(15000), 5);
        break;
    case Side::Purchase:
        code = AddPurchaseLine(mine, shampoo, 1, 15000);
        break;
    case Side::Reserve:
        ASSERT_TRUE(CReserve::AddReserve(mine, u"2026-03-20"_s, u"14:00"_s, code));
        ASSERT_TRUE(CReserve::EditReserveProduct(code, shampoo, true, 15000));
        break;
    }
    ASSERT_GT(code, 0);
    // The row: the party, the product and the figures it shows.
    const ShownLine shown = c.side == Side::Reserve
                                ? CReserve::Shown(code, mine, shampoo, 1, 15000)
                                : LineTable::Side(c.side == Side::Purchase).Shown(code, mine, shampoo, 1, 15000, Money());

    // Another workstation, between the load and the action.
    QSqlDatabase other = otherWorkstation();
    switch (c.meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::OtherParty:
        ASSERT_TRUE(Exec(other, u"UPDATE "_s + table + u" SET 고객코드 = ? WHERE "_s + key + u" = ?"_s, {theirs, code}));
        break;
    case Meanwhile::OtherProduct:
        ASSERT_TRUE(Exec(other, u"UPDATE "_s + table + u" SET 상품코드 = ? WHERE "_s + key + u" = ?"_s, {dye, code}));
        break;
    case Meanwhile::OtherQuantity:
        ASSERT_TRUE(Exec(other, u"UPDATE "_s + table + u" SET 수량 = 5, 합계금액 = ? WHERE "_s + key + u" = ?"_s,
                         {Money::fromWon(75000).toVariant(), code}));
        break;
    case Meanwhile::OtherPrice:
        ASSERT_TRUE(Exec(other, u"UPDATE "_s + table + u" SET 단가 = 30000, 합계금액 = ? WHERE "_s + key + u" = ?"_s,
                         {Money::fromWon(30000).toVariant(), code}));
        break;
    case Meanwhile::OtherDiscount:
        ASSERT_TRUE(Exec(other, u"UPDATE "_s + table + u" SET 할인금액 = ?, 합계금액 = ? WHERE "_s + key + u" = ?"_s,
                         {Money::fromWon(500).toVariant(), Money::fromWon(14500).toVariant(), code}));
        break;
    case Meanwhile::Deleted:
        ASSERT_TRUE(Exec(other, u"DELETE FROM "_s + table + u" WHERE "_s + key + u" = ?"_s, {code}));
        break;
    }
    const QStringList tables = {u"매출"_s, u"매입"_s, u"예약"_s, u"고객"_s, u"상품"_s};
    const QString before = AllRows(tables);

    if (!c.lands) {
        msg.expect(u"MsgWarn"_s, c.meanwhile == Meanwhile::Deleted ? key + u'[' + QString::number(code)
                                                                         + u"]에 해당하는 자료를 찾을 수 없습니다."_s
                                                                   : ShownLineScope::ChangedText());
    }
    bool done = false;
    bool changed = false;
    bool gone = false;
    {
        // An edit, its amount, a delete and a conversion all stand on the
        // line as the row shows it.
        ShownLineScope scope(shown);
        const LineTable &lines = LineTable::Side(c.side == Side::Purchase);
        switch (c.action) {
        case Action::Quantity:
            if (c.side == Side::Reserve) {
                done = CReserve::EditReserveCol(code, u"수량"_s, 2);
            } else {
                QVariant two = 2;
                done = lines.EditCol(code, u"수량"_s, two);
            }
            break;
        case Action::Discount: {
            // As the grid makes it: the discount typed, then the amount of
            // the row's quantity and unit price less it, as one action.
            SaleEditBatch batch;
            QVariant discount = u"1000"_s;
            Money total;
            lines.EditCol(code, u"할인금액"_s, discount)
                && lines.EditAmount(code, 1, 15000, total);
            done = batch.finish();
            break;
        }
        case Action::Amount: {
            Money total;
            done = lines.EditAmount(code, 1, 15000, total);
            break;
        }
        case Action::Delete:
            if (c.side == Side::Sale) {
                CSale sale;
                sale.setFldCode(code);
                done = sale.Delete();
            } else if (c.side == Side::Purchase) {
                done = CPurchase::DeletePurchase(code);
            } else {
                done = CReserve::DeleteReserve(code);
            }
            break;
        case Action::Convert: {
            // The sale is made of what the row shows.
            CSale sale;
            ASSERT_TRUE(CReserve::SaleOf({mine, shampoo, 1, 15000, 0}, sale));
            done = CReserve::ConvertToSale(code, sale);
            break;
        }
        }
        changed = scope.changed();
        gone = scope.gone();
    }
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), c.lands ? 0 : 1) << "told once";
    EXPECT_EQ(done, c.lands);
    EXPECT_EQ(changed, !c.lands) << "the row learns that its line changed";
    EXPECT_EQ(gone, c.meanwhile == Meanwhile::Deleted);
    if (c.lands) {
        EXPECT_NE(AllRows(tables), before);
    } else {
        EXPECT_EQ(AllRows(tables), before) << "nothing written, no posting moved";
    }
    if (c.lands && c.action == Action::Discount) {
        EXPECT_EQ(Money::fromVariant(Scalar(u"SELECT 합계금액 FROM "_s + table + u" WHERE "_s + key + u" = ?"_s, {code})),
                  Money::fromWon(14000));
    }
    if (c.meanwhile == Meanwhile::Nothing) {
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, OlderRow, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.label); });

// The action's own change of the line's party or product is what the row
// shows from then on: a product chosen on a line, with the quantity, price,
// amount and points it brings, is one action that lands whole.
TEST_F(LedgerTest, AnActionThatChangesTheProductGoesOnWithTheProductItWrote)
{
    const int customer = AddParty(u"김민지"_s, Money::fromWon(10000), 100);
    const int shampoo = AddProduct(u"샴푸"_s, 10);
    const int dye = AddProduct(u"염색"_s, 20);
    const int code = AddSale(customer, shampoo, 1, Money::fromWon(15000), 5);
    ShownLineScope scope(LineTable::Sales().Shown(code, customer, shampoo));
    CSale sale;
    QVariant product = dye;
    QVariant quantity = 3;
    Money total;
    ASSERT_TRUE(sale.EditCol(code, u"상품코드"_s, product));
    ASSERT_TRUE(sale.EditCol(code, u"수량"_s, quantity));
    ASSERT_TRUE(sale.EditAmount(code, 3, 20000, total));
    EXPECT_FALSE(scope.changed());
    EXPECT_EQ(Scalar(u"SELECT 상품코드 FROM 매출 WHERE 매출코드 = ?"_s, {code}).toInt(), dye);
    EXPECT_DOUBLE_EQ(StockOf(dye), 17);
    EXPECT_DOUBLE_EQ(StockOf(shampoo), 10);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000 + 60000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}
