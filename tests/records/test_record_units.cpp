// Every record that posts raises its boxes inside its write unit only as
// held information: a box a posting owner raises while the record's unit
// holds the write lock is shown once that unit has ended, when another
// workstation can write again, and the record's operation is refused whole.

#include "records/CClient.h"
#include "records/CPayment.h"
#include "records/CProduct.h"
#include "records/CPurchase.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "records/Connections.h"
#include "records/writeunit/DbTransaction.h"
#include "records/writeunit/FailedReads.h"
#include "records/SaleEditBatch.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/RecordFixture.h"

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

class RecordUnits : public LedgerTest
{
};

} // namespace

TEST_F(RecordUnits, ABoxRaisedInsideAnyRecordsUnitIsShownAfterTheUnitEnds)
{
    const int customer = AddParty(u"고객"_s, Money::fromWon(1000));
    const int product = AddProduct(u"샴푸"_s, 10);
    const int line = AddSale(customer, product, 1, Money::fromWon(1000), 10);
    // A party another workstation has deleted: its owner refuses the posting.
    const int gone = AddParty(u"지운 고객"_s);
    ASSERT_TRUE(Exec(g_cnMain, u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {gone}));
    // Stock and points that one more posting carries past their range.
    const int full = AddParty(u"포인트 가득"_s, Money(), std::numeric_limits<int>::max() - 5);
    const int huge = AddProduct(u"큰 재고"_s, 1e308);

    struct Case {
        const char *name;
        QString boxPart;   // what the box raised inside the unit says
        std::function<bool()> act;
    };
    const Case cases[] = {
        {"sale line for a deleted customer", u"에 해당하는 자료를 찾을 수 없습니다"_s,
         [&] {
             CSale s;
             s.ClearField();
             s.setFldCCode(gone);
             s.setFldPCode(product);
             s.setFldQuantity(1);
             s.setFldTotal(Money::fromWon(500));
             return s.Save(true);
         }},
        {"sale line moved to a deleted customer", u"에 해당하는 자료를 찾을 수 없습니다"_s,
         [&] {
             CSale s;
             QVariant to = gone;
             return s.EditCol(line, u"고객코드"_s, to);
         }},
        {"receipt from a deleted customer", u"에 해당하는 자료를 찾을 수 없습니다"_s,
         [&] {
             CReceive r;
             r.ClearField();
             r.setFldClientCode(gone);
             r.setFldAmount(Money::fromWon(100));
             return r.Save(true);
         }},
        {"payment to a deleted supplier", u"에 해당하는 자료를 찾을 수 없습니다"_s,
         [&] {
             CPayment p;
             p.ClearField();
             p.setFldClientCode(gone);
             p.setFldAmount(Money::fromWon(100));
             return p.Save(true);
         }},
        {"customer's points past 32 bits", u"오버플로"_s,
         [&] {
             CSale s;
             s.ClearField();
             s.setFldCCode(full);
             s.setFldPoint(10);
             return s.Save(true);
         }},
        {"product's stock past the largest number", u"오버플로"_s,
         [&] {
             CSale s;
             s.ClearField();
             s.setFldCCode(customer);
             s.setFldPCode(huge);
             s.setFldQuantity(-1e308);
             return s.Save(true);
         }},
        {"customer's opening balance past the range", u"오버플로"_s,
         [&] {
             CClient c;
             c.setFldCode(customer);
             if (!c.Find())
                 return true;   // fails the case
             c.setFldMoneyLeftBegin(Money::max());
             return c.Save(false);
         }},
        {"product's opening stock of inf", u"오버플로"_s,
         [&] {
             CProduct p;
             p.setFldCode(product);
             if (!p.Find())
                 return true;   // fails the case
             p.setFldBeginQuantity(std::numeric_limits<double>::infinity());
             return p.Save(false);
         }},
    };

    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recordtest::LockProbe probe(other, vbOK);
        EXPECT_FALSE(c.act());
        ASSERT_EQ(probe.seen().size(), 1);
        EXPECT_TRUE(probe.seen()[0].call.text.contains(c.boxPart)) << probe.seen()[0].call.text.toStdString();
        EXPECT_TRUE(probe.seen()[0].otherCouldWrite) << "shown while the unit held the write lock";
        EXPECT_FALSE(IsWriteUnitOpen());
    }
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// One failed action is told once: after the first write of an action is
// refused, its unit is lost, and nothing more of it runs or is told - the
// further writes, a read of what would follow - on both engines alike (the
// server refuses every statement of a transaction that failed, the
// embedded file would run them). The read that did not run is a failed
// read, never "not found".
TEST_F(RecordUnits, AFailedActionIsToldOnceAndNothingMoreOfItRuns)
{
    const int customer = AddParty(u"고객"_s);
    const int product = AddProduct(u"샴푸"_s, 10);
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 상품 SET 판매단가 = 15000 WHERE 상품코드 = ?"_s, {product}));
    const int line = AddSale(customer, product, 1, Money::fromWon(1000), 10);
    ASSERT_TRUE(Exec(g_cnMain, u"CREATE TEMP TRIGGER refuse_line BEFORE UPDATE ON 매출 "
                               u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    msg.expect(u"MsgError"_s, u"refused"_s);
    CSale sale;
    CProduct products;
    double price = -1;
    bool unread = false;
    {
        SaleEditBatch batch;
        QVariant quantity = 3;
        EXPECT_FALSE(sale.EditCol(line, u"수량"_s, quantity));
        const FailedReads failed;
        price = products.GetPrice(product, true);
        unread = failed.any();
        QVariant discount = 100;
        EXPECT_FALSE(sale.EditCol(line, u"할인금액"_s, discount));
        EXPECT_FALSE(batch.finish());
    }
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1) << "one failed action, one box";
    EXPECT_TRUE(unread) << "the price was not read, and that is known";
    EXPECT_EQ(price, 0);
    EXPECT_FALSE(IsWriteUnitOpen());
    ASSERT_TRUE(Exec(g_cnMain, u"DROP TRIGGER refuse_line"_s));

    // The next action runs whole.
    {
        SaleEditBatch batch;
        QVariant quantity = 3;
        EXPECT_TRUE(sale.EditCol(line, u"수량"_s, quantity));
        EXPECT_EQ(products.GetPrice(product, true), 15000);
        EXPECT_TRUE(batch.finish());
    }
    EXPECT_DOUBLE_EQ(recordtest::scalar(u"SELECT 수량 FROM 매출 WHERE 매출코드 = ?"_s, {line}).toDouble(), 3);
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// A read that fails inside an action's write unit fails the action whole,
// on both engines: a product's price or points that cannot be read at that
// moment are no price or points of 0. Each action as the grids run it (the
// line, its quantity, the price read, the amount, the points read; or a
// quantity with its amount and points) leaves every line and every running
// total as they were, and is told once, as a failed write is told - with
// the action's prompt, in no words of a statement - once the unit has let
// go of the lock.
TEST_F(RecordUnits, AReadThatFailsInsideTheUnitFailsTheActionWhole)
{
    const int customer = AddParty(u"김민지"_s);
    const int supplier = AddParty(u"한빛상사"_s, Money(), 0, 1);
    const int product = AddProduct(u"염색"_s, 10);
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 상품 SET 판매단가 = 30000, 매입단가 = 20000, 포인트 = 30 WHERE 상품코드 = ?"_s,
                     {product}));
    // A stored line of 30,000 with its 30 points; a purchase line without a
    // product yet, as the purchase grid's entry row makes it.
    const int sold = AddSale(customer, product, 1, Money::fromWon(30000), 30);
    const int bought = AddPurchaseLine(supplier, 0, 0, 0);
    ASSERT_EQ(PointsOf(customer), 30);

    CSale sale;
    CProduct products;
    const auto entryRowProduct = [&] {
        sale.ClearField();
        sale.setFldCCode(customer);
        sale.setFldPCode(product);
        sale.setFldSaleDay(u"2026-03-15"_s);
        if (!sale.Save(true))
            return;
        const int code = sale.fldCode();
        QVariant quantity = 1;
        sale.EditCol(code, u"수량"_s, quantity);
        QVariant price = products.GetPrice(product, true);
        sale.EditCol(code, u"단가"_s, price);
        Money total;
        sale.EditAmount(code, 1, price.toDouble(), total);
        QVariant points = products.GetPoint(product);
        sale.EditCol(code, u"포인트"_s, points);
    };
    struct Case {
        const char *name;
        QString column;   // the product's column that cannot be read
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a product on the sales entry row, its selling price unreadable", u"판매단가"_s, entryRowProduct},
        {"a product on the sales entry row, its points unreadable", u"포인트"_s, entryRowProduct},
        {"a quantity on a stored sale line, the product's points unreadable", u"포인트"_s,
         [&] {
             QVariant quantity = 2;
             sale.EditCol(sold, u"수량"_s, quantity);
             Money total;
             sale.EditAmount(sold, 2, 30000, total);
             QVariant points = products.GetPoint(product) * 2;
             sale.EditCol(sold, u"포인트"_s, points);
         }},
        {"a product on a purchase line, its purchase price unreadable", u"매입단가"_s,
         [&] {
             QVariant code = product;
             CPurchase::EditCol(bought, u"상품코드"_s, code);
             QVariant quantity = 1;
             CPurchase::EditCol(bought, u"수량"_s, quantity);
             QVariant price = products.GetPrice(product, false);
             CPurchase::EditCol(bought, u"단가"_s, price);
             Money total;
             CPurchase::EditAmount(bought, 1, price.toDouble(), total);
         }},
    };

    const QStringList tables = {u"매출"_s, u"매입"_s, u"고객"_s, u"상품"_s};
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = AllRows(tables);
        ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN "_s + c.column + u" TO 읽을수없음"_s));
        bool landed = true;
        recordtest::LockProbe probe(other, vbOK);
        {
            SaleEditBatch batch;
            c.act();
            landed = batch.finish();
        }
        ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 읽을수없음 TO "_s + c.column));
        EXPECT_FALSE(landed);
        EXPECT_EQ(AllRows(tables).toStdString(), before.toStdString()) << "nothing stored, every total as it was";
        ASSERT_EQ(probe.seen().size(), 1) << "one box";
        const MsgBoxCall &box = probe.seen()[0].call;
        EXPECT_EQ(box.routine, u"MsgError"_s);
        EXPECT_TRUE(box.text.startsWith(u"자료를 수정하는 중 오류가 발생했습니다."_s)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(u"읽을수없음"_s) || box.text.contains(c.column)) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(u"SELECT"_s)) << box.text.toStdString();
        EXPECT_TRUE(probe.seen()[0].otherCouldWrite) << "shown while the unit held the write lock";
        EXPECT_FALSE(IsWriteUnitOpen());
        EXPECT_FALSE(DbTransaction::isActive(g_cnMain));
    }
    EXPECT_EQ(PointsOf(customer), 30);
    EXPECT_EQ(StockOf(product), 9);

    // Readable again, the same action lands whole.
    {
        SaleEditBatch batch;
        cases[2].act();
        EXPECT_TRUE(batch.finish());
    }
    EXPECT_EQ(PointsOf(customer), 60);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(60000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}
