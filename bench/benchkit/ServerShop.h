#pragma once

// A generated shop on a database server, for the benchmarks that set the
// server beside SQLite: a private PostgreSQL cluster of the test kit
// (tests/testkit/pg-test-cluster), started here and stopped when this goes,
// a database made on it with the program's schema, and the shop's file moved
// into it by the shop move of the setup tool ("nuribit-setup --move-shop",
// records/ShopMove). The benchmark connects over TCP to 127.0.0.1, as a
// client workstation reaches the shop's server.

#include "engine/DbEngine.h"
#include "tests/testkit/ServerTestCluster.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class ServerShop
{
public:
    // The shop file the server gets: the last year of a shop like the
    // benchmarks' SQLite shop (ShopCache::sizeFromEnvironment: the same sale
    // lines a day, customers and products, the same last day), or as many
    // years as NURIBIT_BENCH_SERVER_YEARS says. The move copies row by row
    // and checks every total: five years of the default shop take about two
    // and a half minutes, one year about half a minute. Generated into the
    // shop cache unless it is there; empty when it cannot be made.
    static QString shopFile();

    // Starts the cluster and moves the shop file (opened with password)
    // onto it; ok() tells whether all of it went, error() why not.
    ServerShop(const QString &file, const QString &password);
    ~ServerShop();

    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }
    const DbEngine::ServerAddress &address() const { return m_address; }
    double moveSeconds() const { return m_moveSeconds; }

    // Opens the moved shop on a new connection of that name, as a network
    // installation opens its main database (OpenServerConnection).
    bool open(QSqlDatabase &cn, const QString &connection);

private:
    std::unique_ptr<ServerTestCluster::PrivateCluster> m_cluster;
    DbEngine::ServerAddress m_address;
    bool m_ok = false;
    QString m_error;
    double m_moveSeconds = 0;
};
