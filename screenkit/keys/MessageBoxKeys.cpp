#include "screenkit/keys/MessageBoxKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>

// A warning tells that what the user did was not done (a line the
// server's outage kept from being saved, a write that failed, a file that
// could not be made): it must be seen before it goes. The user, typing on,
// may already have pressed the next keys (the next product's name and
// Enter) before it came on the screen, or press them in the moment after,
// before anyone could have read it: such keys do not close it. A key counts
// once the box has been on the screen with the keyboard (the active window:
// a busy machine may take a while from showing it to that) for
// kWarningReadMs and is pressed afresh on it: a press before that, a key
// held down from before (repeating), or the release of a press it never
// got, does nothing. The mouse works at once: a click is aimed at the box.
//
// A box that says work was not saved closes by a deliberate answer only
// (clickOnly): a click on its button. The user typing lines on does not
// look up at every box, and every key of a line (its letters, digits and
// Enter; Esc and Space alike) may come at any moment of the box's life, so
// no key counts, however long the box has been up.
//
// A question answers to the letters of its buttons (Y for 예, N for
// 아니요) as well as to Enter, Esc and a click. A name typed on straight
// after the key that asked it (a customer's name after F4, composed or
// not: 수 is typed t, n) would answer it by its letters before it could be
// read, and 아니요 deletes a reservation: for a question the rule above
// holds for letters and digits alone.

namespace {

bool isLetterOrDigit(const QKeyEvent *key)
{
    const int k = key->key();
    return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
}

class WarningKeys : public QObject
{
public:
    WarningKeys(QMessageBox *box, MessageBoxKeyGuard guard)
        : QObject(box)
        , m_box(box)
        , m_guard(guard)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_box && type == QEvent::WindowActivate && !m_shown.isValid())
            m_shown.start();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_box)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_guard == MessageBoxKeyGuard::Letters && !isLetterOrDigit(key))
            return false;
        if (m_guard == MessageBoxKeyGuard::ClickOnly || !m_shown.isValid() || m_shown.elapsed() < kWarningReadMs) {
            // Taken as a plain key of nobody: no button's shortcut runs.
            event->accept();
            return true;
        }
        // A press (its shortcut check comes first) made on the box.
        if (type != QEvent::KeyRelease && !key->isAutoRepeat())
            m_pressed.insert(key->key());
        if (m_pressed.contains(key->key()))
            return false;
        event->accept();
        return true;
    }

private:
    QMessageBox *m_box;
    const MessageBoxKeyGuard m_guard;
    QElapsedTimer m_shown;
    QSet<int> m_pressed;   // the keys pressed on the box once it counted keys
};

}

void GuardMessageBoxKeys(QMessageBox *box, MessageBoxKeyGuard guard)
{
    new WarningKeys(box, guard);   // owned by the box
}
