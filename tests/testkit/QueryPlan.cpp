#include "tests/testkit/QueryPlan.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

QStringList QueryPlan(const QSqlDatabase &db, const QString &sql, const QVariant &value)
{
    QSqlQuery q(db);
    if (!q.prepare(u"EXPLAIN QUERY PLAN "_s + sql))
        return {};
    for (qsizetype i = 0, n = sql.count(u'?'); i < n; ++i)
        q.addBindValue(value);
    QStringList plan;
    if (!q.exec())
        return {};
    while (q.next())
        plan << q.value(3).toString();
    return plan;
}
