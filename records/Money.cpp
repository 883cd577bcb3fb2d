#include "records/Money.h"

#include <cmath>

using namespace Qt::StringLiterals;

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // Round on the decimal text so that 0.00005 stays 0.0001 and 1.005 keeps its 5.
    const QString text = QString::number(value, 'f', 6);
    return parse(text).value_or(Money());
}

Money Money::fromVariant(const QVariant &value)
{
    return fromStored(value).value_or(Money());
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
        const std::optional<Money> scaled = parse(value.toString());
        if (!scaled)
            return std::nullopt;
        return fromUnits(scaled->roundedToWon().units() / kScale);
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

std::optional<Money> Money::parse(const QString &input)
{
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
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
        if (whole > (INT64_MAX / kScale) / 10)
            return std::nullopt;
        whole = whole * 10 + (text[i].unicode() - u'0');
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
    std::int64_t units = whole * kScale + fraction + (roundUp ? 1 : 0);
    return fromUnits(negative ? -units : units);
}

QVariant Money::toVariant() const
{
    return QVariant::fromValue<qlonglong>(m_units);
}

Money Money::roundedToWon() const
{
    const std::int64_t magnitude = m_units < 0 ? -m_units : m_units;
    const std::int64_t won = (magnitude + kScale / 2) / kScale;
    return fromWon(m_units < 0 ? -won : won);
}

QString Money::toString() const
{
    const std::int64_t magnitude = m_units < 0 ? -m_units : m_units;
    QString out = QString::number(magnitude / kScale);
    std::int64_t fraction = magnitude % kScale;
    if (fraction != 0) {
        QString f = QString::number(fraction).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        out += u'.' + f;
    }
    return m_units < 0 ? u"-"_s + out : out;
}
