#pragma once

#include "records/ListQuery.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The postal database as one search window reads it: a connection of its
// own, made on the first opening and closed and removed with this object.
class PostConnection
{
public:
    PostConnection() = default;
    ~PostConnection();
    PostConnection(const PostConnection &) = delete;
    PostConnection &operator=(const PostConnection &) = delete;

    // Opens the postal database file (PostDatabaseFile) unless it is open
    // already. A failure is told as the connection routine tells it.
    bool open(const QString &path);
    // The entries the postal search finds for the text (PostSearchQuery),
    // as grid rows; no value when the search could not be run (told).
    std::optional<QList<QStringList>> search(const QString &text) const;

private:
    QSqlDatabase m_cn;
    QString m_connectionName;
};
