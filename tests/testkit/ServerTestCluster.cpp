/*
 * Connects the tests to PostgreSQL clusters run by an external script. The run's shared cluster is
 * read from the state file named in NURIBIT_TEST_PG_STATE; PrivateCluster starts a cluster of its
 * own in a temporary folder and stops it when destroyed. Both are described by a Cluster parsed
 * from key=value lines. adminConnection turns a Cluster into a superuser connection, which
 * createDatabase and dropDatabase use to make and remove one uniquely named database per test.
 * statementsFor rewrites the few SQLite statements the tests use to arrange faults into their
 * PostgreSQL forms.
 */
#include "tests/testkit/ServerTestCluster.h"

#include "engine/DbEngine.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace ServerTestCluster {

Cluster clusterFrom(const QString &stateFile)
{
    Cluster c;
    if (stateFile.isEmpty()) {
        c.error = u"NURIBIT_TEST_PG_STATE is not set (run the tests through ctest)"_s;
        return c;
    }
    QFile f(stateFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        c.error = u"no test cluster: "_s + stateFile;
        return c;
    }
    // Everything after the first '=' is the value, so a value may itself contain '='. Unknown keys
    // are skipped, and a repeated key keeps its last value.
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"NB_PG_HOST"_s)
            c.host = value;
        else if (key == u"NB_PG_PORT"_s)
            c.port = value.toInt();
        else if (key == u"NB_PG_ADMIN"_s)
            c.admin = value;
        else if (key == u"NB_PG_PASSFILE"_s)
            c.passwordFile = value;
        else if (key == u"NB_PG_DATA"_s)
            c.dataDirectory = value;
    }
    // passwordFile and dataDirectory are not needed for ok. A port of 0, or port text that is not
    // a number, fails it.
    c.ok = !c.host.isEmpty() && c.port > 0 && !c.admin.isEmpty();
    if (!c.ok)
        c.error = u"incomplete test cluster state: "_s + stateFile;
    return c;
}

bool clusterScript(const QString &action, const QString &stateFolder, QString *output)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    // Runs the program named by NB_PG_TEST_CLUSTER with the action and the folder as its two
    // arguments, with stdout and stderr merged into one stream.
    script.start(QString::fromUtf8(NB_PG_TEST_CLUSTER), {action, stateFolder});
    // After the two-minute timeout the script is killed and given ten more seconds to end, and the
    // report says it did not end instead of giving its output.
    const bool finished = script.waitForFinished(120000);
    if (!finished) {
        script.kill();
        script.waitForFinished(10000);
    }
    const QString out = QString::fromLocal8Bit(script.readAll());
    // Success needs a normal exit with code 0; in that case *output is left untouched.
    if (finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
        return true;
    if (output)
        *output = u"pg-test-cluster "_s + action + u": "_s + (finished ? out : u"did not end"_s);
    return false;
}

PrivateCluster::PrivateCluster(Tls tls)
{
    // If the temporary folder could not be made, no script runs and started() stays false.
    if (!m_state.isValid())
        m_error = u"no folder for the cluster's state"_s;
    else
        m_started = clusterScript(tls == Tls::On ? u"start"_s : u"start-without-tls"_s, m_state.path(), &m_error);
}

PrivateCluster::~PrivateCluster()
{
    // Stops whenever the folder exists, also after a failed start.
    if (m_state.isValid())
        clusterScript(u"stop"_s, m_state.path());
}

bool PrivateCluster::restart(QString *output) const
{
    return clusterScript(u"restart"_s, m_state.path(), output);
}

bool PrivateCluster::halt(QString *output) const
{
    return clusterScript(u"halt"_s, m_state.path(), output);
}

bool PrivateCluster::resume(QString *output) const
{
    return clusterScript(u"resume"_s, m_state.path(), output);
}

Cluster PrivateCluster::cluster() const
{
    // Read anew on every call, from the file that the start script wrote into the folder.
    return clusterFrom(m_state.filePath(u"cluster.env"_s));
}

bool engineIsServer()
{
    return !qEnvironmentVariable("NURIBIT_TEST_PG_STATE").isEmpty();
}

const Cluster &cluster()
{
    // Read once, on first use, and kept for the rest of the process.
    static const Cluster c = clusterFrom(qEnvironmentVariable("NURIBIT_TEST_PG_STATE"));
    return c;
}

QString adminPassword()
{
    QFile f(cluster().passwordFile);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The first line is in the password-file form host:port:database:user:password, and the value
    // is everything from the fifth field on.
    return QString::fromUtf8(f.readLine()).trimmed().section(u':', 4);
}

QSqlDatabase adminConnection(const QString &name, const QString &database)
{
    return adminConnection(cluster(), name, database);
}

QSqlDatabase adminConnection(const Cluster &c, const QString &name, const QString &database)
{
    QSqlDatabase db = DbEngine::newConnection(DbEngine::Kind::Server, name);
    ErrInfo err;
    // The open's error is dropped here; callers check isOpen() and lastError() on the result.
    DbEngine::openServer(db, {c.host, c.port, database, c.admin, c.passwordFile}, err);
    return db;
}

bool createDatabase(InstallSettings::Server &server, QString *error)
{
    return createDatabase(cluster(), server, error);
}

bool createDatabase(const Cluster &c, InstallSettings::Server &server, QString *error)
{
    if (!c.ok) {
        if (error)
            *error = c.error;
        return false;
    }
    // Id128 gives 32 hex digits with no braces or hyphens, so the name needs no quoting and is new
    // on every call.
    const QString name = u"nbt_"_s + QUuid::createUuid().toString(QUuid::Id128);
    const QString connection = u"test-admin-"_s + name;
    bool ok = false;
    {
        QSqlDatabase admin = adminConnection(c, connection, u"postgres"_s);
        QSqlQuery q(admin);
        ok = admin.isOpen()
             && q.exec(u"CREATE DATABASE "_s + name
                       + u" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"_s);
        if (!ok && error)
            *error = admin.isOpen() ? q.lastError().text() : admin.lastError().text();
        admin.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (ok)
        server = {c.host, c.port, name, c.admin, c.passwordFile};
    return ok;
}

void dropDatabase(const QString &database)
{
    // With no name or no cluster, nothing is done. The drop's own result is not checked.
    if (database.isEmpty() || !cluster().ok)
        return;
    const QString connection = u"test-admin-drop-"_s + database;
    {
        QSqlDatabase admin = adminConnection(connection, u"postgres"_s);
        // WITH (FORCE) ends sessions still attached to the database, so connections a test left
        // open do not block the drop.
        QSqlQuery(admin).exec(u"DROP DATABASE IF EXISTS "_s + database + u" WITH (FORCE)"_s);
        admin.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

QStringList statementsFor(const QSqlDatabase &cn, const QString &sql)
{
    if (!DbEngine::isServer(cn))
        return {sql};
    // The table of each trigger made, for its DROP.
    static QHash<QString, QString> tables;
    static const QRegularExpression create(
        uR"(^\s*CREATE (?:TEMP )?TRIGGER (\S+) (BEFORE (?:INSERT|UPDATE|DELETE)(?: OF \S+)? ON (\S+))\s+(?:WHEN (.+?)\s+)?)"
        uR"(BEGIN SELECT RAISE\(ABORT, '([^']*)'\); END\s*$)"_s,
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression drop(uR"(^\s*DROP TRIGGER (\S+)\s*$)"_s);
    // For example, CREATE TRIGGER t BEFORE UPDATE OF c ON x WHEN NEW.c < 0 BEGIN SELECT
    // RAISE(ABORT, 'no'); END becomes a plpgsql function t_거부 that raises 'no', and CREATE TRIGGER
    // t BEFORE UPDATE OF c ON x FOR EACH ROW WHEN (NEW.c < 0) EXECUTE FUNCTION t_거부(); the table x
    // is recorded for a later DROP.
    if (const QRegularExpressionMatch m = create.match(sql); m.hasMatch()) {
        const QString name = m.captured(1);
        const QString function = name + u"_거부"_s;
        tables.insert(name, m.captured(3));
        QString message = m.captured(5);
        return {u"CREATE OR REPLACE FUNCTION "_s + function + u"() RETURNS trigger LANGUAGE plpgsql AS "_s
                    + u"$$BEGIN RAISE EXCEPTION '"_s + message + u"'; END$$"_s,
                u"CREATE TRIGGER "_s + name + u' ' + m.captured(2) + u" FOR EACH ROW"_s
                    + (m.captured(4).isEmpty() ? QString() : u" WHEN ("_s + m.captured(4) + u')')
                    + u" EXECUTE FUNCTION "_s + function + u"()"_s};
    }
    // Another workstation taking the write lock, without waiting for it.
    if (sql == u"BEGIN IMMEDIATE"_s)
        return DbEngine::unitBeginStatements(cn);
    if (sql == u"PRAGMA busy_timeout = 0"_s)
        return {u"SET lock_timeout = '1ms'"_s};
    // A DROP for a trigger not recorded above is returned unchanged, since PostgreSQL needs the
    // table name to drop a trigger.
    if (const QRegularExpressionMatch m = drop.match(sql); m.hasMatch() && tables.contains(m.captured(1)))
        return {u"DROP TRIGGER "_s + m.captured(1) + u" ON "_s + tables.value(m.captured(1))};
    return {sql};
}

}
