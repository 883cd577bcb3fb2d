/*
 * Reads a report query in one of two ways: by stepping a statement on the SQLite connection's own
 * handle, or through a forward-only QSqlQuery when the connection is not SQLite's. open() picks
 * the path, prepares and binds. next() steps a row, and the column readers then read from
 * whichever path is active. Any failure sets m_failed and shows the error box once. After that,
 * next() only returns false.
 */
#include "reports/data/EngineReader.h"

#include "records/StatementLease.h"
#include "records/modAdoDB.h"

#include <QSqlDriver>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

EngineReader::EngineReader(const QSqlDatabase &cn)
    : m_cn(cn)
{
}

EngineReader::~EngineReader()
{
    // Only the engine's statement needs finalizing by hand; the Qt query is released by its
    // unique_ptr.
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

sqlite3 *EngineReader::handleOf(const QSqlDatabase &cn)
{
    if (!cn.isValid() || !cn.isOpen())
        return nullptr;
    const QVariant handle = cn.driver()->handle();
    // The driver's handle is the raw sqlite3 pointer only when its type name says so. Any other
    // driver yields null, and open() then takes the Qt path.
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(handle.constData())
               : nullptr;
}

int EngineReader::bindValue(sqlite3_stmt *stmt, int at, const QVariant &value)
{
    const QVariant v = BindableValue(value);
    // A null variant binds NULL whatever its type. Integers and bools bind as 64-bit, so true
    // binds 1. Anything else binds as UTF-16 text, and SQLITE_TRANSIENT makes the engine copy it
    // because the local QString dies on return.
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(stmt, at);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, at, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, at, v.toDouble());
    default: {
        const QString text = v.toString();
        return sqlite3_bind_text16(stmt, at, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    }
}

bool EngineReader::open(const ReportQuery &query)
{
    m_sql = query.sql;
    m_db = handleOf(m_cn);
    if (!m_db) {
        // Not the engine's own connection (or none): through Qt's query,
        // which reports what is missing as every read does.
        m_query = std::make_unique<QSqlQuery>(m_cn);
        m_query->setForwardOnly(true);
        // Bind values are added only when the prepare succeeded, and in the order of the params.
        bool ok = m_cn.isValid() && m_cn.isOpen() && m_query->prepare(query.sql);
        for (qsizetype i = 0; ok && i < query.params.size(); ++i)
            m_query->addBindValue(BindableValue(query.params[i]));
        ok = ok && m_query->exec();
        if (!ok) {
            m_failed = true;
            ShowQueryError(m_cn, m_query->lastError(), m_sql);
        }
        return ok;
    }
    const QByteArray sql = query.sql.toUtf8();
    // Passing the byte length lets the engine read the UTF-8 without a terminator.
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        fail();
        return false;
    }
    for (qsizetype i = 0; i < query.params.size(); ++i) {
        // The engine's placeholders are 1-based, so params[0] binds to 1.
        if (bindValue(m_stmt, int(i) + 1, query.params[i]) != SQLITE_OK) {
            fail();
            return false;
        }
    }
    return true;
}

void EngineReader::fail()
{
    m_failed = true;
    // The extended code becomes the error's native code text, next to the engine's message.
    const int code = sqlite3_extended_errcode(m_db);
    ShowQueryError(m_cn,
                   QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                             QString::number(code)),
                   m_sql);
}

bool EngineReader::next()
{
    if (m_failed)
        return false;
    if (m_query) {
        if (m_query->next()) {
            // Drops the previous row's cached text bytes.
            m_texts.clear();
            return true;
        }
        // A false next() with no error is the end of the rows; only an error is shown.
        if (m_query->lastError().isValid()) {
            m_failed = true;
            ShowQueryError(m_cn, m_query->lastError(), m_sql);
        }
        return false;
    }
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end; any other code is shown once through fail().
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

bool EngineReader::isNull(int col) const
{
    return m_query ? m_query->value(col).isNull() : sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

qint64 EngineReader::whole(int col) const
{
    return m_query ? m_query->value(col).toLongLong() : sqlite3_column_int64(m_stmt, col);
}

double EngineReader::number(int col) const
{
    return m_query ? m_query->value(col).toDouble() : sqlite3_column_double(m_stmt, col);
}

QByteArrayView EngineReader::text(int col) const
{
    if (m_query) {
        // The converted bytes are kept per column so the returned view stays valid until the next
        // row.
        if (m_texts.size() <= col)
            m_texts.resize(col + 1);
        m_texts[col] = m_query->value(col).toString().toUtf8();
        return m_texts[col];
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    // column_text is called before column_bytes so the length matches the UTF-8 form; a NULL gives
    // a null pointer and an empty view.
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_stmt, col)) : QByteArrayView();
}

QVariant EngineReader::valueOf(int col) const
{
    if (m_query)
        return m_query->value(col);
    // The engine's storage classes map to qlonglong, double, and (for text and anything else)
    // QString read from the UTF-8 bytes.
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, col));
    default:
        return QVariant(QString::fromUtf8(text(col)));
    }
}

Money EngineReader::money(int col) const
{
    return Money::fromVariant(valueOf(col));
}
