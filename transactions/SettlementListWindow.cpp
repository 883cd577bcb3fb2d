/*
 * Shows the records of a period in a report frame, filtered by party and by kind, and lets the
 * user add, edit or delete them through an entry dialog that a subclass supplies. The last grid
 * row is a total row, and column 1 holds the hidden record code that GetSelCode reads. After a
 * delete, or after the dialog calls back through linkUpdate, the grid is patched in place and the
 * total row is rebuilt, with no new query.
 */
#include "transactions/SettlementListWindow.h"

#include "records/Connections.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "transactions/SettlementDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

SettlementListWindow::SettlementListWindow(const Config &config, SettlementListReport report, const Texts &texts,
                                           int partyKind, QWidget *parent)
    : ReportFrame(config, parent)
    , m_report(std::move(report))
    , m_texts(texts)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, partyKind);
    m_cmbType = addTypeCombo();
    // Item 0 stands for every kind, which is why RefreshSheet subtracts one from the index.
    m_cmbType->addItem(u"전체"_s);
    m_cmbType->addItems(m_report.kinds());
    // Choosing a kind views at once; a party waits for F5.
    connect(m_cmbType, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible())
            RefreshSheet();
    });

    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 0);
    // Each button is paired with its function key through a window-wide shortcut that clicks the
    // button, so the key and the mouse take the same path.
    const std::tuple<QString, QString, QKeySequence, void (SettlementListWindow::*)()> buttons[] = {
        {u"btnAdd"_s, u"추가(F2)"_s, Qt::Key_F2, &SettlementListWindow::ActionAdd},
        {u"btnEdit"_s, u"수정(F3)"_s, Qt::Key_F3, &SettlementListWindow::ActionEdit},
        {u"btnDelete"_s, u"삭제(F4)"_s, Qt::Key_F4, &SettlementListWindow::ActionDelete},
    };
    for (const auto &[name, caption, key, action] : buttons) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, b, &QPushButton::click);
    }
    row->addStretch(1);
    // The button row goes just below the frame's first layout item.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, row);

    connect(spList(), &SpreadGrid::DblClick, this, [this](int, int row) {
        // Row 0 is the header, so double-clicking it edits nothing.
        if (row > 0)
            ActionEdit();
    });
    connect(spList(), &SpreadGrid::KeyDown, this, [this](int &key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && spList()->ActiveRow() > 0) {
            // The key is cleared so the grid does not also act on Enter.
            key = 0;
            ActionEdit();
        }
    });
    setLabelColumn(2);
    loadFrame();
}

ReportFrame::Config SettlementListWindow::ListConfig(const QString &name, const QString &caption, int orientation)
{
    Config c;
    c.name = name;
    c.caption = caption;
    c.printPrefix = u"( 검색기간: "_s;
    c.orientation = orientation;
    const double margins[4] = {0.8, 0.25, 0.5, 0.5};
    std::copy(std::begin(margins), std::end(margins), c.margins);
    c.userSort = true;
    return c;
}

void SettlementListWindow::setupGrid()
{
    showColumns(m_report.columns(), true);
    // Column 1 holds the record code: hidden, yet still read by GetSelCode.
    spList()->SetColHidden(1, true);
}

void SettlementListWindow::showEvent(QShowEvent *event)
{
    ReportFrame::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // The list is read once, on the first show; later views come from the user.
    RefreshSheet();
}

void SettlementListWindow::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    SettlementListReport::Filter f;
    const ReportPeriod p = period();
    f.from = p.from;
    f.to = p.to;
    f.party = filters.client;
    // Index 0 gives -1 for every kind; index 2 gives kind 1.
    f.kind = m_cmbType->currentIndex() - 1;
    RefreshGuard guard(this);
    bindQuery(g_cnMain, m_report.query(f));
}

int SettlementListWindow::GetSelCode() const
{
    const int rows = spList()->MaxRows();
    const int row = spList()->ActiveRow();
    // The last row is the total row, so with 5 rows only rows 1 to 4 give a code.
    if (rows <= 1 || row < 1 || row >= rows)
        return 0;
    return spList()->GetText(1, row).toInt();
}

void SettlementListWindow::runDialog(SettlementDialog *dialog)
{
    // The dialog is deleted when exec returns.
    std::unique_ptr<SettlementDialog> owner(dialog);
    dialog->setCallForm(this);
    dialog->exec();
}

SettlementDialog *SettlementListWindow::admittedDialog()
{
    // A refused access check returns nullptr, which the callers test.
    return static_cast<SettlementDialog *>(AdmitWindow(makeDialog(), this));
}

void SettlementListWindow::ActionAdd()
{
    if (SettlementDialog *dialog = admittedDialog()) {
        dialog->setMode(1);
        dialog->setContinueAdd(true);
        runDialog(dialog);
    }
    spList()->setFocus();
}

void SettlementListWindow::ActionEdit()
{
    const int code = GetSelCode();
    if (code == 0) {
        MsgInfo(m_texts.editNone);
    } else if (SettlementDialog *dialog = admittedDialog()) {
        dialog->setMode(2);
        dialog->setCCode(code);
        runDialog(dialog);
    }
    spList()->setFocus();
}

void SettlementListWindow::ActionDelete()
{
    const int code = GetSelCode();
    if (code == 0) {
        MsgInfo(m_texts.deleteNone);
    } else if (AccessGranted(dialogName(), QString(), this)
               && MsgYesNo(m_texts.deleteAsk, m_texts.deleteTitle, true) != vbNo && deleteRecord(code)) {
        DeleteSpreadRow(spList(), spList()->ActiveRow(), true, true);
        rewriteTotals();
    }
    spList()->setFocus();
}

void SettlementListWindow::rewriteTotals()
{
    SpreadGrid *grid = spList();
    // The old total row is dropped before a new one is appended from the current rows.
    if (grid->MaxRows() > 0)
        grid->SetMaxRows(grid->MaxRows() - 1);
    appendTotalRow();
}

void SettlementListWindow::linkUpdate(const QVariantList &cells, bool bAdd)
{
    SpreadGrid *grid = spList();
    int row = grid->ActiveRow();
    // Zero rows means the last view left no total row to rebuild.
    const bool noTotalRow = grid->MaxRows() == 0;   // a view that failed
    if (bAdd && noTotalRow) {
        grid->SetMaxRows(1);
        row = 1;
    } else if (bAdd) {
        // Just above the total row, whatever its date and the filters.
        // One more row, then a blank one pushed in above the total row.
        row = grid->MaxRows();
        grid->SetMaxRows(row + 1);
        grid->InsertRows(row, 1);
    }
    // Cells fill the columns from 1 in order; an edit overwrites the active row.
    for (int col = 1; col <= cells.size(); ++col)
        grid->SetText(col, row, cells[col - 1].toString());
    if (bAdd && noTotalRow)
        appendTotalRow();
    else
        rewriteTotals();
    // Keeps the current column, at least 1, on the written row.
    grid->SetActiveCell(std::max(1, grid->ActiveCol()), row);
}
