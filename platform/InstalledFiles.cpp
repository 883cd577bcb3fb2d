#include "platform/InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString programsFolder()
{
    // applicationDirPath() follows the link in <prefix>/bin to the program.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

}

QString CompanionProgram(const QString &name)
{
    const QString folder = programsFolder();
    if (folder.isEmpty())
        return {};
    const QFileInfo program(folder + u'/' + name);
    return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
}

QString ShippedFilesFolderOf(const QString &programsFolder)
{
    if (programsFolder.isEmpty())
        return {};
    // A build folder first (share/nuribit below the programs), then the
    // installed place, <prefix>/share/nuribit from <prefix>/lib/nuribit.
    for (const QString &relative : {u"share/nuribit"_s, QStringLiteral(NURIBIT_SHARE_FROM_PROGRAMS)}) {
        const QFileInfo folder(QDir(programsFolder).filePath(relative));
        if (folder.isDir())
            return QDir::cleanPath(folder.absoluteFilePath());
    }
    return {};
}

QString ShippedFilesFolder()
{
    return ShippedFilesFolderOf(programsFolder());
}
