#pragma once

#include "reportdata/ReportColumn.h"

#include <QList>
#include <QVariantList>

// Rows a report made itself (a pivot) rather than read from one query,
// with the columns they fill.
struct ReportTable {
    ReportColumns columns;
    QList<QVariantList> rows;
    // A sum the report made could not be held (past the money's range):
    // its cells hold no figure (Null), and whoever shows the rows tells so.
    bool sumsPast = false;
};
