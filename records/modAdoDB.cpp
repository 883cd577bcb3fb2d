/*
 * Wraps Qt queries as recordsets and exec routines with the engine's failure handling. A failed
 * open may reconnect and try once more. A read that fails inside a write unit is handed to
 * DbTransaction to fail that unit; outside one it is shown to the user. A statement refused only
 * because writes are held waits for the hold and runs once more.
 */
#include "records/modAdoDB.h"

#include "engine/BindableValue.h"
#include "engine/DbEngine.h"
#include "engine/SqliteCodes.h"
#include "platform/RuntimeErrors.h"
#include "records/AdoConnection.h"
#include "records/writeunit/DbTransaction.h"
#include "records/writeunit/FailedReads.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// A statement the engine refused only because writes are held: it may run
// once the hold is lifted.
bool refusedByHold(const QSqlDatabase &cn, const QSqlError &error)
{
    // The low byte of a SQLite result code is its primary code, so extended read-only codes match
    // too.
    return (NativeCode(error) & 0xFF) == kSqliteReadOnly && WritesHeld(cn);
}

}

// ---- AdoRecordset ---------------------------------------------------------

AdoRecordset::AdoRecordset(const QSqlDatabase &cn)
    : m_connection(cn.connectionName())
{
}

bool AdoRecordset::open(const QString &sql, const QVariantList &params, int cursorType)
{
    close();
    m_failed = false;
    QSqlDatabase cn = QSqlDatabase::database(m_connection, false);
    // At most two tries. The second happens only when MayReadAgain accepts the first failure and
    // the reconnect succeeds.
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_lease = StatementLease::acquire(cn, sql, cursorType == adOpenForwardOnly);
        if (m_lease.prepared() && m_lease.bindValues(params) && m_lease.query().exec()) {
            m_open = true;
            // eof is known right after the open: an empty result opens with eof already true.
            m_eof = !m_lease.query().next();
            return true;
        }
        const QSqlError lost = m_lease.query().lastError();
        if (attempt > 0 || !MayReadAgain(cn, lost))
            break;
        // The lease is released before reconnecting so that no statement holds the old connection.
        m_lease.release();
        if (!DbEngine::reconnect(cn)) {
            m_lastError = lost;
            return false;
        }
    }
    return false;
}

void AdoRecordset::moveNext()
{
    if (!m_open || m_eof)
        return;
    if (m_lease.query().next())
        return;
    m_eof = true;
    const QSqlError error = m_lease.query().lastError();
    if (!error.isValid())
        return;
    // The rows stopped coming: a read that failed, never the last row.
    m_failed = true;
    m_lastError = error;
    const QSqlDatabase cn = QSqlDatabase::database(m_connection, false);
    if (!DbTransaction::failRead(cn, ReadQueryError(cn, error)))
        ShowQueryError(cn, error);
}

void AdoRecordset::close()
{
    if (m_lease.isActive()) {
        // The query's last error is kept before the lease goes, so lastError still answers after
        // close.
        m_lastError = m_lease.query().lastError();
        m_lease.release();
    }
    m_open = false;
    m_eof = true;
}

int AdoRecordset::fieldCount() const
{
    return m_lease.isActive() ? m_lease.query().record().count() : 0;
}

QVariant AdoRecordset::value(int index) const
{
    // At eof every field reads as a null QVariant rather than the query's stale value.
    return eof() ? QVariant() : m_lease.query().value(index);
}

QVariant AdoRecordset::value(const QString &name) const
{
    return eof() ? QVariant() : m_lease.query().value(name);
}

QSqlError AdoRecordset::lastError() const
{
    // After a failed step, that step's error is returned even though close may have replaced
    // m_lastError.
    if (m_failed)
        return m_lastError;
    return m_lease.isActive() ? m_lease.query().lastError() : m_lastError;
}

// ---- routines -------------------------------------------------------------

bool OpenAdoRecordset(const QSqlDatabase &cn, RecordsetPtr &rs, const QString &sql,
                      const QVariantList &params, int cursorType, int lockType, int options)
{
    Q_UNUSED(lockType);
    Q_UNUSED(options);
    CloseAdoObject(rs);
    rs = std::make_unique<AdoRecordset>(cn);
    // In a unit already doomed, no query is run. The caller gets a fresh, unopened recordset and
    // the read counts as failed.
    if (DbTransaction::isDoomed(cn)) {
        FailedReads::note();
        return false;
    }

    ReopenedForRead(cn);
    if (cn.isValid() && cn.isOpen() && rs->open(sql, params, cursorType))
        return true;
    // Inside a write unit the read fails the unit, which tells it.
    if (!DbTransaction::failRead(cn, ReadQueryError(cn, rs->lastError())))
        ShowQueryError(cn, rs->lastError());
    return false;
}

ErrInfo ReadQueryError(const QSqlDatabase &cn, const QSqlError &error)
{
    ErrInfo err = ReadError(cn, error);
    if (cn.isValid() && cn.isOpen() && !IsServerAway(err) && DbEngine::faultOf(error) == DbEngine::Fault::Syntax)
        err.description = u"Jet Data Base Engine의 식을 확인하세요."_s;
    return err;
}

void ShowQueryError(const QSqlDatabase &cn, const QSqlError &error)
{
    FailedReads::note();
    // The server gone away is told as such (TellDbError).
    TellDbError(kReadFailedText, ReadQueryError(cn, error));
}

void CloseAdoObject(RecordsetPtr &rs)
{
    if (!rs)
        return;
    if (rs->isOpen())
        rs->close();
    rs.reset();
}

bool ReadAdoRows(const QSqlDatabase &cn, const QString &sql, const QVariantList &params,
                 const std::function<bool(const AdoRecordset &row)> &row)
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(cn, rs, sql, params))
        return false;
    // The recordset is closed whether the rows were all read or not.
    const bool whole = ReadAdoRows(*rs, row);
    CloseAdoObject(rs);
    return whole;
}

bool ReadAdoRows(AdoRecordset &rs, const std::function<bool(const AdoRecordset &row)> &row)
{
    while (!rs.eof()) {
        if (!row(rs)) {
            // Stopped by its reader: the rows after it are not read.
            rs.close();
            return false;
        }
        rs.moveNext();
    }
    // A step that failed is no last row (told by the step).
    return !rs.failed();
}

bool ReadQueryRows(QSqlQuery &q, const std::function<bool(const QSqlQuery &row)> &row)
{
    while (q.next()) {
        if (!row(q))
            return false;
    }
    // The end of the rows, or a step that failed.
    return !q.lastError().isValid();
}

int RecCount(const QSqlDatabase &cn, const QString &table, const QString &condition,
             const QVariantList &params)
{
    RecordsetPtr rs;
    // An open that failed gives 0, already told by OpenAdoRecordset.
    if (!OpenAdoRecordset(cn, rs, u"SELECT COUNT(*) FROM "_s + table + condition, params))
        return 0;
    bool ok = false;
    const int count = rs->value(0).toInt(&ok);
    CloseAdoObject(rs);
    if (!ok) {
        ShowUnexpectedError({13, u"형식이 일치하지 않습니다."_s}, u"RecCount"_s, u"MduAdoDB"_s);
        // A count that could not be read is no count of 0.
        FailedReads::note();
        return 0;
    }
    return count;
}

QString NullToStr(const QVariant &value)
{
    if (value.isNull())
        return QString();
    return value.toString();
}

bool ExecSql(const QSqlDatabase &cn, const QString &sql, const QVariantList &params,
             ErrInfo *err, QSqlQuery *result)
{
    // Without a result query the statement goes through ExecPrepared's cached lease. Otherwise the
    // caller's query is rebuilt on cn.
    if (!result)
        return ExecPrepared(cn, sql, params, err);
    if (!cn.isValid() || !cn.isOpen()) {
        if (err)
            *err = ClosedConnectionError(cn);
        return false;
    }
    QSqlQuery &q = *result;
    q = QSqlQuery(cn);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : params)
            q.addBindValue(BindableValue(v));
        ok = q.exec();
        // A statement refused because writes are held runs once more after AwaitWrites, and only
        // once.
        if (!ok && refusedByHold(cn, q.lastError()) && AwaitWrites(cn))
            ok = q.exec();
    }
    if (!ok && err)
        *err = ErrFromSql(q.lastError());
    return ok;
}

bool ExecPrepared(const QSqlDatabase &cn, const QString &sql, const QVariantList &params, ErrInfo *err,
                  ExecOutcome *outcome)
{
    if (!cn.isValid() || !cn.isOpen()) {
        if (err)
            *err = ClosedConnectionError(cn);
        return false;
    }
    StatementLease lease = StatementLease::acquire(cn, sql);
    QSqlQuery &q = lease.query();
    bool ok = lease.prepared() && lease.bindValues(params) && q.exec();
    if (!ok && lease.prepared() && refusedByHold(cn, q.lastError()) && AwaitWrites(cn))
        ok = q.exec();
    if (outcome) {
        outcome->error = q.lastError();
        // rowsAffected is -1 on failure. The inserted key is read on the server only when wantKey
        // asks for it, but always on SQLite.
        outcome->rowsAffected = ok ? q.numRowsAffected() : -1;
        outcome->insertId = ok && (outcome->wantKey || !DbEngine::isServer(cn)) ? DbEngine::insertedKey(cn, q)
                                                                                : QVariant();
    }
    if (!ok && err)
        *err = ErrFromSql(q.lastError());
    return ok;
}
