#include "engine/ServerRows.h"

#include "engine/BindableValue.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QtEndian>
#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The server's type numbers (its catalogue's fixed ones) read here by type.
constexpr Oid kBool = 16;
constexpr Oid kChar = 18;
constexpr Oid kName = 19;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kUnknown = 705;
constexpr Oid kBpchar = 1042;
constexpr Oid kVarchar = 1043;
constexpr Oid kNumeric = 1700;

// A value bound as text, which the server reads as the type the statement
// gives its place, as it reads the values Qt's driver sends: booleans as
// 0 or 1 (as the tables keep them), numbers in full.
QByteArray boundText(const QVariant &value)
{
    const QVariant v = BindableValue(value);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return "NaN";
        if (std::isinf(d))
            return d < 0 ? "-Infinity" : "Infinity";
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    default:
        return v.toString().toUtf8();
    }
}

template<class T>
T bigEndian(const char *at)
{
    return qFromBigEndian<T>(at);
}

// A double from its decimal text, as the driver's own reading gives it
// (correctly rounded, whatever the locale).
double decimal(QByteArrayView text)
{
    double d = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, d);
    if (ec == std::errc() && ptr == end)
        return d;
    if (text.compare("NaN", Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (text.compare("Infinity", Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::infinity();
    if (text.compare("-Infinity", Qt::CaseInsensitive) == 0)
        return -std::numeric_limits<double>::infinity();
    return 0;
}

// An exact decimal as SQLite gives a sum: one without a fraction as a
// 64-bit integer when it fits, any other as a double.
ServerRows::Cell exactDecimal(QByteArrayView text)
{
    ServerRows::Cell c;
    qint64 whole = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, whole);
    if (ec == std::errc() && ptr == end) {
        c.type = ServerRows::Cell::Integer;
        c.whole = whole;
        return c;
    }
    c.type = ServerRows::Cell::Real;
    c.real = decimal(text);
    return c;
}

// The types whose binary form is read here; any other is read as its text.
bool readInBinary(Oid type)
{
    switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kFloat4:
    case kFloat8:
    case kNumeric:
    case kText:
    case kVarchar:
    case kBpchar:
    case kName:
    case kChar:
    case kUnknown:
        return true;
    default:
        return false;
    }
}

// The server's binary NUMERIC: digit count, weight (of the first base-10000
// digit), sign, display scale, then the base-10000 digits.
ServerRows::Cell binaryNumeric(const char *data, int length)
{
    ServerRows::Cell c;
    c.type = ServerRows::Cell::Real;
    if (length < 8)
        return c;
    const int digits = bigEndian<quint16>(data);
    const int weight = bigEndian<qint16>(data + 2);
    const quint16 sign = bigEndian<quint16>(data + 4);
    const int scale = bigEndian<quint16>(data + 6);
    if (length < 8 + 2 * digits)
        return c;
    const auto digit = [&](int i) { return i < digits ? int(bigEndian<quint16>(data + 8 + 2 * i)) : 0; };
    if (sign == 0xC000) {
        c.real = std::numeric_limits<double>::quiet_NaN();
        return c;
    }
    if (sign == 0xD000 || sign == 0xF000) {
        c.real = sign == 0xD000 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        return c;
    }
    const bool negative = sign == 0x4000;
    if (scale == 0) {
        // Whole: exactly as an integer when it fits in 64 bits.
        quint64 magnitude = 0;
        bool fits = true;
        for (int i = 0; i <= weight && fits; ++i) {
            const quint64 d = quint64(digit(i));
            if (magnitude > (std::numeric_limits<quint64>::max() - d) / 10000)
                fits = false;
            else
                magnitude = magnitude * 10000 + d;
        }
        if (fits && (negative ? magnitude <= quint64(1) << 63 : magnitude <= quint64(INT64_MAX))) {
            c.type = ServerRows::Cell::Integer;
            c.whole = negative ? qint64(0 - magnitude) : qint64(magnitude);
            return c;
        }
    }
    // Its decimal text, read as the driver reads the text it is sent.
    QByteArray text;
    text.reserve(8 + 4 * (digits + std::max(weight, 0)) + scale);
    if (negative)
        text += '-';
    if (weight < 0) {
        text += '0';
    } else {
        for (int i = 0; i <= weight; ++i) {
            const QByteArray group = QByteArray::number(digit(i));
            text += i == 0 ? group : group.rightJustified(4, '0');
        }
    }
    if (scale > 0) {
        text += '.';
        QByteArray fraction;
        for (int i = weight + 1; fraction.size() < scale; ++i)
            fraction += i < 0 ? QByteArray("0000") : QByteArray::number(digit(i)).rightJustified(4, '0');
        text += fraction.left(scale);
    }
    c.real = decimal(text);
    return c;
}

}

pg_conn *ServerRows::sessionOf(const QSqlDatabase &cn)
{
    if (!cn.isValid() || !cn.isOpen() || !cn.driver())
        return nullptr;
    // Qt's driver declares its handle as "PGconn*", which Qt's type
    // registry may keep under the structure's own name.
    const QVariant handle = cn.driver()->handle();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    PGconn *session = *static_cast<PGconn *const *>(handle.constData());
    return session && PQstatus(session) == CONNECTION_OK ? session : nullptr;
}

QString ServerRows::numberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + sql.size() / 8);
    QChar closingQuote;
    int count = 0;
    for (const QChar ch : sql) {
        if (!closingQuote.isNull()) {
            // '' inside a text closes and opens it again: the same.
            if (ch == closingQuote)
                closingQuote = QChar();
            out += ch;
        } else if (ch == u'?') {
            out += u'$' + QString::number(++count);
        } else {
            if (ch == u'\'' || ch == u'"')
                closingQuote = ch;
            out += ch;
        }
    }
    return out;
}

ServerRows::ServerRows(pg_conn *session, const QString &sql, const QVariantList &params) : m_session(session)
{
    QList<QByteArray> values;
    QList<bool> nulls;
    values.reserve(params.size());
    nulls.reserve(params.size());
    for (const QVariant &value : params) {
        nulls << value.isNull();
        values << (value.isNull() ? QByteArray() : boundText(value));
    }
    const QByteArray statement = numberedPlaceholders(sql).toUtf8();
    if (!run(statement, values, nulls, true))
        return;
    // A type not read here in binary form (none of the reports' statements
    // gives one): the same statement again, every value as the server's text.
    for (int col = 0; col < m_kinds.size(); ++col) {
        if (!readInBinary(PQftype(m_result, col))) {
            run(statement, values, nulls, false);
            break;
        }
    }
}

ServerRows::~ServerRows()
{
    if (m_result)
        PQclear(m_result);
}

bool ServerRows::run(const QByteArray &sql, const QList<QByteArray> &values, const QList<bool> &nulls, bool binary)
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    QList<const char *> pointers;
    pointers.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        pointers << (nulls.at(i) ? nullptr : values.at(i).constData());
    // Parsed as one unnamed statement and run at once, the placeholders'
    // types taken from the statement as for the driver's prepared ones.
    m_result = PQexecParams(m_session, sql.constData(), int(values.size()), nullptr, pointers.constData(), nullptr,
                            nullptr, binary ? 1 : 0);
    const ExecStatusType status = m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // As Qt's driver makes its error: the session's message, the
        // SQLSTATE after it and as the native code.
        QString message = QString::fromUtf8(PQerrorMessage(m_session));
        QString state;
        if (m_result) {
            state = QString::fromLatin1(PQresultErrorField(m_result, PG_DIAG_SQLSTATE));
            message += u'(' + state + u')';
        }
        m_error = QSqlError(u"QPSQL: Unable to create query"_s, message, QSqlError::StatementError, state);
        if (m_result)
            PQclear(m_result);
        m_result = nullptr;
        m_rows = 0;
        m_kinds.clear();
        return false;
    }
    m_binary = binary;
    m_rows = PQntuples(m_result);
    m_row = -1;
    const int columns = PQnfields(m_result);
    m_kinds.resize(columns);
    for (int col = 0; col < columns; ++col) {
        switch (PQftype(m_result, col)) {
        case kBool:
            m_kinds[col] = Kind::Bool;
            break;
        case kInt2:
            m_kinds[col] = Kind::Int2;
            break;
        case kInt4:
            m_kinds[col] = Kind::Int4;
            break;
        case kInt8:
            m_kinds[col] = Kind::Int8;
            break;
        case kFloat4:
            m_kinds[col] = Kind::Float4;
            break;
        case kFloat8:
            m_kinds[col] = Kind::Float8;
            break;
        case kNumeric:
            m_kinds[col] = Kind::Numeric;
            break;
        default:
            m_kinds[col] = Kind::Text;
            break;
        }
    }
    return true;
}

bool ServerRows::next()
{
    if (m_row >= m_rows)
        return false;
    return ++m_row < m_rows;
}

ServerRows::Cell ServerRows::cell(int col) const
{
    Cell c;
    if (!m_result || m_row < 0 || m_row >= m_rows || col < 0 || col >= m_kinds.size()
        || PQgetisnull(m_result, m_row, col))
        return c;
    const char *data = PQgetvalue(m_result, m_row, col);
    const int length = PQgetlength(m_result, m_row, col);
    const Kind kind = m_kinds.at(col);
    if (kind == Kind::Text) {
        c.type = Cell::Text;
        c.text = QByteArrayView(data, length);
        return c;
    }
    if (!m_binary)
        return numberFromText(kind, QByteArrayView(data, length));
    c.type = Cell::Integer;
    switch (kind) {
    case Kind::Bool:
        c.whole = length > 0 && data[0] != 0;
        return c;
    case Kind::Int2:
        c.whole = bigEndian<qint16>(data);
        return c;
    case Kind::Int4:
        c.whole = bigEndian<qint32>(data);
        return c;
    case Kind::Int8:
        c.whole = bigEndian<qint64>(data);
        return c;
    case Kind::Float4: {
        // As its shortest text reads as a double, which is what the
        // driver's text gives: 0.1 stays 0.1, not 0.100000001490116.
        const quint32 bits = bigEndian<quint32>(data);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        char buffer[32];
        // Its shortest digits (a whole number's too: 123456792 is 1.2345679e+08).
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific);
        c.type = Cell::Real;
        c.real = std::isfinite(f) ? decimal(QByteArrayView(buffer, written.ptr - buffer)) : double(f);
        return c;
    }
    case Kind::Float8: {
        const quint64 bits = bigEndian<quint64>(data);
        c.type = Cell::Real;
        std::memcpy(&c.real, &bits, sizeof c.real);
        return c;
    }
    case Kind::Numeric:
        return binaryNumeric(data, length);
    case Kind::Text:
        break;
    }
    return c;
}

ServerRows::Cell ServerRows::numberFromText(Kind kind, QByteArrayView text) const
{
    Cell c;
    switch (kind) {
    case Kind::Bool:
        c.type = Cell::Integer;
        c.whole = text.startsWith('t');
        return c;
    case Kind::Int2:
    case Kind::Int4:
    case Kind::Int8:
    case Kind::Numeric:
        return exactDecimal(text);
    case Kind::Float4:
    case Kind::Float8:
        c.type = Cell::Real;
        c.real = decimal(text);
        return c;
    case Kind::Text:
        break;
    }
    c.type = Cell::Text;
    c.text = text;
    return c;
}
