/*
 * Finds and runs outside programs for the tests, adding a non-fatal failure and returning empty
 * instead of skipping when one is missing or fails. StubDesktopOpener writes an xdg-open script
 * into its temporary folder, puts that folder first on PATH, and puts back the saved PATH when it
 * is destroyed. addresses reads the lines the script appended.
 */
#include "tests/testkit/OutsidePrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

QString BuiltProgram(const QString &name)
{
    QString bin = qEnvironmentVariable("NURIBIT_TEST_BIN");
    if (bin.isEmpty())
        bin = QDir(QCoreApplication::applicationDirPath() + u"/.."_s).absolutePath();
    const QFileInfo program(bin + u'/' + name);
    if (!program.isFile() || !program.isExecutable()) {
        ADD_FAILURE() << "the built program " << name.toStdString() << " is not in " << bin.toStdString()
                      << " (build every target first)";
        return {};
    }
    return program.filePath();
}

QString SystemProgram(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        ADD_FAILURE() << "the test needs the program " << name.toStdString()
                      << ", which is not installed: run scripts/install-deps";
    return found;
}

QString RunForOutput(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " did not start: " << process.errorString().toStdString();
        return {};
    }
    if (!process.waitForFinished(timeoutMs)) {
        // The process is killed and reaped before returning, so it does not outlive the test.
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish within " << timeoutMs << " ms";
        return {};
    }
    // A non-zero exit adds a failure, but the standard output is still returned.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed (" << process.exitCode()
                      << "): " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// PATH is saved before any change, so the destructor's restore is harmless even when the
// constructor gives up early.
StubDesktopOpener::StubDesktopOpener(int exitStatus, int staySeconds) : m_path(qgetenv("PATH"))
{
    if (!m_folder.isValid()) {
        ADD_FAILURE() << "no folder for the stand-in opener";
        return;
    }
    QFile script(m_folder.filePath(u"xdg-open"_s));
    const QString noted = m_folder.filePath(u"addresses"_s);
    // For example, exit status 3 with staySeconds 2 gives a script that appends $1 as a line, runs
    // sleep 2, then exits 3. With staySeconds 0, the sleep line is left out.
    const QString body = u"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '"_s + noted + u"'\n"_s
                         + (staySeconds > 0 ? u"sleep %1\n"_s.arg(staySeconds) : QString())
                         + u"exit %1\n"_s.arg(exitStatus);
    if (!script.open(QIODevice::WriteOnly) || script.write(body.toUtf8()) < 0) {
        ADD_FAILURE() << "the stand-in opener could not be written";
        return;
    }
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Putting the folder first makes this script the one found before the system's xdg-open.
    qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_path);
}

StubDesktopOpener::~StubDesktopOpener()
{
    qputenv("PATH", m_path);
}

QStringList StubDesktopOpener::addresses() const
{
    QFile noted(m_folder.filePath(u"addresses"_s));
    if (!noted.open(QIODevice::ReadOnly))
        return {};
    // If the script never ran, the file does not exist and the list is empty.
    return QString::fromUtf8(noted.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
