/*
 * Checks everything it is given before writing anything, in this order: the server text parses,
 * the terminal number is 1 to 9, a password is present, and the connection test succeeds. Only
 * then does it lay out a client folder through ProgramFolderSetup, write server.pgpass and store
 * the workstation set-up.
 */
#include "tools/ClientFolderSetup.h"

#include "records/ServerPlace.h"
#include "tools/ProgramFolderSetup.h"

#include <QDir>

using namespace Qt::StringLiterals;

bool ClientFolderSetup::run(QString *error)
{
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // When parsing fails there is no address to format, so the message repeats serverText as
    // typed.
    const std::optional<DbEngine::ServerAddress> address = ServerPlace::parse(serverText);
    if (!address)
        return refuse(u"서버 경로가 올바르지 않습니다: \""_s + serverText
                      + u"\"\n서버의 이름이나 주소를 씁니다 (예: 192.168.0.10, nuribit@192.168.0.10:5432/nuribit)."_s);
    if (terminal < 1 || terminal > 9)
        return refuse(u"단말기 번호는 1 ~ 9 사이의 숫자입니다 (컴퓨터마다 다르게)."_s);
    if (password.isEmpty())
        return refuse(u"암호가 없습니다."_s);
    QString problem;
    if (!ServerPlace::testConnection(*address, password, &problem))
        return refuse(u"서버 연결이 실패되어 아무것도 쓰지 않았습니다: "_s + ServerPlace::format(*address) + u"\n"_s
                      + problem);

    ProgramFolderSetup setup;
    setup.folder = folder;
    setup.client = true;
    if (!setup.run(error))
        return false;
    if (!ServerPlace::writePasswordFile(QDir(folder).absoluteFilePath(u"server.pgpass"_s), *address, password,
                                        error))
        return false;
    // `reached` is set before the settings are stored, so it holds the full address even when
    // storing fails.
    reached = ServerPlace::format(*address);
    if (!ServerPlace::storeClientSetup(serverText, reached, QString::number(terminal)))
        return refuse(u"네트워크 설정을 저장할 수 없습니다."_s);
    return true;
}
