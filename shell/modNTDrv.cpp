/*
 * Decides whether a stored server path names an old-style server folder, builds the text telling
 * such a client to redo its network set-up, and checks that a folder is reachable without mounting
 * anything. AutoConnectNTDrv trims the path, passes it to AddNTDrv, which only tests the folder,
 * and returns the cleaned absolute path or an empty string.
 */
#include "shell/modNTDrv.h"

#include "platform/FileSystemType.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

bool IsServerFolderSetting(const QString &serverPath)
{
    // An address scheme at the start: a letter, then letters, digits, plus, dot or hyphen, then
    // "://"; static, so it is built once.
    static const QRegularExpression address(u"^[A-Za-z][A-Za-z0-9+.-]*://"_s);
    const QString path = serverPath.trimmed();
    return path.startsWith(u'/') || path.startsWith(u'~') || path.startsWith(u"\\\\"_s)
           || address.match(path).hasMatch();
}

QString ServerFolderSetupText(const QString &serverPath)
{
    return u"이 컴퓨터는 서버의 폴더를 연결해 데이터베이스 파일을 함께 쓰도록 설정되어 있습니다.\r\n"_s
           u"서버 경로: "_s
           + serverPath
           + u"\r\n\r\n네트워크로 연결한 폴더의 데이터베이스 파일을 여러 컴퓨터가 함께 쓰면 "_s
             u"데이터가 손상되거나 저장한 내용이 사라질 수 있어, 이 방식은 더 이상 사용하지 않습니다.\r\n"_s
             u"네트워크 설정을 다시 해야 합니다. 이어서 열리는 [네트워크 설정]에서 "_s
             u"이 컴퓨터를 서버 또는 클라이언트로 다시 설정한 뒤 프로그램을 다시 시작하세요."_s;
}

bool AddNTDrv(const QString &drive, const QString &networkFolder, const QString &password,
              const QString &userName)
{
    Q_UNUSED(drive);
    Q_UNUSED(password);
    Q_UNUSED(userName);
    const QString folder = networkFolder.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Refused when the folder lies on a network or FUSE file system.
    return !FileSystemType::isNetworkOrFuse(FileSystemType::of(folder));
}

QString AutoConnectNTDrv(const QString &serverPath, const QString &password)
{
    const QString server = serverPath.trimmed();
    if (!AddNTDrv(server, server, password, QString()))
        return {};
    // Example: "/srv/shop/../shop/" comes back as "/srv/shop"; a relative path is resolved against
    // the current directory.
    return QDir::cleanPath(QFileInfo(server).absoluteFilePath());
}
