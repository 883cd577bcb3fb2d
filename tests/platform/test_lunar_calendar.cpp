// Solar dates against the Korean lunar calendar, from published almanacs.

#include "platform/LunarCalendar.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(LunarCalendar, KnownSolarDatesGiveTheirLunarDates)
{
    const struct {
        int y, m, d;
        QString lunar;
        bool leap;
    } cases[] = {
        {2023, 1, 22, u"2023-01-01"_s, false},    // 설날 2023
        {2024, 2, 10, u"2024-01-01"_s, false},    // 설날 2024
        {2025, 1, 29, u"2025-01-01"_s, false},    // 설날 2025
        {2024, 9, 17, u"2024-08-15"_s, false},    // 추석 2024
        {2025, 10, 6, u"2025-08-15"_s, false},    // 추석 2025
        {2023, 3, 21, u"2023-02-30"_s, false},    // the day before the leap month
        {2023, 3, 22, u"2023-02-01"_s, true},     // leap second month
        {2023, 4, 19, u"2023-02-29"_s, true},
        {2023, 4, 20, u"2023-03-01"_s, false},
        {2020, 5, 23, u"2020-04-01"_s, true},     // leap fourth month of 2020
        {2026, 1, 20, u"2025-12-02"_s, false},    // the lunar year lags into January
        {2024, 4, 8, u"2024-02-30"_s, false},     // no solar date, kept as text
        {1990, 1, 27, u"1990-01-01"_s, false},
    };
    for (const auto &c : cases) {
        bool leap = !c.leap;
        EXPECT_EQ(SolarToLunar(c.y, c.m, c.d, &leap), c.lunar) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(leap, c.leap) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(LunarCalendar, AnInvalidSolarDateGivesNoText)
{
    bool leap = true;
    EXPECT_EQ(SolarToLunar(2023, 2, 30, &leap), QString());
    EXPECT_FALSE(leap);
}
