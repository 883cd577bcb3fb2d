/*
 * Shows customers or suppliers on a MasterListWindow: nine columns, a level combo and two kind
 * radios in the filter area, and a tool-menu item for the level window. loadRows builds its query
 * from the checked kind and the chosen level. Changing the kind relabels two headers and hides or
 * shows the point column, and its width goes to or comes back from the address column.
 * LinkUpdateClient writes a saved record into its row.
 */
#include "masterdata/FrmClient.h"

#include "frames/MasterEditDialog.h"
#include "masterdata/ClientRecordWindow.h"
#include "records/CClient.h"
#include "records/ClientQueries.h"
#include "records/modCommonData.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"
#include "shell/modAuthority.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Numbering starts at 1 to match the grid's columns; row 0 holds the headers, as onKindClicked
// shows. The order must follow the defineColumns list below.
enum Col { colCode = 1, colName, colShortName, colTel1, colTel2, colLevel, colBalance, colPoint, colAddress };

const QString kLevelWindow = u"FrmCLevelAdmin"_s;

}

FrmClient::FrmClient(QWidget *parent)
    : MasterListWindow(parent, u"FrmClient"_s, u"고객/매입처 관리"_s, ClientRecordWindow::kNoun)
{
    // Each entry is the header, the query field and the cell type, in Col order.
    defineColumns({
        {u"코드"_s, u"고객코드"_s, DaoField::Long},
        {u"고객명"_s, u"고객명"_s, DaoField::Text},
        {u"약칭명"_s, u"고객약명"_s, DaoField::Text},
        {u"전화번호1"_s, u"전화번호1"_s, DaoField::Text},
        {u"전화번호2"_s, u"전화번호2"_s, DaoField::Text},
        {u"등급"_s, u"등급명"_s, DaoField::Text},
        {u"현재 미수금"_s, u"현재미수금"_s, DaoField::Currency},
        {u"현재포인트"_s, u"현재포인트"_s, DaoField::Long},
        {u"주소"_s, u"주소"_s, DaoField::Text},
    });
    m_spList->SetColWidth(colName, 14);
    m_spList->SetColWidth(colAddress, 36);

    m_cmbCLevel = new QComboBox(this);
    m_cmbCLevel->setObjectName(u"cmbCLevel"_s);
    auto *kinds = new QButtonGroup(this);
    // Button ids 0 and 1 are the kind values that kind() and onKindClicked use.
    for (int i = 0; i < 2; ++i) {
        m_optGubun[i] = new QRadioButton(i == 0 ? u"판매고객"_s : u"매입처"_s, this);
        m_optGubun[i]->setObjectName(u"optGubun"_s + QString::number(i));
        kinds->addButton(m_optGubun[i], i);
    }
    m_optGubun[0]->setChecked(true);
    filterArea()->addWidget(m_cmbCLevel);
    filterArea()->addWidget(m_optGubun[0]);
    filterArea()->addWidget(m_optGubun[1]);

    m_mnuLevel = mnutool()->addAction(u"고객등급 관리"_s);
    m_mnuLevel->setObjectName(u"mnutool_cLevel"_s);
    // The level window belongs to the level table's own windows; the item
    // works once one is registered.
    connect(mnutool(), &QMenu::aboutToShow, this, [this] { m_mnuLevel->setEnabled(IsWindowRegistered(kLevelWindow)); });
    connect(m_mnuLevel, &QAction::triggered, this, &FrmClient::OpenLevelAdmin);
    connect(kinds, &QButtonGroup::idClicked, this, &FrmClient::onKindClicked);
    // activated fires only on a user choice. The refresh is skipped while the window is not shown.
    connect(m_cmbCLevel, &QComboBox::activated, this, [this] {
        if (isVisible())
            RefreshSheet();
    });

    fillLevels();
    finishLoading();
}

int FrmClient::kind() const
{
    return m_optGubun[1]->isChecked() ? 1 : 0;
}

void FrmClient::fillLevels()
{
    FillClientLevel(m_cmbCLevel, true);
    // With no entry chosen, loadRows applies no level filter until the user picks one.
    m_cmbCLevel->setCurrentIndex(-1);
}

std::optional<QList<QStringList>> FrmClient::loadRows()
{
    std::optional<int> level;
    // Index 0 or none (-1) leaves the level unset. Any later index filters on the value
    // CmbGetItemData returns.
    if (m_cmbCLevel->currentIndex() > 0)
        level = CmbGetItemData(m_cmbCLevel, -1);
    return LoadListRows(g_cnMain, ClientListQuery(kind(), level));
}

void FrmClient::onKindClicked(int kindIndex)
{
    const bool supplier = kindIndex == 1;
    m_spList->SetText(colName, 0, supplier ? u"상호"_s : u"고객명"_s);
    m_spList->SetText(colBalance, 0, supplier ? u"현재 미불금"_s : u"현재 미수금"_s);
    // The point column's width is read before any change, so the address column grows and shrinks
    // by the same amount. For example, point 10 and address 36 give 46 for suppliers, and 46 − 10
    // = 36 for customers; max keeps the width at least 1.
    const double pointWidth = m_spList->ColWidth(colPoint);
    // Testing the hidden state first makes repeated clicks on the same kind leave the widths
    // unchanged.
    if (supplier && !m_spList->IsColHidden(colPoint)) {
        m_spList->SetColWidth(colAddress, m_spList->ColWidth(colAddress) + pointWidth);
        m_spList->SetColHidden(colPoint, true);
    } else if (!supplier && m_spList->IsColHidden(colPoint)) {
        m_spList->SetColHidden(colPoint, false);
        m_spList->SetColWidth(colAddress, std::max(1.0, m_spList->ColWidth(colAddress) - pointWidth));
    }
    RefreshSheet();
}

void FrmClient::prepareEditDialog(QDialog *dialog, int mode)
{
    // Only mode 1 is prepared; dialogs opened in other modes are left as they are.
    if (mode != 1)
        return;
    if (auto *edit = dynamic_cast<MasterEditDialog *>(dialog))
        edit->setContinueAdd(true);
    // The kind the list shows, still changeable.
    if (auto *kindDialog = dynamic_cast<IPartyKindDialog *>(dialog))
        kindDialog->setPartyKind(kind());
}

bool FrmClient::deleteRecord(int code)
{
    return ClientRecordWindow::Delete(code);
}

QString FrmClient::printSubTitle() const
{
    // kind() indexes the radios, so the subtitle is the checked button's text in parentheses, such
    // as "(매입처)".
    return u"("_s + m_optGubun[kind()]->text() + u")"_s;
}

void FrmClient::LinkUpdateClient(CClient &record, bool bAdd)
{
    // rowForUpdate returns a row below 1 when there is no row to write, and the update is then
    // dropped.
    const int row = rowForUpdate(bAdd);
    if (row < 1)
        return;
    m_spList->SetText(colCode, row, QString::number(record.fldCode()));
    m_spList->SetText(colName, row, record.fldName());
    m_spList->SetText(colShortName, row, record.fldShortName());
    m_spList->SetText(colTel1, row, record.fldTel1());
    m_spList->SetText(colTel2, row, record.fldTel2());
    m_spList->SetText(colLevel, row, GetLevelName(record.fldLevel()));
    // The two address lines are joined with one space, as the search window does.
    m_spList->SetText(colAddress, row, record.fldAddr1() + u' ' + record.fldAddr2());
    m_spList->SetText(colBalance, row, record.fldMoneyLeftCurrent().toString());
    m_spList->SetText(colPoint, row, QString::number(record.fldPointCurrent()));
    finishRowUpdate(row);
}

void FrmClient::OpenLevelAdmin()
{
    if (!IsWindowRegistered(kLevelWindow))
        return;
    // Shown or refused, the levels are read again.
    if (QWidget *window = CreateRegisteredWindow(kLevelWindow, this)) {
        // The window frees itself when it closes.
        window->setAttribute(Qt::WA_DeleteOnClose);
        ShowForm(window, true, -1);
    }
    // fillLevels also resets the combo to no choice, which clears the level filter loadRows will
    // use.
    fillLevels();
}
