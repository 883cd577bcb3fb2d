#include "tests/testkit/OutsidePrograms.h"

#include <QCoreApplication>
#include <QDir>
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
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish within " << timeoutMs << " ms";
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed (" << process.exitCode()
                      << "): " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
