#include "reports/FrmListStockByPeriod.h"

#include "reportdata/StockByPeriodReport.h"
#include "screenkit/SpreadGrid.h"
#include "shell/Globals.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList기간재고"_s;
    c.caption = u"기간 재고현황"_s;
    c.printPrefix = u"( 검색기간: "_s;
    c.orientation = 1;
    c.margins[0] = 0.15;
    c.margins[1] = 0.15;
    c.userSort = true;
    c.workTable = StockByPeriodReport::kWorkTable;
    return c;
}

}

FrmListStockByPeriod::FrmListStockByPeriod(QWidget *parent)
    : ReportFrame(config(), parent)
{
    addFilter(FilterKind::Product, u"cmbProduct"_s, u"상품"_s);
    m_all = addSettingCheck(u"chkALL"_s, u"비재고 포함"_s, StockByPeriodReport::kSettingKey, true);
    setLabelColumn(2);
    // A sort moves the products between rows: each row is coloured again
    // by its own flag.
    connect(spList(), &SpreadGrid::AfterUserSort, this, [this](int) { colourNonStockRows(); });
    loadFrame();
}

void FrmListStockByPeriod::setupGrid()
{
    showColumns(StockByPeriodReport::columns(), true);
}

void FrmListStockByPeriod::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    // A failed build keeps the rows on screen.
    if (!StockByPeriodReport::CreateReport(period(), filters.product, objectName()))
        return;
    showTable();
}

void FrmListStockByPeriod::onSettingCheck()
{
    if (spList()->MaxRows() > 0)
        showTable();
}

void FrmListStockByPeriod::showTable()
{
    {
        RefreshGuard guard(this);
        if (!bindQuery(g_cnReport, StockByPeriodReport::readQuery(m_all->isChecked())))
            return;
        colourNonStockRows();
    }
    focusGridIfFilled();
}

void FrmListStockByPeriod::colourNonStockRows()
{
    // A row's colour travels with it in a sort; the blue is set again by
    // what each row holds, so it never depends on that. The last row is
    // the total row.
    SpreadGrid *grid = spList();
    for (int row = 1; row < grid->MaxRows(); ++row) {
        if (grid->GetText(StockByPeriodReport::kFlagCol, row) == u"1"_s)
            grid->SetForeColor(-1, row, QColor(0, 80, 250));
    }
}
