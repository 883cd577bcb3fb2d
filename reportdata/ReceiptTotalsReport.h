#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

// The money received from customers (mode 0, 수금) or paid to suppliers
// (mode 1, 지불) per day, month or year, split into cash, card and points
// with a total per row. Each view fills the work table 기간입금집계.
class ReceiptTotalsReport
{
public:
    struct Options {
        ReportGrouping grouping = ReportGrouping::Day;
        bool excludeDC = true;          // "DC제외": the discount is not counted with the amount
        bool excludePoints = true;      // "포인트제외": points show 0 and stay out of the total
    };

    explicit ReceiptTotalsReport(int formType = 0);
    int formType() const { return m_formType; }

    static inline const QString kWorkTable = QStringLiteral("기간입금집계");

    // The grouped source rows: key, kind, sum.
    ReportQuery sourceQuery(const ReportPeriod &period, const ReportFilters &filters, const Options &options) const;
    // Fills the work table in one report-database write unit; true also
    // when nothing matches. Failures are shown naming CreateReport and the window.
    bool CreateReport(const ReportPeriod &period, const ReportFilters &filters, const Options &options,
                      const QString &formName) const;
    // The whole work table in label order.
    static ReportQuery readQuery();
    // 날짜, 현금, 카드, 포인트 (a blank header for payments), 전체.
    ReportColumns columns() const;
    // "기간 입금집계" or "기간 출금집계".
    QString caption() const;

private:
    int m_formType = 0;
};
