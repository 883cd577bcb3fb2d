#pragma once

#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"
#include "reportdata/ReportTable.h"
#include "reportdata/StockLedgerRowKind.h"

class StockLedgerRows;

// The product in/out ledger: per stock-managed product a carried row
// "[전기이월]" with the stock before the period, then its purchase lines
// (receipts) and sale lines (issues) of the period in date order, a
// purchase before a sale on the same date, each with the stock after it.
// Each view fills the work table 상품수불현황; its 정렬 key (0 the carried
// row, 1 a dated row) keeps the carried row first whatever the collation.
class StockLedgerReport
{
public:
    static inline const QString kWorkTable = QStringLiteral("상품수불현황");
    static inline const QString kCarried = QStringLiteral("[전기이월]");

    using RowKind = StockLedgerRowKind;

    // productCode: the product box's code (1 or more: that product).
    // shown, when given, gets the grid's rows as readRows would read them
    // from the table just written.
    static bool CreateReport(const ReportPeriod &period, int productCode, const QString &formName,
                             StockLedgerRows *shown = nullptr);
    // The statements a build reads: the products, per product the
    // quantities bought and sold before the period (summed by the engine),
    // the period's purchase and sale lines by product, date and line, the
    // parties' names.
    static QList<ReportQuery> sourceQueries(const ReportPeriod &period, int productCode);
    // The read of the work table, in the order it was written.
    static ReportQuery readQuery();
    // The grid's rows read from the work table: zero quantities and prices
    // blanked, a "[소 계]" row after each product of two or more rows (the
    // quantities in and out, and the product's closing stock). kinds tells
    // each row's colour. False when the table could not be read (told).
    static bool readRows(ReportTable &table, QList<RowKind> &kinds);
    static ReportColumns columns();
};
