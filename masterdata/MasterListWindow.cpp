/*
 * Builds the shared list window for a record kind on top of MasterWindowBase: a menu bar with
 * export and print, a search row whose right end is left for a subclass's filters, the
 * add/edit/delete/close buttons, and then the base's grid and key-help label. Once a subclass has
 * defined its columns, finishLoading fits the window to the grid, applies saved settings and fills
 * the search-column list. RefreshSheet loads the rows themselves on the first showing. Placement
 * and column widths are written to the settings file only while m_keepsPlacement holds, and
 * dropSearchAndTools clears it.
 */
#include "masterdata/MasterListWindow.h"

#include "records/modCommonData.h"
#include "screenkit/GridMenu.h"
#include "screenkit/GridWindowWidth.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modExcel.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The buttons have autoDefault off, so Enter in the find box or on the grid never clicks one of
// them; the base's key filter handles Enter instead.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}

MasterListWindow::MasterListWindow(QWidget *parent, const QString &name, const QString &caption,
                                   const QString &noun)
    : MasterWindowBase(parent, name, noun, formList)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // Sizes are given in twips and divided by 15 to get pixels: 13875/15 = 925 wide and 9315/15 =
    // 621 high.
    resize(13875 / 15, 9315 / 15);
    // The smallest the window gets: 5000 twips each way.
    setMinimumSize(5000 / 15, 5000 / 15);

    auto *menuBar = new QMenuBar(this);
    m_menuBar = menuBar;
    m_mnutool = menuBar->addMenu(u"  도구(&T)  "_s);
    m_mnutool->setObjectName(u"mnutool"_s);
    QAction *excel = m_mnutool->addAction(u"엑셀             "_s);
    excel->setObjectName(u"mnutool_excel"_s);
    // With WindowShortcut, F7 and F8 fire only while this window is the active one.
    excel->setShortcut(QKeySequence(Qt::Key_F7));
    excel->setShortcutContext(Qt::WindowShortcut);
    QAction *print = m_mnutool->addAction(u"인쇄             "_s);
    print->setObjectName(u"mnutool_print"_s);
    print->setShortcut(QKeySequence(Qt::Key_F8));
    print->setShortcutContext(Qt::WindowShortcut);
    m_mnutool->addSeparator()->setObjectName(u"mnutool_split10"_s);
    connect(excel, &QAction::triggered, this, &MasterListWindow::ExportList);
    connect(print, &QAction::triggered, this, &MasterListWindow::PrintList);

    auto *pnlSearch = new QFrame(this);
    pnlSearch->setObjectName(u"pnlSearch"_s);
    m_pnlSearch = pnlSearch;
    auto *search = new QHBoxLayout(pnlSearch);
    search->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(u"검색"_s, pnlSearch);
    label->setObjectName(u"SSPnlLabel0"_s);
    m_cmbFind = new QComboBox(pnlSearch);
    m_cmbFind->setObjectName(u"CmbFind"_s);
    // The base creates the find box with the dialog as its parent. Moving it into the search frame
    // makes hiding pnlSearch hide the box as well.
    m_txtFind->setParent(pnlSearch);
    m_chkExactly = new QCheckBox(u"일치"_s, pnlSearch);
    m_chkExactly->setObjectName(u"ChkExactly"_s);
    m_chkExactly->setToolTip(u"검색어와 완전히 일치하는 자료 찾기"_s);
    m_btnNextFind = button(pnlSearch, u"btnNextFind"_s, u"다음"_s);
    m_btnNextFind->setToolTip(u"현재 라인 이후에서 검색"_s);
    auto *divider = new QFrame(pnlSearch);
    divider->setFrameShape(QFrame::VLine);
    search->addWidget(label);
    search->addWidget(m_cmbFind);
    search->addWidget(m_txtFind);
    search->addWidget(m_chkExactly);
    search->addWidget(m_btnNextFind);
    search->addWidget(divider);
    // This is an empty nested layout at the end of the search row; subclasses fill it through
    // filterArea().
    m_filterArea = new QHBoxLayout;
    search->addLayout(m_filterArea);

    auto *pnlButton = new QFrame(this);
    pnlButton->setObjectName(u"pnlButton"_s);
    auto *buttons = new QHBoxLayout(pnlButton);
    buttons->setContentsMargins(0, 0, 0, 0);
    QPushButton *add = button(pnlButton, u"btnAdd"_s, u"추가(F2)"_s);
    QPushButton *edit = button(pnlButton, u"btnEdit"_s, u"수정(F3)"_s);
    QPushButton *del = button(pnlButton, u"btnDelete"_s, u"삭제(F4)"_s);
    QPushButton *close = button(pnlButton, u"btnClose"_s, u"닫기(&C)"_s);
    for (QPushButton *b : {add, edit, del, close})
        buttons->addWidget(b);

    auto *top = new QHBoxLayout;
    top->addWidget(pnlSearch);
    top->addStretch(1);
    top->addWidget(pnlButton);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addWidget(m_spList, 1);
    layout->addWidget(m_pnlHelp);

    connect(add, &QPushButton::clicked, this, [this] { ActionAdd(); });
    connect(edit, &QPushButton::clicked, this, [this] { ActionEdit(); });
    connect(del, &QPushButton::clicked, this, [this] { ActionDelete(); });
    // Close goes through reject() and so through done(), where the placement is saved.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnNextFind, &QPushButton::clicked, this, &MasterListWindow::ActionNextFind);
    connect(m_spList, &SpreadGrid::RightClick, this, [this](int, int) { ShowGridMenu(this, m_spList); });
    // Each column in the changed range is saved one at a time, for example columns 2, 3 and 4 when
    // the change reports 2 to 4. Nothing is saved once m_keepsPlacement is off.
    connect(m_spList, &SpreadGrid::ColWidthChange, this, [this](int col1, int col2) {
        for (int col = col1; col <= col2 && m_keepsPlacement; ++col)
            SaveSpreadColWidth(this, m_spList, col);
    });
    CenterForm(this, true);
}

// The actions are disabled as well as the menu hidden, so their F7 and F8 shortcuts cannot fire.
// Clearing m_keepsPlacement stops LoadFormIni, SaveFormIni and the column-width saving.
void MasterListWindow::dropSearchAndTools()
{
    m_pnlSearch->setVisible(false);
    m_menuBar->setVisible(false);
    for (QAction *action : m_mnutool->actions())
        action->setEnabled(false);
    m_pnlHelp->setVisible(false);
    setHasFindBox(false);
    m_keepsPlacement = false;
}

// Order matters for done(). m_loadedGeometry is recorded only after widening, re-centring and the
// settings file, so the geometry compared on closing is the one the window actually opened with.
void MasterListWindow::finishLoading()
{
    // The columns are there now: the window as wide as they need.
    const int before = width();
    WidenWindowToGrid(this, m_spList);
    if (width() != before)
        CenterForm(this, true);
    if (m_keepsPlacement)
        LoadFormIni(this, false);
    m_loadedGeometry = geometry();
    FillComboFromSpread(m_cmbFind, m_spList, 1);
    // The filter goes on last because watchKeys reaches only the children that exist at that
    // moment, including those the subclass added.
    watchKeys();
}

void MasterListWindow::showEvent(QShowEvent *event)
{
    MasterWindowBase::showEvent(event);
    // m_activated limits the reload to once per opening. done() clears it, so a window shown again
    // after closing reads its rows afresh.
    if (m_activated)
        return;
    m_activated = true;
    // Once the window stands on the screen, as the first activation does.
    QTimer::singleShot(0, this, [this] { RefreshSheet(); });
}

void MasterListWindow::done(int result)
{
    // The placement is stored only when the user moved or resized the window.
    if (m_keepsPlacement && isVisible() && geometry() != m_loadedGeometry)
        SaveFormIni(this);
    m_activated = false;
    MasterWindowBase::done(result);
}

void MasterListWindow::onRowChosen()
{
    ActionEdit();
}

void MasterListWindow::onFindEnter()
{
    // Searches from row 0 in the column picked in CmbFind. The last argument is true when 일치 is
    // unticked.
    FindInSpread(m_spList, m_cmbFind->currentIndex(), m_txtFind->text(), 0, !m_chkExactly->isChecked());
}

void MasterListWindow::ActionNextFind()
{
    // The same search as onFindEnter, but it starts from the active row, so pressing 다음 again
    // moves past the current match.
    FindInSpread(m_spList, m_cmbFind->currentIndex(), m_txtFind->text(), m_spList->ActiveRow(),
                 !m_chkExactly->isChecked());
}

void MasterListWindow::ExportList()
{
    ExportToExcelFile(m_spList, u"Sheet1"_s, true, false);
}

void MasterListWindow::PrintList()
{
    // Without a print object, nothing happens and no message is shown. The subtitle and
    // orientation come from virtuals a subclass may override; the default is landscape with no
    // subtitle.
    if (g_oPrint)
        g_oPrint->PrintSpread(m_spList, objectName(), windowTitle(), GetShopName(), printSubTitle(), printOrientation(), 0.8,
                              0.25, 0.5, 0.5);
}
