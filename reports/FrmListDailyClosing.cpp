/*
 * Shows the end-of-day sheet in a fixed-size dialog: a date pair bar, a check for counting points
 * as receipts, a locked 17-row sheet and view and close buttons. RefreshSheet resets the value
 * cells, reads the period's figures through DailyClosingReport and writes them. It then has
 * ShowWorkedRows fill the worked rows, all through one SumShowing. A view starts from a date step,
 * Enter in a date box, the view button or F5, a user click on the check, or an activation of the
 * window. m_viewing blocks a nested view, and m_leftDuringView skips the reactivation that follows
 * leaving during a view.
 */
#include "reports/FrmListDailyClosing.h"

#include "frames/SumShowing.h"
#include "reportdata/DailyClosingReport.h"
#include "screenkit/DatePairBar.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modSpread60.h"
#include "shell/modOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kSettingsSection = u"환경설정"_s;
const QString kPointSetting = u"결산포인트포함"_s;
// Column 3 holds every figure, column 2 the labels, and column 4 only the receipt points text.
constexpr int kValueCol = 3;

// Rows of the sheet.
enum Row {
    // Rows 7 and 13 are blank spacers and have no name.
    Opening = 1, Sold = 2, Sales = 3, Spare1 = 4, Spare2 = 5, SalesDC = 6,
    Received = 8, Cash = 9, Card = 10, Points = 11, ReceiptDC = 12,
    PeriodBalance = 14, Current = 15, Earned = 16, Spent = 17,
};

QString pointsText(qint64 points)
{
    // The English locale gives comma thousands separators, e.g. 12345 reads 12,345점.
    return QLocale(QLocale::English).toString(qlonglong(points)) + u"점"_s;
}

}

FrmListDailyClosing::FrmListDailyClosing(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FrmList일일결산"_s);
    setWindowTitle(u"일일 결산"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    m_bar = new DatePairBar(this, bar, {DatePairBar::Look::Report, QSize(87, 23), true});
    // A step views at once.
    connect(m_bar, &DatePairBar::stepped, this, [this] { RefreshSheet(); });
    for (int i = 0; i < 2; ++i) {
        m_dates[i] = m_bar->date(i);
        // Enter in a date box views instead of moving on.
        connect(m_dates[i], &SpreadGrid::KeyPress, this, [this](int &key) {
            // Key 13 is Enter; zeroing the key keeps the date box from handling it itself.
            if (key == 13) {
                key = 0;
                RefreshSheet();
            }
        });
    }
    bar->addStretch(1);
    layout->addLayout(bar);

    auto *options = new QHBoxLayout;
    m_pointUse = new QCheckBox(u"포인트를 입금합계에 포함"_s, this);
    m_pointUse->setObjectName(u"chkPointUse"_s);
    options->addWidget(m_pointUse);
    options->addStretch(1);
    auto *hint = new QLabel(u"조회: F5"_s, this);
    options->addWidget(hint);
    layout->addLayout(options);

    m_sheet = new SpreadGrid(this);
    m_sheet->setObjectName(u"spList"_s);
    layout->addWidget(m_sheet, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_view = new QPushButton(u"조회(F5)"_s, this);
    m_view->setObjectName(u"btnView"_s);
    // No auto-default, so Enter inside the dialog does not press a button.
    m_view->setAutoDefault(false);
    m_close = new QPushButton(u"닫기(&C)"_s, this);
    m_close->setObjectName(u"btnClose"_s);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_view);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_view, &QPushButton::clicked, this, &FrmListDailyClosing::RefreshSheet);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    SetCancelButton(this, m_close);
    auto *f5 = new QShortcut(Qt::Key_F5, this);
    connect(f5, &QShortcut::activated, m_view, &QPushButton::click);

    // Only the user's clicks on the shown window store the setting and view.
    connect(m_pointUse, &QCheckBox::clicked, this, [this](bool checked) {
        if (!isVisible())
            return;
        SaveAppSetting(kPointSetting, checked ? u"1"_s : u"0"_s, kSettingsSection);
        RefreshSheet();
    });

    CenterForm(this, true);
    // setChecked emits no clicked signal, so loading the stored setting neither saves it nor
    // views.
    m_pointUse->setChecked(GetAppSetting(kPointSetting, u"0"_s, kSettingsSection) == u"1"_s);
    InitSheet();
    setFixedSize(5385 / 15, 6165 / 15);
}

void FrmListDailyClosing::InitSheet()
{
    InitDateSpread(m_dates[0], false);
    InitDateSpread(m_dates[1], false);

    SpreadGrid *s = m_sheet;
    s->SetMaxCols(4);
    s->SetMaxRows(17);
    s->SetOperationMode(SpreadGrid::OperationMode::Normal);
    s->SetColHeadersShow(false);
    s->SetRowHeadersShow(false);
    for (int row = 1; row <= 17; ++row) {
        for (int col = 1; col <= 4; ++col)
            s->Lock(col, row, true);
    }
    const double widths[] = {8, 13.75, 13.5, 8.62};
    for (int col = 1; col <= 4; ++col)
        s->SetColWidth(col, widths[col - 1]);
    SpreadCellFormat number;
    number.type = SpreadCellType::Number;
    number.separator = true;
    number.min = -100000000000.0;
    number.max = 100000000000.0;
    // Row -1 gives the whole value column the number format, with thousands separators, within
    // plus or minus 100000000000.
    s->SetCellType(kValueCol, -1, number);

    // Labels go in column 2 for rows 1 to 17 in order; the QString() entries are the spacer rows 7
    // and 13.
    const QStringList labels{u"전일 미수금"_s, u"판매금액"_s, u" - 판매"_s, u" "_s, u" "_s, u"    D/C"_s,
                             QString(), u"입금"_s, u" - 현금"_s, u" - 카드"_s, u" - 포인트"_s, u"    D/C"_s,
                             QString(), u"기간 미수금"_s, u"현재 미수금"_s, u"적립 포인트"_s, u"사용 포인트"_s};
    for (int row = 1; row <= 17; ++row) {
        s->SetText(2, row, labels[row - 1]);
        s->SetRowHeight(row, 13);
    }
    for (int row : {Opening, Current, Earned, Spent})
        s->SetRowHeight(row, 18.38);
    for (int row : {Sold, Received, PeriodBalance})
        s->SetRowHeight(row, 18);
    const std::pair<int, QColor> colours[] = {
        {Opening, QColor(224, 240, 224)}, {Sold, QColor(224, 255, 224)},      {Received, QColor(224, 255, 224)},
        {PeriodBalance, QColor(224, 240, 224)}, {Current, QColor(254, 254, 186)}, {Earned, QColor(240, 255, 255)},
        {Spent, QColor(208, 255, 255)}};
    for (const auto &[row, colour] : colours)
        s->SetBackColor(-1, row, colour);
    for (int row : {SalesDC, ReceiptDC}) {
        s->SetForeColor(2, row, Qt::blue);
        s->SetForeColor(kValueCol, row, Qt::blue);
    }
    s->SetText(4, Points, u"0점"_s);
    // Fills the worked rows from default figures and no opening balance, before any view.
    ShowWorkedRows({}, {}, nullptr);
}

void FrmListDailyClosing::ShowWorkedRows(std::optional<Money> opening, const DailyClosingFigures &f,
                                         SumShowing *showing)
{
    // 판매금액 adds up the sales rows (the two spare rows hold 0). Either
    // way the period balance is sales less everything received and the
    // receipt discounts; the option only decides what "입금" counts. The
    // current balance is what was owed before the period and the period's.
    const bool points = m_pointUse->isChecked();
    const Money sold = f.sales;
    // Worked example with points counted: cash 50000, card 30000 and points 5000 give received
    // 85000; sales 100000 and receipt D/C 2000 leave period 13000. Unchecked: received is 80000
    // and period is 100000-80000-2000-5000 = 13000 again.
    const Money received = f.cash + f.card + (points ? f.points : Money());
    const Money period = sold - received - f.receiptDC - (points ? Money() : f.points);
    // A missing opening balance counts as 0, so current then equals the period balance.
    const Money current = opening.value_or(Money()) + period;
    const std::pair<int, Money> rows[] = {{Sold, sold}, {Received, received}, {PeriodBalance, period},
                                          {Current, current}};
    for (const auto &[row, value] : rows)
        m_sheet->SetText(kValueCol, row, showing ? showing->plain(value) : value.toString());
}

void FrmListDailyClosing::RefreshSheet()
{
    // A view started while a view runs, e.g. by an activation during its message, returns at once.
    if (m_viewing)
        return;
    m_viewing = true;
    // Counted before anything is read, so viewCount also counts views whose read fails.
    ++m_views;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sheet->SetReDraw(false);
    // Every read value cell is reset to 0 first, so a figure the read leaves out never keeps the
    // previous view's value.
    for (int row : {Opening, Sales, Spare1, Spare2, SalesDC, Cash, Card, Points, ReceiptDC, Earned, Spent})
        m_sheet->SetText(kValueCol, row, u"0"_s);

    DailyClosingFigures f;
    // A query that cannot be opened has been shown; what was read stays,
    // the rest is 0.
    DailyClosingReport::read({DateBoxText(m_dates[0]), DateBoxText(m_dates[1])}, f);
    // Every sum of the sheet is shown through one showing: one that cannot
    // be held shows no figure, and the view tells so once.
    SumShowing showing;
    // A failed look-up of the opening balance leaves its cell empty.
    m_sheet->SetText(kValueCol, Opening, f.opening ? showing.plain(*f.opening) : QString());
    const std::pair<int, Money> money[] = {{Sales, f.sales}, {SalesDC, f.salesDC}, {Cash, f.cash},
                                           {Card, f.card},   {Points, f.points},   {ReceiptDC, f.receiptDC}};
    for (const auto &[row, value] : money)
        m_sheet->SetText(kValueCol, row, showing.plain(value));
    ShowWorkedRows(f.opening, f, &showing);
    // Points earned and spent are written as plain numbers, not through the showing.
    m_sheet->SetText(4, Points, pointsText(f.receiptPoints));
    m_sheet->SetText(kValueCol, Earned, QString::number(f.pointsEarned));
    m_sheet->SetText(kValueCol, Spent, QString::number(f.pointsSpent));

    m_sheet->SetReDraw(true);
    QApplication::restoreOverrideCursor();
    // Told while the view runs: coming back from the box views nothing.
    showing.end();
    m_viewing = false;
}

// Each activation views, except the first one after the window was deactivated in the middle of a
// view. That one only clears the flag, so the next activation views again.
void FrmListDailyClosing::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        // Records whether the focus left during a view, e.g. to the showing's message.
        m_leftDuringView = m_viewing;
        return;
    }
    if (m_leftDuringView) {
        m_leftDuringView = false;
        return;
    }
    RefreshSheet();
}

QToolButton *FrmListDailyClosing::udDateCng(int index, bool up) const
{
    return up ? m_bar->up(index) : m_bar->down(index);
}
