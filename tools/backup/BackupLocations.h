#pragma once

#include <QString>

// Where the backup program finds and keeps things.
namespace BackupLocations {

// The database folder the counter program stored for us at its last start
// ("Backup"/"DB경로"/"경로", with a closing separator); empty when it has
// never started on this account.
QString databaseFolder();

// Whether this workstation is set up as a network client (setting
// "CSType" 1 of the network set-up): its data is the server's, which only
// the server workstation backs up and restores.
bool isNetworkClient();

// The main database file in that folder; empty when the folder is unknown.
QString mainDatabaseFile();

// Backups kept on the server (and the copies kept before a restore): the
// "Backup" folder of the program folder.
QString serverBackupFolder();

// Copies made for after-service support.
QString supportFolder();

// The single-copy lock the counter program holds while it runs.
QString programLockFile();

// The folder last chosen for a hard-disk backup; when none (or it has
// gone), the server folder, made when it is not there yet, where the
// restore looks first; only when it cannot be made, the nearest folder
// above it that exists. Always an existing folder.
QString lastHardDiskFolder();
void rememberHardDiskFolder(const QString &folder);

// A new backup file name in folder: prefix + "dbMain_YYYYMMDD_HHMMSS" +
// suffix + ".nbk", with "_2", "_3" ... added when that name is taken.
QString newBackupFile(const QString &folder, const QString &prefix = QString(),
                      const QString &suffix = QString());

// Makes the folder (owner-only when new). False when it cannot be made.
bool makeFolder(const QString &folder);

}
