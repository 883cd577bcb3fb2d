#include "records/ServerOutage.h"

#include "engine/DbEngine.h"

#include <QCoreApplication>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

void outageEnded()
{
    ServerOutage *outage = &ServerOutage::instance();
    // Later, on the program's own thread: the connection may have opened on
    // another, and never inside the read that opened it again.
    QMetaObject::invokeMethod(outage, [outage] { outage->setAway(false); }, Qt::QueuedConnection);
}

}

ServerOutage &ServerOutage::instance()
{
    static ServerOutage *outage = new ServerOutage;
    return *outage;
}

ServerOutage::ServerOutage()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
    DbEngine::setOutageEndHook(&outageEnded);
}

QString ServerOutage::awayLine()
{
    return u"서버 연결 끊김 — 데이터베이스 서버에 연결되어 있지 않습니다. 서버에 다시 연결되면 이 줄이 사라지고 다음 작업부터 그대로 계속할 수 있습니다."_s;
}

QString ServerOutage::refusedText()
{
    return u"서버 연결 끊김: 데이터베이스 서버에 연결되어 있지 않아 처리하지 않았습니다."_s;
}

void ServerOutage::setAway(bool away)
{
    if (m_away == away)
        return;
    m_away = away;
    emit awayChanged(away);
}
