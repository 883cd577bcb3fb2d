#include "screenkit/EntryTextGuard.h"

#include "platform/EntryText.h"
#include "platform/MsgBoxRouting.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include <utility>

EntryTextGuard::EntryTextGuard(QLineEdit *box)
    : QValidator(box)
{
    connect(box, &QLineEdit::inputRejected, this, &EntryTextGuard::onInputRejected);
    // An accepted edit clears what an earlier check found.
    connect(box, &QLineEdit::textChanged, this, [this] { m_refused = 0; });
}

void EntryTextGuard::Guard(QLineEdit *box)
{
    if (!box || box->validator())
        return;
    box->setValidator(new EntryTextGuard(box));
}

QValidator::State EntryTextGuard::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    const TextFault fault = FindTextFault(input, TextLines::One);
    if (fault == TextFault::None)
        return Acceptable;
    m_refused = int(fault);
    return Invalid;
}

void EntryTextGuard::onInputRejected()
{
    // The box also rejects what goes past its length; only a refusal of
    // this rule is told here.
    const auto fault = TextFault(std::exchange(m_refused, 0));
    if (fault == TextFault::None)
        return;
    // Told once the box has finished the edit it is in the middle of.
    QMetaObject::invokeMethod(this, [fault] { MsgInfo(EntryRefusalText(fault)); }, Qt::QueuedConnection);
}

namespace {

class GuardInstaller : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                EntryTextGuard::Guard(box);
        }
        return false;
    }
};

}

void InstallEntryTextGuard()
{
    static GuardInstaller *installer = nullptr;
    if (installer || !qApp)
        return;
    installer = new GuardInstaller(qApp);
    qApp->installEventFilter(installer);
}
