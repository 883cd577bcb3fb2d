#pragma once

#include <QString>
#include <QVariantList>

// Birthdays and anniversaries in a date window, matched by their month-day
// text (from the sixth character of "YYYY-MM-DD"). A window from F to T
// wraps around the year end when the text F is earlier than T and the
// month of F is greater than that of T; a wrapping window takes a
// non-empty date whose month-day is at least that of F or at most that of
// T, any other window the month-days from that of F to that of T.
struct MonthDayWindow {
    QString from;   // "YYYY-MM-DD" (a lunar date text may hold day 30 of February)
    QString to;

    bool wraps() const;
    // The condition on a date column, its values appended to params.
    QString condition(const QString &column, QVariantList &params) const;
    // The same test on one stored date text.
    bool contains(const QString &date) const;
};
