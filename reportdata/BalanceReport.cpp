#include "reportdata/BalanceReport.h"

#include "records/LineTable.h"
#include "records/Settlement.h"

using namespace Qt::StringLiterals;

BalanceReport::BalanceReport(int formType)
    : m_formType(formType == 1 ? 1 : 0)
{
    const LineTable &lines = LineTable::Side(m_formType == 1);
    const Settlement::Table &money = Settlement::Side(m_formType == 1);
    m_table.workTable = kWorkTable;
    m_table.partyKind = m_formType;
    m_table.openingColumn = u"초기미수금"_s;
    // A line's discount is inside its net total; a receipt's counts like money received.
    m_table.in = {lines.table(), lines.dateColumn(), u"SUM(합계금액)"_s, {}};
    m_table.out = {money.table, money.date, u"SUM("_s + money.amount + u") + SUM("_s + money.discount + u')', {}};
    m_table.numberColumns = {u"이월"_s, u"판매금액"_s, u"입금액"_s, u"미수금액"_s};
    m_table.money = true;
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
    return {
        {u"고객코드"_s, u"코드"_s, ReportColType::Whole, 6, false},
        {u"고객명"_s, buy ? u"상호명"_s : u"고객명"_s, ReportColType::Text, 16, false},
        {u"연락처"_s, u"연락처"_s, ReportColType::Text, 13, false},
        {u"이월"_s, u"이월"_s, ReportColType::Money, 12, true},
        {u"판매금액"_s, buy ? u"매입금액"_s : u"매출금액"_s, ReportColType::Money, 12, true},
        {u"입금액"_s, buy ? u"출금액"_s : u"입금액"_s, ReportColType::Money, 12, true},
        {u"미수금액"_s, buy ? u"미불금액"_s : u"미수금액"_s, ReportColType::Money, 12, true},
    };
}
