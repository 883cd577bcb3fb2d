/*
 * Shows operating profit per customer and product for a period. RefreshSheet reads the client and
 * product filters, has ProfitReport fill a table along with its subtotal rows, and binds that
 * table to the grid with the label column.
 */
#include "reports/FrmListProfit.h"

#include "frames/ReportGridBinder.h"
#include "reportdata/ProfitReport.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList이익분석"_s;
    c.caption = u"영업 이익 분석현황"_s;
    c.printPrefix = u"( 검색기간: "_s;
    c.orientation = 1;
    c.margins[0] = 0.15;
    c.margins[1] = 0.15;
    return c;
}

}

FrmListProfit::FrmListProfit(QWidget *parent)
    : ReportFrame(config(), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 0);
    addFilter(FilterKind::Product, u"cmbProduct"_s, u"상품"_s);
    setLabelColumn(2);
    loadFrame();
}

void FrmListProfit::setupGrid()
{
    showColumns(ProfitReport::columns(), true);
    spList()->SetColHidden(1, true);
    // A customer's name stands once beside all of its product rows.
    spList()->SetColMerge(1, SpreadMerge::Always);
    spList()->SetColMerge(2, SpreadMerge::Always);
}

void FrmListProfit::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    {
        RefreshGuard guard(this);
        ReportTable table;
        QList<int> subtotals;
        // A false result returns before anything is bound and without focusing the grid.
        if (!ProfitReport::rows(period(), filters, table, &subtotals))
            return;
        // Passes the subtotal row indices and the label column set in the constructor (2) to the
        // binder.
        BindReportTable(spList(), table, subtotals, labelColumn());
    }
    focusGridIfFilled();
}
