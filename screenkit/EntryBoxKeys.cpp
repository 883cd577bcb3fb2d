#include "screenkit/EntryBoxKeys.h"

#include "screenkit/modFrmCtrl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// From the first character, so that typing replaces the whole text; a
// masked box over the whole length of its mask.
void selectWholeText(QLineEdit *box)
{
    const int length = int(box->inputMask().isEmpty() ? box->text().size() : box->displayText().size());
    box->setCursorPosition(0);
    if (length > 0)
        box->setSelection(0, length);
}

class SelectOnFocusFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason) {
                m_selectOnRelease = reason == Qt::MouseFocusReason;
                if (auto *box = qobject_cast<QLineEdit *>(watched)) {
                    // After the box's own handling, which puts the caret of
                    // a masked box on its first blank.
                    static_cast<QObject *>(box)->event(event);
                    selectWholeText(box);
                    return true;
                }
                SelectAllText();
            }
        } else if (event->type() == QEvent::MouseButtonRelease && m_selectOnRelease) {
            m_selectOnRelease = false;
            auto *box = qobject_cast<QLineEdit *>(watched);
            if (box && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // The box has the release first (it ends a drag), then the
                // text is selected unless the drag selected some itself.
                static_cast<QObject *>(box)->event(event);
                if (!box->hasSelectedText())
                    selectWholeText(box);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            m_selectOnRelease = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_selectOnRelease = false;
};

class MoveOnKeysFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
                MoveFocusByKey(key);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallSelectOnFocus(QLineEdit *box)
{
    box->installEventFilter(new SelectOnFocusFilter(box));
}

void InstallEntryBoxKeys(QWidget *box)
{
    box->installEventFilter(new SelectOnFocusFilter(box));
    box->installEventFilter(new MoveOnKeysFilter(box));
}
