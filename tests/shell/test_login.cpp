// The login window and the start-up's login step.

#include "records/modOption.h"
#include "screenkit/modMsgBox.h"
#include "shell/FrmLogin.h"
#include "shell/modAuthority.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"

#include <QLineEdit>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture whose SetUp opens the program's databases, so the login window can read and create its
// password key; run drives one login window through a list of typed entries.
class Login : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // ASSERT_TRUE in SetUp ends the test at once when the databases do not open, before any
        // window is built.
        ASSERT_TRUE(openDatabases());
    }

    // Shows the login window; each entry of typed is typed over the box and
    // followed by Enter while the window is open.
    bool run(const QStringList &typed, int *attemptsMade = nullptr)
    {
        FrmLogin login;
        int made = 0;
        // The handler gets the shown login window while exec blocks, and it captures typed and
        // made by reference, so made is final by the time exec returns.
        OnNextModal([&](QWidget *w) {
            auto *box = w->findChild<QLineEdit *>(u"txtPass"_s);
            for (const QString &text : typed) {
                // A correct entry closes the window, so the entries after it are not typed; with
                // {"x", "Salon7", "y"} only two would be made.
                if (!w->isVisible())
                    break;
                box->setText(text);
                QTest::keyClick(box, Qt::Key_Return);
                ++made;
            }
            // If the entries run out while the window is still open, rejecting it lets exec return
            // instead of waiting, and bSucc then reports no login.
            if (w->isVisible())
                static_cast<QDialog *>(w)->reject();
        });
        login.exec();
        if (attemptsMade)
            *attemptsMade = made;
        return login.bSucc();
    }
};

// Text of the box shown after a wrong entry; the tests queue one expectation of it for each wrong
// try.
const QString kWrong = u"암호를 잘못 입력하였습니다.\r\n암호를 확인하여 주십시요."_s;

}

TEST_F(Login, WithoutPasswordEnterIsEnough)
{
    FrmLogin login;
    OnNextModal([](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>(u"txtPass"_s);
        // With no stored password the box holds a visible hint in normal echo, and Enter over that
        // hint is accepted.
        EXPECT_EQ(box->text(), u"엔터 치세요"_s);
        EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(w->findChild<QLineEdit *>(u"txtUser"_s)->text(), u"로벨Soft"_s);
        EXPECT_EQ(w->windowTitle(), u"일반 사용자 로그인"_s);
        QTest::keyClick(box, Qt::Key_Return);
    });
    login.exec();
    EXPECT_TRUE(login.bSucc());
    EXPECT_TRUE(msg.boxes().isEmpty());
    // The missing key was created empty.
    EXPECT_EQ(GetOption(kLoginPasswordKey, u"x"_s), QString());
}

TEST_F(Login, WrongPasswordsUpToTheLimit)
{
    ASSERT_TRUE(StorePassword(kLoginPasswordKey, u"Salon7"_s));
    struct Case {
        QStringList typed;
        bool success;
        int attempts;
        int wrongBoxes;
    };
    // Traced: {"x","y","Salon7"} shows two wrong boxes and succeeds on attempt 3; the three
    // entries that differ from the password only in case all fail, giving three boxes.
    const Case cases[] = {
        {{u"Salon7"_s}, true, 1, 0},
        {{u"x"_s, u"y"_s, u"Salon7"_s}, true, 3, 2},
        {{u"salon7"_s, u"SALON7"_s, u"z"_s}, false, 3, 3},   // exact case only
        {{u"x"_s, u"Salon7"_s}, true, 2, 1},
    };
    for (const Case &c : cases) {
        // Boxes are counted per case, so the record and the queued expectations are reset first.
        msg.clear();
        for (int i = 0; i < c.wrongBoxes; ++i)
            msg.expect(u"MsgBox"_s, kWrong);
        int attempts = 0;
        EXPECT_EQ(run(c.typed, &attempts), c.success) << c.typed.join(u',').toStdString();
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(msg.boxes().size(), c.wrongBoxes);
        if (!msg.boxes().isEmpty()) {
            EXPECT_EQ(msg.boxes()[0].style, vbOKOnly);
            EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
        }
    }
}

TEST_F(Login, EscapeAsksBeforeEnding)
{
    ASSERT_TRUE(StorePassword(kLoginPasswordKey, u"pw"_s));
    FrmLogin login;
    // Expectations are queued in the order the questions come, and the last argument is the answer
    // given: No first, Yes last.
    msg.expect(u"MsgYesNo"_s, u"프로그램을 종료하시겠습니까?"_s, vbNo)
        .expect(u"MsgBox"_s, kWrong)
        .expect(u"MsgYesNo"_s, u"프로그램을 종료하시겠습니까?"_s, vbYes);
    OnNextModal([](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>(u"txtPass"_s);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible()) << "No keeps the window";
        box->setText(u"wrong"_s);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    login.exec();
    EXPECT_FALSE(login.bSucc());
    EXPECT_EQ(msg.boxes()[0].style, vbYesNo | vbQuestion) << "Yes is the default";
}

// A password kept as plain text through SetOption, not through StorePassword, still logs in, and
// only with its exact case.
TEST_F(Login, ClearPasswordOfAnEarlierVersionStillWorks)
{
    ASSERT_TRUE(SetOption(kLoginPasswordKey, u"Old1"_s));
    msg.expect(u"MsgBox"_s, kWrong);
    EXPECT_TRUE(run({u"old1"_s, u"Old1"_s}));
}
