// Composed Hangul and the mouse in plain boxes: a click while a syllable is
// being composed leaves the syllable in the box it was typed in, once.

#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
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
