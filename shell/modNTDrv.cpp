#include "shell/modNTDrv.h"

#include <QDir>
#include <QFileInfo>

QString AutoConnectNTDrv(const QString &serverPath, const QString &password)
{
    Q_UNUSED(password);
    if (serverPath.isEmpty())
        return {};
    const QFileInfo info(serverPath);
    return info.isDir() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}
