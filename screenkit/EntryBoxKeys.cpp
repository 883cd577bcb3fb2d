#include "screenkit/EntryBoxKeys.h"

#include "screenkit/modFrmCtrl.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

class EntryBoxFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            SelectAllText();
        } else if (event->type() == QEvent::KeyPress) {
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

void InstallEntryBoxKeys(QWidget *box)
{
    box->installEventFilter(new EntryBoxFilter(box));
}
