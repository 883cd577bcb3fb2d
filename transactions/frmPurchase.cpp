#include "transactions/frmPurchase.h"

#include "frames/EntryWindowFrame.h"
#include "platform/Clock.h"
#include "records/CClient.h"
#include "records/writeunit/FailedReads.h"
#include "records/CPurchase.h"
#include "records/PurchaseListQuery.h"
#include "screenkit/DatePairBar.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modExcel.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modRecordSearch.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"
#include "screenkit/modSystem.h"
#include "shell/Globals.h"
#include "shell/PrintShopName.h"
#include "shell/modAuthority.h"
#include "transactions/PurchaseCellEntry.h"
#include "transactions/PurchaseColumns.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace PurchaseCol;

namespace {

constexpr int kTwips = 15;

const QList<EntryGridColumn> &columnSpecs()
{
    static const QList<EntryGridColumn> specs = {
        {u"매입코드"_s, 0},     {u"매입일자"_s, 9.38}, {u"고객코드"_s, 0},  {u"상호명"_s, 23.12},
        {u"상품코드"_s, 0},     {u"상품명"_s, 27.62},  {u"수량"_s, 5.87},   {u"단가"_s, 9.37},
        {u"할인금액"_s, 8.37},  {u"매입금액"_s, 11.0}, {u"메모"_s, 17.37},
    };
    return specs;
}

// Each hidden sum column of row 1, the grid column it adds up, which is
// also the bar's column that shows it.
constexpr int kSums[][2] = {{SumQuantity, Quantity}, {SumDiscount, Discount}, {SumAmount, Amount}};

QPushButton *barButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(1290 / kTwips, 405 / kTwips);
    return b;
}

} // namespace

frmPurchase::frmPurchase(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(u"frmPurchase"_s);
    setWindowTitle(u"매입등록"_s);
    auto *central = new QWidget(this);
    setCentralWidget(central);
    buildMenu();
    buildFilterBar();
    m_spList = new SpreadGrid(central);
    m_spList->setObjectName(u"spList"_s);
    m_spTotal = new SpreadGrid(central);
    m_spTotal->setObjectName(u"spTotal"_s);
    m_spTotal->resize(0, 330 / kTwips);

    PurchaseEntryHost host;
    host.window = this;
    host.list = m_spList;
    host.product = &m_product;
    host.defaultDate = &m_defaultDate;
    host.addBlankRow = [this] { AddBlankRow(); };
    host.dispClientBalance = [this](int code) { DispClientBalance(code); };
    host.showStoredLine = [this](int row, bool gone) { showStoredLine(row, gone); };
    m_entry = new PurchaseCellEntry(host);

    // Load.
    m_defaultDate = Clock::today().toString(u"yyyy-MM-dd"_s);
    InitSheet();
    InitControls();
    // Never narrower than its filter bar (with the date boxes as wide as
    // their dates): squeezed, the bar's controls would lie over each other.
    const int barWidth = m_pnlListSetup->minimumSizeHint().width();
    resize(std::max(14000 / kTwips, barWidth), 9600 / kTwips);
    setMinimumSize(std::max(5000 / kTwips, barWidth), 5000 / kTwips);
    CenterForm(this, true);
    m_frame.setKeys(m_cmbClient, [this] { ActionDelete(); }, [this] { RefreshSheet(); });
    m_frame.finishLoad();
    // The stored widths came to the list only.
    copyColWidths(1, m_spList->MaxCols());
}

frmPurchase::~frmPurchase() = default;

void frmPurchase::buildMenu()
{
    QMenu *tools = menuBar()->addMenu(u"  도구(&T)  "_s);
    m_mnuExcel = tools->addAction(u"엑셀"_s);
    m_mnuExcel->setObjectName(u"mnutool_excel"_s);
    m_mnuExcel->setShortcut(Qt::Key_F7);
    m_mnuExcel->setShortcutContext(Qt::WindowShortcut);
    connect(m_mnuExcel, &QAction::triggered, this, &frmPurchase::onExport);
    m_mnuPrint = tools->addAction(u"인쇄"_s);
    m_mnuPrint->setObjectName(u"mnutool_print"_s);
    m_mnuPrint->setShortcut(Qt::Key_F8);
    m_mnuPrint->setShortcutContext(Qt::WindowShortcut);
    connect(m_mnuPrint, &QAction::triggered, this, &frmPurchase::onPrint);
    // The short-cuts work while the menu bar is hidden or closed.
    addAction(m_mnuExcel);
    addAction(m_mnuPrint);
}

void frmPurchase::buildFilterBar()
{
    m_pnlListSetup = new QFrame(centralWidget());
    m_pnlListSetup->setObjectName(u"pnlListSetup"_s);
    m_pnlListSetup->setFrameShape(QFrame::StyledPanel);
    m_pnlListSetup->setFixedHeight(570 / kTwips);
    auto *bar = new QHBoxLayout(m_pnlListSetup);
    bar->setContentsMargins(6, 2, 6, 2);

    auto *dates = new DatePairBar(m_pnlListSetup, bar, {DatePairBar::Look::Counter, QSize(1305 / kTwips, 345 / kTwips), true});
    for (int i = 0; i < 2; ++i) {
        m_spDate[i] = dates->date(i);
        EnterMovesOn(m_spDate[i]);
    }
    dates->chain()->setToolTip(u"양쪽 날짜 동시에 변경"_s);
    bar->addWidget(BarSeparator(m_pnlListSetup));

    auto *label = BarLabel(u"상호"_s, m_pnlListSetup);
    label->setFixedWidth(570 / kTwips);
    label->setObjectName(u"SSPnlLabel6"_s);
    label->setToolTip(u"단축키:F3"_s);
    bar->addWidget(label);
    m_cmbClient = new QComboBox(m_pnlListSetup);
    m_cmbClient->setObjectName(u"cmbClient"_s);
    m_cmbClient->setEditable(true);
    m_cmbClient->setInsertPolicy(QComboBox::NoInsert);
    m_cmbClient->setFixedWidth(1770 / kTwips);
    QFont font(u"굴림"_s);
    font.setPointSizeF(11.25);
    m_cmbClient->setFont(font);
    // A choice from the list views at once (the blank item: every supplier).
    connect(m_cmbClient, &QComboBox::activated, this, [this] { RefreshSheet(); });
    bar->addWidget(m_cmbClient);

    m_btnView = barButton(u"btnView"_s, u"조회(F5)"_s, m_pnlListSetup);
    connect(m_btnView, &QPushButton::clicked, this, &frmPurchase::RefreshSheet);
    bar->addWidget(m_btnView);
    m_chkShowTotal = new QCheckBox(u"합계보임"_s, m_pnlListSetup);
    m_chkShowTotal->setObjectName(u"chkShowTotal"_s);
    m_chkShowTotal->setChecked(true);
    connect(m_chkShowTotal, &QCheckBox::toggled, this, &frmPurchase::onShowTotal);
    bar->addWidget(m_chkShowTotal);
    bar->addWidget(BarSeparator(m_pnlListSetup));
    m_btnDelete = barButton(u"btnDelete"_s, u"삭제(F4)"_s, m_pnlListSetup);
    connect(m_btnDelete, &QPushButton::clicked, this, &frmPurchase::ActionDelete);
    bar->addWidget(m_btnDelete);
    m_btnPay = barButton(u"btnPay"_s, u"출금(F6)"_s, m_pnlListSetup);
    connect(m_btnPay, &QPushButton::clicked, this, &frmPurchase::onPay);
    bar->addWidget(m_btnPay);
    m_btnClose = barButton(u"btnClose"_s, u"닫기(&C)"_s, m_pnlListSetup);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(m_btnClose);
    bar->addStretch();
    for (QPushButton *b : {m_btnView, m_btnDelete, m_btnPay, m_btnClose})
        b->setFocusPolicy(Qt::NoFocus);
}

// --- the grid and the total bar ------------------------------------------------

void frmPurchase::InitSheet()
{
    for (int i = 0; i < 2; ++i)
        InitDateSpread(m_spDate[i], false);

    // Header sort stays off: the entry row and the sums take the last row
    // for the entry row.
    CommonSpreadDesign(m_spList, false, true, false, false, true);
    m_spList->SetMaxCols(DataCols);
    SetEntryGridColumns(this, m_spList, columnSpecs(), PurchaseListQuery::fieldNames());
    LockCol(m_spList, Amount, false);
    // The bar's columns stay under the list's.
    connect(m_spList, &SpreadGrid::ColWidthChange, this, &frmPurchase::copyColWidths);
    // The bar shows the hidden sums of row 1 whenever they change.
    connect(m_spList, &SpreadGrid::FormulaChanged, this, [this](int col, int row) {
        if (row != 1)
            return;
        for (const auto &sum : kSums) {
            if (sum[0] == col)
                ShowSums();
        }
    });

    InitTotalSpread(m_spTotal, m_spList, Date);
    setColumnTypes();
    // One cell across the supplier and product columns for the balance.
    m_spTotal->setSpan(0, ClientName - 1, 1, ProductName - ClientName + 1);
    m_spTotal->SetActiveCell(0, 0);
}

void frmPurchase::copyColWidths(int col1, int col2)
{
    for (int col = col1; col <= col2; ++col)
        m_spTotal->SetColWidthPixels(col, m_spList->ColWidthPixels(col));
}

void frmPurchase::setColumnTypes()
{
    // As the fields' types give them; quantities and unit prices with the
    // shop's decimal places, which the options dialog may have changed.
    for (SpreadGrid *grid : {m_spList, m_spTotal}) {
        for (int col : {Code, ClientCode, ProductCode})
            SetNumberCol(grid, col);
        SetDecimalCol(grid, Quantity, true);
        SetDecimalCol(grid, Price, false);
        SetCurrencyCol(grid, Discount);
        SetCurrencyCol(grid, Amount);
    }
}

void frmPurchase::InitControls()
{
    FillClient(m_cmbClient, 1, true);
    m_cmbClient->setCurrentIndex(0);
    m_cmbClient->setEditText(QString());
}

PurchaseListFilter frmPurchase::CurrentFilter() const
{
    PurchaseListFilter filter;
    filter.fromDate = DateBoxText(m_spDate[0]);
    filter.toDate = DateBoxText(m_spDate[1]);
    filter.supplier = GetCmbCode(m_cmbClient);
    return filter;
}

void frmPurchase::RefreshSheet()
{
    // A supplier typed into the box and not yet looked up: looked up first,
    // and the list is his.
    if (CmbResolvePending(m_cmbClient, [this] { return searchSupplier(); }) != PendingText::Ready)
        return;
    WaitCursor wait;
    m_spList->SetMaxRows(0);
    const auto rows = LoadListRows(g_cnMain, PurchaseListQuery::query(CurrentFilter()));
    if (!rows) {
        // Told by the recordset routine: no rows, no entry row.
        for (const auto &sum : kSums)
            m_spTotal->SetText(sum[1], 1, QString());
        m_sumWatch.shown(false);
        return;
    }
    CmbFilterLoaded(m_cmbClient);
    m_spList->SetReDraw(false);
    setColumnTypes();
    m_spList->SetBlock(1, 1, *rows);
    m_spList->SetFormula(Amount, -1, u"RC7*RC8-RC9"_s);
    AddBlankRow();
    if (m_spList->MaxCols() < AllCols)
        m_spList->SetMaxCols(AllCols);
    FormatSumColumns();
    SetSumFormulas();
    m_spList->SetReDraw(true);
    m_spList->Recalc();

    m_spList->SetActiveCell(ClientName, m_spList->MaxRows());
    if (m_spList->isVisible())
        m_spList->setFocus();
}

void frmPurchase::AddBlankRow()
{
    const int row = m_spList->MaxRows() + 1;
    m_spList->SetMaxRows(row);
    m_spList->SetText(Date, row, m_defaultDate);
    SetSumFormulas();
}

void frmPurchase::FormatSumColumns()
{
    if (m_spList->MaxRows() < 1)
        return;
    for (const auto &sum : kSums) {
        m_spList->SetColHidden(sum[0], true);
        m_spList->Lock(sum[0], -1, true);
    }
    SetDecimalCol(m_spList, SumQuantity, true);
    SetCurrencyCol(m_spList, SumDiscount);
    SetCurrencyCol(m_spList, SumAmount);
}

void frmPurchase::SetSumFormulas()
{
    const int rows = m_spList->MaxRows();
    if (m_spList->MaxCols() <= DataCols || rows < 1)
        return;
    for (const auto &sum : kSums) {
        const int col = sum[0];
        for (int row = 1; row <= rows; ++row) {
            if (!m_spList->Formula(col, row).isEmpty() || !m_spList->GetText(col, row).isEmpty())
                m_spList->SetText(col, row, QString());
        }
        const QString c = QString::number(sum[1]);
        m_spList->SetFormula(col, 1, u"SUM(R1C"_s + c + u":R"_s + QString::number(rows) + u"C"_s + c + u")"_s);
    }
}

void frmPurchase::ShowSums()
{
    // A sum the formula could not hold in money's range is no figure: the
    // bar shows none.
    for (const auto &sum : kSums)
        m_spTotal->SetText(sum[1], 1, m_spList->GetText(sum[0], 1));
    // The watch hears of the sums once control returns to the event loop,
    // as they are then: a figure typed and refused is never told of.
    if (m_sumsToTell)
        return;
    m_sumsToTell = true;
    QTimer::singleShot(0, this, [this] {
        m_sumsToTell = false;
        bool past = false;
        for (const auto &sum : kSums)
            past = past || std::isnan(m_spList->GetFloat(sum[0], 1));
        m_sumWatch.shown(past);
    });
}

int frmPurchase::GetRowClientCode(int row) const
{
    if (m_spList->MaxRows() < 1)
        return 0;
    return int(m_spList->GetFloat(ClientCode, row == -2 ? m_spList->ActiveRow() : row));
}

int frmPurchase::GetRowPurchaseCode(int row) const
{
    if (m_spList->MaxRows() < 1)
        return 0;
    return int(m_spList->GetFloat(Code, row == -2 ? m_spList->ActiveRow() : row));
}

void frmPurchase::DispClientBalance(int code)
{
    if (code <= 0)
        return;
    m_spTotal->SetText(ClientName, 1, QString());
    m_spTotal->SetText(ProductName, 1, QString());
    m_balanceCode = 0;
    CClient client;
    client.setFldCode(code);
    const FailedReads failed;
    if (client.Find()) {
        m_balanceCode = code;
        m_spTotal->SetText(ClientName, 1, u"["_s + client.fldName() + u"]의 최종잔액: "_s
                                              + FormatWholeAmount(client.fldMoneyLeftCurrent()));
    } else if (failed.any()) {
        // Not read, not gone: the next refresh reads it again.
        m_balanceCode = code;
    }
}

void frmPurchase::RefreshClientBalance(int written)
{
    const int active = GetRowClientCode(-2);
    DispClientBalance(active > 0 ? active : written > 0 ? written : m_balanceCode);
}

bool frmPurchase::RecordEditCol(int code, const QString &sColName, QVariant &vNewValue)
{
    return CPurchase::EditCol(code, sColName, vNewValue);
}

// --- actions ---------------------------------------------------------------------

void frmPurchase::ActionDelete()
{
    const int code = GetRowPurchaseCode(-2);
    if (code <= 0) {
        MsgInfo(u"삭제할 매입자료를 선택하세요."_s, g_sAppTitle);
        m_spList->setFocus();
        return;
    }
    const int supplier = GetRowClientCode(-2);
    // Only the line as the row shows it (its supplier, product and figures):
    // one another workstation has changed, or deleted, is shown as stored
    // instead.
    m_entry->controller().ActOnLine(m_spList->ActiveRow(), true, [&] {
        m_spList->SetOperationMode(SpreadGrid::OperationMode::RowMode);
        if (MsgYesNo(u"선택된 매입자료를 정말로 삭제 하시겠습니까?"_s, u"매입 삭제"_s, true) == vbYes
            && CPurchase::DeletePurchase(code)) {
            DeleteSpreadRow(m_spList, m_spList->ActiveRow(), true, true);
            SetSumFormulas();
        }
    });
    m_spList->SetOperationMode(SpreadGrid::OperationMode::Normal);
    // The delete moved the balance of the deleted line's supplier: when the
    // cursor now stands on the entry row, the bar shows that supplier again.
    RefreshClientBalance(supplier);
    m_spList->setFocus();
}

void frmPurchase::showStoredLine(int row, bool gone)
{
    if (!gone) {
        PurchaseListFilter filter;
        filter.line = GetRowPurchaseCode(row);
        const auto rows = LoadListRows(g_cnMain, PurchaseListQuery::query(filter));
        // Not read: told by the recordset routine; the row stays as it is.
        if (!rows)
            return;
        if (!rows->isEmpty()) {
            m_spList->SetBlock(1, row, *rows);
            m_spList->SetFormula(Amount, row, u"RC7*RC8-RC9"_s);
            m_spList->Recalc();
            RefreshClientBalance(0);
            return;
        }
    }
    DeleteSpreadRow(m_spList, row, false, true);
    SetSumFormulas();
    RefreshClientBalance(0);
}

void frmPurchase::onPay()
{
    // What is typed into the line is taken first; the grid comes back from
    // the dialog with its cell closed, so the next key does not replace a
    // price that was merely held up for editing.
    m_spList->RestCell();
    bool shown = false;
    // The supplier of the line as the row shows him: a line another
    // workstation has given to another supplier is shown as stored instead.
    m_entry->controller().ActOnLine(m_spList->ActiveRow(), false, [&] {
        shown = ExecPartyDialog(u"FrmPaySub"_s, this, GetRowClientCode(-2), [](QDialog *dialog) {
            if (auto *edit = dynamic_cast<IEditDialog *>(dialog))
                edit->setMode(1);
        });
    });
    // A payment entered from the entry row may be for the supplier the bar shows.
    if (shown)
        RefreshClientBalance(0);
}

void frmPurchase::onPrint()
{
    PrintPeriodList(this, m_spList, u"매입등록"_s, GetPrintShopName(), u"거래기간"_s, m_spDate, u" - "_s);
}

void frmPurchase::onExport()
{
    ExportToExcelFile(m_spList, u"Sheet1"_s, false, false);
}

void frmPurchase::onShowTotal()
{
    // Showing the totals again on an open window asks for the
    // administrator password; hiding them never does.
    if (isVisible() && m_chkShowTotal->isChecked() && !AdminPWDConfirm()) {
        const QSignalBlocker block(m_chkShowTotal);
        m_chkShowTotal->setChecked(false);
    }
    m_spTotal->setVisible(m_chkShowTotal->isChecked());
    ArrangeControls();
}

void frmPurchase::ArrangeControls()
{
    QWidget *area = centralWidget();
    const int width = area->width();
    const int barHeight = m_pnlListSetup->height();
    const int gap = 1;
    m_pnlListSetup->setGeometry(0, 0, width, barHeight);
    const bool total = m_chkShowTotal->isChecked();
    const int barOfTotals = TotalBarHeight(m_spTotal, 330 / kTwips);
    const int totalHeight = total ? barOfTotals + gap : 0;
    const int listTop = barHeight + gap;
    const int listHeight = std::max(0, area->height() - listTop - totalHeight);
    m_spList->setGeometry(0, listTop, width, listHeight);
    if (total)
        m_spTotal->setGeometry(0, listTop + listHeight + gap, width, barOfTotals);
}

// --- the supplier filter -----------------------------------------------------------

// Resolves a supplier name typed into the filter box (leaving the box, and
// before the list loads): the box then shows the supplier found. False when
// nothing matched (the user has been told) or the name could not be read.
bool frmPurchase::searchSupplier()
{
    if (m_searching || !IsSearchWord(m_cmbClient->currentText()))
        return true;
    const QString text = m_cmbClient->currentText().trimmed();
    m_searching = true;
    int count = 0;
    int code = 0;
    QString name;
    const bool found = SearchDataForm(text, PickerKind::Client, count, code, name, 1, this);
    m_searching = false;
    if (found) {
        m_cmbClient->setEditText(CodeNameText(code, name));
        return true;
    }
    if (count > 0)
        return true;   // the picker was closed without a choice
    if (count == kSearchFailed)
        return false;  // not read: the supplier is not known to be missing
    MsgBox(u"["_s + text + u"]"_s + u"거래처는 등록되어 있지 않습니다."_s, vbOKOnly);
    return false;
}

// --- opener contract ---------------------------------------------------------------

// --- keys and events ---------------------------------------------------------------

bool frmPurchase::keyDown(QObject *watched, int key)
{
    // Enter in the supplier box lists as F5 does: a key of the frame.
    Q_UNUSED(watched);
    if (key == Qt::Key_F6) {
        onPay();
        return true;
    }
    return false;
}

bool frmPurchase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (m_frame.keyPressed(watched, static_cast<QKeyEvent *>(event),
                               [this](QObject *target, int key) { return keyDown(target, key); }))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        if (FocusLeavesBox(watched, event, m_cmbClient) && !m_searching && isVisible()
            && !QApplication::activeModalWidget() && !searchSupplier())
            QMetaObject::invokeMethod(m_cmbClient, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        if (LeaveFilterBoxQuietly(watched, event, m_cmbClient))
            return true;
        if (watched == m_spTotal)
            m_spTotal->SetActiveCell(0, 0);
    } else if (event->type() == QEvent::Resize && watched == centralWidget()) {
        ArrangeControls();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmPurchase::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_frame.shown([this] { RefreshSheet(); });
}

void frmPurchase::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!isMinimized())
        ArrangeControls();
}

void frmPurchase::closeEvent(QCloseEvent *event)
{
    m_frame.closing();
    QMainWindow::closeEvent(event);
}
