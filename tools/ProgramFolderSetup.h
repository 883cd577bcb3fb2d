#pragma once

#include <QString>

// Lays out a program folder: RPT/, DBS/ with a new main database, the report
// template and the postal database, FormIni/, ExpExcel/, Image/, Doc/, and
// install.ini. An existing main database is never overwritten; whatever is
// missing around it is added.
struct ProgramFolderSetup {
    QString folder;
    QString dataBasePassword;   // empty: a random one is generated for a new database
    QString downloadPage = QStringLiteral("https://packages.debian.org/bookworm/libqt6sql6-sqlite");

    // False with a message in error when something could not be made.
    bool run(QString *error = nullptr);

    // What run() did, for the tool's report.
    bool createdMainDatabase = false;
};
