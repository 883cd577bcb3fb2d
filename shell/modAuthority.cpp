/*
 * Decides whether a window may open, using stored per-window rights and the administrator
 * password. Each window's right is registered on first use. A right that is not 0 asks for the
 * password. So does a guarding list's right that is not 0, when the window is opened from outside
 * that list. The window registry calls CheckFormAccess once InstallAccessCheck has run.
 * StorePassword keeps g_sAdminPWD equal to the stored administrator record.
 */
#include "shell/modAuthority.h"

#include "platform/PasswordRecord.h"
#include "records/modOption.h"
#include "records/DbErrors.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/WindowRegistry.h"
#include "shell/FormCatalogue.h"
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
    // A QDialog runs its own modal loop; any other widget gets an application-modal loop run by
    // hand below.
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        return;
    }
    // The QPointer turns null if the window is deleted while events run, so the loop test never
    // touches a destroyed widget.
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
    // The right is returned whether or not the registration write reported an error; that error is
    // only shown to the user.
    const std::optional<int> right = RegisteredFormRight(name, description, defaultRight, writeError);
    if (writeError)
        TellDbError(kFailed, *writeError);
    return right;
}

// Whether the window is opened from inside the window of that name.
bool openedFrom(const QWidget *opener, const QString &name)
{
    // Walks up the parent chain, so the opener itself or any window holding it counts; names
    // compare without regard to case.
    for (const QWidget *w = opener; w; w = w->parentWidget()) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The question, when the window's right or the right of the list that
// guards it outside that list asks for it.
bool passes(int right, const QString &name, const QWidget *opener)
{
    // Example: the window's own right is 0, its catalogue entry names a guarding list whose stored
    // right is 1, and it is opened outside that list; guarded becomes true and the password is
    // asked.
    bool guarded = right != 0;
    const CataloguedForm *form = FindCataloguedForm(name);
    if (!guarded && form && !form->guardedBy.isEmpty() && !openedFrom(opener, form->guardedBy)) {
        const CataloguedForm *list = FindCataloguedForm(form->guardedBy);
        // The list's right is only read, not registered, with its catalogue default while none is
        // stored; a right that cannot be read refuses the opening without asking.
        const std::optional<int> listRight = StoredFormRight(form->guardedBy, list ? list->defaultRight : 0);
        if (!listRight)
            return false;
        guarded = *listRight != 0;
    }
    return !guarded || AdminPWDConfirm();
}

}

bool CheckFormAccess(const QString &name, const QString &description, int defaultRight, const QWidget *opener)
{
    const std::optional<int> right = registeredRight(name, description, defaultRight);
    return right && passes(*right, name, opener);
}

void InstallAccessCheck()
{
    SetAccessCheck([](const QString &name, const QString &caption, QWidget *opener) {
        // A window without a name has no line of its own.
        if (name.isEmpty())
            return true;
        const CataloguedForm *form = FindCataloguedForm(name);
        // The caption wins over the catalogue description, and the bare name is the last resort.
        const QString description = !caption.isEmpty() ? caption : form ? form->description : name;
        return CheckFormAccess(name, description, form ? form->defaultRight : 0, opener);
    });
}

bool RestoreAccessGranted()
{
    const CataloguedForm *form = FindCataloguedForm(kRestoreRightName);
    const std::optional<int> right = StoredFormRight(kRestoreRightName, form ? form->defaultRight : 0);
    // value_or(1): when the restore's right cannot be read, it is treated as guarded.
    return passes(right.value_or(1), kRestoreRightName, QApplication::activeWindow());
}

void ShowForm(QWidget *window, bool modal, short formType)
{
    if (!window)
        return;
    // -1 means no form type; any other value needs a window that implements ITwoModeReport, or
    // nothing opens.
    if (formType != -1) {
        auto *twoMode = dynamic_cast<ITwoModeReport *>(window);
        if (!twoMode) {
            MsgError(kFailed, {438, u"개체가 이 속성 또는 메서드를 지원하지 않습니다."_s});
            return;
        }
        twoMode->setFormType(formType);
    }

    if (modal) {
        // A window already shown modelessly is left as it is instead of being made modal.
        if (window->isVisible()) {
            MsgError(kFailed, {400, u"폼이 이미 표시되어 있으므로 모달 폼으로 표시할 수 없습니다."_s});
            return;
        }
        showModal(window);
        return;
    }
    ShowFormRaised(window);
}

void ShowFormChecked(QWidget *window, bool modal, const QString &description, int defaultRight,
                     short formType)
{
    if (!window)
        return;
    const QString text = description.isEmpty() ? window->windowTitle() : description;
    if (!CheckFormAccess(window->objectName(), text, defaultRight, window->parentWidget())) {
        window->close();
        return;
    }
    ShowForm(window, modal, formType);
}

bool AdminPWDConfirm()
{
    // An empty stored value means no password is set, so guarded windows open without a prompt.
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
    // An empty password stores an empty value; MakePasswordRecord gets true only for the
    // administrator key.
    const QString stored = password.isEmpty() ? QString() : MakePasswordRecord(password, key == kAdminPasswordKey);
    // A non-empty password that yields an empty record could not be turned into a record; nothing
    // is written then.
    if (!password.isEmpty() && stored.isEmpty()) {
        MsgError(kFailed, {-1, u"암호 기록을 만들 수 없습니다."_s});
        return false;
    }
    if (!SetOption(key, stored))
        return false;
    // The global copy changes only after the write succeeded, so a failed write leaves the
    // password in memory as it was.
    if (key == kAdminPasswordKey)
        g_sAdminPWD = stored;
    return true;
}

bool ConvertClearPasswords()
{
    bool ok = true;
    for (const QString &key : {kAdminPasswordKey, kLoginPasswordKey}) {
        const QString stored = GetOption(key, QString());
        // Empty values and values already in record form are skipped, so a second run changes
        // nothing.
        if (stored.isEmpty() || PasswordRecord::isRecord(stored))
            continue;
        const QString record = MakePasswordRecord(stored, key == kAdminPasswordKey);
        // A failure on one key does not stop the other; the result is false if either key failed.
        if (record.isEmpty() || !SetOption(key, record))
            ok = false;
    }
    return ok;
}
