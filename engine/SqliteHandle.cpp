#include "engine/SqliteHandle.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <sqlite3.h>

namespace DbEngine {

sqlite3 *sqliteHandle(const QSqlDatabase &cn)
{
    if (!cn.isValid() || !cn.isOpen() || !cn.driver())
        return nullptr;
    const QVariant handle = cn.driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(handle.constData())
               : nullptr;
}

bool openedReadOnly(const QSqlDatabase &cn)
{
    sqlite3 *db = sqliteHandle(cn);
    return db && sqlite3_db_readonly(db, "main") == 1;
}

bool statementAlive(const QSqlQuery &q)
{
    const QSqlResult *result = q.result();
    if (!result)
        return false;
    const QVariant handle = result->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0
           && *static_cast<void *const *>(handle.constData()) != nullptr;
}

}
