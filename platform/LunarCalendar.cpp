#include "platform/LunarCalendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <memory>

using namespace Qt::StringLiterals;

QString SolarToLunar(const QDate &solar)
{
    if (!solar.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> lunar(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("UTC"), icu::Locale("ko_KR@calendar=dangi"), status));
    if (U_FAILURE(status) || !lunar)
        return {};
    // Noon UTC of the solar day, so that no zone shift moves it.
    icu::GregorianCalendar gregorian(icu::TimeZone::createTimeZone("UTC"), status);
    if (U_FAILURE(status))
        return {};
    gregorian.clear();
    gregorian.set(solar.year(), solar.month() - 1, solar.day(), 12, 0, 0);
    const UDate when = gregorian.getTime(status);
    lunar->setTime(when, status);
    const int year = lunar->get(UCAL_EXTENDED_YEAR, status) - 2333;
    const int month = lunar->get(UCAL_MONTH, status) + 1;
    const int day = lunar->get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return {};
    return u"%1-%2-%3"_s.arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}
