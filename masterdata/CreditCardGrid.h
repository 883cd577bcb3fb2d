#pragma once

class CCreditCard;
class SpreadGrid;

// What the card list and the card picker share: the fee column's number
// cells and the row a saved card is written into.
namespace CreditCardGrid {
// Column 3 holds the fee rate as a decimal number.
void SetFeeColumn(SpreadGrid *grid);
void WriteRow(SpreadGrid *grid, int row, const CCreditCard &card);
}
