// The period reports on the generated five-year shop, over one month and
// over the whole five years, each beside the floor of its SQL: the same
// statement stepped through on bare SQLite, reading every value. The line
// lists are also held against the grid fill on its own (the same texts put
// into a grid in one block), and their grid's memory per cell is measured.
//
// Goals: every total or grouped report at most 1 s for five years; a line
// list within 1.5 times its SQL floor plus the grid fill; all within twice
// their floor.
//
// With NURIBIT_BENCH_SERVER=1 the same benchmarks run a second time with
// the main database on a PostgreSQL server (a private cluster of the test
// kit, bench/benchkit/ServerShop) holding the same shop, moved from the
// same file, and the program prints each report's time on the server
// against SQLite's. Goal: every report on the server within twice SQLite's
// time.

#include "bench/benchkit/BenchRun.h"
#include "bench/benchkit/ReportShop.h"
#include "bench/benchkit/ServerShop.h"
#include "bench/benchkit/SpentTable.h"
#include "bench/shopgen/ShopCache.h"
#include "frames/ReportGridBinder.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modSchema.h"
#include "reportdata/AnniversaryReport.h"
#include "reportdata/BalanceReport.h"
#include "reportdata/ChartReport.h"
#include "reportdata/DailyClosingReport.h"
#include "engine/SqliteHandle.h"
#include "reportdata/EngineQuery.h"
#include "reportdata/LedgerReport.h"
#include "reportdata/LedgerRows.h"
#include "reportdata/LineListReport.h"
#include "reportdata/PointsReport.h"
#include "reportdata/ProfitReport.h"
#include "reportdata/PurchaseTotalsReport.h"
#include "reportdata/ReceiptTotalsReport.h"
#include "reportdata/ReportCellText.h"
#include "reportdata/SalesByCategoryReport.h"
#include "reportdata/StockByPeriodReport.h"
#include "reportdata/StockLedgerReport.h"
#include "reportdata/StockLedgerRows.h"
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
#include <sqlite3.h>
#include <algorithm>
#include <malloc.h>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString g_unexpectedBox;

const ReportPeriod kPeriods[] = {
    {u"2026-02-01"_s, u"2026-02-28"_s},   // one month
    {u"2021-03-16"_s, u"2026-03-15"_s},   // the whole five years
};

SpentTable g_seconds;
// The run on the server: its times are kept under names ending "@server".
bool g_onServer = false;
QSqlDatabase g_file;
std::unique_ptr<ServerShop> g_server;
QSqlDatabase g_onServerMain;

std::string engineSuffix()
{
    return g_onServer ? "@server" : "";
}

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
    if (!TimedRuns(state, g_unexpectedBox, spent, "the report failed", body))
        return;
    g_seconds.record(std::string(name) + "/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1))
                         + engineSuffix(),
                     spent, double(state.iterations()));
}

// A report grid as the windows show it: read-only design, the report's columns.
void showReportGrid(SpreadGrid &grid, const ReportColumns &columns)
{
    grid.resize(1200, 800);
    CommonSpreadDesign(&grid, true, true, false, true, true);
    SetReportColumns(&grid, columns, true);
    grid.show();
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
    showReportGrid(grid, report.columns());
    timed(state, "BM_LineList", [&]() -> qint64 {
        // As the report frame binds it (ReportFrame::bindQuery).
        EngineQuery rs(g_cnMain, q);
        if (!rs.ok())
            return -1;
        const int fields = rs.columnCount();
        const int rows = BindReportRows(&grid, report.columns(),
                                        [&rs, fields](QVariantList &values) {
                                            if (!rs.next())
                                                return false;
                                            values.resize(fields);
                                            for (int i = 0; i < fields; ++i)
                                                values[i] = rs.value(i);
                                            return true;
                                        },
                                        {1, report.labelColumn(), true, 0});
        QApplication::processEvents();
        return rows;
    });
}

qint64 engineFloors(const QSqlDatabase &cn, const QList<ReportQuery> &queries);

// The list's statement as the report reader reads it (the list is bound
// from it).
void BM_LineListSqlFloor(benchmark::State &state)
{
    const ReportQuery q = lineList(int(state.range(0))).query(kPeriods[state.range(1)], {});
    timed(state, "BM_LineListSqlFloor", [&] { return engineFloors(g_cnMain, {q}); });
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
    showReportGrid(grid, report.columns());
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

// The ledger as the window runs it: the build with the work table's fill,
// and the rows (with the subtotals) as the window takes them, each row's
// values and kind.
void BM_StockLedger(benchmark::State &state)
{
    timed(state, "BM_StockLedger", [&]() -> qint64 {
        StockLedgerRows rows;
        if (!StockLedgerReport::CreateReport(kPeriods[state.range(0)], -1, u"FrmList상품수불"_s, &rows))
            return -1;
        QVariantList values;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rows.values(i, values);
            benchmark::DoNotOptimize(values);
            benchmark::DoNotOptimize(rows.kind(i));
        }
        return rows.size();
    });
}

// The floor on the engine alone (its C API): the statement stepped with
// its values bound, every value read by its type, no QVariant made.
qint64 engineFloor(sqlite3 *db, const ReportQuery &q)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = q.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        return -1;
    for (qsizetype i = 0; i < q.params.size(); ++i) {
        const QVariant &v = q.params[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, int(i) + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(stmt, int(i) + 1, v.toLongLong());
        }
    }
    qint64 rows = 0;
    const int fields = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < fields; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(stmt, i));
                break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
                benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, i));
            }
        }
        ++rows;
    }
    const bool done = sqlite3_errcode(db) == SQLITE_DONE || sqlite3_errcode(db) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return done ? rows : -1;
}

// The floor on the server: the statement through its client library as the
// report reader reads it (EngineReader, every value read by its type, no
// QVariant made).
qint64 readerFloor(const QSqlDatabase &cn, const ReportQuery &q)
{
    EngineReader r(cn, q.sql, q.params);
    qint64 rows = 0;
    while (r.next()) {
        for (int i = 0; i < r.columnCount(); ++i) {
            switch (r.kind(i)) {
            case EngineReader::Kind::Integer:
                benchmark::DoNotOptimize(r.integer(i));
                break;
            case EngineReader::Kind::Real:
                benchmark::DoNotOptimize(r.real(i));
                break;
            default:
                benchmark::DoNotOptimize(r.bytes(i));
            }
        }
        ++rows;
    }
    return r.failed() ? -1 : rows;
}

qint64 engineFloors(const QSqlDatabase &cn, const QList<ReportQuery> &queries)
{
    qint64 rows = 0;
    for (const ReportQuery &q : queries) {
        const qint64 n = DbEngine::sqliteHandle(cn) ? engineFloor(DbEngine::sqliteHandle(cn), q) : readerFloor(cn, q);
        if (n < 0)
            return -1;
        rows += n;
    }
    return rows;
}

// The ledger's floor: its statements on the main database, then its work
// table emptied and filled with the same rows in one transaction (a
// prepared insert of many rows, the values bound by type from memory), all
// on the engine alone. The window shows the rows the build made, so the
// table is not read back.
void BM_StockLedgerSqlFloor(benchmark::State &state)
{
    const ReportPeriod &period = kPeriods[state.range(0)];
    const QList<ReportQuery> queries = StockLedgerReport::sourceQueries(period, -1);
    struct Row {
        qint64 code = 0, key = 0;
        std::string name, day, party;
        double numbers[5] = {};
    };
    std::vector<Row> rows;
    {
        if (!StockLedgerReport::CreateReport(period, -1, u"FrmList상품수불"_s)) {
            state.SkipWithError("the report failed");
            return;
        }
        QSqlQuery q(g_cnReport);
        q.exec(StockLedgerReport::readQuery().sql);
        while (q.next()) {
            Row r;
            r.code = q.value(0).toLongLong();
            r.name = q.value(1).toString().toStdString();
            r.day = q.value(2).toString().toStdString();
            r.party = q.value(3).toString().toStdString();
            for (int i = 0; i < 5; ++i)
                r.numbers[i] = q.value(4 + i).toDouble();
            r.key = q.value(9).toLongLong();
            rows.push_back(std::move(r));
        }
    }
    constexpr int kPerStatement = 99;
    QByteArray insert = "INSERT INTO 상품수불현황 (상품코드, 상품명, 일자, 거래처명, 입고수량, 매입단가, 출고수량, "
                        "매출단가, 현재고, 정렬) VALUES ";
    const auto values = [](int n) {
        QByteArray sql;
        for (int i = 0; i < n; ++i)
            sql += i ? ", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        return sql;
    };
    sqlite3 *report = DbEngine::sqliteHandle(g_cnReport);
    const auto fill = [&]() -> bool {
        if (sqlite3_exec(report, "BEGIN IMMEDIATE; DELETE FROM 상품수불현황", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        sqlite3_stmt *full = nullptr;
        const QByteArray fullSql = insert + values(kPerStatement);
        sqlite3_prepare_v2(report, fullSql.constData(), int(fullSql.size()), &full, nullptr);
        bool ok = full != nullptr;
        for (size_t first = 0; ok && first < rows.size(); first += kPerStatement) {
            const int n = int(std::min<size_t>(kPerStatement, rows.size() - first));
            sqlite3_stmt *stmt = full;
            if (n < kPerStatement) {
                const QByteArray sql = insert + values(n);
                sqlite3_prepare_v2(report, sql.constData(), int(sql.size()), &stmt, nullptr);
            }
            for (int i = 0; i < n; ++i) {
                const Row &r = rows[first + size_t(i)];
                const int at = i * 10;
                sqlite3_bind_int64(stmt, at + 1, r.code);
                sqlite3_bind_text(stmt, at + 2, r.name.data(), int(r.name.size()), SQLITE_STATIC);
                sqlite3_bind_text(stmt, at + 3, r.day.data(), int(r.day.size()), SQLITE_STATIC);
                sqlite3_bind_text(stmt, at + 4, r.party.data(), int(r.party.size()), SQLITE_STATIC);
                for (int k = 0; k < 5; ++k)
                    sqlite3_bind_double(stmt, at + 5 + k, r.numbers[k]);
                sqlite3_bind_int64(stmt, at + 10, r.key);
            }
            ok = sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
            if (stmt != full)
                sqlite3_finalize(stmt);
        }
        sqlite3_finalize(full);
        return sqlite3_exec(report, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    };
    timed(state, "BM_StockLedgerSqlFloor", [&]() -> qint64 {
        const qint64 read = engineFloors(g_cnMain, queries);
        if (read < 0 || !fill())
            return -1;
        return read + qint64(rows.size());
    });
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
    // Its statements on the engine alone: the lines, the customers' and
    // the products' names.
    const QList<ReportQuery> queries = ProfitReport::sourceQueries(kPeriods[state.range(0)], {});
    timed(state, "BM_ProfitSqlFloor", [&] { return engineFloors(g_cnMain, queries); });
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
        const int fields = rs->fieldCount();
        for (; !rs->eof(); rs->moveNext()) {
            QVariantList r;
            for (int i = 0; i < fields; ++i)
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

// The whole ledger as the window runs it: the build with the work table's
// fill, and the rows as the window takes them (the values of each row).
void BM_Ledger(benchmark::State &state)
{
    const LedgerReport report(0);
    timed(state, "BM_Ledger", [&]() -> qint64 {
        LedgerRows rows;
        if (!report.CreateReport(kPeriods[state.range(0)], {}, u"FrmList거래처원장"_s, nullptr, &rows))
            return -1;
        QVariantList values;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rows.values(i, values);
            benchmark::DoNotOptimize(values);
        }
        return rows.size();
    });
}

// The statements the ledger reads from the main database.
QList<ReportQuery> ledgerQueries(const ReportPeriod &p)
{
    return LedgerReport(0).sourceQueries(p, {});
}

void BM_LedgerSqlFloor(benchmark::State &state)
{
    const QList<ReportQuery> queries = ledgerQueries(kPeriods[state.range(0)]);
    timed(state, "BM_LedgerSqlFloor", [&] { return sqlFloors(g_cnMain, queries); });
}

// The same statements stepped through the engine's C interface, every
// column read as what it holds: the ledger reads them that way.
void BM_LedgerEngineFloor(benchmark::State &state)
{
    const QList<ReportQuery> queries = ledgerQueries(kPeriods[state.range(0)]);
    timed(state, "BM_LedgerEngineFloor", [&] { return engineFloors(g_cnMain, queries); });
}

// The rows as the window shows them: the build, then the rows bound into a
// shown grid with the parties' subtotals and the total row, as the window
// binds them (the window's colours and the carried total not included).
void BM_LedgerGrid(benchmark::State &state)
{
    const LedgerReport report(0);
    SpreadGrid grid;
    showReportGrid(grid, report.columns());
    timed(state, "BM_LedgerGrid", [&]() -> qint64 {
        LedgerRows rows;
        if (!report.CreateReport(kPeriods[state.range(0)], {}, u"FrmList거래처원장"_s, nullptr, &rows))
            return -1;
        qsizetype next = 0;
        const int bound = BindReportRows(&grid, report.columns(),
                                         [&rows, &next](QVariantList &values) {
                                             if (next >= rows.size())
                                                 return false;
                                             rows.values(next++, values);
                                             return true;
                                         },
                                         {1, 2, true, 0});
        QApplication::processEvents();
        return bound;
    });
}

// The work table's rows written on the engine alone: the rows of one
// build, read beforehand, inserted again in one unit through one prepared
// statement of many rows, every value bound.
void BM_LedgerWriteFloor(benchmark::State &state)
{
    if (!LedgerReport(0).CreateReport(kPeriods[state.range(0)], {}, u"FrmList거래처원장"_s, nullptr)) {
        state.SkipWithError("the report failed");
        return;
    }
    sqlite3 *db = DbEngine::sqliteHandle(g_cnReport);
    const char *columns = "고객코드, 고객명, 일자, 상품명, 수량, 단가, 할인금액, 판매금액, 입금액, 잔액, 정렬";
    struct Row {
        qint64 party;
        std::string name, date, item;
        double quantity, price;
        qint64 dc, gross, paid, balance, key;
    };
    std::vector<Row> rows;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT ") + columns + " FROM 매출대입금 ORDER BY 순번").c_str(), -1,
                           &st, nullptr);
        const auto text = [st](int i) { return std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, i))); };
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(st, 0), text(1), text(2), text(3), sqlite3_column_double(st, 4),
                            sqlite3_column_double(st, 5), sqlite3_column_int64(st, 6), sqlite3_column_int64(st, 7),
                            sqlite3_column_int64(st, 8), sqlite3_column_int64(st, 9), sqlite3_column_int64(st, 10)});
        sqlite3_finalize(st);
    }
    constexpr int kPer = 999 / 11;
    const auto insertOf = [columns](size_t n) {
        std::string sql = std::string("INSERT INTO 매출대입금 (") + columns + ") VALUES ";
        for (size_t i = 0; i < n; ++i)
            sql += i ? ", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        return sql;
    };
    timed(state, "BM_LedgerWriteFloor", [&]() -> qint64 {
        sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM 매출대입금", nullptr, nullptr, nullptr);
        sqlite3_stmt *full = nullptr;
        sqlite3_prepare_v2(db, insertOf(kPer).c_str(), -1, &full, nullptr);
        for (size_t r = 0; r < rows.size(); r += kPer) {
            const size_t n = std::min<size_t>(kPer, rows.size() - r);
            sqlite3_stmt *st = full;
            if (n < size_t(kPer))
                sqlite3_prepare_v2(db, insertOf(n).c_str(), -1, &st, nullptr);
            int at = 1;
            for (size_t i = r; i < r + n; ++i) {
                const Row &row = rows[i];
                sqlite3_bind_int64(st, at++, row.party);
                sqlite3_bind_text(st, at++, row.name.data(), int(row.name.size()), SQLITE_STATIC);
                sqlite3_bind_text(st, at++, row.date.data(), int(row.date.size()), SQLITE_STATIC);
                sqlite3_bind_text(st, at++, row.item.data(), int(row.item.size()), SQLITE_STATIC);
                sqlite3_bind_double(st, at++, row.quantity);
                sqlite3_bind_double(st, at++, row.price);
                for (qint64 v : {row.dc, row.gross, row.paid, row.balance, row.key})
                    sqlite3_bind_int64(st, at++, v);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
            if (st != full)
                sqlite3_finalize(st);
        }
        sqlite3_finalize(full);
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? qint64(rows.size()) : -1;
    });
}

// The parties of a balances or points report and its sums: per movement
// one pass over the rows up to the period's end, before and within the
// period summed apart, as the report reads them (through the report
// reader, so the floor steps them on the engine's own interface).
QList<ReportQuery> partySums(const ReportPeriod &p, const QString &opening, const QString &in, const QString &out)
{
    const auto pass = [&p](const QString &table, const QString &date, const QString &sum) {
        QString before = sum;
        QString within = sum;
        before.replace(u")"_s, u") FILTER (WHERE "_s + date + u" < ?)"_s);
        within.replace(u")"_s, u") FILTER (WHERE "_s + date + u" >= ?)"_s);
        // As the report writes it, so that it runs on either engine.
        ReportQuery q{u"SELECT +고객코드, "_s + before + u", "_s + within + u" FROM "_s + table + u" WHERE "_s + date
                          + u" || '' <= ? GROUP BY +고객코드"_s,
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
    timed(state, "BM_BalancesSqlFloor", [&] { return engineFloors(g_cnMain, queries); });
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
    timed(state, "BM_PointsSqlFloor", [&] { return engineFloors(g_cnMain, queries); });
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
        if (base == "BM_Ledger")
            floor += g_seconds.at("BM_LedgerWriteFloor" + args);
        if (base == "BM_LedgerGrid")
            continue;
        if (base == "BM_LineList")
            floor += g_seconds.at("BM_LineListGridFill" + args);
        SpentTable::printRow(name, spent, floor);
        // The ledger also against its statements stepped on the engine's C
        // interface, as it reads them, and the same rows' write.
        if (base == "BM_Ledger") {
            Spent engine = g_seconds.at("BM_LedgerEngineFloor" + args);
            engine += g_seconds.at("BM_LedgerWriteFloor" + args);
            SpentTable::printRow(name + " engine", spent, engine);
        }
    }
    // The server against SQLite, report by report (wall clock: the
    // server's own work is not this process's CPU time).
    bool heading = false;
    for (const auto &[name, spent] : g_seconds.all()) {
        const size_t at = name.find("@server");
        if (at == std::string::npos || name.find("Floor") != std::string::npos
            || name.find("GridFill") != std::string::npos)
            continue;
        const Spent sqlite = g_seconds.at(name.substr(0, at));
        if (sqlite.wall <= 0)
            continue;
        if (!heading) {
            std::fprintf(stderr, "\n%-28s %10s %10s %8s\n", "report on the server", "ms", "sqlite ms", "x sqlite");
            heading = true;
        }
        std::fprintf(stderr, "%-28s %10.2f %10.2f %8.2f\n", name.substr(0, at).c_str(), spent.wall * 1e3,
                     sqlite.wall * 1e3, spent.wall / sqlite.wall);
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
    if (!OpenReportShop(cache, scratch.path()))
        return 1;

    const auto ms = benchmark::kMillisecond;
    // The same shop on the server, moved from the same file, when asked:
    // each benchmark then also runs there, right after its SQLite run.
    g_file = g_cnMain;
    std::vector<bool> engines{false};
    if (qEnvironmentVariableIntValue("NURIBIT_BENCH_SERVER") == 1) {
        g_server = std::make_unique<ServerShop>(cache, ShopCache::password());
        if (g_server->open(g_onServerMain, u"main-server"_s))
            engines.push_back(true);
        else
            std::fprintf(stderr, "no shop on the server: %s\n", qPrintable(g_server->error()));
    }
    const auto add = [&](const char *name, void (*body)(benchmark::State &), const std::vector<int64_t> &args) {
        for (const bool server : engines) {
            const std::string shown = std::string(name) + (server ? "@server" : "");
            benchmark::RegisterBenchmark(shown.c_str(), [server, body](benchmark::State &state) {
                g_onServer = server;
                g_cnMain = server ? g_onServerMain : g_file;
                body(state);
            })->Args(args)->Unit(ms);
        }
    };
    for (int which : {0, 1}) {
        for (int period : {0, 1}) {
            add("BM_LineListSqlFloor", BM_LineListSqlFloor, {which, period});
            add("BM_LineListGridFill", BM_LineListGridFill, {which, period});
            add("BM_LineList", BM_LineList, {which, period});
        }
    }
    benchmark::RegisterBenchmark("BM_LineListMemory", [](benchmark::State &state) {
        g_onServer = false;
        g_cnMain = g_file;
        BM_LineListMemory(state);
    })->Iterations(1)->Unit(ms);
    for (int period : {0, 1}) {
        for (int grouping : {0, 1, 2}) {
            const std::vector<int64_t> args{period, grouping};
            add("BM_SalesByCategorySqlFloor", BM_SalesByCategorySqlFloor, args);
            add("BM_SalesByCategory", BM_SalesByCategory, args);
            add("BM_ReceiptTotalsSqlFloor", BM_ReceiptTotalsSqlFloor, args);
            add("BM_ReceiptTotals", BM_ReceiptTotals, args);
            add("BM_PurchaseTotalsSqlFloor", BM_PurchaseTotalsSqlFloor, args);
            add("BM_PurchaseTotals", BM_PurchaseTotals, args);
        }
    }
    for (int period : {0, 1}) {
        const std::vector<int64_t> args{period, 0};
        add("BM_StockLedgerSqlFloor", BM_StockLedgerSqlFloor, args);
        add("BM_StockLedger", BM_StockLedger, args);
        add("BM_StockByPeriodSqlFloor", BM_StockByPeriodSqlFloor, args);
        add("BM_StockByPeriod", BM_StockByPeriod, args);
        add("BM_ProfitSqlFloor", BM_ProfitSqlFloor, args);
        add("BM_Profit", BM_Profit, args);
        add("BM_AnniversarySqlFloor", BM_AnniversarySqlFloor, args);
        add("BM_Anniversary", BM_Anniversary, args);
        add("BM_ChartSqlFloor", BM_ChartSqlFloor, args);
        add("BM_Chart", BM_Chart, args);
        add("BM_LedgerSqlFloor", BM_LedgerSqlFloor, args);
        add("BM_LedgerEngineFloor", BM_LedgerEngineFloor, args);
        add("BM_LedgerWriteFloor", BM_LedgerWriteFloor, args);
        add("BM_Ledger", BM_Ledger, args);
        add("BM_BalancesSqlFloor", BM_BalancesSqlFloor, args);
        add("BM_Balances", BM_Balances, args);
        add("BM_PointsSqlFloor", BM_PointsSqlFloor, args);
        add("BM_Points", BM_Points, args);
        add("BM_DailyClosingSqlFloor", BM_DailyClosingSqlFloor, args);
        add("BM_DailyClosing", BM_DailyClosing, args);
    }
    // Last: the five-year grid leaves a heap that slowed the reports run after it.
    for (int period : {0, 1})
        add("BM_LedgerGrid", BM_LedgerGrid, {period, 0});
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    g_cnMain = g_file;
    CloseAdoObject(g_onServerMain);
    g_server.reset();
    CloseAdoObject(g_cnReport);
    CloseAdoObject(g_cnMain);
    return 0;
}
