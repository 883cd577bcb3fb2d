#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"
#include "reportdata/ReportTable.h"

// Gross profit by customer and product: the cost at the product's current
// purchase price times the quantity sold, the sales (line totals), the
// profit and its ratio to the sales, with a subtotal per customer of two or
// more rows and the total. Every row's ratio is its own profit over its
// own sales; a row whose sales are 0 has none (an empty cell).
class ProfitReport
{
public:
    // The grid's rows, subtotal and total rows included (labels in column
    // 2). subtotalRows: their 0-based positions; the total row is last.
    // False when the query could not be opened (the user has been told).
    static bool rows(const ReportPeriod &period, const ReportFilters &filters, ReportTable &table,
                     QList<int> *subtotalRows = nullptr);
    // The sale lines of the period and filters (grouped by rows()).
    static ReportQuery query(const ReportPeriod &period, const ReportFilters &filters);
    // Every statement rows() reads: the lines, the customers' names, the
    // products' names and purchase prices.
    static QList<ReportQuery> sourceQueries(const ReportPeriod &period, const ReportFilters &filters);
    static ReportColumns columns();
};
