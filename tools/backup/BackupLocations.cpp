#include "tools/backup/BackupLocations.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramTitle.h"
#include "platform/Registry.h"
#include "records/modConvert.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace BackupLocations {

QString databaseFolder()
{
    const QString stored = GetSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s).trimmed();
    if (stored.isEmpty())
        return QString();
    return QDir::cleanPath(stored);
}

bool isNetworkClient()
{
    // Read as the program's start-up reads it.
    const double kind = ValNumber(GetSetting(kAppTitle, u"환경설정"_s, u"CSType"_s, u"0"_s));
    return ToWholeNumber<short>(kind).value_or(0) == 1;
}

QString mainDatabaseFile()
{
    const QString folder = databaseFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + kMainDBFileName;
}

QString serverBackupFolder()
{
    return ProgramPath(u"Backup"_s);
}

QString supportFolder()
{
    return ProgramPath(u"Backup/AS"_s);
}

QString programLockFile()
{
    // The same file the counter program locks at start (nuribit.lock in the
    // program folder).
    return SingleCopyLockPath();
}

QString lastHardDiskFolder()
{
    const QString stored = GetSetting(u"Backup"_s, u"하드백업"_s, u"경로"_s);
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    // The backups are kept together in the program's backup folder, where
    // the restore offers them; the folder picker cannot start in a folder
    // that does not exist, so it is made first.
    QString folder = QDir::cleanPath(serverBackupFolder());
    if (makeFolder(folder))
        return folder;
    // Not to be made: the nearest folder that exists.
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            return QDir::homePath();
        folder = above;
    }
    return folder;
}

void rememberHardDiskFolder(const QString &folder)
{
    SaveSetting(u"Backup"_s, u"하드백업"_s, u"경로"_s, folder);
}

QString newBackupFile(const QString &folder, const QString &prefix, const QString &suffix)
{
    const QString stem = folder + u'/' + prefix + u"dbMain_"_s
                         + Clock::now().toString(u"yyyyMMdd_HHmmss"_s) + suffix;
    QString name = stem + u".nbk"_s;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + u'_' + QString::number(n) + u".nbk"_s;
    return name;
}

bool makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

}
