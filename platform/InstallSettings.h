#pragma once

#include <QString>

// Settings fixed when the program is installed: install.ini in the program
// folder, written by the setup tool with owner-only permissions and only read
// here. The database password is never logged or shown.
namespace InstallSettings {

QString filePath();
QString dataBasePassword();
QString dataAccessDownloadPage();

// A network installation keeps its main database on a PostgreSQL server:
// section [Server] with Host, Port, Database, Role and, optionally,
// PasswordFile (an owner-only file in PostgreSQL's password-file form; when
// it is not named, PGPASSFILE or ~/.pgpass). The password itself is never
// in install.ini. No host: a stand-alone workstation (the SQLite file).
struct Server {
    QString host;
    int port = 5432;
    QString database;
    QString role;
    QString passwordFile;

    bool isSet() const { return !host.isEmpty() && !database.isEmpty(); }
};
Server server();
// Used by the setup tool and the test kit: adds the server section to file.
bool writeServer(const QString &file, const Server &server);

// Used by the setup tool only.
bool write(const QString &file, const QString &dataBasePassword, const QString &downloadPage);

}
