#include "screenkit/FocusReturn.h"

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
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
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
        QTimer::singleShot(kSettleMs, owner, [back] {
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
