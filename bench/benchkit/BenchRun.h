#pragma once

// The frame of a benchmark program on the generated shop: what its main
// does before it registers its benchmarks and after they ran, and the
// check every measured step makes for a message box.

#include "bench/benchkit/SpentTable.h"

#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <memory>

class QApplication;

class BenchRun
{
public:
    // Offscreen Qt unless the caller chose a platform, the application,
    // Google Benchmark's flags taken from the command line, every message
    // box answered with answer and the first one kept in *firstBox (see
    // BenchBoxes), then the shop cache made or found.
    BenchRun(int &argc, char **argv, QString *firstBox, int answer);
    // Shuts Google Benchmark down and gives the boxes their usual routing.
    ~BenchRun();

    // The cache file of the shop; empty when it could not be made (the
    // reason has been printed).
    const QString &cache() const { return m_cache; }

private:
    std::unique_ptr<QApplication> m_app;
    QString m_cache;
};

// Fails the benchmark when a box was shown (firstBox holds it): none is
// expected while a step is measured. True then.
bool SkipOnBox(benchmark::State &state, const QString &firstBox);

// Runs body once per iteration and adds each run's time to spent; body
// returns the rows it made (the counter "rows"), or a negative number when
// it failed. A failed run or a box shown (see SkipOnBox) ends the runs: the
// benchmark is skipped with failure and false returned.
template<class Body>
bool TimedRuns(benchmark::State &state, const QString &firstBox, Spent &spent, const char *failure, Body body)
{
    for (auto _ : state) {
        const Spent start = Spent::now();
        const qint64 rows = body();
        spent += Spent::now() - start;
        if (rows < 0 || SkipOnBox(state, firstBox)) {
            state.SkipWithError(failure);
            return false;
        }
        state.counters["rows"] = double(rows);
    }
    return true;
}
