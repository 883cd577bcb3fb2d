#pragma once

#include "reports/LineListWindow.h"

// "기간 매입현황": the purchase lines of a period with supplier and product,
// by one of three sort keys.
class FrmListBuyByDate : public LineListWindow
{
    Q_OBJECT

public:
    explicit FrmListBuyByDate(QWidget *parent = nullptr);
};
