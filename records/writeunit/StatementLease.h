#pragma once

// Prepared statements kept per connection and SQL text, so that what the
// program runs over and over (the postings, the look-ups by code, the
// write unit's BEGIN and COMMIT) is parsed once instead of at every call.
//
// A kept statement is lent to one user at a time: whoever asks for the same
// text while it is out gets a fresh statement of its own, so a recordset
// being read is never reset under its reader. A statement whose connection
// has been closed or replaced since is never lent again, nor on the server
// one prepared in an earlier session of the connection (the server keeps a
// prepared statement for its session only). Statements are kept for SQLite
// and for server connections opened through the engine seam
// (DbEngine::openServer, reconnect); for any other every lease is a fresh
// statement.

#include "engine/BindableValue.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

struct KeptStatement;

class StatementLease
{
public:
    StatementLease() = default;
    ~StatementLease();
    StatementLease(StatementLease &&other) noexcept;
    StatementLease &operator=(StatementLease &&other) noexcept;
    StatementLease(const StatementLease &) = delete;
    StatementLease &operator=(const StatementLease &) = delete;

    // A statement of cn prepared for sql, forward-only or not. When it
    // could not be prepared, prepared() is false and query().lastError()
    // tells why.
    static StatementLease acquire(const QSqlDatabase &cn, const QString &sql, bool forwardOnly = true);

    bool isActive() const { return bool(m_statement); }
    bool prepared() const { return m_prepared; }
    // Only while isActive().
    QSqlQuery &query();
    const QSqlQuery &query() const;

    // Binds the values to the positional placeholders, in order. False
    // when the statement had to be prepared again and could not be.
    bool bindValues(const QVariantList &values);

    // Ends the lease: the statement is reset (its result let go) and, when
    // it is kept, lent again later.
    void release();

    // Drops the statements kept for a connection; call before the
    // connection is closed or removed. Statements lent out at the time end
    // with their lease.
    static void forgetConnection(const QString &connectionName);
    // How many statements are kept for a connection.
    static int keptCount(const QString &connectionName);

private:
    std::shared_ptr<KeptStatement> m_statement;
    bool m_prepared = false;
};
