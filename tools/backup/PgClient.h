#pragma once

#include "engine/DbEngine.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

// PostgreSQL's own client programs (pg_dump, pg_restore), as the backup
// program runs them against the shop's database server.
//
// They are started with an argument list, never through a shell. The
// server's address goes in as one connection string whose values are
// quoted, so that no value can turn into an option or a second setting.
// The role's password is never an argument nor in the environment
// (PGPASSWORD is taken out): libpq reads it from the installation's
// owner-only password file, named through PGPASSFILE. Every other PG*
// variable of the caller is taken out too, so that nothing in the
// environment redirects the programs to another server or database.
class PgClient
{
public:
    struct Result {
        bool started = false;
        int exitCode = -1;
        QByteArray output;   // standard output
        QString errors;      // standard error, as the program wrote it

        bool ok() const { return started && exitCode == 0; }
    };

    // Where the client programs are looked for: the bin folders of
    // /usr/lib/postgresql/<version>, newest first (a newer pg_dump reads an
    // older server, never the reverse), then PATH.
    static QStringList defaultSearchFolders();

    // The full path of program in the first folder that has it; empty when
    // none has.
    static QString locate(const QString &program, const QStringList &folders);

    // The text telling the user that program is missing, naming the Debian
    // package that brings it.
    static QString missingText(const QString &program);

    // "host='…' port='…' user='…' dbname='…'" in libpq's form, each value
    // quoted (backslash and single quote escaped), with encryption required
    // as for every connection of the program. A session name, when
    // given, is the session's application_name on the server.
    static QString connectionString(const DbEngine::ServerAddress &address, const QString &sessionName = QString());

    // The arguments of a dump of address in the custom format into file
    // (left uncompressed: the backup file compresses it). A table that
    // another session holds locked for longer than lockWaitMs (when > 0)
    // ends the dump.
    static QStringList dumpArguments(const DbEngine::ServerAddress &address, const QString &file,
                                     int lockWaitMs = 0);

    // The arguments of a restore of file into address in one transaction:
    // every object of the dump dropped and made again, owned by the
    // installation's role, stopping at the first error (which rolls the
    // whole restore back). sessionName names the restore's session on the
    // server, so that it can be watched (the dump's own settings turn any
    // lock time-out off).
    static QStringList restoreArguments(const DbEngine::ServerAddress &address, const QString &file,
                                        const QString &sessionName);

    // The arguments that list a dump's contents, and that write one table's
    // rows of a dump as COPY text to standard output.
    static QStringList listArguments(const QString &file);
    static QStringList tableDataArguments(const QString &file, const QString &table);

    // The environment of the client programs for address.
    static QProcessEnvironment environment(const DbEngine::ServerAddress &address);

    PgClient();
    // The folders the programs are looked for in (tests point them elsewhere).
    void setSearchFolders(const QStringList &folders) { m_folders = folders; }
    QString path(const QString &program) const { return locate(program, m_folders); }

    // Runs program (looked for in the search folders) with arguments and
    // environment and waits for its end. While it runs, watch (when given)
    // is called every tenth of a second.
    Result run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
               const std::function<void()> &watch = {}) const;

private:
    QStringList m_folders;
};
