// Start-up (InitApp with the shop options, then the schema-version check) on
// an empty shop and on one with about a million sale lines. Nothing at start
// may read a whole transaction table, so the two must take about as long.
// The quick check of the database's pages reads the whole file: it runs
// beside the start, and is measured alone as well.
//
// Sizes: NURIBIT_BENCH_SALE_LINES overrides the million.

#include "bench/shopgen/ShopGenerator.h"
#include "engine/ScopedConnection.h"
#include "records/AdoConnection.h"
#include "records/modDBUpgrade.h"
#include "records/modSchema.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/modMain.h"
#include "tools/ProgramFolderSetup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"벤치'암호;1"_s;

// A program folder as the setup tool lays it out, its main database
// replaced by a generated shop when sale lines are asked for.
class BenchFolder
{
public:
    explicit BenchFolder(std::int64_t saleLines)
    {
        ProgramFolderSetup setup;
        setup.folder = m_dir.path();
        setup.dataBasePassword = kPassword;
        if (!setup.run(&m_error))
            return;
        if (saleLines > 0) {
            const QString file = m_dir.path() + u"/DBS/dbMain.db"_s;
            QFile::remove(file);
            ShopGenerator generator(ShopSize::withSaleLines(saleLines));
            QElapsedTimer timer;
            timer.start();
            if (!generator.generate(file, kPassword, &m_error))
                return;
            m_saleLines = generator.counts().sales;
            std::fprintf(stderr, "generated %lld sale lines, %lld receipts, %lld reservations in %.1f s (%.0f MB)\n",
                         static_cast<long long>(generator.counts().sales),
                         static_cast<long long>(generator.counts().receipts),
                         static_cast<long long>(generator.counts().reservations), timer.elapsed() / 1000.0,
                         QFileInfo(file).size() / 1e6);
        }
        m_ok = true;
    }

    bool ok() const { return m_ok; }
    QString mainDatabase() const { return m_dir.path() + u"/DBS/dbMain.db"_s; }
    QString error() const { return m_error; }
    std::int64_t saleLines() const { return m_saleLines; }

    // Makes this the program folder, with the per-user settings inside it.
    void select() const
    {
        const QString config = m_dir.path() + u"/.config"_s;
        QDir().mkpath(config);
        qputenv("NURIBIT_HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_error;
    std::int64_t m_saleLines = 0;
};

// Any box at start means the start did not go as it should.
QString g_unexpectedBox;

void Startup(benchmark::State &state, const BenchFolder *folder)
{
    if (!folder->ok()) {
        state.SkipWithError(folder->error().toStdString().c_str());
        return;
    }
    folder->select();
    g_unexpectedBox.clear();
    SetMsgBoxResponder([](const MsgBoxCall &call) {
        if (g_unexpectedBox.isEmpty())
            g_unexpectedBox = call.routine + u": "_s + call.text;
        return int(vbOK);
    });
    for (auto _ : state) {
        const bool started = InitApp();
        const bool upgraded = started && CheckDBVer();
        state.PauseTiming();
        DestroyApp();
        state.ResumeTiming();
        if (!started || upgraded || !g_unexpectedBox.isEmpty()) {
            state.SkipWithError(("start-up did not run cleanly: " + g_unexpectedBox.toStdString()).c_str());
            break;
        }
    }
    SetMsgBoxResponder({});
    state.counters["sale_lines"] = double(folder->saleLines());
}

// What the start leaves to its background thread.
void QuickCheck(benchmark::State &state, const BenchFolder *folder)
{
    if (!folder->ok()) {
        state.SkipWithError(folder->error().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const ScopedConnection cn(folder->mainDatabase(), ScopedConnection::ReadOnly, kBusyTimeoutMs);
        QString problem;
        if (!cn.isOpen() || !Schema::checkPages(cn.db(), false, &problem)) {
            state.SkipWithError(("quick check failed: " + problem.toStdString()).c_str());
            break;
        }
    }
    state.counters["sale_lines"] = double(folder->saleLines());
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    bool ok = false;
    std::int64_t saleLines = qEnvironmentVariableIntValue("NURIBIT_BENCH_SALE_LINES", &ok);
    if (!ok || saleLines <= 0)
        saleLines = 1'000'000;

    const BenchFolder empty(0);
    const BenchFolder large(saleLines);
    benchmark::RegisterBenchmark("Startup/EmptyShop", Startup, &empty)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/MillionSaleLines", Startup, &large)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QuickCheck/EmptyShop", QuickCheck, &empty)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QuickCheck/MillionSaleLines", QuickCheck, &large)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
