#include "platform/DesktopOpener.h"

#include "platform/Shell.h"

#include <QDesktopServices>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// How long the desktop's opener is given to say whether a program took the
// address. Desktops hand it on and answer at once; a bare desktop's opener
// runs the viewer itself and answers only when that closes.
constexpr int kOpenerAnswerMs = 3000;

bool openThroughXdgOpen(const QString &opener, const QUrl &url)
{
    // Parentless and deleted when it ends: a viewer still running when the
    // wait is over keeps running, also after the program quits.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(kOpenerAnswerMs)) {
        if (process->state() == QProcess::Running)
            return true;   // a viewer took it and is showing it
        process->deleteLater();
        return false;
    }
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

bool openOnDesktop(const QUrl &url)
{
    // Qt's own hand-over only says that the opener started; xdg-open's exit
    // status says whether any program took the address (3: none found, 4:
    // the program failed).
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return openThroughXdgOpen(opener, url);
    return QDesktopServices::openUrl(url);
}

}

void InstallDesktopOpener()
{
    SetDesktopOpener(openOnDesktop);
}
