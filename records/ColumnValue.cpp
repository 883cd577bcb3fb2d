/*
 * Turns a grid cell or record property into the value bound for a column. NumberOf reads numeric,
 * Money, Boolean or text values as a double. Convert applies each column kind's rules on top of
 * that and sets err to a type mismatch or an overflow when the value will not fit. NoSuchColumn
 * supplies the error used for an unknown column name.
 */
#include "records/ColumnValue.h"

#include "platform/RuntimeErrors.h"
#include "records/Money.h"
#include "records/modConvert.h"
#include "records/modRecordIO.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ColumnValue {

std::optional<double> NumberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True becomes -1, not 1, so a Boolean written into a number column keeps that sign.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDouble();
    // Any other type goes through its text. ' 1,234.5 ' becomes 1234.5 after trimming and dropping
    // commas. An empty or non-numeric text gives nullopt, as does one that parses to infinity or
    // NaN.
    QString text = value.toString().trimmed();
    text.remove(u',');
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<QVariant> Convert(ColumnKind kind, const QVariant &value, ErrInfo &err)
{
    switch (kind) {
    case ColumnKind::Text:
        // An empty field is stored as "", never as Null.
        return RecordIO::NotNull(value.isNull() ? QString() : value.toString());
    case ColumnKind::Whole: {
        const auto d = NumberOf(value);
        if (!d) {
            err = RecordIO::TypeMismatch();
            return std::nullopt;
        }
        // A nullopt from ToWholeNumber is reported as kErrOverflow, not as a mismatch, because the
        // value was already read as a number.
        const auto n = ToWholeNumber<int>(*d);
        if (!n) {
            err = kErrOverflow;
            return std::nullopt;
        }
        return QVariant(*n);
    }
    case ColumnKind::Real: {
        const auto d = NumberOf(value);
        if (!d) {
            err = RecordIO::TypeMismatch();
            return std::nullopt;
        }
        // NumberOf screens only text for non-finite values, so an infinite value held in a Double
        // or Float variant is caught here.
        if (!std::isfinite(*d)) {
            err = kErrOverflow;
            return std::nullopt;
        }
        return QVariant(*d);
    }
    case ColumnKind::Amount: {
        std::optional<Money> m;
        bool overflow = false;
        // Text is parsed by Money itself rather than through NumberOf. Any other value is
        // converted from its double, and a nullopt from fromDouble counts as an overflow.
        if (value.typeId() == QMetaType::QString) {
            m = Money::parse(value.toString(), &overflow);
        } else if (const auto d = NumberOf(value)) {
            m = Money::fromDouble(*d);
            overflow = !m;
        }
        if (!m) {
            err = overflow ? kErrOverflow : RecordIO::TypeMismatch();
            return std::nullopt;
        }
        return m->toVariant();
    }
    case ColumnKind::YesNo: {
        // 'true' and 'false', in any case, are accepted before the numeric reading. Otherwise any
        // nonzero number, including the -1 of a Boolean, stores 1.
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0)
                return QVariant(1);
            if (t.compare(u"false"_s, Qt::CaseInsensitive) == 0)
                return QVariant(0);
        }
        const auto d = NumberOf(value);
        if (!d) {
            err = RecordIO::TypeMismatch();
            return std::nullopt;
        }
        return QVariant(*d != 0 ? 1 : 0);
    }
    }
    // Reached only for a kind value outside the enum.
    err = RecordIO::TypeMismatch();
    return std::nullopt;
}

ErrInfo NoSuchColumn()
{
    return {3265, u"요청한 이름이나 서수에 해당하는 항목을 컬렉션에서 찾을 수 없습니다."_s};
}

}
