#include "shell/modBackUp.h"

#include "platform/InstalledFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "records/modReportDB.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/frmMsgBackUp.h"
#include "shell/modAuthority.h"

#include <QApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kModule = u"mdlBackUp"_s;

bool s_started = false;

QString titleWord(int kind)
{
    switch (kind) {
    case BackUpServer: return u"서버"_s;
    case BackUpAS: return u"AS"_s;
    default: return u"하드"_s;
    }
}

// The tool by its path, with the command line's argument as a list.
bool startTool(const QString &argument, const QString &procedure)
{
    const QString tool = BackUpToolPath();
    if (!QFileInfo(tool).isFile()) {
        ShowUnexpectedError({53, u"파일을 찾을 수 없습니다."_s}, procedure, kModule);
        return false;
    }
    const QStringList arguments = argument.split(u' ', Qt::SkipEmptyParts);
    if (!StartProgram(tool, arguments)) {
        ShowUnexpectedError({5, u"프로시저 호출 또는 인수가 잘못되었습니다."_s}, procedure, kModule);
        return false;
    }
    return true;
}

// The report database goes back as it was whenever the tool did not start.
bool notStarted()
{
    CreateRPTFile();
    return false;
}

}

QString GetBackUpArg(int kind)
{
    switch (kind) {
    case BackUpServer: return u" SERVERUP"_s;
    case BackUpAS: return u" AS"_s;
    default: return QString();
    }
}

QString GetRestoreArg(int kind)
{
    return kind == 1 ? u" UNZIP"_s : QString();
}

bool IsBackUpStarted()
{
    return s_started;
}

QString BackUpToolPath()
{
    // The installed backup program beside the running one; the copy in the
    // program folder serves where there is none (a program run from
    // elsewhere, as the tests are).
    const QString installed = CompanionProgram(kBackupProgramName);
    return installed.isEmpty() ? ProgramPath(kBackupProgramName) : installed;
}

void ResetBackUpStarted()
{
    s_started = false;
}

bool ExecBackUp(int kind, bool skipConfirm)
{
    if (s_started)
        return false;
    CloseRPTFile();
    if (!skipConfirm) {
        const QString prompt = u"안전한 백업을 위하여 현재 사용중인 "_s + g_sAppTitle
                               + u" 프로그램을 종료합니다.\r\n계속하시겠습니까?"_s;
        if (MsgYesNo(prompt, u"데이터 백업("_s + titleWord(kind) + u")"_s, true) != vbYes)
            return notStarted();
    }
    if (!startTool(GetBackUpArg(kind), u"ExecBackUp"_s))
        return notStarted();
    s_started = true;
    return true;
}

bool ExecRestore(int kind)
{
    if (s_started)
        return false;
    // The restore brings back whatever the backup holds, the administrator
    // password and the rights among it: guarded as a window is.
    if (!RestoreAccessGranted())
        return false;
    CloseRPTFile();
    const QString prompt = u"안전한 복구를 위하여 현재 사용중인 "_s + g_sAppTitle
                           + u" 프로그램을 종료합니다.\r\n계속하시겠습니까?"_s;
    if (MsgYesNo(prompt, u"데이터 내려받기"_s, true) != vbYes)
        return notStarted();
    if (!startTool(GetRestoreArg(kind), u"ExecRestore"_s))
        return notStarted();
    s_started = true;
    return true;
}

bool ExecBackUpAuto()
{
    if (s_started)
        return true;
    short choice = 3;
    {
        // Owned by the window being closed, so it does not show in the task bar.
        frmMsgBackUp window(QApplication::activeWindow());
        window.exec();
        choice = window.result();
    }
    switch (choice) {
    case 0: ExecBackUp(BackUpServer, true); break;
    case 1: ExecBackUp(BackUpHardDisk, true); break;
    case 2: break;
    default: return false;
    }
    // Also when the tool could not start: the user has seen why, and the
    // program closes without a backup.
    return true;
}
