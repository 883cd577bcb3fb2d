#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

#include <QStringList>

// The shape the balances and the points reports share: one row per party
// of a kind with what it carried into the period (its opening value plus
// what came in minus what went out before it), what came in and went out
// in the period, and what remains at its end. The figures are the carried
// balance or points of CarriedTotals.
struct PartyPeriodTable {
    QString workTable;
    // 고객구분 of the rows, and whose moves: 0 the customers' sale lines
    // and receipts, 1 the suppliers' purchase lines and payments.
    int partyKind = 0;
    bool points = false;            // the points (whole numbers), else the balance (money)
    // 이월, in, out, remainder: the work table's four number columns.
    QStringList numberColumns;

    // Fills the work table in one report-database write unit. Failures are
    // shown naming CreateReport and the window.
    bool fill(const ReportPeriod &period, const ReportFilters &filters, const QString &formName) const;
    // All seven columns in the order of name and code; with all false only
    // the rows whose remainder is not 0.
    ReportQuery readQuery(bool all) const;
};
