#pragma once

#include "reportdata/ReportColumn.h"

#include <QList>
#include <QVariantList>

// Rows a report made itself (a pivot) rather than read from one query,
// with the columns they fill.
struct ReportTable {
    ReportColumns columns;
    QList<QVariantList> rows;
};
