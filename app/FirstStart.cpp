/*
 * Runs the set-up tool on the program folder only when neither install.ini nor the main database
 * file is there; otherwise the folder is left as it is.
 */
#include "app/FirstStart.h"

#include "platform/MsgBoxRouting.h"
#include "platform/ProgramFolder.h"
#include "tools/ProgramFolderSetup.h"

#include <QFile>

using namespace Qt::StringLiterals;

bool PrepareProgramFolderOnFirstStart()
{
    if (QFile::exists(ProgramPath(u"install.ini"_s)) || QFile::exists(ProgramPath(u"DBS/"_s + kMainDBFileName)))
        return true;
    ProgramFolderSetup setup;
    setup.folder = ProgramFolder();
    QString error;
    if (setup.run(&error))
        return true;
    // The warning puts the set-up tool's own error text after the fixed message.
    MsgWarn(u"프로그램 폴더를 만들 수 없어 프로그램을 시작할 수 없습니다.\r\n"_s + error, QString());
    return false;
}
