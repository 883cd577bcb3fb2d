#pragma once

// The engine's own objects behind Qt's SQLite driver, for what the driver
// does not tell: whether the file was opened read-only, whether a statement
// is still prepared. Both are false for any other driver.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace DbEngine {

// The engine's connection behind an open Qt SQLite connection; null for any
// other driver or a closed connection.
sqlite3 *sqliteHandle(const QSqlDatabase &cn);

// True when cn is an open SQLite connection whose main file the engine
// could open for reading only.
bool openedReadOnly(const QSqlDatabase &cn);

// True while q holds a SQLite statement that is still prepared (closing
// its connection finalizes it).
bool statementAlive(const QSqlQuery &q);

// The engine's last error on db as Qt's driver would give it (its
// primary result code as the native code).
QSqlError lastError(sqlite3 *db);

// Binds value (made bindable first: BindableValue) to the 1-based
// placeholder at of the engine's statement; false when the engine
// refused it.
bool bindValue(sqlite3_stmt *stmt, int at, const QVariant &value);

}
