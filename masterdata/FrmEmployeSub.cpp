/*
 * Adds or edits one staff member through the MasterEditDialog hooks, with m_employe as the record.
 * The constructor creates the boxes in the order Tab reaches them and hands the telephone, postal
 * and address boxes to m_address. loadRecord and copyToRecord move every field between the boxes
 * and m_employe, including a hidden delivery flag stored as fldType. Key and focus-leave handling
 * defer to m_address first.
 */
#include "masterdata/FrmEmployeSub.h"

#include "frames/EditBoxes.h"
#include "records/modVerifyRule.h"
#include "screenkit/HCText.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmEmployeSub::FrmEmployeSub(QWidget *parent)
    : MasterEditDialog(parent, u"FrmEmployeSub"_s, u"다른 직원 계속 등록하기"_s)
{
    setUpDialog(u"직원등록 및 수정"_s, u"새 직원 등록"_s, u"기존직원 수정"_s);

    QGridLayout *grid = makeInputPanel(u"pnlContainer"_s, 4);
    QWidget *panel = grid->parentWidget();

    // Created in the tab order: name, telephones, postal code, detail
    // address, birthday, anniversary, joining and leaving dates, memo.
    m_txtName = MakeTextBox(panel, u"HCTxtName"_s, 40, true);
    m_txtTel[0] = MakeTextBox(panel, u"HCTxtTel0"_s, 14, false);
    m_txtTel[1] = MakeTextBox(panel, u"HCTxtTel1"_s, 14, false);
    m_txtPost = MakeTextBox(panel, u"HCTxtPost"_s, 7, false);
    QPushButton *btnPost = MakeButton(panel, u"btnPost"_s, u"…"_s);
    m_txtAddr[0] = MakeTextBox(panel, u"HCTxtAddr0"_s, 50, true);
    // With click focus only, Tab and Enter never stop on the first address line; only a click or
    // the postal search reaches it.
    m_txtAddr[0]->setFocusPolicy(Qt::ClickFocus);    // filled by the postal search
    m_txtAddr[1] = MakeTextBox(panel, u"HCTxtAddr1"_s, 20, true);
    m_mbBirthDay = MakeDateBox(panel, u"mbBirthDay"_s);
    m_mbMemoDay = MakeDateBox(panel, u"mbMemoDay"_s);
    m_mbJoinDay = MakeDateBox(panel, u"mbJoinDay"_s);
    m_mbLeaveDay = MakeDateBox(panel, u"mbLeaveDay"_s);
    m_txtMemo = MakeTextBox(panel, u"HCTxtMemo"_s, 50, true);
    // The delivery box is never shown and never takes focus. It only carries fldType through a
    // load and save: type 0 ticks it, and a ticked box saves 0, otherwise 1.
    m_chkDeliver = new QCheckBox(u"배달 담당자"_s, panel);
    m_chkDeliver->setObjectName(u"ChkDeliver"_s);
    m_chkDeliver->setVisible(false);
    m_chkDeliver->setFocusPolicy(Qt::NoFocus);

    grid->addWidget(MakeLabel(panel, 0, u"*직  원  명"_s), 1, 0);
    grid->addWidget(m_txtName, 1, 1, 1, 3);
    grid->addWidget(MakeLabel(panel, 1, u"전화번호"_s), 2, 0);
    grid->addWidget(m_txtTel[0], 2, 1);
    grid->addWidget(m_txtTel[1], 2, 2, 1, 2);
    grid->addWidget(MakeLabel(panel, 2, u"우편번호"_s), 3, 0);
    grid->addWidget(m_txtPost, 3, 1);
    grid->addWidget(btnPost, 3, 2);
    grid->addWidget(MakeLabel(panel, 3, u"주      소"_s), 4, 0);
    grid->addWidget(m_txtAddr[0], 4, 1, 1, 3);
    grid->addWidget(m_txtAddr[1], 5, 1, 1, 3);
    grid->addWidget(MakeLabel(panel, 4, u"생      일"_s), 6, 0);
    grid->addWidget(m_mbBirthDay, 6, 1);
    grid->addWidget(MakeLabel(panel, 5, u"기념일"_s), 6, 2);
    grid->addWidget(m_mbMemoDay, 6, 3);
    grid->addWidget(MakeLabel(panel, 6, u" 입  사  일"_s), 7, 0);
    grid->addWidget(m_mbJoinDay, 7, 1);
    grid->addWidget(MakeLabel(panel, 7, u" 퇴  사  일"_s), 7, 2);
    grid->addWidget(m_mbLeaveDay, 7, 3);
    grid->addWidget(MakeLabel(panel, 8, u" 메      모"_s), 8, 0);
    grid->addWidget(m_txtMemo, 8, 1, 1, 3);

    layOut(panel);

    // m_address gets the two telephone boxes, the postal-code box and its button, both address
    // lines and the birthday box.
    m_address.attach(this, {m_txtTel[0], m_txtTel[1]}, m_txtPost, btnPost, m_txtAddr[0], m_txtAddr[1], m_mbBirthDay);

    CenterForm(this, true);
    setMode(0);
    watchKeys();
    m_txtName->setFocus(Qt::OtherFocusReason);
}

void FrmEmployeSub::setDefaultName(const QString &sName)
{
    // Only the name is filled; unlike the customer dialog, a number typed here never becomes a
    // telephone.
    hideContinueAdd();
    m_txtName->setText(sName);
}

bool FrmEmployeSub::loadRecord(int code)
{
    m_employe.setFldCode(code);
    // When Find fails, the method returns false and the boxes keep their previous text.
    if (!m_employe.Find())
        return false;
    m_txtName->setText(m_employe.fldName());
    m_mbJoinDay->setText(m_employe.fldJoinDay());
    m_mbLeaveDay->setText(m_employe.fldLeaveDay());
    m_txtTel[0]->setText(m_employe.fldTel1());
    m_txtTel[1]->setText(m_employe.fldTel2());
    // The postal code first: changing it empties the street address.
    m_txtPost->setText(m_employe.fldZipCode());
    m_txtAddr[0]->setText(m_employe.fldAddr1());
    m_txtAddr[1]->setText(m_employe.fldAddr2());
    m_mbBirthDay->setText(m_employe.fldBirthDay());
    m_mbMemoDay->setText(m_employe.fldMemoDay());
    // An existing row with type 0 opens with the hidden delivery flag ticked, so saving it again
    // keeps type 0.
    m_chkDeliver->setChecked(m_employe.fldType() == 0);
    m_txtMemo->setText(m_employe.fldMemo());
    return true;
}

bool FrmEmployeSub::checkRequiredInputs()
{
    return !CheckRequired(m_txtName, u"직원명"_s, false);
}

void FrmEmployeSub::copyToRecord()
{
    m_employe.setFldName(m_txtName->Text());
    m_employe.setFldJoinDay(MaskedDateText(m_mbJoinDay));
    m_employe.setFldLeaveDay(MaskedDateText(m_mbLeaveDay));
    m_employe.setFldTel1(m_txtTel[0]->Text());
    m_employe.setFldTel2(m_txtTel[1]->Text());
    m_employe.setFldZipCode(m_txtPost->Text());
    m_employe.setFldAddr1(m_txtAddr[0]->Text());
    m_employe.setFldAddr2(m_txtAddr[1]->Text());
    m_employe.setFldBirthDay(MaskedDateText(m_mbBirthDay));
    m_employe.setFldMemoDay(MaskedDateText(m_mbMemoDay));
    // The type comes from the hidden box, so a new staff member saves as 1 unless a loaded record
    // ticked it before.
    m_employe.setFldType(m_chkDeliver->isChecked() ? 0 : 1);
    m_employe.setFldMemo(m_txtMemo->Text());
}

bool FrmEmployeSub::saveRecord(bool bNew)
{
    return m_employe.Save(bNew);
}

void FrmEmployeSub::notifyCaller(QWidget *callForm, bool bAdd)
{
    if (auto *receiver = dynamic_cast<IEmployeReceiver *>(callForm))
        receiver->LinkUpdateEmploye(m_employe, bAdd);
}

void FrmEmployeSub::clearInput()
{
    // The joining and leaving dates and the delivery flag stay for the next one.
    for (HCText *box : {m_txtName, m_txtTel[0], m_txtTel[1], m_txtPost, m_txtAddr[0], m_txtAddr[1], m_txtMemo})
        box->setText(QString());
    m_mbBirthDay->clear();
    m_mbMemoDay->clear();
    m_employe.ClearField();
    m_txtName->setFocus(Qt::OtherFocusReason);
}

bool FrmEmployeSub::isDateBox(QObject *watched) const
{
    // These are the four date boxes where Enter, Up and Down move focus instead of reaching the
    // box.
    return watched == m_mbBirthDay || watched == m_mbMemoDay || watched == m_mbJoinDay || watched == m_mbLeaveDay;
}

bool FrmEmployeSub::previewKey(QObject *watched, QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Returning true consumes the key, so m_address wins over the date-box handling for any box it
    // claims.
    if (enter && m_address.enterKey(watched))
        return true;
    if (isDateBox(watched) && (enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
        // Only Enter on an empty birthday jumps; Up and Down, or a birthday that is filled in, use
        // the normal focus order.
        if (enter && watched == m_mbBirthDay && MaskedDateText(m_mbBirthDay).isEmpty())
            m_mbJoinDay->setFocus(Qt::TabFocusReason);    // past the anniversary
        else
            MoveFocusByKey(key);
        return true;
    }
    return false;
}

bool FrmEmployeSub::afterLeave(QObject *watched)
{
    // Every box that loses focus goes to m_address, and the method always returns true.
    m_address.left(watched);
    return true;
}
