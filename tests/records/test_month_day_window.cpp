// The month-day window that selects customers by birthday or anniversary.

#include "records/MonthDayWindow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MonthDayWindow, DatesInsideAndOutsideEachKindOfWindow)
{
    const struct {
        QString from, to, date;
        bool inside;
    } cases[] = {
        // Within one year: both ends included.
        {u"2024-05-10"_s, u"2024-05-20"_s, u"1980-05-10"_s, true},
        {u"2024-05-10"_s, u"2024-05-20"_s, u"1980-05-20"_s, true},
        {u"2024-05-10"_s, u"2024-05-20"_s, u"1980-05-15"_s, true},
        {u"2024-05-10"_s, u"2024-05-20"_s, u"1980-05-09"_s, false},
        {u"2024-05-10"_s, u"2024-05-20"_s, u"1980-05-21"_s, false},
        {u"2024-05-10"_s, u"2024-05-20"_s, u""_s, false},
        // Across the new year.
        {u"2024-12-20"_s, u"2025-01-10"_s, u"1990-12-20"_s, true},
        {u"2024-12-20"_s, u"2025-01-10"_s, u"1990-12-31"_s, true},
        {u"2024-12-20"_s, u"2025-01-10"_s, u"1990-01-01"_s, true},
        {u"2024-12-20"_s, u"2025-01-10"_s, u"1990-01-10"_s, true},
        {u"2024-12-20"_s, u"2025-01-10"_s, u"1990-01-11"_s, false},
        {u"2024-12-20"_s, u"2025-01-10"_s, u"1990-12-19"_s, false},
        {u"2024-12-20"_s, u"2025-01-10"_s, u""_s, false},
        // The same month of the next year: across the new year too.
        {u"2024-01-15"_s, u"2025-01-10"_s, u"1990-06-01"_s, true},
        {u"2024-01-15"_s, u"2025-01-10"_s, u"1990-01-12"_s, false},
        // A year or longer: every day.
        {u"2024-01-15"_s, u"2025-01-15"_s, u"1990-01-14"_s, true},
        {u"2024-03-01"_s, u"2026-01-01"_s, u"1990-02-15"_s, true},
        {u"2024-03-01"_s, u"2026-01-01"_s, u""_s, false},
        // A lunar date that is no solar date.
        {u"2024-02-01"_s, u"2024-03-05"_s, u"1970-02-30"_s, true},
        // A first date after the last: what lies between their month-days.
        {u"2025-03-01"_s, u"2024-04-01"_s, u"1990-03-15"_s, true},
        {u"2025-05-01"_s, u"2024-04-01"_s, u"1990-04-15"_s, false},
    };
    for (const auto &c : cases) {
        const MonthDayWindow w = MonthDayWindow::of(c.from, c.to);
        EXPECT_EQ(w.contains(c.date), c.inside)
            << c.from.toStdString() << ".." << c.to.toStdString() << " " << c.date.toStdString();
    }
}
