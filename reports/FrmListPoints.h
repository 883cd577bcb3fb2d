#pragma once

#include "reports/PartyTotalsWindow.h"
#include "reportdata/PointsReport.h"

// "고객별 포인트현황": per customer the points carried, earned, spent and left.
class FrmListPoints : public PartyTotalsWindow
{
    Q_OBJECT

public:
    explicit FrmListPoints(QWidget *parent = nullptr);

private:
    void setupGrid() override;
    bool createReport(const ReportFilters &filters) override;
    ReportQuery readQuery(bool all) const override { return m_report.readQuery(all); }

    PointsReport m_report;
};
