// The backup program 데이터압축: its command lines, backups taken while the
// database is in use, restores, and the refusal of damaged backups.

#include "app/modStartup.h"
#include "platform/FileSystemType.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramTitle.h"
#include "platform/Registry.h"
#include "records/Money.h"
#include "records/modAdoDB.h"
#include "records/modSchema.h"
#include "shell/Globals.h"
#include "shell/modAuthority.h"
#include "tests/testkit/FileBytes.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/NoPermissionOverride.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/SqlValue.h"
#include "tests/tools/BackupToolFixture.h"
#include "tools/backup/BackupArchive.h"
#include "tools/backup/BackupLocations.h"
#include "tools/backup/BackupTool.h"
#include "tools/backup/DatabaseSnapshot.h"
#include "tools/backup/DatabaseSwap.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A short-lived plain connection for setting up and reading back test data.
class Direct
{
public:
    explicit Direct(const QString &file)
        : m_name(u"direct-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=30000"_s);
        m_ok = db.open();
    }
    ~Direct()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    bool exec(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(db());
        if (!q.prepare(sql))
            return false;
        for (const QVariant &v : params)
            q.addBindValue(v);
        return q.exec();
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return SqlValue(db(), sql, params);
    }
    QStringList column(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(db());
        if (q.exec(sql))
            while (q.next())
                out << q.value(0).toString();
        return out;
    }

private:
    QString m_name;
    bool m_ok = false;
};

QStringList customerNames(const QString &file)
{
    Direct d(file);
    return d.column(u"SELECT 고객명 FROM 고객 ORDER BY 고객코드"_s);
}

// Packs a database file that nobody has open (made by the test) as a backup.
bool packFile(const QString &dbFile, const QString &archive, int schemaVersion)
{
    return packBackup(archive, fileBytes(dbFile), schemaVersion, false);
}

}

// ---- the writer that works on the database from a second process ----------

// Run only as the child process of BackupToolTest.BackupWhileAnotherProcessWrites:
// it commits one customer and its sale line per transaction and reports each
// committed customer code on its own line until the stop file appears.
TEST(BackupWriterProcess, DISABLED_Run)
{
    const QString file = qEnvironmentVariable("NB_WRITER_DB");
    const QString stopFile = qEnvironmentVariable("NB_WRITER_STOP");
    ASSERT_FALSE(file.isEmpty());
    ASSERT_FALSE(stopFile.isEmpty());
    Direct d(file);
    ASSERT_TRUE(d.ok());
    int commits = 0;
    for (int i = 1; i <= 200000 && !QFile::exists(stopFile); ++i) {
        ASSERT_TRUE(d.exec(u"BEGIN IMMEDIATE"_s));
        QSqlQuery q(d.db());
        ASSERT_TRUE(q.prepare(u"INSERT INTO 고객 (고객명, 현재미수금) VALUES (?, ?)"_s));
        q.addBindValue(u"쓰기"_s + QString::number(i));
        q.addBindValue(Money::fromWon(i * 1000).toVariant());
        ASSERT_TRUE(q.exec());
        const qlonglong code = q.lastInsertId().toLongLong();
        ASSERT_TRUE(d.exec(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 단가, 합계금액) VALUES (?, ?, 0, 1, ?, ?)"_s,
                           {u"2026-03-15"_s, code, i * 1000, Money::fromWon(i * 1000).toVariant()}));
        ASSERT_TRUE(d.exec(u"COMMIT"_s));
        ++commits;
        std::printf("committed %lld\n", code);
        std::fflush(stdout);
        // A workstation pauses between postings. Without the pause this loop
        // takes the write lock again the moment it lets go, and another
        // writer polling for it can wait out its whole busy timeout.
        QThread::msleep(2);
    }
    EXPECT_GT(commits, 0);
}

// ---- fixture ----------------------------------------------------------------

class BackupToolTest : public BackupToolFixture
{
protected:
    QString live() const { return folder->mainDatabase(); }

    void addCustomers(const QStringList &names)
    {
        Direct d(live());
        for (const QString &n : names)
            ASSERT_TRUE(d.exec(u"INSERT INTO 고객 (고객명) VALUES (?)"_s, {n}));
    }
};

// ---- command lines ------------------------------------------------------------

TEST_F(BackupToolTest, CommandLinesChooseTheirWork)
{
    using M = BackupTool::Mode;
    const struct {
        QStringList args;
        std::optional<M> mode;
    } cases[] = {
        {{}, M::HardDisk},
        {{u""_s}, M::HardDisk},
        {{u"SERVERUP"_s}, M::Server},
        {{u" SERVERUP"_s}, M::Server},
        {{u"serverup"_s}, M::Server},
        {{u"AS"_s}, M::AfterService},
        {{u"UNZIP"_s}, M::Restore},
        {{u"ZIP"_s}, std::nullopt},
        {{u"SERVERUP"_s, u"AS"_s}, std::nullopt},
        {{u"-h"_s}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BackupTool::parseArguments(c.args), c.mode) << c.args.join(u'|').toStdString();

    BackupTool tool(ui);
    msg.expect(u"MsgWarn"_s, u"알 수 없는 실행 방법입니다: ZIP"_s);
    EXPECT_EQ(tool.run({u"ZIP"_s}), 2);
    EXPECT_FALSE(QFileInfo::exists(serverFolder()));
}

TEST_F(BackupToolTest, WaitsOnTheSameLockTheProgramTakes)
{
    EXPECT_EQ(BackupLocations::programLockFile(), SingleCopyLockPath());
}

// ---- backups ------------------------------------------------------------------

TEST_F(BackupToolTest, AShopMovedToTheServerIsNotBackedUpFromItsOldFile)
{
    // The file left in the folder is the shop before its move: a backup or
    // restore of it would pass off old data as today's. The server's
    // database is what the tool reaches for, and here it does not answer.
    InstallSettings::Server server;
    server.host = u"127.0.0.1"_s;
    server.port = 1;
    server.database = u"nuribit"_s;
    server.role = u"nuribit"_s;
    ASSERT_TRUE(InstallSettings::writeServer(InstallSettings::filePath(), server));
    const QByteArray before = fileBytes(live());
    BackupTool tool(ui);
    msg.expect(u"MsgWarn"_s, u"서버의 데이터베이스에 연결할 수 없습니다.\r\n서버: nuribit@127.0.0.1:1/nuribit"_s);
    EXPECT_EQ(tool.run({u"SERVERUP"_s}), 1);
    chosenFile = live();
    msg.expect(u"MsgWarn"_s, u"서버의 데이터베이스에 연결할 수 없습니다."_s);
    EXPECT_EQ(tool.run({u"UNZIP"_s}), 1);
    EXPECT_TRUE(msg.boxes().last().text.endsWith(u"현재 데이터는 바뀌지 않았습니다."_s));
    EXPECT_FALSE(QFileInfo::exists(serverFolder()));
    EXPECT_EQ(fileBytes(live()), before);
}

TEST_F(BackupToolTest, ANetworkClientNeitherBacksUpNorRestores)
{
    // The client's data is the server's, which the server workstation keeps;
    // the client's own folder still holds a database file of its set-up.
    const QString backup = serverBackup();
    SaveSetting(kAppTitle, u"환경설정"_s, u"CSType"_s, u"1"_s);
    SaveSetting(kAppTitle, u"환경설정"_s, u"네트웍경로"_s, u"nuribit@192.0.2.1/nuribit"_s);
    const QByteArray before = fileBytes(live());
    const QStringList backupsBefore = QDir(serverFolder()).entryList(QDir::Files);
    BackupTool tool(ui);
    for (const QString &line : {u"SERVERUP"_s, u""_s, u"AS"_s}) {
        msg.expect(u"MsgWarn"_s, u"이기능은 서버에서만 가능합니다."_s);
        EXPECT_EQ(tool.run({line}), 1) << line.toStdString();
    }
    chosenFile = backup;
    msg.expect(u"MsgWarn"_s, u"이기능은 서버에서만 가능합니다."_s);
    EXPECT_EQ(tool.run({u"UNZIP"_s}), 1);
    EXPECT_TRUE(msg.boxes().last().text.endsWith(u"현재 데이터는 바뀌지 않았습니다."_s));
    EXPECT_EQ(fileBytes(live()), before);
    EXPECT_EQ(QDir(serverFolder()).entryList(QDir::Files), backupsBefore);
    EXPECT_FALSE(QFileInfo::exists(BackupLocations::supportFolder()));

    // Set back to a server (or stand-alone) workstation, it backs up again.
    SaveSetting(kAppTitle, u"환경설정"_s, u"CSType"_s, u"0"_s);
    serverBackup();
}

TEST_F(BackupToolTest, AServerDumpIsNotRestoredIntoTheFile)
{
    addCustomers({u"그대로 남을 고객"_s});
    // A backup made on a server workstation: its payload is a dump.
    QTemporaryDir work;
    chosenFile = work.filePath(u"server.nbk"_s);
    ASSERT_TRUE(packBackup(chosenFile, "PGDMP not a file", kCurrentSchemaVersion, true));
    const QByteArray before = fileBytes(live());
    BackupTool tool(ui);
    msg.expect(u"MsgWarn"_s, u"선택한 파일은 데이터베이스 서버(PostgreSQL)에 있던 데이터의 백업이어서"_s);
    EXPECT_FALSE(tool.restore());
    EXPECT_TRUE(msg.boxes().last().text.endsWith(u"현재 데이터는 바뀌지 않았습니다."_s));
    EXPECT_EQ(fileBytes(live()), before);
    EXPECT_TRUE(keptFiles().isEmpty());
}

TEST_F(BackupToolTest, ServerBackupHoldsTheDatabaseWithItsDescription)
{
    addCustomers({u"김하나"_s, u"이둘"_s});
    BackupTool tool(ui);
    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다.\r\n"_s + serverFolder() + u"/dbMain_20260315_103000.nbk"_s);
    QString file;
    ASSERT_EQ(tool.run({u"SERVERUP"_s}), 0);
    file = serverFolder() + u"/dbMain_20260315_103000.nbk"_s;
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    BackupArchive::Description d;
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(BackupArchive::read(file, &d, &bytes, &error)) << error.toStdString();
    EXPECT_EQ(d.kind, u"server"_s);
    EXPECT_EQ(d.created, u"2026-03-15 10:30:00"_s);
    EXPECT_EQ(d.database, u"dbMain.db"_s);
    EXPECT_EQ(d.schemaVersion, kCurrentSchemaVersion);
    EXPECT_EQ(d.size, bytes.size());

    QTemporaryDir out;
    ASSERT_TRUE(writeBytes(out.filePath(u"x.db"_s), bytes));
    EXPECT_EQ(customerNames(out.filePath(u"x.db"_s)), (QStringList{u"김하나"_s, u"이둘"_s}));

    // Progress went forward to the end, and the window was closed before the message.
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.last(), 100);
    EXPECT_EQ(doneCalls, 1);

    // A second backup in the same second does not overwrite the first.
    msg.expect(u"MsgInfo"_s, u"dbMain_20260315_103000_2.nbk"_s);
    ASSERT_TRUE(tool.backUp(BackupTool::Mode::Server, &file));
    EXPECT_TRUE(file.endsWith(u"/dbMain_20260315_103000_2.nbk"_s));
    EXPECT_TRUE(QFileInfo::exists(serverFolder() + u"/dbMain_20260315_103000.nbk"_s));
}

TEST_F(BackupToolTest, HardDiskBackupGoesWhereTheUserPointsAndIsRemembered)
{
    QTemporaryDir usb;
    chosenFolder = usb.path() + u"/백업 폴더"_s;
    BackupTool tool(ui);
    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
    QString file;
    ASSERT_FALSE(QFileInfo::exists(serverFolder())) << "a new shop has no backup folder yet";
    ASSERT_TRUE(tool.backUp(BackupTool::Mode::HardDisk, &file));
    EXPECT_EQ(file, chosenFolder + u"/dbMain_20260315_103000.nbk"_s);
    EXPECT_TRUE(QFileInfo(file).isFile());
    ASSERT_EQ(startFolders.size(), 1);
    EXPECT_EQ(startFolders[0], serverFolder()) << "first time: the program's Backup folder, never the program folder";
    EXPECT_TRUE(QFileInfo(serverFolder()).isDir()) << "made for the picker to start in";

    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
    ASSERT_TRUE(tool.backUp(BackupTool::Mode::HardDisk, &file));
    EXPECT_EQ(startFolders.value(1), chosenFolder) << "the folder chosen last time";

    // A remembered folder that has gone: the program's backup folder, once
    // there is one.
    ASSERT_TRUE(QDir().mkpath(serverFolder()));
    BackupLocations::rememberHardDiskFolder(usb.path() + u"/지운 폴더"_s);
    EXPECT_EQ(BackupLocations::lastHardDiskFolder(), serverFolder());

    // Cancelling the folder choice: nothing is written and nothing is said.
    chosenFolder.clear();
    const int before = QDir(usb.path() + u"/백업 폴더"_s).entryList(QDir::Files).size();
    EXPECT_EQ(tool.run({}), 1);
    EXPECT_EQ(QDir(usb.path() + u"/백업 폴더"_s).entryList(QDir::Files).size(), before);
}

// The first hard-disk backup of a new shop, taken in the folder offered:
// the file lands in the program's Backup folder, where the restore looks for
// it, never in the program folder beside DBS/.
TEST_F(BackupToolTest, TheFirstHardDiskBackupTakenWhereOfferedIsWhereTheRestoreLooks)
{
    ui.chooseFolder = [this](const QString &start) {
        startFolders << start;
        return start;
    };
    QStringList restoreStarts;
    ui.chooseBackupFile = [&restoreStarts](const QString &start) {
        restoreStarts << start;
        return QString();
    };
    BackupTool tool(ui);
    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
    QString file;
    ASSERT_TRUE(tool.backUp(BackupTool::Mode::HardDisk, &file));
    EXPECT_EQ(QFileInfo(file).absolutePath(), serverFolder());
    EXPECT_TRUE(QDir(folder->path()).entryList({u"*.nbk"_s}, QDir::Files).isEmpty()) << "nothing beside DBS/";

    EXPECT_EQ(tool.run({u"UNZIP"_s}), 1) << "the file choice cancelled";
    ASSERT_EQ(restoreStarts.size(), 1);
    EXPECT_EQ(restoreStarts[0], QFileInfo(file).absolutePath()) << "the restore offers the folder the backup is in";
}

TEST_F(BackupToolTest, SupportCopyIsMadeAndItsFolderOpened)
{
    LaunchRecorder launches;
    BackupTool tool(ui);
    msg.expect(u"MsgInfo"_s, u"A/S접수용 데이터 파일을 만들었습니다."_s);
    QString file;
    ASSERT_TRUE(tool.backUp(BackupTool::Mode::AfterService, &file));
    EXPECT_EQ(file, folder->file(u"Backup/AS/AS_dbMain_20260315_103000.nbk"_s));
    BackupArchive::Description d;
    QString error;
    ASSERT_TRUE(BackupArchive::readDescription(file, &d, &error));
    EXPECT_EQ(d.kind, u"as"_s);
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Open);
    EXPECT_EQ(launches.requests()[0].target, folder->file(u"Backup/AS"_s));
}

TEST_F(BackupToolTest, TellsWhenTheDatabaseCannotBeFound)
{
    BackupTool tool(ui);
    SaveSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s, QString());
    msg.expect(u"MsgWarn"_s, u"데이터베이스 위치를 알 수 없습니다."_s);
    EXPECT_EQ(tool.run({u"SERVERUP"_s}), 1);
    msg.expect(u"MsgWarn"_s, u"데이터베이스 위치를 알 수 없습니다."_s);
    EXPECT_EQ(tool.run({u"UNZIP"_s}), 1);

    SaveSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s, folder->file(u"없는폴더"_s) + u'/');
    msg.expect(u"MsgWarn"_s, u"데이터베이스 파일이 없습니다.\r\n"_s + folder->file(u"없는폴더/dbMain.db"_s));
    EXPECT_EQ(tool.run({u"SERVERUP"_s}), 1);
    EXPECT_FALSE(QFileInfo::exists(serverFolder()));
}

TEST_F(BackupToolTest, RefusesADatabaseOnANetworkFileSystemOrOneItCannotWrite)
{
    chosenFile = serverBackup();
    const QByteArray before = fileBytes(live());
    const QStringList backups = QDir(serverFolder()).entryList(QDir::Files);
    FileSystemType::setReader([](const QString &) { return u"fuse.sshfs"_s; });
    BackupTool tool(ui);
    msg.expect(u"MsgWarn"_s, u"데이터베이스 파일이 네트워크로 연결한 폴더에 있어 열지 않았습니다."_s);
    EXPECT_EQ(tool.run({u"SERVERUP"_s}), 1);
    msg.expect(u"MsgWarn"_s, u"데이터베이스 파일이 네트워크로 연결한 폴더에 있어 열지 않았습니다."_s);
    EXPECT_EQ(tool.run({u"UNZIP"_s}), 1);
    FileSystemType::setReader({});

    {
        // As root the permission bits count only with the override taken away.
        NoPermissionOverride asUser;
        ASSERT_TRUE(asUser.ok());
        const QString dbs = folder->file(u"DBS"_s);
        const QFile::Permissions was = QFile::permissions(dbs);
        ASSERT_TRUE(QFile::setPermissions(dbs, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));
        msg.expect(u"MsgWarn"_s, u"데이터베이스 파일에 쓸 수 없어 열지 않았습니다."_s);
        EXPECT_EQ(tool.run({u"SERVERUP"_s}), 1);
        msg.expect(u"MsgWarn"_s, u"데이터베이스 파일에 쓸 수 없어 열지 않았습니다."_s);
        EXPECT_EQ(tool.run({u"UNZIP"_s}), 1);
        ASSERT_TRUE(QFile::setPermissions(dbs, was));
    }
    for (const MsgBoxCall &box : msg.boxes().mid(1))
        EXPECT_TRUE(box.title == u"데이터 백업"_s || box.title == u"데이터 복구"_s) << box.title.toStdString();
    EXPECT_EQ(QDir(serverFolder()).entryList(QDir::Files), backups) << "no backup made, nothing kept";
    EXPECT_EQ(fileBytes(live()), before) << "nothing restored";
}

TEST_F(BackupToolTest, RefusesToBackUpADamagedDatabase)
{
    // The top page of the customer table overwritten.
    addCustomers(QStringList(400, u"손상될 고객 이름이 조금 긴 편입니다"_s));
    int root = 0;
    int pageSize = 0;
    {
        Direct d(live());
        root = d.scalar(u"SELECT rootpage FROM sqlite_master WHERE name = ?"_s, {u"고객"_s}).toInt();
        pageSize = d.scalar(u"PRAGMA page_size"_s).toInt();
    }
    ASSERT_GT(root, 1);
    ASSERT_GT(pageSize, 0);
    QByteArray bytes = fileBytes(live());
    for (qsizetype i = qsizetype(root - 1) * pageSize; i < qsizetype(root) * pageSize; ++i)
        bytes[i] = char(0xA5);
    ASSERT_TRUE(writeBytes(live(), bytes));

    BackupTool tool(ui);
    msg.expect(u"MsgWarn"_s, u"백업"_s);
    EXPECT_FALSE(tool.backUp(BackupTool::Mode::Server));
    EXPECT_TRUE(QDir(serverFolder()).entryList({u"*.nbk"_s}, QDir::Files).isEmpty());
}

// ---- waiting for the program --------------------------------------------------

TEST_F(BackupToolTest, WaitsUntilTheProgramHasClosed)
{
    auto program = std::make_unique<QLockFile>(SingleCopyLockPath());
    ASSERT_TRUE(program->tryLock(0));

    // Still running when the wait is over: nothing is done.
    BackupTool tool(ui);
    tool.setProgramWaitMs(300);
    msg.expect(u"MsgWarn"_s, u"누리빗 프로그램이 아직 실행 중입니다."_s);
    EXPECT_FALSE(tool.backUp(BackupTool::Mode::Server));
    EXPECT_FALSE(QFileInfo::exists(serverFolder()));
    EXPECT_TRUE(steps.contains(u"누리빗 프로그램이 종료되기를 기다리는 중입니다..."_s));

    // The program closes while the tool waits; from then on the tool holds
    // the lock, so the program cannot start in the middle of the work.
    tool.setProgramWaitMs(60000);
    int ticks = 0;
    onProgress = [&](const QString &step) {
        if (step.contains(u"기다리는"_s) && ++ticks == 2)
            program.reset();
    };
    bool lockedDuringWork = false;
    QTemporaryDir target;
    ui.chooseFolder = [&](const QString &) {
        QLockFile secondStart(SingleCopyLockPath());
        lockedDuringWork = !secondStart.tryLock(0);
        return target.path();
    };
    BackupTool waiting(ui);
    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
    EXPECT_TRUE(waiting.backUp(BackupTool::Mode::HardDisk));
    EXPECT_GE(ticks, 2);
    EXPECT_TRUE(lockedDuringWork);

    // And lets go at the end.
    QLockFile nextStart(SingleCopyLockPath());
    EXPECT_TRUE(nextStart.tryLock(0));
}

TEST_F(BackupToolTest, TheWaitShowsItIsWaitingAndCanBeCancelled)
{
    QLockFile program(SingleCopyLockPath());
    ASSERT_TRUE(program.tryLock(0));
    int asked = 0;
    ui.cancelled = [&asked] { return ++asked == 2; };
    BackupTool tool(ui);
    QElapsedTimer took;
    took.start();
    // Cancelled: nothing is done and nothing is said.
    EXPECT_FALSE(tool.backUp(BackupTool::Mode::Server));
    EXPECT_LT(took.elapsed(), 20000) << "the cancel ends the wait, not the time";
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFileInfo::exists(serverFolder()));
    EXPECT_EQ(doneCalls, 1) << "the waiting window goes";
    ASSERT_FALSE(percents.isEmpty());
    for (int i = 0; i < percents.size(); ++i) {
        EXPECT_EQ(steps[i], u"누리빗 프로그램이 종료되기를 기다리는 중입니다..."_s);
        EXPECT_EQ(percents[i], BackupToolUi::kWaiting) << "a wait has no percentage";
    }

    // The same for a restore.
    asked = 0;
    EXPECT_FALSE(tool.restore());
    EXPECT_EQ(asked, 2);
}

TEST(BackupToolWindow, WaitingMovesAndCancelsThenStepsShowTheirPercent)
{
    BackupToolUi ui = BackupToolUi::desktop();
    const QString waiting = u"누리빗 프로그램이 종료되기를 기다리는 중입니다..."_s;
    ui.progress(BackupToolUi::kWaiting, waiting);
    QProgressDialog *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible())
            window = d;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->labelText(), waiting);
    EXPECT_EQ(window->maximum(), 0) << "a busy bar, not 0 %";
    auto *cancel = window->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_FALSE(ui.cancelled());
    cancel->click();
    EXPECT_TRUE(ui.cancelled());
    ui.done();

    // The window of a new run: a step with a measure has no cancel button.
    ui = BackupToolUi::desktop();
    ui.progress(20, u"데이터베이스를 복사하는 중입니다..."_s);
    window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible())
            window = d;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->maximum(), 100);
    EXPECT_EQ(window->value(), 20);
    EXPECT_EQ(window->findChild<QPushButton *>(), nullptr);
    EXPECT_FALSE(ui.cancelled());
    ui.done();
}

TEST_F(BackupToolTest, TakesOverTheLockOfAProgramThatDied)
{
    ASSERT_TRUE(WriteLockOfAKilledCopy(SingleCopyLockPath()));

    BackupTool tool(ui);
    tool.setProgramWaitMs(5000);
    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
    EXPECT_TRUE(tool.backUp(BackupTool::Mode::Server));
}

// ---- backup under load, restore -------------------------------------------------

TEST_F(BackupToolTest, BackupWhileAnotherProcessWritesRestoresEveryCommittedRow)
{
    // Enough data that the copy takes a while.
    {
        Direct d(live());
        ASSERT_TRUE(d.exec(u"BEGIN"_s));
        for (int i = 0; i < 20000; ++i)
            ASSERT_TRUE(d.exec(u"INSERT INTO 고객 (고객명, 메모) VALUES (?, ?)"_s,
                               {u"기존"_s + QString::number(i), QString(200, u'메')}));
        ASSERT_TRUE(d.exec(u"COMMIT"_s));
    }

    QTemporaryDir work;
    const QString stopFile = work.filePath(u"stop"_s);
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"NB_WRITER_DB"_s, live());
    env.insert(u"NB_WRITER_STOP"_s, stopFile);
    writer.setProcessEnvironment(env);
    writer.setProgram(QCoreApplication::applicationFilePath());
    writer.setArguments({u"--gtest_filter=BackupWriterProcess.DISABLED_Run"_s, u"--gtest_also_run_disabled_tests"_s});
    writer.start();
    ASSERT_TRUE(writer.waitForStarted());

    QSet<qlonglong> committed;
    QByteArray pending;
    auto readCommits = [&] {
        pending += writer.readAllStandardOutput();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(nl).trimmed();
            pending.remove(0, nl + 1);
            if (line.startsWith("committed "))
                committed.insert(line.mid(10).toLongLong());
        }
    };
    QDeadlineTimer deadline(60000);
    while (committed.size() < 50 && !deadline.hasExpired() && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(100);
        readCommits();
    }
    ASSERT_GE(committed.size(), 50) << writer.readAllStandardError().toStdString();

    // Every commit reported so far happened before the backup began.
    const QSet<qlonglong> beforeBackup = committed;
    BackupTool tool(ui);
    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
    QString backup;
    ASSERT_TRUE(tool.backUp(BackupTool::Mode::Server, &backup));

    // A row certainly committed after the backup was made.
    {
        Direct after(live());
        ASSERT_TRUE(after.exec(u"INSERT INTO 고객 (고객명) VALUES (?)"_s, {u"백업 뒤 고객"_s}));
    }
    // The writer was still at work after the backup.
    const int afterBackup = committed.size();
    deadline.setRemainingTime(60000);
    while (committed.size() < afterBackup + 20 && !deadline.hasExpired() && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(100);
        readCommits();
    }
    EXPECT_GE(committed.size(), afterBackup + 20);
    ASSERT_TRUE(writeBytes(stopFile, "stop"));
    ASSERT_TRUE(writer.waitForFinished(60000));
    readCommits();
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();

    // Restore that backup over the database the writer has grown further.
    chosenFile = backup;
    msg.expect(u"MsgYesNo"_s, u"선택한 백업으로 현재 데이터를 바꿉니다.\r\n백업 일시 : 2026-03-15 10:30:00"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"데이터 복구가 완료되었습니다."_s);
    QString kept;
    ASSERT_TRUE(tool.restore(&kept));

    Direct d(live());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.column(u"PRAGMA integrity_check"_s), QStringList{u"ok"_s});
    QSet<qlonglong> restored;
    {
        QSqlQuery q(d.db());
        ASSERT_TRUE(q.exec(u"SELECT 고객코드 FROM 고객 WHERE 고객명 LIKE '쓰기%'"_s));
        while (q.next())
            restored.insert(q.value(0).toLongLong());
    }
    for (qlonglong code : beforeBackup)
        EXPECT_TRUE(restored.contains(code)) << "customer " << code << " was committed before the backup";
    EXPECT_LE(restored.size(), committed.size());
    EXPECT_EQ(d.scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객명 = ?"_s, {u"백업 뒤 고객"_s}).toInt(), 0)
        << "what was committed after the backup is not in it";
    EXPECT_EQ(d.scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객명 LIKE '기존%'"_s).toInt(), 20000);
    // No transaction was caught half-way: every customer of the writer has
    // exactly its one sale line.
    EXPECT_EQ(d.scalar(u"SELECT COUNT(*) FROM 고객 c WHERE c.고객명 LIKE '쓰기%' AND "
                       u"(SELECT COUNT(*) FROM 매출 s WHERE s.고객코드 = c.고객코드 AND s.합계금액 = c.현재미수금) <> 1"_s)
                  .toInt(),
              0);
    EXPECT_EQ(d.scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(), restored.size());

    // The database the restore replaced was kept, with every later commit.
    BackupArchive::Description keptDescription;
    QByteArray keptBytes;
    QString error;
    ASSERT_TRUE(BackupArchive::read(kept, &keptDescription, &keptBytes, &error)) << error.toStdString();
    EXPECT_EQ(keptDescription.kind, u"before-restore"_s);
    ASSERT_TRUE(writeBytes(work.filePath(u"kept.db"_s), keptBytes));
    Direct k(work.filePath(u"kept.db"_s));
    EXPECT_EQ(k.scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객명 LIKE '쓰기%'"_s).toInt(), committed.size());
    EXPECT_EQ(k.scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객명 = ?"_s, {u"백업 뒤 고객"_s}).toInt(), 1);
}

TEST_F(BackupToolTest, RestorePutsTheBackupInPlaceAndKeepsWhatItReplaced)
{
    addCustomers({u"백업 전 고객"_s});
    const QString backup = serverBackup();
    addCustomers({u"백업 후 고객"_s});

    chosenFile = backup;
    BackupTool tool(ui);
    msg.expect(u"MsgYesNo"_s, u"바꾸기 전의 데이터는 따로 보관합니다."_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"바꾸기 전의 데이터는 다음 파일에 보관했습니다.\r\n"_s + serverFolder()
                                 + u"/dbMain_20260315_103000_복구전.nbk"_s);
    ASSERT_EQ(tool.run({u"UNZIP"_s}), 0);

    EXPECT_EQ(customerNames(live()), QStringList{u"백업 전 고객"_s});
    EXPECT_EQ(QFile::permissions(live()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // The program opens it with this installation's password.
    ASSERT_TRUE(openDatabases());
    RecordsetPtr rs;
    ASSERT_TRUE(OpenAdoRecordset(g_cnMain, rs, u"SELECT COUNT(*) FROM 고객"_s));
    EXPECT_EQ(rs->value(0).toInt(), 1);
    CloseAdoObject(rs);
    closeDatabases();

    // The kept copy undoes the restore.
    ASSERT_EQ(keptFiles().size(), 1);
    chosenFile = serverFolder() + u'/' + keptFiles()[0];
    msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"데이터 복구가 완료되었습니다."_s);
    ASSERT_TRUE(tool.restore());
    EXPECT_EQ(customerNames(live()), (QStringList{u"백업 전 고객"_s, u"백업 후 고객"_s}));
}

// The whole database comes back, the passwords and rights kept in it
// included, and the question says so before the owner answers it: a restore
// of a backup made before the administrator password was changed takes the
// old password back.
TEST_F(BackupToolTest, TheRestoreQuestionSaysThePasswordsAndRightsOfTheBackupComeBack)
{
    auto setShopSecurity = [this](const QString &login, const QString &admin, int right) {
        Direct d(live());
        ASSERT_TRUE(d.exec(u"DELETE FROM 환경설정 WHERE 구분 IN (?, ?)"_s, {kLoginPasswordKey, kAdminPasswordKey}));
        ASSERT_TRUE(d.exec(u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?), (?, ?)"_s,
                           {kLoginPasswordKey, login, kAdminPasswordKey, admin}));
        ASSERT_TRUE(d.exec(u"DELETE FROM 보안설정 WHERE 폼이름 = ?"_s, {u"FrmClient"_s}));
        ASSERT_TRUE(d.exec(u"INSERT INTO 보안설정 (폼이름, 폼설명, 사용권한, 메모) VALUES (?, ?, ?, '')"_s,
                           {u"FrmClient"_s, u"고객/매입처 관리"_s, right}));
    };
    auto shopSecurity = [this] {
        Direct d(live());
        return QStringList{
            d.scalar(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {kLoginPasswordKey}).toString(),
            d.scalar(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {kAdminPasswordKey}).toString(),
            d.scalar(u"SELECT 사용권한 FROM 보안설정 WHERE 폼이름 = ?"_s, {u"FrmClient"_s}).toString()};
    };
    ASSERT_NO_FATAL_FAILURE(setShopSecurity(u"login-then"_s, u"admin-then"_s, 1));
    const QString backup = serverBackup();
    ASSERT_NO_FATAL_FAILURE(setShopSecurity(u"login-now"_s, u"admin-now"_s, 0));

    chosenFile = backup;
    BackupTool tool(ui);
    msg.clear();
    msg.expect(u"MsgYesNo"_s, u"로그인 암호, 관리자 암호와 사용 권한 설정도 백업할 때의 것으로 돌아갑니다."_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"데이터 복구가 완료되었습니다."_s);
    ASSERT_TRUE(tool.restore());
    ASSERT_EQ(msg.boxes().size(), 2);
    EXPECT_TRUE(msg.boxes()[0].text.startsWith(u"선택한 백업으로 현재 데이터를 바꿉니다."_s));
    EXPECT_TRUE(msg.boxes()[0].text.endsWith(u"계속하시겠습니까?"_s));
    EXPECT_EQ(shopSecurity(), (QStringList{u"login-then"_s, u"admin-then"_s, u"1"_s}))
        << "the backup's passwords and rights are back";
}

TEST_F(BackupToolTest, RestoreAnsweredNoOrCancelledChangesNothing)
{
    const QString backup = serverBackup();
    addCustomers({u"그대로 남을 고객"_s});
    const QByteArray before = fileBytes(live());

    BackupTool tool(ui);
    chosenFile = backup;
    msg.expect(u"MsgYesNo"_s, u"선택한 백업으로 현재 데이터를 바꿉니다."_s, vbNo);
    EXPECT_FALSE(tool.restore());
    chosenFile.clear();
    EXPECT_EQ(tool.run({u"UNZIP"_s}), 1);

    EXPECT_EQ(fileBytes(live()), before);
    EXPECT_TRUE(keptFiles().isEmpty());
}

TEST_F(BackupToolTest, RestoresAnOlderSchemaForTheProgramToUpgrade)
{
    QTemporaryDir work;
    const QString old = work.filePath(u"old.db"_s);
    ASSERT_EQ(DatabaseSnapshot::take(live(), old, 1000), DatabaseSnapshot::Taken);
    {
        Direct d(old);
        ASSERT_TRUE(d.exec(u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = ?"_s, {u"1"_s, u"DBVer"_s}));
        ASSERT_TRUE(d.exec(u"INSERT INTO 고객 (고객명) VALUES (?)"_s, {u"작년 고객"_s}));
    }
    chosenFile = work.filePath(u"old.nbk"_s);
    ASSERT_TRUE(packFile(old, chosenFile, 1));

    BackupTool tool(ui);
    msg.expect(u"MsgYesNo"_s, u"백업 일시 : 2026-03-14 09:00:00"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"데이터 복구가 완료되었습니다."_s);
    ASSERT_TRUE(tool.restore());
    Direct d(live());
    EXPECT_EQ(d.scalar(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {u"DBVer"_s}).toString(), u"1"_s);
}

TEST_F(BackupToolTest, DamagedOrForeignBackupsAreRefusedAndTheDatabaseLeftAsItWas)
{
    addCustomers({u"지켜야 할 고객"_s});
    const QString good = serverBackup();
    const QByteArray goodBytes = fileBytes(good);
    QTemporaryDir work;

    // Databases to pack for the cases that need one.
    const QString copy = work.filePath(u"copy.db"_s);
    ASSERT_EQ(DatabaseSnapshot::take(live(), copy, 1000), DatabaseSnapshot::Taken);
    auto variant = [&](const QString &name, const std::function<void(Direct &)> &change) {
        const QString file = work.filePath(name);
        QFile::copy(copy, file);
        {
            Direct d(file);
            change(d);
        }
        return file;
    };
    const QString newer = variant(u"newer.db"_s, [](Direct &d) {
        d.exec(u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = ?"_s, {QString::number(kCurrentSchemaVersion + 1), u"DBVer"_s});
    });
    const QString notOurs = variant(u"other.db"_s, [](Direct &d) { d.exec(u"DROP TABLE 환경설정"_s); });
    // Tables of the schema missing at the version the file states.
    const QString onlyOptions = variant(u"options.db"_s, [](Direct &d) {
        d.exec(u"PRAGMA foreign_keys = OFF"_s);
        for (const QString &table : Schema::mainTablesAt(kCurrentSchemaVersion) + QStringList{u"접속암호"_s}) {
            if (table != u"환경설정"_s) {
                EXPECT_TRUE(d.exec(u"DROP TABLE "_s + table)) << table.toStdString();
            }
        }
    });
    const QString noSales = variant(u"nosales.db"_s, [](Direct &d) {
        d.exec(u"PRAGMA foreign_keys = OFF"_s);
        EXPECT_TRUE(d.exec(u"DROP TABLE 매출"_s));
    });
    const QString v1NoCategories = variant(u"v1-nocategories.db"_s, [](Direct &d) {
        d.exec(u"PRAGMA foreign_keys = OFF"_s);
        EXPECT_TRUE(d.exec(u"DROP TABLE 매출구분"_s));
        EXPECT_TRUE(d.exec(u"UPDATE 환경설정 SET 설정값 = '1' WHERE 구분 = 'DBVer'"_s));
    });
    const QString foreign = work.filePath(u"foreign.db"_s);
    ASSERT_TRUE(Schema::createMainDatabase(foreign, u"다른 가게의 암호"_s));
    QByteArray broken = fileBytes(copy);
    for (int i = 4096 * 2 + 200; i < 4096 * 3; ++i)
        broken[i] = char(i * 7);
    const QString corrupt = work.filePath(u"corrupt.db"_s);
    ASSERT_TRUE(writeBytes(corrupt, broken));

    auto packed = [&](const QString &db, int version) {
        const QString file = work.filePath(QFileInfo(db).completeBaseName() + u".nbk"_s);
        EXPECT_TRUE(packFile(db, file, version));
        return file;
    };
    auto raw = [&](const QString &name, const QByteArray &bytes) {
        const QString file = work.filePath(name);
        EXPECT_TRUE(writeBytes(file, bytes));
        return file;
    };
    QByteArray garbled = goodBytes;
    garbled[garbled.size() / 2] = char(garbled[garbled.size() / 2] ^ 0x5A);
    QByteArray badHeader = goodBytes;
    badHeader[12] = '#';
    const QString textInside = work.filePath(u"text.nbk"_s);
    ASSERT_TRUE(packBackup(textInside, "이것은 데이터베이스가 아닙니다", 0, false));

    const struct {
        const char *what;
        QString file;
        QString message;
    } cases[] = {
        {"truncated", raw(u"half.nbk"_s, goodBytes.left(goodBytes.size() / 2)), u"백업 파일이 손상되었습니다."_s},
        {"a byte changed", raw(u"garbled.nbk"_s, garbled), u"백업 파일이 손상되었습니다."_s},
        {"description damaged", raw(u"header.nbk"_s, badHeader), u"백업 파일이 손상되었습니다."_s},
        {"only the front", raw(u"front.nbk"_s, goodBytes.left(8)), u"누리빗 백업 파일이 아닙니다."_s},
        {"no backup file", raw(u"plain.nbk"_s, "SQLite format 3"), u"누리빗 백업 파일이 아닙니다."_s},
        {"empty file", raw(u"empty.nbk"_s, QByteArray()), u"누리빗 백업 파일이 아닙니다."_s},
        {"missing file", work.filePath(u"없음.nbk"_s), u"백업 파일을 열 수 없습니다."_s},
        {"newer schema", packed(newer, kCurrentSchemaVersion + 1), u"새로운 버전의 데이터베이스"_s},
        {"description disagrees on the version", packed(copy, kCurrentSchemaVersion - 1), u"백업 파일이 손상되었습니다."_s},
        {"not our database", packed(notOurs, kCurrentSchemaVersion), u"누리빗 데이터베이스가 아닙니다."_s},
        {"only the options table, at the current version", packed(onlyOptions, kCurrentSchemaVersion),
         u"누리빗 데이터베이스가 아닙니다."_s},
        {"the sales table missing", packed(noSales, kCurrentSchemaVersion), u"없는 테이블: 매출"_s},
        {"version 1 without its sale categories", packed(v1NoCategories, 1), u"없는 테이블: 매출구분"_s},
        {"another installation", packed(foreign, kCurrentSchemaVersion), u"이 컴퓨터의 암호로 열 수 없습니다."_s},
        {"pages damaged inside", packed(corrupt, kCurrentSchemaVersion), u"데이터베이스가 손상되었습니다"_s},
        {"no database inside", textInside, u"데이터베이스"_s},
    };

    const QByteArray before = fileBytes(live());
    BackupTool tool(ui);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        chosenFile = c.file;
        msg.expect(u"MsgWarn"_s, c.message);
        EXPECT_FALSE(tool.restore());
        ASSERT_EQ(msg.pending(), 0) << "expected: " << c.message.toStdString() << " got: "
                                    << msg.boxes().last().text.toStdString();
        EXPECT_TRUE(msg.boxes().last().text.endsWith(u"현재 데이터는 바뀌지 않았습니다."_s));
        EXPECT_EQ(fileBytes(live()), before) << "the database is byte for byte as it was";
        EXPECT_TRUE(keptFiles().isEmpty());
    }
}

TEST_F(BackupToolTest, WriterOnAnotherWorkstationIsToldToRestartAfterARestore)
{
    const QString backup = serverBackup();
    // The other workstation's program has the database open and idle.
    ASSERT_TRUE(openDatabases());
    ASSERT_TRUE(ExecSql(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES (?)"_s, {u"복구 전"_s}));

    chosenFile = backup;
    BackupTool tool(ui);
    msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"데이터 복구가 완료되었습니다."_s);
    ASSERT_TRUE(tool.restore());

    ErrInfo err;
    EXPECT_FALSE(ExecSql(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES (?)"_s, {u"복구 후"_s}, &err));
    EXPECT_EQ(err.number, 1032);
    EXPECT_EQ(err.description, u"데이터가 복구되어 데이터베이스가 바뀌었습니다. 프로그램을 다시 시작하십시오."_s);
    closeDatabases();
    EXPECT_TRUE(customerNames(live()).isEmpty()) << "nothing reached the restored database";
}

TEST_F(BackupToolTest, RestoreReplacesAMissingOrUnreadableDatabase)
{
    addCustomers({u"살려낼 고객"_s});
    const QString backup = serverBackup();
    chosenFile = backup;
    BackupTool tool(ui);

    // Lost: nothing to keep, the backup is simply put in place.
    ASSERT_TRUE(QFile::remove(live()));
    msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"데이터 복구가 완료되었습니다."_s);
    QString kept = u"not set"_s;
    ASSERT_TRUE(tool.restore(&kept));
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_FALSE(msg.boxes().last().text.contains(u"보관했습니다"_s));
    EXPECT_EQ(customerNames(live()), QStringList{u"살려낼 고객"_s});

    // Garbage in its place: kept as it was, for whoever wants to look at it.
    const QByteArray garbage(8192, 'x');
    ASSERT_TRUE(writeBytes(live(), garbage));
    msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"_복구전_손상.nbk"_s);
    ASSERT_TRUE(tool.restore(&kept));
    EXPECT_EQ(customerNames(live()), QStringList{u"살려낼 고객"_s});
    BackupArchive::Description d;
    QByteArray bytes;
    ASSERT_TRUE(BackupArchive::read(kept, &d, &bytes, nullptr));
    EXPECT_EQ(bytes, garbage);
}

// ---- the swap itself ----------------------------------------------------------

TEST_F(BackupToolTest, SwapRefusesWhenSomebodyCommittedAfterTheKeptCopy)
{
    QTemporaryDir work;
    DatabaseSwap swap(live(), 1000);
    ASSERT_EQ(swap.keepCopy(work.filePath(u"kept.db"_s), nullptr), DatabaseSnapshot::Taken);
    addCustomers({u"그 사이에 온 고객"_s});
    const QByteArray before = fileBytes(live());
    QString error;
    EXPECT_EQ(swap.replace(fileBytes(work.filePath(u"kept.db"_s)), &error), DatabaseSwap::Changed);
    EXPECT_EQ(fileBytes(live()), before);
    EXPECT_EQ(customerNames(live()), QStringList{u"그 사이에 온 고객"_s});
}

TEST_F(BackupToolTest, SwapWaitsForNoOneAndRefusesWhileAnotherHoldsAWriteLock)
{
    QTemporaryDir work;
    const QString replacement = work.filePath(u"new.db"_s);
    addCustomers({u"새 고객"_s});
    ASSERT_EQ(DatabaseSnapshot::take(live(), replacement, 1000), DatabaseSnapshot::Taken);
    Direct other(live());
    ASSERT_TRUE(other.exec(u"DELETE FROM 고객"_s));

    DatabaseSwap swap(live(), 200);
    ASSERT_EQ(swap.keepCopy(work.filePath(u"kept.db"_s), nullptr), DatabaseSnapshot::Taken);
    ASSERT_TRUE(other.exec(u"BEGIN IMMEDIATE"_s));
    QString error;
    EXPECT_EQ(swap.replace(fileBytes(replacement), &error), DatabaseSwap::Busy);
    ASSERT_TRUE(other.exec(u"ROLLBACK"_s));
    EXPECT_TRUE(customerNames(live()).isEmpty());

    // Unlocked: the swap goes through, and a connection that was open on the
    // old file before sees the new one once it opens again.
    DatabaseSwap again(live(), 200);
    ASSERT_EQ(again.keepCopy(work.filePath(u"kept2.db"_s), nullptr), DatabaseSnapshot::Taken);
    EXPECT_EQ(again.replace(fileBytes(replacement), &error), DatabaseSwap::Swapped) << error.toStdString();
    EXPECT_EQ(customerNames(live()), QStringList{u"새 고객"_s});
}

TEST_F(BackupToolTest, SnapshotNeverWritesOverAnExistingFile)
{
    QTemporaryDir work;
    const QString target = work.filePath(u"there.db"_s);
    ASSERT_TRUE(writeBytes(target, "someone else's file"));
    QString text;
    EXPECT_EQ(DatabaseSnapshot::take(live(), target, 1000, &text), DatabaseSnapshot::Failed);
    EXPECT_EQ(fileBytes(target), "someone else's file"_ba);
    EXPECT_EQ(DatabaseSnapshot::take(work.filePath(u"없는.db"_s), work.filePath(u"out.db"_s), 1000),
              DatabaseSnapshot::Missing);
    EXPECT_FALSE(QFileInfo::exists(work.filePath(u"out.db"_s)));
}

TEST_F(BackupToolTest, ArchiveKeepsBytesAndDescriptionExactly)
{
    QByteArray data;
    for (int i = 0; i < 100000; ++i)
        data.append(char(i % 251));
    BackupArchive::Description d;
    d.kind = u"server"_s;
    d.created = u"2026-03-15 10:30:00"_s;
    d.database = u"dbMain.db"_s;
    d.schemaVersion = 2;
    QTemporaryDir work;
    const QString file = work.filePath(u"a.nbk"_s);
    QString error;
    ASSERT_TRUE(BackupArchive::write(file, data, d, &error));
    EXPECT_LT(QFileInfo(file).size(), data.size()) << "stored compressed";
    const QByteArray raw = fileBytes(file);
    EXPECT_TRUE(raw.startsWith("NBKP\x00\x01"_ba));

    BackupArchive::Description back;
    QByteArray bytes;
    ASSERT_TRUE(BackupArchive::read(file, &back, &bytes, &error)) << error.toStdString();
    EXPECT_EQ(bytes, data);
    EXPECT_EQ(back.kind, d.kind);
    EXPECT_EQ(back.created, d.created);
    EXPECT_EQ(back.database, d.database);
    EXPECT_EQ(back.schemaVersion, 2);
    EXPECT_EQ(back.size, data.size());
    EXPECT_EQ(back.sha256, BackupArchive::sha256Hex(data));
    // Without an engine the payload is the database file, as in every
    // backup made before the server's; the description does not name one.
    EXPECT_FALSE(back.isServerDump());
    EXPECT_FALSE(raw.contains("engine"));

    // A server dump says so, and nothing else may stand there.
    const QString dump = work.filePath(u"dump.nbk"_s);
    d.engine = BackupArchive::kServerEngine;
    ASSERT_TRUE(BackupArchive::write(dump, data, d, &error));
    ASSERT_TRUE(BackupArchive::read(dump, &back, &bytes, &error)) << error.toStdString();
    EXPECT_TRUE(back.isServerDump());
    EXPECT_EQ(bytes, data);
    QByteArray otherEngine = fileBytes(dump);
    otherEngine.replace("\"engine\":\"server\"", "\"engine\":\"oracle\"");
    ASSERT_TRUE(writeBytes(dump, otherEngine));
    EXPECT_FALSE(BackupArchive::read(dump, &back, &bytes, &error));
    EXPECT_EQ(error, u"백업 파일이 손상되었습니다."_s);

    // A newer format is told apart from damage.
    QByteArray newer = raw;
    newer[5] = 2;
    ASSERT_TRUE(writeBytes(file, newer));
    EXPECT_FALSE(BackupArchive::read(file, &back, &bytes, &error));
    EXPECT_EQ(error, u"이 프로그램보다 새로운 형식의 백업 파일입니다."_s);
}

// ---- installation ---------------------------------------------------------------

TEST(BackupToolInstall, SetupToolPutsTheBackupProgramInTheProgramFolder)
{
    const QString backup = BuiltProgram(u"데이터압축"_s);
    const QString setupTool = BuiltProgram(u"nuribit-setup"_s);
    ASSERT_FALSE(backup.isEmpty() || setupTool.isEmpty());
    QTemporaryDir dir;
    const QString target = dir.path() + u"/prog"_s;
    QProcess setup;
    setup.start(setupTool, {target});
    ASSERT_TRUE(setup.waitForStarted());
    ASSERT_TRUE(setup.waitForFinished(60000));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    const QFileInfo tool(target + u"/데이터압축"_s);
    ASSERT_TRUE(tool.isFile());
    EXPECT_TRUE(tool.isExecutable());
    EXPECT_EQ(tool.size(), QFileInfo(backup).size());
}
