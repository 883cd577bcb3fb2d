// The main window's actions on the active line and the shown customer:
// the cell entry's wiring, the receipt amount, receipt entry (F6), the
// customer dialog (F8) and the delete (F4).

#include "counter/FrmMain.h"
#include "records/writeunit/FailedReads.h"

#include "counter/SalesCellEntry.h"
#include "counter/SalesClientPanel.h"
#include "counter/SalesSheet.h"
#include "platform/MsgBoxRouting.h"
#include "records/CReceive.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modFloatMsg.h"
#include "shell/Globals.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

void FrmMain::buildCellEntry()
{
    m_clientPanel = new SalesClientPanel(m_pnlClientInfo, m_txtClientID);
    SalesEntryHost host;
    host.window = this;
    host.list = m_spList;
    host.sheet = m_sheet;
    host.state = &m_state;
    host.panel = m_clientPanel;
    host.chkOnlyOne = m_chkOnlyOne;
    host.refreshSheet = [this](int code) { RefreshSheet(code); };
    host.clearReceiveAmount = [this] { ClearReceiveAmount(); };
    host.readSaleDetail = [this](int row) { ReadSaleDetail(row); };
    host.receive = [this] { m_btnReceive->click(); };
    host.insertCallerClient = [this](const QString &number) { return InsertCallerClient(number); };
    m_cellEntry = new SalesCellEntry(host);
}

int FrmMain::ActiveCol() const
{
    return m_spList->ActiveCol();
}

QString FrmMain::ActiveCellText() const
{
    // A cell the cashier is typing into holds what is typed, ended or not.
    return m_spList->EditText(m_spList->ActiveCol(), m_spList->ActiveRow());
}

bool FrmMain::EnterCallerNumber(const QString &number)
{
    return m_cellEntry->EnterCallerNumber(number);
}

void FrmMain::SetActiveCol(int col)
{
    m_spList->SetActiveCell(col, m_spList->ActiveRow());
}

void FrmMain::ReadSaleDetail(int row)
{
    ClearReceiveAmount();
    if (row == m_sheet->EntryRow())
        return;
    ReadThisReceive(row);
}

void FrmMain::ReadThisReceive(int row)
{
    ClearReceiveAmount();
    if (row == m_sheet->EntryRow())
        return;
    // A "[소 계]" row is no sale line: it has no receipt amount to show.
    const int sale = m_sheet->GetRowSaleCode(row);
    if (sale <= 0)
        return;
    Money amount;
    CReceive receipt;
    const FailedReads failed;
    const int code = receipt.GetRevCodeBySaleCode(sale).value_or(0);
    if (code > 0) {
        receipt.setFldCode(code);
        if (receipt.Find())
            amount = receipt.fldAmount();
    }
    // An amount nobody could read shows nothing rather than 0.
    if (failed.any()) {
        m_pnlReceive->clear();
        return;
    }
    m_pnlReceive->setText(FormatWholeAmount(amount) + u' ');
}

void FrmMain::onReceive()
{
    // One receipt dialog at a time: an F6 or a click that reaches the window
    // while its dialog is open (a held key, an event sent to the window)
    // opens no second one over the same line.
    if (m_receiveOpen)
        return;
    const QScopedValueRollback<bool> open(m_receiveOpen, true);
    // What is being typed into the line is taken first (a product or a
    // customer becomes part of the line, or a new line); the receipt is
    // then for the line the cursor was on, wherever the entry moved it
    // (when F6 brought us here, the key already ended the edit).
    const int row = m_spList->RowBeforeKey();
    m_spList->EndEdit();
    const int sale = m_sheet->GetRowSaleCode(row);
    bool rowMode = false;
    bool opened = false;
    // Only for the line's customer as the row shows him: a line another
    // workstation has given to another customer, or deleted, is shown as
    // stored instead.
    const bool current = m_cellEntry->controller().ActOnLine(row, false, [&] {
        opened = ExecPartyDialog(u"FrmRcvSub"_s, this, m_sheet->GetRowClientCode(row), [&](QDialog *dialog) {
            if (sale > 0) {
                if (auto *linked = dynamic_cast<ISaleLinkedDialog *>(dialog))
                    linked->setSaleCode(sale);
                m_spList->SetOperationMode(SpreadGrid::OperationMode::RowMode);
                rowMode = true;
            } else if (auto *edit = dynamic_cast<IEditDialog *>(dialog)) {
                // A new receipt linked to no line.
                edit->setMode(1);
            }
        });
    });
    if (!current)
        m_spList->setFocus();
    if (!opened)
        return;
    if (rowMode)
        m_spList->SetOperationMode(SpreadGrid::OperationMode::Normal);
    if (!m_txtClientID->text().isEmpty()) {
        m_clientPanel->DispClientInfo_Dynamic(m_txtClientID->text().toInt());
        ReadThisReceive(m_spList->ActiveRow());
    }
    m_spList->setFocus();
}

void FrmMain::onClientEdit()
{
    // The customer the panel shows is the one the active row stands for (on
    // the entry row, the one a line typed there takes): F8 edits him only
    // while the line still has him; a line another workstation has given to
    // another customer, or deleted, is shown as stored instead.
    if (!m_cellEntry->controller().ActOnLine(m_spList->ActiveRow(), false, [this] { editShownClient(); }))
        m_spList->setFocus();
}

void FrmMain::editShownClient()
{
    const int code = m_txtClientID->text().toInt();
    if (code > 0) {
        QPointer<QDialog> dialog = CreateEditDialog(EditDialogKind::Client, this);
        if (dialog) {
            if (auto *edit = dynamic_cast<IEditDialog *>(dialog.data())) {
                edit->setMode(2);
                edit->setCCode(code);
                edit->setCallForm(this);
            }
            if (auto *kind = dynamic_cast<IPartyKindDialog *>(dialog.data()))
                kind->setPartyKind(0);
            if (auto *lock = dynamic_cast<IPartyKindLock *>(dialog.data()))
                lock->setPartyKindLocked(true);
            dialog->exec();
            delete dialog.data();
        }
    } else {
        MsgInfo(u"수정할 고객을 선택하세요."_s, g_sAppTitle);
    }
    m_spList->setFocus();
}

void FrmMain::DeleteSale()
{
    const int row = m_spList->RowBeforeKey();
    const int code = m_sheet->GetRowSaleCode(row);
    if (code <= 0) {
        MsgInfo(u"삭제할 매출자료를 선택하세요."_s, g_sAppTitle);
        m_spList->setFocus();
        return;
    }
    // Only the line as the row shows it (its customer, product and figures):
    // one another workstation has changed, or deleted, is shown as stored
    // instead.
    bool asked = true;
    bool deleted = false;
    const bool current = m_cellEntry->controller().ActOnLine(row, true, [&] {
        m_spList->SetOperationMode(SpreadGrid::OperationMode::RowMode);
        if (MsgYesNo(u"선택된 매출자료를 정말로 삭제 하시겠습니까?"_s, u"매출 삭제"_s, true) != vbYes) {
            asked = false;
            return;
        }
        m_state.sale.setFldCode(code);
        if (m_state.sale.Delete()) {
            deleted = true;
            m_sheet->RemoveLine(row);
            ShowFloatMsg(u"자료를 삭제하였습니다."_s, 500, 1, 0x00FFFF00);
        }
    });
    m_spList->SetOperationMode(SpreadGrid::OperationMode::Normal);
    // A delete that failed has been told and left the grid as it was:
    // nothing more of it runs (reading again what could not be read would
    // tell it again).
    if (!asked || (!deleted && current)) {
        m_spList->setFocus();
        return;
    }
    // The panel and the receipt amount are those of the row the cursor
    // stands on now, not the deleted line's (on the entry row the customer
    // a line typed there takes; on a "[소 계]" row the panel keeps the one
    // it shows, with his figures read again).
    if (!m_cellEntry->ShowRowClient(m_spList->ActiveRow()))
        m_clientPanel->DispClientInfo_Dynamic(m_txtClientID->text().toInt());
    ReadSaleDetail(m_spList->ActiveRow());
    m_spList->setFocus();
}
