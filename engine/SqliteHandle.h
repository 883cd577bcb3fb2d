#pragma once

// The engine's own objects behind Qt's SQLite driver, for what the driver
// does not tell: whether the file was opened read-only, whether a statement
// is still prepared. Both are false for any other driver.

#include <QSqlDatabase>
#include <QSqlQuery>

struct sqlite3;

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

}
