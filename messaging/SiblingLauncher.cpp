#include "messaging/SiblingLauncher.h"

#include "platform/MsgBoxRouting.h"
#include "platform/Shell.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

bool StartSiblingWithDataFolder(const SiblingProgram &program, const QString &missingText,
                                const QString &dataFolder)
{
    const QString folder = SiblingProgramFolder(program);
    if (folder.isEmpty()) {
        MsgInfo(missingText);
        return false;
    }
    // A stored folder that no longer holds the program is left as the
    // sibling program recorded it; the user is told where we looked.
    const QString path = SiblingProgramPath(folder, program);
    if (!QFileInfo(path).isFile()) {
        MsgInfo(missingText + u"\r\n"_s + path);
        return false;
    }
    QString data = dataFolder;
    if (data.endsWith(u'/') && data.size() > 1)
        data.chop(1);
    // One argument, whatever blanks the folder holds. Unlike the messaging
    // hand-over no working folder is set: the program starts in ours.
    StartProgram(path, {data});
    return true;
}
