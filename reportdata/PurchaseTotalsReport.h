#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

// The purchased quantity and amount of a period per day, month or year,
// optionally for one supplier and one product. Each view fills the work
// table 기간매출집계 (날짜, 매장 = quantity, 배달 = amount, two spare columns).
class PurchaseTotalsReport
{
public:
    static inline const QString kWorkTable = QStringLiteral("기간매출집계");

    static ReportQuery sourceQuery(const ReportPeriod &period, const ReportFilters &filters, ReportGrouping grouping);
    // Fills the work table in one report-database write unit; true also
    // when no purchase line matches.
    static bool CreateReport(const ReportPeriod &period, const ReportFilters &filters, ReportGrouping grouping,
                             const QString &formName);
    static ReportQuery readQuery();
    // "날짜", "수량", "금액".
    static ReportColumns columns();
};
