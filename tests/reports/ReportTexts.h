#pragma once

// Report rows as the grid keeps them, as texts by the columns' declared
// types, for comparing with expected rows.

#include "reportdata/ReportQuery.h"
#include "reportdata/ReportTable.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

using ReportTextRows = QList<QStringList>;

ReportTextRows ReportTableTexts(const ReportTable &table);
// Every row of the query (its first columns.size() values); a query that
// cannot be opened fails the test.
ReportTextRows ReportQueryTexts(const QSqlDatabase &cn, const ReportQuery &q, const ReportColumns &columns);
