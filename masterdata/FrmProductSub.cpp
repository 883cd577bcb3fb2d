/*
 * Adds or edits one product as a MasterEditDialog. The constructor creates the boxes in tab order
 * and restores the remembered unit and non-stock state. The overrides then share m_product:
 * loadRecord fills the boxes from it, checkRequiredInputs checks the boxes, copyToRecord writes
 * them back, saveRecord stores it and notifyCaller passes it to an IProductReceiver. The unit is
 * remembered when its box is left after a change, and the non-stock state when the user clicks it.
 * Because clearInput keeps both, they carry over to the next product in a run of additions.
 */
#include "masterdata/FrmProductSub.h"

#include "frames/EditBoxes.h"
#include "records/modConvert.h"
#include "screenkit/HCText.h"
#include "screenkit/modBarCode.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kNotManageKey = u"비재고여부"_s;
const QString kUnitKey = u"이전상품단위"_s;

// 15 significant digits show a stored value such as 0.1 as "0.1", without the default six-digit
// rounding.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}
}

FrmProductSub::FrmProductSub(QWidget *parent)
    : MasterEditDialog(parent, u"FrmProductSub"_s, u"다른 상품 계속 등록하기"_s)
{
    setUpDialog(u"상품등록 및 수정"_s, u"새 상품 등록"_s, u"기존상품 수정"_s);

    QGridLayout *grid = makeInputPanel(u"pnlContainer"_s, 4);
    QWidget *panel = grid->parentWidget();

    // Created in the order the cursor walks through them.
    m_txtName = MakeTextBox(panel, u"HCTxtName"_s, 40, true);
    m_chkNotManage = new QCheckBox(u"비재고"_s, panel);
    m_chkNotManage->setObjectName(u"chkNotManage"_s);
    m_chkNotManage->setToolTip(u"재고관리를 안함"_s);
    m_txtBcode = MakeTextBox(panel, u"HCTxtBcode"_s, 20, true);
    // The price and quantity boxes take their decimal places from global settings; points take
    // none.
    m_txtPrice[0] = MakeNumberBox(panel, u"HCTxtPrice0"_s, g_iPriceDecPlaces);
    m_txtPrice[1] = MakeNumberBox(panel, u"HCTxtPrice1"_s, g_iPriceDecPlaces);
    m_txtUnitName = MakeTextBox(panel, u"HCTxtUnitName"_s, 10, true);
    m_txtQuantity = MakeNumberBox(panel, u"HCTxtQuantity"_s, g_iQtyDecPlaces);
    m_txtPoint = MakeNumberBox(panel, u"HCtxtPoint"_s, 0);
    m_txtMemo = MakeTextBox(panel, u"HCTxtMemo"_s, 50, true);

    grid->addWidget(MakeLabel(panel, 0, u"*상  품  명"_s), 1, 0);
    grid->addWidget(m_txtName, 1, 1, 1, 2);
    grid->addWidget(m_chkNotManage, 1, 3);
    grid->addWidget(MakeLabel(panel, 1, u"바  코  드"_s), 2, 0);
    grid->addWidget(m_txtBcode, 2, 1, 1, 3);
    grid->addWidget(MakeLabel(panel, 2, u" 판  매  가"_s), 3, 0);
    grid->addWidget(m_txtPrice[0], 3, 1);
    grid->addWidget(MakeLabel(panel, 3, u" 매  입  가"_s), 3, 2);
    grid->addWidget(m_txtPrice[1], 3, 3);
    grid->addWidget(MakeLabel(panel, 4, u" 단      위"_s), 4, 0);
    grid->addWidget(m_txtUnitName, 4, 1);
    grid->addWidget(MakeLabel(panel, 5, u" 초 기 재 고"_s), 4, 2);
    grid->addWidget(m_txtQuantity, 4, 3);
    grid->addWidget(MakeLabel(panel, 6, u" 적립포인트"_s), 5, 0);
    grid->addWidget(m_txtPoint, 5, 1);
    grid->addWidget(MakeLabel(panel, 7, u"※판매시 고객에게 적립될 점수"_s), 5, 2, 1, 2);
    grid->addWidget(MakeLabel(panel, 8, u" 메      모"_s), 6, 0);
    grid->addWidget(m_txtMemo, 6, 1, 1, 3);

    layOut(panel);

    // toggled fires on every change, including those made by code. The quantity box therefore
    // follows each checked state, whether it comes from a load, setDefaultName or the user.
    connect(m_chkNotManage, &QCheckBox::toggled, this, &FrmProductSub::onNotManageChanged);
    // Only the user's own clicks are remembered, not the state a load or
    // the next record's new form sets.
    connect(m_chkNotManage, &QCheckBox::clicked, this,
            [](bool ticked) { SaveAppSetting(kNotManageKey, ticked ? u"1"_s : u"0"_s); });

    // Loading: nothing of the per-user settings is written here.
    CenterForm(this, true);
    setMode(0);
    // Restores the unit typed last; the box is empty when no unit has been stored.
    m_txtUnitName->setText(GetAppSetting(kUnitKey, QString()));
    {
        // The blocker silences toggled during the restore, and the call below then applies the
        // quantity box state once. With no stored setting the box starts ticked.
        const QSignalBlocker quiet(m_chkNotManage);
        m_chkNotManage->setChecked(GetAppSetting(kNotManageKey, u"1"_s) == u"1"_s);
    }
    onNotManageChanged(m_chkNotManage->isChecked());
    // The barcode box can be reached only when barcode use is switched on.
    setInTabOrder(m_txtBcode, IsBarcodeUse());
    // Points as a percentage of the sale leave nothing to type here.
    if (g_lPointMode == 1)
        setInTabOrder(m_txtPoint, false);
    clearInput();
    watchKeys();
}

void FrmProductSub::setInTabOrder(QWidget *box, bool enabled)
{
    box->setEnabled(enabled);
    box->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
}

void FrmProductSub::onNotManageChanged(bool ticked)
{
    // A non-stock product has no initial stock to type, so the quantity box is closed to input.
    setInTabOrder(m_txtQuantity, !ticked);
}

void FrmProductSub::setDefaultName(const QString &sName)
{
    hideContinueAdd();
    m_txtName->setText(sName);
    // A product registered on the spot from a typed name (a service as
    // often as a bottle) starts from the defaults: no unit, no stock kept.
    // The unit and non-stock state remembered from the product typed
    // before belong to the product list's run of registrations.
    m_txtUnitName->setText(QString());
    // setChecked fires toggled, which disables the quantity box, but not clicked, so the stored
    // setting stays as it is.
    m_chkNotManage->setChecked(true);
}

bool FrmProductSub::loadRecord(int code)
{
    m_product.setFldCode(code);
    // When no record matches the code, the boxes are left as they were and false is returned.
    if (!m_product.Find())
        return false;
    m_txtName->setText(m_product.fldName());
    m_txtPrice[0]->setText(plainNumber(m_product.fldSalePrice()));
    m_txtPrice[1]->setText(plainNumber(m_product.fldBuyPrice()));
    m_txtUnitName->setText(m_product.fldUnitName());
    m_txtPoint->setText(QString::number(m_product.fldPoint()));
    m_txtMemo->setText(m_product.fldMemo());
    m_txtQuantity->setText(plainNumber(m_product.fldBeginQuantity()));
    m_txtBcode->setText(m_product.fldBcode());
    // Setting the check also opens or closes the quantity box to match the loaded record.
    m_chkNotManage->setChecked(m_product.fldNotManage());
    return true;
}

bool FrmProductSub::checkRequiredInputs()
{
    // CheckRequired returns true when the name is missing, and that ends the check.
    if (CheckRequired(m_txtName, u"상품명"_s, false))
        return false;
    // Points are a 32-bit number in the record.
    if (!ToWholeNumber<int>(ValNumber(m_txtPoint->Text()))) {
        // Focus moves only to an enabled box. The points box is disabled when points are counted
        // as a percentage.
        MsgWarn(u"[적립포인트] 값이 너무 큽니다."_s);
        if (m_txtPoint->isEnabled())
            m_txtPoint->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void FrmProductSub::copyToRecord()
{
    m_product.setFldName(m_txtName->Text());
    m_product.setFldSalePrice(ValNumber(m_txtPrice[0]->Text()));
    m_product.setFldBuyPrice(ValNumber(m_txtPrice[1]->Text()));
    m_product.setFldUnitName(m_txtUnitName->Text());
    // checkRequiredInputs has already turned away values too large for int. value_or(0) covers any
    // other path to this point.
    m_product.setFldPoint(ToWholeNumber<int>(ValNumber(m_txtPoint->Text())).value_or(0));
    m_product.setFldMemo(m_txtMemo->Text());
    // Taken also from a disabled box, so a stored value survives an edit.
    m_product.setFldBeginQuantity(ValNumber(m_txtQuantity->Text()));
    m_product.setFldNotManage(m_chkNotManage->isChecked());
    // The barcode is trimmed before it is converted, so spaces around it are not stored.
    m_product.setFldBcode(ConvBarCode(m_txtBcode->Text().trimmed()));
}

bool FrmProductSub::saveRecord(bool bNew)
{
    return m_product.Save(bNew);
}

void FrmProductSub::notifyCaller(QWidget *callForm, bool bAdd)
{
    // A calling form that does not implement IProductReceiver gets no update.
    if (auto *receiver = dynamic_cast<IProductReceiver *>(callForm))
        receiver->LinkUpdateProduct(m_product, bAdd);
}

void FrmProductSub::clearInput()
{
    // The text boxes empty and the number boxes reset to "0". Unit and non-stock are left as they
    // are, so they carry over to the next new product.
    for (HCText *box : {m_txtName, m_txtMemo, m_txtBcode})
        box->setText(QString());
    for (HCText *box : {m_txtPrice[0], m_txtPrice[1], m_txtPoint, m_txtQuantity})
        box->setText(u"0"_s);
    m_product.ClearField();
    // Focus is set only when the box is visible, for instance not while the dialog is still
    // hidden.
    if (m_txtName->isVisible())
        m_txtName->setFocus(Qt::OtherFocusReason);
}

bool FrmProductSub::previewKey(QObject *watched, QKeyEvent *event)
{
    const int key = event->key();
    // On the check box, Enter, Up and Down move focus as they do in the boxes, and the key is
    // consumed.
    if (watched == m_chkNotManage
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
        MoveFocusByKey(key);
        return true;
    }
    return false;
}

bool FrmProductSub::afterLeave(QObject *watched)
{
    if (watched == m_txtUnitName) {
        // The unit is saved as the default for later products only when it was changed.
        if (m_txtUnitName->bChanged())
            SaveAppSetting(kUnitKey, m_txtUnitName->text());
    } else if (watched == m_txtBcode) {
        // A changed barcode is converted as soon as the box is left, so the user sees the form
        // that will be stored.
        if (m_txtBcode->bChanged())
            m_txtBcode->setText(ConvBarCode(m_txtBcode->text()));
    }
    return true;
}
