#pragma once

#include <QString>

// Settings fixed when the program is installed: install.ini in the program
// folder, written by the setup tool with owner-only permissions and only read
// here. The database password is never logged or shown.
namespace InstallSettings {

QString filePath();
QString dataBasePassword();
QString dataAccessDownloadPage();

// Used by the setup tool only.
bool write(const QString &file, const QString &dataBasePassword, const QString &downloadPage);

}
