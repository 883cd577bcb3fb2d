#pragma once

// The grid of every list, entry and report window.
//
// ADDRESSING. Columns and rows count from 1. Row 0 is the column-header row
// (SetText(col, 0, "매출일자") sets a header), column 0 the row-header
// column, (0, 0) the top-left corner. Attribute setters take -1 for "all":
// (col, -1) is the whole column, (-1, row) the whole row, (-1, -1) the whole
// sheet; setting a range replaces that attribute of every cell inside it,
// and a cell's own setting goes before its row's, which goes before its
// column's, which goes before the sheet's. The routines of modSpread60 take
// -2 for the active column or row; the grid's own members do not.
//
// VALUES. GetText() is the raw value: a number cell keeps "1234.5" (what
// callers read numbers from), a check cell "1" or "0", a combo cell the
// chosen item's text, a formula cell its result. CellText() is what the cell
// shows ("1,234.5" with separators and the column's decimals). SetText() on a
// number cell accepts "1,234"; on a combo cell an item text or an item
// position ("0" chooses the first item); on a check cell "1", "-1", "True".
// InsertRows() and DeleteRows() keep MaxRows as it is (rows pushed past the
// end are dropped, blank rows come in at the end): grow or shrink MaxRows
// yourself, as the grid routines do. An edit open on a row they move, or on
// a row that SetMaxRows() cuts off, is dropped without events: its text
// never lands in the row that takes the place of the one it was typed into.
//
// FORMULAS. Row-and-column style: "SUM(R1C10:R9C10)", "RC10*RC11-RC12"
// (RC10 = column 10 of the cell's own row). SetFormula(col, -1, f) gives the
// whole column the formula, rows added later included; SetText() on such a
// cell replaces the formula there. Removing a formula (SetFormula(c, r, ""))
// leaves the value it showed. Absolute row references follow inserted and
// deleted rows. Values are always current when read. FormulaChanged(col,
// row) reports each single-cell formula (not column formulas) whose value
// changed; it fires once control returns to the event loop after the change,
// at once after a user's edit, or when you call Recalc().
//
// EVENTS. Connect with the default (direct) connection; the reference
// arguments are how a handler answers (cancel, swallow a key).
//   KeyDown(key, modifiers)      every key the grid gets, as a Qt::Key, before
//                                anything else happens with it; set key = 0 to
//                                swallow it.
//   KeyPress(keyAscii)           then, for characters: the character code,
//                                13 for Enter, 27 for Esc, 8 for Backspace;
//                                set 0 to swallow, or another code to replace.
//   EditMode(col, row, mode, changeMade)
//                                mode 1: the cell starts editing (its old text
//                                is GetText()); mode 0: editing ends, the new
//                                value is already in the cell and changeMade
//                                says whether the user changed it. Every mode
//                                1 is followed by exactly one mode 0 of the
//                                same cell.
//   Change(col, row)             the user changed the cell's value (fires
//                                before EditMode mode 0; for check and combo
//                                cells at the tick or the choice).
//   LeaveCell(col, row, newCol, newRow, cancel)
//                                the active cell is about to move; set cancel
//                                to stay. A handler may place the cursor
//                                itself with SetActiveCell(); that placement
//                                stands and the grid's own move is dropped.
//   ButtonClicked(col, row, buttonDown)
//                                a check cell was ticked (1) or unticked (0)
//                                by the user; its edit has ended with the
//                                tick (EditMode mode 0 came first), the cell
//                                showing what that left (refused: as before).
//   ComboSelChange(col, row), ComboCloseUp(col, row, selChanged)
//                                an item of a combo cell's list was chosen;
//                                the list closed (reported just after it has
//                                gone, so a handler may open a dialog).
//   Click(col, row), DblClick(col, row), RightClick(col, row)
//                                mouse button released over a cell (row 0 for
//                                a column header), double-click, right button
//                                released (the right button does not move the
//                                active cell).
//   ColWidthChange(col1, col2)   the user finished changing column widths.
//   BeforeUserSort(col, cancel), AfterUserSort(col)
//                                around the sort of a header click (see
//                                SetUserColActionSort); MaxRows is read after
//                                BeforeUserSort, so a handler may remove a
//                                last entry or total row there. The cursor
//                                stays on the row it was on, wherever the
//                                sort takes it; on a row the handlers took
//                                out (made anew after the sort) it goes to
//                                the last row. A handler that places the
//                                cursor itself decides.
//
// ORDER. A user's move from cell A to cell B (Enter, Tab, arrow, click):
//   KeyDown -> KeyPress (Enter 13) -> [Change(A)] -> EditMode(A, 0, changed)
//   -> LeaveCell(A -> B) -> the move -> EditMode(B, 1)   (entry grids)
// Enter is therefore always seen before the cell leaves edit mode, and
// edit mode always ends before the move. Enter that cannot move (no further
// cell, or SetEditEnterAction(None)) still ends the edit and, on an entry
// grid, starts it again on the same cell. When the EditMode(A, 0) handler
// places the cursor itself (SetActiveCell), no LeaveCell follows. When the
// focus leaves the grid, editing ends (EditMode mode 0, no LeaveCell) and
// starts again when the focus comes back.
//
// ENTRY GRIDS. With SetEditModePermanent(true) (CommonSpreadDesign does it
// for editable grids, together with SetEditEnterAction(Next): Enter moves to
// the next cell, at the end of a row to the first cell of the next) the
// active cell is in edit mode whenever the grid has the focus and the cell
// can be edited (not locked, not static, not in a hidden column); typing
// replaces the cell's text (SetEditModeReplace). Switching the permanent
// mode in LeaveCell applies to the cell being moved to. Without it, typing,
// F2, a double-click or a click on the active cell starts the edit. A check
// cell is in edit mode while it is active; Space or a click ticks it, and
// the tick ends that edit at once (EditMode mode 0, changed). A
// combo cell opens its list on a click, Alt+Down or F4; while it is edited a
// typed letter picks the item that begins with it.
// Left and Right move the caret inside a text and leave the cell at its
// edge; Up, Down, Tab, Shift+Tab, Page keys and Ctrl+Home/End always move.
// Esc puts the cell's text back and ends the edit (EditMode mode 0, no
// change); typing, F2 or a click opens the cell again. A click on a column
// header that sorts opens no editor.
// A FRAMED CELL - the active cell of an entry grid with no editor open on
// it (after Esc, after RestCell) - stays framed until the user opens it
// (typing, which replaces its text, F2, a click on it) or moves the cursor.
// Nothing else opens it: not another window (a dialog, a question, a
// preview) taking the focus and giving it back, nor the program placing the
// cursor meanwhile (a line deleted, the lines of a receipt chosen, a list
// loaded again); the cell placed is framed in its turn. A cell whose editor
// was open when the other window came opens again when the focus comes
// back (RestCell closes it for good first).
// A number cell takes no composed text from an input method, and a number
// cell emptied keeps the number it had.
// A text cell takes it also with no editor open (after Esc, a reload or a
// placement from code): the first syllable opens the editor with the
// composition in it, and the grid keeps the keyboard until that edit ends,
// so the syllable is composed whole, as in an open editor.
//
// FILLING. SetReDraw(false) ... SetReDraw(true) around a fill takes every
// change in one step; SetBlock() does that by itself.
// Many rows of typed values go in fastest through the model's append
// (SpreadModel::beginAppend), as the report binder puts them.
// 10,000 rows of 20 columns fill in well under 100 ms (bench/README.md).
//
// RE-ENTRANCY. A handler may open a modal picker, a message box or any
// dialog, change cells, insert or delete rows, reload the whole grid or move
// the cursor. While a handler runs, the grid takes no new user move: mouse
// presses are ignored and keys that arrive (typed ahead or posted) wait until
// the running sequence has finished, then are handled in order. No event is
// fired twice: the sequence above completes, or stops at a cancelled
// LeaveCell, exactly once.
//
// WHERE AN ENTRY GRID'S LEAVE-EDIT LOGIC RUNS (EntryGridController):
//   EditMode(A, 1)      the controller keeps A's text (the "old text" a
//                       refusal writes back) and clears its Enter flag; the
//                       window may act on entering (an auto-Enter it sends
//                       with SendKey, a number it writes into an empty cell).
//   KeyPress(13)        sets the Enter flag (seen before EditMode 0).
//   EditMode(A, 0)      the whole cell logic, in one handler call:
//                       edit mode is off -> the column's check or look-up
//                       (pickers, quick adds and questions open here) ->
//                       the entry row creates a line, or the stored line's
//                       column is written through its record -> the
//                       follow-up of the column (further writes, other
//                       cells, subtotals, panel). Accepted: the cell keeps
//                       the new text; refused: the controller writes back
//                       the old text of A and of every cell the logic
//                       changed on the way. The follow-up may place the
//                       cursor itself (SetActiveCell): then no LeaveCell.
//   LeaveCell(A -> B)   only the cursor rules of the window (cancel, or a
//                       placement of its own); nothing is written here.
//   the move, EditMode(B, 1).
// NESTED EVENT LOOPS. A picker, dialog or box opened by the cell logic runs
// its own event loop. The grid itself queues user keys and ignores mouse
// presses until the sequence is done (RE-ENTRANCY above). What can still
// reach the controller is the grid's own reaction to focus: the modal takes
// the focus, so a cell placed by the handler ends its edit (EditMode 0, no
// change) and starts it again when the focus comes back (EditMode 1). While
// the cell logic runs, the controller therefore ignores every EditMode 0
// (no second cell logic can start inside the first) and only keeps the old
// text of a cell that starts editing, so the text it restores is always
// the one the user began with.
//
// SetActiveCell() from code ends an edit in progress (EditMode mode 0, no
// LeaveCell) and moves without LeaveCell; on an entry grid with the focus
// the new cell then starts editing, unless the cell was framed (FRAMED CELL
// above).

#include "screenkit/SpreadHost.h"
#include "screenkit/SpreadModel.h"

#include <QPointer>
#include <QTableView>

#include <memory>
#include <vector>

class QLabel;
class SpreadDelegate;
class SpreadEntry;

// SpreadHost is what the grid's own helpers call it back through (some of
// its routines are public ones below); where Enter sends the cursor
// (SpreadGrid::EnterAction) is declared there.
class SpreadGrid : public QTableView, public SpreadHost
{
    Q_OBJECT

public:
    // Normal: cells; RowMode: clicking selects whole rows (read-only lists).
    enum class OperationMode { Normal = 0, RowMode = 2 };

    explicit SpreadGrid(QWidget *parent = nullptr);
    ~SpreadGrid() override;

    SpreadModel *spreadModel() const final { return m_model; }

    // --- size -----------------------------------------------------------------
    int MaxRows() const;
    void SetMaxRows(int rows);
    int MaxCols() const;
    void SetMaxCols(int cols);
    // The last row that holds data; 0 when none.
    int DataRowCnt() const;
    void InsertRows(int row, int count);
    void DeleteRows(int row, int count);

    // --- values -----------------------------------------------------------------
    QString GetText(int col, int row) const;          // raw value
    QString CellText(int col, int row) const;         // as shown
    void SetText(int col, int row, const QString &text);
    double GetFloat(int col, int row) const;          // 0 for an empty or non-numeric cell; NaN for a formula that gives no figure
    bool SetFormula(int col, int row, const QString &formula);
    QString Formula(int col, int row) const;
    void Recalc();
    int ComboCurSel(int col, int row) const;          // -1 when nothing is chosen
    bool IsChecked(int col, int row) const;
    // Fills a block in one step (rows[i][j] to column firstCol + j, row
    // firstRow + i), growing MaxRows and MaxCols as needed.
    void SetBlock(int firstCol, int firstRow, const QList<QStringList> &rows);

    // --- the journal of an action -------------------------------------------------
    // Between OpenJournal() and CloseJournal() or UndoJournal() the grid
    // keeps what its rows held, whoever writes them (SpreadModel's
    // journal): UndoJournal() puts every row back as it was at
    // OpenJournal() - the cells written, the rows added and removed - and
    // an edit open meanwhile starts again from its cell's text, or is
    // dropped when rows came or went.
    void OpenJournal();
    void CloseJournal();
    void UndoJournal();

    // --- cell types ---------------------------------------------------------------
    void SetCellType(int col, int row, const SpreadCellFormat &format);
    SpreadCellFormat CellFormat(int col, int row) const;
    SpreadCellType CellType(int col, int row) const;
    void SetTextCell(int col, int row);
    void SetStaticCell(int col, int row);
    void SetNumberCell(int col, int row, int decimals, bool separator, double min = -1e15, double max = 1e15);
    void SetCurrencyCell(int col, int row, int decimals = 0, double min = -999999999999.0,
                         double max = 999999999999.0);
    void SetComboCell(int col, int row, const QStringList &items);
    void SetCheckCell(int col, int row);
    void SetDateCell(int col, int row);

    // --- attributes -------------------------------------------------------------
    void Lock(int col, int row, bool locked);
    bool IsLocked(int col, int row) const;
    void SetBackColor(int col, int row, const QColor &color);
    void SetBlockBackColor(int col, int row, int col2, int row2, const QColor &color);
    QColor BackColor(int col, int row) const;
    void SetForeColor(int col, int row, const QColor &color);
    QColor ForeColor(int col, int row) const;
    void SetBold(int col, int row, bool bold);
    bool IsBold(int col, int row) const;
    // Points. (-1, -1) is the grid's own font, row 0 the header row.
    void SetFontSize(int col, int row, double points);
    double FontSize(int col, int row) const;
    void SetHAlign(int col, int row, Qt::Alignment align);
    void SetVAlign(int col, int row, Qt::Alignment align);
    void SetOddEvenRowColor(const QColor &oddBack, const QColor &oddFore, const QColor &evenBack,
                            const QColor &evenFore);
    void SetSelBackColor(const QColor &color);
    QColor SelBackColor() const;
    // The colour of the area below and beside the cells.
    void SetGrayAreaBackColor(const QColor &color);
    QColor GrayAreaBackColor() const;

    // --- columns and rows ---------------------------------------------------------
    // Widths in the grid's character units (one unit = 8 pixels, plus 4).
    void SetColWidth(int col, double width);
    double ColWidth(int col) const;
    void SetColWidthPixels(int col, int pixels);
    int ColWidthPixels(int col) const;
    void SetColHidden(int col, bool hidden);
    bool IsColHidden(int col) const final;
    void SetColID(int col, const QString &id);
    QString ColID(int col) const;
    void SetColMerge(int col, SpreadMerge merge);
    SpreadMerge ColMerge(int col) const;
    // Whether a cell is drawn as part of the merged cell above or below it.
    bool IsMergedWithAbove(int col, int row) const;
    bool IsMergedWithBelow(int col, int row) const;
    // Row heights in points: row -1 all rows, 0 the column-header row.
    void SetRowHeight(int row, double height);
    double RowHeight(int row) const;
    // The row headers (column 0, "No") are as wide as asked
    // (SetColWidthPixels(0, ...)), but never narrower than the corner's
    // text or the row number of the last row: a number of any length shows
    // whole. RowHeadersResized tells when their width changed.
    void SetRowHeadersShow(bool show);
    bool RowHeadersShow() const;
    void SetColHeadersShow(bool show);
    bool ColHeadersShow() const;

    // --- cursor and behaviour ---------------------------------------------------------
    int ActiveCol() const final { return m_activeCol; }
    int ActiveRow() const final { return m_activeRow; }
    // (0, 0): no active cell.
    void SetActiveCell(int col, int row);
    // Scrolls so the cell is shown: position 0-2 at the top, 3-5 in the
    // middle, 6-8 at the bottom of the view; any other value as near as it gets.
    void ShowCell(int col, int row, int position);
    // The cursor moving up or down its own column leaves the grid scrolled
    // across as it is: what the user sees to the left stays in sight (a
    // picker's codes and names, while its cursor lies in a column past the
    // grid's right edge). A move to another column scrolls to it as ever.
    void SetRowMovesKeepAcross(bool keep) { m_rowMovesKeepAcross = keep; }
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // The grid control's EditMode property: a cell is being edited.
    bool IsEditing() const;
    // The cell's text as the user sees it: while an edit is open on it, what
    // stands in its editor (typed and not yet ended, an input method's
    // composition included); otherwise its value (GetText).
    QString EditText(int col, int row) const;
    // Ends an edit in progress as leaving the cell does, without moving: the
    // typed value is taken (or refused, as the cell's type refuses it), then
    // EditMode mode 0; an entry grid with the focus then edits the active
    // cell again. Nothing while a handler of the grid runs. True when an edit
    // was ended. A window's key (a function key) calls it before it acts on
    // the line.
    bool EndEdit() final;
    // A window's function key ends the edit in progress before the window
    // sees the key, and ending it can move the cursor (a typed line is
    // stored, the entry row moves down). The row the cursor was on when the
    // key came stays known until the window has acted on the key, so that it
    // acts on that line, also when ending the edit asked a question or
    // opened a dialog first (a product registered on the spot); without a
    // key, the active row.
    void EndEditForKey() final;
    void ForgetKeyRow() final;
    int RowBeforeKey() const;
    // Ends an open edit (the typed value goes into the cell) and leaves the
    // active cell without an editor, also when the focus comes back to the
    // grid, until typing, F2, a click or a move opens one: a grid that comes
    // back from a dialog does not hold its cell's text up for replacing.
    void RestCell();
    void SetEditModePermanent(bool permanent);
    bool EditModePermanent() const final { return m_permanent; }
    void SetEditModeReplace(bool replace) { m_replace = replace; }
    bool EditModeReplace() const final { return m_replace; }
    void SetEditEnterAction(EnterAction action) { m_enterAction = action; }
    EnterAction EditEnterAction() const final { return m_enterAction; }
    void SetOperationMode(OperationMode mode);
    OperationMode GetOperationMode() const { return m_operationMode; }
    // A click on a column header sorts the rows by it (every other click
    // reverses the order).
    void SetUserColActionSort(bool sort) { m_userSort = sort; }
    bool UserColActionSort() const { return m_userSort; }
    // The last row (an entry grid's entry row) stays out of a header sort,
    // last and as it is (what is typed there, the row itself).
    void SetUserSortKeepsLastRow(bool keep) { m_userSortKeepsLastRow = keep; }
    // See SpreadModel::searchCol.
    int SearchCol(int col, int afterRow, int lastRow, const QString &text, bool partial,
                  bool caseSensitive = false) const;
    // Off: the grid stops drawing and every change is taken in one step when
    // it is switched on again.
    void SetReDraw(bool redraw);
    bool ReDraw() const { return !m_redrawOff; }
    // The move being reported (LeaveCell) comes from a click on the cell
    // moved to, not from a key.
    bool MoveByMouse() const;
    // Gives the grid a key as if the user pressed it, once the current event
    // is done (an EditMode handler that wants the cell left at once sends
    // Qt::Key_Return).
    void SendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Only an editable text or date cell takes composed text.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void KeyDown(int &key, Qt::KeyboardModifiers modifiers);
    void KeyPress(int &keyAscii);
    void EditMode(int col, int row, int mode, bool changeMade);
    void Change(int col, int row);
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel);
    void ButtonClicked(int col, int row, int buttonDown);
    void ComboSelChange(int col, int row);
    void ComboCloseUp(int col, int row, bool selChanged);
    void Click(int col, int row);
    void DblClick(int col, int row);
    void RightClick(int col, int row);
    void ColWidthChange(int col1, int col2);
    void BeforeUserSort(int col, bool &cancel);
    void AfterUserSort(int col);
    void FormulaChanged(int col, int row);
    void RowHeadersResized(int pixels);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // SpreadHost: what only the entry object calls.
    QTableView &gridView() final { return *this; }
    bool validCell(int col, int row) const final;
    bool editableCell(int col, int row) const final;
    bool hasFocusWithin() const final;
    QModelIndex indexOf(int col, int row) const final;
    void setActiveInternal(int col, int row) final;
    void reportKeyDown(int &key, Qt::KeyboardModifiers modifiers) final { emit KeyDown(key, modifiers); }
    void reportKeyPress(int &keyAscii) final { emit KeyPress(keyAscii); }
    void reportEditMode(int col, int row, int mode, bool changeMade) final
    {
        emit EditMode(col, row, mode, changeMade);
    }
    void reportChange(int col, int row) final { emit Change(col, row); }
    void reportLeaveCell(int col, int row, int newCol, int newRow, bool &cancel) final
    {
        emit LeaveCell(col, row, newCol, newRow, cancel);
    }
    void reportButtonClicked(int col, int row, int buttonDown) final { emit ButtonClicked(col, row, buttonDown); }
    void reportComboSelChange(int col, int row) final { emit ComboSelChange(col, row); }
    void reportComboCloseUp(int col, int row, bool selChanged) final { emit ComboCloseUp(col, row, selChanged); }
    void reportClick(int col, int row) final { emit Click(col, row); }
    void reportDblClick(int col, int row) final { emit DblClick(col, row); }
    void reportRightClick(int col, int row) final { emit RightClick(col, row); }

    void onStructureChanged();
    void reapplyLayout();
    void onHeaderClicked(int section);
    void onSectionResized(int section, int oldSize, int newSize);
    void updateCorner();
    // Sets the row headers' width: the width asked for, widened for the
    // corner's text and the last row's number.
    void fitRowHeaders();
    int unitsToPixels(double units) const;

    SpreadModel *m_model = nullptr;
    SpreadDelegate *m_delegate = nullptr;
    QLabel *m_corner = nullptr;
    // Editing: the editors, the cell being edited, the running event
    // sequence and the keys that wait for its end.
    std::unique_ptr<SpreadEntry> m_entry;

    int m_activeCol = 0;
    int m_activeRow = 0;
    bool m_noActive = false;
    bool m_rowMovesKeepAcross = false;
    bool m_holdAcross = false;   // the cursor moves along its column now

    bool m_permanent = false;
    bool m_replace = true;
    EnterAction m_enterAction = EnterAction::None;
    OperationMode m_operationMode = OperationMode::Normal;
    bool m_userSort = false;
    bool m_userSortKeepsLastRow = false;
    int m_sortCol = 0;
    bool m_sortAscending = true;
    bool m_redrawOff = false;

    struct ColView {
        int widthPx = -1;     // -1: the default width
        bool hidden = false;
    };
    std::vector<ColView> m_colView;      // index = column
    bool m_applyingLayout = false;
    int m_resizedFirst = 0;
    int m_resizedLast = 0;
    bool m_headerPressed = false;
    double m_defaultRowHeight = 0;       // points; 0: not set
    double m_headerRowHeight = 0;
    int m_rowHeadersAsked = -1;          // pixels; -1: none asked for
};
