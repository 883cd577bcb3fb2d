#pragma once

#include "records/Money.h"
#include "reportdata/ReportRows.h"

#include <vector>

// The rows of one ledger build in the display order, as the work table
// holds them.
class LedgerRows : public ReportRows
{
public:
    qsizetype size() const override { return qsizetype(m_rows.size()); }
    // The row's values in the columns of LedgerReport::readQuery, of the
    // types that read gives.
    void values(qsizetype row, QVariantList &out) const override;

private:
    friend class LedgerReport;
    struct Row {
        qint64 party;
        int name;       // texts, each once
        int date;
        int item;
        double quantity;
        double price;
        Money gross;
        Money dc;
        Money paid;
        Money balance;
    };
    std::vector<Row> m_rows;
};
