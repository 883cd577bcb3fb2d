#pragma once

#include "engine/DbEngine.h"
#include "tools/backup/PgClient.h"

#include <QString>
#include <QStringList>

// The shop's database on the server as a dump in pg_dump's custom format:
// taking one, checking one before it is kept or restored, and restoring one
// in place of the shop's database.
class ServerDump
{
public:
    enum Result { Done, Missing, Busy, Failed };

    // lockWaitMs: how long a dump or a restore waits for a table that
    // another session holds locked before it gives up (Busy).
    ServerDump(const PgClient &client, int lockWaitMs)
        : m_client(client)
        , m_lockWaitMs(lockWaitMs)
    {
    }

    // Dumps address into file (which must not exist yet). problem gets the
    // text for the user when not Done (Missing: pg_dump is not installed;
    // Busy: a table stayed locked).
    Result take(const DbEngine::ServerAddress &address, const QString &file, QString *problem) const;

    // Whether file is a dump of this program's main database at a schema
    // version this program can open: pg_restore reads its table of
    // contents, every table of the program's schema is defined in it, and the
    // version ("DBVer" of the options table, read from the dump's own rows)
    // is not newer than the program's. Nothing is restored for it.
    Result inspect(const QString &file, int *schemaVersion, QString *problem) const;

    // Puts the dump in place of the shop's database in one transaction: the
    // server keeps either the whole dump or what it held before. A lock
    // another workstation holds past the lock wait gives Busy.
    Result restore(const DbEngine::ServerAddress &address, const QString &file, QString *problem) const;

    // The sessions on address's database other than the one that counts
    // them (the program on other workstations, a psql); -1 with problem
    // when the server cannot be asked.
    static int otherSessions(const DbEngine::ServerAddress &address, QString *problem);

    // The tables a dump's table of contents (pg_restore --list) names in
    // the schema public: those with a definition, and those with rows.
    static void tablesOfList(const QByteArray &list, QStringList *defined, QStringList *withRows);

    // The value of key in the COPY text of the options table (columns 구분,
    // 설정값) that pg_restore writes; empty, with found false, when no row
    // has that key.
    static QString optionOfCopy(const QByteArray &copy, const QString &key, bool *found);

private:
    const PgClient &m_client;
    int m_lockWaitMs;
};
