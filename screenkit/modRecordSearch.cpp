#include "screenkit/modRecordSearch.h"

#include "screenkit/RuntimeErrors.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modMsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <limits>
#include <optional>
#include <vector>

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
    // Another window for the task; the one it had goes.
    void reset(QDialog *window)
    {
        delete m_window.data();
        m_window = window;
        if (m_window)
            m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // The window is no longer this task's to delete.
    QDialog *release()
    {
        QDialog *w = m_window.data();
        m_window.clear();
        return w;
    }
    template<typename Contract>
    Contract *as() const { return dynamic_cast<Contract *>(m_window.data()); }

private:
    QPointer<QDialog> m_window;
};

// A picker that answered a look-up without being shown is kept for the next
// look-up of the same kind and filter by the same caller: making the window
// (its grid, fonts and layout) costs more than the search, and at the
// counter every customer and product typed is a look-up. Its state is only
// what the filter and the last FindRecords gave it; a picker that is to be
// shown is always a new one, so the user never meets an earlier search.
struct KeptPicker {
    PickerKind kind;
    int filter;
    QPointer<QWidget> owner;
    quint64 generation;
    QPointer<QDialog> window;
};

std::vector<KeptPicker> &keptPickers()
{
    static std::vector<KeptPicker> s_kept;
    return s_kept;
}

// The kept picker for this look-up, taken out of the keeping while it is
// used; the windows of a replaced factory go.
QDialog *takeKeptPicker(PickerKind kind, int filter, QWidget *owner)
{
    auto &kept = keptPickers();
    QDialog *found = nullptr;
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->generation != WindowFactoryGeneration() || !it->owner || !it->window) {
            delete it->window.data();
            it = kept.erase(it);
        } else if (!found && it->kind == kind && it->filter == filter && it->owner == owner) {
            found = it->window.data();
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
    return found;
}

bool actionAdd(EditDialogKind kind, const QString &procedure, const QString &sText, QWidget *caller,
               std::optional<int> partyKind)
{
    auto *opener = dynamic_cast<IOpener *>(caller);
    if (opener) {
        opener->m_lNewAddedCode = 0;
        opener->m_sNewAddedName.clear();
    }
    TaskWindow dialog(CreateEditDialog(kind, caller));
    // Refused by the access check: nothing added, nothing more to say.
    if (!dialog.get() && HasEditDialog(kind))
        return false;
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
    QWidget *owner = parent ? parent : QApplication::activeWindow();
    // Whatever may change the factory or its windows during a look-up (a
    // message box's event loop) is caught by the generation check.
    const quint64 generation = WindowFactoryGeneration();
    QDialog *kept = owner ? takeKeptPicker(picker, iFilter, owner) : nullptr;
    TaskWindow window(kept ? kept : CreatePicker(picker, owner));
    if (!window.get()) {
        ShowUnexpectedError(kErrNoObject, procedure, kModule);
        return false;
    }

    auto search = [&]() -> IPicker * {
        if (iFilter != -1) {
            if (iFilter < std::numeric_limits<short>::min() || iFilter > std::numeric_limits<short>::max())
                ShowUnexpectedError(kErrOverflow, procedure, kModule);
            else if (auto *filtered = window.as<IFilteredPicker>())
                filtered->setCFilter(short(iFilter));
        }
        auto *found = window.as<IPicker>();
        if (found)
            lCount = found->FindRecords(sFind);
        return found;
    };
    IPicker *found = search();
    if (!found || lCount == kSearchFailed)
        return false;
    if (lCount <= 1) {
        if (lCount == 1) {
            lCode = found->ResultCode();
            sName = found->ResultName();
        }
        if (owner && window.get() && generation == WindowFactoryGeneration())
            keptPickers().push_back({picker, iFilter, owner, generation, window.release()});
        return lCount == 1;
    }

    if (kept) {
        // Shown: a new window, searched again.
        window.reset(CreatePicker(picker, owner));
        if (!window.get())
            return false;
        found = search();
        if (!found || lCount < 1)
            return false;   // also when the records could not be read
        if (lCount == 1) {
            lCode = found->ResultCode();
            sName = found->ResultName();
            return true;
        }
    }
    window.get()->exec();
    // The picker may have been closed by its owner going away.
    if (!window.get())
        return false;
    if (found->ResultCode() == -1)
        return false;
    lCode = found->ResultCode();
    sName = found->ResultName();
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
