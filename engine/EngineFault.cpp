/*
 * Turns a server connection fault into the Korean message shown to the user. Each of the six
 * connection faults has its own text, and every other fault gets an empty string, so a caller can
 * tell them apart by that.
 */
#include "engine/EngineFault.h"

using namespace Qt::StringLiterals;

namespace DbEngine {

QString serverFaultText(Fault fault)
{
    switch (fault) {
    case Fault::Unreachable:
        return u"데이터베이스 서버에 연결할 수 없습니다. 서버 컴퓨터가 켜져 있는지, 네트워크 연결과 서버 주소를 확인하세요."_s;
    case Fault::WrongPassword:
        return u"데이터베이스 서버의 접속 암호가 올바르지 않습니다. 설치 설정의 암호 파일을 확인하세요."_s;
    case Fault::DatabaseMissing:
        return u"데이터베이스 서버에 이 매장의 데이터베이스가 없습니다. 설치 설정의 데이터베이스 이름을 확인하세요."_s;
    case Fault::NoEncryption:
        return u"데이터베이스 서버가 암호화된 접속(TLS)을 제공하지 않아 연결하지 않았습니다. "
               u"서버 컴퓨터에서 서버 설정(nuribit-setup --make-server)을 다시 실행하세요."_s;
    case Fault::NoScramLogin:
        return u"데이터베이스 서버의 접근 규칙이 이 매장의 접속을 scram-sha-256 암호 인증 없이 받아들여 "
               u"연결하지 않았습니다(접속은 암호화되어 있었습니다). "
               u"서버 컴퓨터에서 서버 설정(nuribit-setup --make-server)을 다시 실행하세요."_s;
    // The \r\n puts the lost connection and the unsaved work on a line of their own, above the
    // advice.
    case Fault::ConnectionLost:
        return u"데이터베이스 서버와의 연결이 끊어졌습니다. 진행 중이던 작업은 저장되지 않았습니다.\r\n"
               u"서버 컴퓨터가 켜져 있는지와 네트워크 연결을 확인하세요. "
               u"서버에 다시 연결되면 다음 작업부터 그대로 계속할 수 있으니, 저장되지 않은 작업은 다시 하세요."_s;
    // None, Syntax, Other and every other fault that is not about the connection land here.
    default:
        return QString();
    }
}

}
