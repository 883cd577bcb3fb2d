#pragma once

#include <QSqlDatabase>
#include <QString>

// A connection of the backup program's own to one database file, under a
// name nothing else uses, closed and removed when it goes out of scope. It
// never creates a file: a missing database is an error, not a new one.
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
