/*
 * Reaches through Qt's SQLite driver to the engine's own connection and statement objects,
 * recognised by the type name the driver's handle variant carries, so that callers can ask the
 * engine what the driver does not tell. sqliteHandle is the gate openedReadOnly goes through;
 * lastError reports the engine's failure in the driver's shape; bindValue writes values straight
 * into an engine statement.
 */
#include "engine/SqliteHandle.h"

#include "engine/BindableValue.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <sqlite3.h>

namespace DbEngine {

sqlite3 *sqliteHandle(const QSqlDatabase &cn)
{
    if (!cn.isValid() || !cn.isOpen() || !cn.driver())
        return nullptr;
    const QVariant handle = cn.driver()->handle();
    // The type name check turns away any other driver's handle before the cast reads it as an
    // engine pointer.
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(handle.constData())
               : nullptr;
}

bool openedReadOnly(const QSqlDatabase &cn)
{
    sqlite3 *db = sqliteHandle(cn);
    // sqlite3_db_readonly gives 1, 0, or -1 when no "main" database exists; only 1 counts.
    return db && sqlite3_db_readonly(db, "main") == 1;
}

bool statementAlive(const QSqlQuery &q)
{
    const QSqlResult *result = q.result();
    if (!result)
        return false;
    const QVariant handle = result->handle();
    // A finalized statement leaves the variant valid but holding null, so the pointer itself is
    // checked.
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0
           && *static_cast<void *const *>(handle.constData()) != nullptr;
}

QSqlError lastError(sqlite3 *db)
{
    const int code = sqlite3_extended_errcode(db);
    // Masking keeps the primary code, e.g. extended 517 & 0xff gives 5, which matches kSqliteBusy.
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                     QString::number(code & 0xff));
}

bool bindValue(sqlite3_stmt *stmt, int at, const QVariant &value)
{
    const QVariant v = BindableValue(value);
    int rc = SQLITE_OK;
    // A null value binds NULL whatever its type.
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(stmt, at);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Booleans go in as 0 or 1.
    case QMetaType::Bool:
        rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, at, v.toDouble());
        break;
    default: {
        // The engine keeps its texts in UTF-8.
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because text is
        // destroyed when this block ends.
        rc = sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    return rc == SQLITE_OK;
}

}
