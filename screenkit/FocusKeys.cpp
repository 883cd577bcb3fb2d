/*
 * Turns Enter, Down and Up into Tab or Shift+Tab strokes that reach whichever widget has the focus
 * when a zero-delay timer fires, not when the key was pressed. MoveFocusByKey picks the direction,
 * queueTab defers the stroke, and sendKeyStroke delivers a press and release pair.
 */
#include "screenkit/FocusKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

void sendKeyStroke(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // sendEvent delivers at once, so the press has been handled before the release is built and
    // sent.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// The stroke goes to whatever holds the focus when it is delivered, as a
// typed key would.
void queueTab(bool backward)
{
    QTimer::singleShot(0, qApp, [backward] {
        QWidget *target = QApplication::focusWidget();
        // With no focused widget (no window of the program active), the stroke is dropped.
        if (!target)
            return;
        if (backward)
            sendKeyStroke(target, Qt::Key_Backtab, Qt::ShiftModifier, QString());
        else
            sendKeyStroke(target, Qt::Key_Tab, Qt::NoModifier, u"\t"_s);
    });
}

}

void MoveFocusByKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        queueTab(false);
        break;
    case Qt::Key_Up:
        queueTab(true);
        break;
    default:
        break;
    }
}
