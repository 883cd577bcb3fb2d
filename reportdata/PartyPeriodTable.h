#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

#include <QStringList>

// The shape the balances and the points reports share: one row per party
// of a kind with what it carried into the period (its opening value plus
// what came in minus what went out before it), what came in and went out
// in the period, and what remains at its end.
struct PartyMovement {
    QString table;       // 매출, 수금 ...
    QString dateColumn;
    QString sum;         // SUM()s of columns, e.g. "SUM(수금액) + SUM(할인금액)"
    QString condition;   // an extra condition, or empty
};

struct PartyPeriodTable {
    QString workTable;
    int partyKind = 0;              // 고객구분 of the rows
    QString openingColumn;          // of 고객
    PartyMovement in;               // adds
    PartyMovement out;              // takes off
    // 이월, in, out, remainder: the work table's four number columns.
    QStringList numberColumns;
    bool money = true;              // money (Money) or whole numbers (points)

    // Fills the work table in one report-database write unit. Failures are
    // shown naming CreateReport and the window.
    bool fill(const ReportPeriod &period, const ReportFilters &filters, const QString &formName) const;
    // All seven columns in the order of name and code; with all false only
    // the rows whose remainder is not 0.
    ReportQuery readQuery(bool all) const;
};
