#pragma once

#include "reportdata/ReportColumn.h"

#include <QString>
#include <QVariant>
#include <optional>

// The raw text a grid cell keeps for a value read from a report query, by
// the column's declared type: money through Money (whatever the stored
// number looks like), numbers in plain form, Null as an empty cell.
QString ReportCellText(const QVariant &value, ReportColType type);

// The same value as a whole number, when the text ReportCellText makes of
// it is the plain form of one ("1500", "-3"): a grid's number cell keeps
// such a value as the number, without the text. nullopt for any other value.
std::optional<double> ReportCellWhole(const QVariant &value, ReportColType type);
