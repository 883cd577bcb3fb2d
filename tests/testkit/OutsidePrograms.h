#pragma once

#include <QString>
#include <QStringList>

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
