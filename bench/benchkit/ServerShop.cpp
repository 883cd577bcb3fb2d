/*
 * Starts a private PostgreSQL cluster, makes a database on it and moves a generated shop file into
 * it, recording success, error text and the move's duration. The constructor stops at the first
 * stage that fails and leaves m_ok false, after which open refuses. shopFile picks the shop's size
 * from the environment.
 */
#include "bench/benchkit/ServerShop.h"

#include "bench/shopgen/ShopCache.h"
#include "records/ShopMove.h"
#include "records/AdoConnection.h"
#include "records/modSchema.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

QString ServerShop::shopFile()
{
    ShopSize size = ShopCache::sizeFromEnvironment();
    bool ok = false;
    const int years = qEnvironmentVariableIntValue("NURIBIT_BENCH_SERVER_YEARS", &ok);
    // A missing, non-numeric, zero or negative value falls back to one year; for example, 3 gives
    // a three-year shop.
    size.years = ok && years > 0 ? years : 1;
    return ShopCache::prepare(size);
}

ServerShop::ServerShop(const QString &file, const QString &password)
    : m_cluster(std::make_unique<ServerTestCluster::PrivateCluster>())
{
    if (!m_cluster->started()) {
        m_error = m_cluster->error();
        return;
    }
    if (!ServerTestCluster::createDatabase(m_cluster->cluster(), m_address, &m_error))
        return;
    // The connection lives in an inner block so that cn is closed and destroyed before
    // removeDatabase is called for its name, as Qt requires.
    const QString name = u"bench-server-move"_s;
    {
        QSqlDatabase cn = DbEngine::newConnection(DbEngine::Kind::Server, name);
        ErrInfo err;
        QElapsedTimer timer;
        timer.start();
        if (!DbEngine::openServer(cn, m_address, err)) {
            m_error = err.description;
        } else if (Schema::createServerDatabase(cn, &m_error)) {
            const ShopMove::Outcome out = ShopMove::moveInto(file, password, cn);
            m_ok = out.ok;
            m_error = out.error;
        }
        m_moveSeconds = timer.elapsed() / 1000.0;
        cn.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (m_ok)
        std::fprintf(stderr, "moved the shop onto the server (127.0.0.1:%d) in %.1f s\n", m_address.port,
                     m_moveSeconds);
}

ServerShop::~ServerShop() = default;

bool ServerShop::open(QSqlDatabase &cn, const QString &connection)
{
    if (!m_ok)
        return false;
    cn = NewConnection(connection, DbEngine::Kind::Server);
    return OpenServerConnection(cn, m_address, DbContent::MainDatabase);
}
