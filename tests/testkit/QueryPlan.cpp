/*
 * Runs EXPLAIN QUERY PLAN on the statement and returns each plan row's detail text, or an empty
 * list when preparing or running fails.
 */
#include "tests/testkit/QueryPlan.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

QStringList QueryPlan(const QSqlDatabase &db, const QString &sql, const QVariant &value)
{
    QVariantList values;
    // A statement with two '?', such as one filtering on a = ? AND b = ?, gets value bound twice.
    for (qsizetype i = 0, n = sql.count(u'?'); i < n; ++i)
        values << value;
    return QueryPlan(db, sql, values);
}

QStringList QueryPlan(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (!q.prepare(u"EXPLAIN QUERY PLAN "_s + sql))
        return {};
    for (const QVariant &v : values)
        q.addBindValue(v);
    QStringList plan;
    if (!q.exec())
        return {};
    while (q.next())
        plan << q.value(3).toString();
    return plan;
}
