/*
 * Reads a SELECT's rows one at a time from one of three sources that start() picks once: a SQLite
 * statement stepped directly, a ServerRows result on the connection's libpq session, or a
 * QSqlQuery read whole through Qt's driver. The constructor runs start(); when it fails and
 * RunAgain agrees, it resets the server state and runs start() once more, and any error left goes
 * to fail(). next() advances the live source and bumps m_rowNumber, which keys serverBytes'
 * per-row cache. Each accessor checks m_server, then m_query, then the SQLite statement, and
 * driver values are converted to SQLite's storage classes so every route reports the same kinds.
 */
#include "engine/EngineReader.h"

#include "engine/BindableValue.h"
#include "engine/ServerRows.h"
#include "engine/SqliteHandle.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Bounded: a column of texts that never repeat gains nothing from it.
constexpr size_t kMaxSharedTexts = 100000;

// A number the server gives as its exact decimal text (a sum of a 64-bit
// column, or any NUMERIC): one without a point as an integer, as SQLite
// gives a sum of integers, one with a point (a sum with a fraction in it)
// as a double, as SQLite gives a sum with a real in it.
QVariant serverNumber(const QString &text)
{
    // Integer parse first, then double: "12345" gives qlonglong 12345, "12.50" fails toLongLong
    // and gives 12.5, and "99999999999999999999" overflows toLongLong and becomes the double 1e20.
    // Text that parses as neither stays a QString.
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = text.toDouble(&ok);
    return ok ? QVariant(real) : QVariant(text);
}

// A value of the server's row as SQLite would give it.
QVariant sqliteLike(const QVariant &v, bool numeric)
{
    // A null of any driver type becomes a null QString variant, the same value value() gives for a
    // SQLite NULL, so kind() reports Null on both routes.
    if (v.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every integer-like type, Bool included, widens to qlonglong so kind() reads it as
        // Integer: a boolean comparison arrives as 0 or 1.
        return qlonglong(v.toLongLong());
    case QMetaType::ULongLong:
        // The driver gives a positive 64-bit integer unsigned.
        return v.toULongLong() <= quint64(INT64_MAX) ? QVariant(qlonglong(v.toULongLong()))
                                                      : QVariant(double(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        // Under QSql::HighPrecision a column the record reports as Double arrives as a QString, so
        // numeric routes it through serverNumber. Other strings stay text.
        return numeric ? serverNumber(v.toString()) : v;
    default:
        // Any other type, such as a date or a byte array, becomes its string form, so kind()
        // reports Text for it.
        return v.toString();
    }
}

// A real read as an integer as SQLite reads it: toward zero, within range.
qint64 truncated(double value)
{
    const double real = std::trunc(value);
    // The negated comparison is also true for NaN, which isnan then separates out: NaN gives 0,
    // and -inf or anything at or below -2^63 gives INT64_MIN. For example, -3.9 truncates to -3.
    if (!(real > -9223372036854775808.0))
        return std::isnan(real) ? 0 : INT64_MIN;
    // The bound is strict because 2^63 itself does not fit in qint64. At or above it, the result
    // is INT64_MAX.
    return real < 9223372036854775808.0 ? qint64(real) : INT64_MAX;
}

// A number's text as the driver's value gives it.
QByteArray numberText(const ServerRows::Cell &c)
{
    // A real is printed through QVariant::toString, so a ServerRows number has the same text as
    // the QSqlQuery route would give for it.
    return c.type == ServerRows::Cell::Integer ? QByteArray::number(c.whole)
                                               : QVariant(c.real).toString().toUtf8();
}

// A value bound on the server: booleans as 0 or 1, as the tables keep them.
QVariant serverBindable(const QVariant &value)
{
    const QVariant v = BindableValue(value);
    // Booleans are bound as int 0 or 1. Everything else is passed on exactly as BindableValue
    // returns it.
    return !v.isNull() && v.typeId() == QMetaType::Bool ? QVariant(int(v.toBool())) : v;
}

}

EngineReader::EngineReader(const QSqlDatabase &cn, const QString &sql, const QVariantList &params, Failure onFailure,
                           Route route, RunAgain runAgain)
    : m_cn(cn), m_onFailure(std::move(onFailure))
{
    std::optional<QSqlError> error = start(sql, params, route);
    // RunAgain is asked only for a valid error. The invalid error of a connection that is not open
    // is never retried.
    if (error && error->isValid() && runAgain && runAgain(*error)) {
        // Both are cleared so the second start() begins with no source left over from the first
        // attempt.
        m_server.reset();
        m_query.reset();
        error = start(sql, params, route);
    }
    // fail() also receives the invalid error, so the failure routine learns of a connection that
    // is not open.
    if (error)
        fail(*error);
}

std::optional<QSqlError> EngineReader::start(const QString &sql, const QVariantList &params, Route route)
{
    // A non-null handle means SQLite. Both server branches below run only when it is null.
    m_db = DbEngine::sqliteHandle(m_cn);
    if (!m_db && route == Route::Direct) {
        // If the connection has no libpq session, this falls through to the driver route even
        // though Route::Direct was asked for.
        if (pg_conn *session = ServerRows::sessionOf(m_cn)) {
            m_server = std::make_unique<ServerRows>(session, sql, params);
            // A ServerRows failure is read from error() right after construction.
            if (m_server->error().isValid())
                return m_server->error();
            return std::nullopt;
        }
    }
    if (!m_db && m_cn.isValid() && m_cn.isOpen()) {
        // A database server. Read whole: the driver drops a result read
        // row by row as soon as another statement runs on the connection.
        m_query = std::make_unique<QSqlQuery>(m_cn);
        m_query->setForwardOnly(false);
        // Sums of money as their exact decimal text, never a double.
        m_query->setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!m_query->prepare(sql))
            return m_query->lastError();
        for (const QVariant &value : params)
            m_query->addBindValue(serverBindable(value));
        if (!m_query->exec())
            return m_query->lastError();
        const QSqlRecord record = m_query->record();
        m_numeric.resize(record.count());
        for (int i = 0; i < record.count(); ++i)
            m_numeric[i] = record.field(i).metaType().id() == QMetaType::Double;
        m_row.resize(record.count());
        m_utf8.resize(record.count());
        // Filled with -1, which never equals a row number, so nothing is cached before the first
        // next().
        m_utf8Row.fill(-1, record.count());
        return std::nullopt;
    }
    if (!m_db) {
        // Not open.
        return QSqlError();
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
        return DbEngine::lastError(m_db);
    for (qsizetype i = 0; i < params.size(); ++i) {
        // SQLite parameters are numbered from 1, so params[0] binds to index 1.
        if (!DbEngine::bindValue(m_stmt, int(i) + 1, params.at(i)))
            return DbEngine::lastError(m_db);
    }
    return std::nullopt;
}

EngineReader::~EngineReader()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool EngineReader::next()
{
    // ok() is false after a failure and when start() prepared nothing, so the sources below are
    // never touched in those states.
    if (!ok())
        return false;
    // Incremented before stepping, even on the call that reaches the end, so every cached
    // serverBytes entry is stale from this point.
    ++m_rowNumber;
    if (m_server)
        return m_server->next();
    if (m_query)
        return nextServerRow();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE ends quietly. Any other code reports the engine's error once through fail().
    if (rc != SQLITE_DONE)
        failSqlite();
    return false;
}

bool EngineReader::nextServerRow()
{
    if (!m_query->next()) {
        // The end, or a connection lost while the rows came.
        if (m_query->lastError().isValid())
            failServer();
        return false;
    }
    for (qsizetype i = 0; i < m_row.size(); ++i)
        m_row[i] = sqliteLike(m_query->value(int(i)), m_numeric.at(i));
    return true;
}

void EngineReader::fail(const QSqlError &error)
{
    // Only the first failure reaches the failure routine. m_failed also makes ok() false, which
    // stops next().
    if (m_failed)
        return;
    m_failed = true;
    if (m_onFailure)
        m_onFailure(error);
}

void EngineReader::failServer()
{
    fail(m_query->lastError());
}

void EngineReader::failSqlite()
{
    fail(DbEngine::lastError(m_db));
}

int EngineReader::columnCount() const
{
    if (m_server)
        return m_server->columnCount();
    if (m_query)
        return int(m_row.size());
    // With no prepared statement (a failed start) there are no columns.
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

EngineReader::Kind EngineReader::kind(int col) const
{
    if (m_server) {
        switch (m_server->cell(col).type) {
        case ServerRows::Cell::Null:
            return Kind::Null;
        case ServerRows::Cell::Integer:
            return Kind::Integer;
        case ServerRows::Cell::Real:
            return Kind::Real;
        case ServerRows::Cell::Text:
            return Kind::Text;
        }
    }
    if (m_query) {
        const QVariant &v = m_row.at(col);
        if (v.isNull())
            return Kind::Null;
        // Only the three types sqliteLike produces can appear here: LongLong, Double, or QString.
        return v.typeId() == QMetaType::LongLong ? Kind::Integer
               : v.typeId() == QMetaType::Double ? Kind::Real
                                                  : Kind::Text;
    }
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    // A SQLite BLOB also reads as Text.
    default:
        return Kind::Text;
    }
}

bool EngineReader::isNull(int col) const
{
    if (m_server)
        return m_server->cell(col).type == ServerRows::Cell::Null;
    if (m_query)
        return m_row.at(col).isNull();
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

bool EngineReader::isInteger(int col) const
{
    if (m_server)
        return m_server->cell(col).type == ServerRows::Cell::Integer;
    if (m_query)
        return m_row.at(col).typeId() == QMetaType::LongLong;
    return sqlite3_column_type(m_stmt, col) == SQLITE_INTEGER;
}

qint64 EngineReader::integer(int col) const
{
    if (m_server) {
        const ServerRows::Cell c = m_server->cell(col);
        switch (c.type) {
        case ServerRows::Cell::Integer:
            return c.whole;
        case ServerRows::Cell::Real:
            return truncated(c.real);
        case ServerRows::Cell::Text:
            // A text cell that is not a whole number parses to 0, as does a Null cell.
            return c.text.toByteArray().toLongLong();
        case ServerRows::Cell::Null:
            break;
        }
        return 0;
    }
    if (m_query) {
        const QVariant &v = m_row.at(col);
        // Doubles are truncated the way SQLite does it. Other values go through
        // QVariant::toLongLong, which gives 0 for text that does not parse.
        return v.typeId() != QMetaType::Double ? v.toLongLong() : truncated(v.toDouble());
    }
    return sqlite3_column_int64(m_stmt, col);
}

double EngineReader::real(int col) const
{
    if (m_server) {
        const ServerRows::Cell c = m_server->cell(col);
        switch (c.type) {
        case ServerRows::Cell::Integer:
            return double(c.whole);
        case ServerRows::Cell::Real:
            return c.real;
        case ServerRows::Cell::Text:
            return c.text.toByteArray().toDouble();
        case ServerRows::Cell::Null:
            break;
        }
        // A Null cell reads as 0.
        return 0;
    }
    if (m_query)
        return m_row.at(col).toDouble();
    return sqlite3_column_double(m_stmt, col);
}

QByteArrayView EngineReader::serverBytes(int col) const
{
    // The ServerRows route never sizes these in start(), so they grow on the first request for a
    // column.
    if (col >= m_utf8.size()) {
        m_utf8.resize(col + 1);
        m_utf8Row.resize(col + 1, -1);
    }
    if (m_utf8Row.at(col) != m_rowNumber) {
        if (m_server) {
            const ServerRows::Cell c = m_server->cell(col);
            // Null and Text cells return the cell's own bytes without caching. Only numbers need a
            // made text, which is kept in m_utf8 until a later row asks for this column again.
            if (c.type == ServerRows::Cell::Null || c.type == ServerRows::Cell::Text)
                return c.text;
            m_utf8[col] = numberText(c);
        } else {
            // A null value gives an empty view and is not cached, so it is checked again on each
            // call.
            if (m_row.at(col).isNull())
                return QByteArrayView();
            m_utf8[col] = m_row.at(col).toString().toUtf8();
        }
        m_utf8Row[col] = m_rowNumber;
    }
    return QByteArrayView(m_utf8.at(col));
}

QByteArrayView EngineReader::bytes(int col) const
{
    if (m_server || m_query)
        return serverBytes(col);
    // sqlite3_column_text is called before sqlite3_column_bytes so the byte count matches the
    // converted text. A NULL value gives a null pointer and therefore an empty view.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, col)) : QByteArrayView();
}

QString EngineReader::text(int col) const
{
    if (m_server) {
        const ServerRows::Cell c = m_server->cell(col);
        if (c.type == ServerRows::Cell::Text)
            return QString::fromUtf8(c.text);
        return c.type == ServerRows::Cell::Null ? u""_s : QString::fromUtf8(numberText(c));
    }
    if (m_query)
        return m_row.at(col).isNull() ? u""_s : m_row.at(col).toString();
    const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(m_stmt, col));
    // sqlite3_column_bytes16 counts bytes, so dividing by 2 gives the number of UTF-16 units. NULL
    // reads as an empty string.
    return text ? QString(reinterpret_cast<const QChar *>(text), sqlite3_column_bytes16(m_stmt, col) / 2) : u""_s;
}

QString EngineReader::sharedText(int col)
{
    const QByteArrayView utf8 = bytes(col);
    // A null view (Null) becomes an empty key, so Null and an empty text share one entry.
    const std::string_view key(utf8.data() ? utf8.data() : "", size_t(utf8.size()));
    // Most often the text of the row before.
    if (col >= 0 && col < int(std::size(m_last)) && m_last[col] && m_last[col]->first == key)
        return m_last[col]->second;
    // The transparent hash lets find take the string_view directly, with no std::string built for
    // the lookup.
    auto found = m_texts.find(key);
    if (found == m_texts.end() && m_texts.size() < kMaxSharedTexts)
        found = m_texts.emplace(std::string(key), QString::fromUtf8(utf8)).first;
    if (found == m_texts.end())
        return QString::fromUtf8(utf8);
    // When the map is full and the text is new, m_last keeps its previous entry.
    if (col >= 0 && col < int(std::size(m_last)))
        m_last[col] = &*found;
    return found->second;
}

QVariant EngineReader::value(int col) const
{
    if (m_server) {
        const ServerRows::Cell c = m_server->cell(col);
        switch (c.type) {
        case ServerRows::Cell::Integer:
            return qlonglong(c.whole);
        case ServerRows::Cell::Real:
            return c.real;
        case ServerRows::Cell::Text:
            return QString::fromUtf8(c.text);
        case ServerRows::Cell::Null:
            break;
        }
        return QVariant(QMetaType::fromType<QString>());
    }
    if (m_query)
        return m_row.at(col);
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, col);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        // TEXT and BLOB both come through text(), so a BLOB is read as UTF-16 text.
        return text(col);
    }
}
