#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The engine's plan of a statement (EXPLAIN QUERY PLAN), one line per step
// ("SCAN 매출", "SEARCH 매출 USING INDEX …"), every '?' bound to value.
// Empty when the statement cannot be explained.
QStringList QueryPlan(const QSqlDatabase &db, const QString &sql, const QVariant &value = {});
// The same with each '?' bound to its own value, in order.
QStringList QueryPlan(const QSqlDatabase &db, const QString &sql, const QVariantList &values);
