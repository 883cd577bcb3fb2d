/*
 * Implements the grid's public calls on a QTableView over a SpreadModel. Callers address cells by
 * 1-based column and row, with column 0 and row 0 for the headers and the corner, and in several
 * setters a negative number for every column or row. Most calls pass straight to the model. The
 * view keeps each column's own width and hidden flag in m_colView, so reapplyLayout can restore
 * them after the model resets. Keys, mouse, focus and editing go to the SpreadEntry, which must
 * hear of writes, row moves and geometry changes (cellWritten, rowsMoved, positionEditor) to keep
 * its editor on the right cell. Signals emitted for clicks, sorts and column resizes run inside
 * SpreadEntry::Busy scopes.
 */
#include "screenkit/SpreadGrid.h"

#include "screenkit/GridFunctionKeys.h"
#include "screenkit/SpreadDelegate.h"
#include "screenkit/SpreadEntry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One width unit is 8 pixels plus 4 pixels of padding: SetColWidth(col, 10) gives 84 px, and
// ColWidth reads 84 px back as 10.
constexpr double kPixelsPerUnit = 8.0;   // column width unit
constexpr double kWidthPadding = 4.0;

} // namespace

SpreadGrid::SpreadGrid(QWidget *parent) : QTableView(parent)
{
    // Parented to the grid, so the grid owns the model.
    m_model = new SpreadModel(this);
    // Before the model is set: the view lays itself out from then on, and
    // each layout places the cell editor.
    m_entry = std::make_unique<SpreadEntry>(*this);
    setModel(m_model);
    m_delegate = new SpreadDelegate(this);
    setItemDelegate(m_delegate);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The item view never opens editors by itself; editing goes through the entry.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Backtab move between cells instead of leaving the grid.
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);

    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    // A zero minimum lets SetColWidthPixels shrink a column to 0 px.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(4);
    // The filter watches presses and releases on the column header, so it can collect the span of
    // columns a user drag resizes.
    horizontalHeader()->viewport()->installEventFilter(this);

    // Shows the text of cell (0,0) over the header corner; updateCorner places it and decides
    // whether it shows.
    m_corner = new QLabel(this);
    m_corner->setAlignment(Qt::AlignCenter);
    m_corner->hide();

    // A window's function key acts on what the grid shows.
    EndEditsBeforeFunctionKeys();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SpreadGrid::onHeaderClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &SpreadGrid::onSectionResized);
    connect(m_model, &SpreadModel::formulaValueChanged, this, &SpreadGrid::FormulaChanged);
    // The layout is restored before the cursor is clamped and the editor placed, so both see the
    // final column widths and row heights.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        reapplyLayout();
        onStructureChanged();
    });
    for (auto signal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted,
                        &QAbstractItemModel::columnsRemoved, &QAbstractItemModel::columnsInserted}) {
        connect(m_model, signal, this, &SpreadGrid::onStructureChanged);
    }
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &SpreadGrid::onStructureChanged);
    // The entry follows the whole application's focus, not only the grid's.
    connect(qApp, &QApplication::focusChanged, m_entry.get(), &SpreadEntry::focusChanged);
}

SpreadGrid::~SpreadGrid()
{
    // The entry goes first: it follows the application's focus, which moves
    // while the grid's widgets go.
    m_entry.reset();
}

// --- size ---------------------------------------------------------------------------

int SpreadGrid::MaxRows() const
{
    return m_model->maxRows();
}

void SpreadGrid::SetMaxRows(int rows)
{
    m_model->setMaxRows(rows);
    // The entry only sees a row count of zero or more.
    m_entry->rowsCutAfter(std::max(rows, 0));
}

int SpreadGrid::MaxCols() const
{
    return m_model->maxCols();
}

void SpreadGrid::SetMaxCols(int cols)
{
    m_model->setMaxCols(cols);
    // m_colView is indexed by 1-based column, so it holds MaxCols()+1 slots and slot 0 is never
    // used.
    m_colView.resize(size_t(MaxCols()) + 1);
    reapplyLayout();
}

int SpreadGrid::DataRowCnt() const
{
    return m_model->dataRowCount();
}

void SpreadGrid::InsertRows(int row, int count)
{
    m_model->insertRows(row, count);
    // Zero rows moves nothing, so the entry is not told.
    if (count > 0)
        m_entry->rowsMoved(row);
}

void SpreadGrid::DeleteRows(int row, int count)
{
    m_model->deleteRows(row, count);
    if (count > 0)
        m_entry->rowsMoved(row);
}

// --- values ---------------------------------------------------------------------------

QString SpreadGrid::GetText(int col, int row) const
{
    return m_model->text(col, row);
}

QString SpreadGrid::CellText(int col, int row) const
{
    return m_model->displayText(col, row);
}

void SpreadGrid::SetText(int col, int row, const QString &text)
{
    m_model->setText(col, row, text);
    m_entry->cellWritten(col, row);
    // Cell (0,0) is the corner text, so the corner label is refreshed.
    if (col == 0 && row == 0)
        updateCorner();
}

void SpreadGrid::OpenJournal()
{
    m_model->openJournal();
}

void SpreadGrid::CloseJournal()
{
    m_model->closeJournal();
}

void SpreadGrid::UndoJournal()
{
    // A true result means the rows were reset. The entry then treats every row as moved, from row
    // 1 down.
    if (m_model->undoJournal()) {
        // The rows were reset (and laid out again with them).
        m_entry->rowsMoved(1);
        return;
    }
    // The rows' heights went back with them.
    reapplyLayout();
    // Only cell contents came back, so the entry reloads what it shows from the cells.
    m_entry->cellsWritten();
}

double SpreadGrid::GetFloat(int col, int row) const
{
    return m_model->number(col, row);
}

bool SpreadGrid::SetFormula(int col, int row, const QString &formula)
{
    return m_model->setFormula(col, row, formula);
}

QString SpreadGrid::Formula(int col, int row) const
{
    return m_model->formula(col, row);
}

void SpreadGrid::Recalc()
{
    m_model->recalc();
}

int SpreadGrid::ComboCurSel(int col, int row) const
{
    return m_model->comboIndex(col, row);
}

bool SpreadGrid::IsChecked(int col, int row) const
{
    return m_model->isChecked(col, row);
}

void SpreadGrid::SetBlock(int firstCol, int firstRow, const QList<QStringList> &rows)
{
    m_model->setBlock(firstCol, firstRow, rows);
    // setBlock may have widened the sheet, so m_colView grows to match.
    m_colView.resize(size_t(MaxCols()) + 1);
    // An editor open on a cell of the block starts again from what was
    // written there (a row shown anew as its line is stored), as after
    // SetText: it never puts back the text the cell had before.
    if (IsEditing()) {
        // Every cell the block covers is reported, row by row, so an editor open on any of them
        // picks up the new text.
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (qsizetype c = 0; c < rows.at(r).size(); ++c)
                m_entry->cellWritten(firstCol + int(c), firstRow + int(r));
        }
    }
}

// --- cell types ---------------------------------------------------------------------------

void SpreadGrid::SetCellType(int col, int row, const SpreadCellFormat &format)
{
    m_model->setCellFormat(col, row, format);
}

SpreadCellFormat SpreadGrid::CellFormat(int col, int row) const
{
    return m_model->cellFormat(col, row);
}

SpreadCellType SpreadGrid::CellType(int col, int row) const
{
    return m_model->cellType(col, row);
}

void SpreadGrid::SetTextCell(int col, int row)
{
    SetCellType(col, row, SpreadCellFormat());
}

void SpreadGrid::SetStaticCell(int col, int row)
{
    SpreadCellFormat f;
    f.type = SpreadCellType::Static;
    SetCellType(col, row, f);
}

void SpreadGrid::SetNumberCell(int col, int row, int decimals, bool separator, double min, double max)
{
    SpreadCellFormat f;
    f.type = SpreadCellType::Number;
    // Decimals are clamped to 0..10 for numbers and 0..4 for currency; currency always shows a
    // separator.
    f.decimals = std::clamp(decimals, 0, 10);
    f.separator = separator;
    f.min = min;
    f.max = max;
    SetCellType(col, row, f);
}

void SpreadGrid::SetCurrencyCell(int col, int row, int decimals, double min, double max)
{
    SpreadCellFormat f;
    f.type = SpreadCellType::Currency;
    f.decimals = std::clamp(decimals, 0, 4);
    f.separator = true;
    f.min = min;
    f.max = max;
    SetCellType(col, row, f);
}

void SpreadGrid::SetComboCell(int col, int row, const QStringList &items)
{
    SpreadCellFormat f;
    f.type = SpreadCellType::ComboBox;
    f.items = items;
    SetCellType(col, row, f);
}

void SpreadGrid::SetCheckCell(int col, int row)
{
    SpreadCellFormat f;
    f.type = SpreadCellType::CheckBox;
    SetCellType(col, row, f);
}

void SpreadGrid::SetDateCell(int col, int row)
{
    SpreadCellFormat f;
    f.type = SpreadCellType::Date;
    SetCellType(col, row, f);
}

// --- attributes ---------------------------------------------------------------------------

void SpreadGrid::Lock(int col, int row, bool locked)
{
    m_model->setLocked(col, row, locked);
}

bool SpreadGrid::IsLocked(int col, int row) const
{
    return m_model->isLocked(col, row);
}

void SpreadGrid::SetBackColor(int col, int row, const QColor &color)
{
    m_model->setBackColor(col, row, color);
}

void SpreadGrid::SetBlockBackColor(int col, int row, int col2, int row2, const QColor &color)
{
    m_model->setBackColorBlock(col, row, col2, row2, color);
}

QColor SpreadGrid::BackColor(int col, int row) const
{
    return m_model->backColor(col, row);
}

void SpreadGrid::SetForeColor(int col, int row, const QColor &color)
{
    m_model->setForeColor(col, row, color);
}

QColor SpreadGrid::ForeColor(int col, int row) const
{
    return m_model->foreColor(col, row);
}

void SpreadGrid::SetBold(int col, int row, bool bold)
{
    m_model->setBold(col, row, bold);
}

bool SpreadGrid::IsBold(int col, int row) const
{
    return m_model->isBold(col, row);
}

void SpreadGrid::SetFontSize(int col, int row, double points)
{
    // Zero or negative sizes are ignored.
    if (points <= 0)
        return;
    // Row 0 sets the column header's font, whatever the column.
    if (row == 0) {
        QFont f = horizontalHeader()->font();
        f.setPointSizeF(points);
        horizontalHeader()->setFont(f);
        return;
    }
    // Row 0 is checked first, so (-1,-1) reaches this branch but (-1,0) does not.
    if (col < 0 && row < 0) {
        // The whole sheet is the grid's own font; cell settings give way.
        QFont f = font();
        f.setPointSizeF(points);
        setFont(f);
        // Per-cell sizes are cleared, so the new sheet font shows everywhere. The open editor gets
        // the same font.
        m_model->setFontSize(-1, -1, 0);
        m_entry->setEditorFont(f);
        return;
    }
    m_model->setFontSize(col, row, points);
}

double SpreadGrid::FontSize(int col, int row) const
{
    if (row == 0)
        return horizontalHeader()->font().pointSizeF();
    const double own = m_model->fontSize(col, row);
    // A cell with no size of its own reports the grid's font size.
    return own > 0 ? own : font().pointSizeF();
}

void SpreadGrid::SetHAlign(int col, int row, Qt::Alignment align)
{
    m_model->setHAlign(col, row, align);
}

void SpreadGrid::SetVAlign(int col, int row, Qt::Alignment align)
{
    m_model->setVAlign(col, row, align);
}

void SpreadGrid::SetOddEvenRowColor(const QColor &oddBack, const QColor &oddFore, const QColor &evenBack,
                                    const QColor &evenFore)
{
    m_model->setOddEvenColors(oddBack, oddFore, evenBack, evenFore);
}

void SpreadGrid::SetSelBackColor(const QColor &color)
{
    m_delegate->setSelectionColor(color);
    viewport()->update();
}

QColor SpreadGrid::SelBackColor() const
{
    return m_delegate->selectionColor();
}

void SpreadGrid::SetGrayAreaBackColor(const QColor &color)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, color);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    m_entry->setLineEditorBase(Qt::white);
}

QColor SpreadGrid::GrayAreaBackColor() const
{
    return viewport()->palette().color(QPalette::Base);
}

// --- columns and rows ---------------------------------------------------------------------

int SpreadGrid::unitsToPixels(double units) const
{
    // Units are points: 12 units at 96 dpi give 16 px.
    return int(std::lround(units * logicalDpiY() / 72.0));
}

void SpreadGrid::SetColWidth(int col, double width)
{
    // A negative width counts as 0, which still leaves the 4 px of padding.
    SetColWidthPixels(col, int(std::lround(std::max(width, 0.0) * kPixelsPerUnit + kWidthPadding)));
}

double SpreadGrid::ColWidth(int col) const
{
    const int px = ColWidthPixels(col);
    // Widths of 4 px or less read as 0. Others round to two decimals: 87 px gives 10.375, read as
    // 10.38.
    return px <= kWidthPadding ? 0 : std::round((px - kWidthPadding) / kPixelsPerUnit * 100) / 100;
}

void SpreadGrid::SetColWidthPixels(int col, int pixels)
{
    if (col == 0) {
        // Column 0 is the row-header width. The value asked for is only a floor, which
        // fitRowHeaders may widen.
        m_rowHeadersAsked = std::max(pixels, 0);
        fitRowHeaders();
        return;
    }
    // A negative column means every column, 1 to MaxCols(). With no columns the loop does nothing.
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? MaxCols() : col;
    if (c1 < 1 || c2 > MaxCols())
        return;
    m_colView.resize(size_t(MaxCols()) + 1);
    for (int c = c1; c <= c2; ++c) {
        m_colView[size_t(c)].widthPx = pixels;
        // The flag makes onSectionResized ignore this resize; m_colView already holds the new
        // width.
        m_applyingLayout = true;
        horizontalHeader()->resizeSection(c - 1, pixels);
        m_applyingLayout = false;
    }
    m_entry->positionEditor();
}

int SpreadGrid::ColWidthPixels(int col) const
{
    // Column 0 reports the row header's current width.
    if (col == 0)
        return verticalHeader()->width();
    if (col < 1 || col > MaxCols())
        return 0;
    // Header sections are 0-based, so column c is section c-1.
    return horizontalHeader()->sectionSize(col - 1);
}

void SpreadGrid::SetColHidden(int col, bool hidden)
{
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? MaxCols() : col;
    if (c1 < 1 || c2 > MaxCols())
        return;
    m_colView.resize(size_t(MaxCols()) + 1);
    for (int c = c1; c <= c2; ++c) {
        m_colView[size_t(c)].hidden = hidden;
        setColumnHidden(c - 1, hidden);
    }
    m_entry->positionEditor();
}

bool SpreadGrid::IsColHidden(int col) const
{
    // Out-of-range columns read as shown.
    return col >= 1 && col <= MaxCols() && isColumnHidden(col - 1);
}

void SpreadGrid::SetColID(int col, const QString &id)
{
    m_model->setColID(col, id);
}

QString SpreadGrid::ColID(int col) const
{
    return m_model->colID(col);
}

void SpreadGrid::SetColMerge(int col, SpreadMerge merge)
{
    m_model->setColMerge(col, merge);
}

SpreadMerge SpreadGrid::ColMerge(int col) const
{
    return m_model->colMerge(col);
}

bool SpreadGrid::IsMergedWithAbove(int col, int row) const
{
    // mergeState returns flags, so a cell can be merged both above and below.
    return m_model->mergeState(col, row) & GridCellRole::MergedAbove;
}

bool SpreadGrid::IsMergedWithBelow(int col, int row) const
{
    return m_model->mergeState(col, row) & GridCellRole::MergedBelow;
}

void SpreadGrid::SetRowHeight(int row, double height)
{
    if (height <= 0)
        return;
    const int px = unitsToPixels(height);
    if (row == 0) {
        // Row 0 is the column header's height. The units are kept so RowHeight can return them
        // exactly.
        m_headerRowHeight = height;
        horizontalHeader()->setFixedHeight(px);
        updateCorner();
        return;
    }
    if (row < 0) {
        m_defaultRowHeight = height;
        // A negative row sets the default for every row and clears the model's per-row heights.
        // The minimum section size is lowered, so a default below the old minimum is not clamped
        // up.
        m_model->setRowHeightUnits(-1, 0);
        verticalHeader()->setMinimumSectionSize(std::min(verticalHeader()->minimumSectionSize(), px));
        verticalHeader()->setDefaultSectionSize(px);
        m_entry->positionEditor();
        return;
    }
    // Rows past the end are ignored; rows 1 to MaxRows() get a stored height and a resized
    // section.
    if (row > MaxRows())
        return;
    m_model->setRowHeightUnits(row, height);
    verticalHeader()->resizeSection(row - 1, px);
    m_entry->positionEditor();
}

double SpreadGrid::RowHeight(int row) const
{
    if (row == 0) {
        const int px = horizontalHeader()->height();
        // The stored units are returned only while they still round to the shown pixels. Otherwise
        // the value is derived from the pixels. Example: 10 units at 96 dpi is 13 px, and 13 px
        // alone would read back as 9.75.
        if (m_headerRowHeight > 0 && unitsToPixels(m_headerRowHeight) == px)
            return m_headerRowHeight;
        return px * 72.0 / logicalDpiY();
    }
    int px = 0;
    double stored = 0;
    if (row >= 1 && row <= MaxRows()) {
        px = verticalHeader()->sectionSize(row - 1);
        stored = m_model->rowHeightUnits(row);
        if (stored <= 0)
            stored = m_defaultRowHeight;
    } else {
        // Rows outside the sheet report the default height.
        px = verticalHeader()->defaultSectionSize();
        stored = m_defaultRowHeight;
    }
    // The height as it was given, unless something resized the row since.
    if (stored > 0 && unitsToPixels(stored) == px)
        return stored;
    return px * 72.0 / logicalDpiY();
}

void SpreadGrid::SetRowHeadersShow(bool show)
{
    verticalHeader()->setVisible(show);
    updateCorner();
}

bool SpreadGrid::RowHeadersShow() const
{
    // isHidden reports only an explicit hide, so this holds even before the grid itself is shown.
    return !verticalHeader()->isHidden();
}

void SpreadGrid::SetColHeadersShow(bool show)
{
    horizontalHeader()->setVisible(show);
    updateCorner();
}

bool SpreadGrid::ColHeadersShow() const
{
    return !horizontalHeader()->isHidden();
}

void SpreadGrid::updateCorner()
{
    const QString text = m_model->text(0, 0);
    // The corner only appears when it has text and both headers are shown.
    const bool show = !text.isEmpty() && RowHeadersShow() && ColHeadersShow();
    m_corner->setText(text);
    // The corner text may widen the row headers, so they are fitted before the label takes their
    // width.
    fitRowHeaders();
    if (show) {
        const int frame = frameWidth();
        m_corner->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
        m_corner->raise();
    }
    m_corner->setVisible(show);
}

void SpreadGrid::fitRowHeaders()
{
    QHeaderView *rows = verticalHeader();
    // Hidden row headers keep whatever width they had.
    if (rows->isHidden())
        return;
    int width = m_rowHeadersAsked;
    // The corner's text ("No").
    const QString corner = m_model->text(0, 0);
    if (!corner.isEmpty() && ColHeadersShow())
        width = std::max(width, m_corner->fontMetrics().horizontalAdvance(corner) + 2 * kCellTextMargin);
    // The last row's number (unless a text of the grid's own stands in its
    // place, as in a totals bar), each digit as wide as the widest: the
    // header section as the style sizes one for that text.
    if (MaxRows() > 0 && m_model->text(0, MaxRows()).isEmpty()) {
        const QFontMetrics metrics(rows->font());
        // The widest digit stands in for every digit: with 120 rows, three of that digit are
        // measured, so any three-digit number fits.
        QChar widest = u'0';
        for (char16_t c = u'1'; c <= u'9'; ++c) {
            if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest))
                widest = QChar(c);
        }
        QStyleOptionHeader option;
        option.initFrom(rows);
        option.orientation = Qt::Vertical;
        option.text = QString(QString::number(MaxRows()).size(), widest);
        const QSize text(metrics.horizontalAdvance(option.text), metrics.height());
        width = std::max(width, rows->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, text, rows).width());
    }
    // Nothing asked for and nothing to hold: the headers size themselves.
    if (width < 0 || (rows->minimumWidth() == width && rows->maximumWidth() == width))
        return;
    rows->setFixedWidth(width);
    emit RowHeadersResized(width);
}

// --- cursor and behaviour -----------------------------------------------------------------

bool SpreadGrid::validCell(int col, int row) const
{
    // Cells are 1-based; column 0 and row 0 are headers and never count as cells.
    return col >= 1 && row >= 1 && col <= MaxCols() && row <= MaxRows();
}

bool SpreadGrid::editableCell(int col, int row) const
{
    // Hidden columns, locked cells and static cells never take an edit.
    if (!validCell(col, row) || IsColHidden(col) || m_model->isLocked(col, row))
        return false;
    return m_model->cellType(col, row) != SpreadCellType::Static;
}

QModelIndex SpreadGrid::indexOf(int col, int row) const
{
    // The model is 0-based, so the cell is shifted by one each way.
    return m_model->index(row - 1, col - 1);
}

bool SpreadGrid::hasFocusWithin() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void SpreadGrid::setActiveInternal(int col, int row)
{
    // The item view scrolls to its current cell by itself as well: both
    // keep the grid's side while the cursor stays in its column.
    const QScopedValueRollback holdAcross(m_holdAcross,
                                          m_rowMovesKeepAcross && !m_noActive && col == m_activeCol);
    m_noActive = false;
    m_activeCol = col;
    m_activeRow = row;
    // The cursor is recorded even for a cell outside the sheet, but then nothing is selected or
    // scrolled.
    if (!validCell(col, row))
        return;
    const QModelIndex index = indexOf(col, row);
    // Row mode selects the whole row; the other modes clear the selection and only move the
    // current cell.
    const auto flags = m_operationMode == OperationMode::RowMode
                           ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::Clear | QItemSelectionModel::Current;
    selectionModel()->setCurrentIndex(index, flags);
    // The new cell may take composed text or not, so the input method asks again.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    // A hidden column has nothing to scroll to.
    if (!IsColHidden(col))
        scrollTo(index);
    viewport()->update();
}

void SpreadGrid::SetActiveCell(int col, int row)
{
    // (0,0) removes the cursor altogether; onStructureChanged then leaves it off.
    if (col == 0 && row == 0) {
        // No active cell (a total grid that is only looked at).
        m_entry->cursorPlaced(0, 0);
        m_activeCol = m_activeRow = 0;
        m_noActive = true;
        selectionModel()->clear();
        viewport()->update();
        return;
    }
    if (!validCell(col, row))
        return;
    // The entry hears of the new cell before the cursor moves and settles after it.
    m_entry->cursorPlaced(col, row);
    setActiveInternal(col, row);
    m_entry->settle();
}

bool SpreadGrid::IsEditing() const
{
    return m_entry->isEditing();
}

QString SpreadGrid::EditText(int col, int row) const
{
    return m_entry->editText(col, row);
}

bool SpreadGrid::EndEdit()
{
    return m_entry->endEditNow();
}

void SpreadGrid::EndEditForKey()
{
    m_entry->endEditForKey();
}

void SpreadGrid::ForgetKeyRow()
{
    m_entry->forgetKeyRow();
}

void SpreadGrid::RestCell()
{
    m_entry->rest();
}

int SpreadGrid::RowBeforeKey() const
{
    return m_entry->rowBeforeKey();
}

bool SpreadGrid::MoveByMouse() const
{
    return m_entry->moveByMouse();
}

void SpreadGrid::ShowCell(int col, int row, int position)
{
    if (!validCell(col, row))
        return;
    QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible;
    // Positions 0–2 scroll the cell to the top, 3–5 to the centre and 6–8 to the bottom. Any other
    // value only makes it visible, so 4 centres the cell.
    if (position >= 0 && position <= 2)
        hint = QAbstractItemView::PositionAtTop;
    else if (position >= 3 && position <= 5)
        hint = QAbstractItemView::PositionAtCenter;
    else if (position >= 6 && position <= 8)
        hint = QAbstractItemView::PositionAtBottom;
    scrollTo(indexOf(col, row), hint);
}

void SpreadGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!m_holdAcross) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar *across = horizontalScrollBar();
    // The horizontal scroll value is put back after the item view scrolls, so only the vertical
    // position follows the cell.
    const int kept = across->value();
    QTableView::scrollTo(index, hint);
    across->setValue(kept);
}

void SpreadGrid::SetEditModePermanent(bool permanent)
{
    m_permanent = permanent;
}

void SpreadGrid::SetOperationMode(OperationMode mode)
{
    m_operationMode = mode;
    // The active cell is framed only in Normal mode.
    m_delegate->setFrameActiveCell(mode == OperationMode::Normal);
    setSelectionBehavior(mode == OperationMode::RowMode ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
    // Placing the cursor again applies the selection flags of the new mode.
    if (validCell(m_activeCol, m_activeRow))
        setActiveInternal(m_activeCol, m_activeRow);
}

int SpreadGrid::SearchCol(int col, int afterRow, int lastRow, const QString &text, bool partial,
                          bool caseSensitive) const
{
    return m_model->searchCol(col, afterRow, lastRow, text, partial, caseSensitive);
}

void SpreadGrid::SetReDraw(bool redraw)
{
    // A repeated call returns early, so each beginBatch has exactly one endBatch.
    if (redraw == !m_redrawOff)
        return;
    m_redrawOff = !redraw;
    if (m_redrawOff) {
        m_model->beginBatch();
        viewport()->setUpdatesEnabled(false);
    } else {
        m_model->endBatch();
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

void SpreadGrid::SendKey(int key, Qt::KeyboardModifiers modifiers)
{
    QString text;
    // Return and Enter carry "\r" as their text. Posting delivers the key only after the current
    // event finishes.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = u"\r"_s;
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
}

// --- layout after the model changes -------------------------------------------------------

void SpreadGrid::reapplyLayout()
{
    m_colView.resize(size_t(MaxCols()) + 1);
    m_applyingLayout = true;
    for (int c = 1; c <= MaxCols(); ++c) {
        const ColView &v = m_colView[size_t(c)];
        // A negative widthPx means no width was ever set, so only stored widths and hidden flags
        // are applied again.
        if (v.widthPx >= 0 && horizontalHeader()->sectionSize(c - 1) != v.widthPx)
            horizontalHeader()->resizeSection(c - 1, v.widthPx);
        if (isColumnHidden(c - 1) != v.hidden)
            setColumnHidden(c - 1, v.hidden);
    }
    m_applyingLayout = false;
    // A reset leaves each row's section at its old size, whatever row is
    // there now: every row back to the default, then the rows' own heights.
    verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // Rows with their own height get it back, converted from units to pixels.
    for (int r : m_model->rowsWithOwnHeight())
        verticalHeader()->resizeSection(r - 1, unitsToPixels(m_model->rowHeightUnits(r)));
}

void SpreadGrid::onStructureChanged()
{
    // While the model is in a batch, changes are not followed.
    if (m_model->inBatch())
        return;
    m_colView.resize(size_t(MaxCols()) + 1);
    m_entry->cellsChanged();
    // With no active cell, the cursor stays off.
    if (m_noActive)
        return;
    int col = m_activeCol, row = m_activeRow;
    // An empty sheet has no active row; the column is kept in range or set to 0 when there are no
    // columns.
    if (MaxRows() == 0 || MaxCols() == 0) {
        m_activeCol = MaxCols() == 0 ? 0 : std::clamp(col, 1, MaxCols());
        m_activeRow = 0;
        return;
    }
    // The cursor is clamped into the sheet: an active row 12 after rows are cut to 8 becomes row
    // 8.
    col = std::clamp(col < 1 ? 1 : col, 1, MaxCols());
    row = std::clamp(row < 1 ? 1 : row, 1, MaxRows());
    setActiveInternal(col, row);
    m_entry->positionEditor();
}

// --- events of the header ----------------------------------------------------------------------

void SpreadGrid::onSectionResized(int section, int, int newSize)
{
    const int col = section + 1;
    // Resizes made by the grid itself, and sections past the last column, are ignored.
    if (m_applyingLayout || col > MaxCols())
        return;
    m_colView.resize(size_t(MaxCols()) + 1);
    m_colView[size_t(col)].widthPx = newSize;
    // During a header press the resized columns add up to a span: dragging column 5 and then
    // column 3 gives 3 to 5.
    if (m_headerPressed) {
        m_resizedFirst = m_resizedFirst == 0 ? col : std::min(m_resizedFirst, col);
        m_resizedLast = std::max(m_resizedLast, col);
    }
    m_entry->positionEditor();
}

void SpreadGrid::onHeaderClicked(int section)
{
    const int col = section + 1;
    // While the entry is busy, a header click is dropped entirely, with no Click and no sort.
    if (m_entry->isBusy())
        return;
    // A handler may delete the grid, so each step after an emit checks the pointer.
    QPointer<SpreadGrid> self(this);
    {
        // The Click handler runs in its own busy scope, closed before any sort starts.
        SpreadEntry::Busy busy(*m_entry);
        emit Click(col, 0);
    }
    // No sort without user sorting enabled or without rows.
    if (!self || !m_userSort || MaxRows() < 1)
        return;
    {
        SpreadEntry::Busy busy(*m_entry);
        if (m_entry->isEditing()) {
            // The edit ends before the rows move, so no editor stays on a row that moves.
            m_entry->endEdit(true);
            if (!self)
                return;
        }
        // Clicking the sorted column again flips the order; another column starts ascending.
        const bool ascending = m_sortCol == col ? !m_sortAscending : true;
        // The cursor stays on its row wherever the sort takes it; a row the
        // handlers take out and make anew (an entry, total or subtotal row)
        // leaves it on the last row, where they put that row back.
        const int activeCol = m_activeCol;
        // A row id survives the sort, unlike the row number.
        const quint64 activeRowId = m_model->rowId(m_activeRow);
        // If the handlers place the cursor themselves, the placement count changes and the grid
        // leaves the cursor where they put it.
        const quint64 placements = m_entry->placements();
        bool cancel = false;
        emit BeforeUserSort(col, cancel);
        if (!self || cancel)
            return;
        m_sortCol = col;
        m_sortAscending = ascending;
        // The last row can stay out of the sort: with 10 rows it sorts rows 1 to 9.
        const int lastSorted = MaxRows() - (m_userSortKeepsLastRow ? 1 : 0);
        // A single row is not sorted, but the indicator and AfterUserSort still follow.
        if (lastSorted > 1)
            m_model->sortRows(col, 1, lastSorted, ascending);
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        emit AfterUserSort(col);
        if (!self)
            return;
        if (activeRowId != 0 && !m_noActive && m_entry->placements() == placements) {
            const int row = m_model->rowWithId(activeRowId);
            SetActiveCell(activeCol, row > 0 ? row : MaxRows());
        }
    }
    // A sort only reorders the rows: no cell starts editing by it.
}

void SpreadGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The editor follows the scrolled cells.
    m_entry->positionEditor();
}

void SpreadGrid::updateGeometries()
{
    // Rows came or went: the last row's number may have another length.
    fitRowHeaders();
    // The headers are fitted first, so the item view lays out with their final width.
    QTableView::updateGeometries();
    m_entry->positionEditor();
    if (m_corner && m_corner->isVisible())
        updateCorner();
}

void SpreadGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    m_entry->positionEditor();
}

// --- what the entry takes -----------------------------------------------------------------------

void SpreadGrid::keyPressEvent(QKeyEvent *event)
{
    // Keys the entry does not take are ignored, so they go on to the parent widget.
    if (!m_entry->keyPress(event))
        event->ignore();
}

void SpreadGrid::inputMethodEvent(QInputMethodEvent *event)
{
    m_entry->inputMethod(event);
}

QVariant SpreadGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The item view would answer from its current index's editable flag,
    // which this model never sets (the grid opens its own editors): the
    // input method would then see no text field while no editor is open and
    // pass the first Hangul key raw (a Latin letter, then a lone vowel). A
    // text cell takes composed text also with no editor open; a number,
    // check or combo cell takes the keys themselves.
    if (query == Qt::ImEnabled)
        return m_entry->takesComposition();
    const QVariant editor = m_entry->composingQuery(query);
    return editor.isValid() ? editor : QTableView::inputMethodQuery(query);
}

void SpreadGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The item view may tie the grid's input-method flag to the same
    // editable flag; without the flag the input method is not even asked.
    // Which cells take composed text is answered by inputMethodQuery.
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

void SpreadGrid::mousePressEvent(QMouseEvent *event)
{
    m_entry->mousePress(event);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent *event)
{
    m_entry->mouseRelease(event);
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_entry->mouseDoubleClick(event);
}

void SpreadGrid::mouseMoveEvent(QMouseEvent *)
{
    // No drag selection: the grid selects a cell or a row, never a block.
}

void SpreadGrid::focusInEvent(QFocusEvent *event)
{
    // Not the item view's own handling: it would move the current cell.
    QAbstractScrollArea::focusInEvent(event);
    // Repaints, so drawing that depends on focus is brought up to date.
    viewport()->update();
    m_entry->focusIn();
}

bool SpreadGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Each press starts a new span of resized columns.
            m_headerPressed = true;
            m_resizedFirst = m_resizedLast = 0;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_headerPressed = false;
            if (m_resizedFirst > 0) {
                // The span is copied before the members are reset, because the emit runs later.
                const int first = m_resizedFirst, last = m_resizedLast;
                m_resizedFirst = m_resizedLast = 0;
                // ColWidthChange is emitted after the release has finished, and inside a busy
                // scope.
                QTimer::singleShot(0, this, [this, first, last] {
                    SpreadEntry::Busy busy(*m_entry);
                    emit ColWidthChange(first, last);
                });
            }
        }
    }
    // The event is still passed on, so the header handles it as usual.
    return QTableView::eventFilter(watched, event);
}
