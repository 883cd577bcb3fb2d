/*
 * Registers factories that build the two messaging windows under the names the window registry
 * looks up.
 */
#include "messaging/MessagingWindows.h"

#include "messaging/FrmRingvuOptions.h"
#include "messaging/FrmSMS.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"

using namespace Qt::StringLiterals;

void RegisterMessagingWindows()
{
    SetWindowFactory(u"FrmRingvuOptions"_s, [](QWidget *parent) -> QWidget * {
        auto *dialog = new FrmRingvuOptions(parent);
        // dynamic_cast yields nullptr when the parent does not implement IRingvuHost, and the
        // dialog then gets no host.
        dialog->SetMainForm(dynamic_cast<IRingvuHost *>(parent));
        return dialog;
    });
    SetWindowFactory(u"FrmSMS"_s, [](QWidget *parent) -> QWidget * { return new FrmSMS(parent); });
}
