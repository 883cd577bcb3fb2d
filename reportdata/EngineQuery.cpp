#include "reportdata/EngineQuery.h"

#include "engine/DbEngine.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"

EngineQuery::EngineQuery(const QSqlDatabase &cn, const ReportQuery &query)
    : EngineReader(
          ReopenedForRead(cn), query.sql, query.params,
          [cn, sql = query.sql](const QSqlError &error) { ShowQueryError(cn, error, sql); }, Route::Direct,
          [cn](const QSqlError &error) {
              QSqlDatabase reopened = cn;
              return MayReadAgain(cn, error) && DbEngine::reconnect(reopened);
          })
{
}
