#include "transactions/FrmPayList.h"

#include "transactions/FrmPaySub.h"

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config paymentListConfig()
{
    ReportFrame::Config c;
    c.name = u"FrmPayList"_s;
    c.caption = u"출금 현황"_s;
    c.printPrefix = u"( 검색기간: "_s;
    c.orientation = 1;
    c.margins[0] = 0.8;
    c.margins[1] = 0.25;
    c.margins[2] = 0.5;
    c.margins[3] = 0.5;
    c.userSort = true;
    return c;
}

}

FrmPayList::FrmPayList(QWidget *parent)
    : SettlementListWindow(paymentListConfig(), SettlementListReport::payments(),
                           {u"수정할 지불자료를 선택하세요."_s, u"삭제할 지불자료를 선택하세요."_s,
                            u"선택된 지불자료를 정말로 삭제 하시겠습니까?"_s, u"지불삭제"_s},
                           1, parent)
{
}

SettlementDialog *FrmPayList::makeDialog()
{
    return new FrmPaySub(this);
}

bool FrmPayList::deleteRecord(int code)
{
    m_payment.setFldCode(code);
    return m_payment.Delete();
}

void FrmPayList::LinkUpdatePayment(CPayment &r, const QString &clientName, const QString &cardName, bool bAdd)
{
    linkUpdate({r.fldCode(), r.fldPaymentDate(), clientName, report().kindName(r.fldType()), r.fldAmount().toString(),
                r.fldDC().toString(), cardName, r.fldMemo()},
               bAdd);
}
