#pragma once

#include "shell/OptionsPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

// The defaults of sale entry: the sale category a new sale takes, where the
// cursor goes after a product, the staff picker, and barcode input.
class OptionsSaleEntryPage : public OptionsPage
{
    Q_OBJECT
public:
    enum Group { grpDefaultSaleType, grpCursorAfterProduct, grpAutoShowCharge, grpBarcodeInput, groupCount };

    OptionsSaleEntryPage(int index, QWidget *parent);

protected:
    void load() override;

private:
    void onCursorChanged(int index);
    void onSaleTypeAdmin();

    QComboBox *m_cmbSaleType = nullptr;
    QPushButton *m_cmdSTypeAdmin = nullptr;
    QComboBox *m_cmbCursor = nullptr;
    QCheckBox *m_chkAutoShowCharge = nullptr;
    std::array<QRadioButton *, 2> m_optUseBarcode{};
};
