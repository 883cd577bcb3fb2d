#pragma once

// Opening and closing the program's database connections: a new connection
// object, the connection routines of the embedded engine and of the server
// with their checks and their failure box, the installation's main
// database, and a server connection opened again for a read after it broke
// off. The statements run on a connection through the recordset routines
// (modAdoDB).
//
// A "connection object" is a QSqlDatabase handle: an invalid handle is a
// connection that was never created.

#include "engine/DbEngine.h"
#include "records/DbErrors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Makes a new, not yet open connection object with its own name (an earlier
// one of that name is closed and removed first), of the embedded engine
// unless told otherwise.
QSqlDatabase NewConnection(const QString &name, DbEngine::Kind kind = DbEngine::Kind::Sqlite);

// What the connection routine checks once the file is open: the password
// record when the file carries one, and for the main database also that the
// file holds the program's tables at a version it knows (Schema::
// recogniseMainDatabase). Every failure takes the routine's failure path.
enum class DbContent { Any, MainDatabase };

// A failure shows "DB 연결 실패" with the engine's error; when the
// connection's database driver is not installed, it then asks whether to
// open the download page, naming the package to install.
bool OpenAdoConnection(QSqlDatabase &cn, const QString &path, const QString &password,
                       DbContent content = DbContent::Any);

// The connection routine for a network installation's main database on the
// server: the same checks (the program's tables at a version it knows) and
// the same failure path, with the server's faults in the program's words.
bool OpenServerConnection(QSqlDatabase &cn, const DbEngine::ServerAddress &address,
                          DbContent content = DbContent::MainDatabase);

// The server this workstation keeps its main database on: a client's from
// its network set-up, a server workstation's from install.ini; not set on
// a stand-alone workstation (ServerPlace::workstationServer).
DbEngine::ServerAddress InstalledServer();

// Opens the installation's main database under name: on the server when
// the installation names one, otherwise the file g_sDBMainFile with the
// installation's password. Failures are told as the connection routine
// tells them.
bool OpenMainDatabase(QSqlDatabase &cn, const QString &name);

// The password record kept in the database stands in for a file password:
// a database that carries one opens only with the matching password. err
// gets kNotValidPassword, or the engine's error when the file cannot be read.
bool CheckDatabasePassword(const QSqlDatabase &cn, const QString &password, ErrInfo &err);

// A server connection that broke off since the last statement is opened
// again once, when no write unit depended on it: a read can simply run
// again. True when a read that failed with error may.
bool MayReadAgain(const QSqlDatabase &cn, const QSqlError &error);

// A server connection the driver closed when the server went is opened
// again for the next read, outside a write unit (every read of the main
// database does this first). Returns cn.
const QSqlDatabase &ReopenedForRead(const QSqlDatabase &cn);

// Closes the connection and removes its object: its kept statements are
// forgotten and the planner's statistics brought up to date first. cn is
// an invalid handle afterwards.
void CloseAdoObject(QSqlDatabase &cn);

// Connection tuning shared by every connection that is opened.
inline constexpr int kBusyTimeoutMs = 30000;
