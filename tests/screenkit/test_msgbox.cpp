// The standard message boxes and the self-closing message, shown for real.

#include "screenkit/frmFloatMsg.h"
#include "screenkit/keys/KeysAhead.h"
#include "screenkit/modFloatMsg.h"
#include "platform/MsgBoxRouting.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What the box looked like when it was answered.
struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next real box with a key and records it; a warning once it
// could be read, as a user who has read it.
void answerWithKey(Seen &seen, Qt::Key key)
{
    OnNextModal([&seen, key](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        if (seen.icon == QMessageBox::Warning)
            QTest::qWait(kReadingMs);
        QTest::keyClick(box, key);
    });
}

class MessageBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMsgBoxResponder({});
        g_sAppTitle = u"누리빗"_s;
    }
};

}

TEST_F(MessageBoxes, TitleRuleAndIcons)
{
    Seen seen;
    answerWithKey(seen, Qt::Key_Return);
    MsgInfo(u"안내"_s, QString());
    EXPECT_EQ(seen.title, u"누리빗"_s);
    EXPECT_EQ(seen.icon, QMessageBox::Information);

    seen = {};
    answerWithKey(seen, Qt::Key_Return);
    MsgWarn(u"경고"_s, u" "_s);
    EXPECT_EQ(seen.title, u" "_s) << "a blank title stays blank";
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

TEST_F(MessageBoxes, DefaultButtonsAnswerEnterAndEscape)
{
    struct Case {
        std::function<int()> show;
        Qt::Key key;
        int expected;
    };
    const Case cases[] = {
        {[] { return MsgYesNo(u"q"_s, QString(), true); }, Qt::Key_Return, vbYes},
        {[] { return MsgYesNo(u"q"_s, QString(), false); }, Qt::Key_Return, vbNo},
        {[] { return MsgYesNoCancel(u"q"_s, QString(), 0); }, Qt::Key_Return, vbYes},
        {[] { return MsgYesNoCancel(u"q"_s, QString(), vbDefaultButton2); }, Qt::Key_Return, vbNo},
        {[] { return MsgYesNoCancel(u"q"_s, QString(), vbDefaultButton3); }, Qt::Key_Return, vbCancel},
        {[] { return MsgYesNoCancel(u"q"_s, QString(), 0); }, Qt::Key_Escape, vbCancel},
    };
    int n = 0;
    for (const Case &c : cases) {
        Seen seen;
        answerWithKey(seen, c.key);
        EXPECT_EQ(c.show(), c.expected) << "case " << n;
        EXPECT_EQ(seen.icon, QMessageBox::Question) << "case " << n;
        ++n;
    }
}

TEST_F(MessageBoxes, ErrorBoxHasThreeLines)
{
    Seen seen;
    answerWithKey(seen, Qt::Key_Return);
    MsgError(u"자료를 저장하는 중 오류가 발생했습니다."_s, {-2147217900, QString()});
    EXPECT_EQ(seen.title, u"오류"_s);
    EXPECT_EQ(seen.text, u"자료를 저장하는 중 오류가 발생했습니다.\r\n오류번호 : -2147217900\r\n오류내용 : "_s);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

// Without keys of a display (no run of typing is known here), a box
// answers the first key; what a key typed before it could be read does to
// it is the rule of screenkit/keys/KeysAhead.h, on the real display
// (tests/screen/test_run_of_typing.cpp).
TEST_F(MessageBoxes, ABoxAnswersAKeyPressedOnIt)
{
    for (const std::function<int()> &show :
         std::vector<std::function<int()>>{[] { MsgInfo(u"저장되었습니다."_s); return vbOK; },
                                           [] { MsgWarn(u"서버와의 연결이 끊어졌습니다."_s, u"서버 연결 끊김"_s); return vbOK; },
                                           [] { return MsgYesNo(u"삭제하시겠습니까?"_s, QString(), false); }}) {
        bool closedAtOnce = false;
        OnNextModal([&](QWidget *w) {
            QTest::keyClick(KeyTarget(w), Qt::Key_Return);
            closedAtOnce = !w->isVisible();
        });
        show();
        EXPECT_TRUE(closedAtOnce);
    }
}

// A box that says work was not saved takes no key however long it has been
// up - the keys of lines typed on (letters, digits, Enter), Esc and Space
// alike - and says so; a click on its 확인 closes it. MsgWarn's and
// MsgError's, each with its own text first.
TEST_F(MessageBoxes, ABoxOfUnsavedWorkClosesOnlyByAClick)
{
    const struct {
        const char *name;
        std::function<void()> show;
        QString first;
    } boxes[] = {
        {"warning", [] { MsgWarnUnsaved(u"작업은 저장되지 않았습니다."_s, u"서버 연결 끊김"_s); },
         u"작업은 저장되지 않았습니다."_s},
        {"error", [] { MsgErrorUnsaved(u"자료를 저장하는 중 오류가 발생했습니다."_s, {5, u"disk I/O error"_s}); },
         u"자료를 저장하는 중 오류가 발생했습니다.\r\n오류번호 : 5\r\n오류내용 : disk I/O error"_s},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name);
        Seen seen;
        QStringList stillOpen;
        bool closedByClick = false;
        OnNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            seen.text = box->text();
            seen.icon = box->icon();
            QTest::qWait(2 * kReadingMs);
            for (Qt::Key key : {Qt::Key_A, Qt::Key_1, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
                QTest::keyClick(KeyTarget(w), key);
                SettleEvents();
                if (w->isVisible())
                    stillOpen << QKeySequence(key).toString();
            }
            QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
            SettleEvents();
            closedByClick = !w->isVisible();
        });
        b.show();
        EXPECT_EQ(stillOpen.size(), 6) << "open after " << stillOpen.join(u' ').toStdString();
        EXPECT_TRUE(closedByClick);
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.text, b.first + u"\r\n\r\n"_s + kUnsavedBoxClosing);
    }
}

TEST_F(MessageBoxes, UnexpectedErrorNamesProcedureAndModule)
{
    Seen seen;
    answerWithKey(seen, Qt::Key_Return);
    ShowUnexpectedError({3021, u"현재 레코드가 없습니다."_s}, u"Find"_s, u"CClient"_s, u"Class Module"_s);
    EXPECT_EQ(seen.text, u"Error 3021 (현재 레코드가 없습니다.) in procedure Find of Class Module CClient"_s);
    EXPECT_EQ(seen.title, u"누리빗"_s);
}

TEST(FloatMessage, ModalMessageClosesItselfAndReturns)
{
    SetMsgBoxResponder({});
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    QElapsedTimer timer;
    timer.start();
    ShowFloatMsg(u"자료가 저장되었습니다."_s, 200, 1, 0x00FFFF00);
    EXPECT_GE(timer.elapsed(), 150);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFloatMsg::current(), nullptr) << "the window is gone";
}

TEST(FloatMessage, ModelessMessageStaysOnTopAndIsReused)
{
    SetMsgBoxResponder({});
    ShowFloatMsg(u"설정이 저장되었습니다."_s, 200, 0, 0x00FFFF00);
    frmFloatMsg *window = frmFloatMsg::current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->timerArmed());
    EXPECT_EQ(window->findChild<QLabel *>(u"pnlCaption"_s)->text(), u"설정이 저장되었습니다."_s);

    // A second call while it shows reuses it with the new text.
    ShowFloatMsg(u"자료를 삭제하였습니다."_s, 200, 0, 0x00FFFF00);
    EXPECT_EQ(frmFloatMsg::current(), window);
    EXPECT_EQ(window->message(), u"자료를 삭제하였습니다."_s);

    EXPECT_TRUE(WaitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frmFloatMsg::current() == nullptr;
    }, 3000));
}

TEST(FloatMessage, WithoutDelayNoTimerIsArmed)
{
    frmFloatMsg window;
    window.InitForm(u"메시지"_s, 0, 0);
    EXPECT_FALSE(window.timerArmed());
    window.InitForm(u"메시지"_s, 500, 0);
    EXPECT_TRUE(window.timerArmed());
    window.close();
    EXPECT_FALSE(window.timerArmed()) << "unloading stops the timer first";
}

TEST(FloatMessage, StripFitsItsText)
{
    QWidget owner;
    owner.resize(600, 400);
    const int screenWidth = owner.screen()->availableGeometry().width();
    frmFloatMsg window(&owner);
    auto *caption = window.findChild<QLabel *>(u"pnlCaption"_s);
    ASSERT_NE(caption, nullptr);
    window.show();

    window.InitForm(u"자료가 저장되었습니다."_s, 0, 0);
    EXPECT_EQ(window.size(), QSize(366, 27)) << "a short message keeps the strip's size";

    // The network set-up's confirmation with a long server path.
    const QString path = u"/mnt/미용실서버/누리빗"_s;
    window.InitForm(path + u"/ 드라이브로 네트워크 드라이브 연결이 되었습니다."_s, 0, 0);
    EXPECT_GT(window.width(), 366);
    EXPECT_FALSE(caption->wordWrap());
    EXPECT_GE(caption->width(), caption->sizeHint().width()) << "the whole line shows";

    // Longer than the screen is wide: it wraps within the screen and grows.
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << u"네트워크"_s;
    window.InitForm(words.join(u' '), 0, 0);
    EXPECT_LE(window.width(), screenWidth);
    EXPECT_TRUE(caption->wordWrap());
    EXPECT_GT(window.height(), 27);
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width())) << "every wrapped line shows";
}
