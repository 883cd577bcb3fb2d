#pragma once

// The routines that give every grid the same look and behaviour: the
// standard design, the per-user row height and font size, the grid's
// right-click menu, the one-cell date boxes, the total row "[합 계]" and the
// subtotal rows "[소 계]", money and number columns, locking, colours,
// reading cells and deleting rows. They keep no state of their own apart
// from the two program-wide defaults g_dGridRowHeight and g_iGridFontSize.
//
// A column or row argument of -2 means the grid's active column or row.

#include "platform/GridCellRoles.h"

#include <QColor>
#include <QList>
#include <QString>

class QWidget;
class SpreadGrid;

inline constexpr int kActiveCell = -2;

// Fixed texts; the total and subtotal labels (kTotalLabel, kSubTotalLabel)
// are those by which a grid knows its total rows (GridCellRoles.h).
inline const QString kCornerHeader = QStringLiteral("No");

// Colours.
QColor GetLockedColor();      // RGB(225, 225, 225)
QColor GetOddRowColor();      // RGB(255, 255, 255)
QColor GetEvenRowColor();     // RGB(245, 245, 245)
QColor GetSelectionColor();   // RGB(254, 254, 186)
QColor GetTotalRowColor();    // RGB(224, 240, 224), also the empty area of a total grid
QColor GetSubTotalRowColor(); // RGB(224, 255, 224)
QColor GetDateBoxTextColor(); // RGB(0, 0, 255)

// The standard look and behaviour. Read-only: every cell locked, whole-row
// selection with rowMode. Editable: the active cell is always in edit mode,
// typing replaces its text and Enter moves to the next cell (rowMode is
// ignored and nothing is locked). Then header-click sort, the per-user font
// and row height, the selection colour, an emptied grid (clearRows), the
// alternating row colours and "No" in the corner when row headers show.
void CommonSpreadDesign(SpreadGrid *grid, bool readOnly, bool clearRows, bool sortByHeader, bool rowMode,
                        bool oddEvenColors);

// Applies g_iGridFontSize to every cell and g_dGridRowHeight to every row,
// then font size 10 and the height + 2 to the header row; nothing when
// either default is 0.
void ApplyGridFont(SpreadGrid *grid);
// Every cell at the font size, the header row back at size 10.
void SetSheetFontSize(SpreadGrid *grid, double size);
// Every row at the height, the header row 2 higher.
void SetSheetRowHeight(SpreadGrid *grid, double height);
void SetGridRowHeight(double height);
void SetGridFontSize(short size);

// A one-cell grid used as a date box: today as "YYYY-MM-DD" (the first of
// the month with firstOfMonth), size 10, bold, blue, left aligned, filling
// the control.
void InitDateSpread(SpreadGrid *grid, bool firstOfMonth);

// A one-row total grid under a list grid: the list's columns, widths and
// hidden columns, read-only, "[합 계]" in labelCol of row 1, the total colour.
// The bar shows its row, not column titles, and scrolls sideways with the
// list, so each sum stays under its column.
void InitTotalSpread(SpreadGrid *totalGrid, SpreadGrid *listGrid, int labelCol);

// Widens the column, set up with its title and its column ID (the field
// name), so that neither its title nor a date (field names with "일자" or
// "날짜"), a time ("시간") or a telephone number (a field or a title with
// "전화", as long as kLongestTelText) in the grid's font is shown cut,
// whatever the fonts of the screen. A column narrower by design grows; none
// shrinks.
void KeepColumnTextsWhole(SpreadGrid *grid, int col);

// The widest telephone number the program writes: a box of telephone
// number takes 14 characters, which FormatTelNo groups as area code,
// exchange and the last four digits.
inline constexpr char16_t kLongestTelText[] = u"000-00000-0000";

// The height a one-row total bar needs to show its whole row (at least the
// design height given), in pixels, for the windows that place it.
int TotalBarHeight(const SpreadGrid *totalGrid, int designHeight);

// Appends the locked total row "[합 계]" in labelCol, bold with bold.
void AddTotalRow(SpreadGrid *grid, int labelCol, bool bold);
// The sum of every row above the last row, as "SUM(R1C<n>:R<m>C<n>)" in the
// last row of column col.
void SetSumFormula(SpreadGrid *grid, int col);

// Inserts a locked "[소 계]" row after every group of two or more
// consecutive rows with the same key, with the group's sums. Arguments in
// the order the windows give them:
//   keyCol       the column whose text is the key (with twoKeys the text of
//                keyCol - 1 followed by that of keyCol)
//   sumCols      the columns to sum; indexes 0 to lastIndex are used
//   labelCol     receives "[소 계]"
//   carryCol1/2  when > 0, copied into the subtotal row from the group's last row
//   startRow     the first row of the list
//   hasTotalRow  the last row is a total row: its formulas become the values
//                they showed, so inserted rows are not counted in it
//   endRow       the scan stops before it; 0 means MaxRows
//   writeKey     the subtotal row gets the key text in keyCol (and, when
//                keyCarryCol is not 0, that column copied from the row above)
//   bold         subtotal rows are bold
// Nothing happens when the grid has fewer than 3 data rows.
void InsertSubTotal(SpreadGrid *grid, int keyCol, const QList<int> &sumCols, short lastIndex, int labelCol,
                    int carryCol1, int startRow, bool hasTotalRow, int endRow = 0, bool twoKeys = false,
                    int carryCol2 = 0, bool writeKey = false, int keyCarryCol = 0, bool bold = false);

// Money column: -999,999,999,999 to 999,999,999,999, no symbol, no
// decimals, thousands separators.
void SetCurrencyCol(SpreadGrid *grid, int col, bool centreVertically = false);
// Whole-number column (no decimals).
void SetNumberCol(SpreadGrid *grid, int col, bool centreVertically = false);
void LockCol(SpreadGrid *grid, int col, bool lockedColor);
void LockRow(SpreadGrid *grid, int row);
void SetBlockBackColor(SpreadGrid *grid, int col, int row, int col2, int row2, const QColor &color);

// The cell's raw value (numbers in plain form, so callers read numbers from
// it); "" for a cell without text.
QString GetCellText(SpreadGrid *grid, int col, int row);
// The cell's text as it shows (with the column's number format).
QString GetCellTextAt(SpreadGrid *grid, int col, int row);

// Deletes one row (-2: the active row); with shrink MaxRows becomes
// DataRowCnt; with showMessage the self-closing "자료를 삭제하였습니다."
// for 500 ms.
void DeleteSpreadRow(SpreadGrid *grid, int row, bool showMessage, bool shrink);
