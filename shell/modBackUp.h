#pragma once

#include <QString>

// Starting the backup program 데이터압축 (installed beside the program, else
// the program folder's copy) for backup, after-service copies and restore,
// and the exit-time backup choice. The program closes right after the tool
// has started, because the tool works on the database files.
//
// ExecBackUp and ExecRestore close the report database before the question
// (the tool must not find it in use) and build it again from its template
// whenever they return false, so the caller can simply carry on.

// Backup kinds and the tool's argument for each.
enum BackUpKind : int {
    BackUpHardDisk = 0,   // no argument
    BackUpServer = 1,     // " SERVERUP"
    BackUpAS = 2,         // " AS"
};

// Asks (unless skipConfirm) and starts the tool. True when it was started;
// false when already started in this run, answered No, or the tool could
// not start (the user has seen why).
bool ExecBackUp(int kind, bool skipConfirm);

// Asks and starts the tool for a restore (kind 1 gives " UNZIP"). The
// administrator password comes first when the restore is guarded (its line
// in the rights editor); refused, nothing is closed or asked.
bool ExecRestore(int kind);

// The exit-time choice (frmMsgBackUp). True when the program may close.
bool ExecBackUpAuto();

// The argument text after the program path, as the tool's command line
// gives it (" SERVERUP", ...; empty for none).
QString GetBackUpArg(int kind);
QString GetRestoreArg(int kind);

// True once the tool has been started in this run.
bool IsBackUpStarted();

// Where the tool lies.
QString BackUpToolPath();

// Starts a new run as far as this module is concerned (tests run many).
void ResetBackUpStarted();
