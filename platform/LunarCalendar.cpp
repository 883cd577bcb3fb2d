#include "platform/LunarCalendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <QDate>
#include <memory>

namespace {

// ICU counts dangi years from 2333 BC (UCAL_EXTENDED_YEAR); UCAL_YEAR is the
// year of the sixty-year cycle.
constexpr int kDangiOffset = 2333;

}

QString SolarToLunar(int year, int month, int day, bool *isLeap)
{
    if (isLeap)
        *isLeap = false;
    const QDate solar(year, month, day);
    if (!solar.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // Noon UTC on the day, read in the dangi calendar's own zone (Korea), so
    // the date never slips to a neighbour.
    icu::GregorianCalendar gregorian(icu::TimeZone::getGMT()->clone(), status);
    if (U_FAILURE(status))
        return {};
    gregorian.clear();
    gregorian.set(year, month - 1, day, 12, 0, 0);
    const UDate instant = gregorian.getTime(status);
    std::unique_ptr<icu::Calendar> dangi(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("ko_KR@calendar=dangi"), status));
    if (U_FAILURE(status) || !dangi)
        return {};
    dangi->setTime(instant, status);
    const int lunarYear = dangi->get(UCAL_EXTENDED_YEAR, status) - kDangiOffset;
    const int lunarMonth = dangi->get(UCAL_MONTH, status) + 1;
    const int lunarDay = dangi->get(UCAL_DATE, status);
    const bool leap = dangi->get(UCAL_IS_LEAP_MONTH, status) != 0;
    if (U_FAILURE(status))
        return {};
    if (isLeap)
        *isLeap = leap;
    return QStringLiteral("%1-%2-%3")
        .arg(lunarYear, 4, 10, QLatin1Char('0'))
        .arg(lunarMonth, 2, 10, QLatin1Char('0'))
        .arg(lunarDay, 2, 10, QLatin1Char('0'));
}
