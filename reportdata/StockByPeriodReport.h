#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

// Stock by period: per product the stock before the period, the quantities
// bought and sold in it, the closing stock and its value at the product's
// purchase price. Each view fills the work table 기간재고현황; the
// "비재고 포함" box only chooses which of its rows are read.
class StockByPeriodReport
{
public:
    static inline const QString kWorkTable = QStringLiteral("기간재고현황");
    static inline const QString kSettingKey = QStringLiteral("재고현황_비재고포함");

    // The statements a build reads: the products and the quantities before and in the period.
    static QList<ReportQuery> sourceQueries(const ReportPeriod &period, int productCode);
    static bool CreateReport(const ReportPeriod &period, int productCode, const QString &formName);
    // withNonStock false: only the stock-managed products.
    static ReportQuery readQuery(bool withNonStock);
    static ReportColumns columns();
    // Column of the flag that marks a product whose stock is not managed.
    static constexpr int kFlagCol = 9;
};
