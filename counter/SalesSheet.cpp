#include "counter/SalesSheet.h"

#include "counter/SalesColumns.h"
#include "counter/SalesWindowState.h"
#include "records/SaleListQuery.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct ColumnSpec {
    int col;
    QString header;
    double width;     // 0: hidden, the grid's default width
};

const QList<ColumnSpec> &columnSpecs()
{
    using namespace SalesCol;
    static const QList<ColumnSpec> specs = {
        {SaleCode, u"매출코드"_s, 0},     {SaleDate, u"매출일자"_s, 9.38},   {ClientCode, u"고객코드"_s, 0},
        {ClientName, u"고객명"_s, 14.75}, {Address, u"주소"_s, 0},           {Tel1, u"전화번호1"_s, 0},
        {Tel2, u"전화번호2"_s, 0},        {ProductCode, u"상품코드"_s, 0},   {ProductName, u"상품명"_s, 25.12},
        {Quantity, u"수량"_s, 4.25},      {Price, u"단가"_s, 8.5},           {Discount, u"할인금액"_s, 8.37},
        {Total, u"판매금액"_s, 9.62},     {SaleType, u"구분"_s, 5},          {EmployeCode, u"담당자코드"_s, 0},
        {EmployeName, u"담당자"_s, 6.37}, {Point, u"점수"_s, 4.25},          {SaleTime, u"시간"_s, 4.5},
        {Complete, u"완료"_s, 4.5},       {Memo, u"메모"_s, 4.25},
    };
    return specs;
}

} // namespace

SalesSheet::SalesSheet(SalesWindowState &state, SpreadGrid *list, SpreadGrid *total, QWidget *window)
    : QObject(window)
    , m_state(state)
    , m_list(list)
    , m_total(total)
    , m_window(window)
    , m_totals(list, total)
    , m_subTotals(list, m_totals)
{
    connect(m_list, &SpreadGrid::BeforeUserSort, this, &SalesSheet::beforeUserSort);
    connect(m_list, &SpreadGrid::AfterUserSort, this, &SalesSheet::afterUserSort);
    connect(m_list, &SpreadGrid::ColWidthChange, this, &SalesSheet::colWidthChanged);
    // However the cursor comes to another row (keys, a click, a reload, a
    // sort, the program), the totals row shows that row's order.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { currentRowChanged(current.row() + 1); });
}

void SalesSheet::InitSheet()
{
    using namespace SalesCol;
    CommonSpreadDesign(m_list, false, true, true, false, false);
    m_list->SetMaxCols(AllCols);
    const QStringList &ids = SaleListQuery::fieldNames();
    for (const ColumnSpec &spec : columnSpecs()) {
        m_list->SetText(spec.col, 0, spec.header);
        m_list->SetColID(spec.col, ids.at(spec.col - 1));
        if (spec.width > 0) {
            m_list->SetColWidth(spec.col, spec.width);
            KeepColumnTextsWhole(m_list, spec.col);
        } else {
            m_list->SetColHidden(spec.col, true);
        }
    }
    for (int col = SumQuantity; col <= SumPoint; ++col)
        m_list->SetColHidden(col, true);
    setColumnTypes();
    LockCol(m_list, Total, false);
    for (int col : {Address, Tel1, Tel2})
        LockCol(m_list, col, true);
    m_list->SetColMerge(SaleDate, SpreadMerge::Always);
    m_list->SetColMerge(ClientCode, SpreadMerge::Restricted);
    m_list->SetColMerge(ClientName, SpreadMerge::Restricted);

    InitTotalSpread(m_total, m_list, SaleDate);
    m_total->SetForeColor(ProductName, 1, QColor(0, 80, 250));
}

void SalesSheet::setColumnTypes()
{
    using namespace SalesCol;
    // As the fields' types give them; quantities and unit prices with the
    // shop's decimal places, which the options dialog may have changed.
    for (SpreadGrid *grid : {m_list, m_total}) {
        for (int col : {SaleCode, ClientCode, ProductCode, EmployeCode, Point})
            SetNumberCol(grid, col);
        SetDecimalCol(grid, Quantity, true);
        SetDecimalCol(grid, Price, false);
        SetCurrencyCol(grid, Discount);
        SetCurrencyCol(grid, Total);
    }
    SetSaleTypeCol(m_list, SaleType, u"판매구분"_s);
    SetNumberCol(m_total, SaleType);
    m_list->SetCheckCell(Complete, -1);
}

void SalesSheet::FormatSumColumns()
{
    using namespace SalesCol;
    if (m_list->MaxRows() < 1)
        return;
    for (int col = SumQuantity; col <= SumPoint; ++col) {
        m_list->Lock(col, -1, true);
        m_list->SetColHidden(col, true);
    }
    SetDecimalCol(m_list, SumQuantity, true);
    SetCurrencyCol(m_list, SumDiscount);
    SetCurrencyCol(m_list, SumTotal);
    m_list->SetNumberCell(SumPoint, -1, 0, true);
}

bool SalesSheet::RefreshSheet(const SaleListFilter &filter)
{
    WaitCursor wait;
    // A list that cannot be read (the query's box has told why) leaves the
    // lines shown as they are, with their entry row.
    QList<QStringList> rows;
    if (!SaleListQuery::load(g_cnMain, filter, rows))
        return false;
    m_list->SetReDraw(false);
    m_list->SetMaxRows(0);
    setColumnTypes();
    // Grouped by date when the list shows one customer, else by customer;
    // the "[소 계]" rows go in with the lines in one fill.
    m_byDate = filter.customerOnly > 0 || filter.customer > 0;
    const QList<int> subTotalRows = SalesSubTotals::AddSubTotalRows(rows, m_byDate);
    m_list->SetBlock(1, 1, rows);
    m_subTotals.MarkSubTotalRows(subTotalRows);
    AddBlankRow();
    if (m_list->MaxCols() < SalesCol::AllCols)
        m_list->SetMaxCols(SalesCol::AllCols);
    FormatSumColumns();

    m_list->SetActiveCell(SalesCol::ClientName, EntryRow());
    if (m_list->isVisible() && m_window->isActiveWindow())
        m_list->setFocus();
    m_list->SetReDraw(true);
    m_totals.Recompute();
    // The order shown before the reload may be gone: the cursor's own order
    // (none on the entry row).
    m_subTotals.DispCurSubTot(kActiveCell);
    return true;
}

void SalesSheet::AddBlankRow()
{
    const int row = m_list->MaxRows() + 1;
    m_list->SetMaxRows(row);
    m_list->SetText(SalesCol::SaleDate, row, m_state.m_sLastDate);
}

int SalesSheet::EntryRow() const
{
    return m_list->MaxRows();
}

void SalesSheet::RemoveLine(int row)
{
    row = rowOf(row);
    if (row < 1 || row >= EntryRow())
        return;
    const int col = std::max(m_list->ActiveCol(), 1);
    DeleteSpreadRow(m_list, row, false, false);
    m_list->SetMaxRows(m_list->MaxRows() - 1);
    m_subTotals.AfterRowRemoved(row);
    // The cursor goes to the line above the gap, whose order the totals row
    // then shows.
    m_list->SetActiveCell(col, std::max(row - 1, 1));
    m_totals.Recompute();
}

void SalesSheet::ShowStoredLine(int row, bool gone)
{
    row = rowOf(row);
    if (row < 1 || row >= EntryRow())
        return;
    if (!gone) {
        SaleListFilter filter;
        filter.line = GetRowSaleCode(row);
        QList<QStringList> rows;
        // Not read: the query's box has told why; the row stays as it is.
        if (!SaleListQuery::load(g_cnMain, filter, rows))
            return;
        if (!rows.isEmpty()) {
            m_list->SetBlock(1, row, rows);
            m_subTotals.DispSubTotUpdate(row);
            m_totals.Recompute();
            return;
        }
    }
    RemoveLine(row);
}

int SalesSheet::rowOf(int row) const
{
    return row == kActiveCell ? m_list->ActiveRow() : row;
}

int SalesSheet::GetRowClientCode(int row) const
{
    if (m_list->MaxRows() < 1)
        return 0;
    return int(m_list->GetFloat(SalesCol::ClientCode, rowOf(row)));
}

int SalesSheet::GetRowSaleCode(int row) const
{
    if (m_list->MaxRows() < 1)
        return 0;
    return int(m_list->GetFloat(SalesCol::SaleCode, rowOf(row)));
}

void SalesSheet::beforeUserSort(int col, bool &cancel)
{
    Q_UNUSED(col);
    Q_UNUSED(cancel);
    // The entry row stays out of the sort (the grid keeps it last, as it
    // is), and so do the "[소 계]" rows: sorted in among the lines they
    // would add up groups that are no longer above them. They are made
    // anew afterwards.
    m_list->SetReDraw(false);
    QList<int> subTotals;
    for (int row = 1; row < m_list->MaxRows(); ++row) {
        if (SalesTotals::IsSubTotalRow(m_list, row))
            subTotals << row;
    }
    // All in one pass: the rows below each are moved once.
    m_list->spreadModel()->removeRows(subTotals);
    m_list->SetReDraw(true);
}

void SalesSheet::afterUserSort(int col)
{
    Q_UNUSED(col);
    m_subTotals.InsertSheetSubTotals(1, m_byDate);
    m_totals.Recompute();
}

void SalesSheet::currentRowChanged(int row)
{
    // The entry row and a "[소 계]" row hold no order of their own: the
    // figure stays that of the order shown before (the one just typed).
    if (row < 1 || row >= EntryRow() || GetRowClientCode(row) <= 0)
        return;
    m_subTotals.DispCurSubTot(row);
}

void SalesSheet::colWidthChanged(int col1, int col2)
{
    for (int col = col1; col <= col2; ++col) {
        m_total->SetColWidthPixels(col, m_list->ColWidthPixels(col));
        SaveSpreadColWidth(m_window, m_list, col);
    }
}
