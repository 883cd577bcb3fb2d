#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The engine's plan of a statement (EXPLAIN QUERY PLAN), one line per step
// ("SCAN 매출", "SEARCH 매출 USING INDEX …"), every '?' bound to value.
// Empty when the statement cannot be explained.
QStringList QueryPlan(const QSqlDatabase &db, const QString &sql, const QVariant &value = {});
