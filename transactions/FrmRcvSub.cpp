/*
 * Receipt entry dialog on SettlementDialog. It adds a detail box whose meaning follows the kind:
 * the card fee for kind 1 and the used points for kind 2. A read-only box shows the customer's
 * points. The overridden hooks load a CReceive into the boxes, recalculate the detail when the
 * amount or card changes, check it, write the record and pass it to a calling IReceiveReceiver.
 * setSaleCode ties the receipt to one sale line.
 */
#include "transactions/FrmRcvSub.h"


#include "frames/EditBoxes.h"
#include "records/ProgramOptions.h"
#include "records/modMath.h"
#include "screenkit/HCText.h"
#include "screenkit/modMsgBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

SettlementDialog::Texts receiptTexts()
{
    SettlementDialog::Texts t;
    t.name = u"FrmRcvSub"_s;
    t.caption = u"입금등록"_s;
    t.continueCaption = u"입금 계속 등록하기"_s;
    t.listCaption = u"입금내역"_s;
    t.listWindow = u"FrmRcvList"_s;
    t.dateLabel = u"입금일자"_s;
    t.partyLabel = u"*고 객 명"_s;
    t.typeLabel = u"입금구분"_s;
    t.prevLabel = u"받을금액"_s;
    t.amountLabel = u"*수 금 액"_s;
    t.amountBox = u"HCTxtReceive"_s;
    t.typeRequired = u"입금구분"_s;
    t.kinds = {u"현금"_s, u"카드"_s, u"포인트"_s};
    t.partyKind = 0;
    return t;
}

}

FrmRcvSub::FrmRcvSub(QWidget *parent)
    : SettlementDialog(parent, receiptTexts())
{
    // The extra widgets go into the grid's own panel; they stay hidden until onKindShown shows the
    // ones the chosen kind needs.
    QWidget *panel = m_grid->parentWidget();
    m_pnlDetail = new QLabel(panel);
    m_pnlDetail->setObjectName(u"pnlDetail"_s);
    m_txtDetail = MakeNumberBox(panel, u"HCTxtDetail"_s);
    m_txtPoint = MakeNumberBox(panel, u"HCTxtPoint"_s);
    // The points box only displays the customer's points from showPartyPoints: it is locked,
    // greyed and skipped by focus.
    m_txtPoint->setLocked(true);
    m_txtPoint->setBackColor(QColor(224, 224, 224));
    m_txtPoint->setFocusPolicy(Qt::NoFocus);
    m_grid->addWidget(m_txtPoint, 3, 2);
    m_grid->addWidget(m_pnlDetail, 4, 2);
    m_grid->addWidget(m_txtDetail, 5, 2);
    for (QWidget *w : {static_cast<QWidget *>(m_pnlDetail), static_cast<QWidget *>(m_txtDetail),
                       static_cast<QWidget *>(m_txtPoint)})
        w->setVisible(false);
    // The tab order follows the rows: the detail box after the amount.
    setTabOrder(m_txtAmount, m_txtDetail);
    setTabOrder(m_txtDetail, m_txtDC);
    watchKeys();
}

QString FrmRcvSub::modeCaption(int mode) const
{
    if (mode == 1)
        return u"입금 등록"_s;
    if (mode == 2)
        return u"입금 수정"_s;
    return QString();
}

void FrmRcvSub::setSaleCode(int code)
{
    m_saleCode = code;
    m_cmbClient->setEnabled(false);
    m_btnFindClient->setVisible(false);
    hideContinueAdd();
    // An empty optional means the look-up failed; zero means the line has no receipt yet.
    const std::optional<int> linked = m_receive.GetRevCodeBySaleCode(code);
    // Whether the line has a receipt is not known: a new one could be its
    // second.
    if (!linked)
        refuseOpening();
    // A failed look-up counts as 0 here, so the dialog is still set to add mode after
    // refuseOpening.
    if (linked.value_or(0) > 0) {
        // The receipt of the line is edited, never duplicated.
        setMode(2);
        setCCode(*linked);
    } else {
        setMode(1);
    }
    setWindowTitle(windowTitle() + u"(매출과 연결)"_s);
}

bool FrmRcvSub::loadRecord(int code)
{
    editLayout();
    m_receive.setFldCode(code);
    if (!m_receive.Find())
        return false;
    loadCommon(m_receive.fldReceiveDate(), m_receive.fldClientCode(), m_receive.fldType(), m_receive.fldCardCode(),
               m_receive.fldMemo(), m_receive.fldAmount(), m_receive.fldDC());
    // The detail box shows the fee for a card receipt and the used points for a points receipt.
    // m_loadedPoints keeps those points so checkOwnInputs counts them as available again while
    // this receipt is edited.
    if (m_receive.fldType() == 1) {
        setBoxMoney(m_txtDetail, m_receive.fldCharge());
    } else if (m_receive.fldType() == 2) {
        m_txtDetail->setText(QString::number(m_receive.fldUsePoint()));
        m_loadedPoints = m_receive.fldUsePoint();
    } else {
        m_txtDetail->setText(QString());
    }
    // Taking the sale code from the record keeps the link when the edit is saved.
    m_saleCode = m_receive.fldSaleCode();
    return true;
}

void FrmRcvSub::editLayout()
{
    SettlementDialog::editLayout();
    // The edit layout moves the label and detail box down one row, from 4 and 5 to 5 and 6; the
    // points box stays at row 3.
    m_grid->addWidget(m_pnlDetail, 5, 2);
    m_grid->addWidget(m_txtDetail, 6, 2);
}

void FrmRcvSub::onKindShown(int kind)
{
    // Clearing first leaves no fee in the box when it switches to points, and no points when it
    // switches to a fee.
    m_txtDetail->setText(QString());
    m_txtPoint->setVisible(kind == 2);
    m_pnlDetail->setVisible(kind == 1 || kind == 2);
    m_txtDetail->setVisible(kind == 1 || kind == 2);
    if (kind == 1) {
        m_pnlDetail->setText(u"카드 수수료"_s);
    } else if (kind == 2) {
        m_pnlDetail->setText(u"사용 포인트"_s);
        CalcUsePoint();
        // The focus moves only once the dialog is shown, not while it is still being set up.
        if (isVisible())
            m_txtAmount->setFocus(Qt::OtherFocusReason);
    }
}

void FrmRcvSub::afterAmountChanged()
{
    if (m_cmbType->currentIndex() == 1)
        CalcCardCharge();
    else if (m_cmbType->currentIndex() == 2)
        CalcUsePoint();
}

void FrmRcvSub::CalcCardCharge()
{
    // A zero rate or a hidden detail box gives a fee of 0. Otherwise the fee is the rate percent
    // of the amount rounded to whole won: 2.5 on 10000 gives 250.
    if (m_cardRate == 0 || m_txtDetail->isHidden()) {
        m_txtDetail->setText(u"0"_s);
        return;
    }
    const double fee = RoundNum(m_cardRate / 100.0 * amount().toDouble(), 0);
    // A fee that does not fit in Money becomes a default Money.
    setBoxMoney(m_txtDetail, Money::fromDouble(fee).value_or(Money()));
}

void FrmRcvSub::CalcUsePoint()
{
    // Point use mode 1 shows the option value as it is. Any other mode multiplies the amount's
    // whole won by it in qint64: 3000 times 2 gives 6000.
    if (g_lPointUseMode == 1)
        m_txtDetail->setText(QString::number(g_lPointUseValue));
    else
        m_txtDetail->setText(QString::number(amount().wholeWon() * qint64(g_lPointUseValue)));
}

int FrmRcvSub::detailPoints() const
{
    // nearbyint follows the default rounding to even, so 2.5 gives 2 and 3.5 gives 4. Text that is
    // not a number reads as 0.
    const double value = std::nearbyint(m_txtDetail->Text().toDouble());
    if (!std::isfinite(value))
        return 0;
    // Values beyond the int range are clamped to its ends rather than wrapped.
    return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

bool FrmRcvSub::detailIsZero() const
{
    // An empty box or text that is not a number also counts as zero.
    return m_txtDetail->Text().toDouble() == 0;
}

bool FrmRcvSub::checkOwnInputs()
{
    // A card fee past the money range, or points past theirs, are refused
    // as the record would refuse them, not cut to what fits.
    const int kind = m_cmbType->currentIndex();
    if ((kind == 1 || kind == 2) && !NumberBoxFits(m_txtDetail, kind == 2))
        return false;
    if (kind != 2)
        return true;
    // Example: 100 points shown plus 30 loaded gives 130, so using 120 passes. Using 150 asks; Yes
    // saves anyway, and No returns the focus to the amount.
    const qint64 available = qint64(m_txtPoint->Text().toDouble()) + m_loadedPoints;
    if (detailPoints() <= available)
        return true;
    if (MsgYesNo(u"적립된 포인트가 부족합니다.\r\n입금처리를 하시겠습니까?"_s, QString(), false) == vbYes)
        return true;
    m_txtAmount->setFocus(Qt::OtherFocusReason);
    return false;
}

void FrmRcvSub::showPartyPoints(std::optional<int> points)
{
    // When the customer's points are not known, the box is left empty rather than showing 0.
    m_txtPoint->setText(points ? QString::number(*points) : QString());
}

void FrmRcvSub::clearOwnInputs()
{
    // A cleared dialog carries no sale link into the next receipt.
    m_saleCode = 0;
}

void FrmRcvSub::copyToRecord()
{
    const int kind = m_cmbType->currentIndex();
    m_receive.setFldReceiveDate(dateText());
    m_receive.setFldClientCode(GetClientCode());
    m_receive.setFldType(kind);
    m_receive.setFldAmount(amount());
    m_receive.setFldDC(discount());
    m_receive.setFldMemo(m_txtMemo->Text());
    m_receive.setFldSaleCode(m_saleCode);
    m_receive.setFldCardCode(m_cardCode);
    // The fee is kept only for card receipts and the points only for points receipts; other kinds
    // store zero, so a box filled under another kind is not saved.
    m_receive.setFldCharge(kind == 1 ? boxMoney(m_txtDetail) : Money());
    m_receive.setFldUsePoint(kind == 2 ? detailPoints() : 0);
}

bool FrmRcvSub::saveRecord(bool bNew)
{
    return m_receive.Save(bNew);
}

void FrmRcvSub::notifyCaller(QWidget *callForm, bool bAdd)
{
    // A caller that is not an IReceiveReceiver gets no row.
    if (auto *receiver = dynamic_cast<IReceiveReceiver *>(callForm))
        receiver->LinkUpdateReceive(m_receive, partyName(), cardName(), bAdd);
}
