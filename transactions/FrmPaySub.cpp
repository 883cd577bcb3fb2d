/*
 * Payment entry dialog: it fills SettlementDialog with payment texts and binds its hooks to a
 * CPayment. loadRecord reads a payment into the shared boxes, copyToRecord and saveRecord write
 * them back, and notifyCaller hands the saved payment to a calling window that is an
 * IPaymentReceiver.
 */
#include "transactions/FrmPaySub.h"

#include "screenkit/HCText.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

// The type combo lists these kinds in order, so cash is stored as type 0 and card as type 1.
SettlementDialog::Texts paymentTexts()
{
    SettlementDialog::Texts t;
    t.name = u"FrmPaySub"_s;
    t.caption = u"출금등록"_s;
    t.continueCaption = u"출금 계속 등록하기"_s;
    t.listCaption = u"출금내역"_s;
    t.listWindow = u"FrmPayList"_s;
    t.dateLabel = u"출금일자"_s;
    t.partyLabel = u"*매입처명"_s;
    t.typeLabel = u"출금구분"_s;
    t.prevLabel = u"미지불액"_s;
    t.amountLabel = u"*지 불 액"_s;
    t.amountBox = u"HCTxtPayment"_s;
    t.typeRequired = u"출금구분"_s;
    t.kinds = {u"현금"_s, u"카드"_s};
    t.partyKind = 1;
    return t;
}

}

FrmPaySub::FrmPaySub(QWidget *parent)
    : SettlementDialog(parent, paymentTexts())
{
    watchKeys();
}

// Mode 1 is adding and mode 2 editing; any other mode gives an empty caption.
QString FrmPaySub::modeCaption(int mode) const
{
    if (mode == 1)
        return u"출금 등록"_s;
    if (mode == 2)
        return u"출금 수정"_s;
    return QString();
}

// The edit layout is set before the look-up, so it is in place even when the code is not found and
// false is returned.
bool FrmPaySub::loadRecord(int code)
{
    editLayout();
    m_payment.setFldCode(code);
    if (!m_payment.Find())
        return false;
    loadCommon(m_payment.fldPaymentDate(), m_payment.fldClientCode(), m_payment.fldType(), m_payment.fldCardCode(),
               m_payment.fldMemo(), m_payment.fldAmount(), m_payment.fldDC());
    return true;
}

void FrmPaySub::copyToRecord()
{
    m_payment.setFldPaymentDate(dateText());
    m_payment.setFldClientCode(GetClientCode());
    // The combo index is stored as the type, matching the order of the kinds.
    m_payment.setFldType(m_cmbType->currentIndex());
    m_payment.setFldAmount(amount());
    m_payment.setFldDC(discount());
    m_payment.setFldMemo(m_txtMemo->Text());
    m_payment.setFldCardCode(m_cardCode);
}

bool FrmPaySub::saveRecord(bool bNew)
{
    return m_payment.Save(bNew);
}

// A caller that is not an IPaymentReceiver gets no row.
void FrmPaySub::notifyCaller(QWidget *callForm, bool bAdd)
{
    if (auto *receiver = dynamic_cast<IPaymentReceiver *>(callForm))
        receiver->LinkUpdatePayment(m_payment, partyName(), cardName(), bAdd);
}
