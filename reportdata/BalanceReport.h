#pragma once

#include "reportdata/PartyPeriodTable.h"
#include "reportdata/ReportColumn.h"

// Balances per customer (mode 0: sale lines and receipts) or per supplier
// (mode 1: purchase lines and payments): carried, the period's lines, its
// receipts or payments with their discounts, and the balance at its end.
// Each view fills the work table 고객별미수금.
class BalanceReport
{
public:
    explicit BalanceReport(int formType = 0);
    int formType() const { return m_formType; }

    static inline const QString kWorkTable = QStringLiteral("고객별미수금");

    bool CreateReport(const ReportPeriod &period, const ReportFilters &filters, const QString &formName) const;
    ReportQuery readQuery(bool all) const { return m_table.readQuery(all); }
    ReportColumns columns() const;
    // "고객별 미수금현황" or "매입처별 미불금현황".
    QString caption() const;

private:
    int m_formType = 0;
    PartyPeriodTable m_table;
};
