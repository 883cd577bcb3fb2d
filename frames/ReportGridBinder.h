#pragma once

#include "reportdata/ReportColumn.h"
#include "reportdata/ReportTable.h"

#include <QList>
#include <QVariantList>
#include <functional>

class AdoRecordset;
class SumShowing;
class SpreadGrid;

// Puts a report's rows into its grid with the cell types the report
// declares (SQLite does not type expressions): the one place that turns
// query values into grid cells.

// Gives the grid the report's columns: count, headers, IDs and cell types,
// and with widths the design widths.
void SetReportColumns(SpreadGrid *grid, const ReportColumns &columns, bool widths);

// How the rows go in. Subtotals: after each run of two or more rows with
// the same text in column subtotalKeyCol, a "[소 계]" row in labelCol with
// the run's sums of the totalled columns (0: no subtotals). With totalRow
// the "[합 계]" row follows, summed while the rows are read.
struct ReportBinding {
    int subtotalKeyCol = 0;
    int labelCol = 1;
    bool totalRow = false;
    int expectedRows = 0;      // when known, a long fill shows its progress
};

// Fills of at least this many rows, known beforehand, show their progress.
inline constexpr int kProgressRows = 20000;

// Replaces the grid's rows with those of an open recordset, read whole
// first. Returns the number of data rows. Rows that stopped coming part-way
// (told by the recordset) are no list: the grid is left empty and 0
// returned.
int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, AdoRecordset &rs, const ReportBinding &binding);
// A list whose read failed part-way is not shown as if whole: its rows go
// (the total and subtotal rows with them).
void DropPartReadRows(SpreadGrid *grid);
int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const QList<QVariantList> &rows,
                   const ReportBinding &binding);
// Rows the report holds in its own form: next fills the values of the next
// row and returns false after the last.
using ReportRowSource = std::function<bool(QVariantList &)>;
int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const ReportRowSource &next,
                   const ReportBinding &binding);
// The same as part of a showing the caller holds on to (its own figures
// shown beside the rows): a figure of the rows that could not be held is
// told with them, once, when the showing ends.
int BindReportRows(SpreadGrid *grid, const ReportColumns &columns, const ReportRowSource &next,
                   const ReportBinding &binding, SumShowing &showing);

// Rows a report made with its own subtotal rows (their 0-based positions)
// and its total row last: bound as they are, those rows styled as the
// grid's subtotal and total rows.
void BindReportTable(SpreadGrid *grid, const ReportTable &table, const QList<int> &subtotalRows, int labelCol);

// Appends the locked, bold total row "[합 계]" in labelCol with the sums of
// the totalled columns over every row above it except subtotal rows (after
// a user sort); money is summed exactly.
void AppendReportTotalRow(SpreadGrid *grid, const ReportColumns &columns, int labelCol);
