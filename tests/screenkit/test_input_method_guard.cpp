// Composed Hangul in plain boxes: a click while a syllable is being
// composed leaves the syllable in the box it was typed in, once; a syllable
// composed for a dialog is not committed behind it once it has closed; any
// other text committed after a window has closed reaches the box with the
// focus.

#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class ComposeAndClick : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        name = new QLineEdit(window.get());
        memo = new QLineEdit(window.get());
        layout->addWidget(name);
        layout->addWidget(memo);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        name->setFocus();
        SettleEvents();
    }
    void TearDown() override
    {
        window.reset();
        ProgramTest::TearDown();
    }
    static void send(QWidget *target, const QString &commit)
    {
        QInputMethodEvent e;
        e.setCommitString(commit);
        QApplication::sendEvent(target, &e);
        SettleEvents();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *name = nullptr;
    QLineEdit *memo = nullptr;
};

} // namespace

TEST_F(ComposeAndClick, TheSyllableStaysInItsBoxAndItsLateCopyIsDropped)
{
    struct Case {
        const char *what;
        QString typed;
        bool lateCopy;   // the input method sends the dropped syllable again
        QString typedAfter;
        QString memoAfter;
    };
    const Case cases[] = {
        {"late copy into the clicked box", u"박서준"_s, true, QString(), QString()},
        {"no late copy, then the same syllable typed", u"김민지"_s, false, u"지"_s, u"지"_s},
        {"late copy, then typing goes on", u"샴푸"_s, true, u"메모"_s, u"메모"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        name->clear();
        memo->clear();
        name->setFocus();
        SettleEvents();
        ComposeHangul(name, c.typed);
        QTest::mouseClick(memo, Qt::LeftButton, {}, memo->rect().center());
        SettleEvents();
        EXPECT_EQ(QApplication::focusWidget(), memo);
        EXPECT_EQ(name->text(), c.typed);
        if (c.lateCopy)
            send(memo, c.typed.right(1));
        if (!c.typedAfter.isEmpty()) {
            ComposeHangul(memo, c.typedAfter);
            send(memo, c.typedAfter.right(1));
        }
        EXPECT_EQ(memo->text(), c.memoAfter);
        EXPECT_EQ(name->text(), c.typed);
    }
}

// What an input method composed for a window that has gone since: ibus
// commits the syllable it was composing when the focus leaves and again
// when it is reset, and that commit may reach the program only after the
// dialog it was typed for has closed, addressed to the box that has the
// focus by then - the one behind the dialog.
TEST_F(ComposeAndClick, TextComposedForAClosedDialogIsNotCommittedBehindIt)
{
    enum class Dialog { Question, TextBox };
    struct Case {
        const char *what;
        Dialog dialog;
        bool keyTypedAfter;   // a key typed in the box before the late text
        QString nameAfter;
    };
    const Case cases[] = {
        // Typed for a question (buttons only): composed at the box behind
        // while the question opened, taken from it, committed after Esc.
        {"question, late syllable", Dialog::Question, false, QString()},
        // Typed into the dialog's own box, which keeps it; the copy the
        // input method still sends after the dialog closed is dropped.
        {"dialog box, late copy", Dialog::TextBox, false, QString()},
        // A key typed in the window since: what comes now is the user's.
        {"question, then a key typed behind", Dialog::Question, true, u"진"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        name->clear();
        name->setFocus();
        SettleEvents();

        QDialog dialog(window.get());
        auto *layout = new QVBoxLayout(&dialog);
        QLineEdit *dialogBox = nullptr;
        if (c.dialog == Dialog::TextBox) {
            dialogBox = new QLineEdit(&dialog);
            layout->addWidget(dialogBox);
        }
        layout->addWidget(new QPushButton(u"아니요"_s, &dialog));
        OnNextModal([&](QWidget *modal) {
            ComposeHangul(dialogBox ? static_cast<QWidget *>(dialogBox) : name, u"이수진"_s);
            if (dialogBox)
                send(dialogBox, u"진"_s);
            qobject_cast<QDialog *>(modal)->reject();
        });
        dialog.exec();
        SettleEvents();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        if (c.keyTypedAfter) {
            // A key the input method hands back (it carries its key code).
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 50, 0xffe1, 0);
            QApplication::sendEvent(name, &press);
        }
        send(name, u"진"_s);
        EXPECT_EQ(name->text(), c.nameAfter);
        if (dialogBox) {
            EXPECT_EQ(dialogBox->text(), u"이수진"_s);
        }

        // Typing goes on in the box: composed there, committed there.
        ComposeHangul(name, u"메모"_s);
        send(name, u"모"_s);
        EXPECT_EQ(name->text(), c.nameAfter + u"메모"_s);
    }
}

// Text an input method commits with no composition before it (one that
// composes in a window of its own, an on-screen keyboard) is nobody's late
// syllable: after a window that had text has gone, it reaches the box that
// has the focus, every time, with no key typed first. So does any text after
// the one late copy of a composition for a closed dialog.
TEST_F(ComposeAndClick, TextCommittedAfterAWindowClosedReachesTheFocus)
{
    enum class Closed { Dialog, Window };
    struct Case {
        const char *what;
        Closed closed;
        bool composed;      // composed there (the rest committed whole)
        QString typedThere; // committed in the window that closes
        QStringList behind; // committed in the box behind, one by one
        QString nameAfter;
    };
    const Case cases[] = {
        {"committed into a dialog's box, then behind it", Closed::Dialog, false, u"박서준"_s, {u"김민지"_s},
         u"김민지"_s},
        {"committed into a window closed since", Closed::Window, false, u"샴푸"_s, {u"펌"_s, u"커트"_s},
         u"펌커트"_s},
        {"composed in a dialog, other text behind it", Closed::Dialog, true, u"이수진"_s, {u"박서연"_s},
         u"박서연"_s},
        // One late copy only: the same syllable committed again is typed.
        {"composed in a dialog, its late copy, then the same typed", Closed::Dialog, true, u"이수진"_s,
         {u"진"_s, u"진"_s, u"주"_s}, u"진주"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        name->clear();
        name->setFocus();
        SettleEvents();

        auto typeThere = [&c](QLineEdit *box) {
            if (c.composed) {
                ComposeHangul(box, c.typedThere);
                send(box, c.typedThere.right(1));
            } else {
                send(box, c.typedThere);
            }
            EXPECT_EQ(box->text(), c.typedThere);
        };
        if (c.closed == Closed::Dialog) {
            QDialog dialog(window.get());
            auto *box = new QLineEdit(&dialog);
            (new QVBoxLayout(&dialog))->addWidget(box);
            OnNextModal([&](QWidget *modal) {
                box->setFocus();
                typeThere(box);
                qobject_cast<QDialog *>(modal)->reject();
            });
            dialog.exec();
        } else {
            auto other = std::make_unique<QLineEdit>();
            ShowActive(other.get());
            typeThere(other.get());
            other.reset();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            name->setFocus();
        }
        SettleEvents();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        for (const QString &text : c.behind)
            send(name, text);
        EXPECT_EQ(name->text(), c.nameAfter);
    }
}
