/*
 * Turns two "YYYY-MM-DD" texts into a window once, in of(). contains() then tests a date against
 * it in C++, and sqlCondition() gives the same test in SQL. Both compare only the "MM-DD" text
 * from the sixth character on, as plain strings, so lunar dates that are no solar date still order
 * correctly.
 */
#include "records/MonthDayWindow.h"

using namespace Qt::StringLiterals;

namespace {

QString monthDay(const QString &date)
{
    return date.mid(5);
}

int yearOf(const QString &date)
{
    return date.left(4).toInt();
}

}

MonthDayWindow MonthDayWindow::of(const QString &first, const QString &last)
{
    MonthDayWindow w;
    w.from = monthDay(first);
    w.to = monthDay(last);
    // When first is not before last, kind stays Range. Example: "2023-12-20" to "2024-01-10" is
    // one year apart with "01-10" before "12-20", so it is not All; from "12-20" is after to
    // "01-10", so it is Wrap, which takes "12-25" and "01-05". With last "2024-12-20", to equals
    // from, so it is All.
    if (first < last) {
        const int years = yearOf(last) - yearOf(first);
        if (years >= 2 || (years == 1 && w.to >= w.from))
            w.kind = Kind::All;
        else if (w.from > w.to)
            w.kind = Kind::Wrap;
    }
    return w;
}

bool MonthDayWindow::contains(const QString &date) const
{
    const QString md = monthDay(date);
    switch (kind) {
    case Kind::All:
        return !date.isEmpty();
    case Kind::Wrap:
        return !date.isEmpty() && (md >= from || md <= to);
    case Kind::Range:
        break;
    }
    return md >= from && md <= to;
}

QString MonthDayWindow::sqlCondition(const QString &column, QVariantList &params) const
{
    const QString md = u"SUBSTR("_s + column + u", 6)"_s;
    switch (kind) {
    case Kind::All:
        // NULL and '' both count as no date here, as an empty text does in contains().
        return u"COALESCE("_s + column + u", '') <> ''"_s;
    case Kind::Wrap:
        params << from << to;
        return u"(COALESCE("_s + column + u", '') <> '' AND ("_s + md + u" >= ? OR "_s + md + u" <= ?))"_s;
    case Kind::Range:
        break;
    }
    params << from << to;
    return u"("_s + md + u" BETWEEN ? AND ?)"_s;
}
