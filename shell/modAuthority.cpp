#include "shell/modAuthority.h"

#include "platform/PasswordRecord.h"
#include "records/modOption.h"
#include "records/DbErrors.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/frmPWDInput.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kFailed = u"프로그램 수행도중 오류가 발생했습니다."_s;

// Shows a window that is not a dialog modally: until it is hidden or gone.
void showModal(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        return;
    }
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (guard && guard->isVisible()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The stored right of the window, registered on its first opening; a
// failure to write it is told here. nullopt when the rights could not be
// read or written.
std::optional<int> registeredRight(const QString &name, const QString &description, int defaultRight)
{
    std::optional<ErrInfo> writeError;
    const std::optional<int> right = RegisteredFormRight(name, description, defaultRight, writeError);
    if (writeError)
        TellDbError(kFailed, *writeError);
    return right;
}

}

void ShowFormChecked(QWidget *window, bool modal, const QString &description, int defaultRight,
                     short formType)
{
    if (!window)
        return;
    const QString name = window->objectName();
    const QString text = description.isEmpty() ? window->windowTitle() : description;

    const std::optional<int> right = registeredRight(name, text, defaultRight);
    const bool allowed = right && (*right == 0 || AdminPWDConfirm());
    if (!allowed) {
        window->close();
        return;
    }

    if (formType != -1) {
        auto *twoMode = dynamic_cast<ITwoModeReport *>(window);
        if (!twoMode) {
            MsgError(kFailed, {438, u"개체가 이 속성 또는 메서드를 지원하지 않습니다."_s});
            return;
        }
        twoMode->setFormType(formType);
    }

    if (modal) {
        if (window->isVisible()) {
            MsgError(kFailed, {400, u"폼이 이미 표시되어 있으므로 모달 폼으로 표시할 수 없습니다."_s});
            return;
        }
        showModal(window);
        return;
    }
    ShowFormRaised(window);
}

bool AdminPWDConfirm()
{
    if (g_sAdminPWD.isEmpty())
        return true;
    // Over the window that asked, not in the middle of the screen.
    frmPWDInput prompt(QApplication::activeWindow());
    prompt.setCorrectPWD(g_sAdminPWD);
    prompt.exec();
    return prompt.Success();
}

bool StorePassword(const QString &key, const QString &password)
{
    const QString stored = password.isEmpty() ? QString() : MakePasswordRecord(password, key == kAdminPasswordKey);
    if (!password.isEmpty() && stored.isEmpty()) {
        MsgError(kFailed, {-1, u"암호 기록을 만들 수 없습니다."_s});
        return false;
    }
    if (!SetOption(key, stored))
        return false;
    if (key == kAdminPasswordKey)
        g_sAdminPWD = stored;
    return true;
}

bool ConvertClearPasswords()
{
    bool ok = true;
    for (const QString &key : {kAdminPasswordKey, kLoginPasswordKey}) {
        const QString stored = GetOption(key, QString());
        if (stored.isEmpty() || PasswordRecord::isRecord(stored))
            continue;
        const QString record = MakePasswordRecord(stored, key == kAdminPasswordKey);
        if (record.isEmpty() || !SetOption(key, record))
            ok = false;
    }
    return ok;
}
