/*
 * Finds where a customer receipt starts in the sales grid and gathers its lines from there,
 * reading cells only through the raw and shown GridText readers; ChooseReceiptStart gives the
 * first row that CollectReceiptLines then reads.
 */
#include "counter/ReceiptLines.h"

#include "counter/SalesColumns.h"
#include "records/ListQuery.h"

namespace {

// A row's customer code as a number; 0 for a row without one.
int clientCodeOf(const GridText &raw, int row)
{
    return int(NumericTextValue(raw(SalesCol::ClientCode, row)));
}

} // namespace

ReceiptStart ChooseReceiptStart(int rowCount, int activeRow, const GridText &raw)
{
    ReceiptStart start;
    // A grid with only its entry row, or a cursor outside it, keeps the default status
    // NothingToPrint.
    if (rowCount <= 1 || activeRow < 1 || activeRow > rowCount)
        return start;
    if (activeRow == rowCount) {
        int row = activeRow - 1;
        // Example: rows 1–3 have code 7, row 4 is a subtotal, row 5 is the entry row; the walk
        // stops at 3, then climbs to row 1.
        while (row >= 1 && clientCodeOf(raw, row) == 0)
            --row;
        if (row < 1)
            return start;
        const int code = clientCodeOf(raw, row);
        while (row > 1 && clientCodeOf(raw, row - 1) == code)
            --row;
        start.status = ReceiptStart::Ok;
        start.firstRow = row;
        start.fromEntryRow = true;
        return start;
    }
    if (NumericTextValue(raw(SalesCol::SaleCode, activeRow)) == 0) {
        start.status = ReceiptStart::NotALine;
        return start;
    }
    start.status = ReceiptStart::Ok;
    start.firstRow = activeRow;
    return start;
}

ReceiptLines CollectReceiptLines(int rowCount, int firstRow, const GridText &raw, const GridText &shown)
{
    ReceiptLines result;
    // The entry row (rowCount) is never a start, so the result stays empty with a zero total.
    if (firstRow < 1 || firstRow >= rowCount)
        return result;
    result.clientCode = clientCodeOf(raw, firstRow);
    for (int row = firstRow; row < rowCount && clientCodeOf(raw, row) == result.clientCode; ++row) {
        result.lines << ReceiptLine{raw(SalesCol::ProductName, row), shown(SalesCol::Quantity, row),
                                    shown(SalesCol::Price, row), shown(SalesCol::Total, row)};
        // A total that does not parse adds nothing.
        result.total += Money::parse(raw(SalesCol::Total, row)).value_or(Money());
    }
    return result;
}
