#pragma once

// The purchase lines that the purchase window lists: a date range and
// optionally one supplier, in date and number order. Each row holds the
// window's eleven columns in the order of fieldNames(), which are also the
// names of the 매입 columns a cell edit writes (the supplier's and the
// product's names come from the joined tables).

#include "records/ListQuery.h"

#include <QString>
#include <QStringList>

struct PurchaseListFilter {
    QString fromDate;     // "YYYY-MM-DD", inclusive
    QString toDate;
    int supplier = -1;    // <= 0: every supplier
    int line = 0;         // > 0: this one line, whatever the rest says
};

class PurchaseListQuery
{
public:
    static const QStringList &fieldNames();
    static ListQuery query(const PurchaseListFilter &filter);
};
