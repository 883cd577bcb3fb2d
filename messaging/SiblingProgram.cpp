/*
 * Locates a sibling program: its file in our own program folder takes precedence, otherwise the
 * AppPath stored in settings is returned unchecked, possibly empty.
 */
#include "messaging/SiblingProgram.h"

#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString SiblingProgramPath(const QString &folder, const SiblingProgram &program)
{
    return QDir(folder).filePath(program.file);
}

QString SiblingProgramFolder(const SiblingProgram &program)
{
    const QString own = ProgramFolder();
    if (QFileInfo(SiblingProgramPath(own, program)).isFile())
        return own;
    return GetSetting(program.appName, program.section, u"AppPath"_s);
}
