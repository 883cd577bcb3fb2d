#include "records/Money.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

std::optional<Money> Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // A whole amount (a price times a whole quantity, mostly) has nothing to
    // round: its units are exact, no text is needed.
    if (value == std::floor(value) && std::fabs(value) < 1e14)
        return fromUnits(std::int64_t(value) * kScale);
    // Round on the decimal text so that 0.00005 stays 0.0001 and 1.005 keeps its 5.
    return parse(QString::number(value, 'f', 6));
}

namespace {

// A plain decimal text of units ("-9007199254740993.4", as the server gives
// a sum with a fraction in it): the whole part taken exactly, the fraction
// rounded half away from zero. False when the text is not of that form;
// units is nullopt when it lies past the range.
bool unitsFromDecimalText(const QString &text, std::optional<std::int64_t> &units)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    __int128 magnitude = 0;
    int digits = 0;
    const auto digitAt = [&text](qsizetype at) {
        return at < text.size() && text[at] >= u'0' && text[at] <= u'9' ? int(text[at].unicode() - u'0') : -1;
    };
    for (; digitAt(i) >= 0; ++i, ++digits) {
        if (magnitude <= __int128(INT64_MAX))
            magnitude = magnitude * 10 + digitAt(i);
    }
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        roundUp = digitAt(i) >= 5;
        for (; digitAt(i) >= 0; ++i)
            ++digits;
    }
    if (i != text.size() || digits == 0)
        return false;
    const __int128 value = negative ? -(magnitude + roundUp) : magnitude + roundUp;
    if (value > __int128(INT64_MAX) || value < __int128(INT64_MIN))
        units.reset();
    else
        units = std::int64_t(value);
    return true;
}

}

Money Money::fromVariant(const QVariant &value)
{
    if (const std::optional<Money> m = fromStored(value))
        return *m;
    // A number past the range (an engine's sum of amounts that no amount
    // holds) is no figure; only what is no number at all reads as 0.
    bool number = false;
    switch (value.typeId()) {
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        number = true;
        break;
    default: {
        std::optional<std::int64_t> units;
        const QString text = value.toString().trimmed();
        bool ok = false;
        number = unitsFromDecimalText(text, units) || (text.toDouble(&ok), ok);
        break;
    }
    }
    return number ? pastRange() : Money();
}

std::optional<Money> Money::fromStored(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return Money();
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
        return fromUnits(value.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(INT64_MAX))
            return std::nullopt;
        return fromUnits(std::int64_t(n));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return unitsFromDouble(value.toDouble());
    default: {
        // A number held as text, in units; a fraction of a unit rounds.
        // Plain decimals (the server's exact sums) are read exactly: past
        // 2^53 units a double no longer holds every unit.
        const QString text = value.toString().trimmed();
        std::optional<std::int64_t> units;
        if (unitsFromDecimalText(text, units))
            return units ? std::optional<Money>(fromUnits(*units)) : std::nullopt;
        bool ok = false;
        const double real = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return unitsFromDouble(real);
    }
    }
}

std::optional<Money> Money::unitsFromDouble(double units)
{
    if (!std::isfinite(units))
        return std::nullopt;
    const double rounded = std::round(units);   // half away from zero
    // 2^63 is the first double past the range; every double below it fits.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0)
        return std::nullopt;
    return fromUnits(std::int64_t(rounded));
}

std::optional<Money> Money::parse(const QString &input, bool *overflow)
{
    if (overflow)
        *overflow = false;
    QString text = input.trimmed();
    text.remove(u',');
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    // The magnitude is gathered in 128 bits, so no digit count can wrap it.
    __int128 whole = 0;
    bool tooLarge = false;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        if (whole > __int128(INT64_MAX))
            tooLarge = true, whole = __int128(INT64_MAX) + 1;
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
            const int d = text[i].unicode() - u'0';
            if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (fractionDigits == 4) {
                roundUp = d >= 5;   // half away from zero on the magnitude
                ++fractionDigits;
            }
        }
    }
    if (i != text.size() || digits == 0)
        return std::nullopt;
    for (int k = std::min(fractionDigits, 4); k < 4; ++k)
        fraction *= 10;
    const __int128 magnitude = whole * kScale + fraction + (roundUp ? 1 : 0);
    const __int128 units = negative ? -magnitude : magnitude;
    if (tooLarge || units > __int128(INT64_MAX) || units < __int128(INT64_MIN)) {
        if (overflow)
            *overflow = true;
        return std::nullopt;
    }
    return fromUnits(std::int64_t(units));
}

std::optional<Money> Money::plus(Money o) const
{
    const Money sum = *this + o;
    return sum.isHeld() ? std::optional<Money>(sum) : std::nullopt;
}

std::optional<Money> Money::minus(Money o) const
{
    const Money difference = *this - o;
    return difference.isHeld() ? std::optional<Money>(difference) : std::nullopt;
}

double Money::toDouble() const
{
    return m_past ? std::numeric_limits<double>::quiet_NaN() : double(m_units) / kScale;
}

QVariant Money::toVariant() const
{
    if (m_past)
        return QVariant(QMetaType::fromType<qlonglong>());
    return QVariant::fromValue<qlonglong>(m_units);
}

Money Money::roundedToWon() const
{
    if (m_past)
        return *this;
    const std::uint64_t magnitude = m_units < 0 ? 0 - std::uint64_t(m_units) : std::uint64_t(m_units);
    std::uint64_t won = (magnitude + kScale / 2) / kScale;
    // Past the last whole won of the range, the whole won below it.
    const std::uint64_t limit = std::uint64_t(m_units < 0 ? INT64_MIN / -kScale : INT64_MAX / kScale);
    if (won > limit)
        won = limit;
    return fromWon(m_units < 0 ? -std::int64_t(won) : std::int64_t(won));
}

QString Money::toString() const
{
    if (m_past)
        return QString();
    const std::uint64_t magnitude = m_units < 0 ? 0 - std::uint64_t(m_units) : std::uint64_t(m_units);
    QString out = QString::number(magnitude / kScale);
    const std::uint64_t fraction = magnitude % kScale;
    if (fraction != 0) {
        QString f = QString::number(fraction).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        out += u'.' + f;
    }
    return m_units < 0 ? u"-"_s + out : out;
}

QString FormatWholeAmount(Money amount)
{
    if (!amount.isHeld())
        return QString();
    QLocale locale(QLocale::C);
    locale.setNumberOptions(QLocale::NumberOptions());
    return locale.toString(qlonglong(amount.wholeWon()));
}

QString SumPastRangeText()
{
    return u"합계가 금액으로 나타낼 수 있는 범위(±922,337,203,685,477)를 넘어 표시할 수 없습니다."_s;
}
