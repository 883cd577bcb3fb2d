#pragma once

// Which engine a connection speaks, and every form that differs between the
// two: the embedded SQLite file of a stand-alone workstation and the
// PostgreSQL server of a network installation. Everything outside this seam
// writes SQL that both engines run (COALESCE, CASE, ||, SUBSTR, 0/1 for
// yes/no, bound values); what cannot be written so is asked of it here:
// connection set-up, DDL, the catalogue, statistics, the start of a write
// unit, the key of an inserted row, a letter-case-blind LIKE and the
// meaning of an engine's error.

#include "engine/EngineFault.h"
#include "platform/InstallSettings.h"
#include "platform/MsgBoxRouting.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace DbEngine {

enum class Kind { Sqlite, Server };

inline const QString kSqliteDriver = QStringLiteral("QSQLITE");
inline const QString kServerDriver = QStringLiteral("QPSQL");

Kind kindOf(const QSqlDatabase &cn);

// The Debian package of a Qt database driver ("QSQLITE" → "libqt6sql6-sqlite");
// empty for a driver that has none.
QString driverPackage(const QString &driver);
inline bool isServer(const QSqlDatabase &cn) { return kindOf(cn) == Kind::Server; }

// A new, not yet open connection object of that engine under name (an
// earlier one of that name is closed and removed first).
QSqlDatabase newConnection(Kind kind, const QString &name);

// Where a network installation keeps its main database: the installation's
// own server settings (host, port, database, role, password file). The
// password is never part of it: it comes from an owner-only password file
// in PostgreSQL's own form (host:port:database:role:password), the one
// named here or, when none is named, PGPASSFILE or ~/.pgpass.
using ServerAddress = InstallSettings::Server;

// Every connection to the server is encrypted and its login bound to that
// encryption, in libpq's connection options: the server must offer TLS
// (sslmode), and the SCRAM login must prove that both ends saw the same TLS
// channel (channel_binding), so that a relay in the middle, whose
// certificate nobody checks, cannot pass the role's login on. A server that
// offers either not is refused.
inline const QStringList kServerSecurity = {QStringLiteral("sslmode=require"),
                                            QStringLiteral("channel_binding=require")};

// Opens cn (made by newConnection(Kind::Server, ...)) on the server and sets
// the session up. False with err in the program's words (server unreachable,
// wrong password, database missing, no encryption offered) on failure, and
// that fault in fault when asked (Fault::None when the server let the
// connection in and what failed came after).
// Nothing of the process environment (PGPASSWORD, PGHOST, PGSSLMODE, ...)
// changes where or how it connects: the address and its password file
// decide (withoutServerEnvironment).
bool openServer(QSqlDatabase &cn, const ServerAddress &address, ErrInfo &err, Fault *fault = nullptr);

// Removes every libpq variable (PG...) from the process environment but
// PGPASSFILE, the password file of an installation that names none of its
// own; libpq would otherwise let them override the installation's settings
// and password file.
void withoutServerEnvironment();

// Called with a connection's name whenever what was prepared on it is
// gone (the connection is closed to be opened again, or a new server
// session begins), so that whoever keeps prepared statements per
// connection drops them. One hook; null for none.
using SessionEndHook = void (*)(const QString &connectionName);
void setSessionEndHook(SessionEndHook hook);

// What every connection runs once it is open: SQLite enforces relations
// only when asked. A server connection gets a new session number.
bool setUpSession(const QSqlDatabase &cn, ErrInfo &err);

// The number of the server session cn is open on, new at every open
// through openServer or reconnect (setUpSession); 0 for a SQLite
// connection and for one opened otherwise. What a session prepared on the
// server (its named statements) is good for that session only.
quint64 sessionOf(const QSqlDatabase &cn);

// The program's DDL is written in SQLite's form; for the server each
// statement is given in PostgreSQL's (AUTOINCREMENT keys as identity
// columns that never reuse a number, money NUMERIC as BIGINT
// ten-thousandths, REAL as double precision, TEXT(n) as text, a NOCASE
// index on lower()). SQLite statements come back unchanged.
QString ddl(Kind kind, const QString &statement);
QStringList ddl(Kind kind, const QStringList &statements);

// The catalogue: the names of the tables (and views, with views) and of
// the indexes of the database. False with the engine's error when it cannot
// be read.
bool tableNames(const QSqlDatabase &cn, QStringList &names, QSqlError *error, bool withViews = true);
bool indexNames(const QSqlDatabase &cn, QStringList &names, QSqlError *error);
// The column names of a table in order (empty when there is no such table).
QStringList columnNames(const QSqlDatabase &cn, const QString &table);

// Planner statistics: whether they were ever gathered, gathering them (on
// SQLite from a sample of sampleRows rows of each index), and the light
// refresh run when a connection is closed.
bool hasStatistics(const QSqlDatabase &cn);
bool analyze(const QSqlDatabase &cn, int sampleRows, QSqlError *error);
// After tables were filled in bulk (a shop moved onto the server): the
// statistics, and on the server the vacuum that the autovacuum would
// otherwise make a while later, so that the first reads use the indexes
// alone. Outside any transaction.
bool settleFilledTables(const QSqlDatabase &cn, int sampleRows, QSqlError *error);
void refreshStatisticsOnClose(const QSqlDatabase &cn, int sampleRows);

// Refuses (or allows again) every write through the connection while reads
// go on: SQLite's query_only switch, the server session's read-only
// default.
void setWritesRefused(const QSqlDatabase &cn, bool refused);

// How much a SQLite file's writes protect: a file that holds nothing worth
// keeping after a crash (the work tables of one run, made anew at every
// start) has its writes go on without waiting for the disk and a write
// unit's undo kept in memory (a unit that fails still rolls back). A file
// filled in one go from nothing (a generated shop) also gets a large page
// cache and its temporary tables in memory. A server keeps its own
// durability: nothing changes there.
enum class Scratch { WorkTables, BulkFill };
void setScratchWrites(const QSqlDatabase &cn, Scratch scratch);

// The engine's check of every page of an open SQLite database: quick_check
// (structure, in about the time of reading the file) or, with full,
// integrity_check (also every index against its table). findings gets what
// the engine reported ("ok" alone when sound). False with the engine's
// error when the check itself could not run; true with it when the
// reading broke off part way (findings then hold what came before). A
// server keeps its own pages
// (it refuses what it finds damaged with an error of its own): findings is
// "ok" there.
bool checkPages(const QSqlDatabase &cn, bool full, QStringList &findings, QSqlError &error);

// The statements that open the outermost write unit. SQLite: BEGIN
// IMMEDIATE, which takes the file's write lock at once. Server: BEGIN and a
// transaction-scoped advisory lock that every workstation's write unit
// takes first, so that units which read, check and write (codes drawn as
// MAX+1, balance and point checks) run one after another across
// workstations as on SQLite; readers never wait for it. The lock ends with
// the transaction, also when the workstation dies.
QStringList unitBeginStatements(const QSqlDatabase &cn);
inline constexpr qint64 kWriteUnitLockKey = 0x6e757269626974;   // "nuribit"

// The key given to the row that the INSERT just run through q made (the
// AUTOINCREMENT or identity column). Null when there is none.
QVariant insertedKey(const QSqlDatabase &cn, const QSqlQuery &q);

// "LIKE" on SQLite, which already ignores the case of Latin letters;
// "ILIKE" on the server, which would otherwise tell them apart.
QString likeOperator(const QSqlDatabase &cn);

// What an engine error means to the program (EngineFault.h).
Fault faultOf(const QSqlError &error);

// The engine's own message for the error, as a user may read it: its first
// line, what went wrong. The lines a server adds after it (the statement
// quoted, a position, a hint naming another column) and the severity it
// puts first ("ERROR:  ", in the server's language) are left out.
QString engineMessage(const QSqlError &error);

// The error's number in SQLite's numbering (an extended result code), for
// both engines, so that code telling errors apart by number reads one
// numbering. -1 when the error has none.
int sqliteCode(const QSqlError &error);

// After a failure: opening the server connection again (the next unit or
// read goes on once the server is back). Every server connection that
// opens (here or in openServer) ends the outage (ServerOutage), and a
// reopening the server refused is kept there as the outage's cause.
// Always true for an open SQLite connection.
bool reconnect(QSqlDatabase &cn);
// Whether cn is a server connection that is not open although it was given
// a server's address: the driver closed it when the server went away, or
// opening it (again) failed. Such a connection is the server being away,
// never a connection that was not made, and ensureOpen opens it again;
// every other connection that is not open was never made. The one answer
// for the records (a statement on a connection that is not open) and for
// the reopening here.
bool isClosedServerConnection(const QSqlDatabase &cn);
// A closed server connection (isClosedServerConnection) is opened again.
// True when cn is open afterwards.
bool ensureOpen(QSqlDatabase &cn);

}
