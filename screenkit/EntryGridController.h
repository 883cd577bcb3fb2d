#pragma once

// The cell logic of an entry grid (sales, reservations, purchases) over the
// grid's event contract (see "WHERE AN ENTRY GRID'S LEAVE-EDIT LOGIC RUNS"
// in SpreadGrid.h). A cell that leaves edit mode is handed to the window's
// columns with its text; they accept it (and have written it through a
// record) or refuse it.
//
// A refused action leaves the grid as it was before it. While the columns
// run, the grid keeps a journal of its rows (SpreadGrid::OpenJournal):
// whatever the action writes into the grid - through the columns, the
// window's own code, a follow-up - and every row it adds or removes. When
// the answer is not "accepted" (nothing was written, or the write unit was
// rolled back) the controller undoes the journal: every cell shows what it
// showed before the action, every row the action added is gone, and the
// cell left gets its old text back. Nothing leans on reading the list
// again. The window then gets CellRestored to bring what lies beside the
// grid (totals, panel) up to date with it.
//
// Outside an open editor a stored line's cells show what is stored: the
// grid is also what later steps read (the order a new line continues, the
// row's party), so a text the line does not have must never stay there. A
// cell of a stored line that is not accepted - its look-up could not read
// the records, its save failed, the columns would keep it - gets its stored
// text back at once; when the records could not be read the cursor stays in
// it (the outage has been told, saying nothing was saved).
// A row older than its line never writes: what a stored line's row shows
// of the line (its party, product, quantity, unit price and discount,
// LineShown; the cell typed into with the text it had before) is the
// expectation of every write unit of the action (ShownLineScope), and of
// each further line a follow-up of the action writes; when another
// workstation has changed or deleted such a line since the row was loaded,
// the unit writes nothing and says so once, the rows then show the lines as
// stored, or go (ShowStoredLine), and the cursor stays in the cell refused;
// when the line acted on is gone, it rests framed in the entry row's party
// cell, where what is typed next writes on no stored line.
// The window's own actions on a row take the same rule through ActOnLine.
// Only the entry row, the grid's last row, which has no line yet, keeps a
// text that was not written: a date or time typed before its party (Kept),
// and a party name whose look-up could not read. Before any other cell of
// that row is written the name is looked up again (picker or registration
// as when it was typed), and when that does not resolve it the other cell is
// refused and the cursor goes to the name. The name is held by the row's
// own identity in the grid's model, never by a row number, and counts only
// while that row is the entry row and its party cell shows it: rows
// inserted, removed or sorted above cannot misplace it, and a reload or the
// row becoming a line drops it.
//
// The cursor is never let into a cell of the entry row that must wait for
// the row's party while the party cell is empty: a click or a key that
// would move it there - or the window's own cursor rule that placed it
// there - is refused at once with the message typing there gives, and the
// cursor goes to the party cell. Typing into such a cell (the cursor put
// there from code) ends the same way: the message once, the cursor in the
// party cell, never moved on by the Enter that ended the typing. A cell of
// the entry row just refused for what was typed (its own question, picker
// or message has told why) keeps the cursor without a second word when the
// move that ended it would go on into such a cell. A cell whose name is
// looked up (the party, a product, a staff member), refused (nothing
// chosen in its picker, Esc on it included; the registration declined or
// closed), keeps it wherever in its row the move would go, in the entry
// row (also from a cell the row takes before its party, where a product
// would be sold to the line above's customer) as on a stored line: the
// name is still to be typed, and the cell the move would reach takes
// figures, where the name typed again would be dropped and the figures
// stored on a line without it. What is typed next therefore goes where the
// user sees the cursor, never into the party cell unannounced.

#include "records/writeunit/ShownLine.h"
#include "screenkit/WindowRegistry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class SpreadGrid;
class QWidget;

// The columns' answer for a cell left. Each means one thing for the grid.
enum class CellVerdict {
    Accepted,   // written (or nothing to write): the grid keeps what it shows
    Refused,    // nothing written, or the write rolled back: the grid as it
                // was before, the cell with its old text
    Kept,       // nothing written; the entry row's cell keeps the text it
                // shows, the rest of the grid is as it was (on a stored line
                // it is refused)
    PartyFirst, // refused as the entry row's cell that waits for the row's
                // party: the controller tells it (PartyFirstText) and puts
                // the cursor into the party cell
};

// How a cell typed into on a stored line is held to that line: the edit
// writes only while the line still holds what the cell showed before it was
// typed over, so that a date, a time, a memo, a category, points or a tick
// changed at another workstation since the list was read is never
// overwritten unseen.
class TypedCell
{
public:
    // The column its ID names, holding the text the cell showed (as the
    // cell's type reads it, CellFigure): the rule for every typed column.
    static TypedCell OwnText() { return TypedCell(Held::OwnText, {}); }
    // Another column of the line stands for what the cell shows (a name for
    // the code beside it, which its look-up writes).
    static TypedCell Through(ShownFigure figure) { return TypedCell(Held::Through, std::move(figure)); }
    // What the line already carries holds it: the party or the product a
    // name stands for, or a figure LineShown gives (which takes the text
    // the cell showed by itself).
    static TypedCell CarriedByLine() { return TypedCell(Held::ByLine, {}); }

    // The figure the line is expected to hold for the cell col of row that
    // showed oldText; none when what the line carries holds it.
    std::optional<ShownFigure> figure(const SpreadGrid &grid, int col, int row, const QString &oldText) const;

private:
    enum class Held { OwnText, Through, ByLine };
    TypedCell(Held held, ShownFigure figure) : m_held(held), m_figure(std::move(figure)) {}

    Held m_held;
    ShownFigure m_figure;
};

// What a window tells the controller about its columns.
class IEntryGridColumns
{
public:
    virtual ~IEntryGridColumns() = default;
    // A column whose empty cell, left with Enter, asks for every record.
    virtual bool IsSearchColumn(int col) const = 0;
    // A column that takes any text as it is typed (a memo): a text longer
    // than its column holds is told with the boxes' length message and cut.
    // Every other cell has a form of its own (a date, a time, a figure, a
    // name to look up) and refuses what does not fit it by its own rule:
    // its text is never cut into one the user did not type.
    virtual bool IsFreeText(int col) const
    {
        Q_UNUSED(col);
        return false;
    }
    // A cell started editing (its old text is already kept).
    virtual void CellEntered(int col, int row) { Q_UNUSED(col); Q_UNUSED(row); }
    // The cell logic of a cell that left edit mode with the given text.
    virtual CellVerdict CellLeft(int col, int row, const QString &text) = 0;
    // After a refusal has put the grid back as it was.
    virtual void CellRestored(int col, int row) { Q_UNUSED(col); Q_UNUSED(row); }
    // The cursor rules: the active cell is about to move.
    virtual void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel)
    {
        Q_UNUSED(col); Q_UNUSED(row); Q_UNUSED(newCol); Q_UNUSED(newRow); Q_UNUSED(cancel);
    }
    // Every key the grid gets, before anything else happens with it.
    virtual void KeyDown(int &key, Qt::KeyboardModifiers modifiers) { Q_UNUSED(key); Q_UNUSED(modifiers); }
    // The column of the row's party (customer or supplier) name, 0 for none:
    // the one text the entry row keeps when its look-up could not read.
    virtual int PartyColumn() const { return 0; }
    // The message of a cell refused because its row's party is not known.
    virtual QString PartyFirstText() const { return QString(); }
    // A cell of the entry row that the row takes while its party cell is
    // empty (a date typed first; the party's own cell always). Every other
    // cell waits for the party: the cursor is not let into it.
    virtual bool TakenBeforeParty(int col, int row) const
    {
        Q_UNUSED(col);
        Q_UNUSED(row);
        return true;
    }
    // The stored line a row shows, with its party, product and the figures
    // an action takes from the row (quantity, unit price, discount) as the
    // row shows them; none for the entry row and a row without a line.
    virtual std::optional<ShownLine> LineShown(int row) const
    {
        Q_UNUSED(row);
        return std::nullopt;
    }
    // What of its stored line a cell typed into is held to, besides what
    // LineShown gives (see TypedCell). Every column a user can type into is
    // held by its own text unless its grid names it here with the reason.
    virtual TypedCell FigureTyped(int col, int row) const
    {
        Q_UNUSED(col);
        Q_UNUSED(row);
        return TypedCell::OwnText();
    }
    // The row shows its line as it is stored now, or goes when it is gone.
    virtual void ShowStoredLine(int row, bool gone) { Q_UNUSED(row); Q_UNUSED(gone); }
};

// The figure a cell shows by itself of its line: the column its ID names,
// and the value its text (as the cell showed it) stands for by the cell's
// type - a combo's position, a tick, a number, a text.
ShownFigure CellFigure(const SpreadGrid &grid, int col, int row, const QString &text);

class EntryGridController : public QObject
{
    Q_OBJECT
public:
    EntryGridController(SpreadGrid *grid, IEntryGridColumns *columns, QObject *parent = nullptr);

    SpreadGrid *grid() const { return m_grid; }
    // The text of the cell when it entered edit mode.
    QString OldCellText() const { return m_oldText; }
    // Enter was pressed since the cell entered edit mode.
    bool EnterKey() const { return m_enterKey; }
    // The cell logic is running (a nested event loop may be open in it).
    bool InCellLogic() const { return m_depth > 0; }

    // Runs the leave logic for a cell as if it had left edit mode (a text
    // written into it from code). Does nothing while the logic already runs.
    void RunCellLogic(int col, int row, bool changeMade);

    // Runs an action of the window on the stored line of row (a delete, a
    // dialog opened from the row, a conversion), as a cell edit runs: it
    // acts only on a line that is still what the row shows - its party, and
    // when wholeLine (the action takes the line as it is: a delete, a
    // conversion) its product and figures as well (LineShown). The line is
    // read before the action asks or opens anything, and every write unit
    // of the action on it checks it again under its lock. When another
    // workstation has changed it, or deleted it, nothing is written, the
    // user is told once, and the row shows the line as stored now, or goes.
    // A row without a line runs the action as it is. False when the line
    // was no longer what the row showed.
    bool ActOnLine(int row, bool wholeLine, const std::function<void()> &action);

private:
    // The party name the entry row keeps, with the text its cell had before
    // it was typed.
    struct KeptName {
        quint64 row = 0;   // the row's identity in the model (SpreadModel::rowId), 0 for none
        int col = 0;
        QString text;
        QString oldText;
    };

    void onEditMode(int col, int row, int mode, bool changeMade);
    void refuseBeforeParty(int col, int row, int newCol, int newRow, bool &cancel);
    void tellPartyFirst(int row);
    CellVerdict leave(int col, int row, const QString &text, const QString &oldText, bool &unread);
    bool resolveEntryName(int col, int row, bool &unread);
    bool isEntryRow(int row) const;
    bool isKeptName(int col, int row) const;
    void keepName(int col, int row, const QString &text, const QString &oldText);
    void refuseCell(int col, int row, const QString &oldText);
    int rowOfLine(const QString &table, int code) const;
    void showStoredLines(quint64 rowId, const ShownLineScope &scope, int keepCol);

    SpreadGrid *m_grid;
    IEntryGridColumns *m_columns;
    QString m_oldText;
    bool m_enterKey = false;
    int m_depth = 0;
    KeptName m_keptName;
    bool m_entryCellRefused = false;   // the entry row's cell just left was refused
    int m_lookUpRefused = 0;           // the name's cell just left (any row) refused, 0 for none
};

// The look-up of a typed name with registration on the spot: the scanner
// prefix comes off the text (it is handed back without it), one match is
// taken, several show the picker, none asks (title "매출등록") whether to
// register one of the kind ("고객", "거래처", "상품", "담당자") and opens the
// quick add with the text as its name, the caller (an IOpener) receiving the
// record. A party is registered as the kind its search asked for (filter 1:
// a supplier, else a customer).
// True with code and name when a record was found, chosen or added; false
// when nothing usable came of it. name is the picker's result (for a
// multi-select product picker its list of picks) or, for a record added on
// the spot, the record's name; added (when given) says which.
struct RecordLookUp {
    PickerKind picker = PickerKind::Client;
    QString kind;
    int filter = -1;           // the picker's filter, -1 for none
    QString title = QStringLiteral("매출등록");   // of the registration question
};
bool LookUpRecord(const RecordLookUp &lookUp, QString &text, QWidget *caller, int &code, QString &name,
                  bool *added = nullptr);
