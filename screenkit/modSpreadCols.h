#pragma once

// Grid routines of the list windows and of grids filled from a query: the
// search-column chooser and the find-next search, and the cell types that a
// column gets from its field (whole numbers, money, quantities and unit
// prices with the shop's decimal places, the sale-category list).

#include <QString>

class QComboBox;
class SpreadGrid;

// DAO field type codes, as SetSpreadColType takes them (in a namespace of
// their own: the upgrade module has a smaller enum with the same names).
namespace DaoField {
enum : int {
    Boolean = 1,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    Memo = 12,
};
}

// Fills the combo with the header texts of every column (hidden ones too),
// in column order, and selects listIndex: item k stands for column k + 1.
void FillComboFromSpread(QComboBox *combo, SpreadGrid *grid, int listIndex);

// Searches column colPosition + 1 below afterRow for the text (partial: the
// cell contains it; else the whole cell equals it, letter case ignored).
// Found: the row is scrolled into view, the cell becomes the active cell
// and the grid takes the focus when visible. Not found: "조건에 맞는 자료를
// 검색하지 못했습니다." and nothing moves. An empty text only focuses the grid.
void FindInSpread(SpreadGrid *grid, int colPosition, const QString &text, int afterRow, bool partial);

// Number cells with thousands separators and g_iQtyDecPlaces (quantity) or
// g_iPriceDecPlaces decimals for the whole column.
void SetDecimalCol(SpreadGrid *grid, int col, bool quantity);

// The cell type of a column filled from a field of the given DAO type, and
// the field name as the column's identifier. Floating-point fields need
// "재고", "수량" or "단가" in their name ("코딩누락" otherwise); an unknown
// type is reported as "정의되지 않은 TYPE: <code>".
void SetSpreadColType(SpreadGrid *grid, int col, const QString &fieldName, int typeCode);

// The column becomes a drop-down list of the sale-category names in code
// order (so a cell's list position is the category code), identified by
// the field name.
void SetSaleTypeCol(SpreadGrid *grid, int col, const QString &fieldName);
