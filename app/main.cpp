/*
 * Builds the application, then installs the locale, message boxes, screen rules and desktop
 * opener. It registers the windows and links of each area, prepares the program folder, and runs
 * the start-up before entering the event loop.
 */
#include "app/FirstStart.h"
#include "app/MessagingLinks.h"
#include "app/SmokeProbe.h"
#include "app/modStartup.h"
#include "platform/QtTranslations.h"
#include "counter/CounterWindows.h"
#include "counter/FrmMain.h"
#include "masterdata/MasterDataWindows.h"
#include "messaging/MessagingWindows.h"
#include "platform/DesktopOpener.h"
#include "reports/ReportWindows.h"
#include "shell/frmOptions.h"
#include "transactions/TransactionWindows.h"
#include "screenkit/ScreenApplication.h"
#include "screenkit/ScreenRules.h"
#include "screenkit/modMsgBox.h"
#include "shell/modMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    ScreenApplication app(argc, argv);
    InstallKoreanLocale();
    QApplication::setApplicationVersion(QStringLiteral(NURIBIT_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    InstallMsgBoxPresenter();
    InstallScreenRules();
    InstallDesktopOpener();
    SetFirstRunDialog(ShowOptionsFirstRun);
    RegisterCounterWindows();
    RegisterMasterDataWindows();
    RegisterReportWindows();
    RegisterTransactionWindows();
    RegisterMessagingWindows();
    RegisterMessagingLinks();
    // Installed before any start-up window can open, so the probe sees the first modal dialog.
    InstallSmokeProbe();
    if (!PrepareProgramFolderOnFirstStart())
        return 1;
    // lock stays in main's scope until exec returns, so the single-copy lock is held for the whole
    // run. A start that ends early exits with 0; a folder that could not be made exits with 1.
    std::unique_ptr<QLockFile> lock;
    if (!RunStartup(lock))
        return 0;
    return app.exec();
}
