/*
 * Copies a SQLite database with VACUUM INTO through an open connection, and sorts a failure into
 * Busy, Damaged or Failed by the engine's result code. The file overload reports a missing file,
 * opens it read-write with the given busy timeout, and hands the connection on. The connection
 * overload refuses an existing target, binds the target path as a parameter, and then removes a
 * partial copy or limits a finished one to its owner.
 */
#include "tools/backup/DatabaseSnapshot.h"

#include "engine/SqliteCodes.h"
#include "engine/ScopedConnection.h"
#include "records/DbErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

DatabaseSnapshot::Result DatabaseSnapshot::failureOf(const QSqlError &error)
{
    // Masking keeps the low eight bits, the primary result code, so an extended busy, locked or
    // corrupt code lands in the same group as its primary one.
    const int code = NativeCode(error) & 0xFF;
    if (code == kSqliteBusy || code == kSqliteLocked)
        return Busy;
    if (code == kSqliteCorrupt || code == kSqliteNotADatabase)
        return Damaged;
    return Failed;
}

DatabaseSnapshot::Result DatabaseSnapshot::take(const QString &liveFile, const QString &target,
                                                int busyTimeoutMs, QString *engineText)
{
    if (!QFileInfo(liveFile).isFile())
        return Missing;
    // Read-write, so that the engine can roll back a transaction a crashed
    // writer left behind before it reads.
    ScopedConnection cn(liveFile, ScopedConnection::ReadWrite, busyTimeoutMs);
    if (!cn.isOpen()) {
        if (engineText)
            *engineText = cn.error();
        return Failed;
    }
    return take(cn.db(), target, engineText);
}

DatabaseSnapshot::Result DatabaseSnapshot::take(const QSqlDatabase &db, const QString &target,
                                                QString *engineText)
{
    // Never over a file of somebody else's (and never removing it below).
    if (QFileInfo::exists(target)) {
        if (engineText)
            *engineText = u"이미 있는 파일입니다: "_s + target;
        return Failed;
    }
    Result result = Taken;
    {
        QSqlQuery q(db);
        if (!q.prepare(u"VACUUM INTO ?"_s)) {
            result = Failed;
        } else {
            q.addBindValue(target);
            if (!q.exec())
                result = Failed;
        }
        // A failed prepare and a failed exec are both sorted through lastError.
        if (result != Taken) {
            result = failureOf(q.lastError());
            if (engineText)
                *engineText = q.lastError().databaseText();
        }
    }
    // The target was checked absent above, so whatever is removed here was written by this
    // statement.
    if (result != Taken)
        QFile::remove(target);
    else
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return result;
}
