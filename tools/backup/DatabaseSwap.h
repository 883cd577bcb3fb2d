#pragma once

#include "tools/backup/DatabaseSnapshot.h"
#include "engine/ScopedConnection.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// Puts checked database bytes in place of the main database in one step,
// after keeping a copy of what it replaces.
//
// The new file is written beside the old one and renamed over it (QSaveFile),
// so any reader sees either the whole old database or the whole new one.
// The rename happens while this process holds the engine's exclusive lock on
// the old file: no other connection is inside a transaction then, and no
// journal of the old file is left to be played onto the new one. The lock is
// taken through the same connection that made the kept copy, whose
// data_version tells whether anybody committed in between; if so the swap is
// refused, so that the kept copy is exactly what was replaced.
//
// The live file is touched only through the engine and the rename: opening
// and closing it any other way would drop this process's locks on it.
class DatabaseSwap
{
public:
    enum Result { Swapped, Busy, Changed, Failed };

    DatabaseSwap(const QString &liveFile, int busyTimeoutMs);
    ~DatabaseSwap();

    // True when there is a live database file to keep.
    bool liveExists() const;

    // Keeps a consistent copy of the live database in target (VACUUM INTO).
    DatabaseSnapshot::Result keepCopy(const QString &target, QString *engineText);

    // Replaces the live database with bytes. Without a kept copy only a
    // missing or unreadable (damaged) live file is replaced.
    Result replace(const QByteArray &bytes, QString *error);

private:
    QString m_liveFile;
    int m_busyTimeoutMs;
    std::unique_ptr<ScopedConnection> m_cn;
    std::optional<qint64> m_keptVersion;
    bool m_liveDamaged = false;
};
