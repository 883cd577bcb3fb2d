// Every record that posts raises its boxes inside its write unit only as
// held information: a box a posting owner raises while the record's unit
// holds the write lock is shown once that unit has ended, when another
// workstation can write again, and the record's operation is refused whole.

#include "records/CClient.h"
#include "records/CPayment.h"
#include "records/CProduct.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "records/Connections.h"
#include "records/FailedReads.h"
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
