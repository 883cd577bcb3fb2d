#pragma once

#include "reportdata/ReportQuery.h"
#include "reportdata/ReportTable.h"

// Sales customers whose birthday or anniversary falls by month and day in a
// window of two dates: a solar birthday and every anniversary against the
// solar dates, a lunar birthday (음력여부) against the lunar dates of the
// two ends. With each, its sale lines counted and the last sale date.
class AnniversaryReport
{
public:
    // from, to: "YYYY-MM-DD" texts. At least one of birthdays and anniversaries.
    static ReportQuery query(const QString &from, const QString &to, bool birthdays, bool anniversaries);
    // The nine grid columns, read from an open query: the birthday with its
    // mark "(-)" lunar or "(+)" solar, the address as one text.
    static QVariantList gridRow(const QVariantList &queryRow);
    static ReportColumns columns();
};
