#pragma once

class QLockFile;

// Why a lock file (the single-copy lock) could not be taken, told apart for
// the user: another copy holds it, the backup program holds it (it keeps the
// lock from when the program has closed until its own last window, a
// closing message or a folder chooser, is closed), or the folder cannot be
// written. A lock whose process is gone is taken over by QLockFile when it
// can remove it; when it cannot, nobody runs and the folder refuses the
// removal.
enum class LockRefusal { None, HeldByRunningCopy, HeldByBackupProgram, FolderNotWritable };

// Call after tryLock() has failed.
LockRefusal WhyNotLocked(const QLockFile &lock);
