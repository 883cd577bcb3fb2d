#pragma once

#include "reportdata/ReportColumn.h"
#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

// A list of transaction lines of a period, one row per line, whose sort key
// is a block of key columns that moves to the front of the grid. Equal key
// cells are merged, each run of the leading key gets a subtotal and the
// list a total. The sale lines and the purchase lines are two of these.
class LineListReport
{
public:
    struct Column {
        ReportColumn column;
        QString expr;               // select expression
        QStringList orderExprs;     // what the column stands for in ORDER BY
        bool merged = false;        // a key column in restricted merge mode
    };
    struct Layout {
        QString from;               // FROM clause with its joins
        QString dateColumn;
        QString clientColumn;       // empty: no such filter
        QString productColumn;
        QString employeColumn;
        QString saleTypeColumn;
        QString tieBreak;           // last ORDER BY key: the database's order
        int orderColumns = 3;       // ORDER BY the first n columns in place
        QList<Column> columns;      // design order
        QList<QStringList> blocks;  // column IDs of each block, design order
        QStringList sortKeys;       // first column ID of the block of each sort key
    };

    explicit LineListReport(Layout layout);

    // Moves the key's block to the front; the blocks left of it move right
    // behind it, those right of it stay. The key already first changes nothing.
    void setSortKey(int key);
    int sortKey() const { return m_sortKey; }

    // The columns in their current order.
    ReportColumns columns() const;
    // The merged key columns, as current positions.
    QList<int> mergedColumns() const;
    // Totalled columns as current positions, in design order.
    QList<int> totalledColumns() const;
    // Where "[합 계]" and "[소 계]" stand: column 2 while the first column is
    // a sale-category cell, else 1.
    int labelColumn() const;

    ReportQuery query(const ReportPeriod &period, const ReportFilters &filters) const;
    // How many lines the query gives, read ahead so a long fill can show
    // its progress.
    ReportQuery countQuery(const ReportPeriod &period, const ReportFilters &filters) const;

private:
    const Column &columnById(const QString &id) const;
    QStringList orderIds() const;
    ReportQuery build(const QString &select, const QStringList &order, const ReportPeriod &period,
                      const ReportFilters &filters) const;

    Layout m_layout;
    QList<int> m_blockOrder;
    int m_sortKey = 0;
};

// The sale lines of a period (sort keys 0 일자, 1 고객명, 2 상품명, 3 담당자, 4 구분).
LineListReport SaleLinesReport();
// The purchase lines of a period (sort keys 0 일자, 1 상호명, 2 상품명).
LineListReport PurchaseLinesReport();
