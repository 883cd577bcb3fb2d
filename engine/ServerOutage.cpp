#include "engine/ServerOutage.h"

#include "platform/MsgBoxRouting.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

bool onProgramThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The server gone away (told as Fault::ConnectionLost however it went) is
// one cause; each refusal is a cause of its own.
unsigned causeBit(DbEngine::Fault cause)
{
    return 1u << unsigned(cause);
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
}

QString ServerOutage::awayLine()
{
    return u"서버 연결 끊김 — 데이터베이스 서버에 연결되어 있지 않습니다. 서버에 다시 연결되면 다음 작업부터 그대로 계속할 수 있습니다."_s;
}

QString ServerOutage::unsavedLine()
{
    return u"저장되지 않은 작업이 있습니다 — 서버 연결이 끊긴 동안 저장되지 않은 것을 확인해 다시 입력한 뒤 "
           u"[확인]을 누르세요."_s;
}

QString ServerOutage::footLine() const
{
    if (m_away)
        return m_unsaved ? awayLine() + u" 저장되지 않은 작업이 있습니다."_s : awayLine();
    return m_unsaved ? unsavedLine() : QString();
}

QString ServerOutage::refusedText()
{
    return u"서버 연결 끊김: 데이터베이스 서버에 연결되어 있지 않아 처리하지 않았습니다."_s;
}

ServerOutage::Notice ServerOutage::notice()
{
    Notice n;
    n.onProgramThread = onProgramThread();
    {
        QMutexLocker lock(&m_mutex);
        if (m_refusal != DbEngine::Fault::None)
            n.cause = m_refusal;
        n.saving = SavingWork::active();
        const unsigned bit = causeBit(n.cause);
        n.first = (m_told & bit) == 0;
        m_told |= bit;
    }
    if (n.onProgramThread) {
        n.quiet = !n.first && m_boxJustClosed;
        setAway(true);
        if (n.saving)
            setUnsaved(true);
    }
    return n;
}

void ServerOutage::unsavedSeen()
{
    setUnsaved(false);
}

void ServerOutage::boxClosed()
{
    if (!onProgramThread() || m_boxJustClosed)
        return;
    m_boxJustClosed = true;
    // Until the program is back in its event loop: the next action the
    // outage refuses is told briefly again.
    QMetaObject::invokeMethod(this, [this] { m_boxJustClosed = false; }, Qt::QueuedConnection);
}

QString ServerOutage::noticeText(DbEngine::Fault cause, bool saving)
{
    const QString away = saving ? DbEngine::serverFaultText(DbEngine::Fault::ConnectionLost)
                                : u"데이터베이스 서버와의 연결이 끊어졌습니다. 지금은 서버에 연결할 수 없습니다.\r\n"
                                  u"서버 컴퓨터가 켜져 있는지와 네트워크 연결을 확인하세요. "
                                  u"서버에 다시 연결되면 다음 작업부터 그대로 계속할 수 있습니다."_s;
    if (!DbEngine::isServerRefusal(cause))
        return away;
    return away.section(u"\r\n"_s, 0, 0) + u"\r\n"_s + DbEngine::serverFaultText(cause);
}

void ServerOutage::connectionOpened()
{
    bool wasTold = false;
    {
        QMutexLocker lock(&m_mutex);
        m_refusal = DbEngine::Fault::None;
        wasTold = m_told != 0;
        m_told = 0;
    }
    if (!wasTold)
        return;
    // Later, on the program's own thread: the connection may have opened on
    // another, and never inside the read that opened it again. A failure
    // told since then is a new outage, which the window keeps showing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!anyTold())
                setAway(false);
        },
        Qt::QueuedConnection);
}

void ServerOutage::reopenFailed(DbEngine::Fault why)
{
    QMutexLocker lock(&m_mutex);
    m_refusal = DbEngine::isServerRefusal(why) ? why : DbEngine::Fault::None;
}

bool ServerOutage::anyTold() const
{
    QMutexLocker lock(&m_mutex);
    return m_told != 0;
}

void ServerOutage::setUnsaved(bool unsaved)
{
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged(unsaved);
}

void ServerOutage::setAway(bool away)
{
    if (m_away == away)
        return;
    m_away = away;
    emit awayChanged(away);
}
