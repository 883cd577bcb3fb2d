#include "platform/DesktopOpener.h"

#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

void InstallDesktopOpener()
{
    SetDesktopOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
}
