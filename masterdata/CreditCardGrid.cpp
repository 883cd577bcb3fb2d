/*
 * Keeps the card list and the card picker alike: both use the same fee-column number cells and
 * write a saved card's fields into columns 1–4 in the same way.
 */
#include "masterdata/CreditCardGrid.h"

#include "records/CCreditCard.h"
#include "screenkit/SpreadGrid.h"

using namespace Qt::StringLiterals;

void CreditCardGrid::SetFeeColumn(SpreadGrid *grid)
{
    grid->SetNumberCell(3, -1, 2, false);
}

void CreditCardGrid::WriteRow(SpreadGrid *grid, int row, const CCreditCard &card)
{
    grid->SetText(1, row, QString::number(card.fldCode()));
    grid->SetText(2, row, card.fldName());
    // 'g' with 15 significant digits writes the fee without trailing zeros.
    grid->SetText(3, row, QString::number(card.fldCharge(), 'g', 15));
    grid->SetText(4, row, card.fldMemo());
}
