/*
 * Runs one postal-code search for a caller. The search window is made and owned for the call, then
 * primed with the postal-code text, and run modally when it asks to be shown. A chosen entry is
 * written into the two boxes.
 */
#include "screenkit/modPostSearch.h"

#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modMsgBox.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

PostSearchOutcome RunPostSearch(QWidget *parent, QLineEdit *postBox, QLineEdit *addrBox)
{
    QPointer<QDialog> window(CreatePostSearch(parent));
    auto *search = dynamic_cast<IPostSearch *>(window.data());
    if (!search) {
        delete window.data();
        return PostSearchOutcome::Unavailable;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // With delete-on-close off, the unique_ptr alone deletes the dialog; the QPointer notices one
    // destroyed another way, and it is then released instead of deleted twice.
    std::unique_ptr<QDialog> owned(window.data());

    const int result = search->InitForm(postBox->text());
    bool take = result == 1;
    if (result == 2 && window) {
        window->exec();
        take = window && !search->Post().isEmpty();
    }
    if (!window)
        (void)owned.release(); // it has gone by itself
    if (result != 1 && result != 2) {
        owned.reset();
        MsgInfo(u"해당하는 주소가 검색되지 않습니다."_s);
        postBox->clear();
        postBox->setFocus(Qt::OtherFocusReason);
        return PostSearchOutcome::NotFound;
    }
    if (!take)
        return PostSearchOutcome::NothingChosen;
    postBox->setText(search->Post());
    addrBox->setText(search->Addr());
    return PostSearchOutcome::Taken;
}
