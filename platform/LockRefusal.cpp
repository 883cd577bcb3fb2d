#include "platform/LockRefusal.h"

#include "platform/ProgramFolder.h"

#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>

namespace {

// The owner recorded in the lock is gone: a process of this machine that no
// longer exists (as QLockFile itself judges a stale lock).
bool ownerGone(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    if (host != QSysInfo::machineHostName())
        return false;
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

// The running holder is the backup program: its program file's name, as
// the lock records it.
bool heldByBackupProgram(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application) && application == kBackupProgramName;
}

}

LockRefusal WhyNotLocked(const QLockFile &lock)
{
    switch (lock.error()) {
    case QLockFile::NoError:
        return LockRefusal::None;
    case QLockFile::LockFailedError:
        if (ownerGone(lock))
            return LockRefusal::FolderNotWritable;
        return heldByBackupProgram(lock) ? LockRefusal::HeldByBackupProgram : LockRefusal::HeldByRunningCopy;
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
        break;
    }
    return LockRefusal::FolderNotWritable;
}
