/*
 * Sets up a points report on the shared per-party table and hands filling and reading to it. The
 * constructor fixes the customer kind, points mode and number columns, and CreateReport only
 * forwards to the table's fill.
 */
#include "reportdata/PointsReport.h"

using namespace Qt::StringLiterals;

PointsReport::PointsReport()
{
    m_table.workTable = kWorkTable;
    m_table.partyKind = 0;
    m_table.points = true;
    // These are the same four names that columns() gives the grid's number columns, so the work
    // table and the grid line up.
    m_table.numberColumns = {u"이월"_s, u"적립액"_s, u"사용액"_s, u"잔여점수"_s};
}

bool PointsReport::CreateReport(const ReportPeriod &period, const ReportFilters &filters,
                                const QString &formName) const
{
    return m_table.fill(period, filters, formName);
}

ReportColumns PointsReport::columns()
{
    return {
        {u"고객코드"_s, u"코드"_s, ReportColType::Whole, 6, false},
        {u"고객명"_s, u"고객명"_s, ReportColType::Text, 16, false},
        {u"연락처"_s, u"연락처"_s, ReportColType::Text, 13, false},
        {u"이월"_s, u"이월"_s, ReportColType::Whole, 10, true},
        {u"적립액"_s, u"적립액"_s, ReportColType::Whole, 10, true},
        {u"사용액"_s, u"사용액"_s, ReportColType::Whole, 10, true},
        {u"잔여점수"_s, u"잔여점수"_s, ReportColType::Whole, 10, true},
    };
}
