/*
 * Reads the steady wall clock and this process's CPU clock, sums the differences between readings,
 * and keeps per-run averages by name for the ratio table.
 */
#include "bench/benchkit/SpentTable.h"

#include <chrono>
#include <cstdio>
#include <ctime>

Spent Spent::now()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // Both readings are absolute clock values; only the difference between two now() calls is
    // meaningful.
    return {wall, double(t.tv_sec) + double(t.tv_nsec) / 1e9};
}

Spent &Spent::operator+=(const Spent &other)
{
    wall += other.wall;
    cpu += other.cpu;
    return *this;
}

Spent Spent::operator-(const Spent &other) const
{
    return {wall - other.wall, cpu - other.cpu};
}

void SpentTable::record(const std::string &name, const Spent &total, double runs)
{
    // For example, 1.2 s of wall time over 4 runs is stored as 0.3 s. Recording the same name
    // again replaces the earlier value.
    if (runs > 0)
        m_seconds[name] = {total.wall / runs, total.cpu / runs};
}

Spent SpentTable::at(const std::string &name) const
{
    const auto it = m_seconds.find(name);
    return it == m_seconds.end() ? Spent() : it->second;
}

void SpentTable::printHeading(const char *what)
{
    std::fprintf(stderr, "\n%-28s %10s %10s %8s %10s %10s %8s\n", what, "ms", "floor ms", "x floor", "cpu ms",
                 "floor cpu", "x floor");
}

void SpentTable::printRow(const std::string &name, const Spent &spent, const Spent &floor)
{
    // An unmeasured floor reads as zero and the ratio would divide by it, so the row is not
    // printed.
    if (floor.wall <= 0 || floor.cpu <= 0)
        return;
    std::fprintf(stderr, "%-28s %10.2f %10.2f %8.2f %10.2f %10.2f %8.2f\n", name.c_str(), spent.wall * 1e3,
                 floor.wall * 1e3, spent.wall / floor.wall, spent.cpu * 1e3, floor.cpu * 1e3, spent.cpu / floor.cpu);
}
