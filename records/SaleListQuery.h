#pragma once

// The sale lines that the sales counter lists: one period (and optionally
// one customer and one sale category) or every line of one customer, with
// the customer's address and telephone numbers and the product and staff
// names, in the counter's order (date, time, address, customer, line).
//
// Each row comes as the texts of the counter's first twenty grid columns,
// in the order of fieldNames(): numbers in plain form, money as whole
// amounts read through Money, Booleans "1"/"0", Null as "".

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct SaleListFilter {
    // > 0: every line of this customer, whatever the date; the other fields
    // play no part.
    int customerOnly = 0;
    QString fromDate;        // "YYYY-MM-DD"
    QString toDate;
    // The customer chosen in the filter bar; <= 0: every customer.
    int customer = -1;
    // The sale category's code; < 0: every category.
    int saleType = -1;
    // > 0: this one line, as it is stored; the other fields play no part.
    int line = 0;
};

class SaleListQuery
{
public:
    // The column identifiers, in row order: the 매출 column names, and for
    // the joined columns the name the counter gives them.
    static const QStringList &fieldNames();

    // The statement and its values for a filter.
    static QString sql(const SaleListFilter &filter, QVariantList &params);

    // Reads the rows. False when the query could not be opened (the user
    // has been told); rows is then empty.
    static bool load(const QSqlDatabase &cn, const SaleListFilter &filter, QList<QStringList> &rows);
};
