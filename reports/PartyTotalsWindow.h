#pragma once

#include "frames/ReportFrame.h"

class QCheckBox;

// A window of one row per party with its work table and the check box
// "chkALL" that, unticked, leaves out the rows whose remainder is 0.
class PartyTotalsWindow : public ReportFrame
{
    Q_OBJECT

public:
    using ReportFrame::ReportFrame;

    void RefreshSheet() override;

protected:
    // The frame both party-total windows share: portrait, narrow side
    // margins, user sort, the same size; name, caption, the print
    // sub-title's start and the work table are each one's own.
    static Config partyConfig(const QString &name, const QString &caption, const QString &printPrefix,
                              const QString &workTable);

    // After the filters, before loadFrame().
    void addAllCheck(const QString &caption, const QString &settingKey);
    QCheckBox *chkALL() const { return m_all; }

    virtual bool createReport(const ReportFilters &filters) = 0;
    virtual ReportQuery readQuery(bool all) const = 0;

private:
    QCheckBox *m_all = nullptr;
};
