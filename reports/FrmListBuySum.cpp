/*
 * Shows purchased quantity and amount per day, month or year on the shared period-totals window.
 * The constructor adds client, product and grouping choices. RefreshSheet reads the filters,
 * builds the work table through PurchaseTotalsReport and binds its read query to the grid.
 */
#include "reports/FrmListBuySum.h"

#include "reportdata/PurchaseTotalsReport.h"
#include "shell/Globals.h"

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList매입집계"_s;
    c.caption = u"기간 매입집계"_s;
    c.printPrefix = u"( 거래기간: "_s;
    c.orientation = 1;
    c.userSort = true;
    c.fixedBorder = true;
    c.firstOfMonth = true;
    c.workTable = PurchaseTotalsReport::kWorkTable;
    c.clientSize = {5415 / 15, 9570 / 15};
    return c;
}

}

FrmListBuySum::FrmListBuySum(QWidget *parent)
    : PeriodTotalsWindow(config(), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 1);
    addFilter(FilterKind::Product, u"cmbProduct"_s, u"상품"_s);
    addGroupOptions();
    loadFrame();
}

void FrmListBuySum::setupGrid()
{
    showColumns(PurchaseTotalsReport::columns(), true);
}

void FrmListBuySum::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    {
        // The guard's scope ends before the grid takes focus; either failed step returns inside
        // it, with no focus change.
        RefreshGuard guard(this);
        if (!PurchaseTotalsReport::CreateReport(period(), filters, grouping(), objectName()))
            return;
        if (!bindQuery(g_cnReport, PurchaseTotalsReport::readQuery()))
            return;
    }
    focusGridIfFilled();
}
