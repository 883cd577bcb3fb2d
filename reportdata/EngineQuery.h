#pragma once

#include "engine/EngineReader.h"
#include "records/CarriedTotals.h"
#include "records/Money.h"
#include "reportdata/ReportQuery.h"

#include <QSqlDatabase>

// A report's SELECT on the main database, read by type through the
// engine's fast reader (EngineReader). As OpenAdoRecordset reads: a server
// connection closed or broken off since the last statement is opened again
// (outside a write unit) and the read runs once more, and a query that
// cannot be prepared or stepped shows the box that OpenAdoRecordset shows,
// once.
class EngineQuery : public EngineReader
{
public:
    EngineQuery(const QSqlDatabase &cn, const ReportQuery &query);

    // Money as Money reads what the database holds.
    Money money(int col) const { return Money::fromVariant(value(col)); }
};

// The carried totals' reader for a report (CarriedTotals): each statement
// read through EngineQuery on the connection, a failure told as it tells it.
Carried::ReadRows ReportRows(const QSqlDatabase &cn);
