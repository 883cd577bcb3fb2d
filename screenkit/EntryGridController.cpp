#include "screenkit/EntryGridController.h"

#include "platform/EntryText.h"
#include "platform/MsgBoxRouting.h"
#include "records/writeunit/FailedReads.h"
#include "records/RecordText.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/SpreadModel.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modBarCode.h"
#include "screenkit/modRecordSearch.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The read that failed (FailedReads) in the cell logic now running was the
// look-up's: the name is neither wrong nor missing.
bool s_lookUpUnread = false;

}

EntryGridController::EntryGridController(SpreadGrid *grid, IEntryGridColumns *columns, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_columns(columns)
{
    // A header sort leaves the entry row last, with what was typed there.
    grid->SetUserSortKeepsLastRow(true);
    connect(grid, &SpreadGrid::EditMode, this, &EntryGridController::onEditMode);
    connect(grid, &SpreadGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == 13)
            m_enterKey = true;
    });
    connect(grid, &SpreadGrid::KeyDown, this,
            [this](int &key, Qt::KeyboardModifiers modifiers) { m_columns->KeyDown(key, modifiers); });
    connect(grid, &SpreadGrid::LeaveCell, this, [this](int col, int row, int newCol, int newRow, bool &cancel) {
        m_columns->LeaveCell(col, row, newCol, newRow, cancel);
        refuseBeforeParty(col, row, newCol, newRow, cancel);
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
        m_entryCellRefused = false;
        m_lookUpRefused = 0;
        m_oldText = m_grid->GetText(col, row);
        m_enterKey = false;
        m_columns->CellEntered(col, row);
        return;
    }
    RunCellLogic(col, row, changeMade);
}

// A move that ends on a cell of the entry row that waits for the row's
// party, while the party cell is empty: where the user moved, or where the
// window's cursor rule placed the cursor instead.
void EntryGridController::refuseBeforeParty(int col, int row, int newCol, int newRow, bool &cancel)
{
    const bool leftRefused = std::exchange(m_entryCellRefused, false);
    const int lookUpRefused = std::exchange(m_lookUpRefused, 0);
    int toCol = newCol;
    int toRow = newRow;
    if (cancel) {
        toCol = m_grid->ActiveCol();
        toRow = m_grid->ActiveRow();
        if (toCol == col && toRow == row)
            return;   // the cursor stays where it was
    }
    // A name just refused (nothing chosen in the picker, the registration
    // declined or closed) keeps the cursor wherever in its row the move
    // would go, in the entry row as on a stored line: the name is still to
    // be typed. The party's: in the entry row a product typed next would be
    // sold to the line above's customer. A product's or a staff member's: the
    // next cell takes figures, and the product typed again there would be
    // dropped and its figures stored on a line without one.
    if (lookUpRefused == col && row == toRow && toCol != col) {
        cancel = true;
        m_grid->SetActiveCell(col, row);
        return;
    }
    const int party = m_columns->PartyColumn();
    if (party == 0)
        return;
    if (!isEntryRow(toRow) || toCol == party || !m_grid->GetText(party, toRow).isEmpty())
        return;
    if (m_columns->TakenBeforeParty(toCol, toRow))
        return;
    cancel = true;
    // The cell the user was told about keeps the cursor.
    if (leftRefused && row == toRow)
        m_grid->SetActiveCell(col, row);
    else
        tellPartyFirst(toRow);
}

// The entry row's party comes first: said, and the cursor put into its cell
// (from code, so the move that ended an edit goes no further).
void EntryGridController::tellPartyFirst(int row)
{
    MsgInfo(m_columns->PartyFirstText());
    if (isEntryRow(row))
        m_grid->SetActiveCell(m_columns->PartyColumn(), row);
}

bool EntryGridController::isEntryRow(int row) const
{
    return row >= 1 && row == m_grid->MaxRows();
}

bool EntryGridController::isKeptName(int col, int row) const
{
    // The row the name was typed into, still the entry row and still
    // showing it: a row inserted, removed or sorted above leaves it so, the
    // row made a line (a new entry row below it) or a reload does not.
    return m_keptName.row != 0 && col == m_keptName.col && isEntryRow(row)
           && m_grid->spreadModel()->rowId(row) == m_keptName.row && m_grid->GetText(col, row) == m_keptName.text;
}

void EntryGridController::keepName(int col, int row, const QString &text, const QString &oldText)
{
    m_grid->SetText(col, row, text);
    m_keptName = {m_grid->spreadModel()->rowId(row), col, text, oldText};
}

void EntryGridController::RunCellLogic(int col, int row, bool changeMade)
{
    if (m_depth > 0)
        return;
    const QString text = m_grid->GetText(col, row);
    const bool search = text.isEmpty() && m_enterKey && m_columns->IsSearchColumn(col);
    // A name kept after a look-up that could not read is looked up again
    // when its cell is left again, changed or not; a refusal then gives the
    // cell the text it had before the name was typed.
    QString oldText = m_oldText;
    const bool kept = isKeptName(col, row);
    if (kept)
        oldText = m_keptName.oldText;
    if (!changeMade && !search && !kept)
        return;
    // The entry row's party cell left again: a name kept there goes with it.
    if (kept || (col == m_keptName.col && isEntryRow(row)))
        m_keptName = {};

    bool unread = false;
    if (!resolveEntryName(col, row, unread)) {
        // The row's line cannot be made for a name that is not resolved:
        // this cell is refused and the cursor goes to the name. An outage
        // has already been told by the look-up itself.
        refuseCell(col, row, oldText);
        if (!unread && !m_columns->PartyFirstText().isEmpty())
            MsgInfo(m_columns->PartyFirstText());
        if (row <= m_grid->MaxRows())
            m_grid->SetActiveCell(m_columns->PartyColumn(), row);
        return;
    }
    // A resolution that reloaded the rows has left nothing of this cell.
    if (m_grid->GetText(col, row) != text)
        return;

    const bool entryRow = isEntryRow(row);
    const CellVerdict verdict = leave(col, row, text, oldText, unread);
    if (verdict == CellVerdict::PartyFirst) {
        tellPartyFirst(row);
        return;
    }
    m_entryCellRefused = verdict == CellVerdict::Refused && entryRow && isEntryRow(row);
    // The row is still the one the name was typed into (a line's row not
    // gone, the entry row not made a line). A name that could not be looked
    // up is no refusal: the entry row keeps it and the cursor goes on.
    m_lookUpRefused = verdict == CellVerdict::Refused && !unread && m_columns->IsSearchColumn(col)
                              && row <= m_grid->MaxRows() && entryRow == isEntryRow(row)
                          ? col
                          : 0;
    // A cell that could not be read or saved keeps the cursor, showing what
    // is stored. The entry row's party name lets the cursor go on; the
    // row's next action resolves it first.
    if (unread && !(entryRow && col == m_columns->PartyColumn()) && row <= m_grid->MaxRows())
        m_grid->SetActiveCell(col, row);
}

CellVerdict EntryGridController::leave(int col, int row, const QString &typed, const QString &oldText,
                                      bool &unread)
{
    unread = false;
    QString text = typed;
    // A character no cell can show (a paste, a caller's number, a
    // scanner) is refused before any look-up or write sees it.
    QString refusal;
    const int size = RecordText::ColumnSizeOfName(m_grid->ColID(col));
    if (const TextFault fault = FindTextFault(text, TextLines::One); fault != TextFault::None) {
        refusal = EntryRefusalText(fault);
    } else if (m_columns->IsSearchColumn(col)) {
        // A name to look up is no longer than a name can be (the column
        // the grid shows it from).
        if (size > 0 && text.size() > size)
            refusal = EntryTooLongText(text.size(), size);
    } else if (m_columns->IsFreeText(col) && m_grid->spreadModel()->cellType(col, row) == SpreadCellType::Edit
               && CutToByteLimit(text, size)) {
        // A free-text cell takes what its column holds, by the text boxes'
        // rule: a longer text is told and cut, and the rest written. A cell
        // of a form of its own (a time, a date) is never cut: the cut of
        // "142500" would be a time nobody typed.
        m_grid->SetText(col, row, text);
    }
    if (!refusal.isEmpty()) {
        refuseCell(col, row, oldText);
        MsgInfo(refusal);
        return CellVerdict::Refused;
    }

    // Whether the row is the entry row is decided before the logic, which
    // may make it a line; the row itself is known by its identity.
    const bool entryRow = isEntryRow(row);
    const quint64 rowId = m_grid->spreadModel()->rowId(row);
    // What was typed is to be stored: a failure told meanwhile says it was
    // not saved.
    const SavingWork saving;
    ++m_depth;
    s_lookUpUnread = false;
    const FailedReads failed;
    // Everything the action does to the grid, whoever does it, can be
    // undone until the answer is known.
    m_grid->OpenJournal();
    // What the cell held before, as the columns' follow-ups read it.
    const QString entered = std::exchange(m_oldText, oldText);
    // The line as the row shows it before the action: what its writes
    // expect. The cell typed into showed the text it had before.
    std::optional<ShownLine> line = entryRow ? std::nullopt : m_columns->LineShown(row);
    if (line) {
        line->showedText(m_grid->ColID(col), oldText);
        // Every typed column by its own text, unless the grid says otherwise.
        const TypedCell held = m_columns->FigureTyped(col, row);
        if (const std::optional<ShownFigure> figure = held.figure(*m_grid, col, row, oldText))
            line->setFigure(figure->column, figure->kind, figure->value);
    }
    ShownLineScope shown(line);
    CellVerdict verdict = m_columns->CellLeft(col, row, text);
    m_oldText = entered;
    // The records could not be read (a server gone away included).
    unread = verdict != CellVerdict::Accepted && failed.any();
    const bool lookUpUnread = s_lookUpUnread;
    s_lookUpUnread = false;
    // A stored line keeps no text it does not have.
    if (verdict == CellVerdict::Kept && !entryRow)
        verdict = CellVerdict::Refused;
    if (verdict == CellVerdict::Accepted) {
        m_grid->CloseJournal();
        --m_depth;
        return verdict;
    }
    // The text the entry row keeps, as the columns left it (a date
    // completed), wherever rows added above have moved the row meanwhile.
    const int rowNow = m_grid->spreadModel()->rowWithId(rowId);
    const QString kept = rowNow > 0 ? m_grid->GetText(col, rowNow) : QString();
    m_grid->UndoJournal();
    --m_depth;
    // The journal has put the row back where it was.
    row = m_grid->spreadModel()->rowWithId(rowId);
    if (row == 0)
        return verdict;
    if (verdict == CellVerdict::Kept) {
        m_grid->SetText(col, row, kept);
        return verdict;
    }
    refuseCell(col, row, oldText);
    if (!shown.changedLines().isEmpty()) {
        // The cursor stays in the cell refused, the rows showing the lines
        // as stored now.
        showStoredLines(rowId, shown, col);
        return verdict;
    }
    // A party name that could not be looked up is neither wrong nor
    // missing: the entry row keeps it for the user to leave again once the
    // records can be read.
    if (lookUpUnread && entryRow && col == m_columns->PartyColumn() && isEntryRow(row)) {
        keepName(col, row, text, oldText);
        // What lies beside the grid follows the name the row now holds.
        m_columns->CellRestored(col, row);
    }
    return verdict;
}

// The entry row's kept name, looked up before another cell of the row is
// written. False when it did not resolve.
bool EntryGridController::resolveEntryName(int col, int row, bool &unread)
{
    const int party = m_columns->PartyColumn();
    // The party's own cell is this very look-up.
    if (col == party || !isKeptName(party, row))
        return true;
    const KeptName name = std::exchange(m_keptName, {});
    return leave(party, row, name.text, name.oldText, unread) == CellVerdict::Accepted;
}

bool EntryGridController::ActOnLine(int row, bool wholeLine, const std::function<void()> &action)
{
    std::optional<ShownLine> line =
        row >= 1 && row < m_grid->MaxRows() ? m_columns->LineShown(row) : std::optional<ShownLine>();
    if (line && !wholeLine)
        line->partyOnly();
    const quint64 rowId = line ? m_grid->spreadModel()->rowId(row) : 0;
    ShownLineScope shown(line);
    if (shown.check())
        action();
    if (shown.changedLines().isEmpty())
        return true;
    showStoredLines(rowId, shown, 0);
    return false;
}

// The row of the stored line code of table; 0 when no row shows it.
int EntryGridController::rowOfLine(const QString &table, int code) const
{
    for (int row = 1; row < m_grid->MaxRows(); ++row) {
        const std::optional<ShownLine> line = m_columns->LineShown(row);
        if (line && line->code == code && line->table == table)
            return row;
    }
    return 0;
}

// The rows of the lines that another workstation changed or deleted show
// them as stored now, or go: the row acted on (rowId), and any other line
// the action's follow-up was to write. keepCol, when given, is the cell
// refused, which keeps the cursor while its row stays.
void EntryGridController::showStoredLines(quint64 rowId, const ShownLineScope &scope, int keepCol)
{
    SpreadModel *model = m_grid->spreadModel();
    const int acted = model->rowWithId(rowId);
    // By their identities: a row that goes moves those below it.
    struct Stale {
        quint64 id = 0;
        bool gone = false;
    };
    QList<Stale> stale;
    bool actedGone = false;
    for (const ShownLineScope::ChangedLine &changed : scope.changedLines()) {
        if (scope.line() && changed.code == scope.line()->code && changed.table == scope.line()->table) {
            actedGone = changed.gone;
            stale.append({rowId, changed.gone});
        } else if (const int row = rowOfLine(changed.table, changed.code); row > 0) {
            stale.append({model->rowId(row), changed.gone});
        }
    }
    const bool actedLine = acted >= 1 && !isEntryRow(acted);
    for (const Stale &line : stale) {
        const int row = model->rowWithId(line.id);
        if (row >= 1 && !isEntryRow(row))
            m_columns->ShowStoredLine(row, line.gone);
    }
    // An editor open meanwhile (the cursor's cell while a row action ran)
    // starts again from what its cell shows now: a refusal puts that back.
    if (m_grid->IsEditing())
        m_oldText = m_grid->GetText(m_grid->ActiveCol(), m_grid->ActiveRow());
    if (!actedLine)
        return;
    if (!actedGone) {
        if (keepCol > 0 && model->rowWithId(rowId) >= 1)
            m_grid->SetActiveCell(keepCol, model->rowWithId(rowId));
        return;
    }
    // The line the user was at is gone: every cell of a stored line near it
    // is another party's, which the user did not choose, and what he types
    // on (the figure he meant for the gone line) would be stored there. The
    // cursor rests where typing writes on no stored line: the entry row's
    // party cell (from code: the move that ended the edit goes no further),
    // framed, no editor open, until the user types there, opens it or
    // moves. A figure typed there is a name to look up, not a line's.
    if (m_grid->MaxRows() >= 1)
        m_grid->SetActiveCell(m_columns->PartyColumn(), m_grid->MaxRows());
    m_grid->RestCell();
}

void EntryGridController::refuseCell(int col, int row, const QString &oldText)
{
    if (row >= 1 && row <= m_grid->MaxRows())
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

std::optional<ShownFigure> TypedCell::figure(const SpreadGrid &grid, int col, int row, const QString &oldText) const
{
    switch (m_held) {
    case Held::OwnText:
        return CellFigure(grid, col, row, oldText);
    case Held::Through:
        return m_figure;
    case Held::ByLine:
        break;
    }
    return std::nullopt;
}

ShownFigure CellFigure(const SpreadGrid &grid, int col, int row, const QString &text)
{
    const SpreadModel &model = *grid.spreadModel();
    const SpreadCellFormat format = model.cellFormat(col, row);
    ShownFigure figure{grid.ColID(col), ColumnKind::Text, text};
    switch (format.type) {
    case SpreadCellType::ComboBox: {
        // The position of the item it showed (the grid shows a stored
        // position past the list as the number itself).
        int index = int(format.items.indexOf(text));
        if (index < 0 && !text.isEmpty())
            index = text.trimmed().toInt();
        figure.kind = ColumnKind::Whole;
        figure.value = index;
        break;
    }
    case SpreadCellType::CheckBox:
        figure.kind = ColumnKind::YesNo;
        figure.value = text.trimmed() == u"1"_s;
        break;
    case SpreadCellType::Edit:
    case SpreadCellType::Date:
    case SpreadCellType::Static:
        break;
    default: {
        // A number cell: its figure, 0 for an empty one.
        QString digits = text.trimmed();
        digits.remove(u',');
        figure.kind = ColumnKind::Real;
        figure.value = digits.toDouble();
        break;
    }
    }
    return figure;
}
