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
    // The step to the next row. A step that fails is no end of the rows: the
    // recordset is at eof() and failed(), and the read counts as one that
    // failed (DbTransaction::failRead: it dooms the unit open on the
    // connection); when no unit tells it, it is told here, once.
    void moveNext();
    // A step failed: the rows read were not all there are.
    bool failed() const { return m_failed; }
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
    bool m_failed = false;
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
// Reads every row sql selects, whole or not at all: row takes each row in
// turn (false from it stops the read, and the read is no whole one). False
// when the query could not be opened or its rows stopped coming part-way
// (both told by the recordset routine, and counted as reads that failed):
// a list or report made of the rows read so far is then no whole one, and
// the caller drops it as it drops a read that could not begin.
// Every row list and report of the recordsets is read through it (or the
// form below), never by stepping a recordset by hand.
bool ReadAdoRows(const QSqlDatabase &cn, const QString &sql, const QVariantList &params,
                 const std::function<bool(const AdoRecordset &row)> &row);
// The same for a recordset its caller opened (to tell a failed opening in
// its own words): its rows from the current one on, whole or not at all.
// The recordset is left at eof(); the caller closes it.
bool ReadAdoRows(AdoRecordset &rs, const std::function<bool(const AdoRecordset &row)> &row);
// The rows of a statement its caller ran itself on a connection of its own
// (the shop move's file and server), read as ReadAdoRows reads them but
// told by nobody: false when row stopped the read or a step failed (the
// query's lastError() then says why).
bool ReadQueryRows(QSqlQuery &q, const std::function<bool(const QSqlQuery &row)> &row);
// The rows of table that condition (empty, or beginning with a blank) takes.
// A count that could not be read - the query not opened, or its value not
// a count - is told, gives 0 and counts as a read that failed
// (FailedReads): a caller that decides anything by the count watches for
// it, so that a count nobody could read is never taken for none.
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

// Tells a read that failed (a query that cannot be opened, a step that
// failed) as every failure is told: in the program's words, the error's
// number and the engine's message by its kind (ReadQueryError), never the
// statement. The server gone away is told as TellServerAway tells it. The
// read counts as one that failed (FailedReads).
void ShowQueryError(const QSqlDatabase &cn, const QSqlError &error);
// The program's words for a read that failed.
inline const QString kReadFailedText = QStringLiteral("자료를 찾는 중 오류가 발생했습니다.");
// What the box of ShowQueryError says of the error: a connection never
// opened is "not declared", a statement the engine could not parse gets the
// program's own text, any other error the first line of the engine's
// message (never the lines in which a server quotes the statement).
ErrInfo ReadQueryError(const QSqlDatabase &cn, const QSqlError &error);
