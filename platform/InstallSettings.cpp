#include "platform/InstallSettings.h"

#include "platform/ProgramFolder.h"

#include <QFile>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

QString read(const QString &key)
{
    QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
    return ini.value(u"Install/"_s + key).toString();
}

}

namespace InstallSettings {

QString filePath()
{
    return ProgramPath(u"install.ini"_s);
}

QString dataBasePassword()
{
    return read(u"DataBasePassword"_s);
}

QString dataAccessDownloadPage()
{
    return read(u"DataAccessDownloadPage"_s);
}

bool write(const QString &file, const QString &dataBasePassword, const QString &downloadPage)
{
    // Create the file owner-only before anything secret goes into it.
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(u"Install/DataBasePassword"_s, dataBasePassword);
    ini.setValue(u"Install/DataAccessDownloadPage"_s, downloadPage);
    ini.sync();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return ini.status() == QSettings::NoError;
}

}
