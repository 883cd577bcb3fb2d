/*
 * Turns one stored ledger row into the ten grid values, looking up the pooled text indices and
 * converting each money figure to a variant.
 */
#include "reportdata/LedgerRows.h"

void LedgerRows::values(qsizetype row, QVariantList &out) const
{
    const Row &r = m_rows[size_t(row)];
    out.resize(10);
    out[0] = qlonglong(r.party);
    out[1] = m_texts.at(r.name);
    out[2] = m_texts.at(r.date);
    out[3] = m_texts.at(r.item);
    out[4] = r.quantity;
    out[5] = r.price;
    out[6] = r.gross.toVariant();
    out[7] = r.dc.toVariant();
    out[8] = r.paid.toVariant();
    out[9] = r.balance.toVariant();
}
