#pragma once

#include <QString>
#include <QVariantList>

// Birthdays and anniversaries are matched by their month-day ("MM-DD", the
// text from the sixth character of "YYYY-MM-DD") against a window of two
// date texts F and T. The one rule for every window that selects customers
// by day (the anniversary list, the bulk-message selection):
// - F before T by at least a year (T's month-day at or after F's in a later
//   year, or two years apart): every non-empty date;
// - F before T and F's month-day after T's (across the new year, also within
//   the same month of the next year): month-days from f on or up to t;
// - any other window: month-days from f to t, both included (a first date
//   after the last takes what lies between their month-days, as before).
// The texts may be lunar dates that are no solar date ("2024-02-30").
struct MonthDayWindow {
    enum class Kind { All, Range, Wrap };
    Kind kind = Kind::Range;
    QString from;   // "MM-DD"
    QString to;

    static MonthDayWindow of(const QString &first, const QString &last);
    // Whether a stored date text lies in the window.
    bool contains(const QString &date) const;
    // The same test in SQL on a date column, with its bound values.
    QString sqlCondition(const QString &column, QVariantList &params) const;
};
