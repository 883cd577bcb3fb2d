/*
 * Builds the customer or supplier balance window on the shared party-totals window. setFormType
 * picks the mode and rebuilds m_report, whose columns, work-table creation and read query serve
 * the base class.
 */
#include "reports/FrmListBalance.h"

#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"

using namespace Qt::StringLiterals;

FrmListBalance::FrmListBalance(QWidget *parent)
    : PartyTotalsWindow(
          partyConfig(u"FrmList미수금"_s, u"고객별 미수,미불현황"_s, u"( 거래기간: "_s, BalanceReport::kWorkTable), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 0);
    addAllCheck(u"잔액 0포함"_s, u"미수금전체체크"_s);
    setLabelColumn(2);
    loadFrame();
}

void FrmListBalance::setupGrid()
{
    showColumns(m_report.columns(), true);
}

void FrmListBalance::setFormType(short formType)
{
    // Only modes 0 and 1 exist; any other value shows a message and changes nothing.
    if (formType != 0 && formType != 1) {
        MsgInfo(u"코딩누락"_s);
        return;
    }
    m_report = BalanceReport(formType);
    setWindowTitle(m_report.caption());
    showColumns(m_report.columns(), false);
    spList()->SetMaxRows(0);
    setPartyKind(formType);
}

bool FrmListBalance::createReport(const ReportFilters &filters)
{
    return m_report.CreateReport(period(), filters, objectName());
}
