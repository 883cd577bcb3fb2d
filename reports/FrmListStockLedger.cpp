/*
 * Sets up the stock ledger window with one product filter, the label in column 2 and columns 2 to
 * 4 merged. RefreshSheet() has StockLedgerReport build its work table and hand back the same rows
 * with a kind for each row. It binds those rows straight to the grid, then colours or styles each
 * row by its kind.
 */
#include "reports/FrmListStockLedger.h"

#include "frames/ReportGridBinder.h"
#include "reportdata/StockLedgerReport.h"
#include "reportdata/StockLedgerRows.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList상품수불"_s;
    c.caption = u"상품 수불현황"_s;
    c.printPrefix = u"( 검색기간: "_s;
    c.orientation = 1;
    c.margins[0] = 0.15;
    c.margins[1] = 0.15;
    c.workTable = StockLedgerReport::kWorkTable;
    return c;
}

}

FrmListStockLedger::FrmListStockLedger(QWidget *parent)
    : ReportFrame(config(), parent)
{
    addFilter(FilterKind::Product, u"cmbProduct"_s, u"상품"_s);
    setLabelColumn(2);
    loadFrame();
}

void FrmListStockLedger::setupGrid()
{
    showColumns(StockLedgerReport::columns(), true);
    setMergedColumns({2, 3, 4});
}

void FrmListStockLedger::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    // A failed build keeps the rows on screen.
    StockLedgerRows rows;
    if (!StockLedgerReport::CreateReport(period(), filters.product, objectName(), &rows))
        return;
    {
        RefreshGuard guard(this);
        // The rows as the work table holds them, without reading it back.
        SpreadGrid *grid = spList();
        // Key column 0 asks the binder for no subtotals and false for no total row, because the
        // report's own subtotal rows are styled below instead. The row count lets a long fill show
        // its progress.
        BindReportRows(grid, StockLedgerReport::columns(), rows.reader(),
                       {0, labelColumn(), false, int(rows.size())});
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Grid rows start at 1, so the report's row i lands on grid row i + 1; for example,
            // the first row, i = 0, is grid row 1.
            const int row = int(i) + 1;
            switch (rows.kind(i)) {
            case StockLedgerReport::RowKind::Carried:
                grid->SetForeColor(-1, row, QColor(0, 80, 250));
                break;
            case StockLedgerReport::RowKind::Purchase:
                grid->SetForeColor(-1, row, QColor(250, 80, 0));
                break;
            case StockLedgerReport::RowKind::Subtotal:
                LockRow(grid, row);
                grid->SetBold(-1, row, true);
                grid->SetBackColor(-1, row, GetSubTotalRowColor());
                break;
            case StockLedgerReport::RowKind::Other:
                break;
            }
        }
    }
    focusGridIfFilled();
}
