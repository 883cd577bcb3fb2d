/*
 * Builds the printer page: one combo box for roll receipts and one for A4, each filled on load
 * with a system-default entry and the installed printers, plus a label naming the system's default
 * printer. Each item's data is a printer name, empty for the system default, and savePrinter
 * passes that data to SetShopPrinter. Only a choice made by the user marks a group, so refilling
 * the boxes on load marks nothing.
 */
#include "shell/OptionsPrintersPage.h"

#include "platform/PrintQueue.h"
#include "platform/ShopPrinters.h"
#include "screenkit/modMsgBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The choices of one printer: the system's default (empty data), then the
// installed printers; a stored printer that is not installed is shown as
// missing, still chosen.
void fillPrinters(QComboBox *box, const QStringList &installed, const QString &stored)
{
    box->clear();
    // The default entry carries empty data, so an empty stored name keeps index 0 below.
    box->addItem(OptionsPrintersPage::systemDefaultCaption(), QString());
    for (const QString &name : installed)
        box->addItem(name, name);
    int index = 0;
    if (!stored.isEmpty()) {
        // findData matches item data rather than the shown text, so an item shown with a suffix
        // still carries the plain name.
        index = box->findData(stored);
        if (index < 0) {
            // The missing printer is added after the installed ones; with two printers installed
            // it lands at index 3. It stays chosen, so saving without a change writes the same
            // name back.
            box->addItem(stored + u" (설치되어 있지 않음)"_s, stored);
            index = box->count() - 1;
        }
    }
    box->setCurrentIndex(index);
}

} // namespace

OptionsPrintersPage::OptionsPrintersPage(int index, QWidget *parent)
    : OptionsPage(index, groupCount, parent)
{
    m_cmbRollPrinter = new QComboBox(this);
    m_cmbRollPrinter->setObjectName(u"cmbRollPrinter"_s);
    m_cmbRollPrinter->setFixedSize(260, 24);
    m_cmbA4Printer = new QComboBox(this);
    m_cmbA4Printer->setObjectName(u"cmbA4Printer"_s);
    m_cmbA4Printer->setFixedSize(260, 24);
    m_lblDefault = new QLabel(this);
    m_lblDefault->setObjectName(u"lblDefaultPrinter"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 4, 8);
    column->setSpacing(4);
    auto line = [column](QWidget *widget) {
        auto *row = new QHBoxLayout;
        row->addWidget(widget);
        row->addStretch();
        column->addLayout(row);
    };
    line(panel(u"영수증 프린터"_s, this, 120));
    line(m_cmbRollPrinter);
    column->addWidget(new QLabel(u"영수증 프린트용(용지폭 8cm) 양식을 인쇄할 프린터입니다."_s, this));
    column->addSpacing(6);
    line(panel(u"A4 프린터"_s, this, 120));
    line(m_cmbA4Printer);
    column->addWidget(new QLabel(u"A4 영수증, 보고서와 화면인쇄를 인쇄할 프린터입니다."_s, this));
    column->addSpacing(6);
    column->addWidget(m_lblDefault);
    column->addStretch();

    // activated fires only for a choice the user makes, not for the setCurrentIndex in
    // fillPrinters.
    connect(m_cmbRollPrinter, &QComboBox::activated, this, [this] { mark(grpRollPrinter); });
    connect(m_cmbA4Printer, &QComboBox::activated, this, [this] { mark(grpA4Printer); });
    defineGroup(grpRollPrinter, [this] { return savePrinter(PrinterUse::Roll, m_cmbRollPrinter); });
    defineGroup(grpA4Printer, [this] { return savePrinter(PrinterUse::A4, m_cmbA4Printer); });
}

bool OptionsPrintersPage::savePrinter(PrinterUse use, const QComboBox *box)
{
    // For the default entry the data is an empty string, which is what gets stored.
    if (SetShopPrinter(use, box->currentData().toString()))
        return true;
    MsgError(failedText(), kErrFileAccess);
    return false;
}

QString OptionsPrintersPage::systemDefaultCaption()
{
    return u"(시스템 기본 프린터)"_s;
}

void OptionsPrintersPage::load()
{
    const QStringList installed = PrintQueue::printers();
    fillPrinters(m_cmbRollPrinter, installed, ShopPrinter(PrinterUse::Roll));
    fillPrinters(m_cmbA4Printer, installed, ShopPrinter(PrinterUse::A4));
    const QString system = PrintQueue::defaultPrinter();
    // When PrintQueue reports no default printer, a placeholder word is shown instead of an empty
    // name.
    m_lblDefault->setText(u"시스템 기본 프린터: "_s + (system.isEmpty() ? u"없음"_s : system));
}
