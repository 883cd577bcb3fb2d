#pragma once

#include "frames/ReportFrame.h"

// "영업 이익 분석현황": cost, sales, profit and ratio per customer and product.
class FrmListProfit : public ReportFrame
{
    Q_OBJECT

public:
    explicit FrmListProfit(QWidget *parent = nullptr);
    void RefreshSheet() override;

private:
    void setupGrid() override;
};
