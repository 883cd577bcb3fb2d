// The customer windows on a shop of 5,000 customers: the picker's
// telephone-ending search and name search (FindRecords: query and grid),
// and the whole customer list loaded into the list window's grid, each set
// against the same SELECT read with a bare prepared statement.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_masterdata

#include "bench/shopgen/BareSelect.h"
#include "bench/shopgen/BenchBoxes.h"
#include "masterdata/FrmClient.h"
#include "masterdata/FrmClientSearch.h"
#include "masterdata/MasterDataWindows.h"
#include "records/ClientQueries.h"
#include "records/Money.h"
#include "records/AdoConnection.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "tools/ProgramFolderSetup.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Number of rows `makeShop` inserts into the customer table, and so the size of the list that
// `BM_ListAll` loads.
constexpr int kCustomers = 5000;
// Used both to set up the database and to open it, so the two must match.
const QString kPassword = u"벤치'암호;1"_s;
// Handed to `BenchBoxes::catchFirst` in `main`; `boxShown` treats any non-empty text here as a
// message box having appeared.
QString g_unexpectedBox;

// 5,000 customers with Korean names, mobile and land-line numbers and
// addresses, written as the dialog would leave them.
bool makeShop(QTemporaryDir &dir)
{
    qputenv("NURIBIT_HOME", dir.path().toUtf8());
    ProgramFolderSetup setup;
    setup.folder = dir.path();
    setup.dataBasePassword = kPassword;
    QString error;
    if (!setup.run(&error))
        return false;
    // `g_cnMain` stays open across every benchmark, and `bareSelect` and `LoadListRows` read
    // through it; `main` closes it at the end.
    g_cnMain = NewConnection(u"main"_s);
    if (!OpenAdoConnection(g_cnMain, dir.path() + u"/DBS/dbMain.db"_s, kPassword))
        return false;

    const QStringList family = {u"김"_s, u"이"_s, u"박"_s, u"최"_s, u"정"_s, u"강"_s, u"조"_s, u"윤"_s, u"장"_s, u"임"_s};
    const QStringList given = {u"민준"_s, u"서연"_s, u"지훈"_s, u"하은"_s, u"도윤"_s, u"지우"_s, u"예준"_s,
                               u"수아"_s, u"시우"_s, u"민서"_s, u"주원"_s, u"지민"_s};
    // The fixed seed makes every run build the same shop, so the row counts and timings of
    // separate runs compare.
    std::mt19937 rng(20260315);
    // `pick(n)` returns 0 to n-1 inclusive; for example, `pick(20) * 5000` gives balances from 0
    // to 95,000.
    auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QSqlQuery q(g_cnMain);
    // All 5,000 inserts run in one transaction, committed only by the final `COMMIT`.
    q.exec(u"BEGIN IMMEDIATE"_s);
    q.prepare(u"INSERT INTO 고객 (고객구분, 고객명, 고객약명, 전화번호1, 전화번호2, 주소일반, 주소상세, 등급, "
              u"초기미수금, 현재미수금, 초기포인트, 현재포인트, 최종수정일) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, "
              u"'2026-03-15 10:00:00')"_s);
    for (int i = 0; i < kCustomers; ++i) {
        // 10 family names times 12 given names, plus `i % 97` as a suffix, so names repeat; for
        // example, i = 100 gives suffix 3.
        const QString name = family[pick(family.size())] + given[pick(given.size())] + QString::number(i % 97);
        const Money balance = Money::fromWon(pick(20) * 5000);
        q.addBindValue(name);
        q.addBindValue(name.left(3));
        // Last four digits are zero-padded; for example, `pick` returning 42 gives "0042".
        q.addBindValue(u"010-%1-%2"_s.arg(1000 + pick(9000)).arg(pick(10000), 4, 10, QChar(u'0')));
        // Only every third customer (i = 0, 3, 6, …) gets a land line; the rest bind an empty
        // string.
        q.addBindValue(i % 3 == 0 ? u"02-%1-%2"_s.arg(200 + pick(800)).arg(pick(10000), 4, 10, QChar(u'0')) : QString());
        q.addBindValue(u"서울 강남구 역삼동"_s);
        q.addBindValue(QString::number(100 + pick(900)) + u"호"_s);
        // Binds must follow the order of the `?` placeholders: grade, initial and current balance
        // (equal at start), then current points; initial points is the literal 0.
        q.addBindValue(pick(2));
        q.addBindValue(balance.toVariant());
        q.addBindValue(balance.toVariant());
        q.addBindValue(pick(3000));
        if (!q.exec())
            return false;
    }
    return q.exec(u"COMMIT"_s);
}

// Called after the timing loop, so a shown box does not stop the timing; it only marks the result
// as skipped with the box's text.
bool boxShown(benchmark::State &state)
{
    if (g_unexpectedBox.isEmpty())
        return false;
    state.SkipWithError(("a message box was shown: " + g_unexpectedBox.toStdString()).c_str());
    return true;
}

void pickerSearch(benchmark::State &state, const QString &text)
{
    g_bRingvuEnabled = true;
    FrmClientSearch picker;
    int rows = 0;
    // Only the last iteration's row count is kept for the counter.
    for (auto _ : state)
        rows = picker.FindRecords(text);
    state.counters["rows"] = rows;
    boxShown(state);
}

void floorSearch(benchmark::State &state, const QString &text)
{
    // The picker's own query, run without the window, so the gap to `pickerSearch` is the window
    // and grid cost.
    const ListQuery query = ClientSearchQuery(text, 0, false, true);
    int rows = 0;
    for (auto _ : state)
        rows = bareSelect(g_cnMain, query);
    state.counters["rows"] = rows;
}

void BM_PickerTelEnding(benchmark::State &state) { pickerSearch(state, u"5678"_s); }
void BM_PickerTelEndingBare(benchmark::State &state) { floorSearch(state, u"5678"_s); }
void BM_PickerName(benchmark::State &state) { pickerSearch(state, u"김민준"_s); }
void BM_PickerNameBare(benchmark::State &state) { floorSearch(state, u"김민준"_s); }

void BM_ListAll(benchmark::State &state)
{
    FrmClient list;
    for (auto _ : state)
        list.RefreshSheet();
    // Rows counted from the list window's grid after the last refresh.
    state.counters["rows"] = list.spList()->MaxRows();
    boxShown(state);
}

void BM_ListAllBare(benchmark::State &state)
{
    const ListQuery query = ClientListQuery(0, std::nullopt);
    int rows = 0;
    for (auto _ : state)
        rows = bareSelect(g_cnMain, query);
    state.counters["rows"] = rows;
}

// The list's rows read as texts, without the grid.
void BM_ListRowsOnly(benchmark::State &state)
{
    const ListQuery query = ClientListQuery(0, std::nullopt);
    // `DoNotOptimize` keeps the loaded rows from being discarded unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadListRows(g_cnMain, query));
}

BENCHMARK(BM_PickerTelEnding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerTelEndingBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerNameBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAllBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRowsOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before `QApplication` is constructed, since the platform is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir;
    // The shop is built once, and every benchmark shares it.
    if (!dir.isValid() || !makeShop(dir)) {
        std::fprintf(stderr, "cannot make the benchmark shop\n");
        return 1;
    }
    // Installed after the shop is built and before any window is registered or benchmarked.
    BenchBoxes::catchFirst(&g_unexpectedBox, vbOK, u"ShowFloatMsg"_s);
    RegisterMasterDataWindows();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed after `Shutdown`, while the temporary folder holding the database still exists.
    CloseAdoObject(g_cnMain);
    return 0;
}
