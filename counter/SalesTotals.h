#pragma once

#include "frames/SumShowing.h"
#include "records/Money.h"

#include <QObject>

class SpreadGrid;

// Keeps the totals row spTotal in step with the sales grid spList: the
// hidden sums of row 1 (columns 21 to 24, subtotal rows included) and the
// totals of quantity, discount, amount and points without the "[소 계]"
// rows. Recompute() is the one place they are worked out; it runs after
// every change of the grid's cells or rows, at once when the counter's own
// code calls it and otherwise as soon as control returns to the event loop.
// A sum past the money's range shows no figure (its cells stay empty), and
// the user is told once, when the first sum shown cannot be held; again only
// after every sum shown was held once more.
class SalesTotals : public QObject
{
    Q_OBJECT
public:
    SalesTotals(SpreadGrid *list, SpreadGrid *total, QObject *parent = nullptr);

    void Recompute();

    // "[주문소계: 35,000]" in cell 9 of spTotal. Only the order routines
    // write it: a recompute of the column totals leaves it alone, so the
    // order just edited stays shown when the cursor moves on.
    void ShowOrderSubtotal(Money sum);

    // Whether a row of spList is a "[소 계]" row.
    static bool IsSubTotalRow(const SpreadGrid *list, int row);

private:
    void scheduleRecompute();
    void tellPastRange();

    SpreadGrid *m_list;
    SpreadGrid *m_total;
    bool m_pending = false;
    bool m_writing = false;
    bool m_totalsPast = false;   // a total or a subtotal row past the range
    bool m_orderPast = false;    // the order subtotal past the range
    SumWatch m_watch;
};
