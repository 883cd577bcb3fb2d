/*
 * Provides a customer or supplier picker on MasterPickerWindow with five columns. setCFilter
 * chooses the kind, 0 for customers or 1 for suppliers, and retitles the window and the name
 * header to match. loadRows searches with the typed text, that kind and two global options. Edit
 * dialogs opened from the picker get the kind fixed and locked, and a saved record is written back
 * into its row.
 */
#include "masterdata/FrmClientSearch.h"

#include "masterdata/ClientRecordWindow.h"
#include "records/CClient.h"
#include "records/ClientQueries.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
enum Col { colCode = 1, colName, colShortName, colAddress, colTel };
}

FrmClientSearch::FrmClientSearch(QWidget *parent)
    : MasterPickerWindow(parent, u"FrmClientSearch"_s, u"고객 검색"_s, ClientRecordWindow::kNoun, 7965, 6480)
{
    defineColumns({
        {u"코드"_s, u"고객코드"_s, DaoField::Long},
        {u"고객명"_s, u"고객명"_s, DaoField::Text},
        {u"약칭명"_s, u"고객약명"_s, DaoField::Text},
        {u"주소"_s, u"주소"_s, DaoField::Text},
        {u"전화번호"_s, u"전화번호1"_s, DaoField::Text},
    });
    m_spList->SetColWidth(colCode, 5);
    m_spList->SetColWidth(colName, 12);
    m_spList->SetColWidth(colAddress, 20);
    finishLoading();
}

void FrmClientSearch::setCFilter(short filter)
{
    m_filter = filter;
    // Any other value is still stored and reaches the query; only a notice is shown.
    if (filter == 0) {
        setWindowTitle(u"고객검색"_s);
        m_spList->SetText(colName, 0, u"고객명"_s);
    } else if (filter == 1) {
        setWindowTitle(u"매입처 검색"_s);
        m_spList->SetText(colName, 0, u"상호명"_s);
    } else {
        MsgInfo(u"코딩누락"_s);
    }
}

std::optional<QList<QStringList>> FrmClientSearch::loadRows()
{
    return LoadListRows(g_cnMain, ClientSearchQuery(m_txtFind->text(), m_filter, IsBarcodeUse(), g_bRingvuEnabled));
}

void FrmClientSearch::prepareEditDialog(QDialog *dialog, int mode)
{
    // Every mode is prepared the same way.
    Q_UNUSED(mode);
    // The party kind the picker searches, not to be changed.
    if (auto *kindDialog = dynamic_cast<IPartyKindDialog *>(dialog))
        kindDialog->setPartyKind(m_filter);
    if (auto *lock = dynamic_cast<IPartyKindLock *>(dialog))
        lock->setPartyKindLocked(true);
}

bool FrmClientSearch::deleteRecord(int code)
{
    return ClientRecordWindow::Delete(code);
}

void FrmClientSearch::LinkUpdateClient(CClient &record, bool bAdd)
{
    const int row = rowForUpdate(bAdd);
    if (row < 1)
        return;
    m_spList->SetText(colCode, row, QString::number(record.fldCode()));
    m_spList->SetText(colName, row, record.fldName());
    m_spList->SetText(colShortName, row, record.fldShortName());
    m_spList->SetText(colAddress, row, record.fldAddr1() + u' ' + record.fldAddr2());
    // Only the first telephone number is shown in this picker.
    m_spList->SetText(colTel, row, record.fldTel1());
    finishRowUpdate(row);
}
