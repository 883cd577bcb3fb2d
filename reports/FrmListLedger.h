#pragma once

#include "frames/ReportFrame.h"
#include "reportdata/LedgerReport.h"
#include "screenkit/WindowContracts.h"

class QComboBox;
class SumShowing;

// "고객별 원장" / "매입처 원장": per party its carried row, its lines and
// its receipts or payments of the period with the running balance.
class FrmListLedger : public ReportFrame, public ITwoModeReport
{
    Q_OBJECT

public:
    explicit FrmListLedger(QWidget *parent = nullptr);

    void setFormType(short formType) override;
    void RefreshSheet() override;

private:
    void setupGrid() override;
    void styleRows(const LedgerReport::Totals &totals, SumShowing &showing);

    LedgerReport m_report;
    QComboBox *m_client = nullptr;
};
