#pragma once

// Connections and recordsets: the program's records, look-ups and lists are
// read and written through these routines (the record classes through
// RecordIO, on them), which report their own failures to the user and
// return a failure value, so callers only test the result. The reports'
// bulk reads of lines go through the report reader (EngineQuery), the
// engine's own statements stay in engine/.
//
// A "connection object" is a QSqlDatabase handle: an invalid handle is a
// connection that was never created. Values always go into SQL as bound
// parameters (positional '?'); table and column names come only from the
// program's own constants.

#include "engine/DbEngine.h"
#include "records/DbErrors.h"
#include "records/StatementLease.h"
#include "records/WriteHold.h"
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

bool OpenAdoRecordset(const QSqlDatabase &cn, RecordsetPtr &rs, const QString &sql,
                      const QVariantList &params = {}, int cursorType = adOpenForwardOnly,
                      int lockType = adLockReadOnly, int options = adCmdText);
void CloseAdoObject(RecordsetPtr &rs);
void CloseAdoObject(QSqlDatabase &cn);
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

// Connection tuning shared by every connection that is opened.
inline constexpr int kBusyTimeoutMs = 30000;

// Shows the box that a query which cannot be opened gets: a first part by
// the kind of error, a carriage return, and the SQL text. The server gone
// away is told as TellServerAway tells it.
void ShowQueryError(const QSqlDatabase &cn, const QSqlError &error, const QString &sql);
