/*
 * Sets up a PartyPeriodTable for the customer or supplier balance report and gives the caption and
 * columns that suit the mode. CreateReport hands the filling of the work table to that table.
 */
#include "reportdata/BalanceReport.h"

using namespace Qt::StringLiterals;

BalanceReport::BalanceReport(int formType)
    : m_formType(formType == 1 ? 1 : 0)
{
    m_table.workTable = kWorkTable;
    m_table.partyKind = m_formType;
    m_table.points = false;
    // These names match the column keys in columns(), whose keys stay the same in both modes; only
    // the headings change.
    m_table.numberColumns = {u"이월"_s, u"판매금액"_s, u"입금액"_s, u"미수금액"_s};
}

bool BalanceReport::CreateReport(const ReportPeriod &period, const ReportFilters &filters,
                                 const QString &formName) const
{
    return m_table.fill(period, filters, formName);
}

QString BalanceReport::caption() const
{
    return m_formType == 1 ? u"매입처별 미불금현황"_s : u"고객별 미수금현황"_s;
}

ReportColumns BalanceReport::columns() const
{
    const bool buy = m_formType == 1;
    // Every party's row has its four figures: a Null one could not be held.
    return {
        {u"고객코드"_s, u"코드"_s, ReportColType::Whole, 6, false},
        {u"고객명"_s, buy ? u"상호명"_s : u"고객명"_s, ReportColType::Text, 16, false},
        {u"연락처"_s, u"연락처"_s, ReportColType::Text, 13, false},
        {u"이월"_s, u"이월"_s, ReportColType::Money, 12, true, true},
        {u"판매금액"_s, buy ? u"매입금액"_s : u"매출금액"_s, ReportColType::Money, 12, true, true},
        {u"입금액"_s, buy ? u"출금액"_s : u"입금액"_s, ReportColType::Money, 12, true, true},
        {u"미수금액"_s, buy ? u"미불금액"_s : u"미수금액"_s, ReportColType::Money, 12, true, true},
    };
}
