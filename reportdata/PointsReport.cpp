#include "reportdata/PointsReport.h"

#include "records/LineTable.h"
#include "records/Settlement.h"

using namespace Qt::StringLiterals;

PointsReport::PointsReport()
{
    m_table.workTable = kWorkTable;
    m_table.partyKind = 0;
    m_table.openingColumn = u"초기포인트"_s;
    const LineTable &sales = LineTable::Sales();
    const Settlement::Table &receipts = Settlement::Receipts();
    m_table.in = {sales.table(), sales.dateColumn(), u"SUM(포인트)"_s, u"포인트 <> 0"_s};
    m_table.out = {receipts.table, receipts.date, u"SUM("_s + receipts.points + u')',
                   receipts.points + u" <> 0"_s};
    m_table.numberColumns = {u"이월"_s, u"적립액"_s, u"사용액"_s, u"잔여점수"_s};
    m_table.money = false;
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
