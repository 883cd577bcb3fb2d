#include "counter/ReserveCellEntry.h"
#include "records/writeunit/FailedReads.h"

#include "counter/ReserveColumns.h"
#include "records/CClient.h"
#include "records/ProgramOptions.h"
#include "records/modDate.h"
#include "screenkit/SpreadGrid.h"

using namespace Qt::StringLiterals;

ReserveCellEntry::ReserveCellEntry(const ReserveEntryHost &host)
    : QObject(host.window)
    , m_host(host)
    , m_ctl(host.list, this, this)
{
}

QString ReserveCellEntry::text(int col, int row) const
{
    return m_host.list->GetText(col, row);
}

double ReserveCellEntry::number(int col, int row) const
{
    return m_host.list->GetFloat(col, row);
}

int ReserveCellEntry::entryRowNumber() const
{
    return m_host.list->MaxRows();
}

int ReserveCellEntry::rowCode(int col, int row) const
{
    if (row == -2)
        row = m_host.list->ActiveRow();
    if (row < 1 || row > m_host.list->MaxRows())
        return 0;
    return int(number(col, row));
}

int ReserveCellEntry::GetRowReserveCode(int row) const
{
    return rowCode(ResCol::Code, row);
}

int ReserveCellEntry::GetRowClientCode(int row) const
{
    return rowCode(ResCol::ClientCode, row);
}

ReserveLine ReserveCellEntry::LineOfRow(int row) const
{
    ReserveLine line;
    line.client = int(number(ResCol::ClientCode, row));
    line.product = int(number(ResCol::ProductCode, row));
    line.quantity = number(ResCol::Quantity, row);
    line.price = number(ResCol::Price, row);
    // The category's place in the list stands for its code.
    line.saleType = m_host.list->ComboCurSel(ResCol::SaleType, row);
    return line;
}

std::optional<ShownLine> ReserveCellEntry::LineShown(int row) const
{
    const int code = int(number(ResCol::Code, row));
    if (row < 1 || row >= entryRowNumber() || code <= 0)
        return std::nullopt;
    return CReserve::Shown(code, int(number(ResCol::ClientCode, row)), int(number(ResCol::ProductCode, row)),
                           number(ResCol::Quantity, row), number(ResCol::Price, row));
}

// Every typed cell is held by its own text (the date, time, category and
// memo) but these.
TypedCell ReserveCellEntry::FigureTyped(int col, int row) const
{
    Q_UNUSED(row);
    switch (col) {
    case ResCol::ClientName:
    case ResCol::ProductName:
        // The reservation's customer and product stand for their names.
        return TypedCell::CarriedByLine();
    case ResCol::Quantity:
    case ResCol::Price:
        // LineShown gives them, with the text the cell showed.
        return TypedCell::CarriedByLine();
    default:
        return TypedCell::OwnText();
    }
}

void ReserveCellEntry::ShowStoredLine(int row, bool gone)
{
    if (m_host.showStoredLine)
        m_host.showStoredLine(row, gone);
}

bool ReserveCellEntry::IsSearchColumn(int col) const
{
    return col == ResCol::ClientName || col == ResCol::ProductName;
}

// The memo takes any text; every other cell has a form of its own.
bool ReserveCellEntry::IsFreeText(int col) const
{
    return col == ResCol::Memo;
}

int ReserveCellEntry::PartyColumn() const
{
    return ResCol::ClientName;
}

QString ReserveCellEntry::PartyFirstText() const
{
    return u"고객명을 먼저 입력하세요."_s;
}

// A reservation starts with its customer; its date and time may come first.
bool ReserveCellEntry::TakenBeforeParty(int col, int row) const
{
    Q_UNUSED(row);
    return col == ResCol::Date || col == ResCol::Time || col == ResCol::ClientName;
}

// --- the checks of each column ---------------------------------------------------

bool ReserveCellEntry::lookUp(PickerKind picker, const QString &kind, QString &typed, int row, int codeCol,
                              int nameCol)
{
    int code = 0;
    QString name;
    if (!LookUpRecord({picker, kind, -1, u"매출등록"_s}, typed, m_host.window, code, name))
        return false;
    m_host.list->SetText(codeCol, row, QString::number(code));
    m_host.list->SetText(nameCol, row, name);
    m_host.list->setFocus();
    return true;
}

bool ReserveCellEntry::checkColumn(int col, int row, QString &typed)
{
    switch (col) {
    case ResCol::Date:
        if (!CheckDateInput(typed))
            return false;
        m_host.list->SetText(col, row, typed);
        *m_host.defaultDate = typed;
        return true;
    case ResCol::Time:
        if (!CheckTimeInput(typed))
            return false;
        m_host.list->SetText(col, row, typed);
        *m_host.defaultTime = typed;
        return true;
    case ResCol::ClientName: {
        if (!lookUp(PickerKind::Client, u"고객"_s, typed, row, ResCol::ClientCode, ResCol::ClientName))
            return false;
        // The customer's telephone shows with him at once, not only after
        // the next listing.
        CClient client;
        client.setFldCode(int(number(ResCol::ClientCode, row)));
        m_host.list->SetText(ResCol::Tel, row, client.Find() ? client.fldTel1() : QString());
        return true;
    }
    case ResCol::ProductName:
        return lookUp(PickerKind::Product, u"상품"_s, typed, row, ResCol::ProductCode, ResCol::ProductName);
    default:
        return true;
    }
}

// --- leaving a cell ----------------------------------------------------------------

CellVerdict ReserveCellEntry::CellLeft(int col, int row, const QString &typed)
{
    QString t = typed;
    if (!checkColumn(col, row, t))
        return CellVerdict::Refused;
    return row == entryRowNumber() ? entryRow(col, row) : storedRow(col, row);
}

// The entry row becomes a reservation as soon as it has a customer; a date
// or time typed before stays there for it.
CellVerdict ReserveCellEntry::entryRow(int col, int row)
{
    if (!TakenBeforeParty(col, row))
        return CellVerdict::PartyFirst;
    const int client = int(number(ResCol::ClientCode, row));
    if (client < 1)
        return CellVerdict::Kept;
    int code = 0;
    if (!CReserve::AddReserve(client, text(ResCol::Date, row), text(ResCol::Time, row), code))
        return CellVerdict::Refused;
    SpreadGrid *list = m_host.list;
    list->SetText(ResCol::Code, row, QString::number(code));
    list->SetText(ResCol::ProductCode, row, u"0"_s);
    list->SetText(ResCol::SaleType, row, QString::number(g_lDefaultSaleType));
    m_host.addBlankRow();
    return CellVerdict::Accepted;
}

CellVerdict ReserveCellEntry::storedRow(int col, int row)
{
    const int code = GetRowReserveCode(row);
    SpreadGrid *list = m_host.list;
    switch (col) {
    case ResCol::ClientName:
        return CReserve::EditReserveCol(code, list->ColID(ResCol::ClientCode), text(ResCol::ClientCode, row))
                   ? CellVerdict::Accepted
                   : CellVerdict::Refused;
    case ResCol::ProductName: {
        // A product brings quantity 1 when none was given and always its sale
        // price, written with it as one.
        const int product = int(number(ResCol::ProductCode, row));
        const bool quantityOne = number(ResCol::Quantity, row) == 0;
        const FailedReads failed;
        const double price = m_product.GetPrice(product, true);
        // A price nobody could read is no price of 0.
        if (failed.any() || !CReserve::EditReserveProduct(code, product, quantityOne, price))
            return CellVerdict::Refused;
        if (quantityOne)
            m_host.list->SetText(ResCol::Quantity, row, u"1"_s);
        m_host.list->SetText(ResCol::Price, row, QString::number(price, 'g', 15));
        if (row == entryRowNumber() - 1)
            list->SetActiveCell(ResCol::Time, entryRowNumber());
        return CellVerdict::Accepted;
    }
    case ResCol::SaleType:
        return CReserve::EditReserveCol(code, list->ColID(col), list->ComboCurSel(col, row))
                   ? CellVerdict::Accepted
                   : CellVerdict::Refused;
    default:
        return CReserve::EditReserveCol(code, list->ColID(col), text(col, row)) ? CellVerdict::Accepted
                                                                              : CellVerdict::Refused;
    }
}

// --- cursor rules ------------------------------------------------------------------

void ReserveCellEntry::LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
{
    SpreadGrid *list = m_host.list;
    if (newCol != col) {
        const bool fixed =
            list->IsLocked(newCol, newRow) || list->CellType(newCol, newRow) == SpreadCellType::ComboBox;
        list->SetEditModePermanent(!fixed);
    }
    if (newRow == row) {
        // Enter, Tab and the arrows pass the telephone cell between the
        // customer and the product, as the sales grid passes its read-only
        // columns: it is locked and takes no typing, so what is typed next
        // would be lost there. A click may still land on it.
        if (newCol == ResCol::Tel && !list->MoveByMouse()) {
            cancel = true;
            list->SetEditModePermanent(true);
            list->SetActiveCell(col < newCol ? ResCol::ProductName : ResCol::ClientName, row);
        }
        return;
    }
    const int entry = entryRowNumber();
    if (newRow == entry && newCol != ResCol::Time && text(ResCol::Time, entry).isEmpty()) {
        cancel = true;
        list->SetEditModePermanent(true);
        list->SetActiveCell(ResCol::Time, entry);
    } else if (row == entry && newRow == entry - 1 && newCol != ResCol::Quantity && !list->MoveByMouse()) {
        // Keys up from the entry row go to the last reservation's quantity;
        // a click opens the cell clicked.
        cancel = true;
        list->SetEditModePermanent(true);
        list->SetActiveCell(ResCol::Quantity, newRow);
    }
}
