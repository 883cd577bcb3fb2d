/*
 * Shows per customer the points carried, earned, spent and left on the shared party-totals window,
 * with a check to include zero balances; createReport and readQuery both use m_report.
 */
#include "reports/FrmListPoints.h"

using namespace Qt::StringLiterals;

FrmListPoints::FrmListPoints(QWidget *parent)
    : PartyTotalsWindow(
          partyConfig(u"FrmList포인트"_s, u"고객별 포인트현황"_s, u"( 검색기간: "_s, PointsReport::kWorkTable), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 0);
    addAllCheck(u"잔여점수 0포함"_s, u"포인트전체체크"_s);
    setLabelColumn(2);
    loadFrame();
}

void FrmListPoints::setupGrid()
{
    showColumns(PointsReport::columns(), true);
}

bool FrmListPoints::createReport(const ReportFilters &filters)
{
    return m_report.CreateReport(period(), filters, objectName());
}
