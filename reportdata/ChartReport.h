#pragma once

#include "records/Money.h"
#include "reportdata/ReportPeriod.h"
#include "reportdata/ReportQuery.h"

#include <QList>

// The sales (mode 0) or purchases (mode 1) of a period grouped by day,
// month, year, party, product or (sales only) staff member, as chart items.
struct ChartItem {
    QString label;          // empty for a line whose party, product or staff row is missing
    int quantity = 0;       // the group's quantity, rounded half to even
    Money amount;           // the group's amount in units of 10,000 won
};

class ChartReport
{
public:
    enum class Grouping { Day = 0, Month, Year, Party, Product, Staff };

    // The staff and category filters and the staff grouping exist for sales
    // only: in mode 1 they are ignored.
    static ReportQuery query(int mode, Grouping grouping, const ReportPeriod &period, const ReportFilters &filters);
    // The items of the query in its order; false when there is none or the
    // query could not be opened (the user has been told).
    static bool load(int mode, Grouping grouping, const ReportPeriod &period, const ReportFilters &filters,
                     QList<ChartItem> &items);

    // Pages of items: (last index \ per page) + 1.
    static int pageCount(int itemCount, int perPage);
    // The first item index and the number of points of a page; page 0 is "ALL".
    // A page beyond the items has no points.
    static void pagePoints(int itemCount, int perPage, int page, int &first, int &count);
};
