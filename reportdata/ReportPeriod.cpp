/*
 * Turns a date column into an SQL grouping key, turns keys back into labels, and decides whether a
 * day grouping spans enough months to ask the user first.
 */
#include "reportdata/ReportPeriod.h"

#include "records/modDate.h"

#include <QDate>
#include <QLocale>

using namespace Qt::StringLiterals;

QString GroupKeyExpr(const QString &dateColumn, ReportGrouping grouping)
{
    switch (grouping) {
    case ReportGrouping::Month:
        // On a "YYYY-MM-DD" text the first seven characters are the month: "2024-02-15" gives
        // "2024-02"; the first four give the year.
        return u"SUBSTR("_s + dateColumn + u", 1, 7)"_s;
    case ReportGrouping::Year:
        return u"SUBSTR("_s + dateColumn + u", 1, 4)"_s;
    case ReportGrouping::Day:
        break;
    }
    // Day grouping keys on the whole date text.
    return dateColumn;
}

QString DayLabel(const QString &date)
{
    const QDate day = QDate::fromString(date, u"yyyy-MM-dd"_s);
    // A key that does not parse as a date keeps its own text, with no weekday.
    if (!day.isValid())
        return date;
    // The shop reads Korean weekday names whatever the workstation's locale.
    static const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    return date + u" ("_s + korean.dayName(day.dayOfWeek(), QLocale::ShortFormat) + u')';
}

QString GroupLabel(const QString &key, ReportGrouping grouping)
{
    return grouping == ReportGrouping::Day ? DayLabel(key) : key;
}

int MonthBoundaries(const ReportPeriod &period)
{
    const auto from = ReadDateText(period.from);
    const auto to = ReadDateText(period.to);
    if (!from || !to)
        return 0;
    // From 2024-01-31 to 2024-04-01 gives (24288+4) - (24288+1) = 3, so a day grouping asks first
    // even though the span is about two months.
    return (to->year() * 12 + to->month()) - (from->year() * 12 + from->month());
}

bool AsksPeriodQuestion(ReportGrouping grouping, const ReportPeriod &period)
{
    return grouping == ReportGrouping::Day && MonthBoundaries(period) > 2;
}

QString PeriodQuestionText()
{
    return u"기간이 너무 길어 일자별로 조회할 경우"_s + QString(13, u' ') + u"\r\n"_s
           + u"데이터의 양이 많아 질수 있습니다."_s + u"\r\n\r\n"_s + u"정말 일자별로 조회하시겠습니까?"_s;
}
