#pragma once

// Private to the grid: its entry state machine. How keys, clicks and focus
// changes become moves and edits, and the order of the events that report
// them (see "ORDER", "ENTRY GRIDS" and "RE-ENTRANCY" in SpreadGrid.h). The
// grid owns one and passes it its keys, input-method text, mouse presses
// and focus; the grid's face (model, columns, layout, colours, sort) tells
// it when rows or cells it may be editing change. It calls the grid back
// through SpreadHost. Windows use SpreadGrid.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QColor;
class QFocusEvent;
class QFont;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QWidget;
class QTableView;
class KeysWaitForWindow;
class SpreadComboEditor;
class SpreadHost;
class SpreadModel;

class SpreadEntry : public QObject
{
    Q_OBJECT

public:
    // Marks a running event sequence: while it lasts, new user moves wait.
    // Every signal of the grid that a handler may answer with a dialog or a
    // move is emitted inside one.
    class Busy
    {
    public:
        explicit Busy(SpreadEntry &entry);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        QPointer<SpreadEntry> m_entry;
    };

    // Makes the cell editors (children of the grid's viewport).
    explicit SpreadEntry(SpreadHost &grid);
    ~SpreadEntry() override;

    // --- state ----------------------------------------------------------------------------
    bool isBusy() const { return m_busy > 0; }
    bool isEditing() const { return m_cell == CellState::Editing || m_cell == CellState::EditingToFrame; }
    bool moveByMouse() const { return m_mouseMove; }
    // See SpreadGrid::EditText.
    QString editText(int col, int row) const;
    // The active cell takes an input method's composed text: an editable
    // text or date cell (not a number, check or combo cell).
    bool takesComposition() const;
    // While an editor is open and the grid holds the keyboard (an edit an
    // input method started), the editor's answer to the input method's
    // query; an invalid value otherwise.
    QVariant composingQuery(Qt::InputMethodQuery query) const;

    // --- what the grid's window and code ask for ------------------------------------------
    // See SpreadGrid::EndEdit, EndEditForKey, ForgetKeyRow, RowBeforeKey.
    bool endEditNow();
    void endEditForKey();
    void forgetKeyRow() { m_keyRow = 0; }
    int rowBeforeKey() const;
    // The code places the cursor on (col, row), or on no cell with (0, 0):
    // an edit on another cell ends; a running sequence sees the placement.
    void cursorPlaced(int col, int row);
    // How often the code has placed the cursor so far: a handler placed it
    // when the number moved on while it ran.
    quint64 placements() const { return m_placements; }
    // Ends the edit: the typed value goes into the cell, then EditMode mode
    // 0. Call it inside a Busy.
    bool endEdit(bool commit);
    // Ends an open edit, the typed value going in, as a sequence of its own;
    // false when a handler did away with the grid meanwhile.
    bool endOpenEdit();
    // Starts editing the active cell of an entry grid that has the focus.
    void settle();
    // See SpreadGrid::RestCell.
    void rest();

    // --- what the grid's face tells ---------------------------------------------------------
    // The program wrote the cell: an edit open on it starts again from it.
    void cellWritten(int col, int row);
    // The program wrote any cell: likewise, wherever the edit is.
    void cellsWritten();
    // Rows from `row` down have moved: an edit open there is dropped
    // without events.
    void rowsMoved(int row);
    // The rows after `lastRow` are gone: likewise.
    void rowsCutAfter(int lastRow);
    // The cells changed shape: an edit whose cell is gone ends without a
    // value (EditMode mode 0, no change).
    void cellsChanged();
    // The cell's place on the screen may have changed.
    void positionEditor();
    void setEditorFont(const QFont &font);
    void setLineEditorBase(const QColor &color);

    // --- events the grid passes on; true when used here -------------------------------------
    bool keyPress(QKeyEvent *event);
    // Composed text: it goes into the editor of the active cell (opened
    // for it when none is), never to the item view.
    void inputMethod(QInputMethodEvent *event);
    void mousePress(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    void mouseDoubleClick(QMouseEvent *event);
    void focusIn();
    void focusChanged(QWidget *old, QWidget *now);

protected:
    // The editors' keys reach the grid's key handling first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class EditStart { Select, KeepText, WithText };

    // The active cell as the entry sees it. Whether an editor is open, whether
    // one may open by itself (settle), and whether a reload dropped an open
    // edit since the code last placed the cursor combine into these states;
    // the steps below (and only they) move between them.
    enum class CellState {
        // No editor, none held off: an entry grid opens one when it settles.
        // After Esc nothing settles it until the focus or the cursor moves,
        // and then cellFramed() takes it for a cell the user framed.
        Open,
        // An editor is open on m_editCol/m_editRow.
        Editing,
        // No editor, and none opens by itself until the user asks (typing,
        // F2, a click) or moves: the user left the cell framed, or the code
        // asked for a rest.
        Framed,
        // No editor: an open edit was dropped as its rows went (a reload)
        // since the code last placed the cursor. It opens when it settles;
        // the next placement does not count it as framed, as it was open.
        Dropped,
        // A rest asked for after such a drop: the rest holds, but the next
        // placement with the keys in the grid opens the cell it places, as
        // the cell was open, not framed by the user.
        FramedAfterDrop,
        // An editor is open, and the cell stays framed once it ends: only
        // when the focus, coming back as the rest ended an edit, opened
        // another (see rest()).
        EditingToFrame,
    };

    void sequenceStarts();
    void sequenceEnds();
    bool handleKey(QKeyEvent *event);
    void passToEditor(QObject *editor, QKeyEvent *event);
    void deferKey(QKeyEvent *event);
    void deferComposition(QInputMethodEvent *event);
    void replayTyped();
    void navigateTo(int col, int row);
    void enterPressed();
    int stepCol(int col, int direction) const;
    int firstVisibleCol() const;
    int lastVisibleCol() const;
    int pageRows() const;

    bool beginEdit(EditStart start, const QString &typed = QString());
    void dropEdit();
    // The steps between the cell's states.
    void cellOpened();
    void cellClosed();
    void cellDropped();
    void cellRested();
    void cellPlacedByCode(bool withKeys);
    void cellLeftByUser();
    // No editor opens by itself on the cell (settle waits for the user).
    bool cellResting() const;
    void openEditor(EditStart start, const QString &typed);
    void closeEditor();
    void toggleCheck();
    void openComboList();
    void revertEdit();
    void settleLater();
    // The active cell is framed as the user left it (see cursorPlaced).
    bool cellFramed() const;
    void onComboActivated(int index);
    void onComboClosed();
    // A click on the line editor that selects its text whole while the
    // caret is not the user's (used here, the editor never sees it).
    bool clickKeepsWholeText(QEvent *event);

    SpreadHost &m_grid;
    QTableView &m_view;       // the grid as a widget
    SpreadModel *const m_model;

    // The editors, and the one open on the cell being edited.
    QLineEdit *m_lineEditor = nullptr;
    SpreadComboEditor *m_comboEditor = nullptr;
    QWidget *m_editor = nullptr;

    // The active cell's state, and the cell being edited.
    CellState m_cell = CellState::Open;
    int m_editCol = 0;
    int m_editRow = 0;
    QString m_editOrig;
    QString m_editPreedit;   // an input method's composition in the line editor
    bool m_composingInGrid = false;   // the edit being opened keeps the focus on the grid
    bool m_comboChosen = false;
    // The user has typed into the line editor, moved its caret with a key
    // or opened it with F2: a click places the caret (clickKeepsWholeText).
    bool m_caretByUser = false;
    bool m_clickKeptWhole = false;   // a click on it is held off (clickKeepsWholeText)

    // The running sequence and what waits for its end.
    int m_busy = 0;
    // Keys typed ahead wait while a sequence runs (see KeysAhead.h).
    std::unique_ptr<KeysWaitForWindow> m_keysWait;
    bool m_focusAtStart = false;
    bool m_awaitFocus = false;
    quint64 m_placements = 0;
    quint64 m_rests = 0;   // how often the code has asked for a rest
    int m_keyRow = 0;
    int m_settleDepth = 0;
    bool m_settlePending = false;
    bool m_internalFocus = false;
    // Keys and input-method text typed while a sequence ran, in order.
    std::vector<std::unique_ptr<QEvent>> m_pendingTyped;

    // The mouse.
    bool m_mouseMove = false;
    int m_pressCol = 0;
    int m_pressRow = 0;
    Qt::MouseButton m_pressButton = Qt::NoButton;
};
