/*
 * Runs the page check once on an idle-priority thread. start creates the thread, and run writes
 * m_result and m_problem there. The finished signal, wait and outcome read those fields only after
 * the thread has ended. The destructor waits, so the thread cannot outlive the object whose fields
 * it writes.
 */
#include "records/BackgroundPageCheck.h"

#include "records/AdoConnection.h"
#include "engine/ScopedConnection.h"
#include "engine/SqliteCodes.h"
#include "records/modSchema.h"


using namespace Qt::StringLiterals;

BackgroundPageCheck::BackgroundPageCheck(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
}

BackgroundPageCheck::~BackgroundPageCheck()
{
    wait();
}

void BackgroundPageCheck::start()
{
    // A second start is ignored, so each object checks at most once.
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { run(); }));
    connect(m_thread.get(), &QThread::finished, this, [this] { emit finished(m_result); });
    // Only time the rest of the program leaves over (SCHED_IDLE on Linux).
    m_thread->start(QThread::IdlePriority);
}

BackgroundPageCheck::Outcome BackgroundPageCheck::wait()
{
    if (m_thread)
        m_thread->wait();
    return outcome();
}

BackgroundPageCheck::Outcome BackgroundPageCheck::outcome() const
{
    // Before start the outcome is NotChecked; while the thread is alive it is Running.
    if (!m_thread || !m_thread->isFinished())
        return m_thread ? Outcome::Running : Outcome::NotChecked;
    return m_result;
}

QString BackgroundPageCheck::problem() const
{
    return outcome() == Outcome::Running ? QString() : m_problem;
}

void BackgroundPageCheck::run()
{
    const ScopedConnection cn(m_file, ScopedConnection::ReadOnly, kBusyTimeoutMs);
    if (!cn.isOpen()) {
        m_result = Outcome::NotChecked;
        m_problem = cn.error();
        return;
    }
    int engineCode = 0;
    if (Schema::checkPages(cn.db(), false, &m_problem, &engineCode)) {
        m_result = Outcome::Sound;
        return;
    }
    // A file held by another workstation for longer than the busy time-out
    // was not checked; that is no damage.
    const int primary = engineCode & 0xFF;
    m_result = primary == kSqliteBusy || primary == kSqliteLocked ? Outcome::NotChecked : Outcome::Damaged;
}
