#pragma once

// What a grid gives the objects it makes to serve it: its entry object
// (SpreadEntry: keys, clicks, focus and edits) and the rule that ends a
// grid's edit before a window's function key (GridFunctionKeys). They call
// the grid back through these routines alone, so they need neither the
// grid's header nor its friendship; SpreadGrid implements them (its header
// tells what each public one means). Windows use SpreadGrid, not this.

#include <Qt>

class QModelIndex;
class QTableView;
class SpreadModel;

class SpreadHost
{
public:
    // Where Enter sends the cursor (the numbers of the grid control's property).
    enum class EnterAction { None = 0, Up = 1, Down = 2, Left = 3, Right = 4, Next = 5, Previous = 6, NextRow = 8 };

    // --- the grid as a widget, and its data ----------------------------------------------------
    virtual QTableView &gridView() = 0;
    virtual SpreadModel *spreadModel() const = 0;

    // --- the cursor and the edit settings --------------------------------------------------------
    virtual int ActiveCol() const = 0;
    virtual int ActiveRow() const = 0;
    virtual bool IsColHidden(int col) const = 0;
    virtual bool EditModePermanent() const = 0;
    virtual bool EditModeReplace() const = 0;
    virtual EnterAction EditEnterAction() const = 0;
    // A cell of the sheet (not a header); one the user may edit (not
    // locked, not static, not in a hidden column).
    virtual bool validCell(int col, int row) const = 0;
    virtual bool editableCell(int col, int row) const = 0;
    // The focus is on the grid or on a widget inside it (a cell editor).
    virtual bool hasFocusWithin() const = 0;
    virtual QModelIndex indexOf(int col, int row) const = 0;
    // Places the cursor on the cell, reporting nothing.
    virtual void setActiveInternal(int col, int row) = 0;

    // --- a window's function key (see SpreadGrid::EndEdit and EndEditForKey) ---------------------
    virtual bool EndEdit() = 0;
    virtual void EndEditForKey() = 0;
    virtual void ForgetKeyRow() = 0;

    // --- the events the entry reports: each emits the grid's signal of the same name -------------
    virtual void reportKeyDown(int &key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void reportKeyPress(int &keyAscii) = 0;
    virtual void reportEditMode(int col, int row, int mode, bool changeMade) = 0;
    virtual void reportChange(int col, int row) = 0;
    virtual void reportLeaveCell(int col, int row, int newCol, int newRow, bool &cancel) = 0;
    virtual void reportButtonClicked(int col, int row, int buttonDown) = 0;
    virtual void reportComboSelChange(int col, int row) = 0;
    virtual void reportComboCloseUp(int col, int row, bool selChanged) = 0;
    virtual void reportClick(int col, int row) = 0;
    virtual void reportDblClick(int col, int row) = 0;
    virtual void reportRightClick(int col, int row) = 0;

protected:
    virtual ~SpreadHost() = default;
};
