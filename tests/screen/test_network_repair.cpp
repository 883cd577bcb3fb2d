// A network client whose password file no longer lets it in, on the real
// display, as its owner meets it: the start tells the refused password and
// offers the network set-up; the set-up opens ready for the repair (the
// cursor in "접속 암호", nothing shown as reached, "자동연결" offered), the
// password typed straight away through the X server lands there,
// "자동연결" tests it and "저장" keeps it; the next start opens the shop. On
// a cluster of the test's own, whose role's password changes under the
// client.

#include "app/modStartup.h"
#include "counter/FrmMain.h"
#include "records/Connections.h"
#include "records/ServerPlace.h"
#include "screenkit/HCText.h"
#include "shell/modMain.h"
#include "shell/FrmNTSetup.h"
#include "shell/modOptions.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/RealDisplay.h"
#include "tests/testkit/ScreenHelpers.h"
#include "tests/testkit/ServerTestCluster.h"
#include "tools/ClientFolderSetup.h"

#include <QApplication>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest/QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class NetworkRepairScreen : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        SetFirstRunDialog({});
        ASSERT_TRUE(server.started()) << server.error().toStdString();
        QString error;
        ASSERT_TRUE(MakeShopOnCluster(server.cluster(), role, u"first-password"_s, &address, &error))
            << error.toStdString();
        ClientFolderSetup client;
        client.folder = folder->path();
        client.serverText = ServerPlace::format(address);
        client.password = u"first-password"_s;
        client.terminal = 1;
        ASSERT_TRUE(client.run(&error)) << error.toStdString();
        reached = client.reached;
        // The role's password changes on the server: the client's password
        // file no longer lets it in.
        const QString name = u"repair-admin"_s;
        {
            QSqlDatabase db = ServerTestCluster::adminConnection(server.cluster(), name, u"postgres"_s);
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(u"ALTER ROLE "_s + role + u" PASSWORD '"_s + newPassword + u'\''))
                << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        SaveAppSetting(u"NoMsg"_s, u"1"_s);
    }

    void TearDown() override
    {
        delete m_main.data();
        lock.reset();
        SetFirstRunDialog({});
        ProgramTest::TearDown();
    }

    ServerTestCluster::PrivateCluster server;
    const QString role = u"nb_till"_s;
    const QString newPassword = u"second-password-7"_s;
    DbEngine::ServerAddress address;
    QString reached;
    std::unique_ptr<QLockFile> lock;
    QPointer<FrmMain> m_main;
};

} // namespace

TEST_F(NetworkRepairScreen, TheSetUpOfferedForARefusedPasswordTakesThePasswordTypedTestsAndKeepsIt)
{
    msg.expect(u"MsgYesNo"_s,
               u"서버에 연결할 수 없습니다.\r\n서버: "_s + reached + u"\r\n"_s
                   + DbEngine::serverFaultText(DbEngine::Fault::WrongPassword),
               vbYes);
    bool saved = false;
    OnNextModal([&](QWidget *w) {
        auto *setup = qobject_cast<FrmNTSetup *>(w);
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(WaitExposedAndActive(setup));
        auto *autoConnect = setup->findChild<QPushButton *>(u"cmdAutoNTDrv"_s);
        ASSERT_NE(autoConnect, nullptr);
        // The stored server was not reached at this start.
        EXPECT_TRUE(setup->txtInput(1)->Text().isEmpty());
        EXPECT_TRUE(autoConnect->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), setup->txtPassword());

        // The password, typed at once where the box sent the owner.
        ASSERT_TRUE(RealKeys::type(newPassword));
        EXPECT_EQ(setup->txtPassword()->text(), newPassword);
        ASSERT_TRUE(autoConnect->isEnabled());
        ASSERT_TRUE(RealMouse::click(autoConnect, autoConnect->rect().center()));
        ASSERT_TRUE(WaitFor([&] { return setup->txtInput(1)->Text() == reached; }));
        EXPECT_FALSE(autoConnect->isEnabled());
        ASSERT_FALSE(msg.floatMessages().isEmpty());
        EXPECT_EQ(msg.floatMessages().last(), reached + u" 서버로 네트워크 연결이 되었습니다."_s);

        msg.expect(u"MsgInfo"_s, u"설정이 저장되었습니다.\r\n프로그램을 다시 시작해야"_s);
        auto *save = setup->findChild<QPushButton *>(u"btnSave"_s);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(RealMouse::click(save, save->rect().center()));
        saved = WaitFor([setup] { return !setup->isVisible(); });
    });
    EXPECT_EQ(RunStartup(lock), nullptr);
    EXPECT_TRUE(saved);
    EXPECT_EQ(msg.pending(), 0);
    lock.reset();

    // The next start opens the server's shop with the password kept.
    msg.clear();
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"FrmLogin"_s);
        QTest::keyClick(w->findChild<QLineEdit *>(u"txtPass"_s), Qt::Key_Return);
    });
    m_main = RunStartup(lock);
    ASSERT_NE(m_main, nullptr);
    EXPECT_TRUE(msg.boxes().isEmpty());
    EXPECT_TRUE(DbEngine::isServer(g_cnMain));
}
