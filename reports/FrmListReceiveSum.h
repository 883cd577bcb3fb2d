#pragma once

#include "reports/PeriodTotalsWindow.h"
#include "reportdata/ReceiptTotalsReport.h"
#include "screenkit/WindowContracts.h"

class QCheckBox;

// "기간 입금집계" / "기간 출금집계": receipts (form type 0) or payments (1)
// per day, month or year, split into cash, card and points.
class FrmListReceiveSum : public PeriodTotalsWindow, public ITwoModeReport
{
    Q_OBJECT

public:
    explicit FrmListReceiveSum(QWidget *parent = nullptr);

    void setFormType(short formType) override;
    void RefreshSheet() override;

private:
    void setupGrid() override;

    ReceiptTotalsReport m_report;
    QCheckBox *m_dc = nullptr;
    QCheckBox *m_point = nullptr;
};
