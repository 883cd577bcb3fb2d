// The purchase window on the generated five-year shop: RefreshSheet of one
// month and of one supplier's month, from the query to the painted grid with
// its entry row, formulas and sums; beside each, its floor: the same SELECT
// on the bare connection (SqlFloor) and that plus the grid fill (SetBlock)
// and paint of the same rows (Floor).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_purchases

#include "bench/benchkit/BenchRun.h"
#include "bench/benchkit/SpentTable.h"
#include "bench/shopgen/BareSelect.h"
#include "bench/shopgen/ShopCache.h"
#include "records/PurchaseListQuery.h"
#include "records/AdoConnection.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"
#include "transactions/frmPurchase.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

QString g_unexpectedBox;
int g_supplier = 0;

SpentTable g_seconds;

PurchaseListFilter filterFor(int kind)
{
    PurchaseListFilter f;
    f.fromDate = u"2026-02-01"_s;
    f.toDate = u"2026-02-28"_s;
    f.supplier = kind == 1 ? g_supplier : -1;
    return f;
}

// Times the loop by wall clock and process CPU, kept by name for the ratios.
template <typename Body>
void timed(benchmark::State &state, const std::string &name, Body body)
{
    const Spent start = Spent::now();
    std::int64_t n = 0;
    for (auto _ : state) {
        body();
        ++n;
    }
    g_seconds.record(name + "/" + std::to_string(state.range(0)), Spent::now() - start, double(n));
}

void BM_PurchaseWindow(benchmark::State &state)
{
    frmPurchase window;
    window.resize(1600, 900);
    window.show();
    QApplication::processEvents();
    SetDateBoxText(window.findChild<SpreadGrid *>(u"spDate0"_s), u"2026-02-01"_s);
    SetDateBoxText(window.findChild<SpreadGrid *>(u"spDate1"_s), u"2026-02-28"_s);
    auto *client = window.findChild<QComboBox *>(u"cmbClient"_s);
    if (state.range(0) == 1) {
        for (int i = 0; i < client->count(); ++i) {
            if (client->itemText(i).section(u' ', 0, 0).toInt() == g_supplier)
                client->setCurrentIndex(i);
        }
    }
    timed(state, "BM_PurchaseWindow", [&] {
        window.RefreshSheet();
        window.spList()->repaint();
        window.spTotal()->repaint();
    });
    state.counters["rows"] = window.spList()->MaxRows();
    SkipOnBox(state, g_unexpectedBox);
}

void BM_PurchaseWindowSqlFloor(benchmark::State &state)
{
    const ListQuery query = PurchaseListQuery::query(filterFor(int(state.range(0))));
    int rows = 0;
    timed(state, "BM_PurchaseWindowSqlFloor", [&] { rows = bareSelect(g_cnMain, query); });
    state.counters["rows"] = rows;
}

// The bare read, then the same rows filled into a shown grid of the window's
// look and painted.
void BM_PurchaseWindowFloor(benchmark::State &state)
{
    const ListQuery query = PurchaseListQuery::query(filterFor(int(state.range(0))));
    QWidget window;
    window.resize(1600, 900);
    auto *grid = new SpreadGrid(&window);
    grid->setGeometry(0, 40, 1600, 820);
    CommonSpreadDesign(grid, false, true, false, false, true);
    grid->SetMaxCols(14);
    window.show();
    QApplication::processEvents();
    int rowsRead = 0;
    timed(state, "BM_PurchaseWindowFloor", [&] {
        QSqlQuery q(g_cnMain);
        q.setForwardOnly(true);
        q.prepare(query.sql);
        for (const QVariant &v : query.params)
            q.addBindValue(v);
        q.exec();
        const int cols = q.record().count();
        QList<QStringList> rows;
        while (q.next()) {
            QStringList row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c)
                row << q.value(c).toString();
            rows << std::move(row);
        }
        rowsRead = int(rows.size());
        grid->SetMaxRows(0);
        grid->SetBlock(1, 1, rows);
        grid->repaint();
    });
    state.counters["rows"] = rowsRead;
}

void printRatios()
{
    SpentTable::printHeading("list");
    for (const std::string args : {"/0", "/1"}) {
        SpentTable::printRow("BM_PurchaseWindow" + args, g_seconds.at("BM_PurchaseWindow" + args),
                             g_seconds.at("BM_PurchaseWindowFloor" + args));
    }
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, &g_unexpectedBox, vbNo);
    const QString &cache = run.cache();
    if (cache.isEmpty())
        return 1;
    // The list only reads: the cache itself is opened.
    QString error;
    if (!ShopCache::open(g_cnMain, u"main"_s, cache, cache, &error)) {
        std::fprintf(stderr, "cannot open the shop: %s\n", qPrintable(error));
        return 1;
    }
    // The supplier with the most lines in the month.
    QSqlQuery q(u"SELECT 고객코드 FROM 매입 WHERE 매입일자 BETWEEN '2026-02-01' AND '2026-02-28' "
                u"GROUP BY 고객코드 ORDER BY COUNT(*) DESC"_s,
                g_cnMain);
    if (q.next())
        g_supplier = q.value(0).toInt();

    const auto ms = benchmark::kMillisecond;
    for (int kind : {0, 1}) {
        benchmark::RegisterBenchmark("BM_PurchaseWindowSqlFloor", BM_PurchaseWindowSqlFloor)->Arg(kind)->Unit(ms);
        benchmark::RegisterBenchmark("BM_PurchaseWindowFloor", BM_PurchaseWindowFloor)->Arg(kind)->Unit(ms);
        benchmark::RegisterBenchmark("BM_PurchaseWindow", BM_PurchaseWindow)->Arg(kind)->Unit(ms);
    }
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    CloseAdoObject(g_cnMain);
    return 0;
}
