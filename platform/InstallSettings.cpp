/*
 * Reads and writes install.ini in the program folder through QSettings in INI form. The readers
 * open the file afresh on each call, so a change on disk is seen at the next call, and a missing
 * key reads as an empty text. Both writers leave the file readable and writable by its owner only.
 */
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

Server server()
{
    QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
    Server s;
    s.host = ini.value(u"Server/Host"_s).toString().trimmed();
    bool ok = false;
    // The port is kept only when it parses as a number from 1 to 65535. "70000" or "abc" leaves
    // the default 5432.
    const int port = ini.value(u"Server/Port"_s).toString().toInt(&ok);
    if (ok && port > 0 && port < 65536)
        s.port = port;
    s.database = ini.value(u"Server/Database"_s).toString().trimmed();
    s.role = ini.value(u"Server/Role"_s).toString().trimmed();
    s.passwordFile = ini.value(u"Server/PasswordFile"_s).toString().trimmed();
    return s;
}

bool writeServer(const QString &file, const Server &server)
{
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(u"Server/Host"_s, server.host);
    ini.setValue(u"Server/Port"_s, server.port);
    ini.setValue(u"Server/Database"_s, server.database);
    ini.setValue(u"Server/Role"_s, server.role);
    ini.setValue(u"Server/PasswordFile"_s, server.passwordFile);
    // sync writes the file, creating it if needed and keeping other sections already in it, before
    // its permissions are narrowed. status then reports whether the write succeeded.
    ini.sync();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return ini.status() == QSettings::NoError;
}

bool write(const QString &file, const QString &dataBasePassword, const QString &downloadPage)
{
    // Create the file owner-only before anything secret goes into it.
    {
        QFile f(file);
        // Truncate empties any earlier file, so only the keys written below remain.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(u"Install/DataBasePassword"_s, dataBasePassword);
    ini.setValue(u"Install/DataAccessDownloadPage"_s, downloadPage);
    ini.sync();
    // sync may write the file anew, so the permissions are narrowed once more afterwards.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return ini.status() == QSettings::NoError;
}

}
