/*
 * Routes every open or start through launch, which uses an installed Launcher when one is set and
 * otherwise launchForReal. That starts programs detached with their argument list and hands
 * addresses to the installed DesktopOpener. ShowFile pairs the open result with the file's
 * absolute native path for the message shown to the user.
 */
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

Launcher s_launcher;
DesktopOpener s_opener;

bool launchForReal(const LaunchRequest &request)
{
    if (request.kind == LaunchRequest::Program)
        return QProcess::startDetached(request.target, request.arguments, request.workingFolder);
    // A target that exists as a file becomes an absolute file URL; anything else is left to
    // fromUserInput, which treats it as a local file when that fits.
    QUrl url = QUrl::fromUserInput(request.target, QString(), QUrl::AssumeLocalFile);
    if (QFileInfo::exists(request.target))
        url = QUrl::fromLocalFile(QFileInfo(request.target).absoluteFilePath());
    // With no opener installed, opening fails and returns false.
    return s_opener && s_opener(url);
}

bool launch(const LaunchRequest &request)
{
    return s_launcher ? s_launcher(request) : launchForReal(request);
}

}

bool ShellOpen(const QString &target)
{
    return launch({LaunchRequest::Open, target, {}, {}});
}

QString ShownFile::told(const QString &whenOpened, const QString &whenNotOpened) const
{
    // Example: opened, "Saved", place "/home/u/a.csv" gives "Saved\r\n/home/u/a.csv".
    return (opened ? whenOpened : whenNotOpened) + QStringLiteral("\r\n") + place;
}

ShownFile ShowFile(const QString &file)
{
    ShownFile shown;
    shown.opened = ShellOpen(file);
    // The place is filled in whether or not the desktop took the file.
    shown.place = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    return shown;
}

bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return launch({LaunchRequest::Program, program, arguments, workingFolder});
}

void SetLauncher(Launcher launcher)
{
    // An empty function tests false in launch, which then falls back to launchForReal.
    s_launcher = std::move(launcher);
}

void SetDesktopOpener(DesktopOpener opener)
{
    s_opener = std::move(opener);
}
