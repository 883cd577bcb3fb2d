/*
 * Recomputes every party balance, party point total and stocked product quantity from the
 * transaction tables, and reports each value the master rows disagree with. Mismatches reads the
 * master rows into hashes keyed by code and starts each expected total at its opening value. It
 * then adds or subtracts each sale, purchase, receipt and payment row, compares the results in
 * code order, and appends ExactInSql's findings. ExactInSql checks the storage type of every money
 * column and lets the engine redo the balance and point sums itself. TotalsHold wraps the list for
 * GoogleTest, and any failed query becomes a line of its own.
 */
#include "tests/testkit/InvariantCheck.h"

#include "engine/DbEngine.h"

#include "records/Money.h"
#include "records/modSchema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Opening and current values as stored; the expected fields start at the opening values and
// collect each transaction row.
struct PartyTotals {
    Money balanceBegin;
    Money balanceNow;
    qint64 pointBegin = 0;
    qint64 pointNow = 0;
    Money expectedBalance;
    qint64 expectedPoint = 0;
};

// managed is false for products whose 비재고여부 is nonzero, and the final comparison skips those.
struct ProductTotals {
    bool managed = false;
    double stockBegin = 0;
    double stockNow = 0;
    double expectedStock = 0;
};

// Runs a query and hands each row to `row`; a failed query is a mismatch
// of its own, so a broken check never passes silently.
template<typename Fn>
void eachRow(const QSqlDatabase &db, const QString &sql, QStringList &out, Fn row)
{
    // Every row is read once, front to back.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        out << u"query failed: "_s + sql + u": "_s + q.lastError().text();
        return;
    }
    while (q.next())
        row(q);
}

bool isNull(const QSqlQuery &q, int n)
{
    return q.value(n).isNull();
}

bool sameStock(double a, double b)
{
    // The tolerance is relative and never smaller than 1e-6. For example, 1000 against 1000.0005
    // differ by 0.0005, within 1e-6 × 1000 = 0.001, so they count as equal.
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

} // namespace

namespace InvariantCheck {

QStringList ExactInSql(const QSqlDatabase &db)
{
    QStringList out;
    // Money held as anything but an integer of ten-thousandths would be
    // summed by the engine in floating point.
    for (const Schema::MoneyColumns &money : Schema::mainMoneyColumns()) {
        for (const QString &column : money.columns) {
            // The server's column type is BIGINT itself; SQLite keeps a type per value.
            const QString type = DbEngine::isServer(db) ? u"pg_typeof("_s + column + u")::text"_s
                                                        : u"typeof("_s + column + u")"_s;
            const QString integer = DbEngine::isServer(db) ? u"'bigint'"_s : u"'integer'"_s;
            // The aggregate always yields one row: a zero count adds nothing, and otherwise MIN of
            // the type names gives one offending type to show.
            eachRow(db,
                    u"SELECT COUNT(*), MIN("_s + type + u") FROM "_s + money.table + u" WHERE "_s + type + u" <> "_s
                        + integer,
                    out, [&](const QSqlQuery &q) {
                        if (q.value(0).toLongLong() > 0)
                            out << u"%1.%2: %3 rows hold a %4"_s.arg(money.table, column)
                                       .arg(q.value(0).toLongLong())
                                       .arg(q.value(1).toString());
                    });
        }
    }
    // Builds a subquery tied to the outer customer c; COALESCE makes a customer with no rows in
    // the table add 0 rather than NULL, which would null the whole sum.
    const auto sumOf = [](const QString &expression, const QString &table) {
        return u"COALESCE((SELECT SUM("_s + expression + u") FROM "_s + table + u" t WHERE t.고객코드 = c.고객코드), 0)"_s;
    };
    const QString balance = u"c.초기미수금 + "_s + sumOf(u"합계금액"_s, u"매출"_s) + u" + "_s + sumOf(u"합계금액"_s, u"매입"_s)
                            + u" - "_s + sumOf(u"수금액 + 할인금액"_s, u"수금"_s) + u" - "_s
                            + sumOf(u"지불액 + 할인금액"_s, u"지불"_s);
    const QString points = u"c.초기포인트 + "_s + sumOf(u"포인트"_s, u"매출"_s) + u" - "_s + sumOf(u"사용포인트"_s, u"수금"_s);
    // The balance and point expressions are repeated in the WHERE clause. A row whose comparison
    // comes out NULL is not selected here, and Mismatches reports null master columns separately.
    eachRow(db,
            u"SELECT 고객코드, 현재미수금, "_s + balance + u", 현재포인트, "_s + points + u" FROM 고객 c WHERE NOT (현재미수금 = "_s
                + balance + u") OR NOT (현재포인트 = "_s + points + u") ORDER BY 고객코드"_s,
            out, [&](const QSqlQuery &q) {
                out << u"고객 %1 in SQL: 현재미수금 %2 = %3, 현재포인트 %4 = %5 is false"_s.arg(q.value(0).toString(),
                                                                                        q.value(1).toString(),
                                                                                        q.value(2).toString(),
                                                                                        q.value(3).toString(),
                                                                                        q.value(4).toString());
            });
    return out;
}

QStringList Mismatches(const QSqlDatabase &db)
{
    QStringList out;
    QHash<int, PartyTotals> parties;
    QHash<int, ProductTotals> products;

    eachRow(db, u"SELECT 고객코드, 초기미수금, 현재미수금, 초기포인트, 현재포인트 FROM 고객"_s, out,
            [&](const QSqlQuery &q) {
                const int code = q.value(0).toInt();
                // n counts the columns of the SELECT, 1 to 4, and these numbers appear in the
                // message.
                for (int n = 1; n <= 4; ++n) {
                    if (isNull(q, n))
                        out << u"고객 %1: column %2 is Null"_s.arg(code).arg(n);
                }
                PartyTotals t;
                t.balanceBegin = Money::fromVariant(q.value(1));
                t.balanceNow = Money::fromVariant(q.value(2));
                t.pointBegin = q.value(3).toLongLong();
                t.pointNow = q.value(4).toLongLong();
                t.expectedBalance = t.balanceBegin;
                t.expectedPoint = t.pointBegin;
                parties.insert(code, t);
            });
    eachRow(db, u"SELECT 상품코드, 비재고여부, 초기재고, 현재재고 FROM 상품"_s, out, [&](const QSqlQuery &q) {
        ProductTotals t;
        t.managed = q.value(1).toInt() == 0;
        t.stockBegin = q.value(2).toDouble();
        t.stockNow = q.value(3).toDouble();
        t.expectedStock = t.stockBegin;
        products.insert(q.value(0).toInt(), t);
    });

    // Returns a pointer into the hash, which stays valid because nothing is inserted after the
    // master rows are read. A missing code is reported and yields null, so that row adds nothing.
    auto party = [&](const QString &table, int rowCode, int code) -> PartyTotals * {
        const auto it = parties.find(code);
        if (it == parties.end()) {
            out << u"%1 %2 refers to missing 고객 %3"_s.arg(table).arg(rowCode).arg(code);
            return nullptr;
        }
        return &*it;
    };
    auto product = [&](const QString &table, int rowCode, int code) -> ProductTotals * {
        const auto it = products.find(code);
        if (it == products.end()) {
            out << u"%1 %2 refers to missing 상품 %3"_s.arg(table).arg(rowCode).arg(code);
            return nullptr;
        }
        return &*it;
    };

    // A sale adds its total to the balance and its points to the points, and takes its quantity
    // out of stock. For example, 초기미수금 100, one sale of 50 and one receipt of 30 with a discount
    // of 5 give an expected balance of 100 + 50 − 35 = 115.
    eachRow(db, u"SELECT 매출코드, 고객코드, 상품코드, 수량, 합계금액, 포인트 FROM 매출"_s, out,
            [&](const QSqlQuery &q) {
                const int row = q.value(0).toInt();
                if (PartyTotals *p = party(u"매출"_s, row, q.value(1).toInt())) {
                    p->expectedBalance += Money::fromVariant(q.value(4));
                    p->expectedPoint += q.value(5).toLongLong();
                }
                if (ProductTotals *p = product(u"매출"_s, row, q.value(2).toInt()))
                    p->expectedStock -= q.value(3).toDouble();
            });
    // A purchase also adds its total to the balance, as the formula in the header states, and adds
    // its quantity to stock.
    eachRow(db, u"SELECT 매입코드, 고객코드, 상품코드, 수량, 합계금액 FROM 매입"_s, out,
            [&](const QSqlQuery &q) {
                const int row = q.value(0).toInt();
                if (PartyTotals *p = party(u"매입"_s, row, q.value(1).toInt()))
                    p->expectedBalance += Money::fromVariant(q.value(4));
                if (ProductTotals *p = product(u"매입"_s, row, q.value(2).toInt()))
                    p->expectedStock += q.value(3).toDouble();
            });
    // A receipt lowers the balance by amount plus discount, and the points by the points it used.
    eachRow(db, u"SELECT 수금코드, 고객코드, 수금액, 할인금액, 사용포인트 FROM 수금"_s, out,
            [&](const QSqlQuery &q) {
                if (PartyTotals *p = party(u"수금"_s, q.value(0).toInt(), q.value(1).toInt())) {
                    p->expectedBalance -= Money::fromVariant(q.value(2)) + Money::fromVariant(q.value(3));
                    p->expectedPoint -= q.value(4).toLongLong();
                }
            });
    eachRow(db, u"SELECT 지불코드, 고객코드, 지불액, 할인금액 FROM 지불"_s, out, [&](const QSqlQuery &q) {
        if (PartyTotals *p = party(u"지불"_s, q.value(0).toInt(), q.value(1).toInt()))
            p->expectedBalance -= Money::fromVariant(q.value(2)) + Money::fromVariant(q.value(3));
    });

    // QHash order is unspecified, so the codes are sorted to give the same report order on every
    // run.
    QList<int> codes = parties.keys();
    std::sort(codes.begin(), codes.end());
    for (int code : codes) {
        // The key was just taken from the hash, so operator[] finds it and inserts nothing.
        const PartyTotals &t = parties[code];
        if (t.balanceNow != t.expectedBalance)
            out << u"고객 %1: 현재미수금 %2, recomputed %3"_s.arg(code).arg(t.balanceNow.toString(),
                                                                       t.expectedBalance.toString());
        if (t.pointNow != t.expectedPoint)
            out << u"고객 %1: 현재포인트 %2, recomputed %3"_s.arg(code).arg(t.pointNow).arg(t.expectedPoint);
    }
    // The SQL findings come after the party lines and before the product lines.
    out << ExactInSql(db);
    codes = products.keys();
    std::sort(codes.begin(), codes.end());
    for (int code : codes) {
        const ProductTotals &t = products[code];
        // Seventeen significant digits show differences too small for the default formatting to
        // reveal.
        if (t.managed && !sameStock(t.stockNow, t.expectedStock))
            out << u"상품 %1: 현재재고 %2, recomputed %3"_s.arg(code).arg(t.stockNow, 0, 'g', 17).arg(
                       t.expectedStock, 0, 'g', 17);
    }
    return out;
}

::testing::AssertionResult TotalsHold(const QSqlDatabase &db)
{
    const QStringList mismatches = Mismatches(db);
    if (mismatches.isEmpty())
        return ::testing::AssertionSuccess();
    // Each mismatch goes on its own indented line under one heading.
    return ::testing::AssertionFailure() << "running totals out of step:\n  "
                                         << mismatches.join(u"\n  "_s).toStdString();
}

}
