// Start-up and shutdown: each way a start can fail, and a normal start.

#include "app/modStartup.h"
#include "counter/FrmMain.h"
#include "platform/FileSystemType.h"
#include "platform/InstalledFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "records/ServerPlace.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modDBUpgrade.h"
#include "records/modOption.h"
#include "records/modReportDB.h"
#include "records/modSchema.h"
#include "screenkit/HCText.h"
#include "shell/FrmInitMsg.h"
#include "shell/Globals.h"
#include "shell/PrintShopName.h"
#include "shell/modBackUp.h"
#include "shell/modMain.h"
#include "shell/modOptions.h"
#include "tests/testkit/UpgradeFixtures.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/NoPermissionOverride.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ServerTestCluster.h"
#include "tools/ClientFolderSetup.h"
#include "tools/ProgramFolderSetup.h"

#include "tools/backup/ProgramExitWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest/QTest>
#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class Startup : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        SetFirstRunDialog({});
    }
    void TearDown() override
    {
        delete m_main.data();
        // A main window a start closed and returned no longer (a restore
        // begun from it) waits for its deferred deletion: it goes now, so
        // that it cannot wake in a later test's event loop.
        QList<QPointer<FrmMain>> leftOver;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<FrmMain *>(w))
                leftOver << main;
        for (const QPointer<FrmMain> &main : leftOver)
            delete main.data();
        lock.reset();
        SetFirstRunDialog({});
        ProgramTest::TearDown();
    }

    // Runs the start-up with the notice switched off unless asked for. When
    // the start gets as far as the login, Enter logs in (no login password
    // is set) and afterNotice, when given, handles the notice.
    FrmMain *start(bool withNotice = false, bool reachesLogin = true,
                   std::function<void(QWidget *)> afterLogin = {})
    {
        if (!withNotice)
            SaveAppSetting(u"NoMsg"_s, u"1"_s);
        if (reachesLogin) {
            OnNextModal([afterLogin](QWidget *w) {
                EXPECT_EQ(w->objectName(), u"FrmLogin"_s);
                if (afterLogin)
                    OnNextModal(afterLogin);
                QTest::keyClick(w->findChild<QLineEdit *>(u"txtPass"_s), Qt::Key_Return);
            });
        }
        m_main = RunStartup(lock);
        return m_main;
    }

    // The start fails with exactly one box of this routine, title and first line.
    void expectFailure(const QString &routine, const QString &title, const QString &firstLine)
    {
        EXPECT_EQ(start(false, false), nullptr);
        const QList<MsgBoxCall> boxes = msg.boxes();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes[0].routine, routine);
        EXPECT_EQ(boxes[0].title, title);
        EXPECT_TRUE(boxes[0].text.startsWith(firstLine)) << boxes[0].text.toStdString();
    }

    std::unique_ptr<QLockFile> lock;
    QPointer<FrmMain> m_main;
};

QByteArray fileBytes(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Gives the root page of an index that nothing at start reads a page type
// the engine does not know: every read at start works, the quick check fails.
void damageAnIndexPage(const QString &file)
{
    int page = 0;
    int pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"damage"_s);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"SELECT rootpage FROM sqlite_master WHERE name = '매입_상품코드'"_s) && q.next());
        page = q.value(0).toInt();
        ASSERT_TRUE(q.exec(u"PRAGMA page_size"_s) && q.next());
        pageSize = q.value(0).toInt();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"damage"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
    ASSERT_EQ(f.write("\x77", 1), 1);
}

const QString kDamaged = u"데이터베이스 파일이 손상되었습니다.\r\n데이터베이스가 손상되었습니다. (무결성 검사 실패)"_s;

} // namespace

TEST_F(Startup, DamagedPagesAreToldWithTheRestoreAndNothingIsWrittenIntoThem)
{
    const struct {
        const char *what;
        int restoreAnswer;
    } cases[] = {{"goes on without writing", vbNo}, {"restores", vbYes}};
    // A shop that has started before: its options are stored.
    ASSERT_TRUE(openDatabases());
    ASSERT_TRUE(ReadOptions());
    closeDatabases();
    damageAnIndexPage(folder->mainDatabase());
    QFile tool(BackUpToolPath());
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        msg.clear();
        ResetBackUpStarted();
        LaunchRecorder launches;
        const bool restores = c.restoreAnswer == vbYes;
        if (restores) {
            // An option this start stores: that write waits for the check,
            // so the damage is told before the login.
            QSqlDatabase db = otherWorkstation();
            ASSERT_TRUE(QSqlQuery(db).exec(u"DELETE FROM 환경설정 WHERE 구분 = '포인트사용값'"_s));
        }
        const QByteArray before = fileBytes(folder->mainDatabase());
        msg.expect(u"MsgYesNo"_s, kDamaged, c.restoreAnswer);
        if (restores)
            msg.expect(u"MsgYesNo"_s, u"안전한 복구를 위하여"_s, vbYes);
        SaveAppSetting(u"NoMsg"_s, u"1"_s);
        if (!restores) {
            // Nothing at this start writes: the check ends while the login
            // window is up, and its damage is told at once, over the login.
            OnNextModal([this](QWidget *login) {
                EXPECT_EQ(login->objectName(), u"FrmLogin"_s);
                EXPECT_TRUE(WaitFor([this] { return !msg.boxes().isEmpty(); })) << "told while the login is open";
                QTest::keyClick(login->findChild<QLineEdit *>(u"txtPass"_s), Qt::Key_Return);
            });
        }
        // A restore started during the start ends it.
        QPointer<FrmMain> main = start(false, false);
        ASSERT_EQ(msg.pending(), 0);
        EXPECT_TRUE(msg.boxes()[0].text.contains(u"Page "_s)) << "the engine's findings are shown";
        EXPECT_EQ(msg.boxes()[0].title, u"데이터베이스 손상"_s);

        if (c.restoreAnswer == vbNo) {
            ASSERT_FALSE(main.isNull());
            EXPECT_EQ(MainPageCheckOutcome(), BackgroundPageCheck::Outcome::Damaged);
            ErrInfo err;
            EXPECT_FALSE(ExecSql(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES (?)"_s, {u"새 고객"_s}, &err));
            EXPECT_TRUE(err.description.startsWith(u"데이터베이스가 손상되어 저장하지 않았습니다."_s))
                << err.description.toStdString();
            delete main.data();
        } else {
            ASSERT_EQ(launches.requests().size(), 1);
            EXPECT_EQ(launches.requests()[0].arguments, QStringList{u"UNZIP"_s});
            EXPECT_TRUE(main.isNull() || !main->isVisible());
            delete main.data();
        }
        EXPECT_FALSE(g_cnMain.isValid());
        EXPECT_EQ(fileBytes(folder->mainDatabase()), before) << "nothing was written into the damaged file";
    }
    ResetBackUpStarted();
}

// A first start stores the options the database lacks: on a damaged file
// that write waits for the page check, which fails, so the damage is told
// at once, before the login, and nothing reaches the file. On a sound file
// the same rows are written once the check has passed.
TEST_F(Startup, OptionRowsOfAFirstStartWaitForThePageCheck)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        msg.clear();
        ASSERT_TRUE(openDatabases());
        {
            QSqlDatabase db = otherWorkstation();
            ASSERT_TRUE(QSqlQuery(db).exec(u"DELETE FROM 환경설정 WHERE 구분 <> 'DBVer'"_s));
        }
        closeDatabases();
        if (damaged)
            damageAnIndexPage(folder->mainDatabase());
        const QByteArray before = fileBytes(folder->mainDatabase());
        if (damaged)
            msg.expect(u"MsgYesNo"_s, kDamaged, vbNo);
        SaveAppSetting(u"NoMsg"_s, u"1"_s);
        OnNextModal([this, damaged](QWidget *login) {
            EXPECT_EQ(login->objectName(), u"FrmLogin"_s);
            EXPECT_EQ(msg.boxes().size(), damaged ? 1 : 0) << "told before the login";
            QTest::keyClick(login->findChild<QLineEdit *>(u"txtPass"_s), Qt::Key_Return);
        });
        QPointer<FrmMain> main = start(false, false);
        ASSERT_FALSE(main.isNull());
        EXPECT_EQ(msg.pending(), 0);
        // Each option that could not be stored is not told again.
        EXPECT_EQ(msg.boxes().size(), damaged ? 1 : 0);
        EXPECT_EQ(g_lPointUseValue, 1) << "the defaults are used";
        const int rows = [] {
            QSqlQuery q(g_cnMain);
            return q.exec(u"SELECT COUNT(*) FROM 환경설정 WHERE 구분 = '포인트사용값'"_s) && q.next() ? q.value(0).toInt() : -1;
        }();
        EXPECT_EQ(rows, damaged ? 0 : 1);
        delete main.data();
        EXPECT_FALSE(g_cnMain.isValid());
        if (damaged)
            EXPECT_EQ(fileBytes(folder->mainDatabase()), before) << "nothing was written into the damaged file";
        else
            EXPECT_NE(fileBytes(folder->mainDatabase()), before);
    }
}

TEST_F(Startup, DamagedOlderDatabaseIsNotUpgraded)
{
    {
        QSqlDatabase db = otherWorkstation();
        ASSERT_TRUE(QSqlQuery(db).exec(u"UPDATE 환경설정 SET 설정값 = '1' WHERE 구분 = 'DBVer'"_s));
    }
    closeDatabases();
    damageAnIndexPage(folder->mainDatabase());
    const QByteArray before = fileBytes(folder->mainDatabase());
    msg.expect(u"MsgYesNo"_s, kDamaged, vbNo);
    EXPECT_EQ(start(false, false), nullptr);
    EXPECT_EQ(msg.boxes().size(), 1) << "no upgrade was announced";
    EXPECT_EQ(fileBytes(folder->mainDatabase()), before);
}

TEST_F(Startup, DamagedDatabaseLackingTheKeptIndexesIsNotIndexed)
{
    {
        // As this version's databases were before the date was added to
        // the index on the sale category.
        QSqlDatabase db = otherWorkstation();
        ASSERT_TRUE(QSqlQuery(db).exec(u"DROP INDEX 매출_판매구분_매출일자"_s));
        ASSERT_TRUE(QSqlQuery(db).exec(u"CREATE INDEX 매출_판매구분 ON 매출 (판매구분)"_s));
    }
    closeDatabases();
    damageAnIndexPage(folder->mainDatabase());
    const QByteArray before = fileBytes(folder->mainDatabase());
    msg.expect(u"MsgYesNo"_s, kDamaged, vbNo);
    EXPECT_EQ(start(false, false), nullptr);
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(fileBytes(folder->mainDatabase()), before) << "no index was made in the damaged file";
}

// Run only as the child process of StaleLockInAFolderThatCannotBeWritten, as
// a user whom the folder's permissions bind.
TEST_F(Startup, DISABLED_StaleLockInAFolderThatCannotBeWrittenChild)
{
    ASSERT_TRUE(WriteLockOfAKilledCopy(SingleCopyLockPath()));
    const QFile::Permissions writable = QFile::permissions(folder->path());
    ASSERT_TRUE(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));

    msg.expect(u"MsgWarn"_s, u"프로그램 폴더에 쓸 수 없어 프로그램을 시작할 수 없습니다."_s);
    EXPECT_EQ(start(false, false), nullptr);
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(msg.boxes()[0].text.contains(SingleCopyLockPath()));
    EXPECT_FALSE(g_cnMain.isValid());

    // The backup program does not wait for a program that is gone.
    ProgramExitWait wait(SingleCopyLockPath());
    EXPECT_FALSE(wait.acquire(2000));
    EXPECT_FALSE(wait.programStillRunning());

    QFile::setPermissions(folder->path(), writable);
}

TEST(StartupLock, StaleLockInAFolderThatCannotBeWrittenIsToldApart)
{
    // The folder's permissions do not bind the superuser: the child runs as
    // nobody then.
    QString program = QCoreApplication::applicationFilePath();
    QStringList arguments = {u"--gtest_filter=Startup.DISABLED_StaleLockInAFolderThatCannotBeWrittenChild"_s,
                             u"--gtest_also_run_disabled_tests"_s};
    if (::geteuid() == 0) {
        arguments = QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, u"--"_s, program}
                    + arguments;
        program = u"setpriv"_s;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}

TEST_F(Startup, SecondCopyIsRefused)
{
    QLockFile first(SingleCopyLockPath());
    ASSERT_TRUE(first.tryLock(0));
    msg.expect(u"MsgInfo"_s, u"이미 프로그램이 실행 중입니다."_s);
    EXPECT_EQ(start(false, false), nullptr);
    EXPECT_EQ(msg.boxes()[0].text, u"이미 프로그램이 실행 중입니다."_s);
    EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
    EXPECT_FALSE(g_cnMain.isValid()) << "the second copy set nothing up";
    first.unlock();
}

// Who holds the single-copy lock decides what a new start says: the backup
// program, its closing message or its folder chooser still open after the
// program has closed, is told as the open backup (no copy of the program
// runs); a running copy of the program as before.
TEST_F(Startup, ALockHeldByTheBackupProgramIsToldAsTheOpenBackup)
{
    const QString backupTold = u"데이터 백업 프로그램(데이터압축)이 아직 열려 있어 프로그램을 시작할 수 없습니다."_s;
    const struct {
        const char *name;
        QStringList backupArguments;   // the backup program holds the lock; none: this copy of the program
        QString told;
    } cases[] = {
        {"the backup's closing message", {u"SERVERUP"_s}, backupTold},
        {"the backup's folder chooser", {u""_s}, backupTold},
        {"a running copy of the program", {}, u"이미 프로그램이 실행 중입니다."_s},
    };
    const QString backupProgram = BuiltProgram(u"데이터압축"_s);
    ASSERT_FALSE(backupProgram.isEmpty());
    // Where the backup program finds the database, as a start writes it.
    ASSERT_TRUE(SaveSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s, folder->file(u"DBS/"_s)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess backup;
        QLockFile copy(SingleCopyLockPath());
        if (c.backupArguments.isEmpty()) {
            ASSERT_TRUE(copy.tryLock(0));
        } else {
            backup.setProcessChannelMode(QProcess::ForwardedChannels);
            backup.start(backupProgram, c.backupArguments.first().isEmpty() ? QStringList() : c.backupArguments);
            ASSERT_TRUE(backup.waitForStarted());
            // The backup has taken the lock and waits at its window: the
            // closing message once its file is written, the chooser at once.
            QLockFile probe(SingleCopyLockPath());
            const bool closing = c.backupArguments.first() == u"SERVERUP"_s;
            ASSERT_TRUE(WaitFor(
                [&] {
                    qint64 pid = 0;
                    QString host, application;
                    const bool held = probe.getLockInfo(&pid, &host, &application) && pid == backup.processId();
                    return held
                           && (!closing
                               || !QDir(folder->file(u"Backup"_s)).entryList({u"*.nbk"_s}, QDir::Files).isEmpty());
                },
                30000))
                << "the backup program did not get to its window";
            ASSERT_EQ(backup.state(), QProcess::Running);
        }

        msg.clear();
        msg.expect(u"MsgInfo"_s, c.told);
        EXPECT_EQ(start(false, false), nullptr);
        ASSERT_EQ(msg.boxes().size(), 1);
        EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
        if (c.told == backupTold) {
            EXPECT_TRUE(msg.boxes()[0].text.contains(u"백업 완료 메시지, 폴더 선택 창"_s)) << "and where it is";
        }
        EXPECT_FALSE(g_cnMain.isValid()) << "the start set nothing up";

        if (backup.state() != QProcess::NotRunning) {
            backup.kill();
            backup.waitForFinished(10000);
        }
        copy.unlock();
    }
    // Once the backup program is gone the program starts.
    EXPECT_NE(start(), nullptr);
}

// An upgrade of an older main database asks for a new start: the start-up
// ends, with the connections closed and the report copy gone.
TEST_F(Startup, EndsAfterAnUpgrade)
{
    ASSERT_TRUE(QFile::remove(folder->mainDatabase()));
    QString error;
    ASSERT_TRUE(UpgradeFixtures::create(folder->mainDatabase(), 0, {}, &error)) << error.toStdString();

    msg.expect(u"MsgInfo"_s, u"데이터베이스가 업그레이드 되었습니다."_s)
        .expect(u"MsgInfo"_s, u"업그레이드가 완료되었습니다."_s);
    EXPECT_EQ(RunStartup(lock), nullptr);

    EXPECT_FALSE(g_cnMain.isValid());
    EXPECT_FALSE(g_sReportDBFile.isEmpty());
    EXPECT_FALSE(QFile::exists(g_sReportDBFile));
    QSqlDatabase other = otherWorkstation();
    QSqlQuery q(other);
    q.prepare(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s);
    q.addBindValue(kDBVerKey);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), u"3"_s);
}

TEST_F(Startup, MissingOutputFolderEnds)
{
    ASSERT_TRUE(QDir(folder->file(u"RPT"_s)).removeRecursively());
    msg.expect(u"MsgWarn"_s);
    expectFailure(u"MsgWarn"_s, u"파일 경로 오류"_s, u"출력 파일 경로가 없어졌거나 옮겨졌습니다.\r\n"_s);
    EXPECT_TRUE(msg.boxes()[0].text.endsWith(folder->file(u"RPT"_s)));
}

TEST_F(Startup, MissingDatabaseFolderEndsTheStart)
{
    // A server or stand-alone installation maps no folder. (A client keeps
    // its database on the server: see the next test.)
    const struct {
        QString kind;
        QString serverPath;
    } cases[] = {
        {u"0"_s, folder->path()},
    };
    for (const auto &c : cases) {
        msg.clear();
        SaveAppSetting(u"CSType"_s, c.kind);
        SaveAppSetting(u"DB경로"_s, folder->file(u"없는폴더"_s));
        SaveAppSetting(u"네트웍경로"_s, c.serverPath);
        SaveAppSetting(u"네트웍드라이브"_s, u"/old"_s);
        msg.expect(u"MsgWarn"_s);
        expectFailure(u"MsgWarn"_s, u"파일 경로 오류"_s, u"데이터베이스 파일 경로가 없어졌거나 옮겨졌습니다.\r\n"_s);
        EXPECT_EQ(msg.boxes().size(), 1);
        EXPECT_EQ(GetAppSetting(u"네트웍드라이브"_s), u"/old"_s);
        DestroyApp();
    }
}

TEST_F(Startup, ClientWhoseServerCannotBeReachedIsToldAndOfferedTheSetUp)
{
    // No server stored, and a server that does not answer (nothing listens
    // on port 1 of this machine).
    const struct {
        QString serverPath;
        QString told;
    } cases[] = {
        {QString(), u"서버 경로가 없습니다."_s},
        {u"127.0.0.1:1"_s, u"서버에 연결할 수 없습니다.\r\n서버: nuribit@127.0.0.1:1/nuribit"_s},
    };
    for (const auto &c : cases) {
        msg.clear();
        SaveAppSetting(u"CSType"_s, u"1"_s);
        SaveAppSetting(u"네트웍경로"_s, c.serverPath);
        msg.expect(u"MsgYesNo"_s, c.told, vbNo);
        EXPECT_EQ(start(false, false), nullptr);
        ASSERT_EQ(msg.boxes().size(), 1);
        EXPECT_EQ(msg.boxes()[0].title, u"서버 연결 오류"_s);
        EXPECT_TRUE(msg.boxes()[0].text.endsWith(u"네트워크 설정을 하시겠습니까?"_s));
        EXPECT_FALSE(g_cnMain.isOpen());
        EXPECT_FALSE(QFile::exists(ReportCopyPath()));
    }

    // Yes opens the set-up, on the client's stored server.
    msg.clear();
    msg.expect(u"MsgYesNo"_s, u"서버에 연결할 수 없습니다."_s, vbYes);
    bool shown = false;
    OnNextModal([&](QWidget *w) {
        shown = true;
        EXPECT_EQ(w->objectName(), u"FrmNTSetup"_s);
        EXPECT_TRUE(w->findChild<QRadioButton *>(u"optCSType1"_s)->isChecked());
        EXPECT_EQ(w->findChild<HCText *>(u"txtInput0"_s)->Text(), u"127.0.0.1:1"_s);
        w->findChild<QPushButton *>(u"btnClose"_s)->click();
    });
    EXPECT_EQ(start(false, false), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(GetAppSetting(u"CSType"_s), u"1"_s) << "closed without saving";
}

TEST_F(Startup, ClientSetUpWithAServerFolderIsToldAndTheSetUpOpens)
{
    // The server's program folder is reachable, so the old set-up would open
    // its database file through the folder.
    const QString server = folder->file(u"server"_s);
    ASSERT_TRUE(QDir().mkpath(server + u"/DBS"_s));
    ASSERT_TRUE(QFile::copy(folder->mainDatabase(), server + u"/DBS/dbMain.db"_s));
    const QString addresses[] = {server, u"smb://nas/미용실"_s};
    for (const QString &address : addresses) {
        msg.clear();
        SaveAppSetting(u"CSType"_s, u"1"_s);
        SaveAppSetting(u"단말기번호"_s, u"3"_s);
        SaveAppSetting(u"DB경로"_s, server + u"/DBS"_s);
        SaveAppSetting(u"DataBaseMain"_s, server + u"/DBS/dbMain.db"_s);
        SaveAppSetting(u"네트웍경로"_s, address);
        SaveAppSetting(u"네트웍드라이브"_s, server);
        msg.expect(u"MsgWarn"_s, u"네트워크 설정을 다시 해야 합니다."_s);
        bool shown = false;
        OnNextModal([&](QWidget *w) {
            shown = true;
            EXPECT_EQ(w->objectName(), u"FrmNTSetup"_s);
            EXPECT_TRUE(w->findChild<QRadioButton *>(u"optCSType1"_s)->isChecked());
            EXPECT_EQ(w->findChild<HCText *>(u"txtInput0"_s)->Text(), address);
            w->findChild<QPushButton *>(u"btnClose"_s)->click();
        });
        EXPECT_EQ(start(false, false), nullptr);
        EXPECT_TRUE(shown);
        ASSERT_EQ(msg.boxes().size(), 1);
        EXPECT_EQ(msg.boxes()[0].title, u"네트워크 설정"_s);
        EXPECT_TRUE(msg.boxes()[0].text.contains(u"서버 경로: "_s + address));
        EXPECT_FALSE(g_cnMain.isOpen()) << "nothing opened over the folder";
        EXPECT_FALSE(QFile::exists(ReportCopyPath()));
        EXPECT_EQ(GetAppSetting(u"CSType"_s), u"1"_s) << "closed without saving";
    }

    // Made the server (stand-alone) in the window: the next start opens the
    // program folder's own database.
    msg.clear();
    msg.expect(u"MsgWarn"_s, u"네트워크 설정을 다시 해야 합니다."_s);
    OnNextModal([this](QWidget *w) {
        w->findChild<QRadioButton *>(u"optCSType0"_s)->setChecked(true);
        msg.expect(u"MsgInfo"_s, u"프로그램을 다시 시작해야 정상적으로 적용됩니다."_s);
        w->findChild<QPushButton *>(u"btnSave"_s)->click();
    });
    EXPECT_EQ(start(false, false), nullptr);
    EXPECT_EQ(GetAppSetting(u"CSType"_s), u"0"_s);
    EXPECT_EQ(GetAppSetting(u"DB경로"_s), folder->file(u"DBS"_s));
    msg.clear();
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(g_iCSType, 0);
    EXPECT_EQ(g_cnMain.databaseName().contains(u"server"_s), false);
}

TEST_F(Startup, MainDatabaseOnANetworkFileSystemEndsTheStart)
{
    const char *refused[] = {"fuse.gvfsd-fuse", "fuse.sshfs", "nfs", "nfs4", "cifs", "smb3"};
    for (const char *type : refused) {
        msg.clear();
        const QString name = QString::fromUtf8(type);
        FileSystemType::setReader([name](const QString &) { return name; });
        msg.expect(u"MsgWarn"_s);
        expectFailure(u"MsgWarn"_s, u"데이터베이스 위치 오류"_s, u"데이터베이스 파일이 네트워크로 연결한 폴더에 있어"_s);
        EXPECT_EQ(msg.boxes().size(), 1) << type << ": the start ends with that box alone";
        EXPECT_TRUE(msg.boxes()[0].text.contains(name));
        EXPECT_FALSE(g_cnMain.isOpen()) << type;
        DestroyApp();
    }
    // A local one is opened.
    msg.clear();
    FileSystemType::setReader([](const QString &) { return u"tmpfs"_s; });
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(g_cnMain.isOpen());
}

TEST_F(Startup, ReadOnlyMainDatabaseEndsTheStartAtOnce)
{
    // As root the permission bits count only with the override taken away.
    NoPermissionOverride asUser;
    ASSERT_TRUE(asUser.ok());
    const QFile::Permissions was = QFile::permissions(folder->mainDatabase());
    ASSERT_TRUE(QFile::setPermissions(folder->mainDatabase(), QFile::ReadOwner | QFile::ReadUser));
    msg.expect(u"MsgWarn"_s);
    expectFailure(u"MsgWarn"_s, u"읽기 전용 데이터베이스"_s,
                  u"데이터베이스 파일에 쓸 수 없어 열지 않았습니다.\r\n"_s + folder->mainDatabase());
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_FALSE(g_cnMain.isOpen());
    DestroyApp();
    ASSERT_TRUE(QFile::setPermissions(folder->mainDatabase(), was));
}

TEST_F(Startup, MissingMainDatabaseEnds)
{
    ASSERT_TRUE(QFile::remove(folder->mainDatabase()));
    msg.expect(u"MsgWarn"_s);
    expectFailure(u"MsgWarn"_s, u"파일 오류"_s, u"메인DB파일이 없어졌거나 옮겨졌습니다.\r\n메인DB파일을 확인하세요.\r\n"_s);
    EXPECT_FALSE(QFile::exists(folder->mainDatabase()));
}

TEST_F(Startup, MissingReportTemplateEnds)
{
    ASSERT_TRUE(QFile::remove(ReportTemplatePath()));
    msg.expect(u"MsgWarn"_s);
    expectFailure(u"MsgWarn"_s, u"파일 오류"_s, u"원본 레포트DB파일이 없어졌거나 옮겨졌습니다."_s);
}

TEST_F(Startup, WrongDatabasePasswordEnds)
{
    QSettings ini(folder->file(u"install.ini"_s), QSettings::IniFormat);
    ini.setValue(u"Install/DataBasePassword"_s, u"다른암호"_s);
    ini.sync();
    LaunchRecorder launches;
    // The driver is there: nothing to download, so no question.
    msg.expect(u"MsgWarn"_s);
    expectFailure(u"MsgWarn"_s, u"오류"_s, u"DB 연결 실패\r\n"_s);
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(launches.requests().isEmpty());
    // The report copy made before the failure stays until the next start.
    EXPECT_TRUE(QFile::exists(ReportCopyPath()));
}

TEST_F(Startup, UnreadableOptionsEnd)
{
    {
        QSqlDatabase db = otherWorkstation();
        QSqlQuery(db).exec(u"INSERT INTO 환경설정 VALUES ('수량소수점적용', '99999')"_s);
    }
    msg.expect(u"MsgBox"_s);
    expectFailure(u"MsgBox"_s, u"누리빗"_s, u"Error 6 (오버플로) in procedure ReadOptions of Module modMain"_s);
}

TEST_F(Startup, PrintComponentThatCannotBeMadeIsReportedTwice)
{
    SetSpreadPrinterFactory([] { return std::unique_ptr<SpreadPrinter>(); });
    msg.expect(u"MsgBox"_s, u"in procedure InitApp of Module modMain"_s)
        .expect(u"MsgBox"_s, u"in procedure InitApp of Module modMain"_s);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(msg.boxes().size(), 2);
    EXPECT_FALSE(g_oPrint);
}

TEST_F(Startup, FirstStartStoresPathsAndStartsTheMainWindow)
{
    FrmMain *main = start();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(msg.boxes().isEmpty());

    // Workstation defaults.
    EXPECT_EQ(g_dGridRowHeight, 14.0);
    EXPECT_EQ(g_iGridFontSize, 10);
    EXPECT_EQ(g_sTerminalNo, u"0"_s);
    EXPECT_EQ(g_iCSType, 0);
    EXPECT_EQ(g_sAppTitle, u"누리빗"_s);
    ASSERT_TRUE(g_oPrint);
    EXPECT_EQ(g_oPrint->appTitle(), u"누리빗"_s);

    // The database folder and file were stored, and where the backup program looks.
    const QString dbs = folder->file(u"DBS"_s);
    EXPECT_EQ(GetAppSetting(u"DB경로"_s), dbs);
    EXPECT_EQ(GetAppSetting(u"DataBaseMain"_s), dbs + u"/dbMain.db"_s);
    EXPECT_EQ(GetSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s), dbs + u'/');

    // The main window: one instance, the shop name, caller-ID menus enabled.
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->objectName(), u"FrmMain"_s);
    EXPECT_EQ(FrmMain::instance(), main);
    EXPECT_EQ(main->pnlUserName()->text(), u"로벨Soft"_s);
    EXPECT_EQ(GetPrintShopName(), u"로벨Soft"_s);
    EXPECT_TRUE(g_bRingvuEnabled);
    EXPECT_TRUE(main->mnuAutoCallerId()->isEnabled());
    EXPECT_FALSE(main->mnuAutoCallerId()->isChecked());

    // Closing it asks for the exit-time backup; exiting without one ends the
    // run: connections closed, report database gone.
    EXPECT_TRUE(QFile::exists(ReportCopyPath()));
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"frmMsgBackUp"_s);
        w->findChild<QPushButton *>(u"btnResult_2"_s)->click();
    });
    main->close();
    EXPECT_FALSE(QFile::exists(ReportCopyPath()));
    EXPECT_FALSE(g_cnMain.isValid());
    EXPECT_FALSE(g_oPrint);
}

TEST_F(Startup, DatabaseFolderSetButFileMissingIsCompleted)
{
    SaveAppSetting(u"DB경로"_s, folder->file(u"DBS"_s));
    SaveAppSetting(u"RingvuUse"_s, u"1"_s, u"Registration"_s);
    FrmMain *main = start();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(GetAppSetting(u"DataBaseMain"_s), folder->file(u"DBS/dbMain.db"_s));
    EXPECT_TRUE(main->mnuAutoCallerId()->isChecked());
}

TEST_F(Startup, ShopNameComesFromTheShopTable)
{
    {
        QSqlDatabase db = otherWorkstation();
        QSqlQuery(db).exec(u"INSERT INTO 사용자정보 (상호명, 사업자번호) VALUES ('머리방 ''미소''', '123')"_s);
    }
    bool firstRunAsked = false;
    SetFirstRunDialog([&] { firstRunAsked = true; });
    FrmMain *main = start();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->pnlUserName()->text(), u"머리방 '미소'"_s);
    EXPECT_FALSE(firstRunAsked) << "a registered shop is not asked again";
}

TEST_F(Startup, UnregisteredShopGetsTheFirstRunDialog)
{
    int asked = 0;
    SetFirstRunDialog([&] { ++asked; });
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(asked, 1);
}

TEST_F(Startup, NoticeIsShownUntilTickedOff)
{
    // "NoMsg" missing: the notice comes; ticking and clearing again stores
    // "0", ticking stores "1".
    bool shown = false;
    auto notice = [&](QWidget *w) {
        shown = w->objectName() == u"FrmInitMsg"_s;
        auto *check = w->findChild<QCheckBox *>(u"ChkCheck"_s);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->text(), u"다음부터 이 화면을 띄우지 않음."_s);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        EXPECT_EQ(GetAppSetting(u"NoMsg"_s), u"1"_s);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        EXPECT_EQ(GetAppSetting(u"NoMsg"_s), u"0"_s);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        QTest::keyClick(w, Qt::Key_Escape);
    };
    ASSERT_NE(start(true, true, notice), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(GetAppSetting(u"NoMsg"_s), u"1"_s);
}

TEST_F(Startup, NoticeClosesWithEnterAndItsButton)
{
    FrmInitMsg notice;
    EXPECT_EQ(notice.windowTitle(), u"안내 메세지"_s);
    auto *close = notice.findChild<QPushButton *>(u"Command1"_s);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), u"닫기(&C)"_s);
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(notice.exec(), QDialog::Accepted);
}

// The notice shows the program's own picture, which the build draws and the
// set-up tool lays out into the program folder: what to do first and where
// the manual is. Ticking it off still works beside it.
TEST_F(Startup, NoticeShowsThePictureTheSetUpToolLaysOut)
{
    const QString shipped = ShippedFilesFolderOf(qEnvironmentVariable("NURIBIT_TEST_BIN"));
    ASSERT_FALSE(shipped.isEmpty()) << "the build's shipped files";
    const QString picture = ProgramPath(u"Image/SoftwareInfoMsg.jpg"_s);
    QFile::remove(picture);
    ProgramFolderSetup setup;
    setup.folder = ProgramFolder();
    setup.shippedFiles = shipped;
    QString error;
    ASSERT_TRUE(setup.run(&error)) << error.toStdString();
    ASSERT_TRUE(QFile::exists(picture)) << "no notice picture laid out";

    QImageReader reader(picture);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(454, 404)) << "the notice's picture area";
    // Drawn on, not an empty page: text in dark strokes below the heading.
    int dark = 0;
    for (int y = 60; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 96;
    EXPECT_GT(dark, 2000) << "the picture is (nearly) blank";
    // What it says, kept with it.
    const QString says = reader.text(u"Description"_s);
    for (const QString &part : {u"사용자등록/환경설정"_s, u"[도움말] - [누리빗 도움말]"_s, u"Doc/설명서.htm"_s})
        EXPECT_TRUE(says.contains(part)) << part.toStdString() << " not in: " << says.toStdString();

    bool shown = false;
    auto notice = [&](QWidget *w) {
        shown = w->objectName() == u"FrmInitMsg"_s;
        auto *label = w->findChild<QLabel *>(u"Picture1"_s);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pixmap().size(), QSize(454, 404)) << "the picture is not shown";
        auto *check = w->findChild<QCheckBox *>(u"ChkCheck"_s);
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(check->isVisible());
        EXPECT_FALSE(label->geometry().intersects(check->geometry())) << "the box lies under the picture";
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        QTest::keyClick(w, Qt::Key_Escape);
    };
    ASSERT_NE(start(true, true, notice), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(GetAppSetting(u"NoMsg"_s), u"1"_s);
}

TEST_F(Startup, ShutdownErrorIsReportedAndShutdownGoesOn)
{
    ASSERT_NE(start(), nullptr);
    // The report database cannot be removed (a folder stands in its place).
    CloseAdoObject(g_cnReport);
    ASSERT_TRUE(QFile::remove(ReportCopyPath()));
    ASSERT_TRUE(QDir().mkpath(ReportCopyPath() + u"/x"_s));
    msg.expect(u"MsgBox"_s, u"in procedure DestroyApp of Module modMain"_s);
    delete m_main.data();
    EXPECT_FALSE(g_cnMain.isValid());
    QDir(ReportCopyPath()).removeRecursively();
}

TEST_F(Startup, ClosingAsksFirstAndCanBeCancelled)
{
    FrmMain *main = start();
    ASSERT_NE(main, nullptr);
    // Server: cancel in the exit-time backup dialog keeps the window.
    OnNextModal([](QWidget *w) { w->findChild<QPushButton *>(u"btnResult_3"_s)->click(); });
    main->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(g_cnMain.isOpen());

    // Client: the exit question, No keeps it, Yes ends the run.
    g_iCSType = 1;
    msg.expect(u"MsgYesNo"_s, u"프로그램을 종료하시겠습니까?"_s, vbNo)
        .expect(u"MsgYesNo"_s, u"프로그램을 종료하시겠습니까?"_s, vbYes);
    main->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(msg.boxes().last().title, u"프로그램 종료"_s);
    main->close();
    EXPECT_FALSE(g_cnMain.isValid());
    EXPECT_FALSE(QFile::exists(ReportCopyPath()));
}

namespace {

// A network installation: the server's shop on the run's cluster.
class StartupOnServer : public Startup
{
};

}

// A client folder laid out by the set-up tool names the server: its first
// start opens the server's shop (no question for a shop's details of a
// database never used), and the title bar names the server, not the folder.
TEST_F(StartupOnServer, AClientLaidOutByTheSetUpToolOpensTheServersShopAtItsFirstStart)
{
    ASSERT_FALSE(folder->serverDatabase().isEmpty());
    {
        QSqlDatabase db = otherWorkstation();
        ASSERT_TRUE(QSqlQuery(db).exec(u"INSERT INTO 사용자정보 (상호명, 사업자번호) VALUES ('서버의 가게', '1')"_s));
    }
    const ServerTestCluster::Cluster &c = ServerTestCluster::cluster();
    ClientFolderSetup client;
    client.folder = folder->path();
    client.serverText = c.admin + u'@' + c.host + u':' + QString::number(c.port) + u'/' + folder->serverDatabase();
    client.password = ServerTestCluster::adminPassword();
    client.terminal = 2;
    QString error;
    ASSERT_TRUE(client.run(&error)) << error.toStdString();
    EXPECT_EQ(client.reached, client.serverText);

    int firstRunAsked = 0;
    SetFirstRunDialog([&] { ++firstRunAsked; });
    FrmMain *main = start();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(firstRunAsked, 0);
    EXPECT_EQ(g_iCSType, 1);
    EXPECT_EQ(g_sTerminalNo, u"2"_s);
    EXPECT_TRUE(DbEngine::isServer(g_cnMain));
    EXPECT_EQ(main->pnlUserName()->text(), u"서버의 가게"_s);
    EXPECT_TRUE(main->windowTitle().endsWith(u" 『 "_s + client.reached + u" 』"_s))
        << main->windowTitle().toStdString();
    EXPECT_FALSE(main->windowTitle().contains(folder->path())) << main->windowTitle().toStdString();
}

// A server's fault at start is told by its cause, once. A password the
// server refuses, and a server whose rules let the shop's role in without
// a SCRAM login bound to the encrypted session (trust, the password in
// clear, md5 with a password kept as md5), are no server that is off: their
// box does not send the owner to check that the server is on and
// connected, and the rules are told as the rules, not as a server without
// encryption (the session was encrypted). An md5 rule for a role whose
// password the server keeps as a SCRAM verifier (as the server set-up
// keeps it) is no refusal: the server logs the role in through SCRAM, bound
// to the session, and the shop opens. A stopped server is told so, with
// that sentence once. On a cluster of the test's own, since its rules
// change and it is stopped.
TEST_F(StartupOnServer, AServersFaultAtStartIsToldByItsCauseOnce)
{
    ServerTestCluster::PrivateCluster server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    const ServerTestCluster::Cluster c = server.cluster();
    const QString role = u"nb_shop"_s;
    const QString password = u"shop-password"_s;
    const auto admin = [&](const QStringList &statements) {
        const QString name = u"rules-admin"_s;
        {
            QSqlDatabase db = ServerTestCluster::adminConnection(c, name, u"postgres"_s);
            ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            for (const QString &sql : statements)
                EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    // The shop's database, its role's own, with the program's tables.
    DbEngine::ServerAddress address;
    {
        QString error;
        ASSERT_TRUE(MakeShopOnCluster(c, role, password, &address, &error)) << error.toStdString();
    }
    const auto keptAs = [&] {
        const QString name = u"rules-verifier"_s;
        QString kept;
        {
            QSqlDatabase db = ServerTestCluster::adminConnection(c, name, u"postgres"_s);
            QSqlQuery q(db);
            q.prepare(u"SELECT CASE WHEN rolpassword LIKE 'SCRAM-SHA-256$%' THEN 'SCRAM-SHA-256' "_s
                      u"WHEN rolpassword LIKE 'md5%' THEN 'md5' END FROM pg_authid WHERE rolname = ?"_s);
            q.addBindValue(role);
            if (q.exec() && q.next())
                kept = q.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return kept;
    };
    ASSERT_EQ(keptAs(), u"SCRAM-SHA-256"_s);
    const QString hbaFile = c.dataDirectory + u"/pg_hba.conf"_s;
    const QByteArray scramRules = fileBytes(hbaFile);
    ASSERT_TRUE(scramRules.contains("scram-sha-256"));
    // The role's own rule first, taken before the cluster's; a restart
    // waits until the server reads it.
    const auto rules = [&](const QByteArray &rule) {
        QFile f(hbaFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(rule + scramRules), rule.size() + scramRules.size());
        f.close();
        QString output;
        ASSERT_TRUE(server.restart(&output)) << output.toStdString();
    };
    const QString serverOff = u"서버 컴퓨터가 켜져 있"_s;
    const QString noEncryption = DbEngine::serverFaultText(DbEngine::Fault::NoEncryption);
    ASSERT_TRUE(DbEngine::serverFaultText(DbEngine::Fault::NoScramLogin).contains(u"scram-sha-256"_s));

    // fault: why the server did not let the workstation in, told at start
    // in the fault's words; None when it let it in.
    using DbEngine::Fault;
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString password;
        Fault fault;
        int serverOffSentences;
    };
    const Case cases[] = {
        {"a password the server refuses", [] {}, u"not-the-password"_s, Fault::WrongPassword, 0},
        {"trust", [&] { rules("hostssl all " + role.toUtf8() + " all trust\n"); }, password, Fault::NoScramLogin, 0},
        {"the password in clear", [&] { rules("hostssl all " + role.toUtf8() + " all password\n"); }, password,
         Fault::NoScramLogin, 0},
        {"md5, the password kept as SCRAM",
         [&] {
             rules("hostssl all " + role.toUtf8() + " all md5\n");
             ASSERT_EQ(keptAs(), u"SCRAM-SHA-256"_s);
         },
         password, Fault::None, 0},
        {"md5, the password kept as md5",
         [&] {
             admin({u"SET password_encryption = 'md5'"_s,
                    u"ALTER ROLE "_s + role + u" PASSWORD '"_s + password + u'\''});
             rules("hostssl all " + role.toUtf8() + " all md5\n");
             ASSERT_EQ(keptAs(), u"md5"_s);
         },
         password, Fault::NoScramLogin, 0},
        {"the server stopped",
         [&] {
             rules(QByteArray());
             QString output;
             ASSERT_TRUE(server.halt(&output)) << output.toStdString();
         },
         password, Fault::Unreachable, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        k.arrange();
        ASSERT_FALSE(HasFatalFailure());
        SaveAppSetting(u"CSType"_s, u"1"_s);
        SaveAppSetting(u"네트웍경로"_s, ServerPlace::format(address));
        QString error;
        ASSERT_TRUE(ServerPlace::writePasswordFile(ServerPlace::clientPasswordFile(), address, k.password, &error))
            << error.toStdString();
        QString problem;
        Fault fault = Fault::Other;
        EXPECT_EQ(ServerPlace::testConnection(address, k.password, &problem, &fault), k.fault == Fault::None)
            << problem.toStdString();
        EXPECT_EQ(fault, k.fault) << problem.toStdString();
        msg.clear();
        if (k.fault == Fault::None) {
            // Let in: the shop opens on the server, without a box.
            FrmMain *main = start();
            ASSERT_NE(main, nullptr);
            EXPECT_TRUE(msg.boxes().isEmpty());
            EXPECT_TRUE(DbEngine::isServer(g_cnMain));
            EXPECT_TRUE(g_cnMain.isOpen());
            delete m_main.data();
            CloseAdoObject(g_cnMain);
            continue;
        }
        const QString told = DbEngine::serverFaultText(k.fault);
        ASSERT_FALSE(told.isEmpty());
        msg.expect(u"MsgYesNo"_s, u"서버에 연결할 수 없습니다.\r\n서버: "_s + ServerPlace::format(address), vbNo);
        EXPECT_EQ(start(false, false), nullptr);
        ASSERT_EQ(msg.boxes().size(), 1);
        const QString text = msg.boxes()[0].text;
        EXPECT_EQ(msg.boxes()[0].title, u"서버 연결 오류"_s);
        EXPECT_TRUE(text.contains(told)) << text.toStdString();
        EXPECT_FALSE(text.contains(noEncryption)) << text.toStdString();
        EXPECT_EQ(text.count(serverOff), k.serverOffSentences) << text.toStdString();
        EXPECT_TRUE(text.endsWith(u"네트워크 설정을 하시겠습니까?"_s));
        EXPECT_FALSE(g_cnMain.isOpen());
    }
}
