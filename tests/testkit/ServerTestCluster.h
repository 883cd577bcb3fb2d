#pragma once

// The PostgreSQL half of the test kit. CTest starts one private cluster per
// run (tests/testkit/pg-test-cluster, a fixture) and runs the record tests
// a second time with NURIBIT_TEST_PG_STATE naming the cluster's state file
// (tests/testkit/pg-test-cluster start <folder> writes <folder>/cluster.env,
// also for a run by hand): each test's program folder
// then names a fresh database of its own on that cluster, made for it and
// dropped after it, so tests running in parallel never meet.

#include "platform/InstallSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace ServerTestCluster {

// True when this run's tests keep the main database on the server.
bool engineIsServer();

// The cluster of the run, as the fixture script left it. ok is false (with
// error) when there is none.
struct Cluster {
    bool ok = false;
    QString error;
    QString host;
    int port = 0;
    QString admin;
    QString passwordFile;
    QString dataDirectory;
};
const Cluster &cluster();
// The run's superuser password, as a user would type it (from the
// cluster's password file).
QString adminPassword();
// A cluster a test started for itself (pg-test-cluster start <folder>),
// from <folder>/cluster.env.
Cluster clusterFrom(const QString &stateFile);

// Runs the cluster script (tests/testkit/pg-test-cluster) with action
// (start, start-without-tls, restart, stop) on a state folder. False with the script's output
// in *output when it failed or did not end within two minutes.
bool clusterScript(const QString &action, const QString &stateFolder, QString *output = nullptr);

// A cluster of its own (a test that restarts its server, a benchmark),
// started when made, stopped and removed on every way out. With TLS off it
// stands for a server set up before its connections were encrypted.
class PrivateCluster
{
public:
    enum class Tls { On, Off };
    explicit PrivateCluster(Tls tls = Tls::On);
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster &) = delete;
    PrivateCluster &operator=(const PrivateCluster &) = delete;

    bool started() const { return m_started; }
    // Why it did not start (the script's output).
    const QString &error() const { return m_error; }
    // A fast shutdown and a new start on the same port: every session is cut.
    bool restart(QString *output = nullptr) const;
    // A fast shutdown that keeps the cluster (every session is cut and no
    // connection is taken), and its start again on the same port.
    bool halt(QString *output = nullptr) const;
    bool resume(QString *output = nullptr) const;
    Cluster cluster() const;

private:
    QTemporaryDir m_state;
    bool m_started = false;
    QString m_error;
};

// A new, empty database on the cluster (UTF-8, C collation, as the server
// set-up makes it) and the installation's server settings for it. False
// with error when it could not be made.
bool createDatabase(InstallSettings::Server &server, QString *error);
bool createDatabase(const Cluster &c, InstallSettings::Server &server, QString *error);
void dropDatabase(const QString &database);

// A superuser connection of the test itself to a database of the cluster,
// under name (to arrange faults: ending another connection's session).
QSqlDatabase adminConnection(const QString &name, const QString &database);
QSqlDatabase adminConnection(const Cluster &c, const QString &name, const QString &database);

// The tests arrange faults with SQLite triggers that refuse a change
// ("CREATE TRIGGER t BEFORE UPDATE [OF c] ON x [WHEN ...] BEGIN SELECT
// RAISE(ABORT, 'text'); END", "DROP TRIGGER t") and take another
// workstation's write lock ("PRAGMA busy_timeout = 0", "BEGIN IMMEDIATE").
// On the server such a statement becomes its PostgreSQL form (a function
// raising the text and a row trigger; a lock wait of 1 ms and the write
// units' advisory lock); any other statement, and every statement on
// SQLite, comes back as it is.
QStringList statementsFor(const QSqlDatabase &cn, const QString &sql);

}
