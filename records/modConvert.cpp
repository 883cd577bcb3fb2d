/*
 * Turns typed or stored text into numbers. ValNumber builds the leading number by hand before
 * converting it, and RoundHalfEven supplies the rounding that ToWholeNumber then range-checks.
 */
#include "records/modConvert.h"

#include <cmath>

double ValNumber(const QString &text)
{
    // Blanks anywhere are skipped, as when a number is read from a form.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    }
    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        number += s[i++];
    qsizetype digits = 0;
    // Only ASCII digits count, and the read stops at the first other character: "1 2.5x" gives
    // "12.5", which is 12.5.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        number += s[i++];
        ++digits;
    }
    if (i < s.size() && s[i] == u'.') {
        number += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            number += s[i++];
            ++digits;
        }
    }
    // A sign or a point with no digit, as in "-" or ".", gives 0.
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exponent += s[j++];
        qsizetype expDigits = 0;
        // The exponent takes at most four digits. An 'e' with none, as in "3e", is dropped, so
        // that text still reads as 3.
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128 && expDigits < 4) {
            exponent += s[j++];
            ++expDigits;
        }
        if (expDigits > 0)
            number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A conversion that fails or gives a value that is not finite returns 0, the same as text with
    // no number.
    return ok && std::isfinite(value) ? value : 0;
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value); // the default rounding mode goes to the even neighbour
}
