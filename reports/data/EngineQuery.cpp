/*
 * Constructs a report query whose failures show the query error box with its SQL.
 */
#include "reports/data/EngineQuery.h"

#include "records/modAdoDB.h"

EngineQuery::EngineQuery(const QSqlDatabase &cn, const ReportQuery &query)
    : EngineReader(cn, query.sql, query.params,
                   [cn, sql = query.sql](const QSqlError &error) { ShowQueryError(cn, error, sql); })
{
}
