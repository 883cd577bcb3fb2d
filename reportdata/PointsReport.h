#pragma once

#include "reportdata/PartyPeriodTable.h"
#include "reportdata/ReportColumn.h"

// Points per customer: carried (opening points plus earlier points earned
// by sale lines less those spent in receipts), earned and spent in the
// period, and what remains. Each view fills the work table 고객별포인트.
class PointsReport
{
public:
    PointsReport();

    static inline const QString kWorkTable = QStringLiteral("고객별포인트");

    bool CreateReport(const ReportPeriod &period, const ReportFilters &filters, const QString &formName) const;
    ReportQuery readQuery(bool all) const { return m_table.readQuery(all); }
    static ReportColumns columns();

private:
    PartyPeriodTable m_table;
};
