// The period reports on the generated five-year shop, over one month and
// over the whole five years, each beside the floor of its SQL: the same
// statement stepped through on bare SQLite, reading every value. The line
// lists are also held against the grid fill on its own (the same texts put
// into a grid in one block), and their grid's memory per cell is measured.
//
// Goals: every total or grouped report at most 1 s for five years; a line
// list within 1.5 times its SQL floor plus the grid fill; all within twice
// their floor.

#include "bench/benchkit/BenchRun.h"
#include "bench/benchkit/SpentTable.h"
#include "bench/shopgen/ShopCache.h"
#include "records/modAdoDB.h"
#include "records/modSchema.h"
#include "reports/ReportGridBinder.h"
#include "reports/data/BalanceReport.h"
#include "reports/data/DailyClosingReport.h"
#include "reports/data/LedgerReport.h"
#include "reports/data/LineListReport.h"
#include "reports/data/AnniversaryReport.h"
#include "reports/data/ChartReport.h"
#include "reports/data/ProfitReport.h"
#include "reports/data/PointsReport.h"
#include "reports/data/PurchaseTotalsReport.h"
#include "reports/data/ReceiptTotalsReport.h"
#include "reports/data/ReportCellText.h"
#include "reports/data/SalesByCategoryReport.h"
#include "reports/data/StockByPeriodReport.h"
#include "reports/data/StockLedgerReport.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

QString g_unexpectedBox;

const ReportPeriod kPeriods[] = {
    {u"2026-02-01"_s, u"2026-02-28"_s},   // one month
    {u"2021-03-16"_s, u"2026-03-15"_s},   // the whole five years
};

SpentTable g_seconds;

// The floor: the statement on the engine alone, every value read.
qint64 sqlFloor(const QSqlDatabase &cn, const ReportQuery &q)
{
    QSqlQuery query(cn);
    query.setForwardOnly(true);
    query.prepare(q.sql);
    for (const QVariant &v : q.params)
        query.addBindValue(v);
    if (!query.exec())
        return -1;
    qint64 rows = 0;
    const int fields = query.record().count();
    while (query.next()) {
        for (int i = 0; i < fields; ++i)
            benchmark::DoNotOptimize(query.value(i));
        ++rows;
    }
    return rows;
}

template<class Body>
void timed(benchmark::State &state, const char *name, Body body)
{
    Spent spent;
    for (auto _ : state) {
        const Spent start = Spent::now();
        const qint64 rows = body();
        spent += Spent::now() - start;
        if (rows < 0 || SkipOnBox(state, g_unexpectedBox)) {
            state.SkipWithError("the report failed");
            return;
        }
        state.counters["rows"] = double(rows);
    }
    g_seconds.record(std::string(name) + "/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)),
                     spent, double(state.iterations()));
}

LineListReport lineList(int which)
{
    return which == 0 ? SaleLinesReport() : PurchaseLinesReport();
}

// ---- line lists -------------------------------------------------------------

void BM_LineList(benchmark::State &state)
{
    const LineListReport report = lineList(int(state.range(0)));
    const ReportQuery q = report.query(kPeriods[state.range(1)], {});
    SpreadGrid grid;
    grid.resize(1200, 800);
    CommonSpreadDesign(&grid, true, true, false, true, true);
    SetReportColumns(&grid, report.columns(), true);
    grid.show();
    timed(state, "BM_LineList", [&]() -> qint64 {
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
            return -1;
        const int rows = BindReportRows(&grid, report.columns(), *rs, {1, report.labelColumn(), true, 0});
        CloseAdoObject(rs);
        QApplication::processEvents();
        return rows;
    });
}

void BM_LineListSqlFloor(benchmark::State &state)
{
    const ReportQuery q = lineList(int(state.range(0))).query(kPeriods[state.range(1)], {});
    timed(state, "BM_LineListSqlFloor", [&] { return sqlFloor(g_cnMain, q); });
}

// The grid fill alone: the rows' texts, made beforehand, in one block.
void BM_LineListGridFill(benchmark::State &state)
{
    const LineListReport report = lineList(int(state.range(0)));
    const ReportQuery q = report.query(kPeriods[state.range(1)], {});
    QList<QStringList> block;
    {
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params)) {
            state.SkipWithError("the query failed");
            return;
        }
        const ReportColumns columns = report.columns();
        for (; !rs->eof(); rs->moveNext()) {
            QStringList row;
            for (int i = 0; i < columns.size(); ++i)
                row << ReportCellText(rs->value(i), columns[i].type);
            block << row;
        }
    }
    SpreadGrid grid;
    grid.resize(1200, 800);
    CommonSpreadDesign(&grid, true, true, false, true, true);
    SetReportColumns(&grid, report.columns(), true);
    grid.show();
    timed(state, "BM_LineListGridFill", [&]() -> qint64 {
        grid.SetReDraw(false);
        grid.SetMaxRows(0);
        grid.SetBlock(1, 1, block);
        grid.SetReDraw(true);
        QApplication::processEvents();
        return block.size();
    });
}

// Heap held by the filled grid of the five-year sale lines, per cell.
void BM_LineListMemory(benchmark::State &state)
{
    const LineListReport report = SaleLinesReport();
    const ReportQuery q = report.query(kPeriods[1], {});
    for (auto _ : state) {
        auto grid = std::make_unique<SpreadGrid>();
        CommonSpreadDesign(grid.get(), true, true, false, true, true);
        SetReportColumns(grid.get(), report.columns(), true);
        malloc_trim(0);
        const double before = double(mallinfo2().uordblks);
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params)) {
            state.SkipWithError("the query failed");
            return;
        }
        const int rows = BindReportRows(grid.get(), report.columns(), *rs, {1, 1, true, 0});
        CloseAdoObject(rs);
        malloc_trim(0);
        const double held = double(mallinfo2().uordblks) - before;
        const double cells = double(grid->MaxRows()) * double(report.columns().size());
        state.counters["rows"] = rows;
        state.counters["MB"] = held / (1024.0 * 1024.0);
        state.counters["bytes_per_cell"] = held / cells;
    }
}

// ---- totals -------------------------------------------------------------------

ReportGrouping groupingOf(benchmark::State &state)
{
    return ReportGrouping(state.range(1));
}

void BM_SalesByCategory(benchmark::State &state)
{
    timed(state, "BM_SalesByCategory", [&]() -> qint64 {
        ReportTable table;
        if (!SalesByCategoryReport::run(g_cnMain, kPeriods[state.range(0)], {}, groupingOf(state), table))
            return -1;
        return table.rows.size();
    });
}

void BM_SalesByCategorySqlFloor(benchmark::State &state)
{
    const ReportQuery q = SalesByCategoryReport::query(kPeriods[state.range(0)], {}, groupingOf(state));
    timed(state, "BM_SalesByCategorySqlFloor", [&] { return sqlFloor(g_cnMain, q); });
}

void BM_ReceiptTotals(benchmark::State &state)
{
    const ReceiptTotalsReport report(0);
    const ReceiptTotalsReport::Options options{groupingOf(state), false, false};
    timed(state, "BM_ReceiptTotals", [&]() -> qint64 {
        if (!report.CreateReport(kPeriods[state.range(0)], {}, options, u"FrmList입금집계"_s))
            return -1;
        return sqlFloor(g_cnReport, ReceiptTotalsReport::readQuery());
    });
}

void BM_ReceiptTotalsSqlFloor(benchmark::State &state)
{
    const ReportQuery q
        = ReceiptTotalsReport(0).sourceQuery(kPeriods[state.range(0)], {}, {groupingOf(state), false, false});
    timed(state, "BM_ReceiptTotalsSqlFloor", [&] { return sqlFloor(g_cnMain, q); });
}

void BM_PurchaseTotals(benchmark::State &state)
{
    timed(state, "BM_PurchaseTotals", [&]() -> qint64 {
        if (!PurchaseTotalsReport::CreateReport(kPeriods[state.range(0)], {}, groupingOf(state), u"FrmList매입집계"_s))
            return -1;
        return sqlFloor(g_cnReport, PurchaseTotalsReport::readQuery());
    });
}

void BM_PurchaseTotalsSqlFloor(benchmark::State &state)
{
    const ReportQuery q = PurchaseTotalsReport::sourceQuery(kPeriods[state.range(0)], {}, groupingOf(state));
    timed(state, "BM_PurchaseTotalsSqlFloor", [&] { return sqlFloor(g_cnMain, q); });
}

// The stock, profit, anniversary and chart reports: args {period, 0}.
qint64 sqlFloors(const QSqlDatabase &cn, const QList<ReportQuery> &queries)
{
    qint64 rows = 0;
    for (const ReportQuery &q : queries) {
        const qint64 n = sqlFloor(cn, q);
        if (n < 0)
            return -1;
        rows += n;
    }
    return rows;
}

void BM_StockLedger(benchmark::State &state)
{
    timed(state, "BM_StockLedger", [&]() -> qint64 {
        if (!StockLedgerReport::CreateReport(kPeriods[state.range(0)], -1, u"FrmList상품수불"_s))
            return -1;
        ReportTable table;
        QList<StockLedgerReport::RowKind> kinds;
        if (!StockLedgerReport::readRows(table, kinds))
            return -1;
        return table.rows.size();
    });
}

void BM_StockLedgerSqlFloor(benchmark::State &state)
{
    const QList<ReportQuery> queries = StockLedgerReport::sourceQueries(kPeriods[state.range(0)], -1);
    timed(state, "BM_StockLedgerSqlFloor", [&] { return sqlFloors(g_cnMain, queries); });
}

void BM_StockByPeriod(benchmark::State &state)
{
    timed(state, "BM_StockByPeriod", [&]() -> qint64 {
        if (!StockByPeriodReport::CreateReport(kPeriods[state.range(0)], -1, u"FrmList기간재고"_s))
            return -1;
        return sqlFloor(g_cnReport, StockByPeriodReport::readQuery(true));
    });
}

void BM_StockByPeriodSqlFloor(benchmark::State &state)
{
    const QList<ReportQuery> queries = StockByPeriodReport::sourceQueries(kPeriods[state.range(0)], -1);
    timed(state, "BM_StockByPeriodSqlFloor", [&] { return sqlFloors(g_cnMain, queries); });
}

void BM_Profit(benchmark::State &state)
{
    timed(state, "BM_Profit", [&]() -> qint64 {
        ReportTable table;
        if (!ProfitReport::rows(kPeriods[state.range(0)], {}, table))
            return -1;
        return table.rows.size();
    });
}

void BM_ProfitSqlFloor(benchmark::State &state)
{
    const ReportQuery q = ProfitReport::query(kPeriods[state.range(0)], {});
    timed(state, "BM_ProfitSqlFloor", [&] { return sqlFloor(g_cnMain, q); });
}

void BM_Anniversary(benchmark::State &state)
{
    const ReportPeriod &p = kPeriods[state.range(0)];
    timed(state, "BM_Anniversary", [&]() -> qint64 {
        const ReportQuery q = AnniversaryReport::query(p.from, p.to, true, true);
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
            return -1;
        qint64 rows = 0;
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList r;
            for (int i = 0; i < rs->fieldCount(); ++i)
                r << rs->value(i);
            benchmark::DoNotOptimize(AnniversaryReport::gridRow(r));
            ++rows;
        }
        return rows;
    });
}

void BM_AnniversarySqlFloor(benchmark::State &state)
{
    const ReportPeriod &p = kPeriods[state.range(0)];
    const ReportQuery q = AnniversaryReport::query(p.from, p.to, true, true);
    timed(state, "BM_AnniversarySqlFloor", [&] { return sqlFloor(g_cnMain, q); });
}

void BM_Chart(benchmark::State &state)
{
    timed(state, "BM_Chart", [&]() -> qint64 {
        QList<ChartItem> items;
        ChartReport::load(0, ChartReport::Grouping::Day, kPeriods[state.range(0)], {}, items);
        return items.size();
    });
}

void BM_ChartSqlFloor(benchmark::State &state)
{
    const ReportQuery q = ChartReport::query(0, ChartReport::Grouping::Day, kPeriods[state.range(0)], {});
    timed(state, "BM_ChartSqlFloor", [&] { return sqlFloor(g_cnMain, q); });
}

void BM_Ledger(benchmark::State &state)
{
    const LedgerReport report(0);
    timed(state, "BM_Ledger", [&]() -> qint64 {
        if (!report.CreateReport(kPeriods[state.range(0)], {}, u"FrmList거래처원장"_s, nullptr))
            return -1;
        return sqlFloor(g_cnReport, LedgerReport::readQuery());
    });
}

void BM_LedgerSqlFloor(benchmark::State &state)
{
    const ReportPeriod &p = kPeriods[state.range(0)];
    const QList<ReportQuery> queries{
        {u"SELECT 고객코드, 고객명, 초기미수금 FROM 고객"_s, {}},
        {u"SELECT 고객코드, SUM(합계금액) FROM 매출 WHERE 매출일자 < ? GROUP BY 고객코드"_s, {p.from}},
        {u"SELECT 고객코드, SUM(수금액) + SUM(할인금액) FROM 수금 WHERE 수금일자 < ? GROUP BY 고객코드"_s, {p.from}},
        {u"SELECT s.고객코드, c.고객명, s.매출일자, p.상품명, s.수량, s.단가, s.할인금액, s.합계금액 FROM 매출 s "
         u"LEFT JOIN 고객 c ON c.고객코드 = s.고객코드 LEFT JOIN 상품 p ON p.상품코드 = s.상품코드 "
         u"WHERE s.매출일자 BETWEEN ? AND ? ORDER BY s.매출일자, s.매출코드"_s,
         {p.from, p.to}},
        {u"SELECT r.고객코드, c.고객명, r.수금일자, r.수금구분, r.할인금액, r.수금액 FROM 수금 r "
         u"LEFT JOIN 고객 c ON c.고객코드 = r.고객코드 WHERE r.수금일자 BETWEEN ? AND ? ORDER BY r.수금일자, r.수금코드"_s,
         {p.from, p.to}},
    };
    timed(state, "BM_LedgerSqlFloor", [&] { return sqlFloors(g_cnMain, queries); });
}

// The parties of a balances or points report and its sums: per movement
// one pass over the rows up to the period's end, before and within the
// period summed apart, as the report reads them.
QList<ReportQuery> partySums(const ReportPeriod &p, const QString &opening, const QString &in, const QString &out)
{
    const auto pass = [&p](const QString &table, const QString &date, const QString &sum) {
        QString before = sum;
        QString within = sum;
        before.replace(u")"_s, u") FILTER (WHERE "_s + date + u" < ?)"_s);
        within.replace(u")"_s, u") FILTER (WHERE "_s + date + u" >= ?)"_s);
        ReportQuery q{u"SELECT 고객코드, "_s + before + u", "_s + within + u" FROM "_s + table + u" WHERE +"_s + date
                          + u" <= ? GROUP BY +고객코드"_s,
                      {}};
        for (qsizetype i = 0; i < 2 * sum.count(u"SUM("_s); ++i)
            q.params << p.from;
        q.params << p.to;
        return q;
    };
    return {
        {u"SELECT 고객코드, 고객명, 전화번호1, "_s + opening + u" FROM 고객 WHERE 고객구분 = 0 ORDER BY 고객코드"_s, {}},
        pass(u"매출"_s, u"매출일자"_s, in),
        pass(u"수금"_s, u"수금일자"_s, out),
    };
}

void BM_Balances(benchmark::State &state)
{
    const BalanceReport report(0);
    timed(state, "BM_Balances", [&]() -> qint64 {
        if (!report.CreateReport(kPeriods[state.range(0)], {}, u"FrmList미수금"_s))
            return -1;
        return sqlFloor(g_cnReport, report.readQuery(true));
    });
}

void BM_BalancesSqlFloor(benchmark::State &state)
{
    const QList<ReportQuery> queries = partySums(kPeriods[state.range(0)], u"초기미수금"_s, u"SUM(합계금액)"_s,
                                                 u"SUM(수금액) + SUM(할인금액)"_s);
    timed(state, "BM_BalancesSqlFloor", [&] { return sqlFloors(g_cnMain, queries); });
}

void BM_Points(benchmark::State &state)
{
    const PointsReport report;
    timed(state, "BM_Points", [&]() -> qint64 {
        if (!report.CreateReport(kPeriods[state.range(0)], {}, u"FrmList포인트"_s))
            return -1;
        return sqlFloor(g_cnReport, report.readQuery(true));
    });
}

void BM_PointsSqlFloor(benchmark::State &state)
{
    const QList<ReportQuery> queries
        = partySums(kPeriods[state.range(0)], u"초기포인트"_s, u"SUM(포인트)"_s, u"SUM(사용포인트)"_s);
    timed(state, "BM_PointsSqlFloor", [&] { return sqlFloors(g_cnMain, queries); });
}

void BM_DailyClosing(benchmark::State &state)
{
    timed(state, "BM_DailyClosing", [&]() -> qint64 {
        DailyClosingFigures figures;
        return DailyClosingReport::read(kPeriods[state.range(0)], figures) ? 1 : -1;
    });
}

void BM_DailyClosingSqlFloor(benchmark::State &state)
{
    const ReportPeriod &p = kPeriods[state.range(0)];
    const QList<ReportQuery> queries{
        {u"SELECT SUM(초기미수금) FROM 고객 WHERE 고객구분 = 0"_s, {}},
        {u"SELECT SUM(합계금액) FROM 매출 WHERE 매출일자 < ?"_s, {p.from}},
        {u"SELECT SUM(수금액+할인금액) FROM 수금 WHERE 수금일자 < ?"_s, {p.from}},
        {u"SELECT SUM(합계금액), SUM(할인금액) FROM 매출 WHERE 매출일자 BETWEEN ? AND ?"_s, {p.from, p.to}},
        {u"SELECT 수금구분, SUM(수금액), SUM(할인금액), SUM(사용포인트) FROM 수금 WHERE 수금일자 BETWEEN ? AND ? "
         u"GROUP BY 수금구분"_s,
         {p.from, p.to}},
        {u"SELECT SUM(포인트) FROM 매출 WHERE 매출일자 BETWEEN ? AND ? AND 포인트 <> 0"_s, {p.from, p.to}},
        {u"SELECT SUM(사용포인트) FROM 수금 WHERE 수금일자 BETWEEN ? AND ? AND 사용포인트 <> 0"_s, {p.from, p.to}},
    };
    timed(state, "BM_DailyClosingSqlFloor", [&] { return sqlFloors(g_cnMain, queries); });
}

void printRatios()
{
    SpentTable::printHeading("report");
    for (const auto &[name, spent] : g_seconds.all()) {
        if (name.find("Floor") != std::string::npos || name.find("GridFill") != std::string::npos)
            continue;
        const std::string base = name.substr(0, name.find('/'));
        const std::string args = name.substr(name.find('/'));
        Spent floor = g_seconds.at(base + "SqlFloor" + args);
        if (base == "BM_LineList")
            floor += g_seconds.at("BM_LineListGridFill" + args);
        SpentTable::printRow(name, spent, floor);
    }
}

}

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, &g_unexpectedBox, vbNo);
    const QString &cache = run.cache();
    if (cache.isEmpty())
        return 1;
    // The reports only read the main database: the cache itself is opened.
    QTemporaryDir scratch;
    const QString reportFile = scratch.path() + u"/dbReport.db"_s;
    QString error;
    if (!ShopCache::open(g_cnMain, u"main"_s, cache, cache, &error)
        || !Schema::createReportTemplate(reportFile, &error)) {
        std::fprintf(stderr, "cannot open the shop: %s\n", qPrintable(error));
        return 1;
    }
    g_cnReport = NewConnection(u"report"_s);
    if (!OpenAdoConnection(g_cnReport, reportFile, QString()))
        return 1;
    // As the program opens its per-run copy: the work tables need no fsync.
    QSqlQuery(g_cnReport).exec(u"PRAGMA synchronous = OFF"_s);

    const auto ms = benchmark::kMillisecond;
    for (int which : {0, 1}) {
        for (int period : {0, 1}) {
            benchmark::RegisterBenchmark("BM_LineListSqlFloor", BM_LineListSqlFloor)->Args({which, period})->Unit(ms);
            benchmark::RegisterBenchmark("BM_LineListGridFill", BM_LineListGridFill)->Args({which, period})->Unit(ms);
            benchmark::RegisterBenchmark("BM_LineList", BM_LineList)->Args({which, period})->Unit(ms);
        }
    }
    benchmark::RegisterBenchmark("BM_LineListMemory", BM_LineListMemory)->Iterations(1)->Unit(ms);
    for (int period : {0, 1}) {
        for (int grouping : {0, 1, 2}) {
            const std::vector<int64_t> args{period, grouping};
            benchmark::RegisterBenchmark("BM_SalesByCategorySqlFloor", BM_SalesByCategorySqlFloor)->Args(args)->Unit(ms);
            benchmark::RegisterBenchmark("BM_SalesByCategory", BM_SalesByCategory)->Args(args)->Unit(ms);
            benchmark::RegisterBenchmark("BM_ReceiptTotalsSqlFloor", BM_ReceiptTotalsSqlFloor)->Args(args)->Unit(ms);
            benchmark::RegisterBenchmark("BM_ReceiptTotals", BM_ReceiptTotals)->Args(args)->Unit(ms);
            benchmark::RegisterBenchmark("BM_PurchaseTotalsSqlFloor", BM_PurchaseTotalsSqlFloor)->Args(args)->Unit(ms);
            benchmark::RegisterBenchmark("BM_PurchaseTotals", BM_PurchaseTotals)->Args(args)->Unit(ms);
        }
    }
    for (int period : {0, 1}) {
        const std::vector<int64_t> args{period, 0};
        benchmark::RegisterBenchmark("BM_StockLedgerSqlFloor", BM_StockLedgerSqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_StockLedger", BM_StockLedger)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_StockByPeriodSqlFloor", BM_StockByPeriodSqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_StockByPeriod", BM_StockByPeriod)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_ProfitSqlFloor", BM_ProfitSqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_Profit", BM_Profit)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_AnniversarySqlFloor", BM_AnniversarySqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_Anniversary", BM_Anniversary)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_ChartSqlFloor", BM_ChartSqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_Chart", BM_Chart)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_LedgerSqlFloor", BM_LedgerSqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_Ledger", BM_Ledger)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_BalancesSqlFloor", BM_BalancesSqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_Balances", BM_Balances)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_PointsSqlFloor", BM_PointsSqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_Points", BM_Points)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_DailyClosingSqlFloor", BM_DailyClosingSqlFloor)->Args(args)->Unit(ms);
        benchmark::RegisterBenchmark("BM_DailyClosing", BM_DailyClosing)->Args(args)->Unit(ms);
    }
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    CloseAdoObject(g_cnReport);
    CloseAdoObject(g_cnMain);
    return 0;
}
