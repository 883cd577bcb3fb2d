// The network set-up and a moved shop against a real database server (the
// test run's private cluster): a client reaches the server and keeps the
// role's password only in its owner-only password file; a shop moved onto
// the server passes the verification unchanged.

#include "bench/shopgen/ShopGenerator.h"
#include "platform/InstallSettings.h"
#include "platform/Registry.h"
#include "engine/DbEngine.h"
#include "records/ServerPlace.h"
#include "records/ShopMove.h"
#include "records/AdoConnection.h"
#include "screenkit/HCText.h"
#include "shell/DataVerifier.h"
#include "shell/FrmNTSetup.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ServerTestCluster.h"

#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString kSaved = u"설정이 저장되었습니다.\r\n프로그램을 다시 시작해야 정상적으로 적용됩니다.\r\n\r\n프로그램을 종료후 다시 시작하세요."_s;

// Every settings file of the run, as text.
QString allSettingsText(const QString &root)
{
    QString text;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(u".pgpass"_s) || file.endsWith(u".db"_s))
            continue;
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}

class NetworkServer : public ProgramTest
{
protected:
    void click(FrmNTSetup &w, const QString &name) { w.findChild<QPushButton *>(name)->click(); }
    QString address() const
    {
        const auto &c = ServerTestCluster::cluster();
        return c.admin + u'@' + c.host + u':' + QString::number(c.port) + u'/' + folder->serverDatabase();
    }
};

}

TEST_F(NetworkServer, ClientReachesTheServerAndKeepsThePasswordOnlyInItsFile)
{
    ASSERT_FALSE(folder->serverDatabase().isEmpty());
    const QString password = ServerTestCluster::adminPassword();
    ASSERT_FALSE(password.isEmpty());
    FrmNTSetup w;
    w.show();
    w.findChild<QRadioButton *>(u"optCSType1"_s)->setChecked(true);
    w.txtInput(0)->setText(address());
    w.txtInput(2)->setText(u"2"_s);

    // A wrong password is told, in a box that stays until it is read, as
    // the password typed into "접속 암호" (not the installation's file), and
    // nothing is reached.
    w.txtPassword()->setText(u"틀린암호"_s);
    msg.expect(u"MsgWarn"_s, u"서버 연결이 실패되었습니다.\r\n[접속 암호]에 입력한 암호가 서버의 접속 암호와 맞지 않습니다."_s);
    click(w, u"cmdAutoNTDrv"_s);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_FALSE(msg.boxes().last().text.contains(u"암호 파일"_s)) << msg.boxes().last().text.toStdString();
    EXPECT_EQ(w.txtInput(1)->Text(), QString());

    // No password typed: the box asks for one in "접속 암호".
    w.txtPassword()->setText(QString());
    msg.expect(u"MsgWarn"_s, u"서버 연결이 실패되었습니다.\r\n[접속 암호]가 비어 있습니다."_s);
    click(w, u"cmdAutoNTDrv"_s);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(w.txtInput(1)->Text(), QString());

    w.txtPassword()->setText(password);
    click(w, u"cmdAutoNTDrv"_s);
    EXPECT_EQ(msg.floatMessages().last(), address() + u" 서버로 네트워크 연결이 되었습니다."_s);
    EXPECT_EQ(w.txtInput(1)->Text(), address());
    EXPECT_FALSE(w.findChild<QPushButton *>(u"cmdAutoNTDrv"_s)->isEnabled());

    msg.expect(u"MsgInfo"_s, kSaved);
    click(w, u"btnSave"_s);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(GetAppSetting(u"CSType"_s), u"1"_s);
    EXPECT_EQ(GetAppSetting(u"네트웍경로"_s), address());
    EXPECT_EQ(GetAppSetting(u"단말기번호"_s), u"2"_s);
    EXPECT_EQ(GetAppSetting(u"DB경로"_s), folder->file(u"DBS"_s));

    // The password is in the owner-only file and nowhere else.
    QFile pass(ServerPlace::clientPasswordFile());
    ASSERT_TRUE(pass.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(pass.readAll()).endsWith(u':' + password + u'\n'));
    EXPECT_EQ(pass.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_FALSE(allSettingsText(folder->path()).contains(password));

    // The next start opens the client's server through that file alone.
    const DbEngine::ServerAddress stored = InstalledServer();
    EXPECT_EQ(ServerPlace::format(stored), address());
    EXPECT_EQ(stored.passwordFile, ServerPlace::clientPasswordFile());
    EXPECT_TRUE(ServerPlace::testConnection(stored, QString(), nullptr));
}

TEST_F(NetworkServer, AMovedShopPassesTheVerificationUnchanged)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"dbMain.db"_s);
    ShopSize size;
    size.years = 1;
    size.saleLinesPerDay = 10;
    size.customers = 40;
    size.products = 12;
    size.suppliers = 3;
    size.staff = 2;
    size.cards = 2;
    size.reservationsPerDay = 1;
    size.lastDay = QDate(2026, 3, 15);
    QString error;
    ASSERT_TRUE(ShopGenerator(size).generate(file, u"암호"_s, &error)) << error.toStdString();
    {
        QSqlDatabase server = DbEngine::newConnection(DbEngine::Kind::Server, u"move"_s);
        ErrInfo err;
        ASSERT_TRUE(DbEngine::openServer(server, InstalledServer(), err)) << err.description.toStdString();
        const ShopMove::Outcome out = ShopMove::moveInto(file, u"암호"_s, server);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        server.close();
    }
    QSqlDatabase::removeDatabase(u"move"_s);

    ASSERT_TRUE(openDatabases());
    DataVerifier verifier;
    EXPECT_TRUE(verifier.Check_Total(DataVerifier::kNeverRun, u"매입"_s));
    EXPECT_TRUE(verifier.Check_Total(DataVerifier::kNeverRun, u"매출"_s));
    EXPECT_TRUE(verifier.Check_Client(0));
    EXPECT_TRUE(verifier.Check_Client(1));
    EXPECT_TRUE(verifier.Check_Stock());
    EXPECT_EQ(verifier.repairs(), QStringList());
    EXPECT_GT(verifier.workCount(DataVerifier::kNeverRun), 100);
    closeDatabases();
}

// Saving the set-up writes the typed password only when the server lets the
// role in with it at that moment: a password that stopped working after the
// connection test leaves the kept password file and the settings as they
// were, and says why.
TEST_F(NetworkServer, SaveKeepsThePasswordFileWhenTheServerNoLongerTakesThePassword)
{
    const auto &c = ServerTestCluster::cluster();
    const QString role = u"nbt_client_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const auto admin = [&](const QString &sql) {
        const QString name = u"network-admin"_s;
        bool ok = false;
        {
            QSqlDatabase db = ServerTestCluster::adminConnection(name, u"postgres"_s);
            ok = QSqlQuery(db).exec(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    };
    // A role of the shop that may read its tables (through the owner's role).
    ASSERT_TRUE(admin(u"CREATE ROLE "_s + role + u" LOGIN PASSWORD '첫 암호' IN ROLE "_s + c.admin));
    const QString roleAddress =
        role + u'@' + c.host + u':' + QString::number(c.port) + u'/' + folder->serverDatabase();
    const DbEngine::ServerAddress parsed = *ServerPlace::parse(roleAddress);
    QString error;
    ASSERT_TRUE(ServerPlace::writePasswordFile(ServerPlace::clientPasswordFile(), parsed, u"첫 암호"_s, &error));
    QFile kept(ServerPlace::clientPasswordFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray before = kept.readAll();
    kept.close();

    {
        FrmNTSetup w;
        w.show();
        w.findChild<QRadioButton *>(u"optCSType1"_s)->setChecked(true);
        w.txtInput(0)->setText(roleAddress);
        w.txtInput(2)->setText(u"3"_s);
        w.txtPassword()->setText(u"첫 암호"_s);
        click(w, u"cmdAutoNTDrv"_s);
        ASSERT_EQ(w.txtInput(1)->Text(), roleAddress) << msg.floatMessages().join(u'|').toStdString();

        // The server's password changes before the set-up is saved.
        ASSERT_TRUE(admin(u"ALTER ROLE "_s + role + u" PASSWORD '둘째 암호'"_s));
        msg.expect(u"MsgWarn"_s, u"서버 연결이 실패되어 설정을 저장하지 않았습니다.\r\n"_s);
        click(w, u"btnSave"_s);
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_TRUE(w.isVisible());
    }
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_NE(GetAppSetting(u"CSType"_s), u"1"_s);
    EXPECT_NE(GetAppSetting(u"네트웍경로"_s), roleAddress);
    admin(u"DROP ROLE IF EXISTS "_s + role);
}

// A server workstation whose password file no longer lets it in (the
// role's password changed, the file written for another address): its
// network set-up keeps the password box and the connection test, and saves
// the typed password into the installation's password file only when the
// server lets the role in with it; the workstation stays the server.
TEST_F(NetworkServer, AServerWorkstationTypesItsPasswordAgain)
{
    const QString password = ServerTestCluster::adminPassword();
    DbEngine::ServerAddress own = InstallSettings::server();
    ASSERT_TRUE(own.isSet());
    own.passwordFile = folder->file(u"server.pgpass"_s);
    ASSERT_TRUE(InstallSettings::writeServer(InstallSettings::filePath(), own));
    QString error;
    ASSERT_TRUE(ServerPlace::writePasswordFile(own.passwordFile, own, u"낡은 암호"_s, &error));
    QFile kept(own.passwordFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray before = kept.readAll();
    kept.close();
    EXPECT_FALSE(ServerPlace::testConnection(InstallSettings::server(), QString(), nullptr));
    g_iCSType = 0;

    FrmNTSetup w;
    w.show();
    EXPECT_TRUE(w.findChild<QRadioButton *>(u"optCSType0"_s)->isChecked());
    EXPECT_TRUE(w.txtPassword()->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton *>(u"cmdAutoNTDrv"_s)->isEnabled());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.txtInput(i)->isEnabled()) << i;

    // A mistyped password: told as the one typed, and nothing is saved.
    w.txtPassword()->setText(u"틀린 암호"_s);
    msg.expect(u"MsgWarn"_s, u"서버 연결이 실패되었습니다.\r\n[접속 암호]에 입력한 암호가 서버의 접속 암호와 맞지 않습니다."_s);
    click(w, u"cmdAutoNTDrv"_s);
    msg.expect(u"MsgWarn"_s,
               u"서버 연결이 실패되어 설정을 저장하지 않았습니다.\r\n[접속 암호]에 입력한 암호가 서버의 접속 암호와 맞지 않습니다."_s);
    click(w, u"btnSave"_s);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    kept.close();

    w.txtPassword()->setText(password);
    click(w, u"cmdAutoNTDrv"_s);
    EXPECT_EQ(msg.floatMessages().last(), ServerPlace::format(own) + u" 서버로 네트워크 연결이 되었습니다."_s);
    msg.expect(u"MsgInfo"_s, kSaved);
    click(w, u"btnSave"_s);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(GetAppSetting(u"CSType"_s), u"0"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(kept.readAll()).endsWith(u':' + password + u'\n'));
    EXPECT_EQ(kept.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_TRUE(ServerPlace::testConnection(InstallSettings::server(), QString(), nullptr));
    EXPECT_FALSE(allSettingsText(folder->path()).contains(password));
}
