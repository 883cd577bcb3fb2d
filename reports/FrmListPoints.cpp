#include "reports/FrmListPoints.h"

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList포인트"_s;
    c.caption = u"고객별 포인트현황"_s;
    c.printPrefix = u"( 검색기간: "_s;
    c.orientation = 1;
    c.margins[0] = 0.15;
    c.margins[1] = 0.15;
    c.userSort = true;
    c.workTable = PointsReport::kWorkTable;
    c.clientSize = {11000 / 15, 9570 / 15};
    return c;
}

}

FrmListPoints::FrmListPoints(QWidget *parent)
    : PartyTotalsWindow(config(), parent)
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
