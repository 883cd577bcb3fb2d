// The planner's statistics and the indexes kept apart from the schema
// version: date-range lists filtered by a column of few values are read
// through the date, whatever statistics the shop has.

#include "bench/shopgen/ShopGenerator.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modDBUpgrade.h"
#include "records/modSchema.h"
#include "records/Connections.h"
#include "engine/ScopedConnection.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/QueryPlan.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Gives the names of the indexes in sqlite_master other than SQLite's own. The ESCAPE '!' makes
// the underscore literal; in LIKE a bare '_' matches any single character, so without it any index
// named "sqlite" plus any character would be left out too.
QStringList indexNames(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec(u"SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"_s);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Gives -1 when the query fails, for example when sqlite_stat1 does not exist because nothing was
// ever analysed or the table was dropped. Gives 0 when the table exists but holds no rows for this
// table.
int statRows(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = ?"_s);
    q.addBindValue(table);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Two years of a busy salon: enough lines that a category, a member of
// staff or a card company holds far more of them than a month does.
ShopSize plannedShop()
{
    ShopSize size;
    size.years = 2;
    size.saleLinesPerDay = 60;
    size.customers = 400;
    size.products = 40;
    size.suppliers = 6;
    size.reservationsPerDay = 10;
    size.lastDay = QDate(2026, 3, 15);
    return size;
}

// How the shop's statistics stand when the lists are opened.
enum class Statistics { AsGenerated, None, Full };

// One list query, with the table and date column that a search step of its plan must name.
struct PlanCase {
    const char *name;
    QString table;
    QString dateColumn;
    QString sql;
};

// Each query bounds a date column on both sides and adds zero to two equality filters. "all sales"
// has no extra filter, so the plain date range is checked as well.
const PlanCase kMonthLists[] = {
    {"sales of a category", u"매출"_s, u"매출일자"_s,
     u"SELECT 매출코드 FROM 매출 WHERE 매출일자 >= ? AND 매출일자 <= ? AND 판매구분 = ? ORDER BY 매출일자, 접수시간"_s},
    {"sales of a member of staff", u"매출"_s, u"매출일자"_s,
     u"SELECT 매출코드 FROM 매출 WHERE 매출일자 >= ? AND 매출일자 <= ? AND 담당자 = ? ORDER BY 매출일자, 접수시간"_s},
    {"sales of a customer", u"매출"_s, u"매출일자"_s,
     u"SELECT 매출코드 FROM 매출 WHERE 매출일자 >= ? AND 매출일자 <= ? AND 고객코드 = ? ORDER BY 매출일자"_s},
    {"sales of a category by a member of staff", u"매출"_s, u"매출일자"_s,
     u"SELECT 매출코드 FROM 매출 WHERE 매출일자 >= ? AND 매출일자 <= ? AND 판매구분 = ? AND 담당자 = ?"_s},
    {"all sales", u"매출"_s, u"매출일자"_s,
     u"SELECT 매출코드 FROM 매출 WHERE 매출일자 >= ? AND 매출일자 <= ? ORDER BY 매출일자, 접수시간"_s},
    {"reservations of a category", u"예약"_s, u"예약일자"_s,
     u"SELECT 예약코드 FROM 예약 WHERE 예약일자 >= ? AND 예약일자 <= ? AND 판매구분 = ? ORDER BY 예약일자, 예약시간"_s},
    {"receipts by a card company", u"수금"_s, u"수금일자"_s,
     u"SELECT 수금코드 FROM 수금 WHERE 수금일자 >= ? AND 수금일자 <= ? AND 카드코드 = ? ORDER BY 수금일자"_s},
    {"payments by a card company", u"지불"_s, u"지불일자"_s,
     u"SELECT 지불코드 FROM 지불 WHERE 지불일자 >= ? AND 지불일자 <= ? AND 카드코드 = ? ORDER BY 지불일자"_s},
};

// The shop is generated once for the whole suite and shared by all three parameters. Each test
// then works on its own copy, so a change to statistics made for one parameter never reaches
// another.
class MonthListPlans : public ::testing::TestWithParam<Statistics>
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_shop = s_dir->filePath(u"shop.db"_s);
        QString error;
        // A failure is only recorded here, because SetUpTestSuite cannot fail a test. Each test
        // asserts s_generated and prints s_error.
        s_generated = ShopGenerator(plannedShop()).generate(s_shop, QString(), &error);
        if (!s_generated)
            s_error = error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // A copy of the shop with its statistics as the parameter says.
    QString shopCopy()
    {
        // The file name carries the parameter's number, so each parameter gets its own copy. The
        // old copy is removed first because QFile::copy fails when the destination already exists.
        const QString file = s_dir->filePath(u"copy-%1.db"_s.arg(int(GetParam())));
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(s_shop, file));
        ScopedConnection cn(file, ScopedConnection::ReadWrite, kBusyTimeoutMs);
        EXPECT_TRUE(cn.isOpen());
        switch (GetParam()) {
        case Statistics::AsGenerated:
            EXPECT_GT(statRows(cn.db(), u"매출"_s), 0) << "the shop comes analysed, as a shop in use is";
            break;
        // Deleting the rows keeps the sqlite_stat1 table, so the planner finds the table but no
        // statistics in it.
        case Statistics::None:
            EXPECT_TRUE(QSqlQuery(cn.db()).exec(u"DELETE FROM sqlite_stat1"_s));
            break;
        case Statistics::Full:
            // An analysis_limit of 0 lifts ANALYZE's row limit, so every index is measured over
            // all of its rows.
            EXPECT_TRUE(QSqlQuery(cn.db()).exec(u"PRAGMA analysis_limit = 0"_s));
            EXPECT_TRUE(QSqlQuery(cn.db()).exec(u"ANALYZE"_s));
            break;
        }
        return file;
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString s_shop;
    static inline bool s_generated = false;
    static inline std::string s_error;
};

}

TEST_P(MonthListPlans, AMonthIsReadThroughTheDate)
{
    ASSERT_TRUE(s_generated) << s_error;
    const QString file = shopCopy();
    ScopedConnection cn(file, ScopedConnection::ReadWrite, kBusyTimeoutMs);
    ASSERT_TRUE(cn.isOpen());
    for (const PlanCase &c : kMonthLists) {
        SCOPED_TRACE(c.name);
        const QStringList plan = QueryPlan(cn.db(), c.sql, 1);
        ASSERT_FALSE(plan.isEmpty());
        // The table is searched with the month as a range of the index it
        // takes, never through a category's (or a card's) whole history.
        const QString range = c.dateColumn + u">? AND "_s + c.dateColumn + u"<?"_s;
        bool dateBounded = false;
        for (const QString &step : plan) {
            // Only a SEARCH of the listed table counts. The trailing space keeps a table whose
            // name merely begins the same from matching. A SCAN, or a search through the category
            // index alone, leaves dateBounded false.
            if (step.startsWith(u"SEARCH "_s + c.table + u' ') && step.contains(range))
                dateBounded = true;
        }
        EXPECT_TRUE(dateBounded) << plan.join(u" | "_s).toStdString();
    }
}

// Names each instantiation after its parameter. The return after the switch only gives the lambda
// a value on a path the three cases never reach.
INSTANTIATE_TEST_SUITE_P(Statistics, MonthListPlans,
                         ::testing::Values(Statistics::AsGenerated, Statistics::None, Statistics::Full),
                         [](const auto &info) {
                             switch (info.param) {
                             case Statistics::AsGenerated: return std::string("AsTheProgramKeepsThem");
                             case Statistics::None: return std::string("None");
                             case Statistics::Full: return std::string("Full");
                             }
                             return std::string();
                         });

namespace {

// Each test starts with the databases that openDatabases opened in SetUp.
class MaintainedIndexes : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }
};

}

TEST_F(MaintainedIndexes, ANewDatabaseHasThemAndItsStatisticsTable)
{
    const QStringList names = indexNames(g_cnMain);
    // The wanted indexes put the few-valued column first and the date second. The retired
    // single-column ones must be absent.
    for (const QString &wanted : {u"매출_판매구분_매출일자"_s, u"매출_담당자_매출일자"_s, u"예약_판매구분_예약일자"_s,
                                  u"수금_카드코드_수금일자"_s, u"지불_카드코드_지불일자"_s, u"매입_최종수정일"_s})
        EXPECT_TRUE(names.contains(wanted)) << wanted.toStdString();
    for (const QString &retired : {u"매출_판매구분"_s, u"매출_담당자"_s, u"예약_판매구분"_s, u"수금_카드코드"_s, u"지불_카드코드"_s})
        EXPECT_FALSE(names.contains(retired)) << retired.toStdString();
    // 0 and not -1: the statistics table exists but has no rows for the empty sales table.
    EXPECT_EQ(statRows(g_cnMain, u"매출"_s), 0) << "analysed while empty";
}

TEST_F(MaintainedIndexes, ADatabaseOfThisVersionWithTheOldIndexesGetsThemAtStart)
{
    // As databases of this version were made before: single-column indexes
    // on the few-valued columns, never analysed.
    const QStringList before = indexNames(g_cnMain);
    for (const QString &statement : Schema::maintainedIndexStatements()) {
        // Drops each maintained index. The name is the word at section 5 (counting from 0) of the
        // space-split statement, for example the name in "CREATE INDEX IF NOT EXISTS name ON ...".
        if (statement.startsWith(u"CREATE"_s))
            sql(u"DROP INDEX "_s + statement.section(u' ', 5, 5));
    }
    sql(u"CREATE INDEX 매출_판매구분 ON 매출 (판매구분)"_s);
    sql(u"CREATE INDEX 매출_담당자 ON 매출 (담당자)"_s);
    sql(u"CREATE INDEX 수금_카드코드 ON 수금 (카드코드)"_s);
    // Without sqlite_stat1, statRows gives -1 until the start-up check analyses the database
    // again.
    sql(u"DROP TABLE sqlite_stat1"_s);
    sql(u"INSERT INTO 고객 (고객코드, 고객명) VALUES (1, '김미영')"_s);
    // Twenty-eight February sales give ANALYZE rows to measure, so statRows can rise above 0.
    for (int day = 1; day <= 28; ++day)
        sql(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드) VALUES (?, 1, 0)"_s, {u"2026-02-%1"_s.arg(QString::number(day).rightJustified(2, u'0'))});

    // False because no schema step ran. The set comparison still shows that the maintained indexes
    // are back and the old ones are gone, whatever their order.
    EXPECT_FALSE(CheckDBVer());
    QStringList after = indexNames(g_cnMain);
    EXPECT_EQ((QSet<QString>(after.begin(), after.end())), (QSet<QString>(before.begin(), before.end())));
    EXPECT_GT(statRows(g_cnMain, u"매출"_s), 0) << "analysed once the indexes are made";

    // The next start finds nothing to do, and so takes no lock: another
    // workstation in the middle of a write does not hold it up.
    QSqlDatabase other = otherWorkstation();
    // The other connection holds the write lock. With a busy timeout of 100 ms, a check that tried
    // to write would wait and then fail, not return false quietly.
    ASSERT_TRUE(QSqlQuery(other).exec(u"BEGIN IMMEDIATE"_s));
    sql(u"PRAGMA busy_timeout = 100"_s);
    EXPECT_FALSE(CheckDBVer());
    // Releases the other connection's lock so that teardown is not held up.
    QSqlQuery(other).exec(u"ROLLBACK"_s);
}

TEST_F(MaintainedIndexes, ClosingTheConnectionRefreshesStatisticsOfTheTablesItRead)
{
    sql(u"INSERT INTO 고객 (고객코드, 고객명) VALUES (1, '김미영')"_s);
    sql(u"INSERT INTO 고객 (고객코드, 고객명) VALUES (2, '이수진')"_s);
    sql(u"BEGIN IMMEDIATE"_s);
    // Two hundred sales, on days 1 to 28 and split between customers 1 and 2, in one transaction.
    // The ASSERT after it shows that inserting rows does not refresh statistics by itself.
    for (int i = 0; i < 200; ++i)
        sql(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드) VALUES (?, ?, 0)"_s,
            {u"2026-02-%1"_s.arg(QString::number(i % 28 + 1).rightJustified(2, u'0')), i % 2 + 1});
    sql(u"COMMIT"_s);
    ASSERT_EQ(statRows(g_cnMain, u"매출"_s), 0);
    // A customer's sales: the planner would have liked statistics here.
    ASSERT_TRUE(ExecSql(g_cnMain, u"SELECT COUNT(*) FROM 매출 WHERE 고객코드 = ? AND 매출일자 >= ?"_s, {1, u"2026-02-01"_s}));
    // The statistics are read through another connection, because g_cnMain is closed by now.
    CloseAdoObject(g_cnMain);

    QSqlDatabase other = otherWorkstation();
    EXPECT_GT(statRows(other, u"매출"_s), 0);
}
