#pragma once

#include "platform/InstallSettings.h"
#include "platform/InstalledFiles.h"

#include <QString>
#include <QStringList>

// Lays out a program folder: RPT/, DBS/ with a new main database, the report
// template and the postal database, FormIni/, ExpExcel/, Image/, Doc/ with
// the manual, and install.ini. An existing main database is never
// overwritten; whatever is missing around it is added.
struct ProgramFolderSetup {
    QString folder;
    // The shipped files the folder gets (DBS/ templates, Doc/, Image/): by
    // default those beside the running program. The manual is refreshed on
    // every run; the databases and pictures are copied only where missing
    // (and the report template when it is out of date). Without shipped
    // files the databases are made here.
    QString shippedFiles = ShippedFilesFolder();
    QString dataBasePassword;   // empty: a random one is generated for a new database
    QString downloadPage = QStringLiteral("https://packages.debian.org/bookworm/libqt6sql6-sqlite");

    // A network installation: the main database is the (existing) database
    // named here on a PostgreSQL server, given the program's schema when it
    // is empty; no dbMain.db is made, and install.ini names the server.
    InstallSettings::Server server;

    // With a server: the folder's stand-alone shop (DBS/dbMain.db, which
    // must exist) is moved into the server's database (given the schema
    // first when empty) before install.ini names the server; the file is
    // kept untouched as a backup. A refused move changes neither the server
    // nor the folder.
    bool moveShop = false;

    // With a server: the role's password as typed (--password-stdin). The
    // server must let the role in with it first; it goes into
    // server.passwordFile (the folder's owner-only password file) together
    // with install.ini naming the server, and only once the whole step
    // (the schema, the move) succeeded: a failed step leaves both as they
    // were. Empty: server.passwordFile (or PGPASSFILE) already holds it.
    QString serverPassword;

    // A network client: its main database is the server's, named in the
    // workstation's network set-up; no dbMain.db is made.
    bool client = false;
    QStringList moved;   // "<table> <rows>" of a move, for the tool's report

    // False with a message in error when something could not be made.
    bool run(QString *error = nullptr);

    // What run() did, for the tool's report.
    bool createdMainDatabase = false;

private:
    bool layOut(const InstallSettings::Server &connectAs, QString *error);
};
