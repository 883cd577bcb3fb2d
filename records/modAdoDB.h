#pragma once

// Recordsets and statements: the program's records, look-ups and lists are
// read and written through these routines (the record classes through
// RecordIO, on them), which report their own failures to the user and
// return a failure value, so callers only test the result. The reports'
// bulk reads of lines go through the report reader (EngineQuery), the
// engine's own statements stay in engine/. The connections they run on are
// opened and closed by the connection routines (AdoConnection).
//
// Values always go into SQL as bound parameters (positional '?'); table and
// column names come only from the program's own constants.

#include "engine/DbEngine.h"
#include "records/DbErrors.h"
#include "records/writeunit/StatementLease.h"
#include "records/writeunit/WriteHold.h"
#include "platform/MsgBoxRouting.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <memory>

// Recordset arguments, as the callers give them.
enum AdoCursor { adOpenForwardOnly = 0, adOpenStatic = 3 };
enum AdoLock { adLockReadOnly = 1, adLockOptimistic = 3 };
enum AdoOptions { adCmdText = 1 };

// A read-only result positioned on its first row after opening (eof() when
// there is none).
class AdoRecordset
{
public:
    explicit AdoRecordset(const QSqlDatabase &cn);

    bool open(const QString &sql, const QVariantList &params, int cursorType);
    bool isOpen() const { return m_open; }
    bool eof() const { return !m_open || m_eof; }
    void moveNext();
    void close();

    int fieldCount() const;
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    QSqlError lastError() const;

private:
    // The statement comes from the connection's kept statements and goes
    // back to them when the recordset is closed or destroyed.
    QString m_connection;
    StatementLease m_lease;
    QSqlError m_lastError;
    bool m_open = false;
    bool m_eof = true;
};

using RecordsetPtr = std::unique_ptr<AdoRecordset>;

// Opens a recordset; a failure is told (the recordset routine's boxes) and
// counted as a failed read. Inside a write unit that has already failed
// nothing more is read: the read fails quietly (that failure has been told,
// and a read there is refused by the server anyway), counted all the same.
bool OpenAdoRecordset(const QSqlDatabase &cn, RecordsetPtr &rs, const QString &sql,
                      const QVariantList &params = {}, int cursorType = adOpenForwardOnly,
                      int lockType = adLockReadOnly, int options = adCmdText);
void CloseAdoObject(RecordsetPtr &rs);
int RecCount(const QSqlDatabase &cn, const QString &table, const QString &condition,
             const QVariantList &params = {});
QString NullToStr(const QVariant &value);

// Runs one statement with its values; reports nothing (the caller knows what
// the statement was for and reports with its own text). err gets the engine's
// number and description on failure. With result the statement is a fresh
// one the caller goes on reading; without, a kept one (see ExecPrepared).
bool ExecSql(const QSqlDatabase &cn, const QString &sql, const QVariantList &params = {},
             ErrInfo *err = nullptr, QSqlQuery *result = nullptr);

// What a statement run through ExecPrepared did, read before its
// statement was reset.
struct ExecOutcome {
    int rowsAffected = -1;
    QVariant insertId;        // on the server only when wantKey is set
    QSqlError error;
    bool wantKey = false;     // the caller reads insertId
};

// ExecSql through a statement kept prepared for its text (StatementLease):
// the form for statements that run again and again. outcome gets the rows
// changed, the key of an inserted row and the engine's error.
bool ExecPrepared(const QSqlDatabase &cn, const QString &sql, const QVariantList &params = {},
                  ErrInfo *err = nullptr, ExecOutcome *outcome = nullptr);

// Shows the box that a query which cannot be opened gets: a first part by
// the kind of error, a carriage return, and the SQL text. The server gone
// away is told as TellServerAway tells it.
void ShowQueryError(const QSqlDatabase &cn, const QSqlError &error, const QString &sql);
