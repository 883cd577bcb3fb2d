#pragma once

#include <QSqlDatabase>
#include <QString>

// A connection of its own to one database file (the backup program's, a
// check on a thread of its own), under a name nothing else uses, closed and
// removed when it goes out of scope, on the thread that made it. It never
// creates a file: a missing database is an error, not a new one.
class ScopedConnection
{
public:
    enum Mode { ReadOnly, ReadWrite };

    ScopedConnection(const QString &file, Mode mode, int busyTimeoutMs);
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
