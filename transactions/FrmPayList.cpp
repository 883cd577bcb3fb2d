/*
 * Payment list window built on SettlementListWindow with the payment report and its messages. It
 * opens FrmPaySub for entries, deletes payments by code, and takes each saved payment back from
 * that dialog as a grid row.
 */
#include "transactions/FrmPayList.h"

#include "transactions/FrmPaySub.h"

using namespace Qt::StringLiterals;

FrmPayList::FrmPayList(QWidget *parent)
    : SettlementListWindow(ListConfig(u"FrmPayList"_s, u"출금 현황"_s, 1), SettlementListReport::payments(),
                           {u"수정할 지불자료를 선택하세요."_s, u"삭제할 지불자료를 선택하세요."_s,
                            u"선택된 지불자료를 정말로 삭제 하시겠습니까?"_s, u"지불삭제"_s},
                           1, parent)
{
}

SettlementDialog *FrmPayList::makeDialog()
{
    return new FrmPaySub(this);
}

// Only the code is set on the reused CPayment before Delete.
bool FrmPayList::deleteRecord(int code)
{
    m_payment.setFldCode(code);
    return m_payment.Delete();
}

// FrmPaySub::notifyCaller calls this after a save. The values follow the list's column order, and
// the stored type is turned into its kind name by the report.
void FrmPayList::LinkUpdatePayment(CPayment &r, const QString &clientName, const QString &cardName, bool bAdd)
{
    linkUpdate({r.fldCode(), r.fldPaymentDate(), clientName, report().kindName(r.fldType()), r.fldAmount().toString(),
                r.fldDC().toString(), cardName, r.fldMemo()},
               bAdd);
}
