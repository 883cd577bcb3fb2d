/*
 * Sets up the grids of the list windows: a combo filled with the column headers, a search that
 * moves to the matching cell, and the cell type of a column filled from a field. The type routines
 * hand the formatting to the modSpread60 helpers (SetNumberCol, SetCurrencyCol) and to
 * SpreadGrid's number and combo cells, and they record the field name as the column ID. The
 * combo's item index and FindInSpread's colPosition use the same numbering, one less than the
 * column. The file keeps no state of its own.
 */
#include "screenkit/modSpreadCols.h"

#include "records/ComboSources.h"
#include "records/modCommonData.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

void FillComboFromSpread(QComboBox *combo, SpreadGrid *grid, int listIndex)
{
    if (!combo || !grid)
        return;
    combo->clear();
    // Row 0 is the header row, so each item is a column title.
    for (int col = 1; col <= grid->MaxCols(); ++col)
        combo->addItem(GetCellText(grid, col, 0));
    // An index outside the list selects nothing (-1); for example, listIndex 5 with three columns.
    combo->setCurrentIndex(listIndex >= 0 && listIndex < combo->count() ? listIndex : -1);
}

void FindInSpread(SpreadGrid *grid, int colPosition, const QString &text, int afterRow, bool partial)
{
    if (!grid)
        return;
    if (text.isEmpty()) {
        grid->setFocus();
        return;
    }
    const int col = colPosition + 1;
    // The search runs from afterRow to MaxRows, and any result below 1 is taken as no match.
    const int row = grid->SearchCol(col, afterRow, grid->MaxRows(), text, partial);
    if (row < 1) {
        MsgInfo(u"조건에 맞는 자료를 검색하지 못했습니다."_s);
        return;
    }
    grid->ShowCell(1, row, 2);
    grid->SetActiveCell(col, row);
    if (grid->isVisible())
        grid->setFocus();
}

void SetDecimalCol(SpreadGrid *grid, int col, bool quantity)
{
    if (!grid)
        return;
    // Row -1 formats the whole column.
    grid->SetNumberCell(col, -1, quantity ? g_iQtyDecPlaces : g_iPriceDecPlaces, true);
}

void SetSpreadColType(SpreadGrid *grid, int col, const QString &fieldName, int typeCode)
{
    if (!grid)
        return;
    switch (typeCode) {
    case DaoField::Integer:
    case DaoField::Long:
        SetNumberCol(grid, col, false);
        break;
    case DaoField::Currency:
        SetCurrencyCol(grid, col, false);
        break;
    case DaoField::Single:
    case DaoField::Double:
        // The name "재고" or "수량" is checked first, so a name that has both "수량" and "단가" gets the
        // quantity places.
        if (fieldName.contains(u"재고"_s) || fieldName.contains(u"수량"_s))
            SetDecimalCol(grid, col, true);
        else if (fieldName.contains(u"단가"_s))
            SetDecimalCol(grid, col, false);
        else
            MsgInfo(u"코딩누락"_s);
        break;
    case DaoField::Boolean:
    case DaoField::Text:
        break;
    default:
        MsgBox(u"정의되지 않은 TYPE: "_s + QString::number(typeCode), vbOKOnly);
        break;
    }
    // This runs for every type code, the unknown ones included.
    grid->SetColID(col, fieldName);
}

void SetSaleTypeCol(SpreadGrid *grid, int col, const QString &fieldName)
{
    if (!grid)
        return;
    grid->SetColID(col, fieldName);
    QStringList names;
    // Categories that could not be read whole (told by the read) are no
    // list to choose from.
    const auto rows = ComboSources::ReadRows(SaleTypeQuery(), {});
    // A failed read gives an empty list, so the column becomes a drop-down with no items.
    for (const ComboSources::Row &row : rows.value_or(QList<ComboSources::Row>{}))
        names << row.name;
    grid->SetComboCell(col, -1, names);
}
