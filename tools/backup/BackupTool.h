#pragma once

#include "tools/backup/BackupToolUi.h"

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

private:
    void progress(int percent, const QString &step);
    void finish();
    // Waits until the counter program has closed and holds its lock in
    // program. False when it did not close (refusal gets the message for the
    // user) or the user cancelled the wait (refusal stays empty).
    bool waitForProgramExit(ProgramExitWait &program, QString *refusal);
    // Ends the work without a message (the user cancelled); false.
    bool stop();

    BackupToolUi m_ui;
    int m_programWaitMs = 60000;
    int m_busyTimeoutMs;
};
