// The report read of the main database: what it gives for each kind of
// value, the same on every engine.

#include "engine/DbEngine.h"
#include "engine/ServerRows.h"
#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reportdata/EngineQuery.h"
#include "shell/Globals.h"
#include "tests/testkit/ProgramFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QDate>
#include <cmath>
#include <limits>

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
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    EngineQuery q(g_cnMain, {u"SELECT 없는열 FROM 고객 WHERE 고객코드 = ?"_s, {1}});
    EXPECT_FALSE(q.ok());
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.failed());
}

// The server's placeholders: each "?" numbered in order, as Qt's driver
// numbers them; one inside quotes is text.
TEST(ServerPlaceholders, NumberedInOrderOutsideQuotes)
{
    const struct {
        QString sql;
        QString numbered;
    } cases[] = {
        {u"SELECT a FROM t WHERE b = ? AND c < ?"_s, u"SELECT a FROM t WHERE b = $1 AND c < $2"_s},
        {u"SELECT '?', b FROM t WHERE c = ?"_s, u"SELECT '?', b FROM t WHERE c = $1"_s},
        {u"SELECT 'it''s ?' || ? FROM t"_s, u"SELECT 'it''s ?' || $1 FROM t"_s},
        {u"SELECT \"열?\" FROM t WHERE 고객명 = ?"_s, u"SELECT \"열?\" FROM t WHERE 고객명 = $1"_s},
        {u"SELECT 1"_s, u"SELECT 1"_s},
        {u"?,?,?,?,?,?,?,?,?,?,?"_s, u"$1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerRows::numberedPlaceholders(c.sql), c.numbered) << c.sql.toStdString();
}

namespace {

// Every reading of one value side by side, so that two routes that read it
// differently in any of them differ here.
std::string readings(const EngineReader &r, int col)
{
    const QVariant v = r.value(col);
    return (u"null "_s + QString::number(r.isNull(col)) + u", integer "_s + QString::number(r.isInteger(col)) + u" "_s
            + QString::number(r.integer(col)) + u", real "_s + QString::number(r.real(col), 'g', 17) + u", bytes \""_s
            + QString::fromUtf8(r.bytes(col)) + u"\", text \""_s + r.text(col) + u"\", value "_s
            + QString::fromLatin1(v.typeName()) + (v.isNull() ? u" null"_s : u" "_s + v.toString()))
        .toStdString();
}

class ServerReads : public EngineRead
{
protected:
    void SetUp() override
    {
        EngineRead::SetUp();
        ASSERT_TRUE(DbEngine::isServer(g_cnMain)) << "the server's own reads run on the server";
    }
};

}

// A value of every kind the reports read (money and its sums, points,
// dates and times kept as text, Hangul texts, Nulls, reals, exact decimals
// with and without a fraction, comparisons, bound values) reads the same
// straight from the server's client library as through Qt's driver, in
// every reading the reader offers.
TEST_F(ServerReads, EveryKindOfValueReadsAsThroughTheDriver)
{
    hugeBalances();
    sql(u"INSERT INTO 고객 (고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, 전화번호1, 생일, 최종수정일) "
        u"VALUES (0, '김민지', -123456789, 0, -120, 350, NULL, '1990-02-28', '2026-03-15 10:30:00'), "
        u"(2, '물음표? 거래처', 0, 0, 0, 0, '010-1234-5678', '', NULL)"_s);
    sql(u"INSERT INTO 상품 (상품코드, 상품명, 판매단가, 초기재고, 현재재고) VALUES "
        u"(1, '샴푸 500㎖', 12000, -2.75, 0.1), (2, '린스', 0.3333333333333333, 1e-7, 123456789.125)"_s);
    const QDate day(2026, 3, 15);
    const ReportQuery statements[] = {
        {u"SELECT 고객코드, 고객구분, 고객명, 초기미수금, 초기포인트, 현재포인트, 전화번호1, 생일, 최종수정일 "
         u"FROM 고객 WHERE 고객코드 > ? ORDER BY 고객코드"_s,
         {0}},
        {u"SELECT 상품코드, 상품명, 판매단가, 초기재고, 현재재고, CAST(현재재고 AS REAL), 초기재고 * 2 "
         u"FROM 상품 WHERE 상품코드 > ? ORDER BY 상품코드"_s,
         {0}},
        {u"SELECT 고객구분, SUM(초기미수금), SUM(초기포인트), COUNT(*), MIN(고객명) < ?, AVG(초기미수금), "
         u"SUM(초기미수금) / 3, SUM(초기미수금) * 1.5, MAX(CASE WHEN 고객구분 = 9 THEN 고객명 END) "
         u"FROM 고객 GROUP BY 고객구분 ORDER BY 고객구분"_s,
         {u"Z"_s}},
        {u"SELECT CAST(? AS TEXT) || '?', CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION), CAST(? AS INTEGER), "
         u"CAST(? AS TEXT) IS NULL, CAST(? AS NUMERIC) * 100000, CAST(? AS NUMERIC) / 8, CAST(? AS DATE), '?', "
         u"CAST('NaN' AS DOUBLE PRECISION), CAST('-Infinity' AS DOUBLE PRECISION), CAST(? AS SMALLINT)"_s,
         {u"O'Brien 헤어 \\ %"_s, kHugeA, 0.1, true, QVariant(), std::numeric_limits<qint64>::max(), -1, day.toString(Qt::ISODate),
          -7}},
    };
    for (const ReportQuery &statement : statements) {
        SCOPED_TRACE(statement.sql.toStdString());
        EngineReader driver(g_cnMain, statement.sql, statement.params, {}, EngineReader::Route::ThroughDriver);
        EngineReader direct(g_cnMain, statement.sql, statement.params);
        ASSERT_TRUE(driver.ok());
        ASSERT_TRUE(direct.ok());
        ASSERT_GT(direct.columnCount(), 0);
        ASSERT_EQ(direct.columnCount(), driver.columnCount());
        int rows = 0;
        while (driver.next()) {
            ASSERT_TRUE(direct.next()) << "row " << rows;
            for (int col = 0; col < direct.columnCount(); ++col)
                EXPECT_EQ(readings(direct, col), readings(driver, col)) << "row " << rows << ", column " << col;
            ++rows;
        }
        EXPECT_GT(rows, 0);
        EXPECT_FALSE(direct.next());
        EXPECT_FALSE(driver.failed());
        EXPECT_FALSE(direct.failed());
    }

    // What the values are, not only that both routes agree on them.
    EngineReader sums(g_cnMain, statements[2].sql, statements[2].params);
    ASSERT_TRUE(sums.next());
    EXPECT_TRUE(sums.isInteger(1));
    EXPECT_EQ(sums.integer(1), kHugeA + kHugeB - 123456789);
    EXPECT_FALSE(sums.isInteger(5));
    EXPECT_FALSE(sums.isInteger(7));
    EngineReader bound(g_cnMain, statements[3].sql, statements[3].params);
    ASSERT_TRUE(bound.next());
    EXPECT_EQ(bound.text(0), u"O'Brien 헤어 \\ %?"_s);
    EXPECT_EQ(bound.integer(1), kHugeA);
    EXPECT_EQ(bound.real(2), 0.1);
    EXPECT_EQ(bound.integer(3), 1);
    EXPECT_EQ(bound.integer(4), 1);
    EXPECT_FALSE(bound.isInteger(5));
    EXPECT_EQ(bound.value(6), QVariant(-0.125));
    EXPECT_EQ(bound.text(7), u"2026-03-15"_s);
    EXPECT_EQ(bound.text(8), u"?"_s);
    EXPECT_TRUE(std::isnan(bound.real(9)));
    EXPECT_EQ(bound.integer(11), -7);
    EngineReader products(g_cnMain, statements[1].sql, statements[1].params);
    ASSERT_TRUE(products.next());
    EXPECT_EQ(products.text(1), u"샴푸 500㎖"_s);
    EXPECT_EQ(products.value(4), QVariant(0.1));
    EXPECT_EQ(products.value(5), QVariant(0.1));
}

// A statement the server refuses fails with the error Qt's driver gives
// for it (the server's message and SQLSTATE), and is told by the same box.
TEST_F(ServerReads, ARefusedStatementFailsAsThroughTheDriver)
{
    const QString refused = u"SELECT 없는열 FROM 고객 WHERE 고객코드 = ?"_s;
    QSqlError throughDriver, direct;
    EngineReader driver(g_cnMain, refused, {1}, [&](const QSqlError &e) { throughDriver = e; },
                        EngineReader::Route::ThroughDriver);
    EngineReader straight(g_cnMain, refused, {1}, [&](const QSqlError &e) { direct = e; });
    EXPECT_TRUE(straight.failed());
    EXPECT_FALSE(straight.next());
    EXPECT_EQ(direct.nativeErrorCode(), u"42703"_s);
    EXPECT_EQ(direct.nativeErrorCode(), throughDriver.nativeErrorCode());
    // The server's message (its quoted statement line aside: the driver
    // sends the statement inside a PREPARE).
    const auto message = [](const QSqlError &e) { return e.databaseText().section(u'\n', 0, 0); };
    EXPECT_TRUE(message(direct).contains(u"없는열"_s)) << direct.databaseText().toStdString();
    EXPECT_EQ(message(direct), message(throughDriver));
    EXPECT_TRUE(direct.databaseText().endsWith(u"(42703)"_s));
    EXPECT_EQ(direct.type(), throughDriver.type());
}

// The reader reads in the program's own session: what its open
// transaction wrote and what its SET statements set. The whole result is
// read at once, so statements run on the session between two rows leave
// the rest of the rows readable.
TEST_F(ServerReads, ReadsInTheProgramsOwnSessionAndLeavesNothingPending)
{
    sql(u"INSERT INTO 상품 (상품코드, 상품명) VALUES (1, '샴푸'), (2, '린스'), (3, '왁스')"_s);
    QSqlQuery q(g_cnMain);
    ASSERT_TRUE(q.exec(u"BEGIN"_s));
    ASSERT_TRUE(q.exec(u"INSERT INTO 상품 (상품코드, 상품명) VALUES (4, '미확정')"_s));
    {
        EngineQuery read(g_cnMain, {u"SELECT COUNT(*), current_setting('jit') FROM 상품 WHERE 상품코드 > ?"_s, {0}});
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.integer(0), 4);
        EXPECT_EQ(read.text(1), u"off"_s);
    }
    ASSERT_TRUE(q.exec(u"ROLLBACK"_s));

    EngineQuery names(g_cnMain, {u"SELECT 상품명 FROM 상품 WHERE 상품코드 > ? ORDER BY 상품코드"_s, {0}});
    QStringList read;
    while (names.next()) {
        read << names.text(0);
        QSqlQuery between(g_cnMain);
        ASSERT_TRUE(between.exec(u"SELECT COUNT(*) FROM 고객"_s)) << between.lastError().text().toStdString();
        ASSERT_TRUE(between.next());
    }
    EXPECT_EQ(read, (QStringList{u"샴푸"_s, u"린스"_s, u"왁스"_s}));
    EXPECT_FALSE(names.failed());
}

// The session ended by the server in the middle of a report's statement
// (outside a write unit): as a recordset's read, the read runs once more on
// a new session. When that is cut too, the user is told once that the
// server went (no statement shown), the read gives nothing, and the next
// read goes on.
TEST_F(ServerReads, ASessionCutWhileReadingRunsAgainOrIsToldOnce)
{
    sql(u"INSERT INTO 상품 (상품코드, 상품명) VALUES (1, '샴푸')"_s);
    QSqlQuery ddl(g_cnMain);
    ASSERT_TRUE(ddl.exec(u"CREATE SEQUENCE cuts"_s));
    // Cuts the session the first time (first_only 1) or every time (0).
    ASSERT_TRUE(ddl.exec(u"CREATE FUNCTION cut_session(first_only integer) RETURNS integer LANGUAGE plpgsql AS $$ BEGIN "
        u"IF first_only = 0 OR nextval('cuts') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
        u"PERFORM pg_sleep(10); END IF; RETURN 1; END $$"_s))
        << ddl.lastError().text().toStdString();
    {
        EngineQuery once(g_cnMain, {u"SELECT 상품명, cut_session(1) FROM 상품 WHERE 상품코드 > ?"_s, {0}});
        ASSERT_TRUE(once.next());
        EXPECT_EQ(once.text(0), u"샴푸"_s);
        EXPECT_FALSE(once.failed());
        EXPECT_TRUE(msg.boxes().isEmpty());
    }

    msg.expect(u"MsgWarn"_s, u"연결이 끊어졌습니다"_s);
    {
        EngineQuery cut(g_cnMain, {u"SELECT 상품명, cut_session(0) FROM 상품 WHERE 상품코드 > ?"_s, {0}});
        EXPECT_TRUE(cut.failed());
        EXPECT_FALSE(cut.next());
    }
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_FALSE(msg.boxes().first().text.contains(u"SELECT"_s));

    EngineQuery next(g_cnMain, {u"SELECT 상품명 FROM 상품 WHERE 상품코드 > ?"_s, {0}});
    ASSERT_TRUE(next.next());
    EXPECT_EQ(next.text(0), u"샴푸"_s);
    EXPECT_FALSE(next.failed());
    EXPECT_EQ(msg.boxes().size(), 1);
}
