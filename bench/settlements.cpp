// The receipt list window ("입금 현황", FrmRcvList) of one month on the
// generated five-year shop (about 5,500 receipts in February 2026): the
// window's view from the query to the painted grid, beside its floor: the
// same SELECT with its bound values stepped through on bare SQLite, every
// value read as text, plus the fill of a grid of the same columns in one
// block and its paint.
//
// Goal: the window within 2x its floor.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_settlements

#include "bench/benchkit/BenchRun.h"
#include "bench/benchkit/SpentTable.h"
#include "bench/shopgen/ShopCache.h"
#include "frames/ReportGridBinder.h"
#include "records/AdoConnection.h"
#include "reportdata/SettlementListReport.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"
#include "tools/ProgramFolderSetup.h"
#include "transactions/FrmRcvList.h"
#include "transactions/TransactionWindows.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>

using namespace Qt::StringLiterals;

namespace {

QString g_unexpectedBox;
QString g_cacheFile;

const QString kFrom = u"2026-02-01"_s;
const QString kTo = u"2026-02-28"_s;

SpentTable g_seconds;

template<class Body>
void timed(benchmark::State &state, const char *name, Body body)
{
    Spent spent;
    if (!TimedRuns(state, g_unexpectedBox, spent, "the list failed", body))
        return;
    g_seconds.record(name, spent, double(state.iterations()));
}

SettlementListReport::Filter monthFilter()
{
    SettlementListReport::Filter f;
    f.from = kFrom;
    f.to = kTo;
    return f;
}

// The window as the menu opens it, shown, its period set to the month.
void ReceiptList(benchmark::State &state)
{
    FrmRcvList window;
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    SetDateBoxText(window.spDate(0), kFrom);
    SetDateBoxText(window.spDate(1), kTo);
    timed(state, "ReceiptList", [&]() -> qint64 {
        window.RefreshSheet();
        QApplication::processEvents();
        return window.spList()->MaxRows() - 1;
    });
}

// The same SELECT on bare SQLite (prepared once, its values bound), every
// value read.
struct BareSelect {
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    QString error;

    explicit BareSelect(const ReportQuery &q)
    {
        const QByteArray sql = q.sql.toUtf8();
        if (sqlite3_open_v2(g_cacheFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
        for (int i = 0; i < q.params.size(); ++i) {
            const QVariant &v = q.params[i];
            if (v.typeId() == QMetaType::QString) {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            }
        }
    }
    ~BareSelect()
    {
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // Every row, each value as the engine holds it.
    QList<QVariantList> rows()
    {
        QList<QVariantList> out;
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantList row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    row << QVariant(qint64(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(st, c));
                    break;
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                default:
                    row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                      sqlite3_column_bytes(st, c)));
                    break;
                }
            }
            out << std::move(row);
        }
        sqlite3_reset(st);
        return out;
    }
};

// The SELECT alone.
void ReceiptListSelect(benchmark::State &state)
{
    BareSelect select(SettlementListReport::receipts().query(monthFilter()));
    if (!select.error.isEmpty()) {
        state.SkipWithError(qPrintable(select.error));
        return;
    }
    timed(state, "ReceiptListSelect", [&]() -> qint64 { return select.rows().size(); });
}

// The floor: the SELECT on bare SQLite, then the values put into a grid of
// the list's columns by the one routine that binds report rows (with the
// total row, as the window has it), painted.
void ReceiptListFloor(benchmark::State &state)
{
    const SettlementListReport report = SettlementListReport::receipts();
    BareSelect select(report.query(monthFilter()));
    if (!select.error.isEmpty()) {
        state.SkipWithError(qPrintable(select.error));
        return;
    }
    SpreadGrid grid;
    grid.resize(1200, 800);
    CommonSpreadDesign(&grid, true, true, false, true, true);
    SetReportColumns(&grid, report.columns(), true);
    grid.show();
    timed(state, "ReceiptListFloor", [&]() -> qint64 {
        const QList<QVariantList> rows = select.rows();
        grid.SetReDraw(false);
        grid.SetMaxRows(0);
        BindReportRows(&grid, report.columns(), rows, {0, 2, true, 0});
        grid.SetReDraw(true);
        QApplication::processEvents();
        return rows.size();
    });
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, &g_unexpectedBox, vbNo);
    g_cacheFile = run.cache();
    if (g_cacheFile.isEmpty())
        return 1;
    // A program folder for the window's settings; the list only reads, so
    // the cache itself is opened as the main database.
    QTemporaryDir folder;
    qputenv("NURIBIT_HOME", folder.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder.path() + u"/config"_s).toUtf8());
    ProgramFolderSetup setup;
    setup.folder = folder.path();
    setup.dataBasePassword = ShopCache::password();
    QString error;
    if (!setup.run(&error) || !ShopCache::open(g_cnMain, u"main"_s, g_cacheFile, g_cacheFile, &error)) {
        std::fprintf(stderr, "cannot open the shop: %s\n", qPrintable(error));
        return 1;
    }
    RegisterTransactionWindows();

    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("ReceiptListSelect", ReceiptListSelect)->Unit(ms);
    benchmark::RegisterBenchmark("ReceiptListFloor", ReceiptListFloor)->Unit(ms);
    benchmark::RegisterBenchmark("ReceiptList", ReceiptList)->Unit(ms);
    benchmark::RunSpecifiedBenchmarks();
    SpentTable::printHeading("list");
    SpentTable::printRow("ReceiptList", g_seconds.at("ReceiptList"), g_seconds.at("ReceiptListFloor"));
    CloseAdoObject(g_cnMain);
    return 0;
}
