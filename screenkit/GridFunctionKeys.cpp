#include "screenkit/GridFunctionKeys.h"

#include "screenkit/keys/KeyPresses.h"
#include "screenkit/SpreadHost.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Sees the shortcut check that comes before every key press, and so before
// any window's own handling of the key.
//
// Ending the edit can open a question or a dialog (a product registered on
// the spot) before the window sees the key: the keys typed there, and the
// function key's own release that comes while they are open, do not end the
// key. Its row is forgotten once the key's press has reached the window (the
// window acts on it then), or at the next key.
class FunctionKeyEndsEdit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // A key for a window that a modal window blocks is nobody's: it
        // leaves the key in hand as it is.
        const quint64 press = KeyPressNumber(watched, keyEvent);
        if (press == 0)
            return false;
        if (event->type() == QEvent::KeyPress) {
            if (m_ending == 0)
                keyPressed(keyEvent->key());
            return false;
        }
        if (event->type() == QEvent::KeyRelease) {
            if (m_ending == 0)
                forgetKeyRow();
            return false;
        }
        const int key = keyEvent->key();
        if (key < Qt::Key_F1 || key > Qt::Key_F35)
            return false;
        // Once per press: the check is passed on from the control to its
        // parents (also after what ending the edit opened has come and
        // gone).
        auto *widget = qobject_cast<QWidget *>(watched);
        quint64 &handled = m_ending > 0 ? m_nestedHandled : m_handled;
        if (!widget || press == handled)
            return false;
        handled = press;
        // The grid that has the focus (itself or its cell editor).
        QWidget *focus = widget->window()->focusWidget();
        QWidget *gridWidget = focus ? focus : widget;
        while (gridWidget && !dynamic_cast<SpreadHost *>(gridWidget))
            gridWidget = gridWidget->isWindow() ? nullptr : gridWidget->parentWidget();
        SpreadHost *const grid = dynamic_cast<SpreadHost *>(gridWidget);
        if (m_ending > 0) {
            // A function key in what ending the edit opened (F2 saving the
            // registration dialog) ends its own grid's edit; the key being
            // ended keeps its row.
            if (grid) {
                ++m_ending;
                {
                    const KeyPressHeld held;
                    grid->EndEdit();
                }
                --m_ending;
            }
            return false;
        }
        forgetKeyRow();
        if (!grid)
            return false;
        m_nestedHandled = 0;
        m_keyGrid = grid;
        m_keyGridWidget = gridWidget;
        m_key = key;
        m_pressed = false;
        ++m_generation;
        ++m_ending;
        {
            const KeyPressHeld held;
            grid->EndEditForKey();
        }
        --m_ending;
        return false;
    }

private:
    void keyPressed(int key)
    {
        if (!m_keyGridWidget)
            return;
        if (key != m_key) {
            forgetKeyRow();
            return;
        }
        // The function key reaches the window now (passed on to the parents
        // it comes here again). Once it is done, the row goes.
        if (m_pressed)
            return;
        m_pressed = true;
        QTimer::singleShot(0, this, [this, generation = m_generation] {
            if (generation == m_generation)
                forgetKeyRow();
        });
    }

    void forgetKeyRow()
    {
        if (m_keyGridWidget)
            m_keyGrid->ForgetKeyRow();
        m_keyGrid = nullptr;
        m_keyGridWidget = nullptr;
        m_key = 0;
    }

    // The presses whose check was seen, at each depth (KeyPressNumber).
    quint64 m_handled = 0;
    quint64 m_nestedHandled = 0;
    // The grid whose edit the key ended, while it lives.
    SpreadHost *m_keyGrid = nullptr;
    QPointer<QWidget> m_keyGridWidget;
    int m_key = 0;
    bool m_pressed = false;
    quint64 m_generation = 0;
    // Depth of the edits being ended for a key (each may open windows with
    // an event loop of their own).
    int m_ending = 0;
};

}

void EndEditsBeforeFunctionKeys()
{
    static QPointer<FunctionKeyEndsEdit> s_filter;
    if (s_filter || !qApp)
        return;
    InstallKeyPresses();
    s_filter = new FunctionKeyEndsEdit(qApp);
    qApp->installEventFilter(s_filter);
}
