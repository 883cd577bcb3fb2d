// Making the shop's database server: the access rules, the role's password
// as the server's own SCRAM verifier, and the role and database made
// through psql (on the test run's cluster).

#include "engine/DbEngine.h"
#include "records/ServerPlace.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tests/testkit/ServerTestCluster.h"
#include "tools/ProgramFolderSetup.h"
#include "tools/ServerCertificate.h"
#include "tools/ServerSetup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(ServerSetup, TheShopsAccessRulesComeBeforeTheOthersAndAreReplacedNotRepeated)
{
    const QString hba = u"# comment\n\nlocal   all   postgres   peer\nhost all all 127.0.0.1/32 scram-sha-256\n"_s;
    const QString once = ServerSetup::hbaWithShopRules(hba, u"nuribit"_s, u"shop"_s,
                                                       {u"192.168.0.0/24"_s, u"127.0.0.1/32"_s});
    EXPECT_EQ(once, u"# comment\n\n"
                    u"# nuribit nuribit begin (nuribit-setup)\n"
                    u"hostssl    nuribit    shop    192.168.0.0/24    scram-sha-256\n"
                    u"hostssl    nuribit    shop    127.0.0.1/32    scram-sha-256\n"
                    u"hostnossl    nuribit    shop    all    reject\n"
                    u"# nuribit nuribit end\n"
                    u"local   all   postgres   peer\nhost all all 127.0.0.1/32 scram-sha-256\n"_s);
    // Run again with another network: one block, the new one.
    const QString twice = ServerSetup::hbaWithShopRules(once, u"nuribit"_s, u"shop"_s, {u"10.0.0.0/8"_s});
    EXPECT_EQ(twice.count(u"# nuribit nuribit begin"_s), 1);
    EXPECT_FALSE(twice.contains(u"192.168.0.0/24"_s));
    EXPECT_TRUE(twice.contains(u"hostssl    nuribit    shop    10.0.0.0/8    scram-sha-256\n"_s));
    EXPECT_TRUE(twice.endsWith(u"host all all 127.0.0.1/32 scram-sha-256\n"_s));
}

// Two shops on one server: each set-up keeps to its own block, whichever
// runs again.
TEST(ServerSetup, AnotherShopsRulesStayWhenTheFirstShopIsSetUpAgain)
{
    const QString hba = u"# TYPE DATABASE USER ADDRESS METHOD\nlocal all postgres peer\n"_s;
    const QString first = ServerSetup::hbaWithShopRules(hba, u"shop_a"_s, u"role_a"_s, {u"192.168.0.0/24"_s});
    const QString second = ServerSetup::hbaWithShopRules(first, u"shop_b"_s, u"role_b"_s, {u"10.1.0.0/16"_s});
    const QString again = ServerSetup::hbaWithShopRules(second, u"shop_a"_s, u"role_a"_s, {u"192.168.1.0/24"_s});
    for (const QString &text : {second, again}) {
        const qsizetype beginA = text.indexOf(u"# nuribit shop_a begin (nuribit-setup)"_s);
        const qsizetype endA = text.indexOf(u"# nuribit shop_a end"_s);
        const qsizetype beginB = text.indexOf(u"# nuribit shop_b begin (nuribit-setup)"_s);
        const qsizetype endB = text.indexOf(u"# nuribit shop_b end"_s);
        const qsizetype ruleB = text.indexOf(u"hostssl    shop_b    role_b    10.1.0.0/16    scram-sha-256"_s);
        ASSERT_GE(beginA, 0) << text.toStdString();
        ASSERT_GE(beginB, 0) << text.toStdString();
        // The blocks do not nest: B lies wholly outside A.
        EXPECT_TRUE(endB < beginA || beginB > endA) << text.toStdString();
        EXPECT_GT(ruleB, beginB) << text.toStdString();
        EXPECT_LT(ruleB, endB) << text.toStdString();
        EXPECT_LT(endB, text.indexOf(u"local all postgres peer"_s)) << text.toStdString();
    }
    EXPECT_TRUE(again.contains(u"192.168.1.0/24"_s));
    EXPECT_FALSE(again.contains(u"192.168.0.0/24"_s));
    EXPECT_EQ(again.count(u"# nuribit shop_a begin"_s), 1);
}

// Only network addresses reach the access rules, written as PostgreSQL
// reads them; anything else (a second field, a word, a comment) is refused.
TEST(ServerSetup, OnlyNetworkAddressesAreAccepted)
{
    const struct {
        QString given;
        QString written;
    } good[] = {
        {u"192.168.0.0/24"_s, u"192.168.0.0/24"_s},
        {u"192.168.0.17/24"_s, u"192.168.0.0/24"_s},
        {u"10.1.2.3"_s, u"10.1.2.3/32"_s},
        {u"0.0.0.0/0"_s, u"0.0.0.0/0"_s},
        {u"172.16.5.4/12"_s, u"172.16.0.0/12"_s},
        {u"fd00::1/64"_s, u"fd00::/64"_s},
        {u"::1"_s, u"::1/128"_s},
        {u"2001:db8:abcd:12::/63"_s, u"2001:db8:abcd:12::/63"_s},
    };
    for (const auto &c : good) {
        const std::optional<QString> net = ServerSetup::networkAddress(c.given);
        ASSERT_TRUE(net.has_value()) << c.given.toStdString();
        EXPECT_EQ(*net, c.written) << c.given.toStdString();
    }
    for (const QString &bad : {u""_s, u"0.0.0.0/0 trust"_s, u"0.0.0.0/0 trust #"_s, u"all"_s, u"samenet"_s,
                               u"localhost"_s, u"192.168.0.0/33"_s, u"::/129"_s, u"192.168.0.0/"_s,
                               u"192.168.0.0/24 "_s, u" 192.168.0.0/24"_s, u"192.168.0.0/24\nhost all all 0/0 trust"_s,
                               u"10.0.0.0/8#"_s, u"256.1.1.1/32"_s, u"1.2.3/24"_s, u"fd00::1::2/64"_s})
        EXPECT_FALSE(ServerSetup::networkAddress(bad).has_value()) << bad.toStdString();
    // Every local network the set-up would use by default is one.
    for (const QString &net : ServerSetup::localNetworks())
        EXPECT_EQ(ServerSetup::networkAddress(net), std::optional<QString>(net)) << net.toStdString();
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

// A second shop on the server never changes the first shop's password:
// make-server for another database with the role that owns the first one
// is refused, naming that database and the way out (--role), before
// anything changes; the second shop with a role of its own works, and the
// first shop set up again with its own role still does.
TEST(ServerSetupCluster, ASecondShopNeverGivesTheFirstShopsRoleANewPassword)
{
    ASSERT_TRUE(ServerTestCluster::cluster().ok) << ServerTestCluster::cluster().error.toStdString();
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(12);
    ServerSetup::Options first;
    first.database = u"nbs_"_s + suffix;
    first.role = u"nbr_"_s + suffix;
    first.password = u"first-pw"_s;
    QString error;
    ASSERT_TRUE(ServerSetup::runRoleAndDatabase(clusterPsql, first, &error)) << error.toStdString();

    ServerSetup::Options second = first;
    second.database = u"nbs2_"_s + suffix;
    second.password = u"second-pw"_s;
    EXPECT_FALSE(ServerSetup::runRoleAndDatabase(clusterPsql, second, &error));
    EXPECT_EQ(error, ServerSetup::roleOfAnotherShopText(second.role, second.database, first.database));
    EXPECT_TRUE(error.contains(u"다른 데이터베이스 "_s + first.database + u" 의 역할"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"--role"_s)) << error.toStdString();
    QString what;
    EXPECT_TRUE(canLogIn(first.database, first.role, u"first-pw"_s, &what)) << what.toStdString();
    EXPECT_FALSE(canLogIn(first.database, first.role, u"second-pw"_s, nullptr));
    EXPECT_FALSE(canLogIn(second.database, first.role, u"first-pw"_s, nullptr)) << "no second database made";

    second.role = u"nbr2_"_s + suffix;
    ASSERT_TRUE(ServerSetup::runRoleAndDatabase(clusterPsql, second, &error)) << error.toStdString();
    EXPECT_TRUE(canLogIn(second.database, second.role, u"second-pw"_s, &what)) << what.toStdString();
    EXPECT_TRUE(canLogIn(first.database, first.role, u"first-pw"_s, &what)) << what.toStdString();

    // The same shop with the same role, set up again.
    first.password = u"first-pw-2"_s;
    ASSERT_TRUE(ServerSetup::runRoleAndDatabase(clusterPsql, first, &error)) << error.toStdString();
    EXPECT_TRUE(canLogIn(first.database, first.role, u"first-pw-2"_s, &what)) << what.toStdString();

    for (const ServerSetup::Options &o : {first, second}) {
        clusterPsql({u"-X"_s, u"-q"_s, u"-d"_s, u"postgres"_s, u"-c"_s,
                     u"DROP DATABASE IF EXISTS "_s + o.database + u" WITH (FORCE)"_s},
                    {}, nullptr, nullptr);
        clusterPsql({u"-X"_s, u"-q"_s, u"-d"_s, u"postgres"_s, u"-c"_s, u"DROP ROLE IF EXISTS "_s + o.role}, {},
                    nullptr, nullptr);
    }
    clusterPsql({u"-X"_s, u"-q"_s, u"-d"_s, u"postgres"_s, u"-c"_s, u"ALTER SYSTEM RESET listen_addresses"_s}, {},
                nullptr, nullptr);
}

namespace {

// The system's cluster tools stood in for by scripts on PATH that log how
// they are called: a cluster that is installed but down (pg_lsclusters),
// psql as the server's user answering where its files are (a data folder
// of the test's own with TLS off) and writing ALTER SYSTEM into its
// postgresql.auto.conf as the server would, pg_ctlcluster failing a
// restart when told to.
class FakeClusterTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tools.isValid());
        m_log = m_tools.filePath(u"calls.log"_s);
        m_hba = m_tools.filePath(u"pg_hba.conf"_s);
        m_data = m_tools.filePath(u"data"_s);
        m_autoConf = m_data + u"/postgresql.auto.conf"_s;
        ASSERT_TRUE(QDir().mkpath(m_data));
        writeFile(m_hba, kHba);
        writeFile(m_autoConf, kAutoConf);
        // The cluster runs while the file "online" is there.
        const QByteArray online = m_tools.filePath(u"online"_s).toUtf8();
        script(u"pg_lsclusters"_s, "if [ -e '" + online + "' ]; then state=online; else state=down; fi\n"
                                   "echo \"15 main 5433 $state postgres /var/lib/postgresql/15/main /var/log/x.log\"\n");
        script(u"pg_ctlcluster"_s, "case \"$3\" in\n"
                                   "start) touch '" + online + "' ;;\n"
                                   "stop) [ -e '" + online + "' ] || { echo 'Cluster is not running.' >&2; exit 2; }\n"
                                   "      rm -f '" + online + "' ;;\n"
                                   "restart) rm -f '" + online + "'\n"
                                   "      [ -e '" + m_tools.filePath(u"fail-restart"_s).toUtf8()
                                       + "' ] && { echo 'pg_ctl: could not start server' >&2; exit 1; }\n"
                                         "      touch '" + online + "' ;;\n"
                                         "esac\nexit 0\n");
        script(u"pg_createcluster"_s, "exit 0\n");
        script(u"pg_dropcluster"_s, "exit 0\n");
        // psql runs only through runuser, which stands in for both.
        script(u"psql"_s, "exit 1\n");
        // psql fails when its arguments hold the text of the file
        // "fail-psql".
        const QByteArray failPsql = m_tools.filePath(u"fail-psql"_s).toUtf8();
        script(u"runuser"_s, "if [ -e '" + failPsql + "' ] && printf '%s\\n' \"$*\" | grep -q -e \"$(cat '" + failPsql
                                 + "')\"; then echo 'psql: error' >&2; exit 2; fi\n"
                             "case \"$*\" in *pg_settings*) printf 'data_directory|%s\\nhba_file|%s\\nssl|off\\n"
                             "ssl_cert_file|server.crt\\nssl_key_file|server.key\\n' '"
                                 + m_data.toUtf8() + "' '" + m_hba.toUtf8()
                                 + "' ;; *) tee -a '" + m_log.toUtf8() + "' | grep '^ALTER SYSTEM' >> '"
                                 + m_autoConf.toUtf8() + "' ;; esac\nexit 0\n");
        m_oldPath = qgetenv("PATH");
        // The tools are taken from their folder, never from PATH.
        m_options.toolFolders = {m_tools.path()};
        m_options.database = u"nuribit"_s;
        m_options.role = u"nuribit"_s;
        m_options.password = u"가게암호-1234"_s;
        m_options.networks = {u"192.168.0.0/24"_s};
    }
    void TearDown() override { qputenv("PATH", m_oldPath); }

    bool online() const { return QFile::exists(m_tools.filePath(u"online"_s)); }
    QString psqlAsServer() const { return u"runuser -u postgres -- "_s + m_tools.filePath(u"psql"_s); }

    void script(const QString &name, const QByteArray &body)
    {
        QFile f(m_tools.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each call logged with the libpq variables it was given.
        f.write("#!/bin/sh\nprintf '%s\\n' \"" + name.toUtf8() + " $*\" >> '" + m_log.toUtf8() + "'\n"
                "env | grep '^PG' | sed 's/^/env /' >> '" + m_log.toUtf8() + "'\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool makeServer(QString *error)
    {
        QTextStream progress(&m_progress);
        const bool made = ServerSetup::makeServer(m_options, progress, error);
        progress.flush();
        return made;
    }
    QString calls() const { return QString::fromUtf8(readFile(m_log)); }

    static constexpr const char *kHba = "# TYPE DATABASE USER ADDRESS METHOD\nlocal all postgres peer\n";
    static constexpr const char *kAutoConf = "# Do not edit this file manually!\nwork_mem = '8MB'\n";

    QTemporaryDir m_tools;
    QString m_log;
    QString m_hba;
    QString m_data;
    QString m_autoConf;
    QByteArray m_oldPath;
    ServerSetup::Options m_options;
    QString m_progress;
};

}

// The whole server step: a cluster that is installed but down is started
// before the role and database are made through it, a cluster without TLS
// gets a certificate of its own (the key owner-only) and TLS on, the access
// rules go into the file the server names as hostssl rules, the cluster is
// restarted last, the password reaches no command line or script in clear,
// and the addresses the clients type are told at the end.
TEST_F(FakeClusterTools, TheWholeStepStartsAStoppedClusterTurnsTlsOnAndRestartsItLast)
{
    QString error;
    ASSERT_TRUE(makeServer(&error)) << error.toStdString();

    const QString log = calls();
    const qsizetype start = log.indexOf(u"pg_ctlcluster 15 main start"_s);
    const qsizetype role = log.indexOf(u"ALTER ROLE nuribit LOGIN PASSWORD 'SCRAM-SHA-256$4096:"_s);
    const qsizetype tls = log.indexOf(u"ALTER SYSTEM SET ssl = on;"_s);
    const qsizetype restart = log.indexOf(u"pg_ctlcluster 15 main restart"_s);
    EXPECT_GE(start, 0) << log.toStdString();
    EXPECT_GT(role, start) << log.toStdString();
    EXPECT_GT(tls, role) << log.toStdString();
    EXPECT_GT(restart, tls) << log.toStdString();
    EXPECT_TRUE(log.contains(psqlAsServer() + u" -p 5433"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(m_options.password)) << "the password in clear";

    // The certificate made for the server, named in its settings.
    const QString cert = m_data + u"/nuribit-server.crt"_s;
    const QString key = m_data + u"/nuribit-server.key"_s;
    EXPECT_TRUE(readFile(cert).startsWith("-----BEGIN CERTIFICATE-----"));
    EXPECT_TRUE(readFile(key).startsWith("-----BEGIN PRIVATE KEY-----"));
    EXPECT_EQ(QFile::permissions(key) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    const QString autoConf = QString::fromUtf8(readFile(m_autoConf));
    EXPECT_TRUE(autoConf.contains(u"ALTER SYSTEM SET ssl_cert_file = '"_s + cert + u"';"_s)) << autoConf.toStdString();
    EXPECT_TRUE(autoConf.contains(u"ALTER SYSTEM SET ssl_key_file = '"_s + key + u"';"_s)) << autoConf.toStdString();

    const QString written = QString::fromUtf8(readFile(m_hba));
    EXPECT_LT(written.indexOf(u"hostssl    nuribit    nuribit    192.168.0.0/24    scram-sha-256"_s),
              written.indexOf(u"local all postgres peer"_s));
    EXPECT_FALSE(written.contains(u"\nhost "_s)) << written.toStdString();

    EXPECT_TRUE(m_progress.contains(u"클라이언트의 [네트워크 설정]에서 [서버 경로]에 입력할 주소:"_s))
        << m_progress.toStdString();
}

// The set-up ends by telling the addresses the clients type: this machine's
// addresses inside the networks of the rules, the loopback address only
// when no other is among them.
TEST_F(FakeClusterTools, TheClientsAreToldTheAddressesInsideTheRuledNetworks)
{
    EXPECT_EQ(ServerSetup::clientAddresses({u"127.0.0.0/8"_s}), QStringList{u"127.0.0.1"_s});
    EXPECT_EQ(ServerSetup::clientAddresses({u"198.51.100.0/24"_s}), QStringList()) << "no address of this machine";
    const QStringList networks = ServerSetup::localNetworks();
    const bool onlyLoopback = std::all_of(networks.cbegin(), networks.cend(), [](const QString &net) {
        return net == u"127.0.0.0/8"_s || net == u"::1/128"_s;
    });
    const QStringList all = ServerSetup::clientAddresses(networks);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.contains(u"127.0.0.1"_s), onlyLoopback) << all.join(u' ').toStdString();

    m_options.networks = {u"127.0.0.0/8"_s, u"198.51.100.0/24"_s};
    QString error;
    ASSERT_TRUE(makeServer(&error)) << error.toStdString();
    EXPECT_TRUE(m_progress.endsWith(u"클라이언트의 [네트워크 설정]에서 [서버 경로]에 입력할 주소:\n"
                                    u"  nuribit@127.0.0.1:5433/nuribit\n"_s))
        << m_progress.toStdString();
}

// A --network that is not a network address is refused with its reason
// before any tool runs or any file changes.
TEST_F(FakeClusterTools, ANetworkThatIsNoAddressIsRefusedBeforeAnythingIsTouched)
{
    for (const QString &bad : {u"0.0.0.0/0 trust"_s, u"0.0.0.0/0 trust #"_s, u"samenet"_s}) {
        m_options.networks = {u"192.168.0.0/24"_s, bad};
        QString error;
        EXPECT_FALSE(makeServer(&error)) << bad.toStdString();
        EXPECT_TRUE(error.contains(u"네트워크 주소가 올바르지 않습니다: \""_s + bad + u'"')) << error.toStdString();
        EXPECT_TRUE(error.contains(u"아무것도 바꾸지 않았습니다."_s)) << error.toStdString();
        EXPECT_EQ(calls(), QString()) << "no tool ran";
        EXPECT_EQ(readFile(m_hba), QByteArray(kHba));
        EXPECT_EQ(readFile(m_autoConf), QByteArray(kAutoConf));
    }
}

// The server's tools run without the caller's libpq variables: another
// server (PGHOST), a read-only session (PGOPTIONS), a password or a
// password file of the environment never reach psql, pg_lsclusters or
// pg_ctlcluster.
TEST_F(FakeClusterTools, TheServersToolsGetNoneOfTheCallersLibpqVariables)
{
    const QList<QPair<const char *, QByteArray>> planted = {
        {"PGHOST", "10.9.9.9"},   {"PGOPTIONS", "-c default_transaction_read_only=on"},
        {"PGPASSWORD", "x"},      {"PGPORT", "1"},
        {"PGPASSFILE", "/nowhere"}, {"PGDATABASE", "nothing"},
    };
    for (const auto &[name, value] : planted)
        qputenv(name, value);
    QString error;
    const bool made = makeServer(&error);
    for (const auto &[name, value] : planted)
        qunsetenv(name);
    ASSERT_TRUE(made) << error.toStdString();
    const QString log = calls();
    EXPECT_TRUE(log.contains(psqlAsServer())) << log.toStdString();
    EXPECT_TRUE(log.contains(u"pg_ctlcluster 15 main restart"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"env PG"_s)) << log.toStdString();
}

// A network of every address is taken only when the shop says it means it
// (before that nothing is touched); the rules written are told, with a note
// for an address given inside a network that the rules widen to the whole
// network.
TEST_F(FakeClusterTools, EveryAddressOnlyWhenAskedForAndTheRulesWrittenAreTold)
{
    for (const QString &every : {u"0.0.0.0/0"_s, u"::/0"_s, u"10.1.2.3/0"_s}) {
        m_options.networks = {u"192.168.0.0/24"_s, every};
        QString error;
        EXPECT_FALSE(makeServer(&error)) << every.toStdString();
        EXPECT_TRUE(error.startsWith(u"--network "_s + every + u" 은(는) 인터넷의 모든 주소입니다"_s))
            << error.toStdString();
        EXPECT_TRUE(error.contains(u"--allow-every-address"_s)) << error.toStdString();
        EXPECT_TRUE(error.contains(u"아무것도 바꾸지 않았습니다."_s)) << error.toStdString();
        EXPECT_EQ(calls(), QString()) << "no tool ran";
        EXPECT_EQ(readFile(m_hba), QByteArray(kHba));
    }

    m_options.everyAddress = true;
    m_options.networks = {u"0.0.0.0/0"_s, u"10.0.0.1/8"_s, u"192.168.0.7"_s, u"fd00::1/64"_s};
    QString error;
    ASSERT_TRUE(makeServer(&error)) << error.toStdString();
    EXPECT_TRUE(m_progress.contains(u"):\n"
                                    u"  hostssl    nuribit    nuribit    0.0.0.0/0    scram-sha-256\n"
                                    u"  hostssl    nuribit    nuribit    10.0.0.0/8    scram-sha-256\n"
                                    u"  hostssl    nuribit    nuribit    192.168.0.7/32    scram-sha-256\n"
                                    u"  hostssl    nuribit    nuribit    fd00::/64    scram-sha-256\n"
                                    u"  hostnossl    nuribit    nuribit    all    reject\n"
                                    u"참고: 10.0.0.1/8 은(는) 네트워크 10.0.0.0/8 로 넓혀 적었습니다 "
                                    u"(이 네트워크의 모든 주소가 접속할 수 있습니다).\n"
                                    u"참고: fd00::1/64 은(는) 네트워크 fd00::/64 로 넓혀 적었습니다"_s))
        << m_progress.toStdString();
    EXPECT_EQ(m_progress.count(u"참고:"_s), 2) << m_progress.toStdString();
    EXPECT_TRUE(QString::fromUtf8(readFile(m_hba)).contains(u"hostssl    nuribit    nuribit    0.0.0.0/0"_s));
}

// The shops a role serves are read from the access rules' blocks; a role
// that another shop's rules let in is refused for this shop before any
// tool changes anything, and setting the same shop up again is not.
TEST_F(FakeClusterTools, ARoleThatServesAnotherShopKeepsItsPassword)
{
    const QString two = ServerSetup::hbaWithShopRules(
        ServerSetup::hbaWithShopRules(QString::fromUtf8(kHba), u"nuribit"_s, u"nuribit"_s, {u"192.168.0.0/24"_s}),
        u"salon3"_s, u"salon3"_s, {u"192.168.0.0/24"_s});
    EXPECT_EQ(ServerSetup::shopsServedBy(two, u"nuribit"_s), QStringList{u"nuribit"_s});
    EXPECT_EQ(ServerSetup::shopsServedBy(two, u"salon3"_s), QStringList{u"salon3"_s});
    EXPECT_EQ(ServerSetup::shopsServedBy(two, u"postgres"_s), QStringList());
    EXPECT_EQ(ServerSetup::shopsServedBy(QString::fromUtf8(kHba) + u"hostssl nuribit nuribit 10.0.0.0/8 md5\n"_s,
                                         u"nuribit"_s),
              QStringList())
        << "a rule outside the set-up's blocks is not a shop";
    writeFile(m_hba, two.toUtf8());

    m_options.database = u"salon4"_s;
    QString error;
    EXPECT_FALSE(makeServer(&error));
    EXPECT_TRUE(error.startsWith(ServerSetup::roleOfAnotherShopText(u"nuribit"_s, u"salon4"_s, u"nuribit"_s)))
        << error.toStdString();
    EXPECT_FALSE(online()) << "the cluster it started is stopped again";
    EXPECT_FALSE(calls().contains(u"ALTER ROLE"_s)) << calls().toStdString();
    EXPECT_EQ(readFile(m_hba), two.toUtf8());
    EXPECT_EQ(readFile(m_autoConf), QByteArray(kAutoConf));

    m_options.database = u"nuribit"_s;
    ASSERT_TRUE(makeServer(&error)) << error.toStdString();
    EXPECT_TRUE(calls().contains(u"ALTER ROLE nuribit LOGIN PASSWORD"_s)) << calls().toStdString();
    EXPECT_EQ(ServerSetup::shopsServedBy(QString::fromUtf8(readFile(m_hba)), u"salon3"_s),
              QStringList{u"salon3"_s});
}

// A cluster that does not start with the new rules and settings gets its
// files back as they were and is started again with them, and the set-up
// says so in the program's words.
TEST_F(FakeClusterTools, AClusterThatDoesNotRestartGetsItsFilesBackAndIsStartedAgain)
{
    writeFile(m_tools.filePath(u"online"_s), "");
    writeFile(m_tools.filePath(u"fail-restart"_s), "");
    QString error;
    EXPECT_FALSE(makeServer(&error));
    EXPECT_TRUE(error.startsWith(u"서버가 바뀐 설정으로 시작되지 않아 설정 파일을 원래대로 되돌렸습니다 "
                                 u"(서버는 이전 설정으로 다시 시작했습니다)."_s))
        << error.toStdString();
    EXPECT_EQ(readFile(m_hba), QByteArray(kHba));
    EXPECT_EQ(readFile(m_autoConf), QByteArray(kAutoConf));
    EXPECT_FALSE(QFile::exists(m_data + u"/nuribit-server.key"_s));
    const QString log = calls();
    const qsizetype restart = log.indexOf(u"pg_ctlcluster 15 main restart"_s);
    ASSERT_GE(restart, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(u"pg_ctlcluster 15 main start"_s, restart), restart) << log.toStdString();
}

// The tools are found before anything changes, in the system's folders of
// programs whatever PATH the caller has: a tool that is not there refuses
// the step before any tool runs, with the cluster as it was; with a PATH
// that names none of the tools' folders the step runs them all by their
// full paths.
TEST_F(FakeClusterTools, TheToolsAreFoundBeforeAnythingChangesWhateverPathSays)
{
    qputenv("PATH", "/usr/bin:/bin");
    QString error;
    ASSERT_TRUE(makeServer(&error)) << error.toStdString();
    EXPECT_TRUE(calls().contains(psqlAsServer() + u" -p 5433"_s)) << calls().toStdString();
    EXPECT_TRUE(online());

    ASSERT_TRUE(QFile::remove(m_log));
    ASSERT_TRUE(QFile::remove(m_tools.filePath(u"online"_s)));
    ASSERT_TRUE(QFile::remove(m_tools.filePath(u"runuser"_s)));
    const QByteArray hba = readFile(m_hba);
    const QByteArray autoConf = readFile(m_autoConf);
    EXPECT_FALSE(makeServer(&error));
    EXPECT_TRUE(error.startsWith(u"서버 설정에 필요한 프로그램을 찾을 수 없습니다: runuser ("_s + m_tools.path()))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(u"아무것도 바꾸지 않았습니다."_s)) << error.toStdString();
    EXPECT_EQ(calls(), QString()) << "no tool ran";
    EXPECT_FALSE(online()) << "the cluster stays down";
    EXPECT_EQ(readFile(m_hba), hba);
    EXPECT_EQ(readFile(m_autoConf), autoConf);
}

// A step that fails once it has started a cluster that was down leaves the
// cluster down again, its files as they were, and says so: psql failing as
// the server's user at its first question, at the role, and a restart
// that does not come up with the changes.
TEST_F(FakeClusterTools, AStepThatFailsLeavesAClusterItStartedStoppedAgain)
{
    const struct {
        const char *failPsql;   // text of the psql call that fails
        bool failRestart;
    } cases[] = {{"pg_settings", false}, {"datname", false}, {nullptr, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failPsql ? c.failPsql : "restart");
        QFile::remove(m_log);
        QFile::remove(m_tools.filePath(u"fail-psql"_s));
        QFile::remove(m_tools.filePath(u"fail-restart"_s));
        if (c.failPsql)
            writeFile(m_tools.filePath(u"fail-psql"_s), c.failPsql);
        if (c.failRestart)
            writeFile(m_tools.filePath(u"fail-restart"_s), "");
        ASSERT_FALSE(online());
        QString error;
        EXPECT_FALSE(makeServer(&error));
        EXPECT_TRUE(error.endsWith(u"\n시작했던 클러스터(15/main)를 다시 멈추었습니다."_s)) << error.toStdString();
        const QString log = calls();
        EXPECT_TRUE(log.contains(u"pg_ctlcluster 15 main start"_s)) << log.toStdString();
        EXPECT_FALSE(online()) << log.toStdString();
        EXPECT_EQ(readFile(m_hba), QByteArray(kHba));
        EXPECT_EQ(readFile(m_autoConf), QByteArray(kAutoConf));
        EXPECT_FALSE(QFile::exists(m_data + u"/nuribit-server.key"_s));
    }
}

// The certificate the set-up makes for a server without one is one the
// server takes: a cluster that offered no encryption (and was refused for
// it) encrypts every connection once it has the certificate and TLS on.
TEST(ServerSetupCluster, TheCertificateMadeForTheServerEncryptsItsConnections)
{
    ServerTestCluster::PrivateCluster server(ServerTestCluster::PrivateCluster::Tls::Off);
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    const ServerTestCluster::Cluster c = server.cluster();
    const DbEngine::ServerAddress address{c.host, c.port, u"postgres"_s, c.admin, c.passwordFile};
    const auto connect = [&](QString *why) {
        const QString name = u"tls-check"_s;
        bool encrypted = false;
        {
            QSqlDatabase cn = DbEngine::newConnection(DbEngine::Kind::Server, name);
            ErrInfo err;
            if (DbEngine::openServer(cn, address, err)) {
                QSqlQuery q(cn);
                encrypted = q.exec(u"SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"_s) && q.next()
                            && q.value(0).toBool();
            }
            *why = err.description;
            cn.close();
        }
        QSqlDatabase::removeDatabase(name);
        return encrypted;
    };
    QString why;
    EXPECT_FALSE(connect(&why));
    EXPECT_EQ(why, DbEngine::serverFaultText(DbEngine::Fault::NoEncryption));

    ServerCertificate::Pair pair;
    QString error;
    ASSERT_TRUE(ServerCertificate::make(u"shop-server"_s, pair, &error)) << error.toStdString();
    QString cert;
    QString key;
    ASSERT_TRUE(ServerCertificate::write(pair, c.dataDirectory, u"nuribit-server"_s, &cert, &key, &error))
        << error.toStdString();
    EXPECT_EQ(QFile::permissions(key) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    if (getuid() == 0) {   // the server runs as its system user
        ASSERT_EQ(QProcess::execute(u"chown"_s, {u"postgres:"_s, cert, key}), 0);
    }
    {
        QFile conf(c.dataDirectory + u"/postgresql.conf"_s);
        ASSERT_TRUE(conf.open(QIODevice::Append));
        conf.write((u"ssl = on\nssl_cert_file = '"_s + cert + u"'\nssl_key_file = '"_s + key + u"'\n"_s).toUtf8());
    }
    QString output;
    ASSERT_TRUE(server.restart(&output)) << output.toStdString();
    EXPECT_TRUE(connect(&why)) << why.toStdString();
}

namespace {

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun runSetupTool(const QStringList &args, const QByteArray &input,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    ToolRun r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(BuiltProgram(u"nuribit-setup"_s), args);
    if (!p.waitForStarted())
        return r;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(90000))
        p.kill();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cluster's superuser password, as typed into the tool.
QByteArray adminPassword()
{
    return ServerTestCluster::adminPassword().toUtf8();
}

}

// Moving a shop with a mistyped password fails before the folder's working
// password file is touched; and the role's password in the environment
// (PGPASSWORD), or any other PG variable, never stands in for the one
// typed: the right one moves the shop whatever the environment says.
TEST(ServerSetupCluster, ThePasswordFileChangesOnlyWhenThePasswordWorks)
{
    ASSERT_TRUE(ServerTestCluster::cluster().ok) << ServerTestCluster::cluster().error.toStdString();
    InstallSettings::Server server;
    QString error;
    ASSERT_TRUE(ServerTestCluster::createDatabase(server, &error)) << error.toStdString();
    QTemporaryDir dir;
    const QString shop = dir.filePath(u"shop"_s);
    ASSERT_EQ(runSetupTool({shop}, {}).exitCode, 0);
    const QString passFile = shop + u"/server.pgpass"_s;
    ASSERT_TRUE(ServerPlace::writePasswordFile(passFile, server, QString::fromUtf8(adminPassword()), &error));
    const QByteArray working = fileBytes(passFile);

    const QStringList move = {u"--server"_s, server.host, u"--port"_s, QString::number(server.port),
                              u"--database"_s, server.database, u"--role"_s, server.role,
                              u"--password-stdin"_s, u"--move-shop"_s, shop};
    const ToolRun mistyped = runSetupTool(move, "틀린 암호\n");
    EXPECT_EQ(mistyped.exitCode, 1);
    EXPECT_TRUE(mistyped.errors.contains(u"접속 암호가 올바르지 않습니다"_s)) << mistyped.errors.toStdString();
    EXPECT_EQ(fileBytes(passFile), working);
    EXPECT_FALSE(QString::fromUtf8(fileBytes(shop + u"/install.ini"_s)).contains(u"[Server]"_s));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PGPASSWORD"_s, u"틀린 암호"_s);
    env.insert(u"PGSSLMODE"_s, u"disable"_s);
    env.insert(u"PGUSER"_s, u"nobody"_s);
    const ToolRun moved = runSetupTool(move, adminPassword() + '\n', env);
    EXPECT_EQ(moved.exitCode, 0) << moved.errors.toStdString();
    EXPECT_EQ(fileBytes(passFile), working);
    EXPECT_TRUE(QString::fromUtf8(fileBytes(shop + u"/install.ini"_s)).contains(u"[Server]"_s));
    ServerTestCluster::dropDatabase(server.database);
}

// A move that fails after the password worked (the server's database holds
// the shop already, reached this time through another address than the
// folder's) leaves the folder's password file and install.ini both as they
// were, so the server workstation still logs in; the same holds for a
// folder named to a server whose database is missing.
TEST(ServerSetupCluster, AFailedStepLeavesThePasswordFileAndTheSettingsAsTheyWere)
{
    ASSERT_TRUE(ServerTestCluster::cluster().ok) << ServerTestCluster::cluster().error.toStdString();
    InstallSettings::Server server;
    QString error;
    ASSERT_TRUE(ServerTestCluster::createDatabase(server, &error)) << error.toStdString();
    QTemporaryDir dir;
    const QString shop = dir.filePath(u"shop"_s);
    ASSERT_EQ(runSetupTool({shop}, {}).exitCode, 0);
    const auto moveThrough = [&](const QString &host, const QString &database) {
        return runSetupTool({u"--server"_s, host, u"--port"_s, QString::number(server.port), u"--database"_s,
                             database, u"--role"_s, server.role, u"--password-stdin"_s, u"--move-shop"_s, shop},
                            adminPassword() + '\n');
    };
    const ToolRun first = moveThrough(server.host, server.database);
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    const QString passFile = shop + u"/server.pgpass"_s;
    const QByteArray password = fileBytes(passFile);
    const QByteArray settings = fileBytes(shop + u"/install.ini"_s);
    ASSERT_TRUE(password.startsWith(server.host.toUtf8() + ':')) << password.constData();
    ASSERT_TRUE(settings.contains("[Server]"));
    server.passwordFile = passFile;
    ASSERT_TRUE(ServerPlace::checkDatabase(server, nullptr, &error)) << error.toStdString();
    // The shop at work on the server: a customer of its own.
    {
        const QString name = u"shop-at-work"_s;
        {
            QSqlDatabase admin = ServerTestCluster::adminConnection(name, server.database);
            ASSERT_TRUE(QSqlQuery(admin).exec(u"INSERT INTO 고객 (고객명) VALUES ('김하나')"_s));
            admin.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    const ToolRun again = moveThrough(u"localhost"_s, server.database);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.errors.contains(u"서버의 데이터베이스에 이미 자료가 있습니다"_s)) << again.errors.toStdString();
    EXPECT_EQ(fileBytes(passFile), password);
    EXPECT_EQ(fileBytes(shop + u"/install.ini"_s), settings);
    EXPECT_TRUE(ServerPlace::checkDatabase(server, nullptr, &error)) << error.toStdString();

    const ToolRun missing = runSetupTool({u"--server"_s, u"localhost"_s, u"--port"_s, QString::number(server.port),
                                          u"--database"_s, server.database + u"_none"_s, u"--role"_s, server.role,
                                          u"--password-stdin"_s, shop},
                                         adminPassword() + '\n');
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(fileBytes(passFile), password);
    EXPECT_EQ(fileBytes(shop + u"/install.ini"_s), settings);
    QStringList left = QDir(shop).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.filter(u"pgpass"_s), QStringList{u"server.pgpass"_s}) << "no pending file left";
    ServerTestCluster::dropDatabase(server.database);
}

// A client's folder laid out by the set-up tool: the server's address and
// the role's password from the standard input, tested before anything is
// written (a mistyped address or password leaves no folder and no
// settings); then a folder without a database of its own, the password in
// its owner-only password file, and the workstation's settings naming the
// server.
TEST(ServerSetupCluster, AClientFolderNamesTheServerOnlyOnceTheServerAnswered)
{
    ASSERT_TRUE(ServerTestCluster::cluster().ok) << ServerTestCluster::cluster().error.toStdString();
    InstallSettings::Server server;
    QString error;
    ASSERT_TRUE(ServerTestCluster::createDatabase(server, &error)) << error.toStdString();
    // The server's database holds a shop.
    QTemporaryDir dir;
    {
        ProgramFolderSetup shop;
        shop.folder = dir.filePath(u"server"_s);
        shop.server = server;
        ASSERT_TRUE(shop.run(&error)) << error.toStdString();
    }
    const QString till = dir.filePath(u"till1"_s);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"NURIBIT_HOME"_s, till);
    env.insert(u"XDG_CONFIG_HOME"_s, till + u"/.config"_s);
    const QString address = server.role + u'@' + server.host + u':' + QString::number(server.port) + u'/'
                            + server.database;
    const QStringList args = {u"--client"_s, u"--terminal"_s, u"2"_s};

    const struct {
        const char *what;
        QByteArray input;
        QString told;
    } refused[] = {
        {"a folder for an address", "/mnt/server/DBS\n" + adminPassword() + '\n', u"서버 경로가 올바르지 않습니다"_s},
        {"a mistyped password", address.toUtf8() + "\n틀린 암호\n", u"접속 암호가 올바르지 않습니다"_s},
        {"no shop's database", (address + u"_none"_s).toUtf8() + '\n' + adminPassword() + '\n',
         u"서버 연결이 실패되어 아무것도 쓰지 않았습니다"_s},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        const ToolRun r = runSetupTool(args, c.input, env);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errors.contains(c.told)) << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(till)) << "nothing written";
    }

    const ToolRun made = runSetupTool(args, address.toUtf8() + '\n' + adminPassword() + '\n', env);
    ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
    EXPECT_FALSE(QFile::exists(till + u"/DBS/dbMain.db"_s));
    EXPECT_TRUE(QFile::exists(till + u"/DBS/dbReport_SRC.db"_s));
    const QString passFile = till + u"/server.pgpass"_s;
    EXPECT_TRUE(fileBytes(passFile).endsWith(':' + adminPassword() + '\n'));
    EXPECT_EQ(QFile::permissions(passFile) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QSettings settings(till + u"/.config/누리빗/누리빗.conf"_s, QSettings::IniFormat);
    settings.beginGroup(u"환경설정"_s);
    EXPECT_EQ(settings.value(u"CSType"_s).toString(), u"1"_s);
    EXPECT_EQ(settings.value(u"네트웍경로"_s).toString(), address);
    EXPECT_EQ(settings.value(u"네트웍드라이브"_s).toString(), address);
    EXPECT_EQ(settings.value(u"단말기번호"_s).toString(), u"2"_s);
    const QString all = QString::fromUtf8(fileBytes(till + u"/.config/누리빗/누리빗.conf"_s));
    EXPECT_FALSE(all.contains(QString::fromUtf8(adminPassword())));
    ServerTestCluster::dropDatabase(server.database);
}
