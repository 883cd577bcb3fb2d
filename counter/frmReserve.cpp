/*
 * The reservation window: a two-row filter bar (date pair, time range, customer, category,
 * product) above a grid of reservations read through ReserveListQuery with the filter from
 * CurrentFilter. RefreshSheet empties the grid, loads the rows, gives each its amount formula, and
 * appends one blank entry row. ReserveCellEntry edits the grid and calls back into AddBlankRow and
 * showStoredLine. ActionDelete either deletes a reservation or turns it into a sale line, then has
 * any open sales list reload. The event filter checks time boxes and combo look-ups as focus
 * leaves them, and m_searching keeps those checks out while a look-up runs.
 */
#include "counter/frmReserve.h"

#include "counter/ReserveCellEntry.h"
#include "counter/ReserveColumns.h"
#include "frames/EntryWindowFrame.h"
#include "platform/Clock.h"
#include "records/CClient.h"
#include "records/CReserve.h"
#include "records/CSale.h"
#include "records/ReserveListQuery.h"
#include "records/modDate.h"
#include "screenkit/DatePairBar.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"
#include "screenkit/modSystem.h"
#include "shell/Globals.h"
#include "shell/PrintShopName.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Sizes are written in twips and divided by 15 to get pixels, with integer division: the 5000
// minimum side becomes 333 pixels.
constexpr int kTwips = 15;
constexpr int kMinSide = 5000 / kTwips;

// Each entry is a header and a width. The order has to match ResCol and
// ReserveListQuery::fieldNames, because quantity is the 9th column and unit price the 10th, which
// the "RC9*RC10" amount formula depends on.
const QList<EntryGridColumn> &columnSpecs()
{
    static const QList<EntryGridColumn> specs = {
        {u"예약코드"_s, 0},   {u"예약일자"_s, 9.38}, {u"시간"_s, 5.5},   {u"고객코드"_s, 0},
        {u"고객명"_s, 13.75}, {u"전화번호"_s, 11},   {u"상품코드"_s, 0}, {u"상품명"_s, 19.12},
        {u"수량"_s, 4.25},    {u"단가"_s, 8.5},      {u"판매금액"_s, 9.62}, {u"구분"_s, 7},
        {u"메모"_s, 11.88},
    };
    return specs;
}

// A bar label that is at least 40 pixels wide.
QLabel *panelLabel(const QString &text, QWidget *parent)
{
    QLabel *label = BarLabel(text, parent);
    label->setMinimumWidth(40);
    return label;
}

// The sales are listed again wherever they are listed (the main window
// behind the book).
void RefreshSalesList()
{
    // Every top-level widget that implements ISalesListWindow reloads its sheet. If none is open,
    // nothing happens.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *sales = dynamic_cast<ISalesListWindow *>(window))
            sales->RefreshSheet(0);
    }
}

} // namespace

// The filter bar and grid must exist before InitSheet formats them. ReserveCellEntry is created
// after the sheet, and it gets the addresses of the default date and time, so it always reads
// their current values. g_bRefreshSale starts false and is set only by a successful conversion to
// a sale.
frmReserve::frmReserve(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"frmReserve"_s);
    setWindowTitle(u"예약관리"_s);
    buildFilterBar();
    m_spList = new SpreadGrid(this);
    m_spList->setObjectName(u"spList"_s);

    // Load: centred with the size it opens in.
    resize(12540 / kTwips, 9600 / kTwips);
    CenterForm(this, true);
    g_bRefreshSale = false;
    // The blank entry row starts with today's date and an empty time.
    m_defaultDate = Clock::today().toString(u"yyyy-MM-dd"_s);
    m_defaultTime.clear();
    InitSheet();
    InitControls();
    m_cellEntry = new ReserveCellEntry({this, m_spList, &m_defaultDate, &m_defaultTime, [this] { AddBlankRow(); },
                                        [this](int row, bool gone) { showStoredLine(row, gone); }});
    m_frame.setKeys(m_cmbClient, [this] { ActionDelete(); }, [this] { RefreshSheet(); });
    m_frame.finishLoad();
}

frmReserve::~frmReserve() = default;

void frmReserve::buildFilterBar()
{
    // The top row holds the dates, the customer, View and Close. The bottom row holds the times,
    // the category, the product, Print and Delete.
    m_pnlListSetup = new QFrame(this);
    m_pnlListSetup->setObjectName(u"pnlListSetup"_s);
    m_pnlListSetup->setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(m_pnlListSetup);
    rows->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    auto *bottom = new QHBoxLayout;
    rows->addLayout(top);
    rows->addLayout(bottom);

    // chkChain is shown as in the other windows; here each date moves alone.
    auto *dates = new DatePairBar(m_pnlListSetup, top, {DatePairBar::Look::Counter, QSize(1305 / kTwips, 24), false});
    for (int i = 0; i < 2; ++i) {
        m_spDate[i] = dates->date(i);
        // Enter acts as Tab.
        connect(m_spDate[i], &SpreadGrid::KeyPress, this, [](int &key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                MoveFocusByKey(key);
        });
    }
    top->addWidget(BarSeparator(m_pnlListSetup));
    auto *clientLabel = panelLabel(u"고객"_s, m_pnlListSetup);
    clientLabel->setToolTip(u"단축키:F3"_s);
    top->addWidget(clientLabel);
    m_cmbClient = new QComboBox(m_pnlListSetup);
    m_cmbClient->setObjectName(u"cmbClient"_s);
    m_cmbClient->setEditable(true);
    m_cmbClient->setInsertPolicy(QComboBox::NoInsert);
    m_cmbClient->setFixedWidth(3570 / kTwips);
    QFont font(u"굴림"_s);
    font.setPointSizeF(11.25);
    m_cmbClient->setFont(font);
    // Choosing a customer from the list reloads the grid at once.
    connect(m_cmbClient, &QComboBox::activated, this, [this] { RefreshSheet(); });
    top->addWidget(m_cmbClient);
    m_btnFindClient = new QPushButton(u"..."_s, m_pnlListSetup);
    m_btnFindClient->setObjectName(u"btnFindClient"_s);
    m_btnFindClient->setFixedWidth(26);
    // With no focus, a click leaves the current box focused, so no FocusOut check runs. The same
    // holds for the other no-focus buttons.
    m_btnFindClient->setFocusPolicy(Qt::NoFocus);
    connect(m_btnFindClient, &QPushButton::clicked, this, [this] {
        // A browsing look-up that finds a customer moves focus past the combo. A failed one leaves
        // focus where it was.
        if (searchCombo(m_cmbClient, true))
            m_cmbClient->nextInFocusChain()->setFocus();
    });
    top->addWidget(m_btnFindClient);
    m_btnView = new QPushButton(u"조회(F5)"_s, m_pnlListSetup);
    m_btnView->setObjectName(u"btnView"_s);
    connect(m_btnView, &QPushButton::clicked, this, &frmReserve::RefreshSheet);
    top->addWidget(m_btnView);
    top->addWidget(BarSeparator(m_pnlListSetup));
    m_btnClose = new QPushButton(u"닫기(&C)"_s, m_pnlListSetup);
    m_btnClose->setObjectName(u"btnClose"_s);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    top->addWidget(m_btnClose);
    top->addStretch();

    bottom->addWidget(panelLabel(u"시간"_s, m_pnlListSetup));
    for (int i = 0; i < 2; ++i) {
        // 00:00 to 23:59 covers the whole day. Five characters fit "HH:mm".
        m_txtTime[i] = new QLineEdit(i == 0 ? u"00:00"_s : u"23:59"_s, m_pnlListSetup);
        m_txtTime[i]->setObjectName(ControlArrayName(u"txtTime"_s, i));
        m_txtTime[i]->setMaxLength(5);
        m_txtTime[i]->setFixedWidth(50);
        bottom->addWidget(m_txtTime[i]);
        if (i == 0)
            bottom->addWidget(new QLabel(u"-"_s, m_pnlListSetup));
    }
    bottom->addWidget(panelLabel(u"구분"_s, m_pnlListSetup));
    m_cmbReserveType = new QComboBox(m_pnlListSetup);
    m_cmbReserveType->setObjectName(u"cmbReserveType"_s);
    m_cmbReserveType->setFixedWidth(1275 / kTwips);
    // A category chosen while the window is hidden does not reload the grid.
    connect(m_cmbReserveType, &QComboBox::activated, this, [this] {
        if (isVisible())
            RefreshSheet();
    });
    bottom->addWidget(m_cmbReserveType);
    bottom->addWidget(BarSeparator(m_pnlListSetup));
    bottom->addWidget(panelLabel(u"상품"_s, m_pnlListSetup));
    m_cmbProduct = new QComboBox(m_pnlListSetup);
    m_cmbProduct->setObjectName(u"cmbProduct"_s);
    m_cmbProduct->setEditable(true);
    m_cmbProduct->setInsertPolicy(QComboBox::NoInsert);
    m_cmbProduct->setFixedWidth(3570 / kTwips);
    bottom->addWidget(m_cmbProduct);
    m_btnFindProduct = new QPushButton(u"..."_s, m_pnlListSetup);
    m_btnFindProduct->setObjectName(u"btnFindProduct"_s);
    m_btnFindProduct->setFixedWidth(26);
    m_btnFindProduct->setFocusPolicy(Qt::NoFocus);
    connect(m_btnFindProduct, &QPushButton::clicked, this, [this] {
        if (searchCombo(m_cmbProduct, true))
            m_cmbProduct->nextInFocusChain()->setFocus();
    });
    bottom->addWidget(m_btnFindProduct);
    m_btnPrint = new QPushButton(u"인쇄(F8)"_s, m_pnlListSetup);
    m_btnPrint->setObjectName(u"btnPrint"_s);
    connect(m_btnPrint, &QPushButton::clicked, this, &frmReserve::onPrint);
    bottom->addWidget(m_btnPrint);
    bottom->addWidget(BarSeparator(m_pnlListSetup));
    m_btnDelete = new QPushButton(u"삭제(F4)"_s, m_pnlListSetup);
    m_btnDelete->setObjectName(u"btnDelete"_s);
    connect(m_btnDelete, &QPushButton::clicked, this, &frmReserve::ActionDelete);
    bottom->addWidget(m_btnDelete);
    bottom->addStretch();
}

void frmReserve::InitSheet()
{
    // The second box is set to 30 days after whatever the first shows. If the first box's text
    // does not parse as yyyy-MM-dd, the invalid date yields an empty string there.
    for (int i = 0; i < 2; ++i)
        InitDateSpread(m_spDate[i], false);
    const QDate from = QDate::fromString(DateBoxText(m_spDate[0]), u"yyyy-MM-dd"_s);
    SetDateBoxText(m_spDate[1], from.addDays(30).toString(u"yyyy-MM-dd"_s));

    CommonSpreadDesign(m_spList, false, true, true, false, false);
    // A header sort orders the reservations; the entry row stays out of it,
    // last, with what it holds (the entry grid keeps it so).
    m_spList->SetMaxCols(ResCol::Count);
    m_spList->SetRowHeadersShow(false);
    SetEntryGridColumns(this, m_spList, columnSpecs(), ReserveListQuery::fieldNames());
    LockCol(m_spList, ResCol::Amount, false);
    LockCol(m_spList, ResCol::Tel, false);
}

void frmReserve::InitControls()
{
    FillClient(m_cmbClient, 0, true);
    FillProduct(m_cmbProduct, true);
    FillSaleType(m_cmbReserveType, 0, true);
}

// Dates and times are passed as the boxes' text. The customer is the combo's code.
ReserveListFilter frmReserve::CurrentFilter() const
{
    ReserveListFilter filter;
    filter.fromDate = DateBoxText(m_spDate[0]);
    filter.toDate = DateBoxText(m_spDate[1]);
    filter.fromTime = m_txtTime[0]->text();
    filter.toTime = m_txtTime[1]->text();
    filter.customer = GetCmbCode(m_cmbClient);
    // The category's place in code order stands for its code.
    filter.saleType = m_cmbReserveType->currentIndex() > 0 ? m_cmbReserveType->currentIndex() - 1 : -1;
    return filter;
}

// A look-up that is not Ready stops the reload and leaves the grid as it was.
void frmReserve::RefreshSheet()
{
    // A customer typed into the box and not yet looked up: looked up first,
    // and the list is his.
    if (CmbResolvePending(m_cmbClient, [this] { return searchCombo(m_cmbClient, false); }) != PendingText::Ready)
        return;
    WaitCursor wait;
    // Rows are cleared before the read, so a failed read leaves the grid empty.
    m_spList->SetMaxRows(0);
    const auto rows = LoadListRows(g_cnMain, ReserveListQuery::query(CurrentFilter()));
    if (!rows)
        return;   // told by the recordset routine; no rows, no entry row
    CmbFilterLoaded(m_cmbClient);
    m_spList->SetReDraw(false);
    SetNumberCol(m_spList, ResCol::Code);
    SetNumberCol(m_spList, ResCol::ClientCode);
    SetNumberCol(m_spList, ResCol::ProductCode);
    SetDecimalCol(m_spList, ResCol::Quantity, true);
    SetDecimalCol(m_spList, ResCol::Price, false);
    SetCurrencyCol(m_spList, ResCol::Amount);
    SetSaleTypeCol(m_spList, ResCol::SaleType, u"판매구분"_s);
    // The recordset fills the grid from the top-left cell, one row per reservation.
    m_spList->SetBlock(1, 1, *rows);
    // Each loaded row shows quantity times unit price. For example, 3 × 1500 shows 4500 in the
    // amount column.
    for (int row = 1; row <= m_spList->MaxRows(); ++row)
        m_spList->SetFormula(ResCol::Amount, row, u"RC9*RC10"_s);
    // The entry row always comes last, so MaxRows is the loaded count plus one and the cursor
    // lands in its time cell.
    AddBlankRow();
    m_spList->SetReDraw(true);
    m_spList->SetActiveCell(ResCol::Time, m_spList->MaxRows());
    if (m_spList->isVisible())
        m_spList->setFocus();
}

// With 12 rows, the new row is 13. It gets the same formula, so a typed quantity and price show an
// amount immediately.
void frmReserve::AddBlankRow()
{
    const int row = m_spList->MaxRows() + 1;
    m_spList->SetMaxRows(row);
    m_spList->SetText(ResCol::Date, row, m_defaultDate);
    m_spList->SetText(ResCol::Time, row, m_defaultTime);
    m_spList->SetFormula(ResCol::Amount, row, u"RC9*RC10"_s);
}

// Called by the cell entry after a line is stored or lost. The row is re-read by its reservation
// code and overwritten with what is stored. When the read returns no row, or gone is true, the
// grid row is removed.
void frmReserve::showStoredLine(int row, bool gone)
{
    if (!gone) {
        ReserveListFilter filter;
        filter.line = m_cellEntry->GetRowReserveCode(row);
        const auto rows = LoadListRows(g_cnMain, ReserveListQuery::query(filter));
        // Not read: told by the recordset routine; the row stays as it is.
        if (!rows)
            return;
        if (!rows->isEmpty()) {
            m_spList->SetBlock(1, row, *rows);
            m_spList->SetFormula(ResCol::Amount, row, u"RC9*RC10"_s);
            return;
        }
    }
    DeleteSpreadRow(m_spList, row, false, true);
}

// A reservation code of zero or less means there is no stored reservation on the row, so the user
// is asked to select one.
void frmReserve::ActionDelete()
{
    const int row = m_spList->ActiveRow();
    const int code = m_cellEntry->GetRowReserveCode(-2);
    if (code <= 0) {
        MsgInfo(u"삭제할 예약자료를 선택하세요."_s);
        m_spList->setFocus();
        return;
    }
    // Only the reservation as the row shows it (its customer, product,
    // quantity and unit price, of which a sale may be made): one another
    // workstation has changed or deleted is shown as stored instead.
    bool converted = false;
    // RowMode is set only inside the action. It is set back to Normal afterwards whether or not
    // ActOnLine ran the action.
    m_cellEntry->controller().ActOnLine(row, true, [&] {
        m_spList->SetOperationMode(SpreadGrid::OperationMode::RowMode);
        // Button 3 (Cancel) is the default, so Enter deletes nothing. Yes converts, No deletes
        // only, and any other answer leaves everything.
        const int answer = MsgYesNoCancel(u"선택된 예약 자료를 삭제 후 매출에 자동 등록 하시겠습니까?       \r\n"
                                          u"\r\n"
                                          u"  【   예   】: 예약삭제 후 매출 자동 등록\r\n"
                                          u"  【아니오】: 예약만 삭제\r\n"
                                          u"  【 취 소 】: 삭제취소"_s,
                                          u"예약 삭제"_s, vbDefaultButton3);
        bool deleted = false;
        if (answer == vbYes) {
            // The sale line and the delete land together or not at all: a
            // sale that cannot be saved leaves the reservation where it is.
            CSale sale;
            // ConvertToSale runs only when SaleOf could build a sale from the row's line.
            deleted = CReserve::SaleOf(m_cellEntry->LineOfRow(row), sale) && CReserve::ConvertToSale(code, sale);
            converted = deleted;
            if (deleted)
                g_bRefreshSale = true;
        } else if (answer == vbNo) {
            deleted = CReserve::DeleteReserve(code);
        }
        // The grid row goes only after the stored delete or conversion has succeeded.
        if (deleted)
            DeleteSpreadRow(m_spList, row, true, true);
    });
    m_spList->SetOperationMode(SpreadGrid::OperationMode::Normal);
    m_spList->update();
    // The sale is listed behind the book as soon as it is stored, not only
    // once the main window is active again.
    if (converted)
        RefreshSalesList();
    m_spList->setFocus();
}

bool frmReserve::checkTimeBox(QLineEdit *box)
{
    // An empty box is accepted. Otherwise the text is written back as CheckTimeInput leaves it,
    // and an invalid time returns false with the box unchanged.
    QString text = box->text();
    if (text.isEmpty())
        return true;
    if (!CheckTimeInput(text))
        return false;
    box->setText(text);
    return true;
}

bool frmReserve::searchCombo(QComboBox *combo, bool browse)
{
    // When a look-up is already running, this returns true at once instead of starting a second
    // one. While the flag is set, the FocusOut checks in eventFilter also stand aside.
    if (m_searching)
        return true;
    m_searching = true;
    // The customer search gets 0 when browsing and -1 otherwise. Any combo other than the
    // customer's is searched as a product.
    const bool ok = combo == m_cmbClient ? CmbSearchClient(combo, browse, browse ? 0 : -1)
                                         : CmbSearchProduct(combo, browse);
    m_searching = false;
    return ok;
}

void frmReserve::onPrint()
{
    // Prints the grid under the window title and shop name, with the period taken from the two
    // date boxes joined by " ~ ".
    PrintPeriodList(this, m_spList, u"예약관리"_s, GetPrintShopName(), u"검색기간"_s, m_spDate, u" ~ "_s);
}

// The frame's key handler calls this. True consumes the key, and false leaves it to the frame.
bool frmReserve::keyDown(QObject *watched, int key)
{
    const bool moveKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up;
    for (QLineEdit *box : m_txtTime) {
        if (watched == box && moveKey) {
            MoveFocusByKey(key);
            return true;
        }
    }
    // Enter in the customer box lists (the frame's key); the product box
    // filters nothing, so Enter there looks the product up and moves on.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // An editable combo's keys may reach its line edit instead of the combo, so both are matched.
    // A failed product look-up keeps focus on the product box.
    if (enter && (watched == m_cmbProduct || watched == m_cmbProduct->lineEdit())) {
        if (searchCombo(m_cmbProduct, false))
            MoveFocusByKey(key);
        else
            m_cmbProduct->setFocus();
        return true;
    }
    if (enter && watched == m_cmbReserveType) {
        MoveFocusByKey(key);
        return true;
    }
    return false;
}

bool frmReserve::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (m_frame.keyPressed(watched, static_cast<QKeyEvent *>(event),
                               [this](QObject *target, int key) { return keyDown(target, key); }))
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        for (QLineEdit *box : m_txtTime) {
            if (watched == box)
                QTimer::singleShot(0, box, [] { SelectAllText(); });
        }
    } else if (event->type() == QEvent::FocusOut && !m_searching) {
        // Leaving a box checks it; the buttons that cause no validation
        // take no focus, so they pass here untouched.
        for (QLineEdit *box : m_txtTime) {
            if (watched == box && !checkTimeBox(box))
                QTimer::singleShot(0, box, [box] { box->setFocus(); });
        }
        for (QComboBox *combo : {m_cmbClient, m_cmbProduct}) {
            // A combo is checked only when focus really leaves it, the window is visible and no
            // modal dialog is open. A failed look-up takes focus back.
            if (FocusLeavesBox(watched, event, combo) && isVisible() && !QApplication::activeModalWidget()
                && !searchCombo(combo, false))
                QTimer::singleShot(0, combo, [combo] { combo->setFocus(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmReserve::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame decides when being shown reloads the grid.
    m_frame.shown([this] { RefreshSheet(); });
}

void frmReserve::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    // A side below 333 pixels is raised back to the minimum. For example, 300×500 becomes 333×500,
    // and the resize this causes does the layout.
    if (width() < kMinSide || height() < kMinSide) {
        resize(std::max(width(), kMinSide), std::max(height(), kMinSide));
        return;
    }
    // The bar takes its hinted height at the top. The grid fills the rest one pixel below it, and
    // its height is never negative.
    const int barHeight = m_pnlListSetup->sizeHint().height();
    m_pnlListSetup->setGeometry(0, 0, width(), barHeight);
    m_spList->setGeometry(0, barHeight + 1, width(), std::max(0, height() - barHeight - 1));
}

void frmReserve::closeEvent(QCloseEvent *event)
{
    // The frame is told before the base class handles the close.
    m_frame.closing();
    QWidget::closeEvent(event);
}
