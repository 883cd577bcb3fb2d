/*
 * Builds the shared window of a period report: a raised search panel with the date pair, filter
 * boxes, option groups, setting check boxes and four buttons above a result grid. A report window
 * adds its own controls through the add* methods and then calls loadFrame(), which wraps the bar,
 * sizes and places the window, fills the filter lists and reads the check settings. The View
 * button, F5 and Enter in a filter box end in viewAction(), which may ask the period question and
 * then calls the window's RefreshSheet(). RefreshSheet uses readFilters(), RefreshGuard and the
 * bind helpers, which pass m_columns and m_labelCol to the grid binder. A filter box's text is
 * checked when the focus leaves it, with m_validating blocking re-entry while a look-up runs.
 */
#include "frames/ReportFrame.h"

#include "frames/ReportGridBinder.h"
#include "records/modReportDB.h"
#include "reportdata/EngineQuery.h"
#include "reportdata/ReportQuery.h"
#include "screenkit/BarRows.h"
#include "screenkit/DatePairBar.h"
#include "screenkit/GridWindowWidth.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modExcel.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"
#include "shell/PrintShopName.h"
#include "shell/modOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The one settings section for every setting check box, read in loadFrame() and written on the
// user's clicks.
const QString kSettingsSection = u"환경설정"_s;

// Placement is kept and compared in twips, scaled by kTwipsPerPixel.
int twips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

}

ReportFrame::ReportFrame(const Config &config, QWidget *parent)
    : QWidget(parent, Qt::Window), m_config(config)
{
    setObjectName(config.name);
    setWindowTitle(config.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed border keeps only the title and close button; loadFrame() later fixes the size as
    // well.
    if (config.fixedBorder)
        setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint);
    // 5000 x 5000 twips at the least.
    setMinimumSize(5000 / kTwipsPerPixel, 5000 / kTwipsPerPixel);
    resize(config.clientSize);

    m_search = new QFrame(this);
    m_search->setObjectName(u"pnlSearch"_s);
    m_search->setFrameShape(QFrame::Panel);
    m_search->setFrameShadow(QFrame::Raised);
    // One row of controls; loadFrame() spreads them over more rows when one
    // is wider than the screen.
    m_barRows = new QVBoxLayout(m_search);
    m_barRows->setContentsMargins(6, 3, 6, 3);
    m_barRows->setSpacing(2);
    m_bar = new QHBoxLayout;
    m_bar->setSpacing(2);
    m_barRows->addLayout(m_bar);

    // The date pair puts its controls into the first bar row; m_dates keeps its two date boxes for
    // period() and the subtitle.
    m_dateBar = new DatePairBar(m_search, m_bar, {DatePairBar::Look::Report, QSize(87, 23), true});
    for (int i = 0; i < 2; ++i) {
        m_dates[i] = m_dateBar->date(i);
        // Enter in a date box is swallowed (key set to 0), and the focus moves on as Return would
        // move it.
        connect(m_dates[i], &SpreadGrid::KeyPress, this, [](int &key) {
            if (key == 13) {
                key = 0;
                MoveFocusByKey(Qt::Key_Return);
            }
        });
    }
    m_bar->addSpacing(8);
    // Every add* call inserts at this index and then increments it, so added controls keep their
    // call order, after the dates and before the stretch and buttons. Example: with 5 items here,
    // a first addFilter puts its label at 5, combo at 6, find button at 7, and the next control
    // goes to 8.
    m_barInsert = m_bar->count();
    // The stretch pushes the four buttons to the right end of the bar.
    m_bar->addStretch(1);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, m_search);
        b->setObjectName(name);
        b->setFixedSize(80, 27);
        m_bar->addWidget(b);
        return b;
    };
    m_view = button(u"btnView"_s, u"조회(F5)"_s);
    m_excel = button(u"btnExcel"_s, u"엑셀(F7)"_s);
    m_print = button(u"btnPrint"_s, u"인쇄(F8)"_s);
    m_close = button(u"btnClose"_s, u"닫기(&C)"_s);
    connect(m_view, &QPushButton::clicked, this, &ReportFrame::viewAction);
    connect(m_excel, &QPushButton::clicked, this, &ReportFrame::exportGrid);
    connect(m_print, &QPushButton::clicked, this, &ReportFrame::printGrid);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    m_grid = new SpreadGrid(this);
    m_grid->setObjectName(u"spList"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);
    layout->addWidget(m_search);
    layout->addWidget(m_grid, 1);

    // One change can cover a range of columns; each one from first to last inclusive is saved.
    connect(m_grid, &SpreadGrid::ColWidthChange, this, [this](int first, int last) {
        for (int col = first; col <= last; ++col)
            SaveSpreadColWidth(this, m_grid, col);
    });
    // The last row is the total row; it is removed so it is not sorted among the data, and the
    // empty grid is skipped so MaxRows never goes below zero.
    connect(m_grid, &SpreadGrid::BeforeUserSort, this, [this](int, bool &) {
        // The total row leaves before the sort and comes back after it, last.
        if (m_grid->MaxRows() > 0)
            m_grid->SetMaxRows(m_grid->MaxRows() - 1);
    });
    // The total is worked out again from the sorted grid, skipping subtotal rows, and added as the
    // last row.
    connect(m_grid, &SpreadGrid::AfterUserSort, this, [this](int) { appendTotalRow(); });
    // The signal is application-wide; onFocusChanged() ignores changes in other windows.
    connect(qApp, &QApplication::focusChanged, this, &ReportFrame::onFocusChanged);

    // The window sees its keys before the focused control does.
    const std::pair<QKeySequence, QPushButton *> keys[] = {
        {Qt::Key_F5, m_view}, {Qt::Key_F7, m_excel}, {Qt::Key_F8, m_print}};
    for (const auto &[key, target] : keys) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, target, &QPushButton::click);
        // Only the F5 shortcut is kept, so setViewKeyButton() can point it elsewhere; F7 and F8
        // stay on their buttons.
        if (target == m_view) {
            m_viewKey = shortcut;
            m_viewKeyButton = m_view;
        }
    }
    SetCancelButton(this, m_close);
}

ReportFrame::~ReportFrame() = default;

void ReportFrame::setViewKeyButton(QPushButton *button)
{
    // Every earlier connection of the shortcut is dropped first, so F5 clicks only the new button;
    // Enter in a filter box follows the same button through m_viewKeyButton.
    disconnect(m_viewKey, &QShortcut::activated, nullptr, nullptr);
    connect(m_viewKey, &QShortcut::activated, button, &QPushButton::click);
    m_viewKeyButton = button;
}

QWidget *ReportFrame::addLabel(const QString &text)
{
    auto *label = new QLabel(text, m_search);
    label->setObjectName(u"SSPnlLabel"_s);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(38);
    // Placed at the insertion point, ahead of the control it labels.
    m_bar->insertWidget(m_barInsert++, label);
    return label;
}

QComboBox *ReportFrame::addFilter(FilterKind kind, const QString &name, const QString &label, int partyKind)
{
    QWidget *labelPanel = addLabel(label);
    auto *combo = new QComboBox(m_search);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    QFont font(u"굴림"_s);
    font.setPointSizeF(11.25);
    combo->setFont(font);
    combo->setFixedWidth(139);
    // The three known boxes get fixed find-button names; any other name gets its own name with
    // "Find" added.
    static const QHash<QString, QString> findNames{{u"cmbClient"_s, u"btnFindClient"_s},
                                                   {u"cmbProduct"_s, u"btnFindProduct"_s},
                                                   {u"cmbEmploye"_s, u"btnFindEmploye"_s}};
    auto *find = SmallBarButton(m_search, findNames.value(name, name + u"Find"_s), u"…"_s, 23, 23);
    find->setFocusPolicy(Qt::StrongFocus);
    m_bar->insertWidget(m_barInsert++, combo);
    m_bar->insertWidget(m_barInsert++, find);
    m_filters.append({kind, combo, find, partyKind, labelPanel});
    // The lambda keeps the index, not a pointer; m_filters is only appended to here, so an index
    // keeps its filter.
    const int index = int(m_filters.size()) - 1;
    // The find button searches with the list opened. m_validating stops onFocusChanged() from
    // checking the box again while the search moves the focus. On success the focus returns to the
    // box and then takes one step along the tab chain.
    connect(find, &QToolButton::clicked, this, [this, index] {
        const Filter &f = m_filters[index];
        m_validating = true;
        const bool ok = searchFilter(f, true);
        m_validating = false;
        if (ok)
            f.combo->setFocus();
        if (ok)
            focusNextChild();
    });
    // An editable combo gets its key presses through its line edit, so both are watched for Enter.
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
    return combo;
}

QComboBox *ReportFrame::addTypeCombo(const QString &label)
{
    if (!label.isEmpty())
        addLabel(label);
    auto *combo = new QComboBox(m_search);
    combo->setObjectName(u"cmbType"_s);
    combo->setFixedWidth(76);
    // m_type holds the last combo made here; only it gets the Enter handling in eventFilter().
    m_type = combo;
    combo->installEventFilter(this);
    m_bar->insertWidget(m_barInsert++, combo);
    return combo;
}

QList<QRadioButton *> ReportFrame::addOptions(const QString &arrayName, const QString &label,
                                              const QStringList &captions)
{
    auto *panel = new QFrame(m_search);
    panel->setObjectName(u"pnlOption"_s);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *caption = new QLabel(label, panel);
    caption->setObjectName(u"SSPnlLabel"_s);
    layout->addWidget(caption);
    // Each option's click passes its place within this group. The returned list holds every option
    // added so far, and optionIndex() counts across that whole list.
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions[i], panel);
        option->setObjectName(ControlArrayName(arrayName, i));
        layout->addWidget(option);
        m_options << option;
        connect(option, &QRadioButton::clicked, this, [this, i] { onOption(i); });
    }
    if (!m_options.isEmpty())
        m_options.first()->setChecked(true);
    m_bar->insertWidget(m_barInsert++, panel);
    return m_options;
}

QCheckBox *ReportFrame::addSettingCheck(const QString &name, const QString &caption, const QString &settingKey,
                                        bool defaultValue)
{
    auto *box = new QCheckBox(caption, m_search);
    box->setObjectName(name);
    m_bar->insertWidget(m_barInsert++, box);
    m_checks.append({box, settingKey, defaultValue});
    // Only the user's clicks on the shown window store the setting and view again.
    connect(box, &QCheckBox::clicked, this, [this, box, settingKey](bool checked) {
        if (!isVisible())
            return;
        SaveAppSetting(settingKey, checked ? u"1"_s : u"0"_s, kSettingsSection);
        onSettingCheck();
    });
    return box;
}

void ReportFrame::onOption(int)
{
    viewAction();
}

void ReportFrame::onSettingCheck()
{
    viewAction();
}

// The first checked option across every group; 0 when none is checked or there are no options.
int ReportFrame::optionIndex() const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked())
            return i;
    }
    return 0;
}

// setupGrid() runs after the common grid design so a window's columns override it. The search bar
// wraps before the minimum width is taken from the layout.
void ReportFrame::loadFrame()
{
    InitDateSpread(m_dates[0], m_config.firstOfMonth);
    InitDateSpread(m_dates[1], false);
    CommonSpreadDesign(m_grid, true, true, m_config.userSort, true, true);
    setupGrid();
    wrapSearchBar();
    // Never narrower than its controls: squeezed, they would lie over each
    // other and cut their texts.
    layout()->activate();
    // The minimum width grows to what the wrapped bar needs and never shrinks below an earlier
    // minimum.
    setMinimumWidth(std::max(minimumWidth(), layout()->minimumSize().width()));
    resize(size().expandedTo(QSize(minimumWidth(), 0)));
    if (!m_config.fixedBorder)
        WidenWindowToGrid(this, m_grid);
    CenterForm(this, true);
    // A fixed-border window is sized after centring to at least its size hint and then locked at
    // that size.
    if (m_config.fixedBorder) {
        layout()->activate();
        resize(size().expandedTo(minimumSizeHint()));
        setFixedSize(size());
    }
    LoadFormIni(this, false);
    // Taken after LoadFormIni() moves and sizes the window, so closeEvent() saves only when the
    // user changes the placement.
    m_loadedPlacement = placementTwips();
    for (const Filter &f : std::as_const(m_filters))
        fillFilter(f);
    // The stored value is "1" or "0"; the default turns into the same text when the setting is
    // absent.
    for (const SettingCheck &c : std::as_const(m_checks))
        c.box->setChecked(GetAppSetting(c.key, c.defaultValue ? u"1"_s : u"0"_s, kSettingsSection) == u"1"_s);
    m_loaded = true;
}

// Resets the baseline so a placement set by code after loading is not saved on close as a change.
void ReportFrame::placementSettled()
{
    m_loadedPlacement = placementTwips();
}

void ReportFrame::wrapSearchBar()
{
    // Falls back to the primary screen; with no screen at all the bar stays one row.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The room inside the window's frame on this screen.
    const int room = screen->availableGeometry().width() - kWindowFrameAllowance;
    const QMargins margins = m_barRows->contentsMargins();
    // The width the bar's rows can't use: the panel's left and right margins and its frame on both
    // sides.
    const int outside = margins.left() + margins.right() + 2 * m_search->frameWidth();
    WrapBarRows(m_barRows, m_bar, room, outside);
}

void ReportFrame::fillFilter(const Filter &f)
{
    // Each list is emptied before filling; clients are filled by the filter's party kind,
    // employees with -1.
    switch (f.kind) {
    case FilterKind::Client:
        f.combo->clear();
        FillClient(f.combo, f.partyKind, true);
        break;
    case FilterKind::Product:
        f.combo->clear();
        FillProduct(f.combo, true);
        break;
    case FilterKind::Employe:
        f.combo->clear();
        FillEmploye(f.combo, -1, true);
        break;
    }
}

// Every client filter takes the new kind and is refilled at once.
void ReportFrame::setPartyKind(int kind)
{
    for (Filter &f : m_filters) {
        if (f.kind == FilterKind::Client) {
            f.partyKind = kind;
            fillFilter(f);
        }
    }
}

void ReportFrame::setFilterLabel(QComboBox *combo, const QString &text)
{
    for (const Filter &f : std::as_const(m_filters)) {
        if (f.combo == combo)
            static_cast<QLabel *>(f.label)->setText(text);
    }
}

QRect ReportFrame::placementTwips() const
{
    return {twips(pos().x()), twips(pos().y()), twips(width()), twips(height())};
}

QCheckBox *ReportFrame::chkChain() const
{
    return qobject_cast<QCheckBox *>(m_dateBar->chain());
}

QToolButton *ReportFrame::udDateCng(int index, bool up) const
{
    return up ? m_dateBar->up(index) : m_dateBar->down(index);
}

QToolButton *ReportFrame::btnMonthView(int index) const
{
    return m_dateBar->calendar(index);
}

ReportPeriod ReportFrame::period() const
{
    return {DateBoxText(m_dates[0]), DateBoxText(m_dates[1])};
}

QString ReportFrame::printSubTitle() const
{
    // Example: prefix "( X: " with dates A and B gives "( X: A - B )".
    return m_config.printPrefix + DateBoxText(m_dates[0]) + u" - "_s + DateBoxText(m_dates[1]) + u" )"_s;
}

// browse true opens the search list; without it the typed word is looked up. An unknown kind finds
// nothing.
bool ReportFrame::searchFilter(const Filter &f, bool browse)
{
    switch (f.kind) {
    case FilterKind::Client:
        return CmbSearchClient(f.combo, browse, f.partyKind);
    case FilterKind::Product:
        return CmbSearchProduct(f.combo, browse);
    case FilterKind::Employe:
        return CmbSearchEmploye(f.combo, browse);
    }
    return false;
}

// A match is the combo or any widget inside it, such as its line edit; a null widget matches no
// filter.
const ReportFrame::Filter *ReportFrame::filterOf(QWidget *w) const
{
    for (const Filter &f : m_filters) {
        if (w && (w == f.combo || f.combo->isAncestorOf(w)))
            return &f;
    }
    return nullptr;
}

// The typed word is checked when the focus leaves a filter box. It is not checked during a
// look-up, in a hidden window, for another window, inside the same box, for the box's own find
// button (which searches itself), or for Close, so the window can close with a bad word. When the
// check fails, the focus goes back to the box after this focus change ends.
void ReportFrame::onFocusChanged(QWidget *old, QWidget *now)
{
    if (m_validating || !isVisible() || !now || now->window() != this)
        return;
    const Filter *f = filterOf(old);
    if (!f || filterOf(now) == f || now == f->find || now == m_close)
        return;
    QComboBox *combo = f->combo;
    m_validating = true;
    const bool ok = searchFilter(*f, false);
    m_validating = false;
    if (!ok)
        QTimer::singleShot(0, combo, [combo] { combo->setFocus(); });
}

bool ReportFrame::readFilters(ReportFilters &filters)
{
    // Cleared first; a false return leaves filters only partly set.
    filters = {};
    for (const Filter &f : std::as_const(m_filters)) {
        // A word typed and not yet looked up is looked up first, as the
        // entry windows do before they list.
        const PendingText pending = CmbResolvePending(f.combo, [this, &f] {
            m_validating = true;
            const bool found = searchFilter(f, false);
            m_validating = false;
            return found;
        });
        // Any box not Ready stops the read, and the report does not run.
        if (pending != PendingText::Ready)
            return false;
        const int code = GetCmbCode(f.combo);
        switch (f.kind) {
        case FilterKind::Client:
            filters.client = code;
            break;
        case FilterKind::Product:
            filters.product = code;
            break;
        case FilterKind::Employe:
            filters.employe = code;
            break;
        }
    }
    // The report is made with what the boxes show now.
    for (const Filter &f : std::as_const(m_filters))
        CmbFilterLoaded(f.combo);
    return true;
}

void ReportFrame::viewAction()
{
    // The question is asked only by grouping reports when AsksPeriodQuestion() holds for the
    // grouping and period; any answer but Yes cancels the view.
    if (groupsByPeriod() && AsksPeriodQuestion(grouping(), period())
        && MsgYesNo(PeriodQuestionText(), kPeriodQuestionTitle, true) != vbYes)
        return;
    RefreshSheet();
}

void ReportFrame::showColumns(const ReportColumns &columns, bool widths)
{
    // Kept for every later bind and for appendTotalRow().
    m_columns = columns;
    SetReportColumns(m_grid, columns, widths);
}

void ReportFrame::reorderColumns(const ReportColumns &columns)
{
    // Widths are remembered by column ID before the reorder. A column whose ID was not there keeps
    // the width its grid column already had.
    QHash<QString, int> widths;
    for (int col = 1; col <= m_grid->MaxCols(); ++col)
        widths.insert(m_grid->ColID(col), m_grid->ColWidthPixels(col));
    showColumns(columns, false);
    for (int col = 1; col <= m_grid->MaxCols(); ++col) {
        const auto it = widths.constFind(m_grid->ColID(col));
        if (it != widths.constEnd())
            m_grid->SetColWidthPixels(col, *it);
    }
}

void ReportFrame::setMergedColumns(const QList<int> &cols)
{
    // cols are 1-based grid columns; every column not listed is unmerged.
    for (int col = 1; col <= m_grid->MaxCols(); ++col)
        m_grid->SetColMerge(col, cols.contains(col) ? SpreadMerge::Restricted : SpreadMerge::None);
}

bool ReportFrame::bindQuery(const QSqlDatabase &cn, const ReportQuery &query, int subtotalKeyCol, int expectedRows)
{
    // Through the report reader: a list of a month or of years is
    // thousands of rows.
    EngineQuery rows(cn, query);
    // When the query does not open, the grid is left as it was.
    if (!rows.ok())
        return false;
    const int fields = rows.columnCount();
    // The binder reuses one list; each row sets it to the field count and copies every value.
    BindReportRows(m_grid, m_columns,
                   [&rows, fields](QVariantList &values) {
                       if (!rows.next())
                           return false;
                       values.resize(fields);
                       for (int i = 0; i < fields; ++i)
                           values[i] = rows.value(i);
                       return true;
                   },
                   {subtotalKeyCol, m_labelCol, true, expectedRows});
    // Rows that stopped coming part-way (told by the reader) are no report.
    if (rows.failed()) {
        DropPartReadRows(m_grid);
        return false;
    }
    return true;
}

void ReportFrame::bindRows(const QList<QVariantList> &rows)
{
    // No subtotals and no progress count: the rows are already all in memory.
    BindReportRows(m_grid, m_columns, rows, {0, m_labelCol, true, 0});
}

void ReportFrame::bindRows(const std::function<bool(QVariantList &)> &next, int subtotalKeyCol, int expectedRows)
{
    BindReportRows(m_grid, m_columns, next, {subtotalKeyCol, m_labelCol, true, expectedRows});
}

void ReportFrame::bindRows(const std::function<bool(QVariantList &)> &next, int subtotalKeyCol, int expectedRows,
                           SumShowing &showing)
{
    BindReportRows(m_grid, m_columns, next, {subtotalKeyCol, m_labelCol, true, expectedRows}, showing);
}

void ReportFrame::appendTotalRow()
{
    AppendReportTotalRow(m_grid, m_columns, m_labelCol);
}

void ReportFrame::focusGridIfFilled()
{
    // More than one row is needed because the total row is always added; a grid with only the
    // total row has no data.
    if (m_grid->MaxRows() > 1 && m_grid->isVisible())
        m_grid->setFocus();
}

// Override cursors stack, so each guard's destructor removes only the cursor it set. The grid is
// emptied at once, before any rows are bound.
ReportFrame::RefreshGuard::RefreshGuard(ReportFrame *frame)
    : m_frame(frame)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frame->m_grid->SetReDraw(false);
    frame->m_grid->SetMaxRows(0);
}

ReportFrame::RefreshGuard::~RefreshGuard()
{
    m_frame->m_grid->SetReDraw(true);
    QApplication::restoreOverrideCursor();
}

void ReportFrame::exportGrid()
{
    ExportToExcelFile(m_grid, u"Sheet1"_s, true, false);
}

void ReportFrame::printGrid()
{
    // Without the global print object the key and button do nothing.
    if (!g_oPrint)
        return;
    g_oPrint->PrintSpread(m_grid, objectName(), windowTitle(), GetPrintShopName(), printSubTitle(),
                          m_config.orientation, m_config.margins[0], m_config.margins[1], m_config.margins[2],
                          m_config.margins[3]);
}

bool ReportFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the type box is consumed and moves the focus on.
        if (watched == m_type && enter) {
            focusNextChild();
            return true;
        }
        for (const Filter &f : std::as_const(m_filters)) {
            if (watched != f.combo && watched != f.combo->lineEdit())
                continue;
            // Enter in a filter box or its line edit is consumed and clicks whatever F5 clicks.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // What F5 does: the word is looked up as the list loads, so
                // a word that names nobody gives the box back what the list
                // holds.
                m_viewKeyButton->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportFrame::closeEvent(QCloseEvent *event)
{
    // The work table is emptied only when the config names one and the report connection is open.
    if (!m_config.workTable.isEmpty() && g_cnReport.isOpen())
        ClearTable(m_config.workTable);
    // Compared in twips with the baseline from loadFrame() or placementSettled().
    if (placementTwips() != m_loadedPlacement)
        SaveFormIni(this);
    QWidget::closeEvent(event);
}
