// 데이터압축: the backup program the counter program starts for backup,
// after-service copies and restore. See tools/backup/BackupTool.h for its
// command lines and tools/backup/BackupArchive.h for its file format.

#include "platform/DesktopOpener.h"
#include "platform/QtTranslations.h"
#include "screenkit/modMsgBox.h"
#include "tools/backup/BackupTool.h"
#include "tools/backup/BackupToolUi.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallKoreanLocale();
    QApplication::setQuitOnLastWindowClosed(false);
    g_sAppTitle = kAppTitle;
    InstallMsgBoxPresenter();
    InstallDesktopOpener();
    KeepBackupWindowsAbove();
    BackupTool tool(BackupToolUi::desktop());
    // How long it waits for the counter program to close: a minute, unless
    // NURIBIT_BACKUP_WAIT_MS names another wait (the tests' shorter one).
    bool waitGiven = false;
    const int waitMs = qEnvironmentVariableIntValue("NURIBIT_BACKUP_WAIT_MS", &waitGiven);
    if (waitGiven && waitMs > 0)
        tool.setProgramWaitMs(waitMs);
    return tool.run(app.arguments().mid(1));
}
