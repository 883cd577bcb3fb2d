#include "tools/backup/ProgramExitWait.h"

#include "platform/LockRefusal.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
constexpr int kStepMs = 200;
}

ProgramExitWait::ProgramExitWait(const QString &lockFile)
    : m_lock(lockFile)
{
    // As the program sets it: a lock is never stale by age, only when its
    // process has gone.
    m_lock.setStaleLockTime(0);
}

ProgramExitWait::~ProgramExitWait()
{
    release();
}

bool ProgramExitWait::acquire(int timeoutMs, const std::function<bool(int)> &tick)
{
    m_stillRunning = false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (m_lock.tryLock(0))
            return true;
        // A lock whose program is gone but which cannot be removed stays.
        if (WhyNotLocked(m_lock) == LockRefusal::FolderNotWritable)
            return false;
        if (waited.elapsed() >= timeoutMs) {
            m_stillRunning = true;
            return false;
        }
        if (tick && !tick(int(waited.elapsed())))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kStepMs);
        if (m_lock.tryLock(kStepMs))
            return true;
    }
}

void ProgramExitWait::release()
{
    if (m_lock.isLocked())
        m_lock.unlock();
}
