/*
 * Configures the period purchase-lines window and hands it a purchase-lines report. The shared
 * line-list window does the viewing, sorted by date, supplier name or product name.
 */
#include "reports/FrmListBuyByDate.h"

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList기간매입"_s;
    c.caption = u"기간 매입현황"_s;
    c.printPrefix = u"( 거래기간: "_s;
    c.orientation = 1;
    c.margins[0] = 0.15;
    c.margins[1] = 0.15;
    c.clientSize = {11205 / 15, 9690 / 15};
    return c;
}

}

FrmListBuyByDate::FrmListBuyByDate(QWidget *parent)
    : LineListWindow(config(), PurchaseLinesReport(), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"상호"_s, 1);
    addFilter(FilterKind::Product, u"cmbProduct"_s, u"상품"_s);
    addSortOptions({u"일자"_s, u"상호명"_s, u"상품명"_s});
    loadFrame();
}
