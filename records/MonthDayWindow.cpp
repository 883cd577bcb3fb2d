#include "records/MonthDayWindow.h"

using namespace Qt::StringLiterals;

namespace {

QString monthDay(const QString &date)
{
    return date.mid(5);
}

int month(const QString &date)
{
    return date.mid(5, 2).toInt();
}

}

bool MonthDayWindow::wraps() const
{
    return from < to && month(from) > month(to);
}

QString MonthDayWindow::condition(const QString &column, QVariantList &params) const
{
    params << monthDay(from) << monthDay(to);
    const QString md = u"SUBSTR("_s + column + u", 6)"_s;
    if (wraps())
        return u"(COALESCE("_s + column + u", '') <> '' AND ("_s + md + u" >= ? OR "_s + md + u" <= ?))"_s;
    return u"("_s + md + u" >= ? AND "_s + md + u" <= ?)"_s;
}

bool MonthDayWindow::contains(const QString &date) const
{
    const QString md = monthDay(date);
    if (wraps())
        return !date.isEmpty() && (md >= monthDay(from) || md <= monthDay(to));
    return md >= monthDay(from) && md <= monthDay(to);
}
