#pragma once

#include <QString>
#include <functional>

// What the backup program asks of the screen besides its message boxes
// (which go through the program's message-box routines): choosing a folder
// or a backup file, and showing how far the work has come. The desktop
// version uses file dialogs and a progress window; tests give their own.
struct BackupToolUi {
    // The folder for a hard-disk backup; empty when the user cancelled.
    std::function<QString(const QString &startFolder)> chooseFolder;
    // The backup file to restore; empty when the user cancelled.
    std::function<QString(const QString &startFolder)> chooseBackupFile;
    // percent 0 to 100 and the step being done; kWaiting while the step has
    // no measure (waiting for the program to close), which the user may
    // cancel.
    static constexpr int kWaiting = -1;
    std::function<void(int percent, const QString &step)> progress;
    // True once the user cancelled a waiting step (its button or by closing
    // the window).
    std::function<bool()> cancelled;
    // The work is over (the progress window goes away).
    std::function<void()> done;

    static BackupToolUi desktop();
};

// Every window the backup program shows (its waiting and progress window,
// its boxes, its folder and file choosers) comes and stays above the other
// programs' windows. It works while the counter program is gone or, started
// again meanwhile, in use: a window of its own behind the one the user is
// busy in would never be seen, and its closing box waits for an answer.
void KeepBackupWindowsAbove();
