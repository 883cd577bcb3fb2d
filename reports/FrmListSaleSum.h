#pragma once

#include "reports/PeriodTotalsWindow.h"

// "기간 매출집계": the sales amounts per day, month or year, one column per
// sale category.
class FrmListSaleSum : public PeriodTotalsWindow
{
    Q_OBJECT

public:
    explicit FrmListSaleSum(QWidget *parent = nullptr);

private:
    void setupGrid() override;
    void RefreshSheet() override;
};
