/*
 * Adds or edits one card company through the MasterEditDialog hooks, with m_card as the record.
 * loadRecord fills the name, fee and memo from m_card. copyToRecord writes them back, turning the
 * fee text into a number with FeeOf. notifyCaller passes the saved card to a caller that
 * implements ICreditCardReceiver. The fee box starts at 2.5 and clearInput leaves it as it is.
 */
#include "masterdata/FrmCreditCardSub.h"

#include "frames/EditBoxes.h"
#include "records/modConvert.h"
#include "screenkit/HCText.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmCreditCardSub::FrmCreditCardSub(QWidget *parent)
    : MasterEditDialog(parent, u"FrmCreditCardSub"_s, u"다른 카드 계속 등록하기"_s)
{
    setUpDialog(u"신용카드등록 및 수정"_s, u"새 카드 등록"_s, u"기존카드 수정"_s);

    QGridLayout *grid = makeInputPanel(u"pnlContainer"_s, 3);
    QWidget *panel = grid->parentWidget();
    m_txtName = MakeTextBox(panel, u"HCTxtName"_s, 30, true);
    m_txtCharge = MakeTextBox(panel, u"HCTxtCharge"_s, 0, false);
    m_txtMemo = MakeTextBox(panel, u"HCTxtMemo"_s, 50, true);
    grid->addWidget(MakeLabel(panel, 0, u"*카 드 명"_s), 1, 0);
    grid->addWidget(m_txtName, 1, 1, 1, 2);
    grid->addWidget(MakeLabel(panel, 1, u" 수수료"_s), 2, 0);
    grid->addWidget(m_txtCharge, 2, 1);
    grid->addWidget(MakeLabel(panel, 2, u"%"_s), 2, 2);
    grid->addWidget(MakeLabel(panel, 3, u" 메    모"_s), 3, 0);
    grid->addWidget(m_txtMemo, 3, 1, 1, 2);

    layOut(panel);

    CenterForm(this, true);
    setMode(0);
    // A new card starts at 2.5; loadRecord replaces it when an existing card is opened.
    m_txtCharge->setText(u"2.5"_s);
    watchKeys();
    m_txtName->setFocus(Qt::OtherFocusReason);
}

double FrmCreditCardSub::FeeOf(const QString &text)
{
    // FeeOf returns ValNumber's result unchanged, so the list windows and this dialog read fee
    // text the same way.
    return ValNumber(text);
}

bool FrmCreditCardSub::loadRecord(int code)
{
    m_card.setFldCode(code);
    if (!m_card.Find())
        return false;
    m_txtName->setText(m_card.fldName());
    // With up to 15 significant digits and no trailing zeros, a stored 2.5 shows as "2.5" and a
    // whole 3 as "3".
    m_txtCharge->setText(QString::number(m_card.fldCharge(), 'g', 15));
    m_txtMemo->setText(m_card.fldMemo());
    return true;
}

bool FrmCreditCardSub::checkRequiredInputs()
{
    // CheckRequired returns true on a failed check, so the result is negated: an empty card name
    // stops the save.
    return !CheckRequired(m_txtName, u"카드명"_s, false);
}

void FrmCreditCardSub::copyToRecord()
{
    m_card.setFldName(m_txtName->Text());
    m_card.setFldCharge(FeeOf(m_txtCharge->Text()));
    m_card.setFldMemo(m_txtMemo->Text());
}

bool FrmCreditCardSub::saveRecord(bool bNew)
{
    return m_card.Save(bNew);
}

void FrmCreditCardSub::notifyCaller(QWidget *callForm, bool bAdd)
{
    // Only a caller that implements ICreditCardReceiver gets the card; a null or other caller is
    // skipped.
    if (auto *receiver = dynamic_cast<ICreditCardReceiver *>(callForm))
        receiver->LinkUpdateCreditCard(m_card, bAdd);
}

void FrmCreditCardSub::clearInput()
{
    // The fee stays for the next card.
    m_txtName->setText(QString());
    m_txtMemo->setText(QString());
    // The record's fields are cleared so the next save starts from an empty card, apart from the
    // fee the box still holds.
    m_card.ClearField();
    m_txtName->setFocus(Qt::OtherFocusReason);
}
