#pragma once

#include "counter/SalesSubTotals.h"
#include "counter/SalesTotals.h"

#include <QObject>

class SpreadGrid;
struct SaleListFilter;
struct SalesWindowState;

// The sales grid spList and its totals row spTotal: the column layout, the
// load of a period or a customer, the blank entry row at the end, the user
// sort, the column widths and the row readers that the other parts of the
// counter use. It owns the totals and the order subtotals of the grid.
class SalesSheet : public QObject
{
    Q_OBJECT
public:
    SalesSheet(SalesWindowState &state, SpreadGrid *list, SpreadGrid *total, QWidget *window);

    SalesTotals &totals() { return m_totals; }
    SalesSubTotals &subTotals() { return m_subTotals; }

    // Once, while the window loads.
    void InitSheet();

    // Replaces the whole grid with the lines of the filter; grouped by date
    // when it lists one customer, else by customer. False when the query
    // could not be opened: the grid is then empty, without an entry row.
    bool RefreshSheet(const SaleListFilter &filter);

    // Appends the blank entry row, dated m_sLastDate.
    void AddBlankRow();

    // Removes the grid row of a line already deleted from the database and
    // brings the orders around it up to date.
    void RemoveLine(int row);

    // Shows the line of a row as it is stored now (another workstation
    // changed it), or removes the row when the line is gone.
    void ShowStoredLine(int row, bool gone);

    // Column 3 and column 1 of a row (-2: the active row) as whole numbers;
    // 0 when the grid has no rows.
    int GetRowClientCode(int row) const;
    int GetRowSaleCode(int row) const;

    // The entry row's number.
    int EntryRow() const;

private:
    void setColumnTypes();
    void FormatSumColumns();
    void beforeUserSort(int col, bool &cancel);
    void afterUserSort(int col);
    void colWidthChanged(int col1, int col2);
    void currentRowChanged(int row);
    int rowOf(int row) const;

    SalesWindowState &m_state;
    SpreadGrid *m_list;
    SpreadGrid *m_total;
    QWidget *m_window;
    SalesTotals m_totals;
    SalesSubTotals m_subTotals;
    bool m_byDate = false;
};
