// Making the shop's database server: the access rules, the role's password
// as the server's own SCRAM verifier, and the role and database made
// through psql (on the test run's cluster).

#include "records/DbEngine.h"
#include "tests/testkit/ServerTestCluster.h"
#include "tools/ServerSetup.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ServerSetup, TheShopsAccessRulesComeBeforeTheOthersAndAreReplacedNotRepeated)
{
    const QString hba = u"# comment\n\nlocal   all   postgres   peer\nhost all all 127.0.0.1/32 scram-sha-256\n"_s;
    const QString once = ServerSetup::hbaWithShopRules(hba, u"nuribit"_s, u"shop"_s,
                                                       {u"192.168.0.0/24"_s, u"127.0.0.1/32"_s});
    EXPECT_EQ(once, u"# comment\n\n"
                    u"# nuribit nuribit begin (nuribit-setup)\n"
                    u"host    nuribit    shop    192.168.0.0/24    scram-sha-256\n"
                    u"host    nuribit    shop    127.0.0.1/32    scram-sha-256\n"
                    u"# nuribit nuribit end\n"
                    u"local   all   postgres   peer\nhost all all 127.0.0.1/32 scram-sha-256\n"_s);
    // Run again with another network: one block, the new one.
    const QString twice = ServerSetup::hbaWithShopRules(once, u"nuribit"_s, u"shop"_s, {u"10.0.0.0/8"_s});
    EXPECT_EQ(twice.count(u"# nuribit nuribit begin"_s), 1);
    EXPECT_FALSE(twice.contains(u"192.168.0.0/24"_s));
    EXPECT_TRUE(twice.contains(u"host    nuribit    shop    10.0.0.0/8    scram-sha-256\n"_s));
    EXPECT_TRUE(twice.endsWith(u"host all all 127.0.0.1/32 scram-sha-256\n"_s));
}

TEST(ServerSetup, NamesAndNetworks)
{
    for (const QString &good : {u"nuribit"_s, u"shop_2"_s, u"_x"_s})
        EXPECT_TRUE(ServerSetup::isPlainName(good)) << good.toStdString();
    for (const QString &bad : {u""_s, u"Shop"_s, u"2shop"_s, u"a-b"_s, u"a;drop"_s, u"가게"_s, QString(64, u'a')})
        EXPECT_FALSE(ServerSetup::isPlainName(bad)) << bad.toStdString();
    const QStringList nets = ServerSetup::localNetworks();
    EXPECT_TRUE(nets.contains(u"127.0.0.0/8"_s)) << nets.join(u' ').toStdString();
    for (const QString &n : nets)
        EXPECT_TRUE(n.contains(u'/')) << n.toStdString();
}

TEST(ServerSetup, VerifierHasPostgresForm)
{
    const QString v = ServerSetup::scramVerifier(u"pw"_s, QByteArray(16, 'x'));
    EXPECT_TRUE(v.startsWith(u"SCRAM-SHA-256$4096:eHh4eHh4eHh4eHh4eHh4eA==$"_s)) << v.toStdString();
    EXPECT_EQ(v, ServerSetup::scramVerifier(u"pw"_s, QByteArray(16, 'x')));
    EXPECT_NE(v, ServerSetup::scramVerifier(u"pX"_s, QByteArray(16, 'x')));
    EXPECT_NE(ServerSetup::scramVerifier(u"pw"_s), ServerSetup::scramVerifier(u"pw"_s)) << "a fresh salt each time";
}

namespace {

// psql as the cluster's superuser, as the set-up runs it as the server's
// system user.
bool clusterPsql(const QStringList &args, const QByteArray &input, QString *output, QString *error)
{
    const auto &c = ServerTestCluster::cluster();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PGPASSFILE"_s, c.passwordFile);
    p.setProcessEnvironment(env);
    p.start(u"psql"_s, QStringList{u"-h"_s, c.host, u"-p"_s, QString::number(c.port), u"-U"_s, c.admin} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitCode() != 0 && error)
        *error = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool canLogIn(const QString &database, const QString &role, const QString &password, QString *why)
{
    const auto &c = ServerTestCluster::cluster();
    const QString name = u"login-"_s + role;
    bool ok = false;
    {
        QSqlDatabase db = DbEngine::newConnection(DbEngine::Kind::Server, name);
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setDatabaseName(database);
        db.setUserName(role);
        db.setPassword(password);
        ok = db.open();
        if (!ok && why)
            *why = db.lastError().text();
        QSqlQuery q(db);
        if (ok && q.exec(u"SELECT datcollate, pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()"_s)
            && q.next())
            *why = q.value(0).toString() + u' ' + q.value(1).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}

TEST(ServerSetupCluster, TheRoleLogsInWithItsPasswordOnItsOwnDatabase)
{
    ASSERT_TRUE(ServerTestCluster::cluster().ok) << ServerTestCluster::cluster().error.toStdString();
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(12);
    ServerSetup::Options o;
    o.database = u"nbs_"_s + suffix;
    o.role = u"nbr_"_s + suffix;
    o.password = u"가게 암호:1'\\"_s;
    QString error;
    ASSERT_TRUE(ServerSetup::runRoleAndDatabase(clusterPsql, o, &error)) << error.toStdString();
    QString what;
    EXPECT_TRUE(canLogIn(o.database, o.role, o.password, &what)) << what.toStdString();
    EXPECT_EQ(what, u"C UTF8"_s);
    EXPECT_FALSE(canLogIn(o.database, o.role, u"wrong"_s, nullptr));

    // Run again (another password): the role takes it, the database stays.
    o.password = u"new"_s;
    ASSERT_TRUE(ServerSetup::runRoleAndDatabase(clusterPsql, o, &error)) << error.toStdString();
    EXPECT_TRUE(canLogIn(o.database, o.role, u"new"_s, &what)) << what.toStdString();

    // Names that would need quoting are refused before psql runs.
    o.role = u"a; drop"_s;
    EXPECT_FALSE(ServerSetup::runRoleAndDatabase(clusterPsql, o, &error));

    clusterPsql({u"-X"_s, u"-q"_s, u"-d"_s, u"postgres"_s, u"-c"_s,
                 u"DROP DATABASE IF EXISTS "_s + u"nbs_"_s + suffix + u" WITH (FORCE)"_s},
                {}, nullptr, nullptr);
    clusterPsql({u"-X"_s, u"-q"_s, u"-d"_s, u"postgres"_s, u"-c"_s, u"DROP ROLE IF EXISTS nbr_"_s + suffix}, {},
                nullptr, nullptr);
    clusterPsql({u"-X"_s, u"-q"_s, u"-d"_s, u"postgres"_s, u"-c"_s, u"ALTER SYSTEM RESET listen_addresses"_s}, {},
                nullptr, nullptr);
}

// The whole server step with the system's cluster tools stood in for by
// scripts on PATH that log how they are called: a cluster that is installed
// but down is started before the role and database are made through it, the
// access rules go into the file the server names, the cluster is restarted
// last, and the password reaches no command line or script in clear.
TEST(ServerSetup, TheWholeStepStartsAStoppedClusterAndRestartsItLast)
{
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString log = tools.filePath(u"calls.log"_s);
    const QString hba = tools.filePath(u"pg_hba.conf"_s);
    {
        QFile f(hba);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# TYPE DATABASE USER ADDRESS METHOD\nlocal all postgres peer\n");
    }
    const auto script = [&](const QString &name, const QByteArray &body) {
        QFile f(tools.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"" + name.toUtf8() + " $*\" >> '" + log.toUtf8() + "'\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    script(u"pg_lsclusters"_s, "echo '15 main 5433 down postgres /var/lib/postgresql/15/main /var/log/x.log'\n");
    script(u"pg_ctlcluster"_s, "exit 0\n");
    script(u"chown"_s, "exit 0\n");
    // psql as the server's user: the hba file's place, else the script read
    // from standard input goes into the log.
    script(u"runuser"_s, "case \"$*\" in *'SHOW hba_file'*) echo '" + hba.toUtf8()
                             + "' ;; *) cat >> '" + log.toUtf8() + "' ;; esac\n");

    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tools.path().toUtf8() + ':' + oldPath);
    ServerSetup::Options o;
    o.database = u"nuribit"_s;
    o.role = u"nuribit"_s;
    o.password = u"가게암호-1234"_s;
    o.networks = {u"192.168.0.0/24"_s};
    QString out;
    QTextStream progress(&out);
    QString error;
    const bool made = ServerSetup::makeServer(o, progress, &error);
    qputenv("PATH", oldPath);
    ASSERT_TRUE(made) << error.toStdString();

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString calls = QString::fromUtf8(f.readAll());
    const qsizetype start = calls.indexOf(u"pg_ctlcluster 15 main start"_s);
    const qsizetype role = calls.indexOf(u"ALTER ROLE nuribit LOGIN PASSWORD 'SCRAM-SHA-256$4096:"_s);
    const qsizetype restart = calls.indexOf(u"pg_ctlcluster 15 main restart"_s);
    EXPECT_GE(start, 0) << calls.toStdString();
    EXPECT_GT(role, start) << calls.toStdString();
    EXPECT_GT(restart, role) << calls.toStdString();
    EXPECT_TRUE(calls.contains(u"runuser -u postgres -- psql -p 5433"_s)) << calls.toStdString();
    EXPECT_FALSE(calls.contains(o.password)) << "the password in clear";

    QFile rules(hba);
    ASSERT_TRUE(rules.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(rules.readAll());
    EXPECT_LT(written.indexOf(u"host    nuribit    nuribit    192.168.0.0/24    scram-sha-256"_s),
              written.indexOf(u"local all postgres peer"_s));
    EXPECT_GE(written.indexOf(u"scram-sha-256"_s), 0) << written.toStdString();
}
