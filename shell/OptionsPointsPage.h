#pragma once

#include "shell/OptionsPage.h"

#include <array>

class HCText;

// How points are earned (per product or a share of the sale) and how they
// are spent (per won, or a fixed number for every payment in points).
class OptionsPointsPage : public OptionsPage
{
    Q_OBJECT
public:
    enum Group { grpPointAccrual, grpPointUse, groupCount };

    OptionsPointsPage(int index, QWidget *parent);

protected:
    void load() override;

private:
    void onPointTypeClicked();
    void onPointCnvTypeClicked();
    void applyPointTypeState();
    void applyPointCnvTypeState(bool resetOther);
    bool savePointAccrual();
    bool savePointUse();

    std::array<QRadioButton *, 2> m_optPointType{};
    HCText *m_HCTxtPointPercent = nullptr;
    std::array<QRadioButton *, 2> m_optPointCnvType{};
    std::array<HCText *, 2> m_HCTxtPoint{};
};
