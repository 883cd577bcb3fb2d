#include "records/MainFilePlace.h"

#include "engine/SqliteHandle.h"
#include "platform/FileSystemType.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Whether this process may write path, as the kernel decides it for the
// calling thread's own rights (a read-only mount included).
bool writable(const QString &path)
{
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// The file as the engine opens it: a symbolic link is followed, and its
// journal is made beside the file it leads to.
QString realFile(const QString &file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(file).absoluteFilePath() : canonical;
}

}

namespace MainFilePlace {

Refusal networkRefusal(const QString &file, const QString &fileSystem)
{
    return {u"데이터베이스 위치 오류"_s,
            u"데이터베이스 파일이 네트워크로 연결한 폴더에 있어 열지 않았습니다.\r\n"_s + file
                + u"\r\n(파일 시스템: "_s + fileSystem + u")\r\n\r\n"_s
                + u"공유 폴더나 원격 폴더에 있는 데이터베이스 파일은 잠금이 제대로 되지 않아, "_s
                  u"쓰는 도중 데이터가 손상되거나 저장한 내용이 사라질 수 있습니다.\r\n"_s
                  u"프로그램 폴더를 이 컴퓨터의 디스크에 두고 사용하세요. "_s
                  u"여러 컴퓨터에서 함께 쓰려면 [네트워크 설정]에서 한 컴퓨터를 서버로, "_s
                  u"나머지 컴퓨터를 클라이언트로 설정하세요."_s};
}

Refusal readOnlyRefusal(const QString &file)
{
    return {u"읽기 전용 데이터베이스"_s,
            u"데이터베이스 파일에 쓸 수 없어 열지 않았습니다.\r\n"_s + file + u"\r\n\r\n"_s
                + u"파일이나 폴더가 읽기 전용입니다(쓰기 권한이 없거나 읽기 전용으로 연결된 디스크). "_s
                  u"이대로 열면 저장할 때마다 실패합니다.\r\n"_s
                  u"파일과 폴더("_s
                + QFileInfo(file).absolutePath()
                + u")의 쓰기 권한을 확인하거나, 프로그램 폴더를 쓸 수 있는 디스크로 옮기세요."_s};
}

Refusal refusal(const QString &file)
{
    const QString real = realFile(file);
    const QString folder = QFileInfo(real).absolutePath();
    const QString type = FileSystemType::of(folder);
    if (FileSystemType::isNetworkOrFuse(type))
        return networkRefusal(file, type);
    // The engine writes its journal beside the file.
    if (!writable(folder) || (QFileInfo::exists(real) && !writable(real)))
        return readOnlyRefusal(file);
    return {};
}

Refusal openedReadOnly(const QSqlDatabase &cn, const QString &file)
{
    return DbEngine::openedReadOnly(cn) ? readOnlyRefusal(file) : Refusal{};
}

}
