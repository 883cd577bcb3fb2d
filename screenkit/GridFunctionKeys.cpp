#include "screenkit/GridFunctionKeys.h"

#include "screenkit/SpreadGrid.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Sees the shortcut check that comes before every key press, and so before
// any window's own handling of the key.
class FunctionKeyEndsEdit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            m_handled = nullptr;
            return false;
        }
        if (event->type() == QEvent::KeyRelease) {
            m_handled = nullptr;
            forgetKeyRow();
            return false;
        }
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key < Qt::Key_F1 || key > Qt::Key_F35)
            return false;
        // Once per key: the check is passed on from the control to its
        // parents, the same event each time.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || event == m_handled)
            return false;
        m_handled = event;
        forgetKeyRow();
        QWidget *focus = widget->window()->focusWidget();
        for (QWidget *w = focus ? focus : widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (auto *grid = qobject_cast<SpreadGrid *>(w)) {
                m_keyGrid = grid;
                grid->EndEditForKey();
                break;
            }
        }
        return false;
    }

private:
    void forgetKeyRow()
    {
        if (m_keyGrid)
            m_keyGrid->ForgetKeyRow();
        m_keyGrid = nullptr;
    }

    const QEvent *m_handled = nullptr;
    QPointer<SpreadGrid> m_keyGrid;
};

}

void EndEditsBeforeFunctionKeys()
{
    static QPointer<FunctionKeyEndsEdit> s_filter;
    if (s_filter || !qApp)
        return;
    s_filter = new FunctionKeyEndsEdit(qApp);
    qApp->installEventFilter(s_filter);
}
