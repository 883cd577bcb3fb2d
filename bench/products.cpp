// The product picker's search on a shop of 300 products and on one of
// 30,000: a code, a 13-digit barcode (barcode input on), a name typed in
// part as the counter types it ("디지털펌"), each through FindRecords (query
// and grid) and set against the same SELECT read with a bare prepared
// statement. Goal: every search within 20 ms.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_products

#include "bench/shopgen/BareSelect.h"
#include "bench/shopgen/BenchBoxes.h"
#include "bench/shopgen/ShopCache.h"
#include "bench/shopgen/ShopGenerator.h"
#include "masterdata/FrmProductSearch.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/Registry.h"
#include "records/MasterQueries.h"
#include "records/AdoConnection.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString g_unexpectedBox;

struct Shop {
    QString name;
    QString file;
    QSqlDatabase cn;
};
Shop g_shops[2];

// The shop of the environment's size with 300 products, and a small shop
// with 30,000: the search reads only the product table.
ShopSize sizeFor(int products)
{
    ShopSize size = ShopCache::sizeFromEnvironment();
    if (products != size.products) {
        size.products = products;
        size.years = 1;
        size.saleLinesPerDay = 20;
        size.customers = 500;
        size.reservationsPerDay = 2;
    }
    return size;
}

bool openShop(Shop &shop, int products, const QTemporaryDir &dir)
{
    const QString cache = ShopCache::prepare(sizeFor(products));
    if (cache.isEmpty())
        return false;
    shop.name = QString::number(products);
    shop.file = dir.path() + u"/dbMain"_s + shop.name + u".db"_s;
    return ShopCache::open(shop.cn, u"main"_s + shop.name, cache, shop.file, nullptr);
}

// A 13-digit barcode of the shop: goods carry "880" and ten digits of their code.
QString barcodeOf(const Shop &shop)
{
    QSqlQuery q(shop.cn);
    q.exec(u"SELECT MAX(바코드) FROM 상품 WHERE 바코드 <> ''"_s);
    return q.next() ? q.value(0).toString() : QString();
}

QString middleCode(const Shop &shop)
{
    QSqlQuery q(shop.cn);
    q.exec(u"SELECT MAX(상품코드) / 2 FROM 상품"_s);
    return q.next() ? q.value(0).toString() : u"1"_s;
}

void picker(benchmark::State &state, Shop *shop, QString (*text)(const Shop &))
{
    g_cnMain = shop->cn;
    const QString find = text(*shop);
    FrmProductSearch window;
    window.setCFilter(1);
    int rows = 0;
    for (auto _ : state)
        rows = window.FindRecords(find);
    state.counters["rows"] = rows;
    if (!g_unexpectedBox.isEmpty())
        state.SkipWithError(("a message box was shown: " + g_unexpectedBox.toStdString()).c_str());
    else if (rows < 1)
        state.SkipWithError("the search found nothing");
}

void floor(benchmark::State &state, Shop *shop, QString (*text)(const Shop &))
{
    g_cnMain = shop->cn;
    const ListQuery query = ProductSearchQuery(text(*shop), true);
    int rows = 0;
    for (auto _ : state)
        rows = bareSelect(g_cnMain, query);
    state.counters["rows"] = rows;
}

QString nameText(const Shop &)
{
    return u"디지털펌"_s;
}

void registerSearches(Shop &shop)
{
    const struct {
        const char *name;
        QString (*text)(const Shop &);
    } searches[] = {{"Code", middleCode}, {"Barcode13", barcodeOf}, {"Name", nameText}};
    for (const auto &s : searches) {
        const std::string base = "BM_Picker" + std::string(s.name) + "/" + shop.name.toStdString();
        benchmark::RegisterBenchmark(base.c_str(), picker, &shop, s.text)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((base + "/bare").c_str(), floor, &shop, s.text)->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The barcode switch is a per-user setting: kept in the scratch folder.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchBoxes::catchFirst(&g_unexpectedBox, vbOK, u"ShowFloatMsg"_s);
    SaveSetting(u"누리빗"_s, u"Registration"_s, u"BarcodeUse"_s, u"1"_s);
    if (!openShop(g_shops[0], 300, dir) || !openShop(g_shops[1], 30000, dir)) {
        std::fprintf(stderr, "cannot open the benchmark shops\n");
        return 1;
    }
    RegisterMasterDataWindows();
    for (Shop &shop : g_shops)
        registerSearches(shop);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_cnMain = QSqlDatabase();
    for (Shop &shop : g_shops)
        CloseAdoObject(shop.cn);
    return 0;
}
