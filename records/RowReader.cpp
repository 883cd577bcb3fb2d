/*
 * Reads typed values from the current row. The first failure, a Null number or a value of the
 * wrong kind, clears m_ok and is kept in m_error. Every later read then returns its type's
 * default, so a caller can read all columns and check ok() once.
 */
#include "records/RowReader.h"

#include "records/modRecordBasics.h"

QVariant RowReader::take(const QString &column)
{
    if (!m_ok)
        return {};
    const QVariant v = m_rs.value(column);
    // An invalid value fails just as Null does.
    if (!v.isValid() || v.isNull()) {
        fail(RecordIO::InvalidUseOfNull());
        return {};
    }
    return v;
}

void RowReader::fail(const ErrInfo &err)
{
    // Only the first error is kept; later failures do not overwrite it.
    if (m_ok) {
        m_ok = false;
        m_error = err;
    }
}

QString RowReader::text(const QString &column)
{
    if (!m_ok)
        return {};
    // Null (and only Null) text is the empty text.
    return NullToStr(m_rs.value(column));
}

int RowReader::integer(const QString &column)
{
    const QVariant v = take(column);
    if (!m_ok)
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // A value that does not convert, or one beyond int such as 3000000000, fails as a type
    // mismatch rather than being cut.
    if (!ok || n < INT_MIN || n > INT_MAX) {
        fail(RecordIO::TypeMismatch());
        return 0;
    }
    return int(n);
}

double RowReader::real(const QString &column)
{
    const QVariant v = take(column);
    if (!m_ok)
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) {
        fail(RecordIO::TypeMismatch());
        return 0;
    }
    return d;
}

Money RowReader::money(const QString &column)
{
    const QVariant v = take(column);
    if (!m_ok)
        return {};
    const std::optional<Money> m = Money::fromStored(v);
    if (!m) {
        fail(RecordIO::TypeMismatch());
        return {};
    }
    return *m;
}

bool RowReader::boolean(const QString &column)
{
    return integer(column) != 0;
}
