/*
 * Builds the sale-entry page. It holds the default sale category, with a button that opens the
 * category administration; the cursor position after a product is chosen, with a tick box for
 * opening the staff picker on its own; and barcode input on or off. The first three groups are
 * stored as whole-number options through saveNumber and also update their running globals. Barcode
 * input is a per-user setting in the "Registration" section. The cursor combo's index decides
 * whether the tick box is enabled.
 */
#include "shell/OptionsSaleEntryPage.h"

#include "records/ProgramOptions.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modOptionBtn.h"
#include "shell/modAuthority.h"
#include "shell/modOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

OptionsSaleEntryPage::OptionsSaleEntryPage(int index, QWidget *parent)
    : OptionsPage(index, groupCount, parent)
{
    m_cmbSaleType = new QComboBox(this);
    m_cmbSaleType->setObjectName(u"cmbSaleType"_s);
    m_cmbSaleType->setFont(gulim(11.25));
    m_cmbSaleType->setFixedSize(200, 26);
    m_cmdSTypeAdmin = new QPushButton(u"관리..."_s, this);
    m_cmdSTypeAdmin->setObjectName(u"cmdSTypeAdmin"_s);
    m_cmdSTypeAdmin->setFixedSize(70, 26);

    m_cmbCursor = new QComboBox(this);
    m_cmbCursor->setObjectName(u"cmbCursor"_s);
    m_cmbCursor->setFixedSize(200, 24);
    m_cmbCursor->addItems({u"다른 상품검색"_s, u"다른 고객검색"_s, u"판매 담당자"_s, u"판매 구분"_s, u"수량"_s});
    // No position is chosen until load() sets one.
    m_cmbCursor->setCurrentIndex(-1);
    m_chkAutoShowCharge = new QCheckBox(u"담당자 검색창 자동으로 띄우기(위 설정이 담당자인 경우)"_s, this);
    m_chkAutoShowCharge->setObjectName(u"chkAutoShowCharge"_s);

    m_optUseBarcode[0] = option(u"optUseBarcode"_s, 0, u"사용안함"_s, this);
    m_optUseBarcode[1] = option(u"optUseBarcode"_s, 1, u"사용함"_s, this);
    groupChoice(this, buttonList(m_optUseBarcode));

    // Three parts, each under its caption: the sale category, the cursor
    // after a product, barcode input.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 4, 8);
    column->setSpacing(4);
    auto caption = [this](const QString &text) { return panel(text, this, 120); };
    auto line = [column](const QList<QWidget *> &widgets, int spacing) {
        auto *row = new QHBoxLayout;
        row->setSpacing(spacing);
        for (QWidget *w : widgets)
            row->addWidget(w);
        row->addStretch();
        column->addLayout(row);
    };
    line({caption(u"기본 판매구분"_s)}, 0);
    line({m_cmbSaleType, m_cmdSTypeAdmin}, 6);
    column->addWidget(new QLabel(u"판매/예약을 등록할때 기본으로 저장될 판매구분을 설정합니다."_s, this));
    column->addSpacing(4);
    line({caption(u"기본 커서위치"_s)}, 0);
    line({m_cmbCursor}, 0);
    column->addWidget(new QLabel(u"판매를 등록할때 상품선택후 커서가 어디에 위치할지를 설정합니다."_s, this));
    column->addWidget(m_chkAutoShowCharge);
    column->addSpacing(8);
    line({caption(u"바코드"_s), m_optUseBarcode[0], m_optUseBarcode[1]}, 12);
    column->addStretch();

    connect(m_cmdSTypeAdmin, &QPushButton::clicked, this, &OptionsSaleEntryPage::onSaleTypeAdmin);
    // currentIndexChanged fires for load as well as for the user, so the tick box's state always
    // follows the combo. Marking uses activated below, which only the user fires.
    connect(m_cmbCursor, &QComboBox::currentIndexChanged, this, &OptionsSaleEntryPage::onCursorChanged);

    connect(m_cmbSaleType, &QComboBox::activated, this, [this] { mark(grpDefaultSaleType); });
    connect(m_cmbCursor, &QComboBox::activated, this, [this] { mark(grpCursorAfterProduct); });
    // clicked fires only by the user's hand, so setChecked in load() marks nothing.
    connect(m_chkAutoShowCharge, &QCheckBox::clicked, this, [this] { mark(grpAutoShowCharge); });
    for (QRadioButton *button : m_optUseBarcode)
        onChosen(button, [this] { mark(grpBarcodeInput); });

    defineGroup(grpDefaultSaleType, [this] {
        // The combo index is stored as the category number; onSaleTypeAdmin also treats
        // g_lDefaultSaleType as an index into the list.
        return saveNumber(u"기본판매구분"_s, m_cmbSaleType->currentIndex(), g_lDefaultSaleType);
    });
    defineGroup(grpCursorAfterProduct, [this] {
        return saveNumber(u"기본커서위치"_s, m_cmbCursor->currentIndex(), g_lDefaultCursor);
    });
    defineGroup(grpAutoShowCharge, [this] {
        return saveNumber(u"담당자자동팝업"_s, short(m_chkAutoShowCharge->isChecked() ? 1 : 0), g_iAutoShowCharge);
    });
    defineGroup(grpBarcodeInput, [this] {
        // The index of the chosen barcode button is stored as text.
        return saveSetting(u"BarcodeUse"_s, QString::number(GetSelOptionIdx(buttonList(m_optUseBarcode))),
                           u"Registration"_s);
    });
}

void OptionsSaleEntryPage::load()
{
    FillSaleType(m_cmbSaleType, g_lDefaultSaleType);
    // A stored value outside 0..4, the five items, leaves no item chosen rather than passing an
    // index the combo lacks.
    m_cmbCursor->setCurrentIndex(g_lDefaultCursor >= 0 && g_lDefaultCursor <= 4 ? g_lDefaultCursor : -1);
    // Called directly because setCurrentIndex emits nothing when the index does not change; for
    // example, a stored -1 while the combo is already at -1 would otherwise leave the tick box's
    // state unset.
    onCursorChanged(m_cmbCursor->currentIndex());
    m_chkAutoShowCharge->setChecked(g_iAutoShowCharge == 1);

    // Any text other than "1", including an absent setting, which reads as "0", means barcode
    // input is off.
    const bool barcode = GetAppSetting(u"BarcodeUse"_s, u"0"_s, u"Registration"_s) == u"1"_s;
    m_optUseBarcode[barcode ? 1 : 0]->setChecked(true);
}

void OptionsSaleEntryPage::onCursorChanged(int index)
{
    // The staff picker opens by itself only when the cursor goes to the staff
    // column; the tick is kept either way.
    m_chkAutoShowCharge->setEnabled(index == 2);
}

void OptionsSaleEntryPage::onSaleTypeAdmin()
{
    // The dialog is owned here and destroyed by reset() before the list is refilled; when none is
    // created, the list is still refilled.
    std::unique_ptr<QDialog> admin(CreateSaleTypeAdmin(window()));
    if (admin)
        ShowForm(admin.get(), true, -1);
    admin.reset();

    // Shown or refused, the list is read again: another workstation may
    // have changed it too.
    m_cmbSaleType->clear();
    FillSaleType(m_cmbSaleType, g_lDefaultSaleType);
    // Clearing and refilling emit no activated, so the mark is set here, but only while the stored
    // index still names an item. Apply then writes back the refilled box's choice; an index past
    // the new list marks nothing.
    if (g_lDefaultSaleType >= 0 && g_lDefaultSaleType < m_cmbSaleType->count())
        mark(grpDefaultSaleType);
    // The message is shown after every visit to the administration, whether or not anything was
    // changed.
    MsgInfo(u"판매구분을 수정한 경우 모든 컴퓨터를 다시 시작해 주세요."_s);
}
