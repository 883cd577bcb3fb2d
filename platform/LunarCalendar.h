#pragma once

#include <QDate>
#include <QString>

// The Korean lunar calendar (ICU's dangi calendar). The lunar date of a
// solar date as "YYYY-MM-DD": the lunar year, month (a leap month carries
// the number of the month it follows) and day. Such a text need not be a
// valid solar date ("2026-02-30"); its month-day part "MM-DD" is what
// callers compare. Empty for an invalid date or when the calendar cannot
// be had.
QString SolarToLunar(const QDate &solar);
