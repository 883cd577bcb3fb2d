// The data verification on the five-year shop: each pass as the verification
// window runs it (DataVerifier, every pass in its own write unit, the work
// table in the report database), the whole first run, and an incremental
// run over the lines changed on the last two days. Beside each, the floor:
// the same SQL texts stepped to the end on a bare SQLite connection, every
// column read, nothing else done.
//
// The shop is consistent, so a run repairs nothing and leaves the file as
// it found it; a repair or a message box fails the run.
//
// Sizes: NURIBIT_BENCH_SALE_LINES stretches the default shop to about that
// many sale lines.

#include "bench/benchkit/BenchRun.h"
#include "bench/shopgen/ShopCache.h"
#include "records/AdoConnection.h"
#include "records/modReportDB.h"
#include "screenkit/modMsgBox.h"
#include "shell/DataVerifier.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"
#include "tools/ProgramFolderSetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = ShopCache::password();
// About 800 sale lines of the default shop were written since then.
const QString kChangedSince = u"2026-03-14 00:00:00"_s;

QString g_unexpectedBox;
QString g_mainFile;

// ---- the passes ------------------------------------------------------------------

// The passes of a run as the verification window chains them.
bool checkTotals(DataVerifier &v, const QString &since)
{
    return v.Check_Total(since, u"매입"_s) && v.Check_Total(since, u"매출"_s);
}

bool checkParties(DataVerifier &v)
{
    return v.Check_Client(0) && v.Check_Client(1);
}

bool checkStock(DataVerifier &v)
{
    return v.Check_Stock();
}

bool wholeRun(DataVerifier &v, const QString &since)
{
    return v.workCount(since) >= 0 && checkTotals(v, since) && checkParties(v) && checkStock(v);
}

// Seconds per iteration of each pass's run, for the ratio to its floor.
std::map<std::string, double> g_floorSeconds;

void runPass(benchmark::State &state, const std::string &name, const std::function<bool(DataVerifier &)> &pass)
{
    DataVerifier verifier;
    qint64 repairs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        verifier.clearRepairs();
        if (!pass(verifier)) {
            state.SkipWithError(("the pass failed: " + g_unexpectedBox.toStdString()).c_str());
            return;
        }
        repairs += verifier.repairs().size();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (SkipOnBox(state, g_unexpectedBox))
        return;
    if (repairs > 0) {
        state.SkipWithError("the consistent shop got repairs");
        return;
    }
    const auto floor = g_floorSeconds.find(name);
    if (floor != g_floorSeconds.end() && floor->second > 0 && state.iterations() > 0)
        state.counters["x_floor"] = spent.count() / double(state.iterations()) / floor->second;
}

// ---- the floor: the same SQL on bare SQLite ----------------------------------------

struct Statement {
    QString sql;
    QString parameter;   // bound to the one '?' when not empty
};

// Steps each statement to its end, reading every column; false on any error.
bool stepAll(sqlite3 *db, const QList<Statement> &statements, std::string &error, qint64 &rows)
{
    for (const Statement &s : statements) {
        const QByteArray sql = s.sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
        const QByteArray parameter = s.parameter.toUtf8();
        if (!s.parameter.isEmpty())
            sqlite3_bind_text(stmt, 1, parameter.constData(), int(parameter.size()), SQLITE_STATIC);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i)
                benchmark::DoNotOptimize(sqlite3_column_type(stmt, i) == SQLITE_TEXT ? sqlite3_column_bytes(stmt, i)
                                                                                    : sqlite3_column_int64(stmt, i));
            ++rows;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

QList<Statement> totalStatements(const QString &since)
{
    const bool onlyChanged = since > DataVerifier::kNeverRun;
    return {{DataVerifier::linesSql(u"매입"_s, onlyChanged), since}, {DataVerifier::linesSql(u"매출"_s, onlyChanged), since}};
}

QList<Statement> partyStatements()
{
    QList<Statement> out;
    for (int kind : {0, 1})
        for (const QString &sql : DataVerifier::partyMovesSql(kind))
            out.append({sql, QString()});
    return out;
}

QList<Statement> stockStatements()
{
    QList<Statement> out;
    for (const QString &sql : DataVerifier::stockMovesSql())
        out.append({sql, QString()});
    return out;
}

void runFloor(benchmark::State &state, const std::string &name, const QList<Statement> &statements)
{
    sqlite3 *db = nullptr;
    const QByteArray file = g_mainFile.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the shop");
        sqlite3_close(db);
        return;
    }
    std::string error;
    qint64 rows = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Each pass reads in a transaction of its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const bool ok = stepAll(db, statements, error, rows);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    sqlite3_close(db);
    if (state.error_occurred() || state.iterations() == 0)
        return;
    state.counters["rows"] = double(rows) / double(state.iterations());
    g_floorSeconds[name] = spent.count() / double(state.iterations());
}

// ---- the program folder ------------------------------------------------------------

class BenchFolder
{
public:
    bool make(const QString &cache, QString &error)
    {
        ProgramFolderSetup setup;
        setup.folder = m_dir.path();
        setup.dataBasePassword = kPassword;
        if (!setup.run(&error))
            return false;
        const QString file = m_dir.path() + u"/DBS/dbMain.db"_s;
        if (!ShopCache::open(g_cnMain, u"main"_s, cache, file, &error))
            return false;
        const QString config = m_dir.path() + u"/.config"_s;
        QDir().mkpath(config);
        qputenv("NURIBIT_HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
        SetDBPath(m_dir.path() + u"/DBS"_s);
        g_mainFile = file;
        if (!CreateRPTFile()) {
            error = u"cannot make the report database"_s;
            return false;
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
};

// A floor and its pass, registered in that order so that the pass can give
// its ratio to the floor.
void registerPair(const std::string &name, const std::function<QList<Statement>()> &statements,
                  const std::function<bool(DataVerifier &)> &pass)
{
    benchmark::RegisterBenchmark(("BM_Floor_" + name).c_str(),
                                 [name, statements](benchmark::State &state) { runFloor(state, name, statements()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_" + name).c_str(),
                                 [name, pass](benchmark::State &state) { runPass(state, name, pass); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, &g_unexpectedBox, vbNo);
    const QString &cache = run.cache();
    if (cache.isEmpty())
        return 1;
    QString error;
    BenchFolder folder;
    if (!folder.make(cache, error)) {
        std::fprintf(stderr, "cannot lay out the program folder: %s\n", qPrintable(error));
        return 1;
    }

    const QString never = DataVerifier::kNeverRun;
    registerPair("CheckTotal_AllLines", [never] { return totalStatements(never); },
                 [never](DataVerifier &v) { return checkTotals(v, never); });
    registerPair("CheckTotal_ChangedLines", [] { return totalStatements(kChangedSince); },
                 [](DataVerifier &v) { return checkTotals(v, kChangedSince); });
    registerPair("CheckClient", partyStatements, checkParties);
    registerPair("CheckStock", stockStatements, checkStock);
    registerPair("WholeFirstRun", [never] { return totalStatements(never) + partyStatements() + stockStatements(); },
                 [never](DataVerifier &v) { return wholeRun(v, never); });
    registerPair("WholeChangedRun",
                 [] { return totalStatements(kChangedSince) + partyStatements() + stockStatements(); },
                 [](DataVerifier &v) { return wholeRun(v, kChangedSince); });
    benchmark::RunSpecifiedBenchmarks();

    CloseAdoObject(g_cnMain);
    CloseRPTFile();
    return 0;
}
