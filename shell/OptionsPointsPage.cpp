#include "shell/OptionsPointsPage.h"

#include "records/ProgramOptions.h"
#include "records/modConvert.h"
#include "screenkit/HCText.h"
#include "screenkit/modFormDesign.h"

#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

OptionsPointsPage::OptionsPointsPage(int index, QWidget *parent)
    : OptionsPage(index, groupCount, parent)
{
    auto *accrual = groupFrame(u"fraPoint0"_s, QRect(8, 8, 380, 96), u"포인트 적립 방식"_s, this, 150);
    m_optPointType[0] = option(u"optPointType"_s, 0, u"상품별로 포인트 설정"_s, accrual, QRect(16, 34, 200, 22));
    m_optPointType[1] = option(u"optPointType"_s, 1, u"판매금액의 일정비율"_s, accrual, QRect(16, 62, 170, 22));
    m_HCTxtPointPercent = PlaceControl(new HCText(accrual), u"HCTxtPointPercent"_s, QRect(190, 62, 80, 22));
    HCTextProperties percent;
    percent.AcceptType = HCText::acceptNumbers;
    // Nine digits: the stored value must stay readable as a number at start.
    percent.MaxLength = 9;
    m_HCTxtPointPercent->LoadProperties(percent);
    note(u"%"_s, accrual, QRect(274, 62, 20, 22));

    auto *use = groupFrame(u"fraPoint1"_s, QRect(8, 112, 380, 96), u"포인트 사용 방식"_s, this, 150);
    m_optPointCnvType[0] = option(u"optPointCnvType"_s, 0, u"금액 1원당 포인트"_s, use, QRect(16, 34, 170, 22));
    m_optPointCnvType[1] =
        option(u"optPointCnvType"_s, 1, u"포인트로 입금처리시 항상"_s, use, QRect(16, 62, 170, 22));
    for (int i = 0; i < 2; ++i) {
        m_HCTxtPoint[i] = PlaceControl(new HCText(use), u"HCTxtPoint"_s + QString::number(i),
                                       QRect(190, 34 + i * 28, 80, 22));
        HCTextProperties p;
        p.AcceptType = HCText::acceptNumbers;
        p.ShowSeparate = i == 1;
        // The value is a 32-bit whole number: nine digits (and their
        // separators) always fit.
        p.MaxLength = i == 1 ? 11 : 9;
        m_HCTxtPoint[i]->LoadProperties(p);
        note(u"점 사용"_s, use, QRect(274, 34 + i * 28, 60, 22));
    }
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
    applyPointTypeState();
    applyPointCnvTypeState(true);
    m_HCTxtPointPercent->setText(plainNumber(g_dPointPercent));
    m_HCTxtPoint[m_optPointCnvType[1]->isChecked() ? 1 : 0]->setText(QString::number(g_lPointUseValue));
}

void OptionsPointsPage::onPointTypeClicked()
{
    applyPointTypeState();
    mark(grpPointAccrual);
}

void OptionsPointsPage::onPointCnvTypeClicked()
{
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
    if (mode == 1) {
        const double percent = ValNumber(m_HCTxtPointPercent->Text());
        if (!saveOption(u"포인트누적퍼센트"_s, plainNumber(percent)))
            return false;
        g_dPointPercent = percent;
    }
    return saveNumber(u"포인트관리방식"_s, mode, g_lPointMode);
}

bool OptionsPointsPage::savePointUse()
{
    const int mode = m_optPointCnvType[1]->isChecked() ? 1 : 0;
    const double value = ValNumber(m_HCTxtPoint[size_t(mode)]->Text());
    if (!saveNumber(u"포인트사용방식"_s, mode, g_lPointUseMode))
        return false;
    if (!saveOption(u"포인트사용값"_s, plainNumber(value)))
        return false;
    g_lPointUseValue = ToWholeNumber<int>(value).value_or(g_lPointUseValue);
    return true;
}
