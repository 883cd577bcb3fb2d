#pragma once

#include <QSqlDatabase>
#include <QString>

// A connection of its own to one SQLite database file (the backup
// program's, a check on a thread of its own, building a new file, loading
// the postal list), under a name nothing else uses, closed and removed when
// it goes out of scope, on the thread that made it. Only Create makes a
// file: otherwise a missing database is an error, not a new one.
class ScopedConnection
{
public:
    enum Mode {
        ReadOnly,
        ReadWrite,
        // Opens the file, making it when it is not there, with its
        // relations enforced (as the program's own connections have them).
        Create,
    };

    // busyTimeoutMs: how long it waits for another writer's lock (not with
    // Create, which makes a file nobody else has yet).
    ScopedConnection(const QString &file, Mode mode, int busyTimeoutMs = 0);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

    bool isOpen() const { return m_open; }
    // The engine's text when the file could not be opened.
    QString error() const { return m_error; }
    QSqlDatabase db() const;

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};
