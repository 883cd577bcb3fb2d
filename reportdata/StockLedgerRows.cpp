/*
 * Gives a grid the ledger rows that CreateReport collected, with texts resolved through m_texts
 * and zeros blanked as readRows blanks them.
 */
#include "reportdata/StockLedgerRows.h"

#include "reportdata/ReportSubtotals.h"

namespace {

QVariant blankZero(double value)
{
    return value == 0 ? QVariant() : QVariant(value);
}

}

void StockLedgerRows::values(qsizetype row, QVariantList &out) const
{
    const Row &r = m_rows[size_t(row)];
    if (r.kind == StockLedgerRowKind::Subtotal) {
        // The totals and the stock are shown even when zero.
        out = {QVariant(), kReportSubTotalLabel, QVariant(), QVariant(), r.in, QVariant(), r.out, QVariant(), r.stock};
        return;
    }
    // The out list is resized, then every slot is overwritten.
    out.resize(9);
    out[0] = qlonglong(r.code);
    out[1] = m_texts.at(r.name);
    out[2] = m_texts.at(r.date);
    out[3] = m_texts.at(r.party);
    out[4] = blankZero(r.in);
    out[5] = blankZero(r.inPrice);
    out[6] = blankZero(r.out);
    out[7] = blankZero(r.outPrice);
    out[8] = r.stock;
}
