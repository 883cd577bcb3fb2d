#pragma once

#include "engine/DbEngine.h"
#include "tools/backup/BackupArchive.h"
#include "tools/backup/BackupToolUi.h"
#include "tools/backup/PgClient.h"

#include <QString>
#include <QStringList>
#include <optional>

class ProgramExitWait;

// The backup program 데이터압축, started by the counter program with one of
// four command lines:
//   (none)     backup to a folder the user picks (hard disk, USB stick ...)
//   SERVERUP   backup kept in the program folder's Backup folder
//   AS         a copy for after-service support, in Backup/AS
//   UNZIP      restore: the user picks a backup file
// It finds the database through the "Backup" settings the program stores at
// every start, waits until the program has closed, and tells the user the
// outcome of every step in Korean.
//
// On the server workstation of a network installation the shop's database
// is on the database server: a backup holds a dump of it (pg_dump's custom
// format, marked "engine": "server" in the backup file), and a restore puts
// such a dump back in one transaction. A network client backs up and
// restores nothing: the server workstation does.
class BackupTool
{
public:
    enum class Mode { HardDisk, Server, AfterService, Restore };

    // The mode of a command line (arguments after the program name); nullopt
    // when it is none of the four.
    static std::optional<Mode> parseArguments(const QStringList &arguments);

    explicit BackupTool(BackupToolUi ui);

    // Runs the command line; the exit code is 0 when the work was done, 1
    // when it failed or the user cancelled, 2 for an unknown command line.
    int run(const QStringList &arguments);

    // One backup. file gets the new backup file.
    bool backUp(Mode mode, QString *file = nullptr);
    // One restore. keptFile gets the backup made of the replaced database.
    bool restore(QString *keptFile = nullptr);

    // How long to wait for the program to close, and for a database lock.
    void setProgramWaitMs(int ms) { m_programWaitMs = ms; }
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }
    // Where pg_dump and pg_restore are looked for (PgClient::defaultSearchFolders).
    void setPgSearchFolders(const QStringList &folders) { m_pg.setSearchFolders(folders); }

private:
    void progress(int percent, const QString &step);
    void finish();
    // Waits until the counter program has closed and holds its lock in
    // program. False when it did not close (refusal gets the message for the
    // user) or the user cancelled the wait (refusal stays empty).
    bool waitForProgramExit(ProgramExitWait &program, QString *refusal);
    // Ends the work without a message (the user cancelled); false.
    bool stop();
    // Closes the progress window and tells text; false.
    bool fail(const QString &text, const QString &title);

    // A consistent copy of the shop's database: the SQLite file's through
    // the engine, or the server's as a dump. payload gets its bytes;
    // description its engine, database and schema version. False with the
    // text for the user in problem.
    bool copyFile(const QString &live, const QString &workFolder, QByteArray *payload,
                  BackupArchive::Description *description, QString *problem);
    // liveVersion: the schema version the server's database stated.
    bool copyServer(const DbEngine::ServerAddress &server, int liveVersion, const QString &dumpFile,
                    QByteArray *payload, BackupArchive::Description *description, QString *problem,
                    bool showSteps);

    // Puts the checked backup in place of the shop's database after keeping
    // what it replaces as a backup (kept gets its file). False when it
    // stopped; the user has been told.
    bool replaceFile(const QString &live, const QByteArray &bytes, const QString &workFolder, QString *kept);
    bool replaceOnServer(const DbEngine::ServerAddress &server, int liveVersion, const QString &dumpFile,
                         const BackupArchive::Description &description, const QString &workFolder,
                         QString *kept);

    BackupToolUi m_ui;
    PgClient m_pg;
    int m_programWaitMs = 60000;
    int m_busyTimeoutMs;
};
