#pragma once

#include <QSqlDatabase>
#include <QString>

// A plain connection of its own to a database file for the length of a
// scope, outside the program's connection routines.
class FileConnection
{
public:
    explicit FileConnection(const QString &file);
    ~FileConnection();
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;

    bool ok() const { return m_ok; }
    QSqlDatabase db() const;
    bool exec(const QString &sql) const;

private:
    QString m_name;
    bool m_ok = false;
};
