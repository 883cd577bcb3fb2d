/*
 * Resolves the program folder from NURIBIT_HOME, cleaned, or else from a fixed folder under the
 * user's home, and builds paths inside it, including the lock file's.
 */
#include "platform/ProgramFolder.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString ProgramFolder()
{
    const QString fromEnv = qEnvironmentVariable("NURIBIT_HOME");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir::homePath() + u"/.local/share/nuribit"_s;
}

QString ProgramPath(const QString &relative)
{
    return ProgramFolder() + u'/' + relative;
}

QString SingleCopyLockPath()
{
    return ProgramPath(u"nuribit.lock"_s);
}
