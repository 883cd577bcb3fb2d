#pragma once

#include "platform/ShopPrinters.h"
#include "shell/OptionsPage.h"

class QComboBox;
class QLabel;

// The printers of this workstation: the one for receipts on the roll and
// the one for A4 (A4 receipts, reports and screen prints), each chosen from
// the installed printers or left to the system's default. A chosen printer
// that is no longer installed stays chosen and is shown as missing; the
// next print tells the user (PrinterTarget).
class OptionsPrintersPage : public OptionsPage
{
    Q_OBJECT
public:
    enum Group { grpRollPrinter, grpA4Printer, groupCount };

    OptionsPrintersPage(int index, QWidget *parent);

    // The caption of the choice that leaves a printer to the system.
    static QString systemDefaultCaption();

protected:
    void load() override;

private:
    bool savePrinter(PrinterUse use, const QComboBox *box);

    QComboBox *m_cmbRollPrinter = nullptr;
    QComboBox *m_cmbA4Printer = nullptr;
    QLabel *m_lblDefault = nullptr;
};
