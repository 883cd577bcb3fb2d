/*
 * Adds or edits one customer or supplier row through the MasterEditDialog hooks, with m_client as
 * the record every hook reads or writes. The constructor builds the main input panel and a
 * business panel that ToggleDetail opens and closes. A radio group drives applyKind, so the name
 * and balance labels and the point box follow the ticked kind. loadRecord fills the boxes from
 * m_client; checkRequiredInputs refuses a missing name or an unusable amount; copyToRecord writes
 * the boxes back for saveRecord; notifyCaller hands the saved record to the caller; clearInput
 * resets the boxes for the next entry. previewKey and afterLeave shape Enter, arrow and
 * focus-leave handling, and defer to m_address for the telephone and address boxes.
 */
#include "masterdata/FrmClientSub.h"

#include "frames/EditBoxes.h"
#include "records/ListQuery.h"
#include "records/modConvert.h"
#include "records/modVerifyRule.h"
#include "screenkit/HCText.h"
#include "screenkit/modBarCode.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSystem.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// applyKind swaps each label between these pairs. The customer texts are also the first text of
// m_lblName and m_lblMoneyLeft, because ticking customer during construction calls no slot.
const QString kNameCustomer = u"*고  객  명"_s;
const QString kNameSupplier = u"*상       호"_s;
const QString kBalanceCustomer = u"기초 미수금"_s;
const QString kBalanceSupplier = u"기초 미불금"_s;

}

FrmClientSub::FrmClientSub(QWidget *parent)
    : MasterEditDialog(parent, u"FrmClientSub"_s, u"신규고객/매입처 계속 등록하기(&N)"_s)
{
    setUpDialog(u"신규고객등록 및 수정"_s, u"신규고객/매입처 등록"_s, u"기존고객/매입처 수정"_s);

    // pnlContainer(0): the inputs, in the order Enter walks through them.
    QGridLayout *grid = makeInputPanel(u"pnlContainer0"_s, 2);
    // Every input is parented to the grid's panel widget, so each box sits inside that panel.
    QWidget *upper = grid->parentWidget();
    int row = 0;

    // The group ids are the same 0 and 1 that fldSection stores: 0 for a customer, 1 for a
    // supplier. idToggled passes that id on to applyKind.
    auto *kinds = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optType[i] = new QRadioButton(i == 0 ? u"판매고객"_s : u"매입처"_s, upper);
        m_optType[i]->setObjectName(u"optType"_s + QString::number(i));
        kinds->addButton(m_optType[i], i);
    }
    // The connect further down has not been made yet, so this tick does not call applyKind. The
    // labels were already made with the customer texts to match.
    m_optType[0]->setChecked(true);
    grid->addWidget(m_optType[0], row, 2);
    grid->addWidget(m_optType[1], row, 3);
    ++row;

    m_lblName = MakeLabel(upper, 0, kNameCustomer);
    m_txtName[0] = MakeTextBox(upper, u"HCTxtName0"_s, 40, true);
    grid->addWidget(m_lblName, row, 0);
    grid->addWidget(m_txtName[0], row, 1);
    grid->addWidget(MakeLabel(upper, 11, u"*약  칭  명"_s), row, 2);
    m_txtName[1] = MakeTextBox(upper, u"HCTxtName1"_s, 20, true);
    grid->addWidget(m_txtName[1], row, 3);
    ++row;

    grid->addWidget(MakeLabel(upper, 15, u"바 코 드"_s), row, 0);
    m_txtBcode = MakeTextBox(upper, u"HCTxtBcode"_s, 20, false);
    grid->addWidget(m_txtBcode, row, 1, 1, 3);
    ++row;

    grid->addWidget(MakeLabel(upper, 2, u"전화번호"_s), row, 0);
    // The six telephone boxes fill three rows of two. i / 2 gives the row offset and i % 2 the
    // column, so box 0 sits at column 1 spanning two cells, box 1 at column 3, and box 2 starts
    // the next row. row then skips all three rows.
    for (int i = 0; i < 6; ++i) {
        m_txtTel[i] = MakeTextBox(upper, u"HCTxtTel"_s + QString::number(i), 14, false);
        grid->addWidget(m_txtTel[i], row + i / 2, 1 + (i % 2) * 2, 1, i % 2 == 0 ? 2 : 1);
    }
    row += 3;

    grid->addWidget(MakeLabel(upper, 8, u"우편번호"_s), row, 0);
    m_txtPost = MakeTextBox(upper, u"HCTxtPost"_s, 7, false);
    QPushButton *btnPost = MakeButton(upper, u"btnPost"_s, u"…"_s);
    grid->addWidget(m_txtPost, row, 1);
    grid->addWidget(btnPost, row, 2);
    ++row;
    grid->addWidget(MakeLabel(upper, 9, u"주      소"_s), row, 0);
    m_txtAddr[0] = MakeTextBox(upper, u"HCTxtAddr0"_s, 50, true);
    grid->addWidget(m_txtAddr[0], row, 1, 1, 3);
    ++row;
    m_txtAddr[1] = MakeTextBox(upper, u"HCTxtAddr1"_s, 20, true);
    grid->addWidget(m_txtAddr[1], row, 1, 1, 3);
    ++row;

    grid->addWidget(MakeLabel(upper, 4, u"생      일"_s), row, 0);
    m_mbBirthDay = MakeDateBox(upper, u"mbBirthDay"_s);
    m_chkMDay = new QCheckBox(u"음력"_s, upper);
    m_chkMDay->setObjectName(u"chkMDay"_s);
    auto *birth = new QHBoxLayout;
    birth->addWidget(m_mbBirthDay);
    birth->addWidget(m_chkMDay);
    grid->addLayout(birth, row, 1);
    grid->addWidget(MakeLabel(upper, 13, u"기념일"_s), row, 2);
    m_mbMemoDay = MakeDateBox(upper, u"mbMemoDay"_s);
    grid->addWidget(m_mbMemoDay, row, 3);
    ++row;

    // These labels are kept as members because applyKind relabels the balance label and hides or
    // shows the point label.
    m_lblMoneyLeft = MakeLabel(upper, 12, kBalanceCustomer);
    m_txtMoneyLeft = MakeNumberBox(upper, u"HCTxtMoneyLeft"_s);
    m_lblPoint = MakeLabel(upper, 3, u"기초 포인트"_s);
    m_txtPoint = MakeNumberBox(upper, u"HCTxtPoint"_s);
    grid->addWidget(m_lblMoneyLeft, row, 0);
    grid->addWidget(m_txtMoneyLeft, row, 1);
    grid->addWidget(m_lblPoint, row, 2);
    grid->addWidget(m_txtPoint, row, 3);
    ++row;

    grid->addWidget(MakeLabel(upper, 10, u"메      모"_s), row, 0);
    m_txtMemo = MakeTextBox(upper, u"HCTxtMemo"_s, 50, true);
    grid->addWidget(m_txtMemo, row, 1);
    grid->addWidget(MakeLabel(upper, 14, u"등    급"_s), row, 2);
    m_cmbLevel = new QComboBox(upper);
    m_cmbLevel->setObjectName(u"cmbLevel"_s);
    grid->addWidget(m_cmbLevel, row, 3);

    // pnlContainer(1): the business details, hidden until "사업자(&B)".
    m_pnlDetail = new QFrame(this);
    m_pnlDetail->setObjectName(u"pnlContainer1"_s);
    auto *detail = new QGridLayout(m_pnlDetail);
    m_txtCEOName = MakeTextBox(m_pnlDetail, u"HCTxtCEOName"_s, 20, true);
    m_txtSerialNum = MakeTextBox(m_pnlDetail, u"HCTxtSerialNum"_s, 15, true);
    m_txtStatus = MakeTextBox(m_pnlDetail, u"HCTxtStatus"_s, 40, true);
    m_txtItem = MakeTextBox(m_pnlDetail, u"HCTxtItem"_s, 40, true);
    detail->addWidget(MakeLabel(m_pnlDetail, 1, u"대표자명"_s), 0, 0);
    detail->addWidget(m_txtCEOName, 0, 1);
    detail->addWidget(MakeLabel(m_pnlDetail, 5, u"사업/주민번호"_s), 0, 2);
    detail->addWidget(m_txtSerialNum, 0, 3);
    detail->addWidget(MakeLabel(m_pnlDetail, 6, u"업      태"_s), 1, 0);
    detail->addWidget(m_txtStatus, 1, 1);
    detail->addWidget(MakeLabel(m_pnlDetail, 7, u"종      목"_s), 1, 2);
    detail->addWidget(m_txtItem, 1, 3);

    QPushButton *btnDetail = MakeButton(this, u"btnDetail"_s, u"사업자(&B)"_s);
    // The business panel is added under whatever layOut arranged for the upper panel and its
    // button.
    layOut(upper, btnDetail)->addWidget(m_pnlDetail);

    // The form follows the kind ticked, whoever ticks it (a click, a record
    // loaded, the new form given back after a save that goes on).
    connect(kinds, &QButtonGroup::idToggled, this, [this](int kind, bool ticked) {
        // Ticking one option also unticks the other, which fires idToggled a second time. Only the
        // ticked id is passed on.
        if (ticked)
            applyKind(kind);
    });
    connect(btnDetail, &QPushButton::clicked, this, &FrmClientSub::ToggleDetail);
    // m_address gets the telephone boxes, the postal-code box and its button, both address lines
    // and the birthday box. previewKey and afterLeave hand Enter and focus leaving to it first.
    m_address.attach(this, {m_txtTel.begin(), m_txtTel.end()}, m_txtPost, btnPost, m_txtAddr[0], m_txtAddr[1],
                     m_mbBirthDay);

    // Loading.
    CenterForm(this, true);
    setMode(0);
    // A new QFrame starts enabled, so this first toggle disables and hides the business panel.
    // After it, each click of "사업자(&B)" flips the panel.
    ToggleDetail();
    // The barcode box can be typed in only when IsBarcodeUse reports that barcodes are in use.
    m_txtBcode->setEnabled(IsBarcodeUse());
    FillClientLevel(m_cmbLevel, false);
    // With no levels loaded, the combo is left without a current item rather than set to an index
    // that does not exist.
    if (m_cmbLevel->count() > 0)
        m_cmbLevel->setCurrentIndex(0);
    watchKeys();
    m_txtName[0]->setFocus(Qt::OtherFocusReason);
}

void FrmClientSub::setDefaultName(const QString &sName)
{
    hideContinueAdd();
    m_txtName[0]->setText(sName);
    m_txtName[1]->setText(sName);
    // All three conditions must hold. For example "01234" fills telephone 1, while "1234" (too
    // short) or a name with letters does not. The local part FormatTelNo returns through its
    // second argument is not used.
    if (IsNumericText(sName) && sName.size() >= 5 && g_bRingvuEnabled) {
        QString local;
        m_txtTel[0]->setText(FormatTelNo(sName, local));
    }
}

void FrmClientSub::setPartyKind(int kind)
{
    // Any other value is ignored, which also keeps the index into m_optType in range.
    if (kind != 0 && kind != 1)
        return;
    m_optType[kind]->setChecked(true);
    // setChecked fires idToggled only when the option actually changes. Calling applyKind directly
    // relabels the form even when the kind was already ticked.
    applyKind(kind);
}

void FrmClientSub::setPartyKindLocked(bool locked)
{
    // Locking only disables the two options; setPartyKind can still change the kind.
    for (QRadioButton *option : m_optType)
        option->setEnabled(!locked);
}

void FrmClientSub::applyKind(int kind)
{
    const bool supplier = kind == 1;
    m_lblName->setText(supplier ? kNameSupplier : kNameCustomer);
    m_lblMoneyLeft->setText(supplier ? kBalanceSupplier : kBalanceCustomer);
    // Switching back to customer shows the point box again but keeps the 0 a supplier left in it.
    m_lblPoint->setVisible(!supplier);
    m_txtPoint->setVisible(!supplier);
    // A supplier keeps no points.
    if (supplier)
        m_txtPoint->setText(u"0"_s);
}

void FrmClientSub::ToggleDetail()
{
    // Whether the panel is enabled, not whether it is visible, records if it is open. This gives
    // the right answer even before the dialog is shown, when every child reports itself as not
    // visible.
    if (m_pnlDetail->isEnabled()) {
        m_pnlDetail->setEnabled(false);
        m_pnlDetail->setVisible(false);
    } else {
        m_pnlDetail->setEnabled(true);
        m_pnlDetail->setVisible(true);
        m_txtCEOName->setFocus(Qt::OtherFocusReason);
    }
}

bool FrmClientSub::loadRecord(int code)
{
    m_client.setFldCode(code);
    // When Find fails, the method returns false and leaves every box as it was.
    if (!m_client.Find())
        return false;
    m_txtName[0]->setText(m_client.fldName());
    m_txtName[1]->setText(m_client.fldShortName());
    m_txtMoneyLeft->setText(m_client.fldMoneyLeftBegin().toString());
    m_txtPoint->setText(QString::number(m_client.fldPointBegin()));
    const QString tels[6] = {m_client.fldTel1(), m_client.fldTel2(), m_client.fldTel3(),
                             m_client.fldTel4(), m_client.fldTel5(), m_client.fldTel6()};
    for (int i = 0; i < 6; ++i)
        m_txtTel[i]->setText(tels[i]);
    m_txtPost->setText(m_client.fldZipCode());
    m_txtAddr[0]->setText(m_client.fldAddr1());
    m_txtAddr[1]->setText(m_client.fldAddr2());
    m_txtMemo->setText(m_client.fldMemo());
    m_mbBirthDay->setText(m_client.fldBirthDay());
    m_mbMemoDay->setText(m_client.fldMemoDay());
    m_txtCEOName->setText(m_client.fldCEOName());
    m_txtSerialNum->setText(m_client.fldSerialNum());
    m_txtStatus->setText(m_client.fldStatus());
    m_txtItem->setText(m_client.fldItem());
    m_txtBcode->setText(m_client.fldBcode());
    // An unknown level only warns; the record still loads and the combo keeps its current item.
    if (CmbFindItemData(m_cmbLevel, m_client.fldLevel(), true) == -1)
        MsgInfo(u"고객등급이 잘못 지정 되어있습니다."_s);
    m_chkMDay->setChecked(m_client.fldIsMDay());
    // A section of 0 or 1 ticks that kind. Any larger value shows a notice and leaves the kind as
    // it was, so a later save stores whatever option is ticked.
    if (m_client.fldSection() > 1)
        MsgInfo(u"코딩누락"_s);
    else
        setPartyKind(m_client.fldSection());
    return true;
}

bool FrmClientSub::checkRequiredInputs()
{
    // A true result from CheckRequired means the box failed the check, so the method stops at the
    // first empty name.
    if (CheckRequired(m_txtName[0], u"고객명"_s, false) || CheckRequired(m_txtName[1], u"약명"_s, false))
        return false;
    // Amounts the record cannot hold are refused before anything is written.
    if (!Money::parse(m_txtMoneyLeft->Text())) {
        MsgWarn(u"["_s + m_lblMoneyLeft->text() + u"] 금액이 올바르지 않습니다."_s);
        m_txtMoneyLeft->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The point text must fit in an int. A number beyond that range is refused here instead of
    // being cut down on save.
    if (!ToWholeNumber<int>(ValNumber(m_txtPoint->Text()))) {
        MsgWarn(u"[기초 포인트] 값이 너무 큽니다."_s);
        m_txtPoint->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void FrmClientSub::copyToRecord()
{
    m_client.setFldName(m_txtName[0]->Text());
    m_client.setFldShortName(m_txtName[1]->Text());
    // The fallbacks are reached only when this runs without checkRequiredInputs having passed;
    // after those checks, both conversions succeed.
    m_client.setFldMoneyLeftBegin(Money::parse(m_txtMoneyLeft->Text()).value_or(Money()));
    m_client.setFldPointBegin(ToWholeNumber<int>(ValNumber(m_txtPoint->Text())).value_or(0));
    m_client.setFldTel1(m_txtTel[0]->Text());
    m_client.setFldTel2(m_txtTel[1]->Text());
    m_client.setFldTel3(m_txtTel[2]->Text());
    m_client.setFldTel4(m_txtTel[3]->Text());
    m_client.setFldTel5(m_txtTel[4]->Text());
    m_client.setFldTel6(m_txtTel[5]->Text());
    m_client.setFldZipCode(m_txtPost->Text());
    m_client.setFldAddr1(m_txtAddr[0]->Text());
    m_client.setFldAddr2(m_txtAddr[1]->Text());
    m_client.setFldMemo(m_txtMemo->Text());
    m_client.setFldBirthDay(MaskedDateText(m_mbBirthDay));
    m_client.setFldMemoDay(MaskedDateText(m_mbMemoDay));
    m_client.setFldCEOName(m_txtCEOName->Text());
    m_client.setFldSerialNum(m_txtSerialNum->Text());
    m_client.setFldStatus(m_txtStatus->Text());
    m_client.setFldItem(m_txtItem->Text());
    m_client.setFldLevel(CmbGetItemData(m_cmbLevel, 0));
    // The barcode is trimmed before ConvBarCode, the same conversion afterLeave applies when the
    // box changes.
    m_client.setFldBcode(ConvBarCode(m_txtBcode->Text().trimmed()));
    m_client.setFldIsMDay(m_chkMDay->isChecked());
    m_client.setFldSection(m_optType[1]->isChecked() ? 1 : 0);
}

bool FrmClientSub::saveRecord(bool bNew)
{
    return m_client.Save(bNew);
}

void FrmClientSub::notifyCaller(QWidget *callForm, bool bAdd)
{
    // The record reaches only callers that implement IClientReceiver. A null caller or any other
    // window makes the cast yield null, and nothing is sent.
    if (auto *receiver = dynamic_cast<IClientReceiver *>(callForm))
        receiver->LinkUpdateClient(m_client, bAdd);
}

// clearInput leaves the kind option, the lunar-date box's neighbours in the detail panel open or
// closed, and the level list itself as they are. It resets the amounts to 0, the level to the
// first item and the lunar flag to off.
void FrmClientSub::clearInput()
{
    for (HCText *box : {m_txtName[0], m_txtName[1], m_txtTel[0], m_txtTel[1], m_txtTel[2], m_txtTel[3],
                        m_txtTel[4], m_txtTel[5], m_txtPost, m_txtAddr[0], m_txtAddr[1], m_txtMemo,
                        m_txtCEOName, m_txtSerialNum, m_txtStatus, m_txtItem, m_txtBcode})
        box->setText(QString());
    m_mbBirthDay->clear();
    m_mbMemoDay->clear();
    m_txtMoneyLeft->setText(u"0"_s);
    m_txtPoint->setText(u"0"_s);
    if (m_cmbLevel->count() > 0)
        m_cmbLevel->setCurrentIndex(0);
    m_chkMDay->setChecked(false);
    m_client.ClearField();
    m_txtName[0]->setFocus(Qt::OtherFocusReason);
}

// Returning true consumes the key. m_address gets Enter first, for the telephone and address
// boxes. On the date boxes and the kind options, Enter, Up and Down move focus. Enter on an empty
// birthday jumps straight to the anniversary box. Any other key is passed through.
bool FrmClientSub::previewKey(QObject *watched, QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && m_address.enterKey(watched))
        return true;
    const bool dateOrKind = watched == m_mbBirthDay || watched == m_mbMemoDay || watched == m_optType[0]
                            || watched == m_optType[1];
    if (dateOrKind && (enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
        if (enter && watched == m_mbBirthDay && MaskedDateText(m_mbBirthDay).isEmpty())
            m_mbMemoDay->setFocus(Qt::TabFocusReason);    // past "음력"
        else
            MoveFocusByKey(key);
        return true;
    }
    return false;
}

// The short name copies the name only when the short name is still empty, so one the user typed is
// kept. The barcode is converted only if its box reports a change. Any other box goes to
// m_address. The method always returns true.
bool FrmClientSub::afterLeave(QObject *watched)
{
    if (watched == m_txtName[0]) {
        if (m_txtName[1]->text().isEmpty())
            m_txtName[1]->setText(m_txtName[0]->text());
    } else if (watched == m_txtBcode) {
        if (m_txtBcode->bChanged())
            m_txtBcode->setText(ConvBarCode(m_txtBcode->text()));
    } else {
        m_address.left(watched);
    }
    return true;
}
