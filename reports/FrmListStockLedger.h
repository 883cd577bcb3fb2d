#pragma once

#include "frames/ReportFrame.h"

// "상품 수불현황": the stock ledger of the stock-managed products.
class FrmListStockLedger : public ReportFrame
{
    Q_OBJECT

public:
    explicit FrmListStockLedger(QWidget *parent = nullptr);
    // Builds the work table for the period and product, then shows it.
    void RefreshSheet() override;

private:
    void setupGrid() override;
};
