#include "records/writeunit/StatementLease.h"

#include "engine/DbEngine.h"
#include "engine/EndedSession.h"
#include "engine/SqliteHandle.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlResult>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

struct KeptStatement {
    QSqlQuery query;
    bool lent = false;
    // The server session it was prepared in (DbEngine::sessionOf); 0 on SQLite.
    quint64 session = 0;
};

namespace {

// Enough for every fixed statement of the program; texts built from a
// user's filter come and go, so past this the idle ones are dropped.
constexpr qsizetype kMaxKept = 256;

struct Key {
    QString connection;
    QString sql;
    bool forwardOnly = true;

    bool operator==(const Key &other) const
    {
        return forwardOnly == other.forwardOnly && connection == other.connection && sql == other.sql;
    }
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.connection, key.sql, key.forwardOnly);
}

using Statements = QHash<Key, std::shared_ptr<KeptStatement>>;

// Connections belong to the thread that opened them, and so do their
// statements.
Statements &kept()
{
    thread_local Statements statements;
    return statements;
}

// Statements are kept for SQLite connections and for server connections
// opened through the engine seam, which numbers their sessions: the server
// keeps a prepared statement (PREPARE ... EXECUTE) for the session that
// prepared it only, so one of an earlier session must never run again.
bool keepable(const QSqlDatabase &cn)
{
    if (!cn.isValid())
        return false;
    return DbEngine::isServer(cn) ? DbEngine::sessionOf(cn) != 0 : cn.driverName() == DbEngine::kSqliteDriver;
}

// A kept statement may be lent again only while it still belongs to the
// connection as it is now: closing a connection finalizes its statements
// (their handle becomes null), a connection added again under the same
// name has another driver, and a server connection opened again is a new
// session.
bool stillUsable(const KeptStatement &statement, const QSqlDatabase &cn)
{
    const QSqlQuery &query = statement.query;
    if (!cn.isOpen() || query.driver() != cn.driver())
        return false;
    if (DbEngine::isServer(cn))
        return statement.session != 0 && statement.session == DbEngine::sessionOf(cn);
    return DbEngine::statementAlive(query);
}

void dropIdle(Statements &statements)
{
    for (auto it = statements.begin(); it != statements.end();) {
        if ((*it)->lent)
            ++it;
        else
            it = statements.erase(it);
    }
}

}

StatementLease::~StatementLease()
{
    release();
}

StatementLease::StatementLease(StatementLease &&other) noexcept
    : m_statement(std::move(other.m_statement)), m_prepared(other.m_prepared)
{
    other.m_prepared = false;
}

StatementLease &StatementLease::operator=(StatementLease &&other) noexcept
{
    if (this != &other) {
        release();
        m_statement = std::move(other.m_statement);
        m_prepared = other.m_prepared;
        other.m_prepared = false;
    }
    return *this;
}

StatementLease StatementLease::acquire(const QSqlDatabase &cn, const QString &sql, bool forwardOnly)
{
    // What a connection prepared goes with its session: the engine seam
    // says when.
    static const bool hooked = (DbEngine::setSessionEndHook(&StatementLease::forgetConnection), true);
    Q_UNUSED(hooked);
    StatementLease lease;
    Statements &statements = kept();
    const bool keep = keepable(cn);
    Key key;
    if (keep) {
        key = Key{cn.connectionName(), sql, forwardOnly};
        const auto it = statements.find(key);
        if (it != statements.end() && !(*it)->lent) {
            if (stillUsable(**it, cn)) {
                (*it)->lent = true;
                lease.m_statement = *it;
                lease.m_prepared = true;
                return lease;
            }
            // Of a session that has ended.
            const DbEngine::EndedSessionRelease ended;
            statements.erase(it);
        }
    }

    auto statement = std::make_shared<KeptStatement>();
    statement->query = QSqlQuery(cn);
    // The server's driver drops a result read row by row as soon as another
    // statement runs on the connection (a recordset read while its rows are
    // repaired): there every result is read whole.
    statement->query.setForwardOnly(forwardOnly && !DbEngine::isServer(cn));
    statement->lent = true;
    statement->session = DbEngine::sessionOf(cn);
    lease.m_prepared = statement->query.prepare(sql);
    // While the kept one is lent out this fresh one serves once and goes.
    if (keep && lease.m_prepared && !statements.contains(key)) {
        if (statements.size() >= kMaxKept)
            dropIdle(statements);
        statements.insert(key, statement);
    }
    lease.m_statement = std::move(statement);
    return lease;
}

QSqlQuery &StatementLease::query()
{
    return m_statement->query;
}

const QSqlQuery &StatementLease::query() const
{
    return m_statement->query;
}

bool StatementLease::bindValues(const QVariantList &values)
{
    QSqlQuery &q = m_statement->query;
    // A kept statement still holds the values of its last use. A call that
    // gives fewer must run as it would on a fresh statement, never with a
    // value left over from another call.
    if (q.boundValues().size() > values.size()) {
        m_prepared = q.prepare(q.lastQuery());
        if (!m_prepared)
            return false;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), BindableValue(values.at(i)));
    return true;
}

void StatementLease::release()
{
    if (!m_statement)
        return;
    m_statement->query.finish();
    m_statement->lent = false;
    // A statement lent out when its session ended goes now (the kept ones
    // went with the session).
    std::optional<DbEngine::EndedSessionRelease> ended;
    if (m_statement.use_count() == 1 && DbEngine::sessionEnded(m_statement->query, m_statement->session))
        ended.emplace();
    m_statement.reset();
    m_prepared = false;
}

void StatementLease::forgetConnection(const QString &connectionName)
{
    // The connection is closed or about to be: what its statements
    // prepared goes with its session.
    const DbEngine::EndedSessionRelease ended;
    Statements &statements = kept();
    for (auto it = statements.begin(); it != statements.end();) {
        if (it.key().connection == connectionName)
            it = statements.erase(it);
        else
            ++it;
    }
}

int StatementLease::keptCount(const QString &connectionName)
{
    const Statements &statements = kept();
    return int(std::count_if(statements.keyBegin(), statements.keyEnd(),
                             [&](const Key &key) { return key.connection == connectionName; }));
}
