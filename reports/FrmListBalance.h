#pragma once

#include "reports/PartyTotalsWindow.h"
#include "reportdata/BalanceReport.h"
#include "screenkit/WindowContracts.h"

// "고객별 미수금현황" / "매입처별 미불금현황": per party the carried
// balance, the period's lines and receipts or payments, and the balance.
class FrmListBalance : public PartyTotalsWindow, public ITwoModeReport
{
    Q_OBJECT

public:
    explicit FrmListBalance(QWidget *parent = nullptr);

    void setFormType(short formType) override;

private:
    void setupGrid() override;
    bool createReport(const ReportFilters &filters) override;
    ReportQuery readQuery(bool all) const override { return m_report.readQuery(all); }

    BalanceReport m_report;
};
