#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Outside programs a test runs. A missing one fails the test with a message
// (scripts/install-deps installs them all); it never skips the check.

// A program of this build (nuribit-setup, 데이터압축): from NURIBIT_TEST_BIN
// when ctest sets it, else the build folder above the test program's own.
// Empty, with a failure added, when it is not there.
QString BuiltProgram(const QString &name);

// A system program found on PATH (pdftotext). Empty, with a failure added,
// when it is not installed.
QString SystemProgram(const QString &name);

// Runs a program to its end and gives its standard output; a failure is added
// when it does not start, does not finish within the time, or exits non-zero.
QString RunForOutput(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

// The desktop's opener (xdg-open) replaced, while this lives, by a script of
// the test's own first on PATH: it notes each address it is given, stays for
// a while when asked to (as a viewer started by a bare desktop's opener
// does), and exits with the status given (3: no program takes the address,
// 4: the program failed). The program's real opener routine runs it as it
// would run the desktop's.
class StubDesktopOpener
{
public:
    explicit StubDesktopOpener(int exitStatus, int staySeconds = 0);
    ~StubDesktopOpener();
    StubDesktopOpener(const StubDesktopOpener &) = delete;
    StubDesktopOpener &operator=(const StubDesktopOpener &) = delete;

    // The addresses it was given, in order.
    QStringList addresses() const;

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};
