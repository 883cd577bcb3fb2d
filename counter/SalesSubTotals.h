#pragma once

#include <QList>
#include <QStringList>

class SalesTotals;
class SpreadGrid;

// The orders of the sales grid and their figures. An order is the longest
// run of consecutive rows with the same customer code (column 3, an empty
// cell counting as 0); a "[소 계]" row and the entry row carry no code and
// so end a run. After an order of two or more lines stands a "[소 계]" row
// with the sums of quantity, discount, amount and points; the totals row
// shows the subtotal of the active row's order as "[주문소계: …]".
//
// Row arguments: -2 is the active row.
class SalesSubTotals
{
public:
    SalesSubTotals(SpreadGrid *list, SalesTotals &totals);

    // Inserts "[소 계]" rows from startRow down to the entry row, grouping
    // by customer code, or by date when byDate is set.
    void InsertSheetSubTotals(int startRow, bool byDate);

    // The same rows for a freshly loaded list, put into the loaded lines
    // before they fill the grid (row i of the list becomes grid row i + 1):
    // inserting rows one at a time into a filled grid of tens of thousands
    // of lines costs a pass over the whole grid per subtotal. Returns the
    // grid rows the "[소 계]" rows will stand on; MarkSubTotalRows gives
    // them their look once the grid holds them.
    static QList<int> AddSubTotalRows(QList<QStringList> &lines, bool byDate);
    void MarkSubTotalRows(const QList<int> &rows);

    // The first row of the order that holds the row.
    int GetOrderFirstRow(int row) const;

    // Shows the order subtotal of the row's order in the totals row.
    void DispCurSubTot(int row);

    // Brings the "[소 계]" row after the row's order and the order subtotal
    // up to date, or removes a "[소 계]" row that no longer closes a group.
    void DispSubTotUpdate(int row);

    // After the grid row of a deleted line has been removed: both the order
    // above the gap and the one now standing at it are brought up to date.
    void AfterRowRemoved(int removedRow);

private:
    void markSubTotalRow(int row);
    int resolveRow(int row) const;
    int codeAt(int row) const;

    SpreadGrid *m_list;
    SalesTotals &m_totals;
};
