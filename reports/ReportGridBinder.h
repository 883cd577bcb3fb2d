#pragma once

#include "reports/data/ReportColumn.h"

#include <QList>
#include <QVariantList>

class AdoRecordset;
class SpreadGrid;

// Puts a report's rows into its grid with the cell types the report
// declares (SQLite does not type expressions): the one place that turns
// query values into grid cells.

// Gives the grid the report's columns: count, headers, IDs and cell types,
// and with widths the design widths.
void SetReportColumns(SpreadGrid *grid, const ReportColumns &columns, bool widths);

// Where the subtotals of a line list go: after each run of two or more rows
// with the same text in column keyCol, a "[소 계]" row in labelCol with the
// run's sums of the totalled columns. keyCol 0: no subtotals.
struct SubtotalRule {
    int keyCol = 0;
    int labelCol = 1;
};

// Replaces the grid's rows with those of an open recordset, read in one
// pass, subtotal rows placed as they come. Returns the number of data rows.
int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, AdoRecordset &rs,
                   const SubtotalRule &subtotals = {});
int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const QList<QVariantList> &rows,
                   const SubtotalRule &subtotals = {});

// Appends the locked, bold total row "[합 계]" in labelCol with the sums of
// the totalled columns over every row above it except subtotal rows; money
// is summed exactly.
void AppendReportTotalRow(SpreadGrid *grid, const ReportColumns &columns, int labelCol);
