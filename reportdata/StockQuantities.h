#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

#include <QHash>
#include <QString>
#include <QVariantList>

// What both stock reports read of the purchase and sale lines: per product,
// the quantities dated before the period and within it.
struct LineQuantities {
    double before = 0;
    double within = 0;
};

// The product filter of the stock reports: a code of 1 or more is that
// product, anything else every product above code 0.
QString StockProductCondition(const QString &column, int productCode, QVariantList &params);

// The statement of SumLineQuantities.
ReportQuery LineQuantitiesQuery(bool purchases, const ReportPeriod &period, int productCode);

// Sums 수량 of 매입 (purchases) or 매출 (sales) per 상품코드 within the
// product filter. False when the query failed (the user has been told).
bool SumLineQuantities(bool purchases, const ReportPeriod &period, int productCode,
                       QHash<int, LineQuantities> &sums);
