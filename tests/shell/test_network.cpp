// Network set-up of a workstation.

#include "platform/FileSystemType.h"
#include "screenkit/HCText.h"
#include "shell/FrmNTSetup.h"
#include "shell/Globals.h"
#include "shell/modNTDrv.h"
#include "shell/modOptions.h"
#include "records/ServerPlace.h"
#include "tests/testkit/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the set-up window that opens no databases; click presses a named push button through
// QPushButton::click, which emits clicked as a user press does.
class Network : public ProgramTest
{
protected:
    void click(FrmNTSetup &w, const QString &name) { w.findChild<QPushButton *>(name)->click(); }
};

// Full text of the saving notice; the window shows it in an info box, while the floating message
// carries only its first line.
const QString kSaved = u"설정이 저장되었습니다.\r\n프로그램을 다시 시작해야 정상적으로 적용됩니다.\r\n\r\n프로그램을 종료후 다시 시작하세요."_s;

}

// AutoConnectNTDrv returns the folder it reached, or empty text when none, and AddNTDrv succeeds
// exactly when a folder is reached; FileSystemType::setReader replaces the file-system type
// lookup, so one real folder can pass as a FUSE mount.
TEST(NetworkDrive, OnlyALocalFolderIsReachedAndNothingIsMounted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString local = dir.filePath(u"server"_s);
    ASSERT_TRUE(QDir().mkpath(local));
    const QString mounted = dir.filePath(u"mounted"_s);
    ASSERT_TRUE(QDir().mkpath(mounted));
    FileSystemType::setReader([&](const QString &path) {
        // Paths under mounted report a FUSE type and all others ext4, so the two folders differ
        // only in the type that is read.
        return path.startsWith(mounted) ? u"fuse.gvfsd-fuse"_s : u"ext4"_s;
    });
    // Traced: two blanks, the local path, a slash and two blanks reach the plain local path, so
    // blanks and a trailing slash are dropped before the check.
    const struct {
        QString server;
        QString reached;
    } cases[] = {
        {local, local},
        {u"  "_s + local + u"/  "_s, local},
        {mounted, QString()},                    // a network or FUSE folder
        {u"smb://nas/share/nuribit"_s, QString()}, // an address: nothing is mounted
        {u"/nonexistent/server"_s, QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AutoConnectNTDrv(c.server, QString()), c.reached) << c.server.toStdString();
        EXPECT_EQ(AddNTDrv(u"H:"_s, c.server, QString(), QString()), !c.reached.isEmpty()) << c.server.toStdString();
    }
    // The reader is set through a static setter, so it is cleared here for the tests that follow.
    FileSystemType::setReader({});
}

// Paths, tilde paths, scheme addresses in either case and backslash shares count as a server
// folder; host names, IP addresses, host:port forms, a bracketed IPv6 address and empty text do
// not.
TEST(NetworkDrive, AServerFolderIsToldFromAServerAddress)
{
    const struct {
        QString setting;
        bool folder;
    } cases[] = {
        {u"/srv/shop"_s, true},
        {u"  /mnt/server/누리빗"_s, true},
        {u"~/server"_s, true},
        {u"smb://nas/share"_s, true},
        {u"SMB://NAS/share"_s, true},
        {u"sftp://kim@nas/shop"_s, true},
        {u"\\\\nas\\share"_s, true},
        {u"192.168.0.10"_s, false},
        {u"server:5432"_s, false},
        {u"shop-server.local"_s, false},
        {u"[fe80::1]:5432"_s, false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsServerFolderSetting(c.setting), c.folder) << c.setting.toStdString();
}

// A stored network path opens the window on the server choice with the client boxes off, and with
// the connection test off because a drive is already stored.
TEST_F(Network, ServerLoadsWithClientInputsDisabled)
{
    SaveAppSetting(u"네트웍경로"_s, u"/srv/shop"_s);
    SaveAppSetting(u"네트웍드라이브"_s, u"/mnt/shop"_s);
    FrmNTSetup w;
    EXPECT_TRUE(w.findChild<QRadioButton *>(u"optCSType0"_s)->isChecked());
    EXPECT_FALSE(w.txtInput(0)->isEnabled());
    EXPECT_EQ(w.txtInput(0)->Text(), u"/srv/shop"_s);
    // The terminal number box shows 0 when no terminal number is stored.
    EXPECT_EQ(w.txtInput(2)->Text(), u"0"_s);
    EXPECT_FALSE(w.findChild<QPushButton *>(u"cmdAutoNTDrv"_s)->isEnabled()) << "a drive is already there";
}

// Saving as server changes the type, the global and the database folder, but keeps the client
// settings already stored.
TEST_F(Network, SavingAsServerKeepsClientSettings)
{
    SaveAppSetting(u"단말기번호"_s, u"4"_s);
    SaveAppSetting(u"네트웍경로"_s, u"/srv/shop"_s);
    // The global starts as a client, so the check below shows that Save wrote it.
    g_iCSType = 1;
    FrmNTSetup w;
    w.findChild<QRadioButton *>(u"optCSType0"_s)->setChecked(true);
    msg.expect(u"MsgInfo"_s, kSaved);
    click(w, u"btnSave"_s);
    // floatMessages holds only the short notice; the full text went to the info box expected
    // above.
    EXPECT_EQ(msg.floatMessages(), QStringList{u"설정이 저장되었습니다."_s});
    EXPECT_EQ(GetAppSetting(u"CSType"_s), u"0"_s);
    EXPECT_EQ(g_iCSType, 0);
    EXPECT_EQ(GetAppSetting(u"DB경로"_s), folder->file(u"DBS"_s));
    EXPECT_EQ(GetAppSetting(u"단말기번호"_s), u"4"_s);
    EXPECT_EQ(GetAppSetting(u"네트웍경로"_s), u"/srv/shop"_s);
}

// Each case lacks one thing a client save needs; it must show exactly its message and store
// neither the settings nor the password file.
TEST_F(Network, ClientNeedsEveryInputAndATestedServer)
{
    FrmNTSetup w;
    w.show();
    w.findChild<QRadioButton *>(u"optCSType1"_s)->setChecked(true);
    EXPECT_TRUE(w.txtInput(0)->isEnabled());
    EXPECT_TRUE(w.txtPassword()->isEnabled());
    EXPECT_EQ(w.txtPassword()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.txtInput(1)->isReadOnly()) << "filled by the connection test only";

    // Fields: the typed server, the address the connection test reached, the terminal number, the
    // message routine expected and its text.
    const struct {
        QString server;
        QString reached;
        QString terminal;
        QString routine;
        QString told;
    } cases[] = {
        {QString(), QString(), u"7"_s, u"MsgInfo"_s, u"[서버경로]은(는) 필수 입력 사항입니다."_s},
        {u"192.168.0.10"_s, QString(), u"7"_s, u"MsgInfo"_s, u"[네트웍 Drive]은(는) 필수 입력 사항입니다."_s},
        {u"192.168.0.10"_s, u"nuribit@192.168.0.10:5432/nuribit"_s, u"0"_s, u"MsgInfo"_s,
         u"[단말기 번호]은(는) 필수 입력 사항입니다."_s},
        // Another server than the one the test reached.
        {u"192.168.0.11"_s, u"nuribit@192.168.0.10:5432/nuribit"_s, u"7"_s, u"MsgInfo"_s,
         u"[자동연결]로 서버 연결을 먼저 확인하세요."_s},
        // A server folder would have the database file opened over the network.
        {folder->file(u"server"_s), u"/mnt/server"_s, u"7"_s, u"MsgWarn"_s,
         u"서버의 폴더를 연결해 데이터베이스 파일을 함께 쓰는 설정은 더 이상 할 수 없습니다."_s},
        {u"smb://nas/share"_s, u"/mnt/server"_s, u"7"_s, u"MsgWarn"_s,
         u"서버의 폴더를 연결해 데이터베이스 파일을 함께 쓰는 설정은 더 이상 할 수 없습니다."_s},
    };
    // Every box is set on each pass, so nothing from the previous case on the same window carries
    // over.
    for (const auto &c : cases) {
        w.txtInput(0)->setText(c.server);
        w.txtInput(1)->setText(c.reached);
        w.txtInput(2)->setText(c.terminal);
        w.txtPassword()->setText(u"비밀"_s);
        msg.expect(c.routine, c.told);
        click(w, u"btnSave"_s);
        // A pending count of 0 means the queued message was shown.
        EXPECT_EQ(msg.pending(), 0) << c.told.toStdString();
        EXPECT_TRUE(w.isVisible());
        // The default "none" comes back only when the CSType key was never written.
        EXPECT_EQ(GetAppSetting(u"CSType"_s, u"none"_s), u"none"_s) << "nothing stored";
        EXPECT_FALSE(QFile::exists(ServerPlace::clientPasswordFile())) << "no password kept";
    }
}

// The connection test needs a server text first, and it reports a failure in a warning box that
// leaves the reached address empty and the button usable.
TEST_F(Network, ConnectionTestNeedsAnAddressAndTellsAFailure)
{
    FrmNTSetup w;
    w.findChild<QRadioButton *>(u"optCSType1"_s)->setChecked(true);
    msg.expect(u"MsgInfo"_s, u"서버경로를 먼저 설정하세요."_s);
    click(w, u"cmdAutoNTDrv"_s);

    // Nothing listens on port 1 here; an smb:// folder is no server address.
    // The reason is told in a box that stays until it is answered, not in a
    // message that closes before it can be read.
    const struct {
        QString server;
        QString reason;
    } cases[] = {
        {u"127.0.0.1:1"_s, u"데이터베이스 서버에 연결할 수 없습니다"_s},
        {u"smb://nas/share"_s, u"서버 경로는 서버의 이름이나 주소입니다"_s},
        {u"host name"_s, u"서버 경로는 서버의 이름이나 주소입니다"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        w.txtInput(0)->setText(c.server);
        w.txtInput(1)->setText(QString());
        // Cleared per case, so floatMessages shows only what this click produced.
        msg.clear();
        msg.expect(u"MsgWarn"_s, u"서버 연결이 실패되었습니다.\r\n"_s + c.reason);
        click(w, u"cmdAutoNTDrv"_s);
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_TRUE(msg.floatMessages().isEmpty()) << msg.floatMessages().join(u' ').toStdString();
        EXPECT_EQ(w.txtInput(1)->Text(), QString());
        EXPECT_TRUE(w.findChild<QPushButton *>(u"cmdAutoNTDrv"_s)->isEnabled());
    }

    // "경로설정" starts another server's test.
    w.txtInput(1)->setText(u"nuribit@old:5432/nuribit"_s);
    // Disabled as after a successful test; btnPath must both empty the reached address and enable
    // the button again.
    w.findChild<QPushButton *>(u"cmdAutoNTDrv"_s)->setEnabled(false);
    click(w, u"btnPath"_s);
    EXPECT_EQ(w.txtInput(1)->Text(), QString());
    EXPECT_TRUE(w.findChild<QPushButton *>(u"cmdAutoNTDrv"_s)->isEnabled());
}

// parse fills in user nuribit, port 5432 and database nuribit where the text leaves them out;
// ports 0 and 65536, a port with letters, paths, scheme addresses, a blank inside the host and
// empty text give no address.
TEST(ServerAddressText, ReadAndWrittenBack)
{
    const struct {
        QString text;
        QString full;   // empty: no server address
    } cases[] = {
        {u"192.168.0.10"_s, u"nuribit@192.168.0.10:5432/nuribit"_s},
        {u" shop-server.local:6543 "_s, u"nuribit@shop-server.local:6543/nuribit"_s},
        {u"kim@server/salon"_s, u"kim@server:5432/salon"_s},
        {u"[fe80::1]:5433"_s, u"nuribit@[fe80::1]:5433/nuribit"_s},
        {u"server:0"_s, QString()},
        {u"server:65536"_s, QString()},
        {u"/srv/shop"_s, QString()},
        {u"smb://nas/share"_s, QString()},
        {u"host name"_s, QString()},
        {u"server:54x"_s, QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        const auto a = ServerPlace::parse(c.text);
        EXPECT_EQ(a ? ServerPlace::format(*a) : QString(), c.full) << c.text.toStdString();
        if (a) {
            // The written form must parse again, so format and parse round trip.
            EXPECT_EQ(ServerPlace::parse(ServerPlace::format(*a)).has_value(), true);
        }
    }
}

// writePasswordFile writes one line in the PostgreSQL password-file form
// host:port:database:user:password with group and other access removed, and it refuses a password
// holding a line break and gives a reason.
TEST(ServerPasswordFile, OwnerOnlyOneLineInPostgresForm)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"server.pgpass"_s);
    DbEngine::ServerAddress a{u"fe80::1"_s, 5433, u"salon"_s, u"kim"_s, QString()};
    ASSERT_TRUE(ServerPlace::writePasswordFile(file, a, u"a:b\\c암호"_s, nullptr));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Traced: host fe80::1 becomes fe80\:\:1 and the password a:b\c becomes a\:b\\c, since colons
    // and backslashes are escaped with a backslash.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), u"fe80\\:\\:1:5433:salon:kim:a\\:b\\\\c암호\n"_s);
    EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    QString error;
    EXPECT_FALSE(ServerPlace::writePasswordFile(file, a, u"two\nlines"_s, &error));
    EXPECT_FALSE(error.isEmpty());
}
