#include "records/writeunit/DbTransaction.h"

#include "engine/DbEngine.h"
#include "records/DbErrors.h"
#include "records/writeunit/FailedReads.h"
#include "records/writeunit/StatementLease.h"
#include "records/writeunit/WriteHold.h"

#include <QHash>
#include <QSqlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct UnitState {
    int depth = 0;
    bool doomed = false;
    // The outermost unit could not begin: no transaction is open, nothing
    // joined to it runs.
    bool unbegun = false;
    ErrInfo beginError;
    int readKeepers = 0;                  // open units that tell a failed read
    std::optional<ErrInfo> readFailure;   // a read that failed, not yet told
    bool readFailureKept = false;         // the first one has been kept
};

QHash<QString, UnitState> &states()
{
    static QHash<QString, UnitState> s;
    return s;
}

// BEGIN, COMMIT and ROLLBACK run at every write unit, so they are kept
// prepared like the statements of the unit itself.
// A connection that is not open runs none of them: a server session cut
// inside the unit (the driver closes its connection) took the transaction
// with it, rolled back by the server, and the failure that ended it has
// been told in the program's words. The driver's own line about a
// statement on a closed connection is never written.
bool runControl(const QSqlDatabase &cn, const QString &sql, QSqlError *error = nullptr)
{
    if (!cn.isValid() || !cn.isOpen()) {
        if (error)
            *error = QSqlError();
        return false;
    }
    if (DbEngine::isServer(cn)) {
        // The server prepares only data statements: the others run as they are.
        QSqlQuery q(cn);
        const bool ok = q.exec(sql);
        if (!ok && error)
            *error = q.lastError();
        return ok;
    }
    StatementLease lease = StatementLease::acquire(cn, sql);
    const bool ok = lease.prepared() && lease.query().exec();
    if (!ok && error)
        *error = lease.query().lastError();
    return ok;
}

// The outermost unit's opening: the write lock of the engine (see
// DbEngine::unitBeginStatements). A begun transaction whose lock could not
// be taken is rolled back.
bool beginUnit(const QSqlDatabase &cn, QSqlError *error)
{
    const QStringList statements = DbEngine::unitBeginStatements(cn);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (!runControl(cn, statements.at(i), error)) {
            if (i > 0)
                runControl(cn, u"ROLLBACK"_s);
            return false;
        }
    }
    return true;
}

}

DbTransaction::DbTransaction(const QSqlDatabase &cn)
    : m_name(cn.connectionName())
{
    UnitState &state = states()[m_name];
    if (state.depth > 0) {
        ++state.depth;
        m_joined = true;
        m_begun = !state.unbegun;
        m_joinedDoomed = state.doomed;
        if (state.unbegun)
            m_error = state.beginError;
        return;
    }
    // Until it ends, a unit that could not begin is the unit open on the
    // connection: what the action does meanwhile joins it and runs nothing
    // (a unit of its own would land while the action is told it failed).
    auto failBegin = [this](const ErrInfo &error) {
        m_error = error;
        m_done = true;
        m_failedOuter = true;
        UnitState failed;
        failed.depth = 1;
        failed.doomed = true;
        failed.unbegun = true;
        failed.beginError = error;
        states()[m_name] = failed;
    };
    QSqlDatabase reopened = cn;
    if (!cn.isValid() || !DbEngine::ensureOpen(reopened)) {
        failBegin(ClosedConnectionError(cn));
        return;
    }
    // Held writes wait here, before the unit takes the lock; blocked ones
    // are then refused by the engine with the reason.
    AwaitWrites(cn);
    QSqlError beginError;
    if (!beginUnit(cn, &beginError)) {
        // A server connection that broke off since the last unit is opened
        // again: the program goes on once the server is back.
        QSqlDatabase again = cn;
        if (DbEngine::faultOf(beginError) != DbEngine::Fault::ConnectionLost || !DbEngine::reconnect(again)
            || !beginUnit(again, &beginError)) {
            failBegin(ErrFromSql(beginError));
            return;
        }
    }
    state = UnitState{};
    state.depth = 1;
    m_begun = true;
    m_outermost = true;
    HoldInformationBoxes();
}

DbTransaction::~DbTransaction()
{
    if (!m_done)
        rollback();
    endFailedOuter();
}

void DbTransaction::endFailedOuter()
{
    if (!std::exchange(m_failedOuter, false))
        return;
    const auto it = states().find(m_name);
    if (it != states().end() && it->unbegun)
        states().erase(it);
}

bool DbTransaction::commit()
{
    if (m_done) {
        endFailedOuter();
        return false;
    }
    m_done = true;
    endKeepingReads();
    UnitState &state = states()[m_name];
    if (m_joined) {
        --state.depth;
        return !state.doomed;
    }
    QSqlDatabase cn = QSqlDatabase::database(m_name, false);
    bool committed = false;
    QSqlError commitError;
    if (state.doomed) {
        runControl(cn, u"ROLLBACK"_s);
    } else if (!runControl(cn, u"COMMIT"_s, &commitError)) {
        // A connection closed under the unit is the server gone away.
        m_error = ReadError(cn, commitError);
        runControl(cn, u"ROLLBACK"_s);
    } else {
        committed = true;
    }
    states().remove(m_name);
    ReleaseInformationBoxes();
    return committed;
}

void DbTransaction::rollback()
{
    if (m_done) {
        endFailedOuter();
        return;
    }
    m_done = true;
    endKeepingReads();
    if (m_joined) {
        UnitState &state = states()[m_name];
        --state.depth;
        state.doomed = true;
        return;
    }
    if (!m_begun)
        return;
    QSqlDatabase cn = QSqlDatabase::database(m_name, false);
    runControl(cn, u"ROLLBACK"_s);
    states().remove(m_name);
    ReleaseInformationBoxes();
}

bool DbTransaction::isActive(const QSqlDatabase &cn)
{
    const auto it = states().constFind(cn.connectionName());
    return it != states().constEnd() && it->depth > 0;
}

bool DbTransaction::isDoomed(const QSqlDatabase &cn)
{
    const auto it = states().constFind(cn.connectionName());
    return it != states().constEnd() && it->depth > 0 && it->doomed;
}

void DbTransaction::keepReadFailures()
{
    if (!m_begun || m_done || m_keepsReads)
        return;
    m_keepsReads = true;
    ++states()[m_name].readKeepers;
}

void DbTransaction::endKeepingReads()
{
    if (!m_keepsReads)
        return;
    m_keepsReads = false;
    const auto it = states().find(m_name);
    if (it != states().end() && it->readKeepers > 0)
        --it->readKeepers;
}

bool DbTransaction::failRead(const QSqlDatabase &cn, const ErrInfo &error)
{
    FailedReads::note();
    const auto it = states().find(cn.connectionName());
    if (it == states().end() || it->depth == 0)
        return false;
    // Nothing worked out from rows that could not all be read lands.
    it->doomed = true;
    if (it->readKeepers == 0)
        return false;
    // The first failure is the one the action met; what failed after it
    // only followed from it.
    if (!it->readFailureKept) {
        it->readFailureKept = true;
        it->readFailure = error;
    }
    return true;
}

std::optional<ErrInfo> DbTransaction::takeReadFailure(const QSqlDatabase &cn)
{
    const auto it = states().find(cn.connectionName());
    if (it == states().end())
        return std::nullopt;
    return std::exchange(it->readFailure, std::nullopt);
}
