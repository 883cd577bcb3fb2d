#pragma once

// The frame of a benchmark program on the generated shop: what its main
// does before it registers its benchmarks and after they ran, and the
// check every measured step makes for a message box.

#include <QString>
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
