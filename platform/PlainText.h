#pragma once

#include <QString>

// Text forms that every layer shares: the blanks-only trim of the shop's
// input boxes and the plain decimal form in which numbers are stored.

// The text without leading and trailing blanks (U+0020). Tabs and other
// white space are the user's own and stay.
QString TrimBlanks(const QString &text);

// The number as plain decimal text with at most maxPlaces decimals (rounded
// there): no grouping, no exponent, no trailing zeros and no trailing point;
// a negative zero reads "0" (1234.5, 15, -0.25).
QString DecimalText(double value, int maxPlaces);
