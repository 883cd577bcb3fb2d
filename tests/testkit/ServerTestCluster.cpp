#include "tests/testkit/ServerTestCluster.h"

#include "records/DbEngine.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace ServerTestCluster {

namespace {

Cluster readCluster()
{
    Cluster c;
    const QString stateFile = qEnvironmentVariable("NURIBIT_TEST_PG_STATE");
    if (stateFile.isEmpty()) {
        c.error = u"NURIBIT_TEST_PG_STATE is not set (run the tests through ctest)"_s;
        return c;
    }
    QFile f(stateFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        c.error = u"no test cluster: "_s + stateFile;
        return c;
    }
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
    }
    c.ok = !c.host.isEmpty() && c.port > 0 && !c.admin.isEmpty();
    if (!c.ok)
        c.error = u"incomplete test cluster state: "_s + stateFile;
    return c;
}

}

bool engineIsServer()
{
    return !qEnvironmentVariable("NURIBIT_TEST_PG_STATE").isEmpty();
}

const Cluster &cluster()
{
    static const Cluster c = readCluster();
    return c;
}

QSqlDatabase adminConnection(const QString &name, const QString &database)
{
    const Cluster &c = cluster();
    QSqlDatabase db = DbEngine::newConnection(DbEngine::Kind::Server, name);
    ErrInfo err;
    DbEngine::openServer(db, {c.host, c.port, database, c.admin, c.passwordFile}, err);
    return db;
}

bool createDatabase(InstallSettings::Server &server, QString *error)
{
    const Cluster &c = cluster();
    if (!c.ok) {
        if (error)
            *error = c.error;
        return false;
    }
    const QString name = u"nbt_"_s + QUuid::createUuid().toString(QUuid::Id128);
    const QString connection = u"test-admin-"_s + name;
    bool ok = false;
    {
        QSqlDatabase admin = adminConnection(connection, u"postgres"_s);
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
    if (database.isEmpty() || !cluster().ok)
        return;
    const QString connection = u"test-admin-drop-"_s + database;
    {
        QSqlDatabase admin = adminConnection(connection, u"postgres"_s);
        QSqlQuery(admin).exec(u"DROP DATABASE IF EXISTS "_s + database + u" WITH (FORCE)"_s);
        admin.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

}
