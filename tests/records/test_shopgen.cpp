// The generated shop database that the benchmarks run on: its running
// totals must agree with its rows, as the data verification would leave them.

#include "bench/shopgen/ShopGenerator.h"
#include "records/Money.h"
#include "records/modSchema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A small shop keeps the generation quick while still giving hundreds of rows per table; the count
// and date checks below are computed from these fields (40 lines a day, 24 products, ending
// 2026-03-15).
ShopSize smallShop()
{
    ShopSize size;
    size.years = 1;
    size.saleLinesPerDay = 40;
    size.customers = 150;
    size.products = 24;
    size.suppliers = 3;
    size.staff = 3;
    size.cards = 3;
    size.reservationsPerDay = 4;
    size.lastDay = QDate(2026, 3, 15);
    return size;
}

// A read connection on a generated file for the length of a test.
class GeneratedFile
{
public:
    // Each object gets its own connection name from a fresh UUID, so a second GeneratedFile never
    // replaces the connection of another under the same name.
    explicit GeneratedFile(const QString &file)
        : m_name(u"generated-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(file);
        db.open();
    }
    ~GeneratedFile()
    {
        // Passing false fetches the connection without reopening it, and the temporary handle is
        // gone before removeDatabase runs, so no copy of it is still held when it is removed.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    QVariant value(const QString &sql, const QVariantList &params = {}) const
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        // A query that fails or returns no row records a non-fatal failure and yields an invalid
        // QVariant; count turns that into 0, but the test is already marked failed.
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
            return {};
        }
        return q.value(0);
    }
    qint64 count(const QString &sql, const QVariantList &params = {}) const
    {
        return value(sql, params).toLongLong();
    }

private:
    QString m_name;
};

// Counts customers whose balance is not opening balance plus sales plus purchases less receipts
// and payments with their discounts. COALESCE turns a customer with no rows in a table into 0; a
// NULL sum would make the comparison NULL and hide the row from the count.
const QString kBalanceOff = uR"(SELECT COUNT(*) FROM 고객 c WHERE c.현재미수금 <> c.초기미수금
    + COALESCE((SELECT SUM(s.합계금액) FROM 매출 s WHERE s.고객코드 = c.고객코드), 0)
    + COALESCE((SELECT SUM(p.합계금액) FROM 매입 p WHERE p.고객코드 = c.고객코드), 0)
    - COALESCE((SELECT SUM(r.수금액 + r.할인금액) FROM 수금 r WHERE r.고객코드 = c.고객코드), 0)
    - COALESCE((SELECT SUM(y.지불액 + y.할인금액) FROM 지불 y WHERE y.고객코드 = c.고객코드), 0))"_s;

// Counts customers whose points are not their opening points plus points earned on sales less
// points spent in receipts.
const QString kPointsOff = uR"(SELECT COUNT(*) FROM 고객 c WHERE c.현재포인트 <> c.초기포인트
    + COALESCE((SELECT SUM(s.포인트) FROM 매출 s WHERE s.고객코드 = c.고객코드), 0)
    - COALESCE((SELECT SUM(r.사용포인트) FROM 수금 r WHERE r.고객코드 = c.고객코드), 0))"_s;

// The placeholder takes the 비재고여부 value; called with 0, only stock-managed products are held to
// opening stock plus purchased less sold quantities.
const QString kStockOff = uR"(SELECT COUNT(*) FROM 상품 p WHERE p.비재고여부 = ? AND p.현재재고 <> p.초기재고
    + COALESCE((SELECT SUM(b.수량) FROM 매입 b WHERE b.상품코드 = p.상품코드), 0)
    - COALESCE((SELECT SUM(s.수량) FROM 매출 s WHERE s.상품코드 = p.상품코드), 0))"_s;

// A fingerprint of a database's business rows.
QStringList fingerprint(const GeneratedFile &f)
{
    // Each query sums or joins one table into one text, and the sum of 고객코드 × 매출코드 changes when a
    // sale moves to another customer, not only when amounts change.
    QStringList out;
    for (const QString &sql : {u"SELECT COUNT(*) || '/' || SUM(합계금액) || '/' || SUM(고객코드 * 매출코드) FROM 매출"_s,
                               u"SELECT COUNT(*) || '/' || SUM(수금액) || '/' || SUM(수수료) FROM 수금"_s,
                               u"SELECT COUNT(*) || '/' || SUM(지불액) FROM 지불"_s,
                               u"SELECT COUNT(*) || '/' || SUM(합계금액) FROM 매입"_s,
                               u"SELECT COUNT(*) || '/' || SUM(합계금액) FROM 예약"_s,
                               u"SELECT GROUP_CONCAT(고객명, ',') FROM 고객"_s})
        out << f.value(sql).toString();
    return out;
}

} // namespace

TEST(GeneratedShop, RunningTotalsAgreeWithTheRows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"shop.db"_s);
    ShopGenerator generator(smallShop());
    QString error;
    // An empty password is passed, so the plain QSQLITE connection below can read the file.
    ASSERT_TRUE(generator.generate(file, QString(), &error)) << error.toStdString();
    const ShopCounts &counts = generator.counts();
    GeneratedFile f(file);

    // The invariants hold, and they are not trivially true: money is owed,
    // points are held and stock has moved.
    EXPECT_EQ(f.count(kBalanceOff), 0);
    EXPECT_EQ(f.count(kPointsOff), 0);
    EXPECT_EQ(f.count(kStockOff, {0}), 0);
    // Customers of 고객구분 0 and of 고객구분 1 must both hold a positive balance.
    EXPECT_GT(f.count(u"SELECT COUNT(*) FROM 고객 WHERE 고객구분 = ? AND 현재미수금 > ?"_s, {0, 0}), 0);
    EXPECT_GT(f.count(u"SELECT COUNT(*) FROM 고객 WHERE 고객구분 = ? AND 현재미수금 > ?"_s, {1, 0}), 0);
    EXPECT_GT(f.count(u"SELECT COUNT(*) FROM 고객 WHERE 현재포인트 <> 초기포인트"_s), 0);
    EXPECT_GT(f.count(u"SELECT COUNT(*) FROM 상품 WHERE 비재고여부 = ? AND 현재재고 <> 초기재고"_s, {0}), 0);
    // Products that are not stock-managed never hold stock.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 상품 WHERE 비재고여부 = ? AND 현재재고 <> ?"_s, {1, 0}), 0);
    // No product may go below zero stock.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 상품 WHERE 현재재고 < ?"_s, {0}), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM pragma_foreign_key_check"_s), 0);

    // The counts it reports are the rows it wrote, about the size asked for.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 매출"_s), counts.sales);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 수금"_s), counts.receipts);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 지불"_s), counts.payments);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 매입"_s), counts.purchases);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 예약"_s), counts.reservations);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 고객 WHERE 고객구분 = ?"_s, {0}), counts.customers);
    // 151 against the 150 asked; the query above counts every 고객구분 0 row in the file.
    EXPECT_EQ(counts.customers, 151);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 상품 WHERE 상품코드 > ?"_s, {0}), 24);
    // 2025-03-16 to 2026-03-15 inclusive is 365 days, so the bounds are 365 × 40 × 8 / 10 = 11680
    // and 365 × 40 × 12 / 10 = 17520; multiplying before dividing keeps the integer arithmetic
    // exact.
    const qint64 days = QDate(2025, 3, 16).daysTo(QDate(2026, 3, 15)) + 1;
    EXPECT_GT(counts.sales, days * 40 * 8 / 10);
    EXPECT_LT(counts.sales, days * 40 * 12 / 10);
    EXPECT_GT(counts.receipts, counts.sales / 3);
    EXPECT_GT(counts.purchases, 0);
    EXPECT_GT(counts.payments, 0);
    EXPECT_GT(counts.reservations, days * 2);

    // Dates span the year up to the last day; reservations run two weeks on.
    EXPECT_EQ(f.value(u"SELECT MIN(매출일자) FROM 매출"_s).toString(), u"2025-03-16"_s);
    EXPECT_EQ(f.value(u"SELECT MAX(매출일자) FROM 매출"_s).toString(), u"2026-03-15"_s);
    // 2026-03-29 is fourteen days after the last sale day.
    EXPECT_EQ(f.value(u"SELECT MAX(예약일자) FROM 예약"_s).toString(), u"2026-03-29"_s);
    // Ten characters fit YYYY-MM-DD and five fit HH:MM, so every sale row carries a complete date
    // and time.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 매출 WHERE LENGTH(매출일자) <> ? OR LENGTH(접수시간) <> ?"_s, {10, 5}), 0);

    // Rows as the record classes write them.
    // Money in whole ten-thousandths: the line's total is its quantity at
    // its price less the discount.
    {
        QSqlQuery q(f.db());
        ASSERT_TRUE(q.exec(u"SELECT 매출코드, 수량, 단가, 할인금액, 합계금액 FROM 매출"_s));
        qint64 wrong = 0;
        while (q.next()) {
            // fromDouble yields no value when the product cannot be held, and Money::max() then
            // makes the row mismatch instead of passing unnoticed.
            const Money expected = Money::fromDouble(q.value(1).toDouble() * q.value(2).toDouble()).value_or(Money::max())
                                   - Money::fromVariant(q.value(3));
            // The stored total must also be an integer column value, not a real.
            if (Money::fromVariant(q.value(4)) != expected || q.value(4).typeId() != QMetaType::LongLong)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // A receipt tied to a sale (매출코드 other than 0) must name a sale of the same customer.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 수금 r WHERE r.매출코드 <> ? AND NOT EXISTS "
                      u"(SELECT 1 FROM 매출 s WHERE s.매출코드 = r.매출코드 AND s.고객코드 = r.고객코드)"_s,
                      {0}),
              0);
    // A points receipt spends one point a won.
    {
        QSqlQuery q(f.db());
        ASSERT_TRUE(q.prepare(u"SELECT 사용포인트, 수금액 FROM 수금 WHERE 수금구분 = ?"_s));
        q.addBindValue(2);
        ASSERT_TRUE(q.exec());
        qint64 wrong = 0;
        while (q.next()) {
            if (Money::fromWon(q.value(0).toLongLong()) != Money::fromVariant(q.value(1)))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // SQLite compares the two conditions as 0 or 1, so a row counts when 수금구분 is 1 without a card,
    // or a card is set on another kind.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 수금 WHERE (수금구분 = ?) <> (카드코드 <> ?)"_s, {1, 0}), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 고객 WHERE 고객명 IS NULL OR 메모 IS NULL OR 바코드 IS NULL "
                      u"OR 전화번호6 IS NULL OR 등록자리 IS NULL"_s),
              0);
    EXPECT_EQ(f.value(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {u"DBVer"_s}).toString(), QString::number(kCurrentSchemaVersion));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM 사용자정보"_s), 1);
}

TEST(GeneratedShop, TheSameSeedGivesTheSameShop)
{
    QTemporaryDir dir;
    ShopSize size = smallShop();
    size.years = 1;
    size.saleLinesPerDay = 10;
    QStringList prints;
    // Seeds 7, 7 and 8 give files shop0, shop1 and shop2, named by how many prints exist before
    // each run.
    for (std::uint32_t seed : {7u, 7u, 8u}) {
        size.seed = seed;
        const QString file = dir.filePath(u"shop%1.db"_s.arg(prints.size()));
        QString error;
        ASSERT_TRUE(ShopGenerator(size).generate(file, QString(), &error)) << error.toStdString();
        GeneratedFile f(file);
        prints << fingerprint(f).join(u'\n');
    }
    EXPECT_EQ(prints[0], prints[1]);
    EXPECT_NE(prints[0], prints[2]);
}

TEST(GeneratedShop, SizesStretchToTheAskedNumberOfSaleLines)
{
    // The test pins the per-day rate for a requested total, and a request of zero is raised to one
    // line a day.
    EXPECT_EQ(ShopSize::withSaleLines(1'000'000).saleLinesPerDay, 548);
    EXPECT_EQ(ShopSize::withSaleLines(1'000'000, 2).saleLinesPerDay, 1369);
    EXPECT_EQ(ShopSize::withSaleLines(0).saleLinesPerDay, 1);
    // An existing file is never overwritten.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"shop.db"_s);
    ShopSize tiny = smallShop();
    tiny.saleLinesPerDay = 1;
    ASSERT_TRUE(ShopGenerator(tiny).generate(file, QString()));
    QString error;
    // Generating onto the file just written is refused with an error text.
    EXPECT_FALSE(ShopGenerator(tiny).generate(file, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
}
