#pragma once

// The errors of the connection and recordset routines: the engine's error
// as the program's number and text, the errors of connections that were
// never made or whose server has gone, and how each is told to the user.

#include "platform/MsgBoxRouting.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Error numbers the program reports when a connection or query fails.
namespace AdoError {
inline constexpr long kObjectMissing = 91;        // no connection object
inline constexpr long kNotValidPassword = 3031;   // password check failed
inline constexpr long kFileMissing = 3024;        // database file not found
inline constexpr long kNotProgramDatabase = 3343; // not this program's database
inline constexpr long kServerUnreachable = 3043;  // no server, or its connection broke off
}

// The engine's error as number and text (the number is the native SQLite
// code). Errors the user can act on get a text of their own: the database
// file replaced by a restore under this connection, and writes blocked.
ErrInfo ErrFromSql(const QSqlError &error);
// The error of a statement given a connection that was never opened.
ErrInfo NotDeclaredError();
// The error of a statement given a connection that is not open: a closed
// server connection (DbEngine::isClosedServerConnection) is the server gone
// away (see ServerAwayError); any other one was never opened
// (NotDeclaredError).
ErrInfo ClosedConnectionError(const QSqlDatabase &cn);

// A server gone away: its connection broke off, or it does not answer.
// Never a failure of the statement or of "not found": what was asked was
// not done, and the user is told once per outage, in the program's own
// words, without the statement (TellServerAway).
ErrInfo ServerAwayError();
bool IsServerAway(const ErrInfo &err);
bool IsServerAway(const QSqlDatabase &cn, const QSqlError &error);
// Tells the user that the server has gone away (or, back, refuses this
// workstation), the first time of an outage for that cause; for the rest
// of it the refused action only says so briefly (ServerOutage). True when
// it was told now.
bool TellServerAway();
// The error of a read that failed, as a write unit tells it: the server
// gone away, a connection never opened, or the engine's message (its first
// line: never the statement).
ErrInfo ReadError(const QSqlDatabase &cn, const QSqlError &error);
// The error box of an operation (MsgError with its prompt), except for the
// server gone away, which is told as TellServerAway tells it.
void TellDbError(const QString &prompt, const ErrInfo &err);
int NativeCode(const QSqlError &error);
bool IsForeignKeyError(const QSqlError &error);
bool IsUniqueError(const QSqlError &error);

