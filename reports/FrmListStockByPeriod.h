#pragma once

#include "frames/ReportFrame.h"

// "기간 재고현황": per product the stock before, in and at the end of a period.
class FrmListStockByPeriod : public ReportFrame
{
    Q_OBJECT

public:
    explicit FrmListStockByPeriod(QWidget *parent = nullptr);
    // Builds the work table for the period and product, then shows it.
    void RefreshSheet() override;

private:
    void setupGrid() override;
    // "비재고 포함" shows the last build again, with or without the
    // products whose stock is not managed.
    void onSettingCheck() override;
    void showTable();
    // Products whose stock is not managed are drawn in blue.
    void colourNonStockRows();

    QCheckBox *m_all = nullptr;
};
