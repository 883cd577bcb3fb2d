#pragma once

#include "reports/PeriodTotalsWindow.h"

// "기간 매입집계": the purchased quantity and amount per day, month or year.
class FrmListBuySum : public PeriodTotalsWindow
{
    Q_OBJECT

public:
    explicit FrmListBuySum(QWidget *parent = nullptr);
    void RefreshSheet() override;

private:
    void setupGrid() override;
};
