#include "shell/modNTDrv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool isSmb(const QString &path)
{
    return path.startsWith(u"smb://"_s, Qt::CaseInsensitive);
}

}

QString GvfsPathOf(const QString &smbAddress, uint uid)
{
    const QUrl url(smbAddress.trimmed());
    if (!url.isValid() || url.scheme().compare(u"smb"_s, Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return {};
    QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString share = parts.takeFirst();
    // gio names the mount with the host and share in lower case.
    QString path = u"/run/user/"_s + QString::number(uid) + u"/gvfs/smb-share:server="_s + url.host().toLower()
                   + u",share="_s + share.toLower();
    if (!parts.isEmpty())
        path += u'/' + parts.join(u'/');
    return path;
}

bool AddNTDrv(const QString &drive, const QString &networkFolder, const QString &password,
              const QString &userName)
{
    Q_UNUSED(drive);
    Q_UNUSED(password);
    Q_UNUSED(userName);
    if (!isSmb(networkFolder))
        return QFileInfo(networkFolder).isDir();
    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    if (gio.isEmpty())
        return false;
    QProcess mount;
    mount.start(gio, {u"mount"_s, networkFolder.trimmed()});
    mount.closeWriteChannel();   // never wait for a typed password
    return mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

QString AutoConnectNTDrv(const QString &serverPath, const QString &password)
{
    const QString server = serverPath.trimmed();
    if (server.isEmpty())
        return {};
    if (!isSmb(server)) {
        const QFileInfo info(server);
        return info.isDir() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
    }
    const QString local = GvfsPathOf(server, uint(getuid()));
    if (local.isEmpty())
        return {};
    if (!QFileInfo(local).isDir() && !AddNTDrv(local, server, password, QString()))
        return {};
    return QFileInfo(local).isDir() ? local : QString();
}
