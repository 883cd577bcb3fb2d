// The data checks without a window: what each pass repairs and lists, that
// a failing pass writes nothing and hands its error on, and the work a run
// will take.

#include "records/DataChecks.h"
#include "tests/testkit/RecordFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

QVariant won(qint64 amount)
{
    return Money::fromWon(amount).toVariant();
}

class DataChecksTest : public RecordTest
{
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        checks.onFailure = [this](const ErrInfo &err, const QString &procedure) {
            failures << procedure + u": "_s + err.description;
        };
        const QString stamp = u"2026-03-01 09:00:00"_s;
        exec(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, 최종수정일) "
             u"VALUES (1, 0, '손님', ?, ?, 5, 7, ?)"_s, {won(100), won(2100), stamp});
        exec(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, 최종수정일) "
             u"VALUES (2, 1, '공급처', ?, ?, 0, 0, ?)"_s, {won(0), won(300), stamp});
        insertProduct(1, u"린스"_s, false, 4, 5);
        insertProduct(2, u"파마"_s, true, 0, 9);
        exec(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 포인트, 최종수정일) "
             u"VALUES ('2026-03-01', 1, 1, 2, 1000, ?, ?, 2, ?)"_s, {won(0), won(2000), stamp});
        exec(u"INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 최종수정일) "
             u"VALUES ('2026-03-01', 2, 1, 3, 100, ?, ?, ?)"_s, {won(0), won(300), stamp});
    }

    bool runAll(const QString &lastRun = DataChecks::kNeverRun)
    {
        return checks.Check_Total(lastRun, u"매입"_s) && checks.Check_Total(lastRun, u"매출"_s)
               && checks.Check_Client(0) && checks.Check_Client(1) && checks.Check_Stock() && checks.Check_SaleLink();
    }

    DataChecks checks;
    QStringList failures;
};

} // namespace

TEST_F(DataChecksTest, AConsistentShopNeedsNoRepairAndEveryStepIsCounted)
{
    QList<int> steps;
    checks.onAdvance = [&](int step) { steps << step; };
    // 3 × 2 parties + 1 sale line + 1 purchase line + 3 × 1 stock-managed product.
    EXPECT_EQ(checks.workCount(DataChecks::kNeverRun), 11);
    EXPECT_EQ(checks.workCount(u"2026-03-02 00:00:00"_s), 9) << "lines written before the bound are not counted";
    EXPECT_TRUE(runAll());
    EXPECT_TRUE(checks.repairs().isEmpty());
    EXPECT_TRUE(failures.isEmpty());
    // A step per line, party, product and group of moves: the estimate
    // above counts three per party and product, as if every one had moved.
    QList<int> expected;
    for (int i = 1; i <= 9; ++i)
        expected << i;
    EXPECT_EQ(steps, expected);
}

TEST_F(DataChecksTest, EachPassRepairsWhatItRecomputesAndListsIt)
{
    exec(u"UPDATE 매입 SET 합계금액 = ?"_s, {won(301)});
    exec(u"UPDATE 고객 SET 현재미수금 = ?, 현재포인트 = 1 WHERE 고객코드 = 1"_s, {won(50)});
    exec(u"UPDATE 상품 SET 현재재고 = 0.5 WHERE 상품코드 = 1"_s);
    exec(u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 할인금액, 사용포인트, 매출코드) VALUES ('2026-03-02', 1, ?, ?, 0, 77)"_s,
         {won(0), won(0)});

    ASSERT_TRUE(runAll());
    EXPECT_EQ(checks.repairs(), (QStringList{
        u"[매입합계금액 오류 수정] : 2026-03-01 공급처 린스 3x100(할인금액:0)   301 ▷ 300 수정"_s,
        u"[잔액계산 오류 수정] : 손님 50 ▷ 2100 수정"_s,
        u"[포인트계산 오류 수정] : 손님 1 ▷ 7 수정"_s,
        u"[재고계산 오류 수정] : 린스 0.5 ▷ 5 수정"_s,
        u"[입금연결 오류 수정] : 2026-03-02 손님 0 매출코드 77 ▷ 0 수정"_s,
    }));
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 합계금액 FROM 매입"_s)), Money::fromWon(300));
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 1"_s)), Money::fromWon(2100));
    EXPECT_EQ(scalar(u"SELECT 현재포인트 FROM 고객 WHERE 고객코드 = 1"_s).toInt(), 7);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = 1"_s).toDouble(), 5);
    EXPECT_EQ(scalar(u"SELECT 매출코드 FROM 수금"_s).toInt(), 0);
    EXPECT_TRUE(failures.isEmpty());

    checks.clearRepairs();
    ASSERT_TRUE(runAll());
    EXPECT_TRUE(checks.repairs().isEmpty()) << "a second run finds everything in order";
}

// A receipt linked to a line of another customer is unlinked: it stays its
// own customer's, whose balance counts it, so no balance is touched; a
// receipt linked to its own customer's line keeps its link.
TEST_F(DataChecksTest, AReceiptLinkedToAnotherCustomersLineIsUnlinked)
{
    exec(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, 최종수정일) "
         u"VALUES (3, 0, '이웃', ?, ?, 0, 0, '2026-03-01 09:00:00')"_s, {won(0), won(-900)});
    const int line = scalar(u"SELECT 매출코드 FROM 매출"_s).toInt();
    exec(u"INSERT INTO 수금 (수금코드, 수금일자, 고객코드, 수금액, 할인금액, 사용포인트, 매출코드) "
         u"VALUES (1, '2026-03-02', 1, ?, ?, 0, ?)"_s, {won(0), won(0), line});
    exec(u"INSERT INTO 수금 (수금코드, 수금일자, 고객코드, 수금액, 할인금액, 사용포인트, 매출코드) "
         u"VALUES (2, '2026-03-02', 3, ?, ?, 0, ?)"_s, {won(900), won(0), line});

    ASSERT_TRUE(runAll());
    EXPECT_EQ(checks.repairs(), QStringList{u"[입금연결 오류 수정] : 2026-03-02 이웃 900 매출코드 "_s
                                            + QString::number(line) + u" ▷ 0 수정"_s});
    EXPECT_EQ(scalar(u"SELECT 매출코드 FROM 수금 WHERE 수금코드 = 2"_s).toInt(), 0);
    EXPECT_EQ(scalar(u"SELECT 고객코드 FROM 수금 WHERE 수금코드 = 2"_s).toInt(), 3);
    EXPECT_EQ(scalar(u"SELECT 매출코드 FROM 수금 WHERE 수금코드 = 1"_s).toInt(), line);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 3"_s)), Money::fromWon(-900));
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 1"_s)), Money::fromWon(2100));
    EXPECT_TRUE(failures.isEmpty());

    checks.clearRepairs();
    ASSERT_TRUE(runAll());
    EXPECT_TRUE(checks.repairs().isEmpty()) << "a second run finds everything in order";
}

// A total past the currency's range fails the pass: the repairs it made
// before roll back with it, and the error goes to the caller once.
TEST_F(DataChecksTest, AFailingPassWritesNothingAndHandsItsErrorOn)
{
    exec(u"UPDATE 매출 SET 합계금액 = ?"_s, {won(1)});
    exec(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 단가, 합계금액, 최종수정일) "
         u"VALUES ('2026-03-05', 1, 1, 1e300, 1e300, ?, '2026-03-05 00:00:00')"_s, {won(0)});

    EXPECT_FALSE(checks.Check_Total(DataChecks::kNeverRun, u"매출"_s));
    EXPECT_EQ(failures, QStringList{u"Check_Total: "_s + kErrOverflow.description});
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 합계금액 FROM 매출 WHERE 매출일자 = '2026-03-01'"_s)),
              Money::fromWon(1))
        << "the repair of the first line rolled back with the pass";
}
