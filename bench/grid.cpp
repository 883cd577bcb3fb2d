// The grid with a report-sized list: 10,000 rows of 20 columns filled,
// painted and sorted; the memory the rows cost above an empty grid.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_grid

#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 20;

// The texts of a sales list: dates, names, amounts, quantities, memos.
QList<QStringList> makeRows()
{
    QList<QStringList> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        QStringList row;
        row.reserve(kCols);
        for (int c = 0; c < kCols; ++c) {
            switch (c % 5) {
            case 0:
                row << u"2026-%1-%2"_s.arg(1 + r % 12, 2, 10, QChar(u'0')).arg(1 + r % 28, 2, 10, QChar(u'0'));
                break;
            case 1:
                row << u"고객%1 홍길동"_s.arg((r * 7919) % 5000);
                break;
            case 2:
                row << QString::number((r * 104729 + c) % 1000000);
                break;
            case 3:
                row << QString::number(((r + c) % 300) / 4.0);
                break;
            default:
                row << u"메모 %1"_s.arg(r % 97);
                break;
            }
        }
        rows << row;
    }
    return rows;
}

const QList<QStringList> &rowsOnce()
{
    static const QList<QStringList> rows = makeRows();
    return rows;
}

// A grid as a report window sets it up, shown.
std::unique_ptr<SpreadGrid> makeGrid()
{
    auto grid = std::make_unique<SpreadGrid>();
    grid->resize(1200, 800);
    grid->SetMaxCols(kCols);
    CommonSpreadDesign(grid.get(), true, true, true, true, true);
    for (int c = 3; c <= kCols; c += 5)
        SetCurrencyCol(grid.get(), c);
    for (int c = 4; c <= kCols; c += 5)
        grid->SetNumberCell(c, -1, 2, true);
    grid->show();
    QApplication::processEvents();
    return grid;
}

double residentMB()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double heapMB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Cell by cell with drawing off, as a window fills a report.
void BM_FillCellByCell(benchmark::State &state)
{
    const QList<QStringList> &rows = rowsOnce();
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = makeGrid();
        state.ResumeTiming();
        grid->SetReDraw(false);
        grid->SetMaxRows(kRows);
        for (int r = 0; r < kRows; ++r) {
            const QStringList &row = rows.at(r);
            for (int c = 0; c < kCols; ++c)
                grid->SetText(c + 1, r + 1, row.at(c));
        }
        grid->SetReDraw(true);
        QApplication::processEvents();   // the first paint
        benchmark::DoNotOptimize(grid->DataRowCnt());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(kRows) * kCols;
}
BENCHMARK(BM_FillCellByCell)->Unit(benchmark::kMillisecond)->Iterations(5);

// Cell by cell with drawing on: what a window that forgets SetReDraw pays.
void BM_FillCellByCellDrawing(benchmark::State &state)
{
    const QList<QStringList> &rows = rowsOnce();
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = makeGrid();
        state.ResumeTiming();
        grid->SetMaxRows(kRows);
        for (int r = 0; r < kRows; ++r) {
            const QStringList &row = rows.at(r);
            for (int c = 0; c < kCols; ++c)
                grid->SetText(c + 1, r + 1, row.at(c));
        }
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid->DataRowCnt());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillCellByCellDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole block in one step (a recordset load).
void BM_FillBlock(benchmark::State &state)
{
    const QList<QStringList> &rows = rowsOnce();
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = makeGrid();
        state.ResumeTiming();
        grid->SetBlock(1, 1, rows);
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid->MaxRows());
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillBlock)->Unit(benchmark::kMillisecond)->Iterations(5);

// Memory of the filled rows above an empty, shown grid.
void BM_FillMemory(benchmark::State &state)
{
    const QList<QStringList> &rows = rowsOnce();
    double rss = 0, heap = 0;
    for (auto _ : state) {
        auto grid = makeGrid();
        malloc_trim(0);
        const double rssBefore = residentMB(), heapBefore = heapMB();
        // Copies of the texts, as a load from the database makes them.
        grid->SetReDraw(false);
        grid->SetMaxRows(kRows);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c)
                grid->SetText(c + 1, r + 1, QString(rows.at(r).at(c).constData(), rows.at(r).at(c).size()));
        }
        grid->SetReDraw(true);
        QApplication::processEvents();
        rss = residentMB() - rssBefore;
        heap = heapMB() - heapBefore;
    }
    state.counters["MB_rss_above_empty"] = rss;
    state.counters["MB_heap_above_empty"] = heap;
}
BENCHMARK(BM_FillMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// A header-click sort of the filled list, by a text and by a money column.
void BM_Sort(benchmark::State &state)
{
    auto grid = makeGrid();
    grid->SetBlock(1, 1, rowsOnce());
    QApplication::processEvents();
    const int col = int(state.range(0));
    bool ascending = true;
    for (auto _ : state) {
        grid->spreadModel()->sortRows(col, 1, kRows, ascending);
        ascending = !ascending;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Sort)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(10);

// A subtotal pass over the list with a total row, grouped by the column
// of the argument: 1 the date (few groups), 2 the customer (groups of two,
// a subtotal every third row, as after a user sort of a customer list).
void BM_SubTotals(benchmark::State &state)
{
    const int key = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = makeGrid();
        grid->SetBlock(1, 1, rowsOnce());
        grid->spreadModel()->sortRows(key, 1, kRows, true);
        AddTotalRow(grid.get(), key == 2 ? 1 : 2, true);
        SetSumFormula(grid.get(), 3);
        state.ResumeTiming();
        grid->SetReDraw(false);
        InsertSubTotal(grid.get(), key, {3, 4}, 1, key == 2 ? 1 : 2, 0, 1, true, 0, false, 0, false, 0, true);
        grid->SetReDraw(true);
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["subtotal_rows"] = grid->MaxRows() - kRows - 1;
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SubTotals)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
