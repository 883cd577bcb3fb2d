/*
 * Builds the options page for discount input, decimal places and grid size. Touching any control
 * marks its group as changed, and defineGroup attaches the saver that writes that group's setting
 * and updates the matching global. load fills the controls from those globals and from the stored
 * grid settings. The two grid boxes are range-checked by boxAccepted and drive a small preview
 * grid.
 */
#include "shell/OptionsOtherPage.h"

#include "platform/PlainText.h"
#include "records/ProgramOptions.h"
#include "records/modConvert.h"
#include "screenkit/GridDefaults.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modOptionBtn.h"
#include "screenkit/modSpread60.h"
#include "shell/modOptions.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The grid defaults are accepted in this range.
constexpr double kGridMin = 8;
// Both bounds are inclusive; boxAccepted and updatePreview use the same pair.
constexpr double kGridMax = 20;

}

OptionsOtherPage::OptionsOtherPage(int index, QWidget *parent)
    : OptionsPage(index, groupCount, parent)
{
    auto *dc = groupFrame(u"fraDC"_s, u"D/C 입력 방식"_s, this);
    m_OptDC[0] = option(u"OptDC"_s, 0, u"금액으로 입력"_s, dc);
    m_OptDC[1] = option(u"OptDC"_s, 1, u"퍼센트(%)로 입력"_s, dc);
    for (QRadioButton *button : m_OptDC)
        addBesideCaption(dc, button);
    groupChoice(dc, buttonList(m_OptDC));

    // The places of quantities and of unit prices, a row each.
    auto *decimals = groupFrame(u"fraDecPlaces"_s, u"소수점"_s, this);
    addBesideCaption(decimals, new QLabel(u"수량, 단가에 적용할 소수점 자리수를 설정합니다."_s, decimals));
    const QString places[3] = {u"소수점 적용안함"_s, u"한자리"_s, u"두자리"_s};
    QGridLayout *decimalRows = groupRows(decimals);
    decimalRows->setHorizontalSpacing(12);
    decimalRows->addWidget(new QLabel(u"수량:"_s, decimals), 0, 0);
    decimalRows->addWidget(new QLabel(u"단가:"_s, decimals), 1, 0);
    for (int i = 0; i < 3; ++i) {
        m_OptDecPlacesQ[i] = option(u"OptDecPlacesQ"_s, i, places[i], decimals);
        m_OptDecPlacesP[i] = option(u"OptDecPlacesP"_s, i, places[i], decimals);
        decimalRows->addWidget(m_OptDecPlacesQ[i], 0, 1 + i);
        decimalRows->addWidget(m_OptDecPlacesP[i], 1, 1 + i);
    }
    decimalRows->setColumnStretch(4, 1);
    groupChoice(decimals, buttonList(m_OptDecPlacesQ));
    groupChoice(decimals, buttonList(m_OptDecPlacesP));

    // The two numbers beside the preview that shows them.
    auto *grid = groupFrame(u"fraGrid"_s, u"그리드 설정"_s, this);
    QGridLayout *gridRows = groupRows(grid);
    const QString labels[2] = {u"줄높이:"_s, u"글자크기:"_s};
    for (int i = 0; i < 2; ++i) {
        m_HCTxtGrid[i] = new HCText(grid);
        m_HCTxtGrid[i]->setObjectName(u"HCTxtGrid"_s + QString::number(i));
        m_HCTxtGrid[i]->setFixedSize(40, kLineHeight);
        HCTextProperties p;
        p.AcceptType = HCText::acceptNumbers;
        // Two digits at most, so 20 is the largest value that passes and the range check refuses
        // 21 to 99.
        p.MaxLength = 2;
        m_HCTxtGrid[i]->LoadProperties(p);
        gridRows->addWidget(new QLabel(labels[i], grid), i, 0);
        gridRows->addWidget(m_HCTxtGrid[i], i, 1);
    }
    m_spPreview = new SpreadGrid(grid);
    m_spPreview->setObjectName(u"spPreview"_s);
    m_spPreview->setFixedSize(248, 54);
    // The preview spans both rows in column 3, and the stretch in column 2 pushes it to the right.
    gridRows->addWidget(m_spPreview, 0, 3, 2, 1);
    gridRows->setColumnStretch(2, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(4);
    column->addWidget(dc);
    column->addWidget(decimals);
    column->addWidget(grid);
    column->addStretch();

    m_spPreview->SetColHeadersShow(false);
    m_spPreview->SetRowHeadersShow(false);
    m_spPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_spPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_spPreview->SetMaxCols(2);
    m_spPreview->SetMaxRows(2);
    for (int row = 1; row <= 2; ++row) {
        for (int col = 1; col <= 2; ++col)
            m_spPreview->SetText(col, row, u"미리보기"_s);
    }
    m_spPreview->Lock(-1, -1, true);
    m_spPreview->setFocusPolicy(Qt::NoFocus);

    for (int i = 0; i < 2; ++i) {
        onChosen(m_OptDC[i], [this] { mark(grpDiscountInput); });
    }
    for (int i = 0; i < 3; ++i) {
        onChosen(m_OptDecPlacesQ[i], [this] { mark(grpDecimalPlaces); });
        onChosen(m_OptDecPlacesP[i], [this] { mark(grpDecimalPlaces); });
    }
    for (int i = 0; i < 2; ++i) {
        // Each edit reports the box to the owner and redraws the preview when both numbers are in
        // range. It marks only that box's group, so row height and font size are saved separately.
        connect(m_HCTxtGrid[i], &HCText::Change, this, [this, i] {
            emit boxEdited(m_HCTxtGrid[i]);
            updatePreview();
            mark(i == 0 ? grpGridRowHeight : grpGridFontSize);
        });
    }

    defineGroup(grpDiscountInput, [this] {
        // The percent button stores 1 and the amount button stores 0.
        return saveNumber(u"DC입력방식"_s, m_OptDC[1]->isChecked() ? 1 : 0, g_lDCInputMode);
    });
    defineGroup(grpDecimalPlaces, [this] {
        // The index of the chosen button is stored (0 no decimals, 1 one place, 2 two places), and
        // the matching global is updated.
        return saveNumber(u"수량소수점적용"_s, short(GetSelOptionIdx(buttonList(m_OptDecPlacesQ))), g_iQtyDecPlaces)
               && saveNumber(u"단가소수점적용"_s, short(GetSelOptionIdx(buttonList(m_OptDecPlacesP))),
                             g_iPriceDecPlaces);
    });
    defineGroup(grpGridRowHeight, [this] { return saveGridRowHeight(); });
    defineGroup(grpGridFontSize, [this] { return saveGridFontSize(); });
}

void OptionsOtherPage::load()
{
    chooseStored(buttonList(m_OptDC), g_lDCInputMode);
    chooseStored(buttonList(m_OptDecPlacesQ), g_iQtyDecPlaces);
    chooseStored(buttonList(m_OptDecPlacesP), g_iPriceDecPlaces);

    // When no setting is stored, 14 and 10 are shown.
    m_HCTxtGrid[0]->setText(DecimalText(ValNumber(GetAppSetting(u"그리드줄높이"_s, u"14"_s)), 10));
    m_HCTxtGrid[1]->setText(DecimalText(ValNumber(GetAppSetting(u"그리드글자크기"_s, u"10"_s)), 10));
    updatePreview();
}

bool OptionsOtherPage::isCheckedBox(const QObject *object) const
{
    // Only the two grid boxes are range-checked; boxAccepted lets every other box through.
    return object && (object == m_HCTxtGrid[0] || object == m_HCTxtGrid[1]);
}

bool OptionsOtherPage::boxAccepted(QWidget *box)
{
    if (!isCheckedBox(box))
        return true;
    const double value = ValNumber(static_cast<HCText *>(box)->Text());
    // Example: 8 and 20 pass; 7 or 21 shows the range message and refuses the box.
    if (value >= kGridMin && value <= kGridMax)
        return true;
    MsgInfo(u"그리드의 줄높이및 글자크기의 입력범위는 8~20 입니다."_s);
    return false;
}

void OptionsOtherPage::updatePreview()
{
    const double height = ValNumber(m_HCTxtGrid[0]->Text());
    const double size = ValNumber(m_HCTxtGrid[1]->Text());
    // An out-of-range pair leaves the preview as it was, so a half-typed 1 on the way to 12 does
    // not shrink it.
    if (height < kGridMin || height > kGridMax || size < kGridMin || size > kGridMax)
        return;
    m_spPreview->SetFontSize(-1, -1, size);
    m_spPreview->SetRowHeight(-1, height);
}

bool OptionsOtherPage::saveGridRowHeight()
{
    const QString text = m_HCTxtGrid[0]->Text();
    // The text is stored as typed; only after the write succeeds do the program-wide row height
    // and gridRowHeightChanged follow.
    if (!saveSetting(u"그리드줄높이"_s, text, u"환경설정"_s))
        return false;
    const double height = ValNumber(text);
    SetGridRowHeight(height);
    emit gridRowHeightChanged(height);
    return true;
}

bool OptionsOtherPage::saveGridFontSize()
{
    const QString text = m_HCTxtGrid[1]->Text();
    if (!saveSetting(u"그리드글자크기"_s, text, u"환경설정"_s))
        return false;
    // Example: 12 becomes 12; a value ToWholeNumber cannot turn into a short keeps the current
    // g_iGridFontSize.
    const short size = ToWholeNumber<short>(ValNumber(text)).value_or(g_iGridFontSize);
    SetGridFontSize(size);
    emit gridFontSizeChanged(size);
    return true;
}
