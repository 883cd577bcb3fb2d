// The keyboard given back after a window closes (screenkit/FocusReturn):
// only the window the last closed one was opened from gets it back. A
// return still waiting from a window closed before must not hand the
// keyboard to its owner when, a moment later, a box closes over the window
// opened since and no window has the keyboard yet.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

// A window opened from another, with a box to type into.
QWidget *childWindow(QWidget *owner, const QString &name)
{
    auto *window = new QWidget(owner, Qt::Window);
    window->setObjectName(name);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new QLineEdit(window));
    return window;
}

} // namespace

TEST(FocusReturn, OnlyTheOwnerOfTheLastClosedWindowGetsTheKeyboardBack)
{
    auto main = std::make_unique<QWidget>();
    main->setObjectName(u"main"_s);
    (new QVBoxLayout(main.get()))->addWidget(new QLineEdit(main.get()));
    ASSERT_TRUE(activate(main.get()));

    // A window opened from the main window, closed while it has the keyboard.
    QWidget *first = childWindow(main.get(), u"first"_s);
    ASSERT_TRUE(activate(first));
    first->hide();

    // At once the next window from the main window, with the keyboard, and
    // a box over it closed a moment later, before any window has the
    // keyboard again.
    QWidget *second = childWindow(main.get(), u"second"_s);
    ASSERT_TRUE(activate(second));
    QTest::qWait(60);
    auto *box = new QDialog(second);
    box->setModal(true);
    ASSERT_TRUE(activate(box));
    box->hide();

    // The keyboard comes back to the window the box was opened from; the
    // main window, left before, never takes it meanwhile.
    bool mainTookIt = false;
    const bool back = QTest::qWaitFor(
        [&] {
            mainTookIt = mainTookIt || QApplication::activeWindow() == main.get();
            return QApplication::activeWindow() == second;
        },
        2000);
    EXPECT_TRUE(back) << "active: "
                      << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                       : std::string("none"));
    EXPECT_FALSE(mainTookIt) << "the main window took the keyboard";
    EXPECT_EQ(QApplication::activeWindow(), second);
}
