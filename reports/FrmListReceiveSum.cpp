/*
 * Sets up the receipts or payments totals window with a customer filter, DC and point exclusion
 * checks kept under setting keys, and the grouping options. setFormType() rebuilds the
 * ReceiptTotalsReport for receipts (0) or payments (1). RefreshSheet() has that report fill its
 * work table, then binds the table as read back through g_cnReport.
 */
#include "reports/FrmListReceiveSum.h"

#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList입금집계"_s;
    c.caption = u"기간 입금,출금집계"_s;
    c.printPrefix = u"( 검색기간: "_s;
    c.orientation = 1;
    c.userSort = true;
    c.firstOfMonth = true;
    c.workTable = ReceiptTotalsReport::kWorkTable;
    c.clientSize = {8730 / 15, 9570 / 15};
    return c;
}

}

FrmListReceiveSum::FrmListReceiveSum(QWidget *parent)
    : PeriodTotalsWindow(config(), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 0);
    m_dc = addSettingCheck(u"chkDC"_s, u"DC제외"_s, u"입금집계DC제외"_s, true);
    m_point = addSettingCheck(u"chkPoint"_s, u"포인트제외"_s, u"입금집계포인트제외"_s, true);
    addGroupOptions();
    loadFrame();
}

void FrmListReceiveSum::setupGrid()
{
    showColumns(m_report.columns(), true);
}

void FrmListReceiveSum::setFormType(short formType)
{
    // Only 0 and 1 are form types; any other value shows a message and leaves the report, title
    // and columns unchanged.
    if (formType != 0 && formType != 1) {
        MsgInfo(u"코딩누락"_s);
        return;
    }
    m_report = ReceiptTotalsReport(formType);
    setWindowTitle(m_report.caption());
    m_point->setVisible(formType == 0);
    showColumns(m_report.columns(), false);
    // The previous type's rows are cleared, so the new type's rows appear only after a refresh.
    spList()->SetMaxRows(0);
    setPartyKind(formType);
}

void FrmListReceiveSum::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    {
        RefreshGuard guard(this);
        const ReceiptTotalsReport::Options options{grouping(), m_dc->isChecked(), m_point->isChecked()};
        if (!m_report.CreateReport(period(), filters, options, objectName()))
            return;
        // Either failure returns inside the guard's scope, so focusGridIfFilled() is skipped.
        if (!bindQuery(g_cnReport, ReceiptTotalsReport::readQuery()))
            return;
    }
    focusGridIfFilled();
}
