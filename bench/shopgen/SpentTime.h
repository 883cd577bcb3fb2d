#pragma once

// Seconds spent per run of a benchmark, by the wall clock and by this
// process's CPU, for the ratios a benchmark prints at its end: on a busy
// machine the CPU figures are the steadier ones.

#include <ctime>

struct Spent {
    double wall = 0;
    double cpu = 0;
};

// This process's CPU time so far, in seconds.
inline double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

#include <benchmark/benchmark.h>

#include <QtGlobal>
#include <chrono>

// Runs body once per iteration and adds the time of each run to spent.
// body returns the rows it made (the counter "rows"), or a negative number
// when it failed: then the runs stop and false is returned.
template<class Body>
bool TimeRuns(benchmark::State &state, Spent &spent, Body body)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuNow();
        const qint64 rows = body();
        spent.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        spent.cpu += cpuNow() - cpuStart;
        if (rows < 0)
            return false;
        state.counters["rows"] = double(rows);
    }
    return true;
}
