#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The first column of the first row a statement gives, read past the record
// classes to check what they wrote; an invalid value when the statement
// fails or gives no row.
inline QVariant SqlValue(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return {};
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}
