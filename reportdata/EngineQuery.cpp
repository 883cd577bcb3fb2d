/*
 * Builds the engine reader for report statements, with an error handler and a reconnect-and-retry
 * test, and wraps it as the carried-totals row reader that passes each row to a callback.
 */
#include "reportdata/EngineQuery.h"

#include "engine/DbEngine.h"
#include "records/AdoConnection.h"
#include "records/writeunit/DbTransaction.h"
#include "records/modAdoDB.h"

EngineQuery::EngineQuery(const QSqlDatabase &cn, const ReportQuery &query)
    : EngineReader(
          ReopenedForRead(cn), query.sql, query.params,
          [cn](const QSqlError &error) {
              // Inside a write unit the read fails the unit, which tells it.
              if (!DbTransaction::failRead(cn, ReadQueryError(cn, error)))
                  ShowQueryError(cn, error);
          }, Route::Direct,
          [cn](const QSqlError &error) {
              // Reconnect gets a copy because the captured cn is const inside a non-mutable
              // lambda.
              QSqlDatabase reopened = cn;
              return MayReadAgain(cn, error) && DbEngine::reconnect(reopened);
          })
{
}

Carried::ReadRows ReportRows(const QSqlDatabase &cn)
{
    return [cn](const QString &sql, const QVariantList &params,
                const std::function<void(const Carried::RowValue &)> &onRow) {
        EngineQuery q(cn, {sql, params});
        const Carried::RowValue value = [&q](int column) { return q.value(column); };
        while (q.next())
            onRow(value);
        // False when the reader failed, even after some rows were already passed on.
        return !q.failed();
    };
}
