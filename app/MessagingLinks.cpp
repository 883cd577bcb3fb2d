/*
 * Fills two process-wide registries. One is a factory that gives a main window a caller-ID hook
 * backed by a RingvuLink; the other holds the commands of five main-menu items.
 * ClearMessagingLinks empties both by setting an empty factory and an empty command under each
 * name in kCommandItems. So kCommandItems must list every name RegisterMessagingLinks sets.
 */
#include "app/MessagingLinks.h"

#include "counter/CallerIdHook.h"
#include "counter/FrmMain.h"
#include "counter/MainMenuTable.h"
#include "counter/SalesSheet.h"
#include "messaging/RingvuLink.h"
#include "messaging/modGoURL.h"
#include "messaging/modMoneylogLink.h"
#include "messaging/modScheduleLink.h"
#include "screenkit/WindowContracts.h"
#include "shell/Globals.h"

#include <QAction>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The main window's caller-ID hook: the link lives as a child of the window.
class RingvuHook : public CallerIdHook
{
public:
    // The host reads the auto caller-ID menu item each time it is asked, so unchecking it takes
    // effect without a new hook. The customer cell is the window itself when it implements
    // ICallerCustomerCell, else its sales sheet if that does, else null.
    explicit RingvuHook(FrmMain *main)
        : m_link(new RingvuLink(
              RingvuLink::Host{
                  main,
                  [main] { return main->mnuAutoCallerId() && main->mnuAutoCallerId()->isChecked(); },
                  [main]() -> ICallerCustomerCell * {
                      if (auto *cell = dynamic_cast<ICallerCustomerCell *>(main))
                          return cell;
                      return main->sheet() ? dynamic_cast<ICallerCustomerCell *>(main->sheet()) : nullptr;
                  }},
              main))
    {
    }

    void OpenRingvu() override { if (m_link) m_link->OpenRingvu(); }
    void CloseRingvu() override { if (m_link) m_link->CloseRingvu(); }
    void OnCallerNumber(const QString &number) override { if (m_link) m_link->OnCallerNumber(number); }
    bool InsertCallerClient(const QString &number) override { return m_link && m_link->InsertCallerClient(number); }
    void ShowStandbyList() override { if (m_link) m_link->ShowStandbyList(); }
    void CloseStandbyList() override { if (m_link) m_link->CloseStandbyList(); }

private:
    // QPointer becomes null once the link has been deleted, for example with its parent window.
    // That is why every forwarding method checks it first; InsertCallerClient then returns false.
    QPointer<RingvuLink> m_link;
};

const QString kCommandItems[] = {u"mnuSchedule"_s, u"mnuMoneylog"_s, u"mnuHomePage"_s, u"mnuSupport"_s,
                                 u"mnu_RingvuStanbyList"_s};

} // namespace

void RegisterMessagingLinks()
{
    SetCallerIdHookFactory([](QWidget *window) -> std::unique_ptr<CallerIdHook> {
        auto *main = qobject_cast<FrmMain *>(window);
        // A window that is not an FrmMain gets no hook.
        if (!main)
            return nullptr;
        return std::make_unique<RingvuHook>(main);
    });
    SetMainMenuCommand(u"mnuSchedule"_s, [](QWidget *) { ShowSchedule(g_sDBPath); });
    SetMainMenuCommand(u"mnuMoneylog"_s, [](QWidget *) { ShowMoneylog(g_sDBPath); });
    SetMainMenuCommand(u"mnuHomePage"_s, [](QWidget *) { GoHomePage(); });
    SetMainMenuCommand(u"mnuSupport"_s, [](QWidget *) { GoRemoteSupport(); });
    SetMainMenuCommand(u"mnu_RingvuStanbyList"_s, [](QWidget *window) {
        if (auto *main = qobject_cast<FrmMain *>(window))
            main->ShowStandbyList();
    });
}

void ClearMessagingLinks()
{
    SetCallerIdHookFactory({});
    for (const QString &item : kCommandItems)
        SetMainMenuCommand(item, {});
}
