/*
 * Picks products typed as a code, name or barcode. In single-choice mode each step goes to
 * MasterPickerWindow. setCFilter(1) turns on multi-select, which shows the quantity and tick
 * columns. While the user works, onTicked and onQuantityLeft keep the tick and the quantity in
 * step. takeChoice then gathers every row whose quantity is not 0 and encodes the rows into the
 * result name with FormatProductPicks, and Picks parses that name back. LinkUpdateProduct
 * refreshes a row after the edit dialog saves.
 */
#include "masterdata/FrmProductSearch.h"

#include "masterdata/RecordDelete.h"
#include "records/CProduct.h"
#include "records/MasterQueries.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The order must match the defineColumns entries. Quantity and tick come last, so hiding them
// shifts no other column.
enum Col { colCode = 1, colName, colBuyPrice, colSalePrice, colPoint, colNowQty, colMemo, colQuantity, colPick };

// The background for ticked rows; unticked rows go back to white.
const QColor kTickedRow(254, 254, 186);

double quantityValue(const QString &text)
{
    return text.toDouble();
}

}

FrmProductSearch::FrmProductSearch(QWidget *parent)
    : MasterPickerWindow(parent, u"FrmProductSearch"_s, u"상품 검색"_s, u"상품"_s, 9360, 8760)
{
    btnSelect()->setText(u"선택(F12)"_s);
    defineColumns({
        {u"코드"_s, u"상품코드"_s, DaoField::Long},
        {u"상품명"_s, u"상품명"_s, DaoField::Text},
        {u"매입단가"_s, u"매입단가"_s, DaoField::Double},
        {u"매출단가"_s, u"판매단가"_s, DaoField::Double},
        {u"포인트"_s, u"포인트"_s, DaoField::Long},
        {u"현재고"_s, u"현재재고"_s, DaoField::Double},
        {u"메모"_s, u"메모"_s, DaoField::Text},
        {u"수량"_s, u"수량"_s, DaoField::Text},
        {u"선택"_s, u"선택"_s, DaoField::Text},
    });
    // One cell is current, not a whole row.
    m_spList->SetOperationMode(SpreadGrid::OperationMode::Normal);
    m_spList->SetColWidth(colName, 16);
    m_spList->SetColWidth(colMemo, 8);
    m_spList->SetCheckCell(colPick, -1);
    // Until multi-select the tick and quantity give their room to the memo.
    m_spList->SetColWidth(colMemo, m_spList->ColWidth(colMemo) + m_spList->ColWidth(colQuantity)
                                       + m_spList->ColWidth(colPick));
    // Both columns stay hidden until setCFilter(1) shows them.
    m_spList->SetColHidden(colQuantity, true);
    m_spList->SetColHidden(colPick, true);

    connect(m_spList, &SpreadGrid::ButtonClicked, this, &FrmProductSearch::onTicked);
    connect(m_spList, &SpreadGrid::EditMode, this, &FrmProductSearch::onQuantityLeft);
    finishLoading();
}

void FrmProductSearch::setCFilter(short filter)
{
    m_filter = filter;
    // The test on the hidden quantity column makes a second call with 1 do nothing, so the memo
    // width is not reduced twice. Other filter values are only stored.
    if (filter != 1 || !m_spList->IsColHidden(colQuantity))
        return;
    m_spList->SetColHidden(colQuantity, false);
    m_spList->SetColHidden(colPick, false);
    // This gives back the widths the constructor added to the memo column. For example, memo 18
    // with quantity 6 and tick 4 returns to 8. It never goes below 1.
    m_spList->SetColWidth(colMemo, std::max(1.0, m_spList->ColWidth(colMemo) - m_spList->ColWidth(colQuantity)
                                                     - m_spList->ColWidth(colPick)));
    SetDecimalCol(m_spList, colQuantity, true);
    m_spList->Lock(colQuantity, -1, false);
    m_spList->Lock(colPick, -1, false);
    // Replace mode lets a typed quantity overwrite the cell instead of adding to its text.
    m_spList->SetEditModeReplace(true);
    m_pnlHelp->setText(u"[선택: 스페이스바] [선택완료: 더블클릭,Enter] [수정:F3] [삭제:F4] [검색:F6]"_s);
}

std::optional<QList<QStringList>> FrmProductSearch::loadRows()
{
    return LoadListRows(g_cnMain, ProductSearchQuery(m_txtFind->text(), IsBarcodeUse()));
}

void FrmProductSearch::afterRefresh()
{
    // The cursor starts in the memo column of row 1. That column sits next to the quantity and
    // still lies in the range where Enter chooses the row.
    if (multiSelect() && m_spList->MaxRows() > 0)
        m_spList->SetActiveCell(colMemo, 1);
    MasterPickerWindow::afterRefresh();
}

bool FrmProductSearch::deleteRecord(int code)
{
    return DeleteRecordByCode<CProduct>(code);
}

ProductPick FrmProductSearch::pickOf(int row) const
{
    // toInt gives 0 for a code cell that is not a number. The quantity is passed on as raw text.
    return {m_spList->GetText(colCode, row).toInt(), m_spList->GetText(colName, row),
            m_spList->GetText(colQuantity, row)};
}

void FrmProductSearch::takeMatch(int row)
{
    if (!multiSelect()) {
        MasterPickerWindow::takeMatch(row);
        return;
    }
    // A direct match in multi-select mode still goes out in the picks format, as one pick with an
    // empty quantity.
    ProductPick only = pickOf(row);
    only.quantity.clear();
    setResult(only.code, FormatProductPicks({only}));
}

void FrmProductSearch::takeChoice(int row)
{
    if (!multiSelect()) {
        MasterPickerWindow::takeChoice(row);
        return;
    }
    // Only the quantity decides; the tick is not consulted.
    QList<ProductPick> picks;
    // Any non-zero quantity counts, negative ones included, in row order. The first pick's code
    // becomes the result code.
    for (int r = 1; r <= m_spList->MaxRows(); ++r) {
        if (quantityValue(m_spList->GetText(colQuantity, r)) != 0)
            picks << pickOf(r);
    }
    // When no row has a quantity, the row Enter was pressed on is taken alone, with its quantity
    // text as it stands.
    if (picks.isEmpty())
        picks << pickOf(row);
    setResult(picks.first().code, FormatProductPicks(picks));
}

QList<ProductPick> FrmProductSearch::Picks() const
{
    // Outside multi-select the result name is not in the picks format, so the list is empty.
    return multiSelect() ? ParseProductPicks(ResultName()) : QList<ProductPick>();
}

bool FrmProductSearch::enterChoosesRow() const
{
    // Columns 1 to 7 choose the row on Enter. In the quantity and tick columns, Enter stays with
    // the cell.
    return m_spList->ActiveCol() >= colCode && m_spList->ActiveCol() <= colMemo;
}

void FrmProductSearch::onRowChosen()
{
    const int row = m_spList->ActiveRow();
    if (!enterChoosesRow() || row < 1 || row > m_spList->MaxRows())
        return;
    m_spList->SetText(colPick, row, u"1"_s);
    ChooseRow();
}

bool FrmProductSearch::previewKey(QObject *watched, QKeyEvent *event)
{
    Q_UNUSED(watched);
    // F12 chooses from anywhere in the window, as the button label says.
    if (event->key() == Qt::Key_F12) {
        ChooseRow();
        return true;
    }
    const int row = m_spList->ActiveRow();
    // Space toggles the tick only when the grid has focus, the cursor is in columns 1 to 7 and the
    // active row is a data row.
    if (event->key() == Qt::Key_Space && m_spList->hasFocus() && enterChoosesRow() && row >= 1
        && row <= m_spList->MaxRows()) {
        // A tick without quantity or colour: it does not choose the row.
        m_spList->SetText(colPick, row, m_spList->IsChecked(colPick, row) ? u"0"_s : u"1"_s);
        return true;
    }
    return false;
}

void FrmProductSearch::onTicked(int col, int row, int ticked)
{
    // Clicks in other columns and on the header row are ignored.
    if (col != colPick || row < 1)
        return;
    const QString quantity = m_spList->GetText(colQuantity, row);
    // Ticking a row with no quantity gives it 1, and a quantity already there, such as 3, stays.
    // Unticking clears any non-zero quantity. The row is coloured in either case.
    if (ticked) {
        if (quantityValue(quantity) == 0)
            m_spList->SetText(colQuantity, row, u"1"_s);
    } else if (quantityValue(quantity) != 0) {
        m_spList->SetText(colQuantity, row, QString());
    }
    colourRow(row, ticked != 0);
}

void FrmProductSearch::onQuantityLeft(int col, int row, int mode, bool changed)
{
    // Acts only for a changed quantity cell in mode 0, and never for the header row.
    if (col != colQuantity || mode != 0 || !changed || row < 1)
        return;
    const QString quantity = m_spList->GetText(colQuantity, row);
    const double value = quantityValue(quantity);
    const bool ticked = m_spList->IsChecked(colPick, row);
    // A positive quantity ticks the row, and an empty or 0 quantity unticks it. A negative value
    // leaves the tick as it is.
    if (value > 0 && !ticked)
        m_spList->SetText(colPick, row, u"1"_s);
    else if ((quantity.isEmpty() || value == 0) && ticked)
        m_spList->SetText(colPick, row, u"0"_s);
}

void FrmProductSearch::colourRow(int row, bool ticked)
{
    // Colours the whole row, from column 1 to the last column.
    m_spList->SetBlockBackColor(1, row, m_spList->MaxCols(), row, ticked ? kTickedRow : QColor(Qt::white));
}

void FrmProductSearch::LinkUpdateProduct(CProduct &record, bool bAdd)
{
    const int row = rowForUpdate(bAdd);
    if (row < 1)
        return;
    m_spList->SetText(colCode, row, QString::number(record.fldCode()));
    m_spList->SetText(colName, row, record.fldName());
    m_spList->SetText(colBuyPrice, row, QString::number(record.fldBuyPrice(), 'g', 15));
    m_spList->SetText(colSalePrice, row, QString::number(record.fldSalePrice(), 'g', 15));
    m_spList->SetText(colPoint, row, QString::number(record.fldPoint()));
    m_spList->SetText(colNowQty, row, QString::number(record.fldNowQuantity(), 'g', 15));
    m_spList->SetText(colMemo, row, record.fldMemo());
    finishRowUpdate(row);
}
