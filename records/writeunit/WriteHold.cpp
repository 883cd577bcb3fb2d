#include "records/writeunit/WriteHold.h"

#include "engine/DbEngine.h"

using namespace Qt::StringLiterals;

namespace {

QString s_writesBlockedReason;

// Writes held on one connection until what they wait for has ended.
struct Hold {
    QString connection;
    std::function<void()> await;
};
Hold s_writeHold;

}

void BlockWrites(const QSqlDatabase &cn, const QString &reason)
{
    s_writesBlockedReason = reason;
    // Blocked, or lifted for good: no longer merely held.
    s_writeHold = {};
    DbEngine::setWritesRefused(cn, !reason.isEmpty());
}

void HoldWrites(const QSqlDatabase &cn, std::function<void()> await)
{
    // A hold on a connection just opened replaces a block of an earlier one.
    s_writesBlockedReason.clear();
    s_writeHold = {cn.connectionName(), std::move(await)};
    // What is held is the file's page check: a server checks its own pages,
    // so only a SQLite file is switched.
    if (!DbEngine::isServer(cn))
        DbEngine::setWritesRefused(cn, true);
}

bool WritesHeld(const QSqlDatabase &cn)
{
    return s_writeHold.await && s_writeHold.connection == cn.connectionName();
}

void ReleaseWrites(const QSqlDatabase &cn)
{
    if (!WritesHeld(cn))
        return;
    // Held writes were never blocked (a block ends the hold).
    s_writeHold = {};
    if (!DbEngine::isServer(cn))
        DbEngine::setWritesRefused(cn, false);
}

bool AwaitWrites(const QSqlDatabase &cn)
{
    if (!WritesHeld(cn))
        return true;
    // A copy: the wait ends by lifting the hold or by blocking the writes.
    const std::function<void()> await = s_writeHold.await;
    await();
    ReleaseWrites(cn);
    return s_writesBlockedReason.isEmpty();
}

QString WritesBlockedReason()
{
    return s_writesBlockedReason;
}
