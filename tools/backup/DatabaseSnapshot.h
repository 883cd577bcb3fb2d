#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// A consistent copy of a database that may be in use, taken by the engine
// itself (VACUUM INTO): it reads inside one transaction, so the copy holds
// exactly what was committed when it began, however many writers go on
// meanwhile. A live database is never copied as a file.
class DatabaseSnapshot
{
public:
    enum Result { Taken, Missing, Busy, Damaged, Failed };

    // Writes the copy to target, which must not exist yet. engineText gets
    // the engine's message on failure.
    static Result take(const QString &liveFile, const QString &target, int busyTimeoutMs,
                       QString *engineText = nullptr);

    // The same through a connection that is already open on the database.
    static Result take(const QSqlDatabase &db, const QString &target, QString *engineText = nullptr);

    // What a failed statement on a database says about it: Busy when another
    // connection holds a lock, Damaged when the engine cannot read the file,
    // otherwise Failed.
    static Result failureOf(const QSqlError &error);
};
