// The record classes on a shop of realistic size: one counter step of the
// sales grid through CSale, CClient and CProduct, the same writes made
// directly with prepared statements (the floor the record code is held
// against), a customer look-up, and the recompute of the three running
// totals over the whole database. Each runs on both engines: the SQLite file
// of a stand-alone workstation (".../sqlite") and the same shop on a
// PostgreSQL server reached over TCP on 127.0.0.1 (".../server").
//
// The shop is generated once into a cache file under the temporary folder,
// named by its size and seed, and copied into a scratch folder for each run
// so that the lines a run adds never reach the cache. For the server a
// private cluster is started, and the shop moved onto it as the setup tool
// moves a shop (bench/benchkit/ServerShop); it is stopped at the end.
//
// Sizes: NURIBIT_BENCH_SALE_LINES stretches the default shop (five years of
// about 300 sale lines a day, 5,000 customers, 300 products) to about that
// many sale lines. The server gets the last year of such a shop (the move
// of five years takes minutes; see ServerShop::shopFile).

#include "bench/benchkit/BenchRun.h"
#include "bench/benchkit/ServerShop.h"
#include "bench/shopgen/ShopCache.h"
#include "bench/shopgen/ShopGenerator.h"
#include "platform/Clock.h"
#include "records/CClient.h"
#include "records/CProduct.h"
#include "records/CSale.h"
#include "engine/DbEngine.h"
#include "records/Money.h"
#include "records/AdoConnection.h"
#include "records/modRecordIO.h"
#include "records/modSchema.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::string_literals;

namespace {

QString g_unexpectedBox;


// ---- the shop ---------------------------------------------------------------

enum Engine { kSqlite, kServer, kEngines };
const char *const kEngineNames[kEngines] = {"sqlite", "server"};

struct Shop {
    QTemporaryDir dir;
    QString file;
    QSqlDatabase cn;              // the shop's main database on its engine
    bool ok = false;
    std::vector<int> customers;   // sales customers, walk-in included
    std::vector<int> products;    // without the built-in row
    qint64 saleLines = 0;
    QString error;
};

bool readCodes(const QSqlDatabase &cn, const QString &sql, std::vector<int> &codes, QString &error)
{
    QSqlQuery q(cn);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        error = q.lastError().text();
        return false;
    }
    while (q.next())
        codes.push_back(q.value(0).toInt());
    return true;
}

// What the benchmarks pick from: the shop's customers and products, and its
// size.
bool readShop(Shop &shop)
{
    if (!readCodes(shop.cn, u"SELECT 고객코드 FROM 고객 WHERE 고객구분 = 0 ORDER BY 고객코드"_s, shop.customers,
                   shop.error)
        || !readCodes(shop.cn, u"SELECT 상품코드 FROM 상품 WHERE 상품코드 > 0 ORDER BY 상품코드"_s, shop.products,
                      shop.error))
        return false;
    QSqlQuery q(shop.cn);
    if (!q.exec(u"SELECT COUNT(*) FROM 매출"_s) || !q.next()) {
        shop.error = q.lastError().text();
        return false;
    }
    shop.saleLines = q.value(0).toLongLong();
    if (shop.customers.empty() || shop.products.empty()) {
        shop.error = u"the shop has no customers or no products"_s;
        return false;
    }
    shop.ok = true;
    return true;
}

// Copies the cache into a scratch folder (the cache is a closed file that
// nothing else writes) and opens it as the program opens its main database.
bool openShop(Shop &shop, const QString &cache)
{
    if (!shop.dir.isValid()) {
        shop.error = u"no scratch folder"_s;
        return false;
    }
    shop.file = shop.dir.path() + u"/dbMain.db"_s;
    return ShopCache::open(shop.cn, u"main"_s, cache, shop.file, &shop.error) && readShop(shop);
}

// The shop moved onto the server, opened as a network installation opens it.
bool openServerShop(Shop &shop, ServerShop &server)
{
    if (!server.ok()) {
        shop.error = server.error();
        return false;
    }
    if (!server.open(shop.cn, u"main-server"_s)) {
        shop.error = u"cannot open the shop on the server"_s;
        return false;
    }
    return readShop(shop);
}

Shop g_shops[kEngines];

// The shop of the benchmark's engine, made the program's main database;
// null, the benchmark skipped, when that engine's shop could not be made.
const Shop *shopOf(benchmark::State &state, int engine)
{
    const Shop &shop = g_shops[engine];
    if (!shop.ok) {
        state.SkipWithError(("no shop on this engine: " + shop.error.toStdString()).c_str());
        return nullptr;
    }
    g_cnMain = shop.cn;
    return &shop;
}

// The same customers and products for both kinds of counter step.
struct Picker {
    explicit Picker(const Shop &shop)
        : m_shop(shop)
    {
    }
    int customer() { return m_shop.customers[pick(m_shop.customers.size())]; }
    int product() { return m_shop.products[pick(m_shop.products.size())]; }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng); }
    const Shop &m_shop;
    std::mt19937 m_rng{20260315};
};

// Time per step of the floor and of the counter step on each engine, for
// the ratios the counter step reports.
double g_floorSeconds[kEngines] = {};
std::int64_t g_floorSteps[kEngines] = {};
double g_stepSeconds[kEngines] = {};
std::int64_t g_stepSteps[kEngines] = {};

void addShopCounters(benchmark::State &state, const Shop &shop)
{
    state.counters["sale_lines"] = double(shop.saleLines);
    state.counters["customers"] = double(shop.customers.size());
}

// ---- the counter step through the record classes -----------------------------

// What the sales grid does when a product is picked on its blank row: the
// new line is inserted (AutoFillNewRow), then the picked product, its
// quantity, price, total and points are saved cell by cell.
bool counterStep(CSale &sale, CProduct &product, int customer, int productCode, const QString &day)
{
    sale.setFldCCode(customer);
    sale.setFldPCode(0);
    sale.setFldSaleType(g_lDefaultSaleType);
    sale.setFldSaleDay(day);
    sale.setFldSaleTime(QString());
    if (!sale.Save(true))
        return false;
    const int line = sale.fldCode();

    QVariant value = productCode;
    if (!sale.EditCol(line, u"상품코드"_s, value))
        return false;
    const double quantity = 1;
    value = quantity;
    if (!sale.EditCol(line, u"수량"_s, value))
        return false;
    const double price = product.GetPrice(productCode, true);
    value = price;
    if (!sale.EditCol(line, u"단가"_s, value))
        return false;
    const double discount = 0;
    value = quantity * price - discount;
    if (!sale.EditCol(line, u"합계금액"_s, value))
        return false;
    value = product.GetPoint(productCode);
    return sale.EditCol(line, u"포인트"_s, value);
}

void BM_CounterStep(benchmark::State &state, int engine)
{
    const Shop *shop = shopOf(state, engine);
    if (!shop)
        return;
    Picker picker(*shop);
    CSale sale;
    CProduct product;
    const QString day = RecordIO::TodayStamp();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!counterStep(sale, product, picker.customer(), picker.product(), day)) {
            if (!SkipOnBox(state, g_unexpectedBox))
                state.SkipWithError("the counter step failed");
            break;
        }
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (SkipOnBox(state, g_unexpectedBox) || state.error_occurred())
        return;
    g_stepSeconds[engine] += spent.count();
    g_stepSteps[engine] += state.iterations();
    if (g_floorSteps[engine] > 0 && state.iterations() > 0)
        state.counters["x_floor"] = (spent.count() / double(state.iterations()))
                                    / (g_floorSeconds[engine] / double(g_floorSteps[engine]));
    addShopCounters(state, *shop);
}

// ---- the same writes straight on the engine ----------------------------------

class FloorStep
{
public:
    explicit FloorStep(const QSqlDatabase &cn)
        : m_cn(cn)
    {
    }

    bool prepare(QString &error)
    {
        const QString lineUpdate = u"UPDATE 매출 SET 최종수정일 = ?, %1 = ? WHERE 매출코드 = ?"_s;
        for (const QString &sql : DbEngine::unitBeginStatements(m_cn))
            m_begin.push_back(Control{sql});
        for (Control &c : m_begin) {
            if (!control(c, error))
                return false;
        }
        return control(m_commit, error)
               && prepared(m_insert,
                           u"INSERT INTO 매출 (매출등록일자, 접수시간, 등록자리, 최종수정일, 매출일자, 고객코드, "
                           u"상품코드, 수량, 단가, 할인금액, 합계금액, 판매구분, 담당자, 판매완료, 포인트, 메모) "
                           u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                           error)
               && prepared(m_setProduct, lineUpdate.arg(u"상품코드"_s), error)
               && prepared(m_setQuantity, lineUpdate.arg(u"수량"_s), error)
               && prepared(m_setPrice, lineUpdate.arg(u"단가"_s), error)
               && prepared(m_setTotal, lineUpdate.arg(u"합계금액"_s), error)
               && prepared(m_setPoint, lineUpdate.arg(u"포인트"_s), error)
               && prepared(m_postStock,
                           u"UPDATE 상품 SET 현재재고 = 현재재고 + ? WHERE 상품코드 = ? AND 비재고여부 = 0"_s, error)
               && prepared(m_postBalance, u"UPDATE 고객 SET 현재미수금 = 현재미수금 + ? WHERE 고객코드 = ?"_s, error)
               && prepared(m_postPoint, u"UPDATE 고객 SET 현재포인트 = 현재포인트 + ? WHERE 고객코드 = ?"_s, error)
               && prepared(m_price, u"SELECT 판매단가 FROM 상품 WHERE 상품코드 = ?"_s, error)
               && prepared(m_point, u"SELECT 포인트 FROM 상품 WHERE 상품코드 = ?"_s, error);
    }

    // The insert, then per column the line's update with the postings the
    // change causes, each in a unit of its own; the floor knows the line it
    // has just written, so it reads nothing back.
    bool run(int customer, int productCode, const QString &day, QString &error)
    {
        const QString now = RecordIO::NowStamp();
        const QString time = Clock::now().toString(u"HH:mm"_s);
        if (!unit([&] {
                return exec(m_insert, {RecordIO::TodayStamp(), time, g_sTerminalNo, now, day, customer, 0, 0.0, 0.0,
                                       Money().toVariant(), Money().toVariant(), g_lDefaultSaleType, 0, 0, 0, u""_s},
                            error);
            }, error))
            return false;
        const QVariant line = DbEngine::insertedKey(m_cn, m_insert);

        if (!unit([&] { return exec(m_setProduct, {RecordIO::NowStamp(), productCode, line}, error); }, error))
            return false;
        const double quantity = 1;
        if (!unit([&] {
                return exec(m_postStock, {-quantity, productCode}, error)
                       && exec(m_setQuantity, {RecordIO::NowStamp(), quantity, line}, error);
            }, error))
            return false;
        double price = 0;
        if (!scalar(m_price, productCode, price, error)
            || !unit([&] { return exec(m_setPrice, {RecordIO::NowStamp(), price, line}, error); }, error))
            return false;
        const Money total = Money::fromDouble(std::round(quantity * price)).value_or(Money());
        if (!unit([&] {
                return (total.isZero() || exec(m_postBalance, {total.toVariant(), customer}, error))
                       && exec(m_setTotal, {RecordIO::NowStamp(), total.toVariant(), line}, error);
            }, error))
            return false;
        double point = 0;
        if (!scalar(m_point, productCode, point, error))
            return false;
        const int points = int(point);
        return unit([&] {
            return (points == 0 || exec(m_postPoint, {points, customer}, error))
                   && exec(m_setPoint, {RecordIO::NowStamp(), points, line}, error);
        }, error);
    }

private:
    // The statements that open and end a unit: kept prepared on SQLite; the
    // server prepares only data statements, so there BEGIN and COMMIT run as
    // their text, as the write units run them.
    struct Control {
        QString sql;
        QSqlQuery q{};
        bool prepared = false;
    };

    bool control(Control &c, QString &error)
    {
        c.prepared = !DbEngine::isServer(m_cn) || c.sql.startsWith(u"SELECT"_s);
        if (c.prepared)
            return prepared(c.q, c.sql, error);
        c.q = QSqlQuery(m_cn);
        return true;
    }

    static bool run(Control &c, QString &error)
    {
        if (c.prepared ? c.q.exec() : c.q.exec(c.sql))
            return true;
        error = c.q.lastError().text() + u": "_s + c.sql;
        return false;
    }

    bool prepared(QSqlQuery &q, const QString &sql, QString &error)
    {
        q = QSqlQuery(m_cn);
        if (q.prepare(sql))
            return true;
        error = q.lastError().text() + u": "_s + sql;
        return false;
    }

    static bool exec(QSqlQuery &q, std::initializer_list<QVariant> values, QString &error)
    {
        int i = 0;
        for (const QVariant &v : values)
            q.bindValue(i++, v);
        if (q.exec())
            return true;
        error = q.lastError().text() + u": "_s + q.lastQuery();
        return false;
    }

    bool scalar(QSqlQuery &q, int code, double &value, QString &error)
    {
        if (!exec(q, {code}, error))
            return false;
        value = q.next() ? q.value(0).toDouble() : 0;
        q.finish();
        return true;
    }

    template<typename Fn>
    bool unit(Fn writes, QString &error)
    {
        bool begun = true;
        for (Control &c : m_begin)
            begun = begun && run(c, error);
        if (begun && writes() && run(m_commit, error))
            return true;
        QSqlQuery(m_cn).exec(u"ROLLBACK"_s);
        return false;
    }

    QSqlDatabase m_cn;
    std::vector<Control> m_begin;
    Control m_commit{u"COMMIT"_s};
    QSqlQuery m_insert;
    QSqlQuery m_setProduct, m_setQuantity, m_setPrice, m_setTotal, m_setPoint;
    QSqlQuery m_postStock, m_postBalance, m_postPoint;
    QSqlQuery m_price, m_point;
};

void BM_CounterStepFloor(benchmark::State &state, int engine)
{
    const Shop *shop = shopOf(state, engine);
    if (!shop)
        return;
    Picker picker(*shop);
    FloorStep step(shop->cn);
    QString error;
    if (!step.prepare(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString day = RecordIO::TodayStamp();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!step.run(picker.customer(), picker.product(), day, error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (state.error_occurred())
        return;
    g_floorSeconds[engine] += spent.count();
    g_floorSteps[engine] += state.iterations();
    addShopCounters(state, *shop);
}

// ---- a customer look-up -------------------------------------------------------

void BM_FindClient(benchmark::State &state, int engine)
{
    const Shop *shop = shopOf(state, engine);
    if (!shop)
        return;
    Picker picker(*shop);
    CClient client;
    for (auto _ : state) {
        client.setFldCode(picker.customer());
        if (!client.Find()) {
            if (!SkipOnBox(state, g_unexpectedBox))
                state.SkipWithError("a stored customer was not found");
            break;
        }
        benchmark::DoNotOptimize(client.fldName());
    }
    if (!SkipOnBox(state, g_unexpectedBox))
        addShopCounters(state, *shop);
}

// ---- the running totals recomputed ----------------------------------------------

// Money is stored in whole ten-thousandths: the engine sums it exactly.
QString unitsOf(const QString &column)
{
    return u"COALESCE("_s + column + u", 0)"_s;
}

struct PartyTotals {
    qint64 storedUnits = 0;
    qint64 expectedUnits = 0;
    qint64 storedPoints = 0;
    qint64 expectedPoints = 0;
};

struct StockTotals {
    double stored = 0;
    double expected = 0;
};

// Runs a grouped query and hands each row on; a failed query fails the
// whole recompute.
template<typename Fn>
bool eachRow(const QString &sql, QString &error, Fn row)
{
    QSqlQuery q(g_cnMain);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        error = q.lastError().text() + u": "_s + sql;
        return false;
    }
    while (q.next())
        row(q);
    return true;
}

// The three running totals recomputed from grouped sums of the
// transaction tables and compared with the stored ones:
//   현재미수금 = 초기미수금 + Σ매출.합계금액 + Σ매입.합계금액
//                - Σ(수금.수금액 + 할인금액) - Σ(지불.지불액 + 할인금액)
//   현재포인트 = 초기포인트 + Σ매출.포인트 - Σ수금.사용포인트
//   현재재고   = 초기재고 + Σ매입.수량 - Σ매출.수량 (stock-managed products)
// Returns the number of totals out of step, -1 when a query failed.
qint64 recomputeInvariants(QString &error)
{
    QHash<int, PartyTotals> parties;
    QHash<int, StockTotals> stock;
    qint64 orphans = 0;
    auto party = [&](int code) -> PartyTotals * {
        const auto it = parties.find(code);
        if (it == parties.end()) {
            ++orphans;
            return nullptr;
        }
        return &*it;
    };
    const bool read =
        eachRow(u"SELECT 고객코드, "_s + unitsOf(u"초기미수금"_s) + u", "_s + unitsOf(u"현재미수금"_s)
                    + u", COALESCE(초기포인트, 0), COALESCE(현재포인트, 0) FROM 고객"_s,
                error,
                [&](const QSqlQuery &q) {
                    PartyTotals &t = parties[q.value(0).toInt()];
                    t.expectedUnits = q.value(1).toLongLong();
                    t.storedUnits = q.value(2).toLongLong();
                    t.expectedPoints = q.value(3).toLongLong();
                    t.storedPoints = q.value(4).toLongLong();
                })
        && eachRow(u"SELECT 고객코드, SUM("_s + unitsOf(u"합계금액"_s)
                       + u"), SUM(COALESCE(포인트, 0)) FROM 매출 GROUP BY 고객코드"_s,
                   error,
                   [&](const QSqlQuery &q) {
                       if (PartyTotals *t = party(q.value(0).toInt())) {
                           t->expectedUnits += q.value(1).toLongLong();
                           t->expectedPoints += q.value(2).toLongLong();
                       }
                   })
        && eachRow(u"SELECT 고객코드, SUM("_s + unitsOf(u"합계금액"_s) + u") FROM 매입 GROUP BY 고객코드"_s, error,
                   [&](const QSqlQuery &q) {
                       if (PartyTotals *t = party(q.value(0).toInt()))
                           t->expectedUnits += q.value(1).toLongLong();
                   })
        && eachRow(u"SELECT 고객코드, SUM("_s + unitsOf(u"수금액"_s) + u" + "_s + unitsOf(u"할인금액"_s)
                       + u"), SUM(COALESCE(사용포인트, 0)) FROM 수금 GROUP BY 고객코드"_s,
                   error,
                   [&](const QSqlQuery &q) {
                       if (PartyTotals *t = party(q.value(0).toInt())) {
                           t->expectedUnits -= q.value(1).toLongLong();
                           t->expectedPoints -= q.value(2).toLongLong();
                       }
                   })
        && eachRow(u"SELECT 고객코드, SUM("_s + unitsOf(u"지불액"_s) + u" + "_s + unitsOf(u"할인금액"_s)
                       + u") FROM 지불 GROUP BY 고객코드"_s,
                   error,
                   [&](const QSqlQuery &q) {
                       if (PartyTotals *t = party(q.value(0).toInt()))
                           t->expectedUnits -= q.value(1).toLongLong();
                   })
        && eachRow(u"SELECT 상품코드, COALESCE(초기재고, 0), COALESCE(현재재고, 0) FROM 상품 WHERE 비재고여부 = 0"_s,
                   error,
                   [&](const QSqlQuery &q) {
                       StockTotals &t = stock[q.value(0).toInt()];
                       t.expected = q.value(1).toDouble();
                       t.stored = q.value(2).toDouble();
                   })
        && eachRow(u"SELECT 상품코드, SUM(COALESCE(수량, 0)) FROM 매입 GROUP BY 상품코드"_s, error,
                   [&](const QSqlQuery &q) {
                       const auto it = stock.find(q.value(0).toInt());
                       if (it != stock.end())
                           it->expected += q.value(1).toDouble();
                   })
        && eachRow(u"SELECT 상품코드, SUM(COALESCE(수량, 0)) FROM 매출 GROUP BY 상품코드"_s, error,
                   [&](const QSqlQuery &q) {
                       const auto it = stock.find(q.value(0).toInt());
                       if (it != stock.end())
                           it->expected -= q.value(1).toDouble();
                   });
    if (!read)
        return -1;

    qint64 mismatches = orphans;
    for (const PartyTotals &t : std::as_const(parties)) {
        if (t.storedUnits != t.expectedUnits)
            ++mismatches;
        if (t.storedPoints != t.expectedPoints)
            ++mismatches;
    }
    for (const StockTotals &t : std::as_const(stock)) {
        if (std::fabs(t.stored - t.expected) > 1e-9 * std::max({1.0, std::fabs(t.stored), std::fabs(t.expected)}))
            ++mismatches;
    }
    return mismatches;
}

void BM_RecomputeInvariants(benchmark::State &state, int engine)
{
    const Shop *shop = shopOf(state, engine);
    if (!shop)
        return;
    qint64 mismatches = 0;
    for (auto _ : state) {
        QString error;
        mismatches = recomputeInvariants(error);
        if (mismatches < 0) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    if (mismatches < 0)
        return;
    // The counter steps above must have kept every total in step.
    state.counters["mismatches"] = double(mismatches);
    if (mismatches > 0) {
        state.SkipWithError("running totals out of step with the rows");
        return;
    }
    addShopCounters(state, *shop);
}

}

int main(int argc, char **argv)
{
    // Any box during a step means the step did not go as it should.
    BenchRun run(argc, argv, &g_unexpectedBox, vbNo);
    const QString &cache = run.cache();
    if (cache.isEmpty())
        return 1;
    Shop &shop = g_shops[kSqlite];
    if (!openShop(shop, cache)) {
        std::fprintf(stderr, "cannot open the shop: %s\n", qPrintable(shop.error));
        return 1;
    }
    // The server's benchmarks fail with the reason when it cannot be made;
    // SQLite's run all the same.
    ServerShop server(ServerShop::shopFile(), ShopCache::password());
    if (!openServerShop(g_shops[kServer], server))
        std::fprintf(stderr, "no shop on the server: %s\n", qPrintable(g_shops[kServer].error));

    for (int engine = 0; engine < kEngines; ++engine) {
        const std::string name = kEngineNames[engine];
        // The floor runs first, so that the counter step can report its ratio.
        benchmark::RegisterBenchmark(("BM_CounterStepFloor/" + name).c_str(), BM_CounterStepFloor, engine)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_CounterStep/" + name).c_str(), BM_CounterStep, engine)
            ->Unit(benchmark::kMicrosecond);
    }
    for (int engine = 0; engine < kEngines; ++engine) {
        benchmark::RegisterBenchmark(("BM_FindClient/"s + kEngineNames[engine]).c_str(), BM_FindClient, engine)
            ->Unit(benchmark::kMicrosecond);
    }
    for (int engine = 0; engine < kEngines; ++engine) {
        benchmark::RegisterBenchmark(("BM_RecomputeInvariants/"s + kEngineNames[engine]).c_str(),
                                     BM_RecomputeInvariants, engine)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();

    double step[kEngines] = {};
    for (int engine = 0; engine < kEngines; ++engine) {
        if (g_floorSteps[engine] == 0 || g_stepSteps[engine] == 0)
            continue;
        const double floor = g_floorSeconds[engine] / double(g_floorSteps[engine]);
        step[engine] = g_stepSeconds[engine] / double(g_stepSteps[engine]);
        std::fprintf(stderr, "%s: counter step %.1f us, floor %.1f us: %.2f times the floor (goal: at most 1.5)\n",
                     kEngineNames[engine], step[engine] * 1e6, floor * 1e6, step[engine] / floor);
    }
    if (step[kSqlite] > 0 && step[kServer] > 0)
        std::fprintf(stderr, "counter step on the server: %.2f times SQLite's (goal: at most 2)\n",
                     step[kServer] / step[kSqlite]);
    g_cnMain = QSqlDatabase();
    for (Shop &s : g_shops) {
        if (s.cn.isValid())
            CloseAdoObject(s.cn);
    }
    return 0;
}
