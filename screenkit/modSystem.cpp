/*
 * Opens documents through the platform shell and states a widget's input-method preference as Qt
 * input hints.
 */
#include "screenkit/modSystem.h"

#include "platform/Shell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

void ShellOpen(QWidget *owner, const QString &path)
{
    // owner is not used; the call goes to the platform's ShellOpen.
    Q_UNUSED(owner);
    ShellOpen(path);
}

void SetImeMode(QWidget *widget, short mode)
{
    if (!widget)
        return;
    Qt::InputMethodHints hints = widget->inputMethodHints();
    switch (mode) {
    case imeOn:
    case imeHangulFull:
    case imeHangul:
        widget->setAttribute(Qt::WA_InputMethodEnabled, true);
        // The hints are built in a local copy and written once below. Hangul modes clear the Latin
        // preference, and Latin modes add ImhPreferLatin.
        hints &= ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
        break;
    case imeOff:
    case imeAlphaFull:
    case imeAlpha:
        widget->setAttribute(Qt::WA_InputMethodEnabled, true);
        hints |= Qt::ImhPreferLatin;
        break;
    case imeDisable:
        widget->setAttribute(Qt::WA_InputMethodEnabled, false);
        // This returns before the hints are written, so the widget keeps its earlier hints.
        // imeNoControl and unknown codes change nothing.
        return;
    default:
        return;
    }
    widget->setInputMethodHints(hints);
    // Only a focused widget's change is pushed to the input method right away.
    if (widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints | Qt::ImEnabled);
}

void SetHangulMode(bool hangul)
{
    QWidget *window = QApplication::activeWindow();
    QWidget *control = window ? window->focusWidget() : nullptr;
    // Falls back to the application's focus widget. With none at all, SetImeMode returns on the
    // null widget.
    if (!control)
        control = QApplication::focusWidget();
    SetImeMode(control, hangul ? imeHangul : imeAlpha);
}
