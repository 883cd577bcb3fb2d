#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"
#include "reportdata/ReportTable.h"

#include <QSqlDatabase>

// The sales amounts of a period per day, month or year, spread over the
// sale categories: a label column "날짜", the row's total "전체", then one
// column per category of 매출구분 in code order (ID: the code as text),
// read afresh at every run, and one more for each code the sales carry that
// has no category, so no sale is ever left out of the totals.
class SalesByCategoryReport
{
public:
    // The grouped source rows: key, category code, sum of the amounts.
    static ReportQuery query(const ReportPeriod &period, const ReportFilters &filters, ReportGrouping grouping);

    // The columns before any code without category: 날짜, 전체 and one per
    // category. False when 매출구분 could not be read (the user has been told).
    static bool columns(const QSqlDatabase &cn, ReportColumns &result);

    // Reads the categories and the grouped sums and pivots them. False when
    // a query could not be opened (the user has been told).
    static bool run(const QSqlDatabase &cn, const ReportPeriod &period, const ReportFilters &filters,
                    ReportGrouping grouping, ReportTable &result);

    // The header of the column of a code without category.
    static QString unknownCategoryHeader(int code);
};
