#pragma once

#include <QList>
#include <QString>

// How a report column's values are read from the query and shown. SQLite
// does not type expressions, so each report declares the type of every
// column it selects.
enum class ReportColType {
    Text,       // shown as read
    Whole,      // whole number, no decimals (points, counts)
    Money,      // currency: read through Money, shown as whole amounts
    Quantity,   // quantity decimal places of the shop
    Price,      // unit-price decimal places of the shop
    SaleType,   // a sale-category name in a cell that lists every category
    Percent,    // a ratio (0.25), shown as a percentage with two places
};

// One column of a report: its ID (the field name), header, type, design
// width in the grid's character units, and whether the total row sums it.
struct ReportColumn {
    QString id;
    QString header;
    ReportColType type = ReportColType::Text;
    double width = 10;
    bool totalled = false;
    // Money only: the report's rows hold a figure in every row, so a Null
    // here is a sum it made that could not be held (past the money's
    // range), no figure, and neither is a total of it - never 0.
    bool nullIsPast = false;
};

using ReportColumns = QList<ReportColumn>;

// 1-based position of the column with that ID; 0 when there is none.
int ReportColumnPos(const ReportColumns &columns, const QString &id);
