#include "screenkit/keys/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The control that should have the keyboard in a window: its focus widget,
// or, when that is hidden (a grid's cell editor closed meanwhile), the
// nearest visible ancestor that takes the focus.
QWidget *focusTarget(QWidget *window)
{
    QWidget *w = window->focusWidget();
    while (w && w != window && !(w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus))
        w = w->parentWidget();
    return w == window ? nullptr : w;
}

class FocusReturn : public QObject
{
    // How long the window manager has to pass the keyboard on.
    static constexpr int kSettleMs = 250;

public:
    explicit FocusReturn(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        // Another window that takes the keyboard after a close (the next
        // window opened, a box) has been given it: the return waiting for
        // the closed window's owner is no longer due.
        if (event->type() == QEvent::WindowActivate && static_cast<QWidget *>(watched)->isWindow()
            && watched != m_owner)
            ++m_pending;
        if (event->type() != QEvent::Hide)
            return false;
        auto *closing = static_cast<QWidget *>(watched);
        if (!closing->isWindow() || !closing->parentWidget())
            return false;
        QWidget *owner = closing->parentWidget()->window();
        if (!owner || !owner->isVisible())
            return false;
        const bool wasActive = QApplication::activeWindow() == closing || !QApplication::activeWindow();
        if (!wasActive)
            return false;
        QPointer<QWidget> back(owner);
        // The window manager gives the keyboard to the next window itself;
        // only when, a moment later, no window of the program has it (or the
        // owner has it with no control to type into) is it given back here.
        // Only the last window closed is answered for: a return still
        // waiting from an earlier close would hand the keyboard to a window
        // the user has left meanwhile (the main window, while a box closes
        // over the window opened after the first one).
        m_owner = owner;
        const quint64 pending = ++m_pending;
        QTimer::singleShot(kSettleMs, owner, [this, back, pending] {
            if (pending != m_pending)
                return;
            m_owner = nullptr;
            QWidget *modal = QApplication::activeModalWidget();
            if (!back || !back->isVisible() || (modal && modal != back))
                return;
            QWidget *active = QApplication::activeWindow();
            if (active && (active != back || QApplication::focusWidget()))
                return;
            if (QWidget *target = focusTarget(back))
                target->setFocus(Qt::ActiveWindowFocusReason);
            if (!active)
                back->activateWindow();
        });
        return false;
    }

private:
    // The owner the return waiting now is for, and the count that tells
    // that return from those it replaced.
    QPointer<QWidget> m_owner;
    quint64 m_pending = 0;
};

} // namespace

void InstallFocusReturn()
{
    static QPointer<FocusReturn> guard;
    if (guard || !qApp)
        return;
    guard = new FocusReturn(qApp);
    qApp->installEventFilter(guard);
}
