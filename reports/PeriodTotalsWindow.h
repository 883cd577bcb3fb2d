#pragma once

#include "frames/ReportFrame.h"

// A window of totals per day, month or year ("집계방법"): a click of a
// grouping option views, and a view by day over a long period asks first.
class PeriodTotalsWindow : public ReportFrame
{
    Q_OBJECT

public:
    using ReportFrame::ReportFrame;

protected:
    void addGroupOptions();
    bool groupsByPeriod() const override { return true; }
    ReportGrouping grouping() const override { return ReportGrouping(optionIndex()); }
};
