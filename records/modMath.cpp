#include "records/modMath.h"

#include "records/modConvert.h"

#include <charconv>
#include <cmath>

namespace {

// Reading the value back from 15 significant digits drops the binary noise
// of the scaling: 1.005 * 100 is 100.49999999999999 in double precision, and
// 101.49999999999999 + 0.5 would otherwise cut to 101. Only a move of a unit
// or two in the last place is noise; a larger one would be a real fraction
// (1000000000.499996 must not become 1000000001), and from 1e15 on the 15
// digits no longer reach the units.
double withoutBinaryNoise(double y)
{
    if (std::fabs(y) >= 1e15)
        return y;
    // to_chars/from_chars: the C locale's decimal comma must not interfere.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, y, std::chars_format::general, 15);
    double cleaned = y;
    std::from_chars(text, written.ptr, cleaned);
    const double ulp = std::nextafter(std::fabs(y), HUGE_VAL) - std::fabs(y);
    return std::fabs(cleaned - y) <= 2 * ulp ? cleaned : y;
}

}

double RoundNum(double value, double places)
{
    if (!std::isfinite(value) || !std::isfinite(places))
        return value;
    // Negative places round to tens, hundreds, ...: scaling by a power of
    // ten that is a whole number keeps 1230 exact where 123 / 0.1 is not.
    const double scale = places == 0 ? 1.0 : std::pow(10.0, std::fabs(places));
    if (!std::isfinite(scale) || scale == 0.0)
        return value;
    const double scaled = places >= 0 ? value * scale : value / scale;
    // From 2^52 on a double holds no fraction at this scale, and adding 0.5
    // would round to the even neighbour instead of leaving the value alone.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return value;
    const double shifted = value >= 0 ? scaled + 0.5 : scaled - 0.5;
    const double whole = std::trunc(withoutBinaryNoise(shifted));
    const double result = places >= 0 ? whole / scale : whole * scale;
    if (!std::isfinite(result))
        return value;
    // + 0.0 turns -0 (from -0.4) into 0, which callers print as "0".
    return result + 0.0;
}

int PercentPoints(double amount, double percent)
{
    return ToWholeNumber<int>(PercentOfAmount(amount, percent)).value_or(0);
}

double PercentOfAmount(double amount, double percent)
{
    return amount * percent / 100.0;
}
