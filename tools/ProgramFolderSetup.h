#pragma once

#include "platform/InstallSettings.h"

#include <QString>

// Lays out a program folder: RPT/, DBS/ with a new main database, the report
// template and the postal database, FormIni/, ExpExcel/, Image/, Doc/, and
// install.ini. An existing main database is never overwritten; whatever is
// missing around it is added.
struct ProgramFolderSetup {
    QString folder;
    QString dataBasePassword;   // empty: a random one is generated for a new database
    QString downloadPage = QStringLiteral("https://packages.debian.org/bookworm/libqt6sql6-sqlite");

    // A network installation: the main database is the (existing) database
    // named here on a PostgreSQL server, given the program's schema when it
    // is empty; no dbMain.db is made, and install.ini names the server.
    InstallSettings::Server server;

    // False with a message in error when something could not be made.
    bool run(QString *error = nullptr);

    // What run() did, for the tool's report.
    bool createdMainDatabase = false;
};
