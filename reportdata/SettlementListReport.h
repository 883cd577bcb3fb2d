#pragma once

#include "records/Settlement.h"
#include "reportdata/ReportColumn.h"
#include "reportdata/ReportQuery.h"

#include <QString>
#include <QStringList>

// The lists of receipts from customers and payments to suppliers of a
// period: the columns and the query, with every value bound.
class SettlementListReport
{
public:
    struct Filter {
        QString from;       // "YYYY-MM-DD", both ends included, never swapped
        QString to;
        int party = 0;      // > 0: only this party
        int kind = -1;      // >= 0: only this kind
    };

    static SettlementListReport receipts();
    static SettlementListReport payments();

    const ReportColumns &columns() const { return m_columns; }
    // The kinds as the list names them: index = the stored kind.
    const QStringList &kinds() const { return m_kinds; }
    // The name of a stored kind; another number is shown as the number.
    QString kindName(int kind) const;
    ReportQuery query(const Filter &filter) const;

private:
    // Made only as one of the two lists above.
    SettlementListReport() = default;

    const Settlement::Table *m_side = nullptr;
    bool m_receipts = false;
    ReportColumns m_columns;
    QStringList m_kinds;
};
