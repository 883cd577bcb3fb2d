/*
 * Previews the receipt built from the sales grid's lines and prints it in one of two layouts. The
 * static IssueReceipt chooses the first line, puts the grid in row mode and runs the dialog
 * modally. The constructor builds the top bar and a scrolling preview, then Form_Load restores the
 * stored layout and customer choice and draws once. Every drawing goes through DrawReceipt, which
 * reads the grid afresh through Content; a null target means the program's printer. The two
 * choices are written back only while the dialog is visible, so what loading sets is never stored
 * again.
 */
#include "counter/FrmPreviewRcv.h"

#include "frames/SumShowing.h"
#include "platform/Clock.h"
#include "platform/PrintPreview.h"
#include "platform/ProgramPrinter.h"
#include "records/modOption.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// Integer division gives 333 pixels for each side at least.
constexpr int kMinSide = 5000 / 15;   // 5000 twips

// Option keys under which the chosen layout and the skip-customer box are kept.
const QString kFormOption = u"영수증양식"_s;
const QString kSkipOption = u"영수증고객Skip"_s;

} // namespace

FrmPreviewRcv::FrmPreviewRcv(SpreadGrid *list, QWidget *parent)
    : QDialog(parent), m_list(list)
{
    setObjectName(u"FrmPreviewRcv"_s);
    setWindowTitle(u"영수증 미리보기"_s);
    // Twips over 15, as elsewhere in this file: 784 by 628 pixels.
    resize(11760 / 15, 9420 / 15);

    m_fraTop = new QFrame(this);
    m_fraTop->setObjectName(u"fraTop"_s);
    m_fraTop->setFrameShape(QFrame::StyledPanel);
    m_fraTop->setFixedHeight(600 / 15);
    auto *bar = new QHBoxLayout(m_fraTop);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(new QLabel(u"양식:"_s, m_fraTop));
    m_cmbForm = new QComboBox(m_fraTop);
    m_cmbForm->setObjectName(u"cmbForm"_s);
    bar->addWidget(m_cmbForm);
    m_chkSkipCInfo = new QCheckBox(u"고객정보 생략"_s, m_fraTop);
    m_chkSkipCInfo->setObjectName(u"chkSkipCInfo"_s);
    bar->addWidget(m_chkSkipCInfo);
    bar->addStretch();
    m_btnPrint = new QPushButton(u"인쇄(F8)"_s, m_fraTop);
    m_btnPrint->setObjectName(u"btnPrint"_s);
    // Not an auto-default button, so Enter in the dialog does not print.
    m_btnPrint->setAutoDefault(false);
    bar->addWidget(m_btnPrint);
    // Not the cancel button: Esc leaves the preview open.
    m_btnClose = new QPushButton(u"닫기(&C)"_s, m_fraTop);
    m_btnClose->setObjectName(u"btnClose"_s);
    m_btnClose->setAutoDefault(false);
    bar->addWidget(m_btnClose);

    m_viewArea = new QScrollArea(this);
    m_viewArea->setObjectName(u"picViewArea"_s);
    m_viewArea->setWidgetResizable(true);
    // Strong focus lets the scroll area take the focus and so receive the paging keys.
    m_viewArea->setFocusPolicy(Qt::StrongFocus);
    m_viewArea->setBackgroundRole(QPalette::Base);
    m_picView = new PrintPreview;
    m_picView->setObjectName(u"picView"_s);
    m_viewArea->setWidget(m_picView);

    connect(m_cmbForm, &QComboBox::currentIndexChanged, this, &FrmPreviewRcv::cmbForm_Click);
    connect(m_chkSkipCInfo, &QCheckBox::clicked, this, &FrmPreviewRcv::chkSkipCInfo_Click);
    connect(m_btnPrint, &QPushButton::clicked, this, &FrmPreviewRcv::btnPrint_Click);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The window sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Only children that exist now are filtered. The preview widget is one of them, since
    // setWidget has made it a child of the scroll area.
    installEventFilter(this);

    // Runs last, once every control and connection exists, so its first drawing finds them all.
    Form_Load();
}

void FrmPreviewRcv::Form_Load()
{
    CenterForm(this, true);
    // The shop's details are read once per dialog and reused by every drawing.
    m_shop = ReadShopInfo(g_cnMain);
    m_chkSkipCInfo->setChecked(GetOption(kSkipOption, u"0"_s).toInt() == 1);

    // Blocks currentIndexChanged while the list fills and its index is set; cmbForm_Click is then
    // called once by hand.
    const QSignalBlocker block(m_cmbForm);
    m_cmbForm->addItem(u"A4 기본양식"_s, ReceiptFormA4);
    m_cmbForm->addItem(u"영수증 프린트용(용지폭 8cm)"_s, ReceiptFormRoll);
    const QString stored = GetOption(kFormOption, u"0"_s);
    // An unknown stored layout leaves the list without a choice and the
    // preview empty.
    const int index = stored == u"0"_s ? 0 : m_cmbForm->findData(int(stored.toDouble()));
    // A stored "0" always picks the first item. Any other value is matched against the item data:
    // a stored "7" with no item holding 7 gives -1.
    m_cmbForm->setCurrentIndex(index);
    cmbForm_Click();
}

void FrmPreviewRcv::cmbForm_Click()
{
    // Not yet visible during Form_Load, so the stored layout is not rewritten on opening.
    if (isVisible() && m_cmbForm->currentIndex() >= 0)
        SetOption(kFormOption, QString::number(m_cmbForm->currentData().toInt()));
    DrawReceipt(m_picView);
}

void FrmPreviewRcv::chkSkipCInfo_Click()
{
    if (!isVisible())
        return;
    SetOption(kSkipOption, m_chkSkipCInfo->isChecked() ? u"1"_s : u"0"_s);
    DrawReceipt(m_picView);
}

void FrmPreviewRcv::btnPrint_Click()
{
    // A null target draws onto the program's printer rather than the screen.
    DrawReceipt(nullptr);
    // A receipt that did not reach a printer stays in the preview, to be
    // printed again (the user has been told why, and where its PDF is).
    if (ProgramPrinterTarget().reachedPrinter())
        accept();
}

ReceiptContent FrmPreviewRcv::Content() const
{
    ReceiptContent receipt;
    const SpreadGrid *list = m_list;
    // The lines start from the grid's active row, which IssueReceipt has set to the receipt's
    // first line.
    receipt.lines = CollectReceiptLines(
        list->MaxRows(), list->ActiveRow(), [list](int col, int row) { return list->GetText(col, row); },
        [list](int col, int row) { return list->CellText(col, row); });
    receipt.shop = m_shop;
    receipt.skipClient = m_chkSkipCInfo->isChecked();
    // The customer's record is read only when it is to be printed.
    if (!receipt.skipClient)
        receipt.client = ReadClientInfo(g_cnMain, receipt.lines.clientCode);
    // The time of this drawing, not of the sale, so a reprint shows a later time.
    receipt.issued = Clock::now().toString(u"yyyy.MM.dd HH:mm"_s);
    return receipt;
}

void FrmPreviewRcv::DrawReceipt(PrintTarget *target)
{
    // One drawing, on screen or on paper, is one showing of the receipt's
    // total: one that cannot be held shows no figure, and the user is told
    // once, after the drawing.
    SumShowing showing;
    WaitCursor wait;
    // The screen preview is emptied first; the printer gets a fresh document instead.
    if (target == m_picView)
        m_picView->clear();
    if (!target)
        ProgramPrinterTarget().setDocumentName(u"영수증"_s);
    // With no item chosen (index -1) the data is invalid, and -1 falls to the default case.
    switch (m_cmbForm->currentData().isValid() ? m_cmbForm->currentData().toInt() : -1) {
    case ReceiptFormA4: {
        const ReceiptContent receipt = Content();
        showing.note(receipt.lines.total);
        DrawReceiptA4(receipt, target);
        break;
    }
    case ReceiptFormRoll: {
        const ReceiptContent receipt = Content();
        showing.note(receipt.lines.total);
        DrawReceiptRoll(receipt, target);
        break;
    }
    default:
        // No layout chosen: nothing is drawn or printed (on the printer,
        // an empty document ends: nothing reached it).
        if (!target)
            ProgramPrinterTarget().endDoc();
        break;
    }
}

bool FrmPreviewRcv::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F5) {
            DrawReceipt(m_picView);
            return true;
        }
        if (key == Qt::Key_F8) {
            btnPrint_Click();
            return true;
        }
        // Only the dialog's own Esc is swallowed, which keeps QDialog from rejecting on it.
        if (key == Qt::Key_Escape && watched == this)
            return true;   // Esc does not close the preview
        // The receipt scrolls from wherever the focus is.
        QScrollBar *bar = m_viewArea->verticalScrollBar();
        // Home and End take Ctrl so that, without it, they stay with the focused control.
        const bool control = static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier;
        if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            bar->triggerAction(key == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd
                                                       : QAbstractSlider::SliderPageStepSub);
            return true;
        }
        if (control && (key == Qt::Key_Home || key == Qt::Key_End)) {
            bar->triggerAction(key == Qt::Key_End ? QAbstractSlider::SliderToMaximum
                                                  : QAbstractSlider::SliderToMinimum);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmPreviewRcv::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    // The resize below raises another resizeEvent, which does the arranging. A 300 by 700 window
    // becomes 333 by 700.
    if (width() < kMinSide || height() < kMinSide) {
        resize(std::max(width(), kMinSide), std::max(height(), kMinSide));
        return;
    }
    ArrangeControls();
}

void FrmPreviewRcv::ArrangeControls()
{
    const int left = 2;
    m_fraTop->setGeometry(left, 0, width() - left, m_fraTop->height());
    // Below the bar, two pixels apart, and as wide as the bar; the height is clamped at zero on a
    // short window.
    m_viewArea->setGeometry(left, m_fraTop->height() + 2, m_fraTop->width(),
                            std::max(0, height() - m_fraTop->height() - 4));
}

void FrmPreviewRcv::IssueReceipt(SpreadGrid *list, QWidget *parent)
{
    const int rows = list->MaxRows();
    const int entryCol = list->ActiveCol();
    const int entryRow = list->ActiveRow();
    const ReceiptStart start =
        ChooseReceiptStart(rows, entryRow, [list](int col, int row) { return list->GetText(col, row); });
    // NotALine asks for the cursor on the receipt's first line; every other failing status says
    // there is nothing to issue.
    if (start.status != ReceiptStart::Ok) {
        MsgInfo(start.status == ReceiptStart::NotALine ? u"영수증을 발행 할 첫라인에 커서를 두고 클릭하세요."_s
                                                       : u"영수증을 발행할 내역이 없습니다."_s);
        list->setFocus();
        return;
    }
    // Content reads from the active row, so the cursor moves to the first line for the preview and
    // returns to the entry cell afterwards.
    if (start.fromEntryRow)
        list->SetActiveCell(entryCol, start.firstRow);

    list->SetOperationMode(SpreadGrid::OperationMode::RowMode);
    {
        // Scoped so the dialog is destroyed before the grid's mode and cursor are restored.
        FrmPreviewRcv preview(list, parent);
        preview.exec();
    }
    list->SetOperationMode(SpreadGrid::OperationMode::Normal);
    if (start.fromEntryRow)
        list->SetActiveCell(entryCol, entryRow);
    list->setFocus();
}
