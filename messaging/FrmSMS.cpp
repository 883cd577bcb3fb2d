/*
 * Lets the user pick sales customers by one of four filter kinds: name, minimum balance, a
 * birthday or anniversary window, or no trade since a date. It lists them in a four-column grid
 * where the user ticks the rows to hand to the messaging programs. Search reads the controls into
 * an SmsSelection through fillSelection, runs SelectSmsCustomers behind a progress window and
 * fills the grid with unticked rows. Every tick change passes through onCheckChanged, which keeps
 * the count label and the row colour in step; this covers a click on a check cell, a key, a
 * double-click, a dragged block and the select-all box.
 */
#include "messaging/FrmSMS.h"

#include "messaging/modSMSLink.h"
#include "platform/LunarCalendar.h"
#include "platform/MsgBoxRouting.h"
#include "records/Money.h"
#include "records/SmsSelection.h"
#include "screenkit/DatePairBar.h"
#include "screenkit/EntryBoxKeys.h"
#include "screenkit/FrmProgress.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Grid columns are 1-based and row 0 holds the headers, so data rows run from 1 to MaxRows.
constexpr int kColCheck = 1;
constexpr int kColName = 2;
constexpr int kColPhone = 3;
constexpr int kColRemark = 4;
// This is the background of a ticked row; an unticked row goes back to white.
const QColor kTickedRow(224, 255, 224);

// Converts an ISO date text from a date box to its lunar equivalent; an empty or unparsable text
// gives an empty string.
QString lunarOf(const QString &solar)
{
    const QDate d = QDate::fromString(solar, Qt::ISODate);
    return d.isValid() ? SolarToLunar(d.year(), d.month(), d.day()) : QString();
}

// These are the headers of column 4, indexed by filter kind 0 to 3.
const QString kRemarkHeaders[4] = {u"비 고"_s, u"미수금"_s, u"생일/기념일"_s, u"최종거래일"_s};

} // namespace

FrmSMS::FrmSMS(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(u"FrmSMS"_s);
    setWindowTitle(u"문자 전송(SMS)"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();

    // Load.
    CenterForm(this, true);
    for (int i = 0; i < 3; ++i)
        InitDateSpread(m_spDate[i], false);
    CommonSpreadDesign(m_spList, false, true, false, false, true);
    m_spList->SetMaxCols(4);
    m_spList->SetText(kColCheck, 0, u"선택"_s);
    m_spList->SetText(kColName, 0, u"고객명"_s);
    m_spList->SetText(kColPhone, 0, u"전화번호"_s);
    KeepColumnTextsWhole(m_spList, kColPhone);
    m_spList->SetSelBackColor(QColor(254, 255, 186));
    FillClientLevel(m_cmbCLevel, true);
    // No level is chosen here: fillSelection reads a level only at an index above 0, so both -1
    // and 0 search every level.
    m_cmbCLevel->setCurrentIndex(-1);
    m_txtBalance->setText(u"0"_s);
    m_optFilter[0]->setChecked(true);
    // setChecked does not emit clicked, so this direct call sets the enabling and the column-4
    // header for kind 0.
    onFilterChosen(0);
}

void FrmSMS::buildLayout()
{
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);

    auto *frame = new QGroupBox(u"전송조건 검색"_s, this);
    auto *grid = new QGridLayout(frame);
    left->addWidget(frame);

    grid->addWidget(new QLabel(u"등   급:"_s, frame), 0, 0);
    m_cmbCLevel = new QComboBox(frame);
    m_cmbCLevel->setObjectName(u"cmbCLevel"_s);
    grid->addWidget(m_cmbCLevel, 0, 1, 1, 3);

    const QString captions[4] = {u"전  체:"_s, u"미수금:"_s, u"기념일:"_s, u"거래일:"_s};
    for (int i = 0; i < 4; ++i) {
        m_optFilter[i] = new QRadioButton(captions[i], frame);
        m_optFilter[i]->setObjectName(ControlArrayName(u"optFilter"_s, i));
        grid->addWidget(m_optFilter[i], i + 1, 0);
        connect(m_optFilter[i], &QRadioButton::clicked, this, [this, i] { onFilterChosen(i); });
    }
    m_txtName = new QLineEdit(frame);
    m_txtName->setObjectName(u"txtName"_s);
    m_txtName->setToolTip(u"거래처명"_s);
    InstallEntryBoxKeys(m_txtName);
    grid->addWidget(m_txtName, 1, 1, 1, 3);

    m_txtBalance = new QLineEdit(frame);
    m_txtBalance->setObjectName(u"txtBalance"_s);
    m_txtBalance->setAlignment(Qt::AlignRight);
    // The box accepts only digits and commas, up to 20 characters; fillSelection removes the
    // commas before parsing.
    m_txtBalance->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]{0,20}"_s), m_txtBalance));
    grid->addWidget(m_txtBalance, 2, 1);
    grid->addWidget(new QLabel(u"이상"_s, frame), 2, 2);

    // Builds date box index with its step buttons and calendar button; boxes 0 and 1 form the
    // birthday window and box 2 holds the trade date.
    auto dateBox = [&](int index) {
        auto *box = new QHBoxLayout;
        m_spDate[index] = new SpreadGrid(frame);
        m_spDate[index]->setObjectName(ControlArrayName(u"spDate"_s, index));
        m_spDate[index]->setFixedSize(100, 24);
        box->addWidget(m_spDate[index]);
        // Drawn arrows: a text arrow does not fit a button this low.
        const QStyle::StandardPixmap arrows[2] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
        for (int b = 0; b < 2; ++b) {
            m_udDateCng[index][b] = new QPushButton(frame);
            m_udDateCng[index][b]->setIcon(style()->standardIcon(arrows[b]));
            m_udDateCng[index][b]->setIconSize(QSize(8, 8));
            m_udDateCng[index][b]->setObjectName(ControlArrayName(u"udDateCng"_s, index) + (b ? u"Down"_s : u"Up"_s));
            m_udDateCng[index][b]->setFixedSize(16, 12);
            // The down button moves a day later, the up button a day earlier.
            connect(m_udDateCng[index][b], &QPushButton::clicked, this, [this, index, b] { stepDate(index, b ? 1 : -1); });
        }
        auto *ud = new QVBoxLayout;
        ud->setSpacing(0);
        ud->addWidget(m_udDateCng[index][0]);
        ud->addWidget(m_udDateCng[index][1]);
        box->addLayout(ud);
        m_btnMonthView[index] = new QPushButton(u"…"_s, frame);
        m_btnMonthView[index]->setObjectName(ControlArrayName(u"btnMonthView"_s, index));
        m_btnMonthView[index]->setFixedWidth(24);
        connect(m_btnMonthView[index], &QPushButton::clicked, this, [this, index] { showMonthView(index); });
        box->addWidget(m_btnMonthView[index]);
        EnterMovesOn(m_spDate[index]);
        // Only the pair 0 and 1 is chained; box 2 stands alone.
        connect(m_spDate[index], &SpreadGrid::Change, this, [this, index] {
            if (index < 2)
                ChainDateBoxes(this, short(index));
        });
        return box;
    };
    auto *pair = new QHBoxLayout;
    pair->addLayout(dateBox(0));
    m_chkChain = new QCheckBox(u"-"_s, frame);
    m_chkChain->setObjectName(u"chkChain"_s);
    m_chkChain->setToolTip(u"양쪽 날짜 동시에 변경"_s);
    pair->addWidget(m_chkChain);
    pair->addLayout(dateBox(1));
    grid->addLayout(pair, 3, 1, 1, 3);
    auto *kinds = new QHBoxLayout;
    const QString birthdayCaptions[2] = {u"생일"_s, u"기념일"_s};
    for (int i = 0; i < 2; ++i) {
        m_chkBirthday[i] = new QCheckBox(birthdayCaptions[i], frame);
        m_chkBirthday[i]->setObjectName(ControlArrayName(u"chkBirthday"_s, i));
        m_chkBirthday[i]->setChecked(true);
        kinds->addWidget(m_chkBirthday[i]);
    }
    grid->addLayout(kinds, 3, 4);

    auto *trade = new QHBoxLayout;
    trade->addLayout(dateBox(2));
    trade->addWidget(new QLabel(u"이후 무거래"_s, frame));
    m_chkNoTrade = new QCheckBox(u"미거래"_s, frame);
    m_chkNoTrade->setObjectName(u"chkNoTrade"_s);
    // Ticking or unticking the no-trade box runs the search at once.
    connect(m_chkNoTrade, &QCheckBox::clicked, this, &FrmSMS::Search);
    trade->addWidget(m_chkNoTrade);
    grid->addLayout(trade, 4, 1, 1, 4);

    m_spList = new SpreadGrid(this);
    m_spList->setObjectName(u"spList"_s);
    left->addWidget(m_spList, 1);
    auto *note = new QLabel(u"- 전송시 자동으로 휴대폰번호만 걸러줍니다. 일반전화번호는 제외됩니다."_s, this);
    left->addWidget(note);

    auto *right = new QVBoxLayout;
    root->addLayout(right);
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        right->addWidget(b);
        return b;
    };
    connect(button(u"btnSearch"_s, u"조회(F5)"_s), &QPushButton::clicked, this, &FrmSMS::Search);
    QPushButton *trans0 = button(ControlArrayName(u"btnTrans"_s, 0), u"문자전송"_s);
    QPushButton *trans1 = button(ControlArrayName(u"btnTrans"_s, 1), u"팩스/음성"_s);
    connect(trans0, &QPushButton::clicked, this, [this] { Trans(0); });
    connect(trans1, &QPushButton::clicked, this, [this] { Trans(1); });
    connect(button(u"btnExit"_s, u"닫기(&C)"_s), &QPushButton::clicked, this, &QWidget::close);
    right->addWidget(new QLabel(u"선택수:"_s, this));
    m_lblCountRec = new QLabel(u"0"_s, this);
    m_lblCountRec->setObjectName(u"lblCountRec"_s);
    right->addWidget(m_lblCountRec);
    m_ChkAll = new QCheckBox(u"전체 선택"_s, this);
    m_ChkAll->setObjectName(u"ChkAll"_s);
    QFont bold = m_ChkAll->font();
    bold.setBold(true);
    m_ChkAll->setFont(bold);
    connect(m_ChkAll, &QCheckBox::toggled, this, &FrmSMS::onChkAll);
    right->addWidget(m_ChkAll);
    right->addStretch();

    // A click on a check cell only updates the count and the row colour; a non-zero buttonDown
    // means the cell is now ticked.
    connect(m_spList, &SpreadGrid::ButtonClicked, this, [this](int col, int row, int buttonDown) {
        if (col == kColCheck)
            onCheckChanged(row, buttonDown != 0);
    });
    // The shared grid selects one cell at a time; a block dragged with the
    // mouse is taken here, for this list only.
    m_spList->viewport()->installEventFilter(this);
    // Row 0 is the header, so a double-click there changes nothing.
    connect(m_spList, &SpreadGrid::DblClick, this, [this](int, int row) {
        if (row >= 1)
            ReverseRowCheck(row);
    });
    connect(m_spList, &SpreadGrid::KeyDown, this, [this](int &key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        const int row = m_spList->ActiveRow();
        if (row >= 1 && row <= m_spList->MaxRows())
            ReverseRowCheck(row);
        // The key is zeroed for every Space or Enter, even when the active row lies outside the
        // data rows.
        key = 0;
    });
}

void FrmSMS::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show searches. The search is queued so the window appears before the query
    // and its progress window run.
    if (!m_firstActivated) {
        m_firstActivated = true;
        QMetaObject::invokeMethod(this, &FrmSMS::Search, Qt::QueuedConnection);
    }
}

void FrmSMS::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        Search();
        return;
    }
    // This handles Ctrl alone. Flipping the select-all box reaches onChkAll through its toggled
    // signal and ticks or unticks every row.
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        m_ChkAll->setChecked(!m_ChkAll->isChecked());
        return;
    }
    QWidget::keyPressEvent(event);
}

int FrmSMS::currentKind() const
{
    for (int i = 0; i < 4; ++i) {
        if (m_optFilter[i]->isChecked())
            return i;
    }
    // With no option checked, kind 0 is assumed.
    return 0;
}

void FrmSMS::onFilterChosen(int kind)
{
    // Rows found for another kind are dropped when the kind changes.
    m_spList->SetMaxRows(0);
    m_txtName->setEnabled(kind == 0);
    m_txtBalance->setEnabled(kind == 1);
    for (int i = 0; i < 3; ++i) {
        // Boxes 0 and 1 serve kind 2, and box 2 serves kind 3.
        const bool on = (i < 2) ? kind == 2 : kind == 3;
        m_spDate[i]->setEnabled(on);
        m_udDateCng[i][0]->setEnabled(on);
        m_udDateCng[i][1]->setEnabled(on);
        m_btnMonthView[i]->setEnabled(on);
    }
    m_chkChain->setEnabled(kind == 2);
    m_chkBirthday[0]->setEnabled(kind == 2);
    m_chkBirthday[1]->setEnabled(kind == 2);
    m_chkNoTrade->setEnabled(kind == 3);
    m_spList->SetText(kColRemark, 0, kRemarkHeaders[kind]);
    // Balance amounts align right, kind 0's remark aligns left, and the dates of kinds 2 and 3 are
    // centred.
    m_spList->SetHAlign(kColRemark, -1, kind == 1 ? Qt::AlignRight : (kind == 0 ? Qt::AlignLeft : Qt::AlignHCenter));
}

bool FrmSMS::fillSelection(SmsSelection &s)
{
    s.kind = currentKind();
    if (m_cmbCLevel->currentIndex() > 0)
        s.level = CmbGetItemData(m_cmbCLevel);
    s.name = m_txtName->text();
    QString balance = m_txtBalance->text();
    // Commas are removed and an empty box counts as 0: "1,500,000" parses as 1500000, and a text
    // that does not parse gives a default Money.
    balance.remove(u',');
    s.minBalance = Money::parse(balance.isEmpty() ? u"0"_s : balance).value_or(Money());
    const QString from = DateBoxText(m_spDate[0]);
    const QString to = DateBoxText(m_spDate[1]);
    s.solar = MonthDayWindow::of(from, to);
    // Both windows come from the same two boxes; an invalid box gives an empty text to
    // MonthDayWindow::of.
    s.lunar = MonthDayWindow::of(lunarOf(from), lunarOf(to));
    s.birthday = m_chkBirthday[0]->isChecked();
    s.anniversary = m_chkBirthday[1]->isChecked();
    s.since = DateBoxText(m_spDate[2]);
    s.noTrade = m_chkNoTrade->isChecked();
    // This is the only refusal: an anniversary search with neither box ticked, reported to the
    // user before returning false.
    if (s.kind == SmsSelection::ByAnniversary && !s.birthday && !s.anniversary) {
        MsgInfo(u"생일이나 기념일을 체크해 주세요."_s);
        return false;
    }
    return true;
}

void FrmSMS::Search()
{
    WaitCursor wait;
    m_spList->SetMaxRows(0);
    // The guard keeps onChkAll from acting on this reset.
    m_settingAll = true;
    m_ChkAll->setChecked(false);
    m_settingAll = false;
    m_count = 0;
    m_lblCountRec->setText(u"0"_s);

    SmsSelection selection;
    // A refused selection leaves the grid cleared and the count at 0.
    if (!fillSelection(selection))
        return;
    FrmProgress progress(this);
    progress.setWindowTitle(u"자료 검색중..."_s);
    progress.ProgressBar1()->setValue(0);
    bool shown = false;
    // The progress window appears on the first callback, when the total is known; with no callback
    // it is never shown.
    const auto rows = SelectSmsCustomers(g_cnMain, selection, [&](int, int total) {
        if (!shown) {
            // A maximum of at least 1 keeps a total of 0 from turning the bar into a busy
            // indicator.
            progress.ProgressBar1()->setMaximum(qMax(total, 1));
            progress.show();
            shown = true;
        }
        progress.Step();
    });
    progress.close();
    // With no value the query could not be read, and the grid stays empty.
    if (!rows)
        return;
    QList<QStringList> block;
    for (const SmsCustomerRow &row : *rows)
        block << QStringList{QString(), row.name, row.phone, row.remark};
    m_spList->SetMaxRows(int(block.size()));
    m_spList->SetCheckCell(kColCheck, -1);
    for (int c = kColName; c <= kColRemark; ++c)
        m_spList->SetStaticCell(c, -1);
    // The block starts at column 1, row 1, so each string list fills one data row from left to
    // right.
    m_spList->SetBlock(kColCheck, 1, block);
    m_lblCountRec->setText(u"0"_s);
}

void FrmSMS::onCheckChanged(int row, bool ticked)
{
    // Each change is counted once: SetRowChecked returns early when the state already matches, so
    // the count cannot drift.
    m_count += ticked ? 1 : -1;
    m_lblCountRec->setText(QString::number(m_count));
    // Colours every column of the row, from 1 to MaxCols.
    m_spList->SetBlockBackColor(1, row, m_spList->MaxCols(), row, ticked ? kTickedRow : QColor(Qt::white));
}

void FrmSMS::SetRowChecked(int row, bool checked)
{
    // Rows outside 1 to MaxRows, including the header row 0, are ignored.
    if (row < 1 || row > m_spList->MaxRows())
        return;
    // Only the text "1" counts as ticked. For example, selecting all with three rows, one already
    // ticked, changes two rows and brings the count from 1 to 3.
    const bool ticked = m_spList->GetText(kColCheck, row) == u"1"_s;
    if (ticked == checked)
        return;
    m_spList->SetText(kColCheck, row, checked ? u"1"_s : u"0"_s);
    onCheckChanged(row, checked);
}

bool FrmSMS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_spList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Only a left press starts a block; any other press clears the start, so its release
            // is ignored.
            m_blockStart = mouse->button() == Qt::LeftButton ? m_spList->indexAt(mouse->position().toPoint())
                                                             : QModelIndex();
        } else if (event->type() == QEvent::MouseButtonRelease && m_blockStart.isValid()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex start = m_blockStart;
            // The start is cleared before use, so each press is handled by at most one release.
            m_blockStart = QModelIndex();
            const QModelIndex end = m_spList->indexAt(mouse->position().toPoint());
            // A press and release on one cell is a click, not a block.
            if (mouse->button() == Qt::LeftButton && end.isValid() && end != start) {
                // Model indexes are 0-based and grid rows 1-based: a drag from index row 2 up to
                // index row 0 reverses grid rows 1 to 3.
                const int first = std::min(start.row(), end.row()) + 1;
                const int last = std::max(start.row(), end.row()) + 1;
                // Rows are clamped to MaxRows. Each row is reversed rather than set, so a drag
                // over ticked rows unticks them.
                for (int row = first; row <= std::min(last, m_spList->MaxRows()); ++row)
                    ReverseRowCheck(row);
                m_spList->SetActiveCell(end.column() + 1, end.row() + 1);
                // Returning true stops this release from reaching the grid's viewport.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmSMS::ReverseRowCheck(int row)
{
    SetRowChecked(row, m_spList->GetText(kColCheck, row) != u"1"_s);
}

void FrmSMS::onChkAll(bool checked)
{
    // This flag is set while Search unticks the box, so that reset touches no rows.
    if (m_settingAll)
        return;
    for (int r = 1; r <= m_spList->MaxRows(); ++r)
        SetRowChecked(r, checked);
}

bool FrmSMS::Trans(int kind)
{
    QList<PhoneListRow> rows;
    // Every row is passed with its check text; which rows are used is left to TransFromRows.
    for (int r = 1; r <= m_spList->MaxRows(); ++r)
        rows << PhoneListRow{m_spList->GetText(kColCheck, r), m_spList->GetText(kColName, r),
                             m_spList->GetText(kColPhone, r)};
    return TransFromRows(rows, kind);
}

void FrmSMS::stepDate(int index, int days)
{
    const QDate date = QDate::fromString(DateBoxText(m_spDate[index]), Qt::ISODate);
    // An empty or unparsable box is left unchanged.
    if (!date.isValid())
        return;
    // The step crosses month and year ends: day 1 of a month stepped back becomes the last day of
    // the month before.
    SetDateBoxText(m_spDate[index], date.addDays(days).toString(Qt::ISODate));
    if (index < 2)
        ChainDateBoxes(this, short(index));
}

void FrmSMS::showMonthView(int index)
{
    const QString picked = ShowCalendar(DateBoxText(m_spDate[index]), m_spDate[index]);
    // An empty result leaves the box unchanged.
    if (picked.isEmpty())
        return;
    SetDateBoxText(m_spDate[index], picked);
    if (index < 2)
        ChainDateBoxes(this, short(index));
    // Focus returns to the box the calendar was opened for.
    m_spDate[index]->setFocus();
}
