/*
 * Turns report cell values into display text and, where a value is whole, into that number as a
 * double. Both functions treat null or invalid values as empty and switch on the column type.
 * Money goes through Money, whole columns through qint64, and quantities and prices keep their
 * stored form unless they are doubles.
 */
#include "reportdata/ReportCellText.h"

#include "records/Money.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// "1234.5", "-3": no exponent, no grouping, no trailing zeros.
QString plainNumber(double value)
{
    // Most quantities and prices are whole: the short way.
    if (value == double(qint64(value)) && value > -1e15 && value < 1e15)
        return QString::number(qint64(value));
    // 2.5 gives "2.500000" and is trimmed to "2.5". A tiny negative such as -0.0000001 ends as
    // "-0" and is returned as "0".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0"_s ? u"0"_s : text;
}

}

QString ReportCellText(const QVariant &value, ReportColType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (type) {
    case ReportColType::Money:
        return Money::fromVariant(value).toString();
    case ReportColType::Whole:
        return QString::number(value.toLongLong());
    case ReportColType::Quantity:
    case ReportColType::Price:
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return plainNumber(value.toDouble());
        return value.toString();
    case ReportColType::Percent:
        // A ratio of 0.1234 becomes 1234 after scaling and rounding, then 12.34, keeping two
        // decimals of the percentage.
        return plainNumber(std::round(value.toDouble() * 10000) / 100);
    case ReportColType::Text:
    case ReportColType::SaleType:
        break;
    }
    return value.toString();
}

std::optional<double> ReportCellWhole(const QVariant &value, ReportColType type)
{
    // Within 1e15 every whole number has its exact plain form.
    auto whole = [](qint64 n) -> std::optional<double> {
        if (n > -1000000000000000LL && n < 1000000000000000LL)
            return double(n);
        return std::nullopt;
    };
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    const int typeId = value.typeId();
    const bool integral = typeId == QMetaType::LongLong || typeId == QMetaType::Int || typeId == QMetaType::UInt
                          || typeId == QMetaType::Long;
    switch (type) {
    case ReportColType::Money: {
        const Money m = Money::fromVariant(value);
        // A money value whose units are not a multiple of kScale has a fraction, so it has no
        // whole form.
        if (m.units() % Money::kScale != 0)
            return std::nullopt;
        return whole(m.units() / Money::kScale);
    }
    case ReportColType::Whole:
        return whole(value.toLongLong());
    case ReportColType::Quantity:
    case ReportColType::Price:
        if (typeId == QMetaType::Double || typeId == QMetaType::Float) {
            const double v = value.toDouble();
            // Only a finite double within ±1e15 and without a fraction qualifies: 3.0 gives 3,
            // while 2.5 gives none.
            if (std::isfinite(v) && v > -1e15 && v < 1e15 && v == std::floor(v))
                return whole(qint64(v));
            return std::nullopt;
        }
        if (integral)
            return whole(value.toLongLong());
        return std::nullopt;
    case ReportColType::Percent:
    case ReportColType::Text:
    case ReportColType::SaleType:
        break;
    }
    return std::nullopt;
}
