#include "screenkit/EntryGridController.h"

#include "platform/EntryText.h"
#include "platform/MsgBoxRouting.h"
#include "records/RecordText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/SpreadModel.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modBarCode.h"
#include "screenkit/modRecordSearch.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The look-up of the cell logic now running could not read the records.
bool s_lookUpUnread = false;

}

EntryGridController::EntryGridController(SpreadGrid *grid, IEntryGridColumns *columns, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_columns(columns)
{
    connect(grid, &SpreadGrid::EditMode, this, &EntryGridController::onEditMode);
    connect(grid, &SpreadGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == 13)
            m_enterKey = true;
    });
    connect(grid, &SpreadGrid::KeyDown, this,
            [this](int &key, Qt::KeyboardModifiers modifiers) { m_columns->KeyDown(key, modifiers); });
    connect(grid, &SpreadGrid::LeaveCell, this, [this](int col, int row, int newCol, int newRow, bool &cancel) {
        m_columns->LeaveCell(col, row, newCol, newRow, cancel);
    });
    // A kept text belongs to its row: rows inserted or removed above it, or
    // the grid loaded anew, leave nothing to resolve there.
    QAbstractItemModel *model = grid->spreadModel();
    const auto shifted = [this](const QModelIndex &, int first, int) {
        m_unresolved.removeIf([first](const Kept &k) { return k.row - 1 >= first; });
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, shifted);
    connect(model, &QAbstractItemModel::rowsRemoved, this, shifted);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_unresolved.clear(); });
}

void EntryGridController::onEditMode(int col, int row, int mode, bool changeMade)
{
    if (mode == 1) {
        // Inside the cell logic a cell starts editing only because the logic
        // placed the cursor or a modal window gave the focus back: the text
        // kept is still the one the user began with.
        if (m_depth > 0)
            return;
        m_oldText = m_grid->GetText(col, row);
        m_enterKey = false;
        m_columns->CellEntered(col, row);
        return;
    }
    RunCellLogic(col, row, changeMade);
}

void EntryGridController::RunCellLogic(int col, int row, bool changeMade)
{
    if (m_depth > 0)
        return;
    const QString text = m_grid->GetText(col, row);
    const bool search = text.isEmpty() && m_enterKey && m_columns->IsSearchColumn(col);
    // A text kept after a look-up that could not read is looked up again
    // when its cell is left again, changed or not; a refusal then gives the
    // cell the text it had before that text was typed.
    QString oldText = m_oldText;
    const bool unresolved = IsUnresolved(col, row);
    if (unresolved) {
        for (const Kept &k : std::as_const(m_unresolved))
            if (k.col == col && k.row == row)
                oldText = k.oldText;
    }
    if (!changeMade && !search && !unresolved)
        return;
    forget(col, row);

    bool unread = false;
    int pendingCol = 0;
    if (!resolveRow(col, row, unread, pendingCol)) {
        // The row's line cannot follow a text that is not resolved: this
        // cell is refused and the cursor goes to what is still to resolve.
        // An outage has already been told by the look-up itself.
        restore(col, row, oldText);
        if (!unread && pendingCol == m_columns->PartyColumn() && !m_columns->PartyFirstText().isEmpty())
            MsgInfo(m_columns->PartyFirstText());
        if (row <= m_grid->MaxRows())
            m_grid->SetActiveCell(pendingCol, row);
        return;
    }
    // A resolution that reloaded the rows has left nothing of this cell.
    if (m_grid->GetText(col, row) != text)
        return;

    leave(col, row, text, oldText, unread);
    // A text kept unresolved keeps the cursor: the line does not have it.
    // The party's name lets the cursor go on; the row's next action
    // resolves it first.
    if (unread && col != m_columns->PartyColumn() && row <= m_grid->MaxRows())
        m_grid->SetActiveCell(col, row);
}

CellVerdict EntryGridController::leave(int col, int row, const QString &text, const QString &oldText, bool &unread)
{
    unread = false;
    // A character no cell can show (a paste, a caller's number, a
    // scanner) is refused before any look-up or write sees it.
    QString refusal;
    if (const TextFault fault = FindTextFault(text, TextLines::One); fault != TextFault::None) {
        refusal = EntryRefusalText(fault);
    } else if (m_columns->IsSearchColumn(col)) {
        // A name to look up is no longer than a name can be (the column
        // the grid shows it from); what other cells write, the record
        // refuses when it does not fit, naming the field.
        const int size = RecordText::ColumnSizeOfName(m_grid->ColID(col));
        if (size > 0 && text.size() > size)
            refusal = EntryTooLongText(text.size(), size);
    }
    if (!refusal.isEmpty()) {
        m_saved.clear();
        restore(col, row, oldText);
        MsgInfo(refusal);
        return CellVerdict::Refused;
    }

    ++m_depth;
    m_saved.clear();
    s_lookUpUnread = false;
    // What the cell held before, as the columns' follow-ups read it.
    const QString entered = std::exchange(m_oldText, oldText);
    const CellVerdict verdict = m_columns->CellLeft(col, row, text);
    m_oldText = entered;
    --m_depth;
    if (verdict == CellVerdict::Refused) {
        restore(col, row, oldText);
        // A name that could not be looked up is neither wrong nor missing:
        // it stays in the cell for the user to leave again once the
        // records can be read.
        if (s_lookUpUnread && row <= m_grid->MaxRows()) {
            m_grid->SetText(col, row, text);
            m_unresolved.append({col, row, text, oldText});
            unread = true;
        }
    }
    s_lookUpUnread = false;
    m_saved.clear();
    return verdict;
}

bool EntryGridController::resolveRow(int col, int row, bool &unread, int &failedCol)
{
    const int party = m_columns->PartyColumn();
    // The party's own cell comes first anyway.
    if (col == party)
        return true;
    QList<Kept> kept = keptOfRow(row);
    // The party first: every other cell of the line is written for it.
    std::stable_sort(kept.begin(), kept.end(), [party](const Kept &a, const Kept &b) {
        return (a.col == party) > (b.col == party) || ((a.col == party) == (b.col == party) && a.col < b.col);
    });
    for (const Kept &k : std::as_const(kept)) {
        if (k.col == col || !IsUnresolved(k.col, k.row))
            continue;
        forget(k.col, k.row);
        if (leave(k.col, k.row, k.text, k.oldText, unread) != CellVerdict::Accepted) {
            failedCol = k.col;
            return false;
        }
    }
    return true;
}

bool EntryGridController::IsUnresolved(int col, int row) const
{
    if (row < 1 || row > m_grid->MaxRows())
        return false;
    return std::any_of(m_unresolved.cbegin(), m_unresolved.cend(), [&](const Kept &k) {
        return k.col == col && k.row == row && m_grid->GetText(col, row) == k.text;
    });
}

QList<EntryGridController::Kept> EntryGridController::keptOfRow(int row) const
{
    QList<Kept> kept;
    for (const Kept &k : m_unresolved)
        if (k.row == row && IsUnresolved(k.col, k.row))
            kept.append(k);
    return kept;
}

void EntryGridController::forget(int col, int row)
{
    m_unresolved.removeIf([&](const Kept &k) { return k.col == col && k.row == row; });
}

void EntryGridController::SetCell(int col, int row, const QString &text)
{
    const bool known = std::any_of(m_saved.cbegin(), m_saved.cend(),
                                   [&](const Saved &s) { return s.col == col && s.row == row; });
    if (!known && m_depth > 0)
        m_saved.append({col, row, m_grid->GetText(col, row)});
    m_grid->SetText(col, row, text);
}

void EntryGridController::restore(int col, int row, const QString &oldText)
{
    // Latest first, so a cell written twice ends with what it showed first.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->row <= m_grid->MaxRows())
            m_grid->SetText(it->col, it->row, it->text);
    }
    m_saved.clear();
    if (row <= m_grid->MaxRows())
        m_grid->SetText(col, row, oldText);
    m_columns->CellRestored(col, row);
}

bool LookUpRecord(const RecordLookUp &lookUp, QString &text, QWidget *caller, int &code, QString &name,
                  bool *added)
{
    if (added)
        *added = false;
    text = ConvBarCode(text);
    int count = 0;
    int found = 0;
    QString foundName;
    if (SearchDataForm(text, lookUp.picker, count, found, foundName, lookUp.filter, caller)) {
        code = found;
        name = foundName;
        return true;
    }
    if (count == kSearchFailed)
        s_lookUpUnread = true;
    if (count > 0 || count == kSearchFailed)
        return false;   // shown, nothing chosen; or not read, so not known to be missing

    const QString question = text.isEmpty()
                                 ? u"등록된 "_s + lookUp.kind + u"이(가) 없습니다. \r\n"_s + lookUp.kind
                                       + u"을 등록하시겠습니까?"_s
                                 : u"["_s + text + u"]에 해당되는 자료를 찾을 수 없습니다.\r\n["_s + text + u"] "_s
                                       + lookUp.kind + u"을 등록하시겠습니까?"_s;
    if (MsgYesNo(question, lookUp.title, true) != vbYes)
        return false;
    bool saved = false;
    switch (lookUp.picker) {
    case PickerKind::Client:
        saved = ActionAddClient(text, caller, lookUp.filter == 1 ? 1 : 0);
        break;
    case PickerKind::Product:
        saved = ActionAddProduct(text, caller);
        break;
    case PickerKind::Employe:
        saved = ActionAddEmploye(text, caller);
        break;
    case PickerKind::CreditCard:
        break;
    }
    auto *opener = dynamic_cast<IOpener *>(caller);
    if (!saved || !opener)
        return false;
    code = opener->m_lNewAddedCode;
    name = opener->m_sNewAddedName;
    if (added)
        *added = true;
    return true;
}
