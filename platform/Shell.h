#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

// Everything the program starts outside itself goes through here: a document
// or web address opened with the desktop's handler, or a program started with
// an argument list (never through a shell string). Tests replace the launcher
// with a recorder.
struct LaunchRequest {
    enum Kind { Open, Program };
    Kind kind = Open;
    QString target;      // address or file to open, or program path
    QStringList arguments;
    QString workingFolder; // the folder a program starts in; empty: ours
};

using Launcher = std::function<bool(const LaunchRequest &)>;

// Opens a file or web address ("Open" verb). True when the desktop took it.
bool ShellOpen(const QString &target);

// A file handed to the desktop to be shown, and what the user is told of
// it. The desktop's word that a program took the file does not mean that
// anything appeared (a text browser with no terminal, a spreadsheet
// program with no display), so the file's place is told whatever it says.
struct ShownFile {
    bool opened = false;   // a program took it
    QString place;         // the file's full path, as the user writes it
    // The words for the user: whenOpened or whenNotOpened by the answer,
    // then the place on a line of its own.
    QString told(const QString &whenOpened, const QString &whenNotOpened) const;
};

// Hands a file the program wrote or keeps to the desktop ("Open").
ShownFile ShowFile(const QString &file);

// Starts a program detached with its arguments, in workingFolder when one is
// given (else in ours). True when it started.
bool StartProgram(const QString &program, const QStringList &arguments = {}, const QString &workingFolder = {});

// Replaces the launcher; an empty function restores the real one.
void SetLauncher(Launcher launcher);

// What hands an address to the desktop's handler. It needs the desktop, so
// the program installs it at start (InstallDesktopOpener); without it,
// ShellOpen fails.
using DesktopOpener = std::function<bool(const QUrl &)>;
void SetDesktopOpener(DesktopOpener opener);
