#pragma once

#include "shell/OptionsPage.h"

#include <array>

class HCText;
class SpreadGrid;

// Discount input, the decimal places of quantities and unit prices, and the
// default row height and font size of grids with a preview of them.
class OptionsOtherPage : public OptionsPage
{
    Q_OBJECT
public:
    enum Group { grpDiscountInput, grpDecimalPlaces, grpGridRowHeight, grpGridFontSize, groupCount };

    OptionsOtherPage(int index, QWidget *parent);

    bool isCheckedBox(const QObject *object) const override;
    bool boxAccepted(QWidget *box) override;

signals:
    // A new grid row height or font size was stored.
    void gridRowHeightChanged(double height);
    void gridFontSizeChanged(short size);

protected:
    void load() override;

private:
    void updatePreview();
    bool saveGridRowHeight();
    bool saveGridFontSize();

    std::array<QRadioButton *, 2> m_OptDC{};
    std::array<QRadioButton *, 3> m_OptDecPlacesQ{};
    std::array<QRadioButton *, 3> m_OptDecPlacesP{};
    std::array<HCText *, 2> m_HCTxtGrid{};
    SpreadGrid *m_spPreview = nullptr;
};
