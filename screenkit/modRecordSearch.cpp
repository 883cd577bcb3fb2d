#include "screenkit/modRecordSearch.h"

#include "screenkit/WindowContracts.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modMsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kModule = u"modMain"_s;

// One window for one task: made here, shown modally at most once, and gone
// when the task is over, whatever the window's own close setting says.
class TaskWindow
{
public:
    explicit TaskWindow(QDialog *window)
        : m_window(window)
    {
        if (m_window)
            m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ~TaskWindow() { delete m_window.data(); }
    TaskWindow(const TaskWindow &) = delete;
    TaskWindow &operator=(const TaskWindow &) = delete;

    QDialog *get() const { return m_window.data(); }
    template<typename Contract>
    Contract *as() const { return dynamic_cast<Contract *>(m_window.data()); }

private:
    QPointer<QDialog> m_window;
};

bool actionAdd(EditDialogKind kind, const QString &procedure, const QString &sText, QWidget *caller,
               std::optional<int> partyKind)
{
    TaskWindow dialog(CreateEditDialog(kind, caller));
    if (!dialog.get())
        ShowUnexpectedError(kErrNoObject, procedure, kModule);

    if (auto *edit = dialog.as<IEditDialog>())
        edit->setMode(1);
    if (auto *named = dialog.as<IDefaultNameDialog>())
        named->setDefaultName(sText);
    if (partyKind && dialog.get()) {
        if (*partyKind != 0 && *partyKind != 1) {
            ShowUnexpectedError({340, u"제어 배열 요소 '"_s + QString::number(*partyKind)
                                          + u"'이(가) 없습니다."_s},
                                procedure, kModule);
        } else {
            // The caller needs a party of this kind; the user may not change it.
            if (auto *kindDialog = dialog.as<IPartyKindDialog>())
                kindDialog->setPartyKind(*partyKind);
            if (auto *lock = dialog.as<IPartyKindLock>())
                lock->setPartyKindLocked(true);
        }
    }
    if (auto *edit = dialog.as<IEditDialog>())
        edit->setCallForm(caller);

    auto *opener = dynamic_cast<IOpener *>(caller);
    if (opener) {
        opener->m_lNewAddedCode = 0;
        opener->m_sNewAddedName.clear();
    }
    if (dialog.get())
        dialog.get()->exec();
    // Without an opener nothing tells that a record was added.
    return opener && opener->m_lNewAddedCode > 0;
}

}

bool SearchDataForm(const QString &sFind, PickerKind picker, int &lCount, int &lCode, QString &sName,
                    int iFilter, QWidget *parent)
{
    const QString procedure = u"SearchDataForm"_s;
    lCount = 0;
    TaskWindow window(CreatePicker(picker, parent ? parent : QApplication::activeWindow()));
    if (!window.get()) {
        ShowUnexpectedError(kErrNoObject, procedure, kModule);
        return false;
    }

    if (iFilter != -1) {
        if (iFilter < std::numeric_limits<short>::min() || iFilter > std::numeric_limits<short>::max())
            ShowUnexpectedError(kErrOverflow, procedure, kModule);
        else if (auto *filtered = window.as<IFilteredPicker>())
            filtered->setCFilter(short(iFilter));
    }

    auto *search = window.as<IPicker>();
    if (!search)
        return false;
    lCount = search->FindRecords(sFind);
    if (lCount == 1) {
        lCode = search->ResultCode();
        sName = search->ResultName();
        return true;
    }
    if (lCount < 1)
        return false;

    window.get()->exec();
    // The picker may have been closed by its owner going away.
    if (!window.get())
        return false;
    if (search->ResultCode() == -1)
        return false;
    lCode = search->ResultCode();
    sName = search->ResultName();
    return true;
}

bool ActionAddClient(const QString &sText, QWidget *caller, int iKind)
{
    return actionAdd(EditDialogKind::Client, u"ActionAddClient"_s, sText, caller, iKind);
}

bool ActionAddProduct(const QString &sText, QWidget *caller)
{
    return actionAdd(EditDialogKind::Product, u"ActionAddProduct"_s, sText, caller, std::nullopt);
}

bool ActionAddEmploye(const QString &sText, QWidget *caller)
{
    return actionAdd(EditDialogKind::Employe, u"ActionAddEmploye"_s, sText, caller, std::nullopt);
}
