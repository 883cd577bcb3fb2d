#pragma once

#include "reportdata/ReportRows.h"
#include "reportdata/StockLedgerRowKind.h"

#include <vector>

// The rows of one stock ledger build as the window shows them: the work
// table's rows in its order, zero quantities and prices blanked, with the
// products' "[소 계]" rows, as StockLedgerReport::readRows reads them.
class StockLedgerRows : public ReportRows
{
public:
    qsizetype size() const override { return qsizetype(m_rows.size()); }
    // The row's values in the grid's nine columns.
    void values(qsizetype row, QVariantList &out) const override;
    StockLedgerRowKind kind(qsizetype row) const { return m_rows[size_t(row)].kind; }

private:
    friend class StockLedgerReport;
    struct Row {
        StockLedgerRowKind kind;
        int code;
        int name;       // texts, each once
        int date;
        int party;
        double in, inPrice, out, outPrice, stock;
    };
    std::vector<Row> m_rows;
};
