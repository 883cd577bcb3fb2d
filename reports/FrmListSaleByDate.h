#pragma once

#include "reports/LineListWindow.h"

class QComboBox;

// "기간 매출현황": the sale lines of a period with their customer, product,
// staff member and category, by one of five sort keys.
class FrmListSaleByDate : public LineListWindow
{
    Q_OBJECT

public:
    explicit FrmListSaleByDate(QWidget *parent = nullptr);

protected:
    void readOwnFilters(ReportFilters &filters) override;

private:
    QComboBox *m_type = nullptr;
};
