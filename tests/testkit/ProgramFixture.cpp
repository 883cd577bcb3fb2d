/*
 * Gives each program test a throwaway program folder and a known global state. TempProgramFolder
 * points the home, config and QSettings paths at its temporary folder and, when asked, lays out a
 * program folder there, making a database on the test server first when the engine is a server;
 * its destructor drops that database. ProgramTest::SetUp resets the shared globals, fixes the
 * clock and makes the folder; TearDown closes the databases, checks message boxes and undoes the
 * rest. Other helpers open the databases as start-up does, move a test onto a given cluster, open
 * a second workstation's connection, make a shop database owned by its own role, and write a lock
 * file naming an ended process.
 */
#include "tests/testkit/ProgramFixture.h"

#include "engine/ServerOutage.h"
#include "platform/Clock.h"
#include "platform/FileSystemType.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramTitle.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modReportDB.h"
#include "tests/testkit/ServerTestCluster.h"
#include "tools/ProgramFolderSetup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

using namespace Qt::StringLiterals;

TempProgramFolder::TempProgramFolder(bool layOut)
{
    const QString root = m_dir.path();
    // The environment and settings paths are set first, so the setup below and any QSettings use
    // land inside the temporary folder.
    qputenv("NURIBIT_HOME", root.toUtf8());
    const QString config = root + u"/.config"_s;
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    if (layOut) {
        ProgramFolderSetup setup;
        setup.folder = root;
        setup.dataBasePassword = password();
        QString error;
        // The server database is made before setup.run, which takes it through setup.server. If
        // making it fails, setup still runs and no database is recorded for dropping.
        if (ServerTestCluster::engineIsServer()) {
            if (ServerTestCluster::createDatabase(setup.server, &error))
                m_serverDatabase = setup.server.database;
            else
                ADD_FAILURE() << "test database on the server: " << error.toStdString();
        }
        if (!setup.run(&error))
            ADD_FAILURE() << "program folder setup failed: " << error.toStdString();
    }
}

TempProgramFolder::~TempProgramFolder()
{
    // Drops the database made in the constructor; the temporary folder goes with m_dir.
    ServerTestCluster::dropDatabase(m_serverDatabase);
    qunsetenv("NURIBIT_HOME");
}

QString TempProgramFolder::password()
{
    // One fixed password for every folder, shared with openOnCluster and MakeShopOnCluster.
    return u"시험'암호;1"_s;
}

namespace {

// A reset added by a higher layer, run at the end of ResetGlobals; empty means none.
std::function<void()> s_upperReset;

}

void SetUpperGlobalsReset(std::function<void()> reset)
{
    s_upperReset = std::move(reset);
}

void ResetGlobals()
{
    // Connections are closed before the paths they used are cleared.
    CloseAdoObject(g_cnMain);
    CloseAdoObject(g_cnReport);
    g_sAppTitle = kAppTitle;
    g_sDBPath.clear();
    g_sDBMainFile.clear();
    g_sReportDBFile.clear();
    g_sOutputPath.clear();
    g_sTerminalNo = u"0"_s;
    g_iCSType = 0;
    g_sAdminPWD.clear();
    g_iQtyDecPlaces = 0;
    g_iPriceDecPlaces = 0;
    g_lDCInputMode = 0;
    g_lDefaultSaleType = 0;
    g_lDefaultCursor = 0;
    g_iAutoShowCharge = 0;
    g_lPointMode = 0;
    g_dPointPercent = 0;
    g_lPointUseMode = 0;
    g_lPointUseValue = 1;
    FileSystemType::setReader({});
    // Work an outage of an earlier test refused is no concern of the next.
    ServerOutage::instance().unsavedSeen();
    // Runs last, after this layer's globals are back to their defaults.
    if (s_upperReset)
        s_upperReset();
}

void ProgramTest::SetUp()
{
    // Globals are reset before the folder is made, so its setup sees none of an earlier test's
    // values; the clock is fixed before anything reads it.
    ResetGlobals();
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)));
    folder = std::make_unique<TempProgramFolder>();
}

void ProgramTest::TearDown()
{
    // The databases close first and the folder goes last, so no connection still uses its files
    // when they are removed.
    closeDatabases();
    EXPECT_EQ(msg.pending(), 0) << "message boxes were expected but not shown";
    ResetGlobals();
    Clock::clearFixed();
    folder.reset();
}

bool ProgramTest::openDatabases()
{
    g_sAppTitle = kAppTitle;
    // The paths as the start-up sets them (it also stores them in the
    // settings, which the shell's tests do themselves).
    g_sDBPath = folder->file(u"DBS"_s);
    g_sDBMainFile = g_sDBPath + u'/' + kMainDBFileName;
    // When the report file cannot be made, the main database is not opened.
    if (!CreateRPTFile())
        return false;
    return OpenMainDatabase(g_cnMain, u"main"_s);
}

// Replaces the folder with an empty one, whose old server database the destructor drops, then
// makes the database on the given cluster and runs setup. error must not be null: it is written
// when opening fails.
bool ProgramTest::openOnCluster(const ServerTestCluster::Cluster &cluster, QString *error)
{
    closeDatabases();
    folder.reset();
    folder = std::make_unique<TempProgramFolder>(false);
    ProgramFolderSetup setup;
    setup.folder = folder->path();
    setup.dataBasePassword = TempProgramFolder::password();
    if (!ServerTestCluster::createDatabase(cluster, setup.server, error) || !setup.run(error))
        return false;
    if (!openDatabases()) {
        *error = u"the databases did not open"_s;
        return false;
    }
    return true;
}

void ProgramTest::closeDatabases()
{
    CloseAdoObject(g_cnMain);
    CloseRPTFile();
    // Only connections whose names start with "other" are removed, so names given to
    // otherWorkstation need that start to be cleaned up here.
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(u"other"_s))
            QSqlDatabase::removeDatabase(name);
    }
}

// Uses the server when one is installed, else the main SQLite file with a busy timeout so it waits
// on the main connection's locks. Only the server path adds a failure on open; on the file engine
// a failed open just returns the closed connection.
QSqlDatabase ProgramTest::otherWorkstation(const QString &name)
{
    const DbEngine::ServerAddress server = InstalledServer();
    if (server.isSet()) {
        QSqlDatabase db = NewConnection(name, DbEngine::Kind::Server);
        ErrInfo err;
        if (!DbEngine::openServer(db, server, err))
            ADD_FAILURE() << "second workstation: " << err.description.toStdString();
        return db;
    }
    QSqlDatabase db = NewConnection(name);
    db.setDatabaseName(folder->mainDatabase());
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(kBusyTimeoutMs));
    ErrInfo err;
    if (db.open())
        DbEngine::setUpSession(db, err);
    return db;
}

bool MakeShopOnCluster(const ServerTestCluster::Cluster &cluster, const QString &role, const QString &password,
                       InstallSettings::Server *address, QString *error)
{
    const QString database = role + u"_shop"_s;
    const QString connection = u"test-admin-shop-"_s + role;
    bool made = false;
    {
        QSqlDatabase admin = ServerTestCluster::adminConnection(cluster, connection, u"postgres"_s);
        QSqlQuery q(admin);
        QString quoted = password;
        // Single quotes are doubled for the SQL literal: "a'b" becomes 'a''b'. role and database
        // go into the statements unquoted, so they must be plain identifiers.
        quoted.replace(u'\'', u"''"_s);
        made = admin.isOpen() && q.exec(u"CREATE ROLE "_s + role + u" LOGIN PASSWORD '"_s + quoted + u'\'')
               && q.exec(u"CREATE DATABASE "_s + database + u" OWNER "_s + role
                         + u" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"_s);
        if (!made && error)
            *error = admin.isOpen() ? q.lastError().text() : admin.lastError().text();
        admin.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!made)
        return false;
    // The tables are made by the role itself, through the set-up of a
    // server workstation's folder that is thrown away.
    QTemporaryDir serverFolder;
    ProgramFolderSetup shop;
    shop.folder = serverFolder.path();
    shop.dataBasePassword = TempProgramFolder::password();
    // The password file lives in the throwaway folder; the address handed back carries no password
    // file.
    shop.server = {cluster.host, cluster.port, database, role, serverFolder.filePath(u"server.pgpass"_s)};
    shop.serverPassword = password;
    if (!serverFolder.isValid() || !shop.run(error))
        return false;
    *address = {cluster.host, cluster.port, database, role, QString()};
    return true;
}

// A process that has already ended gives a pid no live copy holds. The file holds that pid, a
// fixed second line and the host name, each on its own line; true only when all of it was written.
bool WriteLockOfAKilledCopy(const QString &lockFile)
{
    QProcess gone;
    gone.start(u"sleep"_s, {u"0"_s});
    if (!gone.waitForStarted())
        return false;
    const qint64 pid = gone.processId();   // 0 once it has finished
    if (!gone.waitForFinished())
        return false;
    QFile out(lockFile);
    const QByteArray info = QByteArray::number(pid) + "\nnuribit\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    return out.open(QIODevice::WriteOnly) && out.write(info) == info.size();
}

void ProgramTest::sql(const QString &text, const QVariantList &params)
{
    ErrInfo err;
    // ASSERT_TRUE returns from this helper only; the failure shows the error and the statement.
    ASSERT_TRUE(ExecSql(g_cnMain, text, params, &err)) << err.description.toStdString() << " / " << text.toStdString();
}
