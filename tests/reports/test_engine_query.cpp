// The report read of the main database: what it gives for each kind of
// value, the same on every engine.

#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reports/data/EngineQuery.h"
#include "shell/Globals.h"
#include "tests/testkit/ProgramFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

class EngineRead : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }

    // Two customers whose opening balances sum past the range a double
    // holds exactly.
    void hugeBalances()
    {
        for (qint64 units : {kHugeA, kHugeB})
            sql(u"INSERT INTO 고객 (고객구분, 고객명, 초기미수금, 현재미수금) VALUES (0, ?, ?, 0)"_s,
                {u"O'Brien 헤어 \\ %"_s, units});
    }

    static constexpr qint64 kHugeA = 4503599627370497;
    static constexpr qint64 kHugeB = 4503599627370498;
};

}

// Each kind of value read as SQLite gives it: a comparison as 0 or 1, a
// whole sum of money exactly as a 64-bit integer, a fraction as a double,
// Null as Null.
TEST_F(EngineRead, ValuesReadAsTheirKind)
{
    hugeBalances();
    EngineQuery q(g_cnMain,
                  {u"SELECT SUM(초기미수금), COUNT(*), MIN(고객명) < ?, MAX(고객명), SUM(현재미수금), "
                   u"SUM(CASE WHEN 고객구분 = ? THEN 1.5 ELSE 0 END), MAX(CASE WHEN 고객구분 = 9 THEN 고객명 END) "
                   u"FROM 고객 WHERE 고객명 = ?"_s,
                   {u"Z"_s, 0, u"O'Brien 헤어 \\ %"_s}});
    ASSERT_TRUE(q.ok());
    ASSERT_TRUE(q.next());

    EXPECT_TRUE(q.isInteger(0));
    EXPECT_EQ(q.integer(0), kHugeA + kHugeB);
    EXPECT_EQ(q.money(0), Money::fromUnits(kHugeA + kHugeB));
    EXPECT_EQ(q.value(0), QVariant(qlonglong(kHugeA + kHugeB)));

    EXPECT_TRUE(q.isInteger(1));
    EXPECT_EQ(q.integer(1), 2);

    // 'O' < 'Z': true is 1.
    EXPECT_TRUE(q.isInteger(2));
    EXPECT_EQ(q.integer(2), 1);

    EXPECT_FALSE(q.isNull(3));
    EXPECT_EQ(q.text(3), u"O'Brien 헤어 \\ %"_s);
    EXPECT_EQ(q.bytes(3), QByteArrayView(u"O'Brien 헤어 \\ %"_s.toUtf8()));
    EXPECT_EQ(q.sharedText(3), u"O'Brien 헤어 \\ %"_s);

    EXPECT_TRUE(q.isInteger(4));
    EXPECT_EQ(q.integer(4), 0);

    EXPECT_FALSE(q.isInteger(5));
    EXPECT_DOUBLE_EQ(q.real(5), 3.0);

    EXPECT_TRUE(q.isNull(6));
    EXPECT_EQ(q.text(6), QString());
    EXPECT_TRUE(q.bytes(6).isEmpty());
    EXPECT_TRUE(q.value(6).isNull());

    EXPECT_FALSE(q.next());
    EXPECT_FALSE(q.failed());
}

// A fraction read as a whole number goes toward zero, as SQLite reads it.
TEST_F(EngineRead, RealReadAsIntegerTruncates)
{
    sql(u"INSERT INTO 상품 (상품코드, 상품명, 초기재고) VALUES (1, 'a', -2.75), (2, 'b', 2.75)"_s);
    EngineQuery q(g_cnMain, {u"SELECT 초기재고 FROM 상품 WHERE 상품코드 > ? ORDER BY 상품코드"_s, {0}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), -2);
    EXPECT_DOUBLE_EQ(q.real(0), -2.75);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 2);
    EXPECT_FALSE(q.next());
}

// The bytes of one column stay as read while another column is read.
TEST_F(EngineRead, BytesStayUntilTheNextRow)
{
    sql(u"INSERT INTO 상품 (상품코드, 상품명) VALUES (1, '샴푸'), (2, '린스')"_s);
    EngineQuery q(g_cnMain, {u"SELECT 상품명, 상품코드 FROM 상품 WHERE 상품코드 > ? ORDER BY 상품코드"_s, {0}});
    ASSERT_TRUE(q.next());
    const QByteArrayView first = q.bytes(0);
    EXPECT_EQ(q.text(1), u"1"_s);
    EXPECT_EQ(first, QByteArrayView(u"샴푸"_s.toUtf8()));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.bytes(0), QByteArrayView(u"린스"_s.toUtf8()));
}

// A statement the engine refuses shows the query box once, and reading on
// gives nothing.
TEST_F(EngineRead, RefusedStatementShowsTheBoxOnce)
{
    msg.expect(u"MsgInfo"_s);
    EngineQuery q(g_cnMain, {u"SELECT 없는열 FROM 고객 WHERE 고객코드 = ?"_s, {1}});
    EXPECT_FALSE(q.ok());
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.failed());
}
