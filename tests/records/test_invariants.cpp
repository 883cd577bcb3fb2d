// The three running totals against the transaction tables: the check
// itself, then thousands of random operations of every kind after each of
// which the totals must hold exactly.

#include "engine/DbEngine.h"
#include "records/CClient.h"
#include "records/CPayment.h"
#include "records/CProduct.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "records/writeunit/DbTransaction.h"
#include "records/modMath.h"
#include "records/Connections.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/records/RandomShop.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

class RunningTotals : public LedgerTest
{
};

} // namespace

// ---- the check ------------------------------------------------------------

TEST_F(RunningTotals, CheckFindsEveryTotalThatIsOutOfStep)
{
    const int customer = AddParty(u"고객갑"_s, Money::fromWon(1000), 10);
    const int supplier = AddParty(u"거래처을"_s, Money::fromWon(500), 0, 1);
    const int product = AddProduct(u"왁스"_s, 5);
    const int service = AddProduct(u"두피관리"_s, 0, true);
    AddSale(customer, product, 2, Money::fromWon(3000), 30);
    AddSale(customer, service, 1, Money::fromWon(9000), 0);
    CReceive r;
    r.setFldClientCode(customer);
    r.setFldType(2);
    r.setFldAmount(Money::fromUnits(15000));   // 1.5
    r.setFldUsePoint(5);
    ASSERT_TRUE(r.Save(true));
    CPayment p;
    p.setFldClientCode(supplier);
    p.setFldAmount(Money::fromWon(200));
    ASSERT_TRUE(p.Save(true));
    EXPECT_TRUE(InvariantCheck::Mismatches(g_cnMain).isEmpty()) << InvariantCheck::Mismatches(g_cnMain).join(u'\n').toStdString();

    // A ten-thousandth off a balance, one point, a little stock, and a purchase
    // row that nobody posted: each is found, and nothing else is.
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 고객 SET 현재미수금 = 현재미수금 + ? WHERE 고객코드 = ?"_s,
                     {Money::fromUnits(1).toVariant(), customer}));
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 고객 SET 현재포인트 = 현재포인트 - 1 WHERE 고객코드 = ?"_s, {customer}));
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 상품 SET 현재재고 = 현재재고 + 0.001 WHERE 상품코드 = ?"_s, {product}));
    ASSERT_TRUE(Exec(g_cnMain, u"INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량, 합계금액) VALUES (?, ?, ?, ?, ?)"_s,
                     {u"2026-03-15"_s, supplier, service, 1, Money::fromWon(700).toVariant()}));
    // The stock of a product that keeps none is never compared.
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 상품 SET 현재재고 = 99 WHERE 상품코드 = ?"_s, {service}));

    const QStringList found = InvariantCheck::Mismatches(g_cnMain);
    ASSERT_EQ(found.size(), 6) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found[0].startsWith(u"고객 %1: 현재미수금 12998.5001, recomputed 12998.5"_s.arg(customer))) << found[0].toStdString();
    EXPECT_TRUE(found[1].startsWith(u"고객 %1: 현재포인트 34, recomputed 35"_s.arg(customer))) << found[1].toStdString();
    EXPECT_TRUE(found[2].startsWith(u"고객 %1: 현재미수금 300, recomputed 1000"_s.arg(supplier))) << found[2].toStdString();
    // The engine's own sums see the same two parties out of step.
    EXPECT_TRUE(found[3].startsWith(u"고객 %1 in SQL"_s.arg(customer))) << found[3].toStdString();
    EXPECT_TRUE(found[4].startsWith(u"고객 %1 in SQL"_s.arg(supplier))) << found[4].toStdString();
    EXPECT_TRUE(found[5].startsWith(u"상품 %1: 현재재고"_s.arg(product))) << found[5].toStdString();
    EXPECT_FALSE(InvariantCheck::TotalsHold(g_cnMain));
}

// ---- random operations ----------------------------------------------------

TEST_F(RunningTotals, HoldAfterEveryOneOfThousandsOfRandomOperations)
{
    RandomShop shop(msg, 20260315u);
    ASSERT_TRUE(shop.createShop());
    ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain));

    constexpr int kSteps = 2500;
    for (int i = 0; i < kSteps; ++i) {
        bool ok = false;
        const QString what = shop.step(ok);
        ASSERT_TRUE(ok) << "step " << i << ": " << what.toStdString();
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain)) << "after step " << i << ": " << what.toStdString();
        // No receipt settles a line of another customer.
        ASSERT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금 JOIN 매출 ON 매출.매출코드 = 수금.매출코드 "
                         u"WHERE 매출.고객코드 <> 수금.고객코드"_s).toInt(),
                  0)
            << "after step " << i << ": " << what.toStdString();
        ASSERT_FALSE(HasFailure()) << "after step " << i << ": " << what.toStdString();
    }
    // The run really exercised the tables.
    EXPECT_GT(Scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(), 100);
    EXPECT_GT(Scalar(u"SELECT COUNT(*) FROM 수금"_s).toInt(), 20);
    EXPECT_GT(Scalar(u"SELECT COUNT(*) FROM 지불"_s).toInt(), 5);
    EXPECT_GT(Scalar(u"SELECT COUNT(*) FROM 매입"_s).toInt(), 20);
    EXPECT_GT(Scalar(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 > 0"_s).toInt(), 0);
    // The file's pages, on the embedded engine (the server keeps its own).
    if (!DbEngine::isServer(g_cnMain)) {
        EXPECT_EQ(Scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    }
}
