#pragma once

#include "frames/ReportFrame.h"
#include "reportdata/LineListReport.h"

// A window listing the transaction lines of a period: the chosen sort key's
// columns move to the front, equal key cells merge, each run of the leading
// key gets a "[소 계]" row and the list a "[합 계]" row.
class LineListWindow : public ReportFrame
{
    Q_OBJECT

public:
    LineListWindow(const Config &config, LineListReport report, QWidget *parent);

    void RefreshSheet() override;
    const LineListReport &report() const { return m_report; }

protected:
    // The sort options; call after adding the filters, before loadFrame().
    void addSortOptions(const QStringList &captions);
    // The report's own filters beyond those of the frame.
    virtual void readOwnFilters(ReportFilters &) {}

    void setupGrid() override;
    void onOption(int index) override;

private:
    LineListReport m_report;
};
