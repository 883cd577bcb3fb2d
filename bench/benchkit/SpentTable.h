#pragma once

// Seconds per run of each benchmark, wall clock and this process's CPU,
// kept by name for the ratios to their floors printed at the end: on a busy
// machine the CPU figures are the steadier ones.

#include <map>
#include <string>

struct Spent {
    double wall = 0;
    double cpu = 0;

    // The clocks now, to take a later reading from.
    static Spent now();
    Spent &operator+=(const Spent &other);
    Spent operator-(const Spent &other) const;
};

class SpentTable
{
public:
    // Keeps total over runs as the time of one run of name (nothing for no runs).
    void record(const std::string &name, const Spent &total, double runs);
    // One run of name; zero when it did not run.
    Spent at(const std::string &name) const;
    const std::map<std::string, Spent> &all() const { return m_seconds; }

    // The heading of the table of ratios; what names the first column.
    static void printHeading(const char *what);
    // One line of the table, when the floor was measured: the run's and the
    // floor's milliseconds and their ratio, wall clock then CPU.
    static void printRow(const std::string &name, const Spent &spent, const Spent &floor);

private:
    std::map<std::string, Spent> m_seconds;
};
