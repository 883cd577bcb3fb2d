// Network set-up of a workstation.

#include "platform/FileSystemType.h"
#include "screenkit/HCText.h"
#include "shell/FrmNTSetup.h"
#include "shell/Globals.h"
#include "shell/modNTDrv.h"
#include "shell/modOptions.h"
#include "tests/testkit/ProgramFixture.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

class Network : public ProgramTest
{
protected:
    void TearDown() override
    {
        SetFolderChooser({});
        ProgramTest::TearDown();
    }
    void click(FrmNTSetup &w, const QString &name) { w.findChild<QPushButton *>(name)->click(); }
};

const QString kSaved = u"설정이 저장되었습니다.\r\n프로그램을 다시 시작해야 정상적으로 적용됩니다.\r\n\r\n프로그램을 종료후 다시 시작하세요."_s;

}

TEST(NetworkDrive, OnlyALocalFolderIsReachedAndNothingIsMounted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString local = dir.filePath(u"server"_s);
    ASSERT_TRUE(QDir().mkpath(local));
    const QString mounted = dir.filePath(u"mounted"_s);
    ASSERT_TRUE(QDir().mkpath(mounted));
    FileSystemType::setReader([&](const QString &path) {
        return path.startsWith(mounted) ? u"fuse.gvfsd-fuse"_s : u"ext4"_s;
    });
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
    FileSystemType::setReader({});
}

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

TEST_F(Network, ServerLoadsWithClientInputsDisabled)
{
    SaveAppSetting(u"네트웍경로"_s, u"/srv/shop"_s);
    SaveAppSetting(u"네트웍드라이브"_s, u"/mnt/shop"_s);
    FrmNTSetup w;
    EXPECT_TRUE(w.findChild<QRadioButton *>(u"optCSType0"_s)->isChecked());
    EXPECT_FALSE(w.txtInput(0)->isEnabled());
    EXPECT_EQ(w.txtInput(0)->Text(), u"/srv/shop"_s);
    EXPECT_EQ(w.txtInput(2)->Text(), u"0"_s);
    EXPECT_FALSE(w.findChild<QPushButton *>(u"cmdAutoNTDrv"_s)->isEnabled()) << "a drive is already there";
}

TEST_F(Network, SavingAsServerKeepsClientSettings)
{
    SaveAppSetting(u"단말기번호"_s, u"4"_s);
    SaveAppSetting(u"네트웍경로"_s, u"/srv/shop"_s);
    g_iCSType = 1;
    FrmNTSetup w;
    w.findChild<QRadioButton *>(u"optCSType0"_s)->setChecked(true);
    msg.expect(u"MsgInfo"_s, kSaved);
    click(w, u"btnSave"_s);
    EXPECT_EQ(msg.floatMessages(), QStringList{u"설정이 저장되었습니다."_s});
    EXPECT_EQ(GetAppSetting(u"CSType"_s), u"0"_s);
    EXPECT_EQ(g_iCSType, 0);
    EXPECT_EQ(GetAppSetting(u"DB경로"_s), folder->file(u"DBS"_s));
    EXPECT_EQ(GetAppSetting(u"단말기번호"_s), u"4"_s);
    EXPECT_EQ(GetAppSetting(u"네트웍경로"_s), u"/srv/shop"_s);
}

TEST_F(Network, ClientNeedsEveryInputAndStoresThem)
{
    FrmNTSetup w;
    w.show();
    w.findChild<QRadioButton *>(u"optCSType1"_s)->setChecked(true);
    EXPECT_TRUE(w.txtInput(0)->isEnabled());

    msg.expect(u"MsgInfo"_s, u"[서버경로]은(는) 필수 입력 사항입니다."_s);
    click(w, u"btnSave"_s);
    EXPECT_EQ(msg.boxes().last().title, u"필수입력"_s);

    const QString drive = folder->file(u"server"_s);
    QDir().mkpath(drive);
    w.txtInput(0)->setText(u"192.168.0.10"_s);
    w.txtInput(1)->setText(drive);
    w.txtInput(2)->setText(u"0"_s);
    msg.expect(u"MsgInfo"_s, u"[단말기 번호]은(는) 필수 입력 사항입니다."_s);
    click(w, u"btnSave"_s);
    EXPECT_EQ(GetAppSetting(u"CSType"_s, u"none"_s), u"none"_s) << "nothing stored";

    // A server folder would have the database file opened over the network.
    w.txtInput(2)->setText(u"7"_s);
    for (const QString &serverFolder : {drive, u"smb://nas/share"_s}) {
        w.txtInput(0)->setText(serverFolder);
        msg.expect(u"MsgWarn"_s, u"서버의 폴더를 연결해 데이터베이스 파일을 함께 쓰는 설정은 더 이상 할 수 없습니다."_s);
        click(w, u"btnSave"_s);
        EXPECT_EQ(msg.boxes().last().title, u"네트워크 설정"_s);
        EXPECT_EQ(GetAppSetting(u"CSType"_s, u"none"_s), u"none"_s) << "nothing stored";
        EXPECT_TRUE(w.isVisible());
    }

    w.txtInput(0)->setText(u"192.168.0.10"_s);
    msg.expect(u"MsgInfo"_s, kSaved);
    click(w, u"btnSave"_s);
    EXPECT_EQ(GetAppSetting(u"CSType"_s), u"1"_s);
    EXPECT_EQ(GetAppSetting(u"네트웍경로"_s), u"192.168.0.10"_s);
    EXPECT_EQ(GetAppSetting(u"단말기번호"_s), u"7"_s);
    EXPECT_EQ(GetAppSetting(u"네트웍드라이브"_s), drive);
    EXPECT_EQ(GetAppSetting(u"DB경로"_s), drive + u"/DBS"_s);
    EXPECT_EQ(GetAppSetting(u"DataBaseMain"_s), drive + u"/DBS/dbMain.db"_s);
}

TEST_F(Network, BrowseAndAutoConnect)
{
    const QString server = folder->file(u"server"_s);
    QDir().mkpath(server);
    FrmNTSetup w;
    w.findChild<QRadioButton *>(u"optCSType1"_s)->setChecked(true);

    msg.expect(u"MsgInfo"_s, u"서버경로를 먼저 설정하세요."_s);
    click(w, u"cmdAutoNTDrv"_s);

    QString askedTitle;
    SetFolderChooser([&](QWidget *, const QString &title) {
        askedTitle = title;
        return server;
    });
    w.txtInput(1)->setText(u"/old"_s);
    click(w, u"btnPath"_s);
    EXPECT_EQ(askedTitle, u"서버 경로 설정(서버내『누리빗』폴더를 선택하세요.)"_s);
    EXPECT_EQ(w.txtInput(0)->Text(), server);
    EXPECT_EQ(w.txtInput(1)->Text(), QString());

    click(w, u"cmdAutoNTDrv"_s);
    EXPECT_EQ(w.txtInput(1)->Text(), server);
    EXPECT_FALSE(w.findChild<QPushButton *>(u"cmdAutoNTDrv"_s)->isEnabled());
    EXPECT_TRUE(msg.floatMessages().last().endsWith(u"드라이브로 네트워크 드라이브 연결이 되었습니다."_s));

    // A cancelled browser empties both boxes; an unreachable folder fails.
    SetFolderChooser([](QWidget *, const QString &) { return QString(); });
    click(w, u"btnPath"_s);
    EXPECT_EQ(w.txtInput(0)->Text(), QString());
    w.txtInput(0)->setText(u"/nonexistent/server"_s);
    click(w, u"cmdAutoNTDrv"_s);
    EXPECT_EQ(msg.floatMessages().last(), u"드라이브 연결이 실패되었습니다."_s);
    EXPECT_EQ(w.txtInput(1)->Text(), QString());
}
