/*
 * Builds the points page from two frames. The accrual frame offers per-product points or a
 * percentage of the sale with its box; the use frame offers two choices, each with its own box.
 * Choosing a button or editing a box marks the group of its frame. The accrual write stores the
 * percentage only in percentage mode and then the mode; the use write stores the mode and the
 * value of the chosen box. Values are read from and written back to the program's running globals
 * (g_lPointMode, g_dPointPercent, g_lPointUseMode, g_lPointUseValue).
 */
#include "shell/OptionsPointsPage.h"

#include "platform/PlainText.h"
#include "records/ProgramOptions.h"
#include "records/modConvert.h"
#include "screenkit/HCText.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A row of a frame under its caption: an indent, the choice, its box and
// the box's unit.
void addChoiceRow(QGridLayout *rows, int row, QRadioButton *choice, HCText *box, const QString &unit)
{
    box->setFixedSize(80, OptionsPage::kLineHeight);
    rows->addWidget(choice, row, 1);
    rows->addWidget(box, row, 2);
    rows->addWidget(new QLabel(unit, box->parentWidget()), row, 3);
    // Column 0 is the indent, and column 4 takes the spare width so the other columns stay at the
    // left edge.
    rows->setColumnMinimumWidth(0, 4);
    // The boxes of both frames in one column.
    rows->setColumnMinimumWidth(1, 170);
    rows->setColumnStretch(4, 1);
}

}

OptionsPointsPage::OptionsPointsPage(int index, QWidget *parent)
    : OptionsPage(index, groupCount, parent)
{
    // Two frames, accrual and use, each its caption and two choices, the
    // choices with their boxes in one column.
    auto *accrual = groupFrame(u"fraPoint0"_s, u"포인트 적립 방식"_s, this, 150);
    m_optPointType[0] = option(u"optPointType"_s, 0, u"상품별로 포인트 설정"_s, accrual);
    m_optPointType[1] = option(u"optPointType"_s, 1, u"판매금액의 일정비율"_s, accrual);
    m_HCTxtPointPercent = new HCText(accrual);
    m_HCTxtPointPercent->setObjectName(u"HCTxtPointPercent"_s);
    HCTextProperties percent;
    percent.AcceptType = HCText::acceptNumbers;
    // Nine digits: the stored value must stay readable as a number at start.
    percent.MaxLength = 9;
    m_HCTxtPointPercent->LoadProperties(percent);
    auto *accrualRows = groupRows(accrual);
    // The per-product choice has no box, but it sits in column 1 so it lines up with the choice
    // under it.
    accrualRows->addWidget(m_optPointType[0], 0, 1);
    addChoiceRow(accrualRows, 1, m_optPointType[1], m_HCTxtPointPercent, u"%"_s);

    auto *use = groupFrame(u"fraPoint1"_s, u"포인트 사용 방식"_s, this, 150);
    m_optPointCnvType[0] = option(u"optPointCnvType"_s, 0, u"금액 1원당 포인트"_s, use);
    m_optPointCnvType[1] = option(u"optPointCnvType"_s, 1, u"포인트로 입금처리시 항상"_s, use);
    auto *useRows = groupRows(use);
    for (int i = 0; i < 2; ++i) {
        m_HCTxtPoint[i] = new HCText(use);
        m_HCTxtPoint[i]->setObjectName(u"HCTxtPoint"_s + QString::number(i));
        HCTextProperties p;
        p.AcceptType = HCText::acceptNumbers;
        p.ShowSeparate = i == 1;
        // The value is a 32-bit whole number: nine digits (and their
        // separators) always fit.
        p.MaxLength = i == 1 ? 11 : 9;
        m_HCTxtPoint[i]->LoadProperties(p);
        addChoiceRow(useRows, i, m_optPointCnvType[i], m_HCTxtPoint[i], u"점 사용"_s);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addWidget(accrual);
    column->addWidget(use);
    column->addStretch();
    // Each frame's pair of buttons becomes its own exclusive choice.
    groupChoice(accrual, buttonList(m_optPointType));
    groupChoice(use, buttonList(m_optPointCnvType));

    for (int i = 0; i < 2; ++i) {
        onChosen(m_optPointType[i], [this] { onPointTypeClicked(); });
        onChosen(m_optPointCnvType[i], [this] { onPointCnvTypeClicked(); });
    }
    connect(m_HCTxtPointPercent, &HCText::Change, this, [this] { mark(grpPointAccrual); });
    for (HCText *box : m_HCTxtPoint)
        connect(box, &HCText::Change, this, [this] { mark(grpPointUse); });

    defineGroup(grpPointAccrual, [this] { return savePointAccrual(); });
    defineGroup(grpPointUse, [this] { return savePointUse(); });
}

void OptionsPointsPage::load()
{
    chooseStored(buttonList(m_optPointType), g_lPointMode);
    chooseStored(buttonList(m_optPointCnvType), g_lPointUseMode);
    // Passing true sets the use box that is not chosen to "0"; the chosen box gets the stored
    // value two lines below.
    applyPointTypeState();
    applyPointCnvTypeState(true);
    m_HCTxtPointPercent->setText(DecimalText(g_dPointPercent, 10));
    // Only the chosen use box shows the stored value; the other keeps the "0" set above.
    m_HCTxtPoint[m_optPointCnvType[1]->isChecked() ? 1 : 0]->setText(QString::number(g_lPointUseValue));
}

void OptionsPointsPage::onPointTypeClicked()
{
    applyPointTypeState();
    mark(grpPointAccrual);
}

void OptionsPointsPage::onPointCnvTypeClicked()
{
    // Switching the use choice zeroes the box that was left. For example, choosing the second
    // option after typing 5 in the first box shows 0 in the first box, so only the chosen box
    // holds a number.
    applyPointCnvTypeState(true);
    mark(grpPointUse);
}

void OptionsPointsPage::applyPointTypeState()
{
    // The percentage keeps its number while it is switched off.
    m_HCTxtPointPercent->setEnabled(m_optPointType[1]->isChecked());
}

void OptionsPointsPage::applyPointCnvTypeState(bool resetOther)
{
    // The first choice counts as chosen unless the second is checked, which includes the case
    // where neither is checked.
    const int chosen = m_optPointCnvType[1]->isChecked() ? 1 : 0;
    const int other = 1 - chosen;
    m_HCTxtPoint[chosen]->setEnabled(true);
    m_HCTxtPoint[other]->setEnabled(false);
    if (resetOther)
        m_HCTxtPoint[other]->setText(u"0"_s);
}

bool OptionsPointsPage::savePointAccrual()
{
    const int mode = m_optPointType[1]->isChecked() ? 1 : 0;
    // In per-product mode the percentage is neither written nor copied into g_dPointPercent, so
    // the stored percentage is still there after a later switch back.
    if (mode == 1) {
        const double percent = ValNumber(m_HCTxtPointPercent->Text());
        if (!SetOption(u"포인트누적퍼센트"_s, DecimalText(percent, 10)))
            return false;
        g_dPointPercent = percent;
    }
    // The mode is written last. If the percentage write fails, nothing has changed and the group
    // stays marked.
    return saveNumber(u"포인트관리방식"_s, mode, g_lPointMode);
}

bool OptionsPointsPage::savePointUse()
{
    const int mode = m_optPointCnvType[1]->isChecked() ? 1 : 0;
    const double value = ValNumber(m_HCTxtPoint[size_t(mode)]->Text());
    // The mode is stored before the value. If the value write then fails, the mode and
    // g_lPointUseMode are already updated, and false keeps the group marked so both are written
    // again next time.
    if (!saveNumber(u"포인트사용방식"_s, mode, g_lPointUseMode))
        return false;
    if (!SetOption(u"포인트사용값"_s, DecimalText(value, 10)))
        return false;
    // The running value takes the number only when it converts to an int; otherwise it keeps its
    // earlier value.
    g_lPointUseValue = ToWholeNumber<int>(value).value_or(g_lPointUseValue);
    return true;
}
