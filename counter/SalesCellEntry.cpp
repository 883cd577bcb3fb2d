#include "counter/SalesCellEntry.h"
#include "records/writeunit/FailedReads.h"

#include "counter/SalesClientPanel.h"
#include "counter/SalesColumns.h"
#include "counter/SalesSheet.h"
#include "counter/SalesTotals.h"
#include "counter/SalesWindowState.h"
#include "platform/Clock.h"
#include "platform/MsgBoxRouting.h"
#include "records/CClient.h"
#include "records/CReceive.h"
#include "records/LineTable.h"
#include "records/ProgramOptions.h"
#include "records/SaleEditBatch.h"
#include "records/modConvert.h"
#include "records/modDate.h"
#include "records/modMath.h"
#include "screenkit/SpreadGrid.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

QString NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

QString NowHHMM()
{
    return Clock::now().toString(u"HH:mm"_s);
}

} // namespace

SalesCellEntry::SalesCellEntry(const SalesEntryHost &host)
    : QObject(host.window)
    , m_host(host)
    , m_ctl(host.list, this, this)
{
    connect(m_host.list, &SpreadGrid::ButtonClicked, this, &SalesCellEntry::onButtonClicked);
}

QString SalesCellEntry::text(int col, int row) const
{
    return m_host.list->GetText(col, row);
}

double SalesCellEntry::number(int col, int row) const
{
    return m_host.list->GetFloat(col, row);
}

int SalesCellEntry::lastLine() const
{
    return m_host.sheet->EntryRow() - 1;
}

bool SalesCellEntry::IsSearchColumn(int col) const
{
    return col == ClientName || col == ProductName || col == EmployeName;
}

// The memo takes any text; every other cell has a form of its own.
bool SalesCellEntry::IsFreeText(int col) const
{
    return col == Memo;
}

int SalesCellEntry::PartyColumn() const
{
    return ClientName;
}

QString SalesCellEntry::PartyFirstText() const
{
    return u"고객명을 먼저 입력하세요."_s;
}

// A new line starts with its customer and its date; below a line, also with
// a product, sold to the customer of the line above.
bool SalesCellEntry::TakenBeforeParty(int col, int row) const
{
    return col == SaleDate || col == ClientName || (col == ProductName && row > 1);
}

std::optional<ShownLine> SalesCellEntry::LineShown(int row) const
{
    const int code = m_host.sheet->GetRowSaleCode(row);
    if (row < 1 || row >= m_host.sheet->EntryRow() || code <= 0)
        return std::nullopt;
    return LineTable::Sales().Shown(code, int(number(ClientCode, row)), int(number(ProductCode, row)),
                                    number(Quantity, row), number(Price, row),
                                    Money::parse(text(Discount, row)).value_or(Money()));
}

// The line of row as the time's follow-up takes it from the row: with its
// date and the time it shows (time), which decide which lines of the
// order follow.
std::optional<ShownLine> SalesCellEntry::timedLine(int row, const QString &time) const
{
    std::optional<ShownLine> line = LineShown(row);
    if (line) {
        line->setFigure(m_host.list->ColID(SaleDate), ColumnKind::Text, text(SaleDate, row));
        line->setFigure(m_host.list->ColID(SaleTime), ColumnKind::Text, time);
    }
    return line;
}

// Every typed cell is held by its own text (the date, time, category,
// points, tick and memo) but these.
TypedCell SalesCellEntry::FigureTyped(int col, int row) const
{
    switch (col) {
    case ClientName:
    case ProductName:
        // The line's customer and product stand for their names.
        return TypedCell::CarriedByLine();
    case Quantity:
    case Price:
    case Discount:
        // LineShown gives them, with the text the cell showed.
        return TypedCell::CarriedByLine();
    case EmployeName:
        // The person as the code beside the name shows him (the name's
        // look-up writes the new one only once it is found).
        return TypedCell::Through(
            ShownFigure{m_host.list->ColID(EmployeCode), ColumnKind::Whole, number(EmployeCode, row)});
    default:
        return TypedCell::OwnText();
    }
}

void SalesCellEntry::ShowStoredLine(int row, bool gone)
{
    m_host.sheet->ShowStoredLine(row, gone);
    // The panel shows the customer of the row the cursor stands on now.
    ShowRowClient(m_host.list->ActiveRow());
}

void SalesCellEntry::CellEntered(int col, int row)
{
    // An empty customer cell takes the next waiting caller's number. Asked
    // once the grid's event sequence is done, so the number is written into
    // a cell that is no longer being opened.
    if (col == ClientName && text(col, row).isEmpty()) {
        if (m_host.insertCallerClient && !m_placingCaller)
            QTimer::singleShot(0, this, [this] {
                if (!m_ctl.InCellLogic())
                    m_host.insertCallerClient(QString());
            });
        return;
    }
    // The staff picker opens by itself on the last line when the shop wants
    // the staff member asked after each sale.
    if (col == EmployeName && row == lastLine() && g_lDefaultCursor == 2 && g_iAutoShowCharge == 1
        && text(col, row).isEmpty())
        m_host.list->SendKey(Qt::Key_Return);
}

bool SalesCellEntry::EnterCallerNumber(const QString &number)
{
    SpreadGrid *list = m_host.list;
    const int row = list->ActiveRow();
    // A cell the cashier is typing into is not empty, even before the typing
    // has ended.
    if (row < 1 || list->ActiveCol() != ClientName || !list->EditText(ClientName, row).isEmpty()
        || number.isEmpty() || m_ctl.InCellLogic())
        return false;
    m_placingCaller = true;
    // An open edit of the cell ends first (placing the cursor from code
    // ends it without a move), so the number is not overwritten by it.
    if (list->IsEditing())
        list->SetActiveCell(ClientName, row);
    list->SetText(ClientName, row, number);
    m_ctl.RunCellLogic(ClientName, row, true);
    m_placingCaller = false;
    return true;
}

// --- the checks of each column ---------------------------------------------------

bool SalesCellEntry::checkColumn(int col, int row, QString &typed)
{
    auto lookUp = [&](PickerKind picker, const QString &kind, int filter, int codeCol, int nameCol) {
        int code = 0;
        QString name;
        bool added = false;
        if (!LookUpRecord({picker, kind, filter, u"매출등록"_s}, typed, m_host.window, code, name, &added))
            return false;
        if (picker == PickerKind::Product && !added) {
            // The multi-select result: the first pick now, the rest queued.
            // A product registered on the spot is that product alone.
            m_host.state->m_sProductQueue = name.mid(1);
            PopQueuedProduct(code, name);
        }
        m_host.list->SetText(codeCol, row, QString::number(code));
        m_host.list->SetText(nameCol, row, name);
        return true;
    };

    switch (col) {
    case SaleDate:
        if (!CheckDateInput(typed))
            return false;
        m_host.list->SetText(col, row, typed);
        m_host.state->m_sLastDate = typed;
        return true;
    case ClientName: {
        if (!lookUp(PickerKind::Client, u"고객"_s, -1, ClientCode, ClientName))
            return false;
        SalesClientPanel::RowCopy copy;
        if (m_host.panel->DispClientInfo(int(number(ClientCode, row)), &copy)) {
            m_host.list->SetText(Address, row, copy.address);
            m_host.list->SetText(Tel1, row, copy.tel1);
            m_host.list->SetText(Tel2, row, copy.tel2);
        }
        return true;
    }
    case ProductName:
        m_host.state->m_sProductQueue.clear();
        m_host.state->m_dPickedQty = 0;
        return lookUp(PickerKind::Product, u"상품"_s, 1, ProductCode, ProductName);
    case EmployeName: {
        const bool found = lookUp(PickerKind::Employe, u"담당자"_s, -1, EmployeCode, EmployeName);
        if (text(EmployeCode, row) == u"0"_s)
            m_host.list->SetText(EmployeName, row, QString());
        return found;
    }
    case SaleTime:
        if (CheckTimeInput(typed)) {
            m_host.list->SetText(col, row, typed);
            return true;
        }
        if (!typed.isEmpty())
            return false;
        {
            const bool now = MsgYesNo(u"현재시간을 자동으로 입력하시겠습니까?"_s, QString(), true) == vbYes;
            m_host.list->setFocus();
            if (!now)
                return false;
        }
        typed = NowHHMM();
        m_host.list->SetText(col, row, typed);
        return true;
    default:
        return true;
    }
}

// --- leaving a cell ----------------------------------------------------------------

CellVerdict SalesCellEntry::CellLeft(int col, int row, const QString &typed)
{
    QString t = typed;
    if (!checkColumn(col, row, t))
        return CellVerdict::Refused;

    const bool entry = row == m_host.sheet->EntryRow();
    // A stored line given another customer: what becomes of a receipt
    // linked to it is asked before the action's write unit begins. Cancel
    // leaves the line as it was.
    CSale::ReceiptAnswer receipts;
    if (!entry && col == ClientName) {
        const std::optional<CSale::ReceiptAnswer> answer =
            CSale::AskLinkedReceipt(m_host.sheet->GetRowSaleCode(row), int(number(ClientCode, row)));
        if (!answer)
            return CellVerdict::Refused;
        receipts = *answer;
    }
    int saleCode = 0;
    int clientCode = 0;
    QString clientName;
    bool cursorMay = false;
    int workingRow = row;

    SaleEditBatch batch;
    // A time changed on a line goes on to the following lines of the same
    // customer, date and time: the line's date and time as the row showed
    // them are what it is built on.
    ShownLineScope timed(!entry && col == SaleTime ? timedLine(row, m_ctl.OldCellText())
                                                         : std::optional<ShownLine>());
    Outcome outcome = entry ? entryRow(col, row, saleCode, clientCode, clientName)
                            : storedLine(col, row, saleCode, receipts);
    if (outcome == Outcome::Saved && saleCode > 0) {
        if (col == ProductName)
            productFollowUp(row, clientCode, clientName, cursorMay, workingRow);
        else if (col == Quantity || col == Price || col == Discount || col == Point)
            amountAndPoints(col, row, saleCode);
        else if (col == SaleTime)
            timeFollowUp(row);
    }
    // Nothing of the action written, or all of it rolled back: the grid
    // puts back what the action wrote into it (see EntryGridController).
    if (!batch.finish() || outcome == Outcome::Failed)
        return CellVerdict::Refused;
    if (outcome == Outcome::NotStored)
        return CellVerdict::Kept;
    if (outcome == Outcome::PartyFirst)
        return CellVerdict::PartyFirst;

    // What the screen does once the action has landed.
    auto &sub = m_host.sheet->subTotals();
    switch (col) {
    case SaleDate:
        // A line stored from the entry row is an order of its own.
        if (entry)
            sub.DispCurSubTot(row);
        break;
    case ClientName:
        // The line belongs to the customer's order now, a new line to one
        // of its own: the totals row shows that order.
        sub.DispCurSubTot(row);
        m_host.panel->DispClientInfo_Dynamic(m_host.panel->ShownClient());
        // A receipt that stayed with the first customer is no longer the line's.
        if (!entry)
            m_host.readSaleDetail(row);
        if (m_host.chkOnlyOne && m_host.chkOnlyOne->isChecked()) {
            m_host.refreshSheet(int(number(ClientCode, row)));
            m_host.list->SetActiveCell(ProductName, lastLine());
        }
        break;
    case ProductName:
        // The lines the queued picks added close their order with a
        // "[소 계]" row of their own; then the order of the row typed into
        // is brought up to date, its "[소 계]" row with it: the product
        // gave the line its quantity, amount and points (a line stored with
        // its customer alone stands in its order with none).
        if (workingRow != row)
            sub.InsertSheetSubTotals(sub.GetOrderFirstRow(workingRow), false);
        sub.DispSubTotUpdate(row);
        m_host.panel->DispClientInfo_Dynamic(m_host.panel->ShownClient());
        if (cursorMay)
            moveByDefaultCursor(row);
        break;
    case Quantity:
    case Price:
    case Discount:
    case Point:
        m_host.panel->DispClientInfo_Dynamic(m_host.panel->ShownClient());
        sub.DispSubTotUpdate(row);
        break;
    case EmployeName:
        if (!entry && row == lastLine() && g_lDefaultCursor == 2)
            m_host.list->SetActiveCell(ClientName, m_host.sheet->EntryRow());
        break;
    default:
        break;
    }
    m_host.sheet->totals().Recompute();
    return CellVerdict::Accepted;
}

void SalesCellEntry::CellRestored(int col, int row)
{
    Q_UNUSED(col);
    // The panel shows the customer the row stands for as it is now: the
    // customer the line still has; on the entry row nobody while it keeps
    // a name of its own, else the customer its next line takes.
    ShowRowClient(row);
    m_host.sheet->totals().Recompute();
}

SalesCellEntry::Outcome SalesCellEntry::entryRow(int col, int row, int &saleCode, int &clientCode,
                                                 QString &clientName)
{
    int productCode = 0;
    if (col == SaleDate || col == ClientName) {
        clientCode = int(number(ClientCode, row));
        clientName = text(ClientName, row);
    } else if (col == ProductName && row > 1 && !text(ClientName, row).isEmpty()) {
        // The row names a customer of its own that no line has: the product
        // waits for it, never goes to the customer of the row above.
        return Outcome::PartyFirst;
    } else if (col == ProductName && row > 1) {
        // The customer the panel shows for this row.
        clientCode = EntryRowClient(row, &clientName);
        productCode = int(number(ProductCode, row));
    } else {
        return Outcome::PartyFirst;
    }
    if (clientCode < 1)
        return Outcome::NotStored;
    if (!AutoFillNewRow(row, productCode, clientCode, clientName, saleCode, NowHHMM()))
        return Outcome::Failed;
    return Outcome::Saved;
}

SalesCellEntry::Outcome SalesCellEntry::storedLine(int col, int row, int &saleCode, const CSale::ReceiptAnswer &receipts)
{
    SpreadGrid *list = m_host.list;
    saleCode = m_host.sheet->GetRowSaleCode(row);
    QVariant value;
    int idCol = col;
    switch (col) {
    case ClientName:
        idCol = ClientCode;
        value = text(ClientCode, row);
        break;
    case ProductName:
        idCol = ProductCode;
        value = text(ProductCode, row);
        break;
    case EmployeName:
        idCol = EmployeCode;
        value = text(EmployeCode, row);
        break;
    case SaleType:
        value = list->ComboCurSel(col, row);
        break;
    case Discount:
        if (g_lDCInputMode == 1 && number(col, row) != 0) {
            // A percentage of quantity times unit price.
            if (const QString refusal = LineTable::PercentRefusal(number(col, row)); !refusal.isEmpty()) {
                MsgInfo(refusal);
                return Outcome::Failed;
            }
            const double amount = number(col, row) / 100.0 * number(Quantity, row) * number(Price, row);
            const std::optional<Money> rounded = Money::fromDouble(amount);
            if (!rounded) {
                // Past the range: the record refuses it with the overflow error.
                value = amount;
                break;
            }
            m_host.list->SetText(col, row, rounded->toString());
        }
        value = text(col, row);
        break;
    default:
        value = text(col, row);
        break;
    }
    if (!m_host.state->sale.EditCol(saleCode, list->ColID(idCol), value, receipts))
        return Outcome::Failed;
    return Outcome::Saved;
}

bool SalesCellEntry::saveCol(int saleCode, int col, int row, const QVariant &value)
{
    QVariant v = value;
    if (!m_host.state->sale.EditCol(saleCode, m_host.list->ColID(col), v))
        return false;
    m_host.list->SetText(col, row, v.toString());
    return true;
}

// The line's amount: quantity x unit price - the discount the line
// carries, rounded by the record to a whole amount (a half away from zero);
// one past the range the money columns hold, or a discount past the amount,
// fails the whole action. The discount shows as the line carries it: in
// the line's own direction, turned with it when a sale became a return.
bool SalesCellEntry::saveTotal(int row, int saleCode)
{
    Money total;
    Money discount;
    if (!m_host.state->sale.EditAmount(saleCode, number(Quantity, row), number(Price, row), total, &discount))
        return false;
    m_host.list->SetText(Discount, row, discount.toString());
    m_host.list->SetText(Total, row, NumberText(total.toDouble()));
    return true;
}

// The points a line earns, as the value the points column is given: points
// past their range are refused by the record, never cut to 0.
QVariant SalesCellEntry::linePoints(int row, bool byQuantity) const
{
    const double value = byQuantity ? RoundNum(m_host.state->product.GetPoint(int(number(ProductCode, row)))
                                                   * number(Quantity, row),
                                               0)
                                    : PercentOfAmount(number(Total, row), g_dPointPercent);
    if (const std::optional<int> whole = ToWholeNumber<int>(value))
        return *whole;
    return value;
}

void SalesCellEntry::amountAndPoints(int col, int row, int saleCode)
{
    if (col == Point || !saveTotal(row, saleCode))
        return;
    if (col == Quantity && g_lPointMode == 0)
        saveCol(saleCode, Point, row, linePoints(row, true));
    else if (g_lPointMode == 1)
        saveCol(saleCode, Point, row, linePoints(row, false));
}

void SalesCellEntry::productFollowUp(int editedRow, int clientCode, QString clientName, bool &cursorMay,
                                     int &workingRow)
{
    SalesWindowState &st = *m_host.state;
    workingRow = editedRow;
    if (clientCode < 1) {
        clientCode = int(number(ClientCode, editedRow));
        clientName = text(ClientName, editedRow);
    }
    const QString time = text(SaleTime, editedRow);
    m_lastPoints = 0;
    for (;;) {
        const int saleCode = m_host.sheet->GetRowSaleCode(workingRow);
        const int productCode = int(number(ProductCode, workingRow));
        if (st.m_dPickedQty == 0)
            st.m_dPickedQty = 1;
        // The first write refused ends the action: nothing more of it is
        // read or written.
        if (number(Quantity, workingRow) != st.m_dPickedQty
            && !saveCol(saleCode, Quantity, workingRow, st.m_dPickedQty))
            break;
        const FailedReads failed;
        const double price = st.product.GetPrice(productCode, true);
        // A price nobody could read is no price of 0.
        if (failed.any() || !saveCol(saleCode, Price, workingRow, price) || !saveTotal(workingRow, saleCode))
            break;
        QVariant points = m_lastPoints;
        if (g_lPointMode == 0)
            points = st.product.GetPoint(productCode);
        else if (g_lPointMode == 1)
            points = linePoints(workingRow, false);
        else
            MsgInfo(u"코딩누락"_s, g_sAppTitle);
        if (!saveCol(saleCode, Point, workingRow, points))
            break;
        m_lastPoints = int(number(Point, workingRow));

        if (st.m_sProductQueue.isEmpty())
            break;
        workingRow = m_host.sheet->EntryRow();
        int code = -1;
        QString name;
        PopQueuedProduct(code, name);
        if (name.isEmpty() || code == -1)
            break;
        m_host.list->SetText(ProductName, workingRow, name);
        m_host.list->SetText(ProductCode, workingRow, QString::number(code));
        int newCode = 0;
        if (!AutoFillNewRow(workingRow, code, clientCode, clientName, newCode, time))
            break;
    }
    cursorMay = workingRow == lastLine();
}

void SalesCellEntry::timeFollowUp(int row)
{
    const QString newTime = text(SaleTime, row);
    const QTime before = QTime::fromString(m_ctl.OldCellText(), u"HH:mm"_s);
    for (int next = row + 1; next < m_host.sheet->EntryRow(); ++next) {
        if (text(ClientCode, next) != text(ClientCode, row) || text(SaleDate, next) != text(SaleDate, row))
            break;
        const QTime t = QTime::fromString(text(SaleTime, next), u"HH:mm"_s);
        if (!before.isValid() || !t.isValid() || std::abs(before.secsTo(t)) > 600)
            break;
        // Written only while the line is what its row shows: its customer,
        // date and time among them (another workstation may have given it
        // to another customer since the list was read).
        ShownLineScope shown(timedLine(next, text(SaleTime, next)));
        if (!saveCol(m_host.sheet->GetRowSaleCode(next), SaleTime, next, newTime))
            break;
    }
}

void SalesCellEntry::moveByDefaultCursor(int editedRow)
{
    const int entry = m_host.sheet->EntryRow();
    switch (g_lDefaultCursor) {
    case 1:
        m_host.list->SetActiveCell(ClientName, entry);
        break;
    case 2:
        m_host.list->SetActiveCell(EmployeName, editedRow);
        break;
    case 3:
        m_host.list->SetActiveCell(SaleType, editedRow);
        break;
    case 4:
        m_host.list->SetActiveCell(Quantity, editedRow);
        break;
    default:
        m_host.list->SetActiveCell(ProductName, entry);
        break;
    }
}

// --- new lines ---------------------------------------------------------------------

bool SalesCellEntry::AutoFillNewRow(int row, int productCode, int clientCode, const QString &clientName,
                                    int &saleCode, const QString &saleTime)
{
    if (productCode <= 0) {
        m_host.list->SetText(ProductCode, row, QString::number(productCode));
    } else {
        m_host.list->SetText(ClientCode, row, QString::number(clientCode));
        m_host.list->SetText(ClientName, row, clientName);
    }
    CSale &sale = m_host.state->sale;
    sale.ClearField();
    sale.setFldCCode(clientCode);
    sale.setFldPCode(productCode);
    sale.setFldSaleType(g_lDefaultSaleType);
    sale.setFldSaleDay(text(SaleDate, row));
    sale.setFldSaleTime(saleTime);
    if (!sale.Save(true))
        return false;
    saleCode = sale.fldCode();
    SpreadGrid *list = m_host.list;
    list->SetText(SaleCode, row, QString::number(saleCode));
    list->SetText(SaleTime, row, sale.fldSaleTime());
    list->SetText(SaleType, row, QString::number(g_lDefaultSaleType));
    list->SetText(Discount, row, u"0"_s);
    list->SetText(EmployeCode, row, u"0"_s);
    m_host.sheet->AddBlankRow();
    return true;
}

void SalesCellEntry::FindPrevClientCode(int row, int &code) const
{
    if (row <= 1) {
        code = -1;
        return;
    }
    code = 0;
    for (int r = row - 1; r >= 1; --r) {
        const int c = int(number(ClientCode, r));
        if (c != 0) {
            code = c;
            return;
        }
    }
}

QString SalesCellEntry::FindPrevClientName(int row) const
{
    for (int r = row - 1; r >= 1; --r) {
        if (number(ClientCode, r) > 0)
            return text(ClientName, r);
    }
    return u"-1"_s;
}

int SalesCellEntry::EntryRowClient(int row, QString *name) const
{
    if (row <= 1 || !text(ClientName, row).isEmpty())
        return 0;
    int code = 0;
    FindPrevClientCode(row, code);
    if (code < 1)
        return 0;
    if (name)
        *name = FindPrevClientName(row);
    return code;
}

int SalesCellEntry::RowClient(int row) const
{
    const int own = int(number(ClientCode, row));
    if (row != m_host.sheet->EntryRow() || own > 0)
        return std::max(own, 0);
    return EntryRowClient(row);
}

bool SalesCellEntry::ShowRowClient(int row)
{
    if (row < 1 || (row != m_host.sheet->EntryRow() && m_host.sheet->GetRowSaleCode(row) <= 0))
        return false;
    if (!m_host.panel->DispClientInfo(RowClient(row)))
        m_host.panel->ClearClientInfo();
    return true;
}

void SalesCellEntry::PopQueuedProduct(int &code, QString &name)
{
    SalesWindowState &st = *m_host.state;
    code = -1;
    name.clear();
    st.m_dPickedQty = 0;
    if (st.m_sProductQueue.isEmpty())
        return;
    const QChar sep(u'\0');
    QString &q = st.m_sProductQueue;
    auto take = [&q, sep]() {
        const qsizetype at = q.indexOf(sep);
        QString field = at < 0 ? q : q.left(at);
        q = at < 0 ? QString() : q.mid(at + 1);
        return field;
    };
    code = take().toInt();
    name = take();
    const QString qty = take();
    st.m_dPickedQty = qty.toDouble();
}

// --- cursor rules ------------------------------------------------------------------

void SalesCellEntry::LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
{
    SpreadGrid *list = m_host.list;
    if (newCol != col) {
        const bool fixed = list->IsLocked(newCol, newRow) || list->CellType(newCol, newRow) == SpreadCellType::ComboBox;
        list->SetEditModePermanent(!fixed);
    }
    if (newRow == row) {
        if (col == Quantity && newCol == Price && m_ctl.EnterKey()) {
            cancel = true;
            list->SetActiveCell(SaleType, row);
        }
        return;
    }
    const int entry = m_host.sheet->EntryRow();
    if (newRow == entry) {
        m_host.clearReceiveAmount();
        // Keys bring the cursor to the shop's first cell of a new line; a
        // click opens the cell clicked.
        const int target = g_lDefaultCursor == 0 ? ProductName : ClientName;
        if (newCol != target && text(target, entry).isEmpty() && !list->MoveByMouse()) {
            cancel = true;
            list->SetEditModePermanent(true);
            list->SetActiveCell(target, entry);
        }
    } else if (newRow > 0) {
        m_host.readSaleDetail(newRow);
        if (row == entry && newRow == entry - 1 && m_host.state->m_bUpInEntryRow) {
            m_host.state->m_bUpInEntryRow = false;
            cancel = true;
            list->SetActiveCell(Quantity, newRow);
        }
    }
    // The customer the row entered stands for (on the entry row the one a
    // line typed there takes); a "[소 계]" row leaves the panel as it is.
    ShowRowClient(newRow);
}

void SalesCellEntry::KeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers);
    SpreadGrid *list = m_host.list;
    m_host.state->m_bUpInEntryRow = key == Qt::Key_Up && list->ActiveRow() == m_host.sheet->EntryRow()
                                    && list->ActiveCol() != Quantity;
}

void SalesCellEntry::onButtonClicked(int col, int row, int buttonDown)
{
    // The user's tick, stored with it (one refused shows unticked again).
    if (col != Complete || buttonDown != 1 || row >= m_host.sheet->EntryRow() || !m_host.list->IsChecked(col, row))
        return;
    const int saleCode = m_host.sheet->GetRowSaleCode(row);
    if (saleCode <= 0)
        return;
    // A line whose receipt could not be looked up opens no receipt entry.
    CReceive receipt;
    if (receipt.GetRevCodeBySaleCode(saleCode).value_or(-1) != 0)
        return;
    CClient client;
    if (client.GetBalance(int(number(ClientCode, row))) <= Money())
        return;
    if (m_host.receive)
        m_host.receive();
}
