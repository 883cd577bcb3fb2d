#pragma once

#include <QString>

// The Korean lunar calendar (ICU's dangi calendar). SolarToLunar gives the
// lunar date of a solar date as "YYYY-MM-DD": the lunar year, month and day,
// so that "MM-DD" is the lunar month and day and two results compare as
// texts in date order. A leap month keeps its month number; isLeap tells it.
// The text is not always a valid solar date ("2024-02-30"): read it as text.
// An invalid solar date gives an empty text.
QString SolarToLunar(int year, int month, int day, bool *isLeap = nullptr);
