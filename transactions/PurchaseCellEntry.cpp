#include "transactions/PurchaseCellEntry.h"
#include "records/writeunit/FailedReads.h"

#include "records/CProduct.h"
#include "records/CPurchase.h"
#include "records/LineTable.h"
#include "records/Money.h"
#include "records/ProgramOptions.h"
#include "records/SaleEditBatch.h"
#include "records/modDate.h"
#include "screenkit/SpreadGrid.h"
#include "shell/Globals.h"
#include "transactions/PurchaseColumns.h"

using namespace Qt::StringLiterals;
using namespace PurchaseCol;

namespace {

QString NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

PurchaseCellEntry::PurchaseCellEntry(const PurchaseEntryHost &host)
    : QObject(host.window)
    , m_host(host)
    , m_ctl(host.list, this, this)
{
}

QString PurchaseCellEntry::text(int col, int row) const
{
    return m_host.list->GetText(col, row);
}

double PurchaseCellEntry::number(int col, int row) const
{
    return m_host.list->GetFloat(col, row);
}

int PurchaseCellEntry::EntryRow() const
{
    return m_host.list->MaxRows();
}

bool PurchaseCellEntry::IsSearchColumn(int col) const
{
    return col == ClientName || col == ProductName;
}

// The memo takes any text; every other cell has a form of its own.
bool PurchaseCellEntry::IsFreeText(int col) const
{
    return col == Memo;
}

int PurchaseCellEntry::PartyColumn() const
{
    return ClientName;
}

QString PurchaseCellEntry::PartyFirstText() const
{
    return u"상호명을 먼저 입력하세요."_s;
}

// A new line starts with its supplier; a date may come first.
bool PurchaseCellEntry::TakenBeforeParty(int col, int row) const
{
    Q_UNUSED(row);
    return col == Date || col == ClientName;
}

std::optional<ShownLine> PurchaseCellEntry::LineShown(int row) const
{
    const int code = int(number(Code, row));
    if (row < 1 || row >= EntryRow() || code <= 0)
        return std::nullopt;
    return LineTable::Purchases().Shown(code, int(number(ClientCode, row)), int(number(ProductCode, row)),
                                        number(Quantity, row), number(Price, row),
                                        Money::parse(text(Discount, row)).value_or(Money()));
}

// Every typed cell is held by its own text (the date and memo) but these.
TypedCell PurchaseCellEntry::FigureTyped(int col, int row) const
{
    Q_UNUSED(row);
    switch (col) {
    case ClientName:
    case ProductName:
        // The line's supplier and product stand for their names.
        return TypedCell::CarriedByLine();
    case Quantity:
    case Price:
    case Discount:
        // LineShown gives them, with the text the cell showed.
        return TypedCell::CarriedByLine();
    default:
        return TypedCell::OwnText();
    }
}

void PurchaseCellEntry::ShowStoredLine(int row, bool gone)
{
    if (m_host.showStoredLine)
        m_host.showStoredLine(row, gone);
}

// --- the checks of each column ---------------------------------------------------

bool PurchaseCellEntry::checkColumn(int col, int row, QString &typed)
{
    auto lookUp = [&](PickerKind picker, const QString &kind, int filter, int codeCol, int nameCol) {
        int code = 0;
        QString name;
        const bool found = LookUpRecord({picker, kind, filter, u"매입등록"_s}, typed, m_host.window, code, name);
        // A picker or an edit dialog may have taken the focus.
        if (m_host.list->isVisible())
            m_host.list->setFocus();
        if (!found)
            return false;
        m_host.list->SetText(codeCol, row, QString::number(code));
        m_host.list->SetText(nameCol, row, name);
        return true;
    };

    switch (col) {
    case Date:
        if (!CheckDateInput(typed))
            return false;
        m_host.list->SetText(col, row, typed);
        *m_host.defaultDate = typed;
        return true;
    case ClientName: {
        const bool found = lookUp(PickerKind::Client, u"거래처"_s, 1, ClientCode, ClientName);
        if (found)
            m_host.dispClientBalance(int(number(ClientCode, row)));
        return found;
    }
    case ProductName:
        return lookUp(PickerKind::Product, u"상품"_s, -1, ProductCode, ProductName);
    default:
        return true;
    }
}

// --- leaving a cell ----------------------------------------------------------------

CellVerdict PurchaseCellEntry::CellLeft(int col, int row, const QString &typed)
{
    QString t = typed;
    if (!checkColumn(col, row, t))
        return CellVerdict::Refused;

    const bool entry = row == EntryRow();
    if (entry) {
        // A new line starts with its supplier (a date may come first).
        if (!TakenBeforeParty(col, row))
            return CellVerdict::PartyFirst;
        if (number(ClientCode, row) < 1)
            return CellVerdict::Kept;
    }

    SaleEditBatch batch;
    const Outcome outcome = entry ? entryRow(row) : storedLine(col, row);
    // Nothing of the cell written, or all of it rolled back: the grid puts
    // back what the action wrote into it (see EntryGridController).
    if (!batch.finish() || outcome == Outcome::Failed)
        return CellVerdict::Refused;

    switch (col) {
    case ClientName:
    case ProductName:
    case Quantity:
    case Price:
    case Discount:
        m_host.dispClientBalance(int(number(ClientCode, row)));
        break;
    default:
        break;
    }
    return CellVerdict::Accepted;
}

void PurchaseCellEntry::CellRestored(int col, int row)
{
    Q_UNUSED(col);
    m_host.dispClientBalance(int(number(ClientCode, row)));
}

PurchaseCellEntry::Outcome PurchaseCellEntry::entryRow(int row)
{
    int code = 0;
    if (!CPurchase::AddPurchase(int(number(ClientCode, row)), text(Date, row), code))
        return Outcome::Failed;
    SpreadGrid *list = m_host.list;
    list->SetText(Code, row, QString::number(code));
    list->SetText(ProductCode, row, u"0"_s);
    list->SetText(Discount, row, u"0"_s);
    m_host.addBlankRow();
    return Outcome::Saved;
}

PurchaseCellEntry::Outcome PurchaseCellEntry::storedLine(int col, int row)
{
    const int code = int(number(Code, row));
    int target = col;
    if (col == ClientName)
        target = ClientCode;
    else if (col == ProductName)
        target = ProductCode;

    if (col == Discount && g_lDCInputMode == 1 && number(col, row) != 0) {
        // A percentage of quantity times unit price, saved as the amount.
        if (const QString refusal = LineTable::PercentRefusal(number(col, row)); !refusal.isEmpty()) {
            MsgInfo(refusal);
            return Outcome::Failed;
        }
        const double amount = number(col, row) / 100.0 * (number(Price, row) * number(Quantity, row));
        const std::optional<Money> rounded = Money::fromDouble(amount);
        // Past the range the record refuses it with the overflow error.
        if (!rounded)
            return save(code, target, amount) ? Outcome::Saved : Outcome::Failed;
        m_host.list->SetText(col, row, rounded->toString());
    }
    if (!save(code, target, text(target, row)))
        return Outcome::Failed;
    if (code <= 0)
        return Outcome::Saved;

    switch (col) {
    case ProductName: {
        // A product brings quantity 1 (a quantity already there stays) and
        // always its own purchase price.
        if (number(Quantity, row) == 0) {
            if (!save(code, Quantity, 1))
                return Outcome::Failed;
            m_host.list->SetText(Quantity, row, u"1"_s);
        }
        const FailedReads failed;
        const double price = m_host.product->GetPrice(int(number(ProductCode, row)), false);
        // A price nobody could read is no price of 0.
        if (failed.any() || !save(code, Price, price))
            return Outcome::Failed;
        m_host.list->SetText(Price, row, NumberText(price));
        return saveAmount(code, row) ? Outcome::Saved : Outcome::Failed;
    }
    case Quantity:
    case Price:
    case Discount:
        return saveAmount(code, row) ? Outcome::Saved : Outcome::Failed;
    default:
        return Outcome::Saved;
    }
}

bool PurchaseCellEntry::save(int code, int col, const QVariant &value)
{
    QVariant v = value;
    return CPurchase::EditCol(code, m_host.list->ColID(col), v);
}

// The line's amount as the grid's formula shows it (quantity x unit price -
// discount), made and rounded to a whole amount by the record; one past the
// range the money columns hold, or a discount past the amount, fails the
// whole action. The discount shows as the line carries it: in the line's
// own direction, turned with it when a purchase became a return.
bool PurchaseCellEntry::saveAmount(int code, int row)
{
    Money total;
    Money discount;
    if (!CPurchase::EditAmount(code, number(Quantity, row), number(Price, row), total, &discount))
        return false;
    m_host.list->SetText(Discount, row, discount.toString());
    return true;
}

// --- cursor rules ------------------------------------------------------------------

void PurchaseCellEntry::LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
{
    Q_UNUSED(col);
    Q_UNUSED(newCol);
    if (newRow == row)
        return;
    SpreadGrid *list = m_host.list;
    const int entry = EntryRow();
    // A new line starts with its supplier: the entry grid keeps the cursor
    // out of the cells that wait for it, telling why.
    if (row == entry && newRow == entry - 1 && m_upInEntryRow) {
        // Up from anywhere in the entry row lands on the last line's quantity.
        m_upInEntryRow = false;
        cancel = true;
        list->SetActiveCell(Quantity, newRow);
    }
    if (newRow >= 1 && newRow <= list->MaxRows())
        m_host.dispClientBalance(int(number(ClientCode, newRow)));
}

void PurchaseCellEntry::KeyDown(int &key, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers);
    SpreadGrid *list = m_host.list;
    m_upInEntryRow = key == Qt::Key_Up && list->ActiveRow() == EntryRow() && list->ActiveCol() != Quantity;
}
