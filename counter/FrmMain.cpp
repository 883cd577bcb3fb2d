/*
 * Builds and runs the counter's sales window, kept as one instance that is made again on demand
 * after it closes and deletes itself. The constructor creates fixed regions (short-cut column,
 * customer panel, filter bar, sales list, totals, detail bar) that ArrangeControls places by hand
 * from their visibility and any heights wrapping raised. Reloads go through RefreshSheet, which
 * builds a filter from the date boxes, customer box and sale type and hands it to the SalesSheet
 * over the list and totals grids. Caller-ID calls pass to an optional hook, and closing asks its
 * questions before DestroyApp, which runs once.
 */
#include "counter/FrmMain.h"

#include "counter/CallerIdHook.h"
#include "counter/FrmPreviewRcv.h"
#include "counter/MainLayout.h"
#include "counter/MainMenuBar.h"
#include "engine/ServerOutage.h"
#include "counter/MainMenuTable.h"
#include "counter/SalesCellEntry.h"
#include "counter/SalesClientPanel.h"
#include "counter/SalesSheet.h"
#include "platform/Clock.h"
#include "platform/MsgBoxRouting.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "records/CClient.h"
#include "records/CEmploye.h"
#include "records/SaleListQuery.h"
#include "records/modCommonData.h"
#include "records/modString.h"
#include "screenkit/BarRows.h"
#include "screenkit/DatePairBar.h"
#include "screenkit/FocusKeys.h"
#include "screenkit/GridMenu.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modSpread60.h"
#include "shell/FrmNTSetup.h"
#include "shell/FrmVerify.h"
#include "shell/Globals.h"
#include "shell/PrintShopName.h"
#include "shell/frmAbout.h"
#include "shell/frmOptions.h"
#include "shell/modAuthority.h"
#include "shell/modBackUp.h"
#include "shell/modMain.h"
#include "shell/modOptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Becomes null when the window deletes itself on close, so instance() then builds a new one.
QPointer<FrmMain> s_instance;

// Twips of the design to pixels.
constexpr int px(int twips)
{
    // Integer division truncates: the design's 15300 by 11100 twips give 1020 by 740 pixels, and
    // 1635 gives 109.
    return twips / 15;
}

// Settings keys under which these boxes' states are stored as "1" or "0"; each is read with "0" as
// its default.
const QString kOnlyOneKey = u"매출_검색고객만"_s;
const QString kHideButtonsKey = u"매출화면단축버튼숨김"_s;
const QString kHideClientInfoKey = u"매출화면고객정보숨김"_s;

// A sunken rule: vertical between groups in the horizontal bars, horizontal between groups in the
// button column.
QFrame *separatorLine(QWidget *parent, bool vertical)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// "<title> v3.05.12 『 <database folder> 』"
QString MainCaption()
{
    // The version is split at its dots and padded to three parts with "0"; the middle part goes
    // through toInt and is padded to two digits. Example: "3.5.12" gives "3.05.12", "3" gives
    // "3.00.0", and a non-numeric middle part becomes "00".
    QStringList parts = frmAbout::VersionText().split(u'.');
    while (parts.size() < 3)
        parts << u"0"_s;
    const QString version = parts.at(0) + u'.' + QStringLiteral("%1").arg(parts.at(1).toInt(), 2, 10, QChar(u'0'))
                            + u'.' + parts.at(2);
    // With no title set, the caption falls back to kAppTitle.
    const QString title = g_sAppTitle.isEmpty() ? kAppTitle : g_sAppTitle;
    return title + u" v"_s + version + u" 『 "_s + MainDatabasePlace() + u" 』"_s;
}

} // namespace

// Made on the first call and again after the previous window was deleted; construction runs
// Form_Load, so the window returned is loaded but not shown by this call.
FrmMain *FrmMain::instance()
{
    if (!s_instance)
        s_instance = new FrmMain;
    return s_instance;
}

// The order matters: the grids made by buildRegions feed the SalesSheet, and the button panel must
// exist before buildMenus enables its short-cuts. The caller-ID hook comes first and may be null
// when no factory was set.
FrmMain::FrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(u"FrmMain"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    m_callerId = CreateCallerIdHook(this);
    buildRegions();
    buildMenus();
    m_sheet = new SalesSheet(m_state, m_spList, m_spTotal, this);
    buildCellEntry();
    // With the customer panel's fields in place.
    fitRegionsToScreen();
    // Gives the key frame the customer box and three callbacks: a delete that clicks the delete
    // button only while it is enabled, a full reload, and a test of whether the list is limited to
    // the customer found.
    m_frame.setKeys(
        m_cmbClient,
        [this] {
            if (m_btnDelete->isEnabled())
                m_btnDelete->click();
        },
        [this] { RefreshSheet(0); },
        // Only the customer found is listed: Esc lists every customer again.
        [this] { return m_chkOnlyOne->isChecked(); });
    Form_Load();
}

// destroyApp is a no-op here when closeEvent already ran it; the print shop name is cleared as the
// window goes.
FrmMain::~FrmMain()
{
    m_frame.unload();
    destroyApp();
    SetPrintShopName(QString());
}

void FrmMain::destroyApp()
{
    // m_destroyed makes DestroyApp run at most once, whether reached from closeEvent or from the
    // destructor, and also makes closeEvent skip its questions afterwards.
    if (m_destroyed)
        return;
    m_destroyed = true;
    DestroyApp();
}

// --- opening -------------------------------------------------------------------

void FrmMain::showServerAway()
{
    // The label and its button are made the first time the server is away or work is unsaved, then
    // kept and only shown or hidden; the title carries the away mark only while away.
    const ServerOutage &outage = ServerOutage::instance();
    const bool away = outage.isAway();
    const bool unsaved = outage.hasUnsaved();
    setWindowTitle(away ? MainCaption() + u" - [서버 연결 끊김]"_s : MainCaption());
    // Nothing to report and nothing made yet: the status bar is not created at all.
    if (!away && !unsaved && !m_lblServerAway)
        return;
    if (!m_lblServerAway) {
        m_lblServerAway = new QLabel(this);
        m_lblServerAway->setObjectName(u"lblServerAway"_s);
        m_lblServerAway->setStyleSheet(u"QLabel { color: white; background: #C00000; padding: 2px 6px; }"_s);
        statusBar()->addWidget(m_lblServerAway, 1);
        // Work the outage refused stays on the line until the user says
        // he has seen it: only a click does (no key typed on reaches it).
        m_btnUnsavedSeen = new QPushButton(u"확인"_s, this);
        m_btnUnsavedSeen->setObjectName(u"btnUnsavedSeen"_s);
        m_btnUnsavedSeen->setFocusPolicy(Qt::NoFocus);
        connect(m_btnUnsavedSeen, &QPushButton::clicked, this, [] { ServerOutage::instance().unsavedSeen(); });
        statusBar()->addWidget(m_btnUnsavedSeen);
        statusBar()->setSizeGripEnabled(false);
    }
    m_lblServerAway->setText(outage.footLine());
    // The label shows while away or unsaved; the acknowledge button only while unsaved work waits.
    m_lblServerAway->setVisible(away || unsaved);
    m_btnUnsavedSeen->setVisible(unsaved);
    // Once the manual's location label exists it keeps the bar visible even with no outage to
    // report.
    statusBar()->setVisible(away || unsaved || m_lblManualPlace);
    // The line takes its height from the regions above it.
    layout()->activate();
    // Showing or hiding the bar changes the central widget's height, which ArrangeControls reads.
    ArrangeControls();
}

void FrmMain::showManualPlace(const QString &place)
{
    // Made once and reused; later calls only replace the location text.
    if (!m_lblManualPlace) {
        m_lblManualPlace = new QLabel(this);
        m_lblManualPlace->setObjectName(u"lblManualPlace"_s);
        m_lblManualPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
        statusBar()->addWidget(m_lblManualPlace, 1);
        statusBar()->setSizeGripEnabled(false);
    }
    m_lblManualPlace->setText(u"설명서는 다음 위치에 있습니다: "_s + place);
    // A bar already visible means the central area keeps its size, so no re-arrangement is needed.
    if (statusBar()->isVisible())
        return;
    statusBar()->setVisible(true);
    layout()->activate();
    ArrangeControls();
}

void FrmMain::Form_Load()
{
    SetKeepPlacement(this);
    CenterForm(this, false);
    // The design size of 1020 by 740 pixels and a 333 by 333 minimum apply to the normal state;
    // the window then asks to open maximised.
    resize(px(15300), px(11100));
    setMinimumSize(px(5000), px(5000));
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(MainCaption());
    ServerOutage &outage = ServerOutage::instance();
    // Queued: the outage is noticed inside a read, perhaps in the middle of
    // a cell's logic; the window changes its regions after it.
    connect(&outage, &ServerOutage::awayChanged, this, &FrmMain::showServerAway, Qt::QueuedConnection);
    connect(&outage, &ServerOutage::unsavedChanged, this, &FrmMain::showServerAway, Qt::QueuedConnection);
    showServerAway();

    // The sheet state starts with today's date as yyyy-MM-dd text, no product queue, nothing
    // picked and the cursor not raised into the entry row.
    m_state.m_sLastDate = Clock::today().toString(u"yyyy-MM-dd"_s);
    m_state.m_bUpInEntryRow = false;
    m_state.m_sProductQueue.clear();
    m_state.m_dPickedQty = 0;

    for (SpreadGrid *box : m_spDate)
        InitDateSpread(box, false);
    m_sheet->InitSheet();
    InitControls();
    m_frame.finishLoad();
    ArrangeControls();
}

void FrmMain::InitControls()
{
    m_txtClientID->clear();
    // The edit button stays disabled until the hidden code box gets text, through its textChanged
    // connection.
    m_btnClientEdit->setEnabled(false);

    const QString logo = ProgramPath(u"Image/MainLogo.jpg"_s);
    // The logo is optional: a missing or unreadable file leaves the white 96 by 100 box empty;
    // otherwise the picture is scaled to that box keeping its proportions.
    if (QFile::exists(logo)) {
        QPixmap picture(logo);
        if (!picture.isNull())
            m_picLogo->setPixmap(picture.scaled(m_picLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    // Index 0 is selected and the edit text cleared, so the box starts with no customer chosen and
    // no text to look up.
    FillClient(m_cmbClient, 0, true);
    m_cmbClient->setCurrentIndex(0);
    m_cmbClient->setEditText(QString());
    FillSaleType(m_cmbSaleType, 0, true);
    m_cmbSaleType->setCurrentIndex(0);

    // The customer label is found by the object name buildFilterBar gave it.
    findChild<QLabel *>(u"SSPnlLabel6"_s)->setToolTip(u"단축키:F3"_s);
    m_btnClientEdit->setToolTip(u"단축키:F8"_s);

    RefreshShopName();
    m_menuBar->initItems();

    // While the window is invisible the boxes only show or hide their
    // regions: nothing is asked, stored or laid out.
    m_chkHideTotal->setChecked(!g_sAdminPWD.isEmpty());
    m_chkHideClientInfo->setChecked(GetAppSetting(kHideClientInfoKey, u"0"_s).toInt() != 0);
    m_chkHideButtons->setChecked(GetAppSetting(kHideButtonsKey, u"0"_s).toInt() != 0);
    m_chkOnlyOne->setChecked(GetAppSetting(kOnlyOneKey, u"0"_s).toInt() != 0);
    // setChecked emits no clicked signal, so each region is made to follow its box by these calls.
    applyHideTotal(false);
    applyHideClientInfo(false);
    applyHideButtons(false);
}

void FrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Every activation runs Form_Activate; test numbers typed while another window was active are
    // handled through a queued call, after the activation has finished.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_Activate();
        if (!m_testNumbers.isEmpty())
            QMetaObject::invokeMethod(this, &FrmMain::placeTestNumbers, Qt::QueuedConnection);
    }
}

void FrmMain::Form_Activate()
{
    m_frame.shown(
        [this] {
            // Placed as shown (maximised, or as its settings file says): a
            // window left so is not written back at exit.
            m_frame.placementSettled();
            RefreshSheet(0);
        },
        [this] { OpenRingvu(); });
    // The flag asks for one reload at the next activation and is cleared before reloading, so it
    // is acted on once.
    if (g_bRefreshSale) {
        g_bRefreshSale = false;
        RefreshSheet(0);
    }
}

// --- regions -------------------------------------------------------------------

void FrmMain::buildRegions()
{
    // The regions are children of the central widget with no layout; resize gives each its design
    // width or height (109 wide; 113, 38, 22 and 34 high), leaving the other dimension for
    // ArrangeControls to set.
    auto *central = new QWidget(this);
    central->setObjectName(u"centralArea"_s);
    setCentralWidget(central);

    m_pnlButtons = new QFrame(central);
    m_pnlButtons->setObjectName(u"pnlButtons"_s);
    m_pnlClientInfo = new QFrame(central);
    m_pnlClientInfo->setObjectName(u"pnlClientInfo"_s);
    m_pnlListSetup = new QFrame(central);
    m_pnlListSetup->setObjectName(u"pnlListSetup"_s);
    m_spList = new SpreadGrid(central);
    m_spList->setObjectName(u"spList"_s);
    m_spTotal = new SpreadGrid(central);
    m_spTotal->setObjectName(u"spTotal"_s);
    m_pnlListDetail = new QFrame(central);
    m_pnlListDetail->setObjectName(u"pnlListDetail"_s);
    for (QFrame *panel : {m_pnlButtons, m_pnlClientInfo, m_pnlListSetup, m_pnlListDetail})
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_pnlButtons->resize(px(1635), 0);
    m_pnlClientInfo->resize(0, px(1695));
    m_pnlListSetup->resize(0, px(570));
    m_spTotal->resize(0, px(330));
    m_pnlListDetail->resize(0, px(510));

    buildButtonColumn();
    buildClientInfo();
    buildFilterBar();
    buildListDetail();

    // A right click on the list opens the grid menu for it.
    connect(m_spList, &SpreadGrid::RightClick, this, [this] { ShowGridMenu(this, m_spList); });
}

void FrmMain::fitRegionsToScreen()
{
    // Measured against the window's screen, or the primary one before the window has one; with no
    // screen at all nothing is fitted.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The room beside the button column inside the window's frame: on a
    // small screen or at a large desktop font the regions' controls, side
    // by side, may need more. Squeezed they would lie over each other and
    // cut their captions, so they make room instead.
    const int room = screen->availableGeometry().width() - kWindowFrameAllowance - (MainLayoutInput().buttonsWidth + 1);
    // Invalidated first so the minimum reflects the panel's current children rather than a cached
    // size.
    const auto needs = [](QFrame *panel) {
        panel->layout()->invalidate();
        return panel->layout()->minimumSize().width();
    };
    // Example: with room 900 and a panel needing 950, the shop name and edit button move into one
    // right-hand column.
    if (needs(m_pnlClientInfo) > room) {
        // The shop's name as wide as its text, with the edit button under
        // it instead of beside it.
        m_userNameFitsText = true;
        fitUserName();
        auto *box = static_cast<QBoxLayout *>(m_pnlClientInfo->layout());
        // removeWidget only detaches them from the layout; both stay children of the panel and are
        // added again in the new column.
        box->removeWidget(m_btnClientEdit);
        box->removeWidget(m_pnlUserName);
        auto *column = new QVBoxLayout;
        column->addWidget(m_pnlUserName, 0, Qt::AlignRight | Qt::AlignTop);
        column->addStretch();
        column->addWidget(m_btnClientEdit, 0, Qt::AlignRight | Qt::AlignBottom);
        box->addLayout(column);
        // And the panel's own margins and gaps the narrowest that still
        // keep its parts apart.
        const QMargins m = box->contentsMargins();
        box->setContentsMargins(2, m.top(), 2, m.bottom());
        box->setSpacing(2);
    }
    // The bars go on over a second row, and their regions grow with them.
    const auto wrap = [room](QFrame *panel, QVBoxLayout *rows, QHBoxLayout *bar, int &height) {
        const QMargins m = rows->contentsMargins();
        // WrapBarRows returns the number of rows used; only when it spread the bar over more than
        // one is the panel's height recorded, and ArrangeControls then uses it as a floor.
        if (WrapBarRows(rows, bar, room, m.left() + m.right() + 2 * panel->frameWidth()) > 1) {
            rows->activate();
            height = panel->minimumSizeHint().height();
        }
    };
    wrap(m_pnlListSetup, m_setupRows, m_setupBar, m_listSetupHeight);
    wrap(m_pnlListDetail, m_detailRows, m_detailBar, m_listDetailHeight);
}

void FrmMain::buildButtonColumn()
{
    // Logo, a rule, the short-cut buttons, a stretch and the exit button at the bottom; the
    // buttons are 98 by 39 pixels and the logo 96 by 100.
    auto *column = new QVBoxLayout(m_pnlButtons);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(3);
    m_picLogo = new QLabel(m_pnlButtons);
    m_picLogo->setObjectName(u"PicLogo"_s);
    m_picLogo->setFixedSize(px(1440), px(1500));
    m_picLogo->setStyleSheet(u"background: white"_s);
    m_picLogo->setAlignment(Qt::AlignCenter);
    column->addWidget(m_picLogo, 0, Qt::AlignHCenter);
    column->addWidget(separatorLine(m_pnlButtons, false));

    auto addButton = [this, column](const ShortCutButton &def) {
        auto *button = new QPushButton(def.caption, m_pnlButtons);
        // Each button's object name combines btnShortCut with the definition's index.
        button->setObjectName(ControlArrayName(u"btnShortCut"_s, def.index));
        button->setFixedSize(px(1470), px(585));
        // A short-cut does what its menu item does, and the keyboard stays
        // where it was: when the window it opened closes, the keys go back
        // to the sales grid's cell, not to the button (where Space or Enter
        // would open the window again).
        button->setFocusPolicy(Qt::NoFocus);
        const QString item = def.item;
        // The menu entry is looked up by item name at each click; an item not found does nothing.
        connect(button, &QPushButton::clicked, this, [this, item] {
            if (const MainMenuEntry *entry = FindMainMenuEntry(item))
                runMenuItem(*entry);
        });
        column->addWidget(button, 0, Qt::AlignHCenter);
    };
    for (const ShortCutButton &def : ShortCutButtons()) {
        // A rule goes before the button with index 3 and a 12-pixel gap before the one with index
        // 6.
        if (def.index == 3)
            column->addWidget(separatorLine(m_pnlButtons, false));
        if (def.index == 6)
            column->addSpacing(12);
        addButton(def);
    }
    column->addWidget(separatorLine(m_pnlButtons, false));
    column->addStretch();
    m_btnExit = new QPushButton(u"종료"_s, m_pnlButtons);
    m_btnExit->setObjectName(u"btnExit"_s);
    m_btnExit->setFixedSize(px(1470), px(585));
    // The exit button only closes the window, so it goes through closeEvent and its questions.
    connect(m_btnExit, &QPushButton::clicked, this, &QWidget::close);
    column->addWidget(m_btnExit, 0, Qt::AlignHCenter);
}

void FrmMain::buildClientInfo()
{
    // The customer fields come with the customer panel; here its frame, the
    // code of the customer shown, the edit button and the shop name.
    auto *layout = new QHBoxLayout(m_pnlClientInfo);
    layout->setContentsMargins(6, 6, 6, 6);
    // The hidden code box is never shown; its text only drives the edit button's enabled state.
    m_txtClientID = new QLineEdit(m_pnlClientInfo);
    m_txtClientID->setObjectName(u"txtClientID"_s);
    m_txtClientID->hide();
    connect(m_txtClientID, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_btnClientEdit->setEnabled(!text.isEmpty()); });
    m_btnClientEdit = new QPushButton(u"고객수정"_s, m_pnlClientInfo);
    m_btnClientEdit->setObjectName(u"btnClientEdit"_s);
    connect(m_btnClientEdit, &QPushButton::clicked, this, &FrmMain::onClientEdit);
    layout->addWidget(m_btnClientEdit, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addStretch();
    m_pnlUserName = new QLabel(m_pnlClientInfo);
    m_pnlUserName->setObjectName(u"pnlUserName"_s);
    m_pnlUserName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pnlUserName->setAlignment(Qt::AlignCenter);
    // 200 pixels is the floor unless fitUserName later sets the width from the text.
    m_pnlUserName->setMinimumWidth(200);
    QFont font = m_pnlUserName->font();
    font.setPointSize(14);
    font.setBold(true);
    m_pnlUserName->setFont(font);
    layout->addWidget(m_pnlUserName, 0, Qt::AlignRight | Qt::AlignTop);
}

void FrmMain::buildFilterBar()
{
    // A column of rows holding one bar; fitRegionsToScreen may move part of the bar into a second
    // row.
    m_setupRows = new QVBoxLayout(m_pnlListSetup);
    m_setupRows->setContentsMargins(4, 4, 4, 4);
    m_setupRows->setSpacing(2);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    m_setupRows->addLayout(bar);
    m_setupBar = bar;
    auto *dates = new DatePairBar(m_pnlListSetup, bar, {DatePairBar::Look::Counter, QSize(92, 24), true});
    for (int i = 0; i < 2; ++i) {
        m_spDate[i] = dates->date(i);
        // Enter in either date box moves focus on.
        EnterMovesOn(m_spDate[i]);
    }
    bar->addSpacing(4);
    bar->addWidget(separatorLine(m_pnlListSetup, true));
    bar->addSpacing(4);

    auto *label = new QLabel(u"고객"_s, m_pnlListSetup);
    label->setObjectName(u"SSPnlLabel6"_s);
    bar->addWidget(label);
    m_cmbClient = new QComboBox(m_pnlListSetup);
    m_cmbClient->setObjectName(u"cmbClient"_s);
    // Editable but never inserting typed text as an item: typed text is looked up instead, through
    // resolveClient.
    m_cmbClient->setEditable(true);
    m_cmbClient->setInsertPolicy(QComboBox::NoInsert);
    m_cmbClient->setMinimumWidth(130);
    bar->addWidget(m_cmbClient, 1);
    m_btnFindClient = new QPushButton(u"..."_s, m_pnlListSetup);
    m_btnFindClient->setObjectName(u"btnFindClient"_s);
    m_btnFindClient->setFixedWidth(26);
    connect(m_btnFindClient, &QPushButton::clicked, this, &FrmMain::onFindClient);
    bar->addWidget(m_btnFindClient);

    m_cmbSaleType = new QComboBox(m_pnlListSetup);
    m_cmbSaleType->setObjectName(u"cmbSaleType"_s);
    m_cmbSaleType->setMinimumWidth(80);
    // activated fires only on a user's choice, and the reload waits until the window is visible,
    // so nothing is reloaded during loading.
    connect(m_cmbSaleType, &QComboBox::activated, this, [this] {
        if (isVisible())
            RefreshSheet(0);
    });
    bar->addWidget(m_cmbSaleType);

    m_btnView = new QPushButton(u"조회(F5)"_s, m_pnlListSetup);
    m_btnView->setObjectName(u"btnView"_s);
    connect(m_btnView, &QPushButton::clicked, this, [this] { RefreshSheet(0); });
    bar->addWidget(m_btnView);

    m_chkOnlyOne = new QCheckBox(u"검색된 고객자료만 보기[ESC:전체고객]"_s, m_pnlListSetup);
    m_chkOnlyOne->setObjectName(u"chkOnlyOne"_s);
    // Connected to clicked, not toggled, so the checked state set in InitControls is neither saved
    // nor acted on.
    connect(m_chkOnlyOne, &QCheckBox::clicked, this, &FrmMain::onOnlyOne);
    bar->addWidget(m_chkOnlyOne);
    bar->addStretch();
}

void FrmMain::buildListDetail()
{
    m_detailRows = new QVBoxLayout(m_pnlListDetail);
    m_detailRows->setContentsMargins(4, 3, 4, 3);
    auto *bar = new QHBoxLayout;
    m_detailRows->addLayout(bar);
    m_detailBar = bar;
    auto button = [this, bar](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, m_pnlListDetail);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    m_btnDelete = button(u"btnDelete"_s, u"삭제(F4)"_s);
    m_btnReceive = button(u"btnReceive"_s, u"입금(F6)"_s);
    m_btnReceipt = button(u"btnReceipt"_s, u"영수증(F9)"_s);
    connect(m_btnDelete, &QPushButton::clicked, this, &FrmMain::DeleteSale);
    connect(m_btnReceive, &QPushButton::clicked, this, &FrmMain::onReceive);
    // The receipt is issued from the list grid.
    connect(m_btnReceipt, &QPushButton::clicked, this, [this] { FrmPreviewRcv::IssueReceipt(m_spList, this); });
    m_btnPrint = button(u"btnPrint"_s, u"화면인쇄 "_s);
    connect(m_btnPrint, &QPushButton::clicked, this, &FrmMain::onPrint);
    bar->addWidget(separatorLine(m_pnlListDetail, true));

    auto check = [this, bar](const QString &name, const QString &caption) {
        auto *c = new QCheckBox(caption, m_pnlListDetail);
        c->setObjectName(name);
        bar->addWidget(c);
        return c;
    };
    m_chkHideButtons = check(u"chkHideButtons"_s, u"단축버튼숨김"_s);
    m_chkHideClientInfo = check(u"chkHideClientInfo"_s, u"고객정보 숨김"_s);
    m_chkHideTotal = check(u"chkHideTotal"_s, u"합계숨김"_s);
    // clicked fires only on user action, so fromUser is true only for real clicks; InitControls
    // calls the same methods with false.
    connect(m_chkHideButtons, &QCheckBox::clicked, this, [this] { applyHideButtons(true); });
    connect(m_chkHideClientInfo, &QCheckBox::clicked, this, [this] { applyHideClientInfo(true); });
    connect(m_chkHideTotal, &QCheckBox::clicked, this, [this] { applyHideTotal(true); });
    bar->addWidget(separatorLine(m_pnlListDetail, true));

    bar->addWidget(new QLabel(u"수금액:"_s, m_pnlListDetail));
    m_pnlReceive = new QLabel(m_pnlListDetail);
    m_pnlReceive->setObjectName(u"pnlReceive"_s);
    m_pnlReceive->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pnlReceive->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pnlReceive->setMinimumWidth(110);
    bar->addWidget(m_pnlReceive);
    bar->addStretch();
    ClearReceiveAmount();
}

void FrmMain::ClearReceiveAmount()
{
    m_pnlReceive->setText(u"0 "_s);
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Skipped while minimised, so the regions keep the geometry of the last shown size until the
    // window is restored.
    if (!isMinimized())
        ArrangeControls();
}

void FrmMain::ArrangeControls()
{
    MainLayoutInput in;
    in.inner = centralWidget()->size();
    // isHidden reads the widget's own hide flag, so the result is right even before the window
    // itself is shown.
    in.buttonsVisible = !m_pnlButtons->isHidden();
    in.clientInfoVisible = !m_pnlClientInfo->isHidden();
    in.totalVisible = !m_spTotal->isHidden();
    // The totals bar height comes from the grid, with the input's default passed along.
    in.totalHeight = TotalBarHeight(m_spTotal, in.totalHeight);
    // Heights recorded when a bar wrapped raise the defaults; they never lower them.
    in.listSetupHeight = std::max(in.listSetupHeight, m_listSetupHeight);
    in.listDetailHeight = std::max(in.listDetailHeight, m_listDetailHeight);
    const MainLayoutRects r = ArrangeRegions(in);
    m_pnlButtons->setGeometry(r.buttons);
    m_pnlClientInfo->setGeometry(r.clientInfo);
    m_pnlListSetup->setGeometry(r.listSetup);
    m_spList->setGeometry(r.list);
    m_spTotal->setGeometry(r.total);
    m_pnlListDetail->setGeometry(r.listDetail);
}

// --- hide boxes ----------------------------------------------------------------

void FrmMain::applyHidePanel(QCheckBox *box, QWidget *panel, const QString &key, bool fromUser)
{
    // The panel always follows its box; the choice is saved and the regions re-arranged only for a
    // user's click while the window is shown.
    panel->setHidden(box->isChecked());
    if (fromUser && isVisible()) {
        SaveAppSetting(key, box->isChecked() ? u"1"_s : u"0"_s);
        ArrangeControls();
    }
}

void FrmMain::applyHideButtons(bool fromUser)
{
    applyHidePanel(m_chkHideButtons, m_pnlButtons, kHideButtonsKey, fromUser);
}

void FrmMain::applyHideClientInfo(bool fromUser)
{
    applyHidePanel(m_chkHideClientInfo, m_pnlClientInfo, kHideClientInfoKey, fromUser);
}

void FrmMain::applyHideTotal(bool fromUser)
{
    // Showing the totals asks for the administrator password; hiding never.
    if (fromUser && isVisible() && !m_chkHideTotal->isChecked() && !AdminPWDConfirm()) {
        m_chkHideTotal->setChecked(true);
    }
    m_spTotal->setHidden(m_chkHideTotal->isChecked());
    // Unlike the other two, the arrangement follows even when not from the user, as long as the
    // window is shown.
    if (isVisible())
        ArrangeControls();
}

void FrmMain::onOnlyOne()
{
    // Ignored while invisible, so nothing is saved during loading.
    if (!isVisible())
        return;
    SaveAppSetting(kOnlyOneKey, m_chkOnlyOne->isChecked() ? u"1"_s : u"0"_s);
    // Checking only moves focus to the list; unchecking lists every customer again.
    if (m_chkOnlyOne->isChecked())
        m_spList->setFocus();
    else
        RefreshSheet(0);
}

// --- the list ------------------------------------------------------------------

SaleListFilter FrmMain::CurrentFilter(int CCode) const
{
    SaleListFilter filter;
    // A positive CCode lists that customer alone, ignoring the dates and the customer box; zero or
    // less uses the dates and the box.
    if (CCode > 0) {
        filter.customerOnly = CCode;
    } else {
        filter.fromDate = DateBoxText(m_spDate[0]);
        filter.toDate = DateBoxText(m_spDate[1]);
        filter.customer = GetCmbCode(m_cmbClient);
    }
    // Position 0 lists every category; position k the category coded k - 1.
    if (m_cmbSaleType->currentIndex() > 0)
        filter.saleType = m_cmbSaleType->currentIndex() - 1;
    // Example: index 3 sets saleType 2; index 0 leaves it unset.
    return filter;
}

void FrmMain::RefreshSheet(int CCode)
{
    // A customer typed into the box and not yet looked up: looked up first,
    // and the list is his.
    if (CCode <= 0 && CmbResolvePending(m_cmbClient, [this] { return resolveClient(false); }) != PendingText::Ready)
        return;
    // A failed reload leaves the customer panel and the detail untouched.
    if (!m_sheet->RefreshSheet(CurrentFilter(CCode)))
        return;
    // Only a reload that used the box marks its content as loaded.
    if (CCode <= 0)
        CmbFilterLoaded(m_cmbClient);
    // The panel shows the customer the row the cursor stands on after the
    // reload stands for (on the entry row, the one a line typed there
    // takes), read again with the list (lines may have come, gone or
    // changed: a reservation turned into a sale, another workstation's
    // work), or nobody: never the one it showed before the reload.
    if (!m_cellEntry->ShowRowClient(m_spList->ActiveRow()))
        m_clientPanel->ClearClientInfo();
    // The detail bar is read for the same active row.
    ReadSaleDetail(m_spList->ActiveRow());
}

bool FrmMain::resolveClient(bool browse)
{
    // A look-up already running answers true, so a focus change or reload it triggers cannot start
    // a second one; eventFilter also skips its focus-out check meanwhile.
    if (m_resolvingClient)
        return true;
    m_resolvingClient = true;
    const bool ok = CmbSearchClient(m_cmbClient, browse, 0);
    m_resolvingClient = false;
    return ok;
}

void FrmMain::onFindClient()
{
    const QString before = m_cmbClient->currentText();
    // Focus moves to the view button only when the search left different text in the box, so a
    // search that changed nothing leaves focus where it was.
    if (resolveClient(true) && m_cmbClient->currentText() != before)
        m_btnView->setFocus();
}

// --- keys ----------------------------------------------------------------------

// Installed on the application: the window's key preview and the
// customer box's Enter and focus-out checks.
bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the frame consumes stop here; the frame calls Form_KeyDown for the window's own keys.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The window sees the key once, as it goes to the control with the
        // focus; the key then goes on unchanged, but for Enter in the
        // customer box, which lists that customer's sales as F5 does.
        if (m_frame.keyPressed(watched, key, [this, key](QObject *, int code) {
                return Form_KeyDown(code, key->modifiers());
            }))
            return true;
        // Enter in the sale-type box moves focus on instead of reaching the box.
        if (watched == m_cmbSaleType && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            MoveFocusByKey(key->key());
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (!m_resolvingClient && FocusLeavesBox(watched, event, m_cmbClient)) {
            QWidget *next = QApplication::focusWidget();
            // The exit and search buttons work whatever the box holds.
            if (next != m_btnExit && next != m_btnFindClient && !resolveClient(false))
                QMetaObject::invokeMethod(m_cmbClient, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        }
        // The totals grid's active cell goes back to its first cell whenever it loses focus.
        if (watched == m_spTotal)
            m_spTotal->SetActiveCell(0, 0);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool FrmMain::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_F6:
        // F6, F8 and F9 are consumed even when their button is disabled.
        if (m_btnReceive->isEnabled())
            m_btnReceive->click();
        return true;
    case Qt::Key_F8:
        if (m_btnClientEdit->isEnabled())
            m_btnClientEdit->click();
        return true;
    case Qt::Key_F9:
        if (m_btnReceipt->isEnabled())
            m_btnReceipt->click();
        return true;
    case Qt::Key_F12:
        // Shift and Control must be the only modifiers: Ctrl+Shift+Alt+F12 masks to three flags,
        // fails the comparison and passes the key on; so does any F12 while caller ID is off.
        if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                == (Qt::ShiftModifier | Qt::ControlModifier)
            && g_bRingvuEnabled) {
            onCallerNumberTest();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void FrmMain::onCallerNumberTest()
{
    QInputDialog box(this);
    box.setObjectName(u"InputBox"_s);
    box.setWindowTitle(u"발신번호 테스트"_s);
    box.setLabelText(u"발신번호 테스트! 테스트할 전화번호 입력( '-' 없이 숫자만 입력)"_s);
    box.setTextValue(QString());
    // A cancelled box or an empty number does nothing.
    if (box.exec() != QDialog::Accepted || box.textValue().isEmpty())
        return;
    // The number is handled as a device's would be once the cashier is back
    // in this window: until the window is active again after the box, the
    // number could only wait in the list.
    if (isActiveWindow())
        OnCallerNumber(box.textValue());
    else
        m_testNumbers << box.textValue();
}

void FrmMain::placeTestNumbers()
{
    // Still inactive: the numbers wait for the next activation.
    if (!isActiveWindow())
        return;
    // The list is emptied before any number is handled, so a number added during handling waits
    // for the next activation instead of being handled twice or lost.
    const QStringList numbers = std::exchange(m_testNumbers, {});
    for (const QString &number : numbers)
        OnCallerNumber(number);
}

// --- caller ID -----------------------------------------------------------------

void FrmMain::OpenRingvu()
{
    // Every caller-ID call is a no-op without a hook, and InsertCallerClient then returns false.
    if (m_callerId)
        m_callerId->OpenRingvu();
}

void FrmMain::CloseRingvu()
{
    if (m_callerId)
        m_callerId->CloseRingvu();
}

void FrmMain::OnCallerNumber(const QString &number)
{
    if (m_callerId)
        m_callerId->OnCallerNumber(number);
}

bool FrmMain::InsertCallerClient(const QString &number)
{
    return m_callerId && m_callerId->InsertCallerClient(number);
}

void FrmMain::ShowStandbyList()
{
    if (m_callerId)
        m_callerId->ShowStandbyList();
}

void FrmMain::onRingvuEnabled(bool checked)
{
    // The devices follow the menu switch, and the choice is saved as "1" or "0" under RingvuUse
    // with the argument Registration.
    if (checked)
        OpenRingvu();
    else
        CloseRingvu();
    SaveAppSetting(u"RingvuUse"_s, checked ? u"1"_s : u"0"_s, u"Registration"_s);
}

// --- opener contract -----------------------------------------------------------

void FrmMain::partyEdited(CClient &record)
{
    // The first item whose first word is this customer's code is compared by the name after its
    // first space; a changed name rewrites the item, and the edit text when it is the current
    // item, then reloads the list. Example: item "12 A" and record 12 named "B" make the item the
    // CodeNameText of 12 and "B".
    const QString item = CodeNameText(record.fldCode(), record.fldName());
    for (int i = 0; i < m_cmbClient->count(); ++i) {
        const QString text = m_cmbClient->itemText(i);
        if (GetFirstWord(text).toInt() != record.fldCode() || text.isEmpty())
            continue;
        const int blank = text.indexOf(u' ');
        const QString name = blank < 0 ? QString() : text.mid(blank + 1);
        if (name != record.fldName()) {
            const bool current = m_cmbClient->currentIndex() == i;
            m_cmbClient->setItemText(i, item);
            if (current)
                m_cmbClient->setEditText(item);
            RefreshSheet(0);
        }
        // The loop stops at the first item with that code, changed or not.
        break;
    }
    // The customer panel shows the customer as saved.
    m_clientPanel->DispClientInfo(record.fldCode());
}

void FrmMain::LinkUpdateEmploye(CEmploye &record, bool bAdd)
{
    Q_UNUSED(bAdd);
    // Only the latest saved employee's code and name are kept; bAdd makes no difference.
    m_lNewAddedCode = record.fldCode();
    m_sNewAddedName = record.fldName();
}

// --- print ---------------------------------------------------------------------

void FrmMain::onPrint()
{
    // The period printed is the two date boxes' text joined by " - ", headed with the shop name.
    PrintPeriodList(this, m_spList, u"판매현황"_s, GetPrintShopName(), u"판매기간"_s, m_spDate, u" - "_s, 0.2);
}

void FrmMain::fitUserName()
{
    // Only after fitRegionsToScreen has chosen the narrow layout; otherwise the 200-pixel floor
    // stays.
    if (!m_userNameFitsText)
        return;
    // Its text, the indent a framed label keeps and its frame.
    const QFontMetrics metrics(m_pnlUserName->font());
    // Example: text 180 pixels wide, an x of 10 and a frame of 1 give 180 + 10 + 2 + 2 = 194.
    m_pnlUserName->setMinimumWidth(metrics.horizontalAdvance(m_pnlUserName->text()) + metrics.horizontalAdvance(u'x')
                                   + 2 * m_pnlUserName->frameWidth() + 2);
}

void FrmMain::RefreshShopName()
{
    // Called at load and after the options dialog; the print header takes the same name.
    m_pnlUserName->setText(GetShopName());
    fitUserName();
    SetPrintShopName(m_pnlUserName->text());
}

// --- menus ---------------------------------------------------------------------

void FrmMain::buildMenus()
{
    m_menuBar = new MainMenuBar(this);
    setMenuBar(m_menuBar);
    // The caller-ID switch has its own signal; runMenuItem ignores that entry.
    connect(m_menuBar, &MainMenuBar::chosen, this, &FrmMain::runMenuItem);
    connect(m_menuBar, &MainMenuBar::autoCallerIdSwitched, this, &FrmMain::onRingvuEnabled);
    m_menuBar->enableShortCuts(m_pnlButtons);
}

QAction *FrmMain::menuItem(const QString &name) const
{
    return m_menuBar->item(name);
}

QAction *FrmMain::mnuAutoCallerId() const
{
    return m_menuBar->autoCallerId();
}

void FrmMain::runMenuItem(const MainMenuEntry &entry)
{
    // Entries that are not available are ignored before any action.
    if (!MainMenuBar::isAvailable(entry))
        return;
    switch (entry.action) {
    case MenuAction::Window:
        openWindow(entry);
        break;
    case MenuAction::BackUp:
        runToolMenu([] { return ExecBackUp(BackUpHardDisk, false); });
        break;
    case MenuAction::Restore:
        onRestore();
        break;
    case MenuAction::AfterService:
        runToolMenu([] { return ExecBackUp(BackUpAS, false); });
        break;
    case MenuAction::Options:
        onOptions();
        break;
    case MenuAction::Network:
        onNetwork();
        break;
    case MenuAction::About: {
        frmAbout about(this);
        about.exec();
        break;
    }
    case MenuAction::Help:
        onHelp();
        break;
    case MenuAction::Exit:
        close();
        break;
    case MenuAction::Command:
        // Command entries run the command found by the entry's name, if any.
        if (MainMenuCommand command = GetMainMenuCommand(entry.name))
            command(this);
        break;
    case MenuAction::RingvuEnabled:
    case MenuAction::Menu:
    case MenuAction::Separator:
        break;
    }
}

QWidget *FrmMain::createWindow(const QString &name)
{
    // Made through the access check, as every window of the registry is.
    if (name == u"frmOptions"_s)
        return AdmitWindow(new frmOptions(this), this);
    if (name == u"FrmVerify"_s)
        return AdmitWindow(new FrmVerify(this), this);
    if (name == u"FrmNTSetup"_s)
        return AdmitWindow(new FrmNTSetup(this), this);
    return CreateRegisteredWindow(name, this);
}

void FrmMain::openWindow(const MainMenuEntry &entry)
{
    if (!entry.modal) {
        // One instance beside the main window; the item shows it again,
        // asking again as at every opening (a refusal closes it).
        QPointer<QWidget> &open = m_modeless[entry.window];
        if (open && !AccessGranted(open->objectName(), open->windowTitle(), this)) {
            open->close();
            return;
        }
        if (!open) {
            open = createWindow(entry.window);
            if (!open)
                return;
            open->setAttribute(Qt::WA_DeleteOnClose);
        }
        ShowForm(open, false, entry.formType);
        return;
    }
    // Held in a QPointer because the window deletes itself on close, possibly while ShowForm is
    // still running.
    QPointer<QWidget> window = createWindow(entry.window);
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose);
    ShowForm(window, true, entry.formType);
    // A window that was not shown is not left behind.
    if (window && !window->isVisible())
        window->deleteLater();
}

void FrmMain::onOptions()
{
    // The decimal places are read before and after: the options dialog may change them, and only a
    // change reloads the list. Example: quantity places 0 before and 2 after trigger
    // RefreshSheet(0).
    const short qtyPlaces = g_iQtyDecPlaces;
    const short pricePlaces = g_iPriceDecPlaces;
    QPointer<QWidget> window = createWindow(u"frmOptions"_s);
    auto *dialog = qobject_cast<frmOptions *>(window.data());
    if (!dialog)
        return;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Row height and font size changes reach the grids as the dialog signals them.
    connect(dialog, &frmOptions::gridRowHeightChanged, this, [this](double height) {
        SetSheetRowHeight(m_spList, height);
    });
    connect(dialog, &frmOptions::gridFontSizeChanged, this, [this](short size) {
        SetSheetFontSize(m_spList, size);
        SetSheetFontSize(m_spTotal, size);
    });
    ShowForm(dialog, true, -1);
    if (window && !window->isVisible())
        window->deleteLater();
    // The shop name is read again whatever the dialog's outcome.
    RefreshShopName();
    if (qtyPlaces != g_iQtyDecPlaces || pricePlaces != g_iPriceDecPlaces)
        RefreshSheet(0);
}

void FrmMain::onNetwork()
{
    QPointer<QWidget> window = createWindow(u"FrmNTSetup"_s);
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose);
    ShowForm(window, true, -1);
    if (window && !window->isVisible())
        window->deleteLater();
    // Rows inserted from now on carry the new terminal number.
    g_sTerminalNo = GetAppSetting(u"단말기번호"_s, u"0"_s);
}

void FrmMain::onHelp()
{
    const QString path = ProgramPath(u"Doc/설명서.htm"_s);
    // A missing manual gives a warning and leaves the foot line unchanged.
    if (!QFile::exists(path)) {
        MsgWarn(path + u" 파일을 찾을 수 없습니다."_s, g_sAppTitle);
        return;
    }
    // The program that took the manual may show nothing (a text browser
    // needs a terminal): where it lies stays in the window's foot line.
    const ShownFile shown = ShowFile(path);
    // The location is shown whether or not a program took the file.
    showManualPlace(shown.place);
    if (!shown.opened)
        MsgInfo(shown.told(QString(), u"설명서를 열 프로그램이 없습니다.\r\n설명서는 다음 위치에 있습니다."_s),
                g_sAppTitle);
}

void FrmMain::onRestore()
{
    runToolMenu([] { return ExecRestore(1); });
}

void FrmMain::runToolMenu(const std::function<bool()> &launch)
{
    // Only where g_iCSType is 0, which closeEvent treats as a server or stand-alone installation;
    // elsewhere a message and nothing more.
    if (g_iCSType != 0) {
        MsgInfo(u"이기능은 서버에서만 가능합니다."_s, QString());
        return;
    }
    // The tool replaces the database files: on a server whose database
    // clients share (setting "네트워크서버" = "1") every client must be out.
    if (GetAppSetting(u"네트워크서버"_s, u"0"_s) == u"1"_s) {
        if (MsgYesNo(u"모든 클라이언트를 종료후 처리하세요.\r\n모두 종료하였습니까?"_s, QString(), false) != vbYes)
            return;
    }
    // A launch that reports true closes this window, which then goes through closeEvent.
    if (launch())
        close();
}

// --- closing -------------------------------------------------------------------

void FrmMain::closeEvent(QCloseEvent *event)
{
    // The exit-time backup choice on a server or stand-alone installation,
    // the exit question on a client; neither once a backup or restore has
    // been started.
    if (!m_destroyed) {
        if (g_iCSType == 0) {
            if (!ExecBackUpAuto()) {
                event->ignore();
                return;
            }
        } else if (!IsBackUpStarted()
                   && MsgYesNo(u"프로그램을 종료하시겠습니까?"_s, u"프로그램 종료"_s, true) != vbYes) {
            event->ignore();
            return;
        }
        // Reached only on the first accepted close: the caller-ID devices, the waiting list and
        // the key frame are shut down before DestroyApp.
        CloseRingvu();
        if (m_callerId)
            m_callerId->CloseStandbyList();
        m_frame.closing();
    }
    event->accept();
    // Sets m_destroyed, so the destructor's call and any later close skip the questions.
    destroyApp();
}

