#pragma once

#include "reports/data/ReportColumn.h"

#include <QString>
#include <QVariant>

// The raw text a grid cell keeps for a value read from a report query, by
// the column's declared type: money through Money (whatever the stored
// number looks like), numbers in plain form, Null as an empty cell.
QString ReportCellText(const QVariant &value, ReportColType type);
