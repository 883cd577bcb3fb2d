/*
 * Receipt list window built on SettlementListWindow with the receipts report. It opens FrmRcvSub,
 * deletes receipts by code and takes each saved receipt back from that dialog as a grid row.
 */
#include "transactions/FrmRcvList.h"

#include "transactions/FrmRcvSub.h"

using namespace Qt::StringLiterals;

FrmRcvList::FrmRcvList(QWidget *parent)
    : SettlementListWindow(ListConfig(u"FrmRcvList"_s, u"입금 현황"_s, 2), SettlementListReport::receipts(),
                           {u"수정할 수금자료를 선택하세요."_s, u"삭제할 수금자료를 선택하세요."_s,
                            u"선택된 수금자료를 정말로 삭제 하시겠습니까?"_s, u"수금삭제"_s},
                           0, parent)
{
}

SettlementDialog *FrmRcvList::makeDialog()
{
    return new FrmRcvSub(this);
}

bool FrmRcvList::deleteRecord(int code)
{
    m_receive.setFldCode(code);
    return m_receive.Delete();
}

void FrmRcvList::LinkUpdateReceive(CReceive &r, const QString &clientName, const QString &cardName, bool bAdd)
{
    // Type 2 is the third kind, points, so a points receipt shows a default Money in the amount
    // column instead of its stored amount.
    const Money amount = r.fldType() == 2 ? Money() : r.fldAmount();
    linkUpdate({r.fldCode(), r.fldReceiveDate(), clientName, report().kindName(r.fldType()), amount.toString(),
                r.fldDC().toString(), r.fldCharge().toString(), cardName, r.fldUsePoint(), r.fldMemo()},
               bAdd);
}
