// The screen tests' own display: the X server of the run's size is the one in
// use, keys typed through it land where the keyboard focus really is, and what
// a window paints reaches the screen.

#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

TEST(RealDisplay, RunsOnTheXServerOfItsScreenSize)
{
    EXPECT_EQ(QGuiApplication::platformName(), u"xcb");
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->geometry().size(), ScreenSizeOfRun());
    // The window manager's presence is what makes the available area and
    // the activation real.
    EXPECT_TRUE(screen->geometry().contains(screen->availableGeometry()));
}

TEST(RealDisplay, KeysGoToTheFocusedBoxThroughTheServer)
{
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    ASSERT_TRUE(ShowAndActivate(window.get()));
    first->setFocus();

    ASSERT_TRUE(RealKeys::type(u"Kim 010-1234"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Tab));
    ASSERT_TRUE(RealKeys::type(u"ab"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Backspace));

    EXPECT_EQ(first->text(), u"Kim 010-1234"_s);
    EXPECT_EQ(second->text(), u"a"_s);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST(RealDisplay, AKeyIsNotReceivedWhenNoWindowOfTheProgramHasTheFocus)
{
    auto window = std::make_unique<QLineEdit>();
    ASSERT_TRUE(ShowAndActivate(window.get()));
    window->hide();
    ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == nullptr; }));
    // The key goes to no window of ours: the helper says so instead of
    // pretending it was typed.
    EXPECT_FALSE(RealKeys::click(Qt::Key_X));
    EXPECT_TRUE(window->text().isEmpty());
}

TEST(RealDisplay, WhatAWindowPaintsIsOnTheScreen)
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 40));
    window->setPalette(palette);
    window->resize(200, 120);
    ASSERT_TRUE(ShowAndActivate(window.get()));

    bool painted = WaitFor([&window] {
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        return !shot.isNull() && shot.pixelColor(shot.width() / 2, shot.height() / 2) == QColor(200, 30, 40);
    });
    EXPECT_TRUE(painted);
}
