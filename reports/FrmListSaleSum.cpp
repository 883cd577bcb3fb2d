/*
 * Sets up the sales totals window, whose columns are the sale categories read from g_cnMain by
 * SalesByCategoryReport. RefreshSheet() runs the report for the period, filters and grouping
 * straight into a table and binds it to the grid, with no work table.
 */
#include "reports/FrmListSaleSum.h"

#include "reportdata/SalesByCategoryReport.h"
#include "screenkit/SpreadGrid.h"
#include "shell/Globals.h"

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList매출집계"_s;
    c.caption = u"기간 매출집계"_s;
    c.printPrefix = u"( 거래기간: "_s;
    c.orientation = 1;
    c.userSort = true;
    c.firstOfMonth = true;
    c.clientSize = {8745 / 15, 9570 / 15};
    return c;
}

}

FrmListSaleSum::FrmListSaleSum(QWidget *parent)
    : PeriodTotalsWindow(config(), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 0);
    addFilter(FilterKind::Product, u"cmbProduct"_s, u"상품"_s);
    addGroupOptions();
    loadFrame();
}

void FrmListSaleSum::setupGrid()
{
    ReportColumns columns;
    // If the category columns can't be read, the grid gets no columns at this point.
    if (SalesByCategoryReport::columns(g_cnMain, columns))
        showColumns(columns, true);
}

void FrmListSaleSum::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    {
        RefreshGuard guard(this);
        ReportTable table;
        if (!SalesByCategoryReport::run(g_cnMain, period(), filters, grouping(), table))
            return;
        // Categories added since the window opened get their columns now.
        showColumns(table.columns, false);
        // An empty result stops here, after the columns are updated, so bindRows() is never called
        // for it.
        if (table.rows.isEmpty())
            return;
        bindRows(table.rows);
    }
    focusGridIfFilled();
}
