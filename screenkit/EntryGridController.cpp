#include "screenkit/EntryGridController.h"

#include "platform/EntryText.h"
#include "platform/MsgBoxRouting.h"
#include "records/RecordText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modBarCode.h"
#include "screenkit/modRecordSearch.h"

#include <algorithm>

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
    // A name kept after a look-up that could not read is looked up again
    // when the cell is left again, changed or not.
    const bool unresolved = m_unresolved.col == col && m_unresolved.row == row && m_unresolved.text == text;
    if (!changeMade && !search && !unresolved)
        return;
    m_unresolved = {};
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
        restore(col, row);
        MsgInfo(refusal);
        return;
    }

    ++m_depth;
    m_saved.clear();
    if (m_depth == 1)
        s_lookUpUnread = false;
    const CellVerdict verdict = m_columns->CellLeft(col, row, text);
    --m_depth;
    if (verdict == CellVerdict::Refused) {
        restore(col, row);
        // A name that could not be looked up is neither wrong nor missing:
        // it stays in the cell for the user to leave again once the
        // records can be read.
        if (s_lookUpUnread && row <= m_grid->MaxRows()) {
            m_grid->SetText(col, row, text);
            m_unresolved = {col, row, text};
        }
    }
    if (m_depth == 0)
        s_lookUpUnread = false;
    m_saved.clear();
}

void EntryGridController::SetCell(int col, int row, const QString &text)
{
    const bool known = std::any_of(m_saved.cbegin(), m_saved.cend(),
                                   [&](const Saved &s) { return s.col == col && s.row == row; });
    if (!known && m_depth > 0)
        m_saved.append({col, row, m_grid->GetText(col, row)});
    m_grid->SetText(col, row, text);
}

void EntryGridController::restore(int col, int row)
{
    // Latest first, so a cell written twice ends with what it showed first.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->row <= m_grid->MaxRows())
            m_grid->SetText(it->col, it->row, it->text);
    }
    if (row <= m_grid->MaxRows())
        m_grid->SetText(col, row, m_oldText);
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
