#pragma once

#include <QLockFile>
#include <QString>
#include <functional>

// Waits until the counter program has let go of its single-copy lock and
// then holds that lock itself, so that the program cannot start again while
// the database is being copied or replaced. A lock left by a program that
// died is taken over (QLockFile sees that its process is gone).
class ProgramExitWait
{
public:
    explicit ProgramExitWait(const QString &lockFile);
    ~ProgramExitWait();

    // Tries until timeoutMs has passed; tick is called between tries with the
    // milliseconds waited so far (the progress window updates there) and
    // stops the wait by returning false. True when the lock is ours.
    bool acquire(int timeoutMs, const std::function<bool(int waitedMs)> &tick = {});
    bool isHeld() const { return m_lock.isLocked(); }
    void release();

    // False after acquire() when the lock could not be taken for another
    // reason than a running program: a folder we may not write, also when
    // a program that died left its lock there.
    bool programStillRunning() const { return m_stillRunning; }

private:
    QLockFile m_lock;
    bool m_stillRunning = false;
};
