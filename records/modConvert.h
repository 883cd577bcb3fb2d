#pragma once

#include <QString>
#include <limits>
#include <optional>

// Reading settings and option texts as numbers: the number at the start of
// the text, blanks ignored, 0 when it does not begin with one.
double ValNumber(const QString &text);

double RoundHalfEven(double value);

// The nearest whole number, halves going to the even neighbour; nullopt
// when it lies outside the range of T.
template<typename T>
std::optional<T> ToWholeNumber(double value)
{
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= double(std::numeric_limits<T>::min()) && rounded <= double(std::numeric_limits<T>::max())))
        return std::nullopt;
    return T(rounded);
}

