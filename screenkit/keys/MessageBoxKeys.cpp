#include "screenkit/keys/MessageBoxKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

// A box that says work was not saved closes by a deliberate answer only: a
// click on its button. The user typing lines on does not look up at every
// box, and every key of a line (its letters, digits and Enter; Esc and
// Space alike) may come at any moment of the box's life, also after a
// pause, so no key counts, however long the box has been up.

namespace {

class NoKeys : public QObject
{
public:
    explicit NoKeys(QMessageBox *box)
        : QObject(box)
        , m_box(box)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_box)
            return false;
        // Taken as a plain key of nobody: no button's shortcut runs.
        event->accept();
        return true;
    }

private:
    QMessageBox *m_box;
};

}

void TakeNoKeyOnBox(QMessageBox *box)
{
    new NoKeys(box);   // owned by the box
}
