#include "app/modStartup.h"

#include "counter/FrmMain.h"
#include "platform/LockRefusal.h"
#include "platform/ProgramFolder.h"
#include "records/modDBUpgrade.h"
#include "screenkit/modMsgBox.h"
#include "shell/FrmInitMsg.h"
#include "shell/FrmLogin.h"
#include "shell/Globals.h"
#include "shell/modMain.h"
#include "shell/modOptions.h"

#include <QApplication>
#include <QDialog>

using namespace Qt::StringLiterals;

namespace {

bool s_mainShown = false;
bool s_restoreStarted = false;

// Writes are blocked already; the user hears of it in the main window, which
// offers the restore through its menu's route.
void tellDamagedInMainWindow()
{
    if (AskRestoreOfDamagedDatabase())
        FrmMain::instance()->onRestore();
}

// Damage found while the start is still going (a write at start waited for
// the check, or the check ended under the login window): told at once. When
// the restore has started the start ends, the window that is open first.
void tellDamagedDuringStart()
{
    if (!OfferRestoreOfDamagedDatabase())
        return;
    s_restoreStarted = true;
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->reject();
}

// After each step of the start: false when a restore has started.
bool startGoesOn()
{
    if (!s_restoreStarted)
        return true;
    DestroyApp();
    return false;
}

}

FrmMain *RunStartup(std::unique_ptr<QLockFile> &lock)
{
    // One copy per workstation. A lock left by a copy that died is taken over.
    lock = std::make_unique<QLockFile>(SingleCopyLockPath());
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        switch (WhyNotLocked(*lock)) {
        case LockRefusal::None:
            break;
        case LockRefusal::HeldByRunningCopy:
            MsgInfo(u"이미 프로그램이 실행 중입니다."_s, QString());
            lock.reset();
            return nullptr;
        case LockRefusal::HeldByBackupProgram:
            // No copy runs: the backup program still has a window open.
            MsgInfo(u"데이터 백업 프로그램("_s + kBackupProgramName
                        + u")이 아직 열려 있어 프로그램을 시작할 수 없습니다.\r\n"
                          "화면이나 작업 표시줄에 열려 있는 백업 프로그램의 창(백업 완료 메시지, 폴더 선택 창 등)을 "
                          "닫은 뒤 다시 시작하세요."_s,
                    QString());
            lock.reset();
            return nullptr;
        case LockRefusal::FolderNotWritable:
            // Without its lock a second copy could start beside this one.
            MsgWarn(u"프로그램 폴더에 쓸 수 없어 프로그램을 시작할 수 없습니다.\r\n"_s + ProgramFolder()
                        + u"\r\n실행 중인 누리빗이 없어도 잠금 파일("_s + SingleCopyLockPath()
                        + u")을 만들거나 지울 수 없습니다. 폴더의 쓰기 권한을 확인하세요."_s,
                    QString());
            lock.reset();
            return nullptr;
        }
    }

    s_mainShown = false;
    s_restoreStarted = false;
    SetDamagedDatabaseHandler([] {
        if (s_mainShown)
            tellDamagedInMainWindow();
        else
            tellDamagedDuringStart();
    });
    if (!InitApp())
        return nullptr;
    if (!startGoesOn())
        return nullptr;

    // An upgraded database needs a fresh start of the program.
    if (CheckDBVer()) {
        DestroyApp();
        return nullptr;
    }

    bool loggedIn = false;
    {
        FrmLogin login;
        login.exec();
        loggedIn = login.bSucc();
    }
    if (!loggedIn || s_restoreStarted) {
        DestroyApp();
        return nullptr;
    }

    if (GetAppSetting(u"NoMsg"_s, u"0"_s) == u"0"_s) {
        FrmInitMsg notice;
        notice.exec();
    }
    if (!startGoesOn())
        return nullptr;

    CheckUserInfo();
    if (!startGoesOn())
        return nullptr;

    FrmMain *main = FrmMain::instance();
    main->show();
    s_mainShown = true;
    return main;
}
