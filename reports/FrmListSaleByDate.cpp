/*
 * Sets up the dated sale-lines list on LineListWindow with a SaleLinesReport. The window has
 * customer, staff and product filters, a sale-category combo and five sort keys, and the combo is
 * filled once the frame is loaded. readOwnFilters() adds the category to the frame's filters only
 * when one is chosen.
 */
#include "reports/FrmListSaleByDate.h"

#include "screenkit/modComboBox.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList기간매출"_s;
    c.caption = u"기간 매출현황"_s;
    c.printPrefix = u"( 거래기간: "_s;
    c.orientation = 2;
    c.margins[0] = 0.8;
    c.margins[1] = 0.25;
    c.clientSize = {13875 / 15, 9690 / 15};
    return c;
}

}

FrmListSaleByDate::FrmListSaleByDate(QWidget *parent)
    : LineListWindow(config(), SaleLinesReport(), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 0);
    addFilter(FilterKind::Employe, u"cmbEmploye"_s, u"담당"_s);
    addFilter(FilterKind::Product, u"cmbProduct"_s, u"상품"_s);
    m_type = addTypeCombo();
    // The captions' indexes 0 to 4 are the sort keys that onOption() hands to the report.
    addSortOptions({u"일자"_s, u"고객명"_s, u"상품명"_s, u"담당자"_s, u"구분"_s});
    loadFrame();
    FillSaleType(m_type, 0, true);
}

void FrmListSaleByDate::readOwnFilters(ReportFilters &filters)
{
    // The blank first item lists every category; the others carry their code.
    if (m_type->currentIndex() > 0)
        filters.saleType = CmbGetItemData(m_type);
}
