#include "screenkit/SpreadGrid.h"

#include "records/modAdoDB.h"
#include "screenkit/SpreadComboEditor.h"
#include "screenkit/SpreadDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kPixelsPerUnit = 8.0;   // column width unit
constexpr double kWidthPadding = 4.0;

bool isNumeric(SpreadCellType type)
{
    return type == SpreadCellType::Number || type == SpreadCellType::Currency;
}

// A typed date in the forms a date cell takes ("2026-03-15", "20260315",
// "2026/3/15"); an invalid text gives a null date.
QDate readDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &form : {u"yyyy-MM-dd"_s, u"yyyyMMdd"_s, u"yyyy/M/d"_s, u"yyyy-M-d"_s, u"yyyy.M.d"_s}) {
        const QDate d = QDate::fromString(t, form);
        if (d.isValid())
            return d;
    }
    return QDate();
}

} // namespace

// Marks a running event sequence: while it lasts, new user moves wait.
class SpreadGrid::Busy
{
public:
    explicit Busy(SpreadGrid *grid) : m_grid(grid)
    {
        if (grid->m_busy++ == 0)
            grid->m_focusAtStart = grid->hasFocusWithin();
    }
    ~Busy()
    {
        if (!m_grid || --m_grid->m_busy != 0)
            return;
        // A modal window opened by a handler took the focus and, closing,
        // left it nowhere: it comes back here, as it does on the desktop.
        if (m_grid->m_focusAtStart && !QApplication::focusWidget() && m_grid->isVisible()) {
            m_grid->window()->activateWindow();
            m_grid->setFocus(Qt::ActiveWindowFocusReason);
            // Keys typed ahead wait for the focus (see replayKeys).
            m_grid->m_awaitFocus = !m_grid->hasFocusWithin();
        }
        if (!m_grid->m_pendingKeys.empty())
            QTimer::singleShot(0, m_grid.data(), [g = m_grid] {
                if (g)
                    g->replayKeys();
            });
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QPointer<SpreadGrid> m_grid;
};

SpreadGrid::SpreadGrid(QWidget *parent) : QTableView(parent)
{
    m_model = new SpreadModel(this);
    setModel(m_model);
    m_delegate = new SpreadDelegate(this);
    setItemDelegate(m_delegate);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);

    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->viewport()->installEventFilter(this);

    m_lineEditor = new QLineEdit(viewport());
    m_lineEditor->setFrame(false);
    m_lineEditor->hide();
    m_lineEditor->installEventFilter(this);
    m_comboEditor = new SpreadComboEditor(viewport());
    m_comboEditor->hide();
    m_comboEditor->installEventFilter(this);
    m_corner = new QLabel(this);
    m_corner->setAlignment(Qt::AlignCenter);
    m_corner->hide();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SpreadGrid::onHeaderClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &SpreadGrid::onSectionResized);
    connect(m_comboEditor, &QComboBox::activated, this, &SpreadGrid::onComboActivated);
    connect(m_comboEditor, &SpreadComboEditor::popupClosed, this, &SpreadGrid::onComboClosed);
    connect(m_model, &SpreadModel::formulaValueChanged, this, &SpreadGrid::FormulaChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        reapplyLayout();
        onStructureChanged();
    });
    for (auto signal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted,
                        &QAbstractItemModel::columnsRemoved, &QAbstractItemModel::columnsInserted}) {
        connect(m_model, signal, this, &SpreadGrid::onStructureChanged);
    }
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &SpreadGrid::onStructureChanged);
    connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
}

SpreadGrid::~SpreadGrid()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// --- size ---------------------------------------------------------------------------

int SpreadGrid::MaxRows() const
{
    return m_model->maxRows();
}

void SpreadGrid::SetMaxRows(int rows)
{
    m_model->setMaxRows(rows);
}

int SpreadGrid::MaxCols() const
{
    return m_model->maxCols();
}

void SpreadGrid::SetMaxCols(int cols)
{
    m_model->setMaxCols(cols);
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
}

void SpreadGrid::DeleteRows(int row, int count)
{
    m_model->deleteRows(row, count);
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
    if (m_editing && m_editor == m_lineEditor && col == m_editCol && row == m_editRow) {
        // Written by the program, not typed: the edit starts again from it.
        m_editOrig = m_model->text(col, row);
        m_lineEditor->setText(m_editOrig);
    } else if (m_editing && m_editor == m_comboEditor && col == m_editCol && row == m_editRow) {
        m_editOrig = m_model->text(col, row);
        m_comboEditor->setCurrentIndex(m_model->comboIndex(col, row));
    } else if (m_editing && !m_editor && col == m_editCol && row == m_editRow) {
        m_editOrig = m_model->text(col, row);
    }
    if (col == 0 && row == 0)
        updateCorner();
}

double SpreadGrid::GetFloat(int col, int row) const
{
    return m_model->number(col, row);
}

void SpreadGrid::ClearRange(int col, int row, int col2, int row2)
{
    m_model->clearRange(col, row, col2, row2);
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

void SpreadGrid::SetComboCurSel(int col, int row, int index)
{
    m_model->setComboIndex(col, row, index);
}

bool SpreadGrid::IsChecked(int col, int row) const
{
    return m_model->isChecked(col, row);
}

void SpreadGrid::SetBlock(int firstCol, int firstRow, const QList<QStringList> &rows)
{
    m_model->setBlock(firstCol, firstRow, rows);
    m_colView.resize(size_t(MaxCols()) + 1);
}

int SpreadGrid::LoadRecordset(AdoRecordset &rs, int firstCol)
{
    QList<QStringList> rows;
    const int fields = rs.fieldCount();
    while (!rs.eof()) {
        QStringList values;
        values.reserve(fields);
        for (int i = 0; i < fields; ++i) {
            const QVariant v = rs.value(i);
            if (v.isNull()) {
                values << QString();
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                values << SpreadModel::plainNumber(v.toDouble());
            } else {
                values << v.toString();
            }
        }
        rows << values;
        rs.moveNext();
    }
    const bool wasOff = m_redrawOff;
    if (!wasOff)
        m_model->beginBatch();
    m_model->setMaxRows(0);
    if (!rows.isEmpty())
        m_model->setBlock(firstCol, 1, rows);
    else
        m_model->setMaxCols(std::max(MaxCols(), firstCol + fields - 1));
    if (!wasOff)
        m_model->endBatch();
    m_colView.resize(size_t(MaxCols()) + 1);
    return int(rows.size());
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
    if (points <= 0)
        return;
    if (row == 0) {
        QFont f = horizontalHeader()->font();
        f.setPointSizeF(points);
        horizontalHeader()->setFont(f);
        return;
    }
    if (col < 0 && row < 0) {
        // The whole sheet is the grid's own font; cell settings give way.
        QFont f = font();
        f.setPointSizeF(points);
        setFont(f);
        m_model->setFontSize(-1, -1, 0);
        if (m_editor)
            m_editor->setFont(f);
        return;
    }
    m_model->setFontSize(col, row, points);
}

double SpreadGrid::FontSize(int col, int row) const
{
    if (row == 0)
        return horizontalHeader()->font().pointSizeF();
    const double own = m_model->fontSize(col, row);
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

void SpreadGrid::ClearOddEvenRowColor()
{
    m_model->clearOddEvenColors();
}

void SpreadGrid::SetSelBackColor(const QColor &color)
{
    m_selBack = color;
    viewport()->update();
}

void SpreadGrid::SetGrayAreaBackColor(const QColor &color)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, color);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    QPalette editors = m_lineEditor->palette();
    editors.setColor(QPalette::Base, Qt::white);
    m_lineEditor->setPalette(editors);
}

QColor SpreadGrid::GrayAreaBackColor() const
{
    return viewport()->palette().color(QPalette::Base);
}

// --- columns and rows ---------------------------------------------------------------------

int SpreadGrid::unitsToPixels(double units) const
{
    return int(std::lround(units * logicalDpiY() / 72.0));
}

void SpreadGrid::SetColWidth(int col, double width)
{
    SetColWidthPixels(col, int(std::lround(std::max(width, 0.0) * kPixelsPerUnit + kWidthPadding)));
}

double SpreadGrid::ColWidth(int col) const
{
    const int px = ColWidthPixels(col);
    return px <= kWidthPadding ? 0 : std::round((px - kWidthPadding) / kPixelsPerUnit * 100) / 100;
}

void SpreadGrid::SetColWidthPixels(int col, int pixels)
{
    if (col == 0) {
        verticalHeader()->setFixedWidth(pixels);
        return;
    }
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? MaxCols() : col;
    if (c1 < 1 || c2 > MaxCols())
        return;
    m_colView.resize(size_t(MaxCols()) + 1);
    for (int c = c1; c <= c2; ++c) {
        m_colView[size_t(c)].widthPx = pixels;
        m_applyingLayout = true;
        horizontalHeader()->resizeSection(c - 1, pixels);
        m_applyingLayout = false;
    }
    positionEditor();
}

int SpreadGrid::ColWidthPixels(int col) const
{
    if (col == 0)
        return verticalHeader()->width();
    if (col < 1 || col > MaxCols())
        return 0;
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
    positionEditor();
}

bool SpreadGrid::IsColHidden(int col) const
{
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

int SpreadGrid::ColByID(const QString &id) const
{
    return m_model->colByID(id);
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
    return m_model->mergeState(col, row) & SpreadModel::MergedAbove;
}

bool SpreadGrid::IsMergedWithBelow(int col, int row) const
{
    return m_model->mergeState(col, row) & SpreadModel::MergedBelow;
}

void SpreadGrid::SetRowHeight(int row, double height)
{
    if (height <= 0)
        return;
    const int px = unitsToPixels(height);
    if (row == 0) {
        m_headerRowHeight = height;
        horizontalHeader()->setFixedHeight(px);
        updateCorner();
        return;
    }
    if (row < 0) {
        m_defaultRowHeight = height;
        m_model->setRowHeightUnits(-1, 0);
        verticalHeader()->setMinimumSectionSize(std::min(verticalHeader()->minimumSectionSize(), px));
        verticalHeader()->setDefaultSectionSize(px);
        positionEditor();
        return;
    }
    if (row > MaxRows())
        return;
    m_model->setRowHeightUnits(row, height);
    verticalHeader()->resizeSection(row - 1, px);
    positionEditor();
}

double SpreadGrid::RowHeight(int row) const
{
    if (row == 0) {
        const int px = horizontalHeader()->height();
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

void SpreadGrid::SetRowHeaderWidth(double width)
{
    m_rowHeaderWidth = width;
    verticalHeader()->setFixedWidth(int(std::lround(width * kPixelsPerUnit + kWidthPadding)));
    updateCorner();
}

double SpreadGrid::RowHeaderWidth() const
{
    if (m_rowHeaderWidth > 0)
        return m_rowHeaderWidth;
    return std::max(0.0, (verticalHeader()->width() - kWidthPadding) / kPixelsPerUnit);
}

void SpreadGrid::updateCorner()
{
    const QString text = m_model->text(0, 0);
    const bool show = !text.isEmpty() && RowHeadersShow() && ColHeadersShow();
    m_corner->setText(text);
    if (show) {
        const int frame = frameWidth();
        m_corner->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
        m_corner->raise();
    }
    m_corner->setVisible(show);
}

// --- cursor and behaviour -----------------------------------------------------------------

bool SpreadGrid::validCell(int col, int row) const
{
    return col >= 1 && row >= 1 && col <= MaxCols() && row <= MaxRows();
}

bool SpreadGrid::editableCell(int col, int row) const
{
    if (!validCell(col, row) || IsColHidden(col) || m_model->isLocked(col, row))
        return false;
    return m_model->cellType(col, row) != SpreadCellType::Static;
}

QModelIndex SpreadGrid::indexOf(int col, int row) const
{
    return m_model->index(row - 1, col - 1);
}

bool SpreadGrid::hasFocusWithin() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void SpreadGrid::setActiveInternal(int col, int row)
{
    m_noActive = false;
    m_activeCol = col;
    m_activeRow = row;
    if (!validCell(col, row))
        return;
    const QModelIndex index = indexOf(col, row);
    const auto flags = m_operationMode == OperationMode::RowMode
                           ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::Clear | QItemSelectionModel::Current;
    selectionModel()->setCurrentIndex(index, flags);
    if (!IsColHidden(col))
        scrollTo(index);
    viewport()->update();
}

void SpreadGrid::SetActiveCell(int col, int row)
{
    if (col == 0 && row == 0) {
        // No active cell (a total grid that is only looked at).
        ++m_placements;
        if (m_editing) {
            Busy busy(this);
            endEdit(true);
        }
        m_activeCol = m_activeRow = 0;
        m_noActive = true;
        selectionModel()->clear();
        viewport()->update();
        return;
    }
    if (!validCell(col, row))
        return;
    ++m_placements;
    if (m_editing && (col != m_editCol || row != m_editRow)) {
        Busy busy(this);
        endEdit(true);
    }
    setActiveInternal(col, row);
    if (!m_busy)
        settle();
}

void SpreadGrid::ShowCell(int col, int row, int position)
{
    if (!validCell(col, row))
        return;
    QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible;
    if (position >= 0 && position <= 2)
        hint = QAbstractItemView::PositionAtTop;
    else if (position >= 3 && position <= 5)
        hint = QAbstractItemView::PositionAtCenter;
    else if (position >= 6 && position <= 8)
        hint = QAbstractItemView::PositionAtBottom;
    scrollTo(indexOf(col, row), hint);
}

void SpreadGrid::SetEditModePermanent(bool permanent)
{
    m_permanent = permanent;
}

void SpreadGrid::SetOperationMode(OperationMode mode)
{
    m_operationMode = mode;
    setSelectionBehavior(mode == OperationMode::RowMode ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
    if (validCell(m_activeCol, m_activeRow))
        setActiveInternal(m_activeCol, m_activeRow);
}

void SpreadGrid::Sort(int col, int firstRow, int lastRow, bool ascending)
{
    m_model->sortRows(col, firstRow, lastRow, ascending);
}

int SpreadGrid::SearchCol(int col, int afterRow, int lastRow, const QString &text, bool partial,
                          bool caseSensitive) const
{
    return m_model->searchCol(col, afterRow, lastRow, text, partial, caseSensitive);
}

void SpreadGrid::SetReDraw(bool redraw)
{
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
        if (v.widthPx >= 0 && horizontalHeader()->sectionSize(c - 1) != v.widthPx)
            horizontalHeader()->resizeSection(c - 1, v.widthPx);
        if (isColumnHidden(c - 1) != v.hidden)
            setColumnHidden(c - 1, v.hidden);
    }
    m_applyingLayout = false;
    for (int r : m_model->rowsWithOwnHeight())
        verticalHeader()->resizeSection(r - 1, unitsToPixels(m_model->rowHeightUnits(r)));
}

void SpreadGrid::onStructureChanged()
{
    if (m_model->inBatch())
        return;
    m_colView.resize(size_t(MaxCols()) + 1);
    if (m_editing && !validCell(m_editCol, m_editRow)) {
        // The cell being edited is gone; its edit ends without a value.
        const int col = m_editCol, row = m_editRow;
        closeEditor();
        m_editing = false;
        Busy busy(this);
        emit EditMode(col, row, 0, false);
    }
    if (m_noActive)
        return;
    int col = m_activeCol, row = m_activeRow;
    if (MaxRows() == 0 || MaxCols() == 0) {
        m_activeCol = MaxCols() == 0 ? 0 : std::clamp(col, 1, MaxCols());
        m_activeRow = 0;
        return;
    }
    col = std::clamp(col < 1 ? 1 : col, 1, MaxCols());
    row = std::clamp(row < 1 ? 1 : row, 1, MaxRows());
    setActiveInternal(col, row);
    positionEditor();
}

// --- keys -----------------------------------------------------------------------------------

void SpreadGrid::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event)) {
        event->accept();
        return;
    }
    if (m_editing && m_editor) {
        // A key sent to the grid while a cell is edited is typing.
        passToEditor(m_editor, event);
        return;
    }
    event->ignore();
}

void SpreadGrid::passToEditor(QObject *editor, QKeyEvent *event)
{
    event->accept();
    editor->event(event);
    if (!event->isAccepted() && parentWidget()) {
        // Keys the editor has no use for go on to the window, past the grid.
        QCoreApplication::sendEvent(parentWidget(), event);
    }
}

void SpreadGrid::deferKey(QKeyEvent *event)
{
    m_pendingKeys.push_back(std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(),
                                                        event->text(), event->isAutoRepeat(),
                                                        ushort(event->count())));
}

void SpreadGrid::replayKeys()
{
    if (m_busy)
        return;
    if (m_awaitFocus) {
        // The window is being activated again after a modal window: the
        // keys go on once the focus is back (or after a while without it).
        QTimer::singleShot(300, this, [this] {
            if (m_awaitFocus) {
                m_awaitFocus = false;
                replayKeys();
            }
        });
        return;
    }
    auto keys = std::move(m_pendingKeys);
    m_pendingKeys.clear();
    for (auto &key : keys)
        QCoreApplication::postEvent(this, key.release());
}

int SpreadGrid::stepCol(int col, int direction) const
{
    for (int c = col + direction; c >= 1 && c <= MaxCols(); c += direction) {
        if (!IsColHidden(c))
            return c;
    }
    return 0;
}

int SpreadGrid::firstVisibleCol() const
{
    return stepCol(0, 1);
}

int SpreadGrid::lastVisibleCol() const
{
    return stepCol(MaxCols() + 1, -1);
}

int SpreadGrid::pageRows() const
{
    const int h = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / h - 1);
}

// Returns true when the key was used here (the editor must not see it).
bool SpreadGrid::handleKey(QKeyEvent *event)
{
    if (m_busy) {
        deferKey(event);
        return true;
    }
    QPointer<SpreadGrid> self(this);
    const quint64 placements = m_placements;
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    {
        Busy busy(this);
        emit KeyDown(key, mods);
    }
    if (!self)
        return true;
    if (key == 0 || m_placements != placements)
        return true;

    QString text = event->text();
    int ascii = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ascii = 13;
    else if (key == Qt::Key_Escape)
        ascii = 27;
    else if (key == Qt::Key_Backspace)
        ascii = 8;
    else if (!text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        ascii = text.at(0).unicode();
    if (ascii) {
        const int original = ascii;
        {
            Busy busy(this);
            emit KeyPress(ascii);
        }
        if (!self)
            return true;
        if (ascii == 0 || m_placements != placements)
            return true;
        if (ascii != original && original >= 32) {
            text = QString(QChar(ascii));
            if (m_editing && m_editor == m_lineEditor) {
                m_lineEditor->insert(text);
                return true;
            }
        }
    }

    const bool lineEditing = m_editing && m_editor == m_lineEditor;
    const int col = m_activeCol, row = m_activeRow;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!validCell(col, row))
            return true;
        const int dir = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier) ? 1 : -1;
        int c = stepCol(col, dir), r = row;
        if (c == 0 && dir > 0 && row < MaxRows()) {
            c = firstVisibleCol();
            r = row + 1;
        } else if (c == 0 && dir < 0 && row > 1) {
            c = lastVisibleCol();
            r = row - 1;
        }
        if (c != 0)
            navigateTo(c, r);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (mods & Qt::AltModifier) {
            // Alt+Down opens a combo cell's list.
            if (key == Qt::Key_Down && editableCell(col, row)
                && m_model->cellType(col, row) == SpreadCellType::ComboBox) {
                if (m_editing && m_editor == m_comboEditor)
                    m_comboEditor->showPopup();
                else
                    openComboList();
                return true;
            }
            return false;
        }
        if (!validCell(col, row))
            return true;
        const int step = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1
                         : key == Qt::Key_PageUp ? -pageRows() : pageRows();
        const int r = std::clamp(row + step, 1, MaxRows());
        if (r != row)
            navigateTo(col, r);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (lineEditing) {
            // Inside the text the caret moves; at its edge the cursor does.
            const int pos = m_lineEditor->cursorPosition();
            const bool atEdge = !m_lineEditor->hasSelectedText()
                                && (key == Qt::Key_Left ? pos == 0 : pos == m_lineEditor->text().size());
            if (!atEdge)
                return false;
        }
        if (!validCell(col, row))
            return true;
        const int c = stepCol(col, key == Qt::Key_Left ? -1 : 1);
        if (c != 0)
            navigateTo(c, row);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (lineEditing && !(mods & Qt::ControlModifier))
            return false;
        if (!validCell(col, row))
            return true;
        const bool home = key == Qt::Key_Home;
        const int c = home ? firstVisibleCol() : lastVisibleCol();
        const int r = (mods & Qt::ControlModifier) ? (home ? 1 : MaxRows()) : row;
        if (c != 0 && (c != col || r != row))
            navigateTo(c, r);
        return true;
    }
    case Qt::Key_Escape:
        if (m_editing) {
            revertEdit();
            return true;
        }
        return false;
    case Qt::Key_F2:
        if (!m_editing && editableCell(col, row)) {
            beginEdit(EditStart::KeepText);
            return true;
        }
        return false;
    case Qt::Key_F4:
        if (editableCell(col, row) && m_model->cellType(col, row) == SpreadCellType::ComboBox) {
            openComboList();
            return true;
        }
        return false;
    case Qt::Key_Space:
        if (editableCell(col, row) && m_model->cellType(col, row) == SpreadCellType::CheckBox) {
            toggleCheck();
            return true;
        }
        break;
    default:
        break;
    }
    // A character typed into a cell that is not being edited starts the edit.
    if (!m_editing && !text.isEmpty() && text.at(0).isPrint()
        && !(mods & (Qt::ControlModifier | Qt::AltModifier)) && editableCell(col, row)) {
        const SpreadCellType type = m_model->cellType(col, row);
        if (type == SpreadCellType::ComboBox) {
            openComboList();
            return true;
        }
        if (type != SpreadCellType::CheckBox) {
            beginEdit(m_replace ? EditStart::WithText : EditStart::KeepText, text);
            if (!m_replace && m_editing && m_editor == m_lineEditor)
                m_lineEditor->insert(text);
            return true;
        }
    }
    return false;
}

void SpreadGrid::enterPressed()
{
    const int col = m_activeCol, row = m_activeRow;
    if (!validCell(col, row))
        return;
    int c = col, r = row;
    switch (m_enterAction) {
    case EnterAction::None:
        break;
    case EnterAction::Up:
        r = std::max(1, row - 1);
        break;
    case EnterAction::Down:
        r = std::min(MaxRows(), row + 1);
        break;
    case EnterAction::Left:
        c = stepCol(col, -1);
        break;
    case EnterAction::Right:
        c = stepCol(col, 1);
        break;
    case EnterAction::Next:
        c = stepCol(col, 1);
        if (c == 0 && row < MaxRows()) {
            c = firstVisibleCol();
            r = row + 1;
        }
        break;
    case EnterAction::Previous:
        c = stepCol(col, -1);
        if (c == 0 && row > 1) {
            c = lastVisibleCol();
            r = row - 1;
        }
        break;
    case EnterAction::NextRow:
        if (row < MaxRows()) {
            c = firstVisibleCol();
            r = row + 1;
        }
        break;
    }
    if (c == 0)
        c = col;
    if (c != col || r != row) {
        navigateTo(c, r);
        return;
    }
    // Nowhere to go: the edit still ends, and an entry grid starts it again.
    if (m_editing) {
        QPointer<SpreadGrid> self(this);
        {
            Busy busy(this);
            endEdit(true);
        }
        if (!self)
            return;
    }
    settle();
}

// The one way the user moves the cursor: the edit ends, LeaveCell may
// cancel, then the move, then an entry grid starts editing the new cell.
void SpreadGrid::navigateTo(int col, int row)
{
    if (m_busy)
        return;
    QPointer<SpreadGrid> self(this);
    const quint64 placements = m_placements;
    const int oldCol = m_activeCol, oldRow = m_activeRow;
    {
        Busy busy(this);
        if (m_editing) {
            endEdit(true);
            if (!self)
                return;
        }
        if (m_placements == placements && validCell(col, row) && (col != oldCol || row != oldRow)) {
            bool cancel = false;
            emit LeaveCell(oldCol, oldRow, col, row, cancel);
            if (!self)
                return;
            if (!cancel && m_placements == placements && validCell(col, row))
                setActiveInternal(col, row);
        }
    }
    if (!self)
        return;
    settle();
}

// --- editing ---------------------------------------------------------------------------------

bool SpreadGrid::beginEdit(EditStart start, const QString &typed)
{
    const int col = m_activeCol, row = m_activeRow;
    if (m_editing || !editableCell(col, row))
        return false;
    QPointer<SpreadGrid> self(this);
    m_editing = true;
    m_editCol = col;
    m_editRow = row;
    m_editOrig = m_model->text(col, row);
    m_comboChosen = false;
    {
        Busy busy(this);
        emit EditMode(col, row, 1, false);
    }
    if (!self)
        return false;
    if (!m_editing || m_editCol != col || m_editRow != row)
        return false;   // the handler ended it (it moved the cursor or reloaded)
    if (!validCell(col, row)) {
        m_editing = false;
        Busy busy(this);
        emit EditMode(col, row, 0, false);
        return false;
    }
    m_editOrig = m_model->text(col, row);
    openEditor(start, typed);
    return true;
}

void SpreadGrid::openEditor(EditStart start, const QString &typed)
{
    const int col = m_editCol, row = m_editRow;
    const SpreadCellFormat format = m_model->cellFormat(col, row);
    QFont f = font();
    if (m_model->fontSize(col, row) > 0)
        f.setPointSizeF(m_model->fontSize(col, row));
    f.setBold(m_model->isBold(col, row));
    switch (format.type) {
    case SpreadCellType::CheckBox:
    case SpreadCellType::Static:
        m_editor = nullptr;
        return;
    case SpreadCellType::ComboBox:
        m_comboEditor->blockSignals(true);
        m_comboEditor->clear();
        m_comboEditor->addItems(format.items);
        m_comboEditor->setCurrentIndex(m_model->comboIndex(col, row));
        m_comboEditor->blockSignals(false);
        m_comboEditor->setFont(f);
        m_editor = m_comboEditor;
        break;
    default: {
        m_lineEditor->setValidator(nullptr);
        if (isNumeric(format.type)) {
            const QString pattern = format.decimals > 0 ? uR"(^-?[0-9,]*(\.[0-9]{0,%1})?$)"_s.arg(format.decimals)
                                                        : uR"(^-?[0-9,]*$)"_s;
            m_lineEditor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_lineEditor));
        }
        m_lineEditor->setFont(f);
        m_lineEditor->setAlignment(m_model->alignment(col, row) & Qt::AlignHorizontal_Mask);
        if (start == EditStart::WithText)
            m_lineEditor->setText(typed);
        else
            m_lineEditor->setText(m_editOrig);
        if (start == EditStart::Select && m_replace)
            m_lineEditor->selectAll();
        else
            m_lineEditor->end(false);
        m_editor = m_lineEditor;
        break;
    }
    }
    positionEditor();
    m_editor->show();
    m_internalFocus = true;
    const bool focusHere = hasFocusWithin() || start == EditStart::WithText;
    // Focus given to the grid goes straight to the editor (a bounce through
    // the grid would cost the editor its selection).
    setFocusProxy(m_editor);
    if (focusHere)
        m_editor->setFocus(Qt::OtherFocusReason);
    m_internalFocus = false;
}

void SpreadGrid::positionEditor()
{
    if (!m_editor || !m_editing)
        return;
    if (!validCell(m_editCol, m_editRow))
        return;
    const QRect r = visualRect(indexOf(m_editCol, m_editRow));
    m_editor->setGeometry(r.adjusted(1, 1, -1, -1));
}

void SpreadGrid::closeEditor()
{
    if (!m_editor)
        return;
    QWidget *editor = m_editor;
    m_editor = nullptr;
    m_internalFocus = true;
    setFocusProxy(nullptr);
    if (editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    m_internalFocus = false;
}

// Ends the edit: the typed value goes into the cell, then EditMode mode 0.
bool SpreadGrid::endEdit(bool commit)
{
    if (!m_editing)
        return false;
    const int col = m_editCol, row = m_editRow;
    QWidget *editor = m_editor;
    const QString typed = editor == m_lineEditor ? m_lineEditor->text() : QString();
    if (m_comboEditor->view()->isVisible())
        m_comboEditor->hidePopup();
    closeEditor();
    m_editing = false;

    bool changed = false;
    if (!validCell(col, row)) {
        commit = false;
    } else if (editor == m_lineEditor && commit) {
        const SpreadCellFormat format = m_model->cellFormat(col, row);
        QString value = typed;
        bool accepted = true;
        if (isNumeric(format.type) && !value.trimmed().isEmpty()) {
            QString t = value;
            t.remove(u',');
            bool ok = false;
            const double v = t.trimmed().toDouble(&ok);
            accepted = ok && v >= format.min && v <= format.max;
        } else if (format.type == SpreadCellType::Date && !value.trimmed().isEmpty()) {
            const QDate d = readDate(value);
            accepted = d.isValid();
            if (accepted)
                value = d.toString(u"yyyy-MM-dd"_s);
        }
        if (accepted) {
            m_model->setText(col, row, value);
            changed = m_model->text(col, row) != m_editOrig;
            if (!changed)
                m_model->setText(col, row, m_editOrig);   // keep the exact old form
        }
    } else if (editor != m_lineEditor) {
        // Ticked or chosen already; a check cell compares ticked with ticked.
        if (m_model->cellType(col, row) == SpreadCellType::CheckBox)
            changed = m_model->isChecked(col, row) != (m_editOrig == u"1"_s);
        else
            changed = m_model->text(col, row) != m_editOrig;
    }
    QPointer<SpreadGrid> self(this);
    if (changed && editor == m_lineEditor) {
        Busy busy(this);
        emit Change(col, row);
        if (!self)
            return changed;
        m_model->recalc();
    }
    if (!self)
        return changed;
    Busy busy(this);
    emit EditMode(col, row, 0, changed);
    return changed;
}

void SpreadGrid::revertEdit()
{
    if (!m_editing)
        return;
    if (m_editor == m_lineEditor) {
        m_lineEditor->setText(m_editOrig);
        m_lineEditor->selectAll();
    } else if (m_editor == m_comboEditor || !m_editor) {
        m_model->setText(m_editCol, m_editRow, m_editOrig);
        if (m_editor == m_comboEditor)
            m_comboEditor->setCurrentIndex(m_model->comboIndex(m_editCol, m_editRow));
    }
}

void SpreadGrid::toggleCheck()
{
    const int col = m_activeCol, row = m_activeRow;
    if (!editableCell(col, row) || m_model->cellType(col, row) != SpreadCellType::CheckBox)
        return;
    QPointer<SpreadGrid> self(this);
    if (!m_editing && !beginEdit(EditStart::KeepText))
        return;
    if (!self || !m_editing || m_editCol != col || m_editRow != row)
        return;
    const bool ticked = !m_model->isChecked(col, row);
    m_model->setText(col, row, ticked ? u"1"_s : u"0"_s);
    Busy busy(this);
    emit Change(col, row);
    if (!self)
        return;
    m_model->recalc();
    if (!self)
        return;
    emit ButtonClicked(col, row, ticked ? 1 : 0);
}

void SpreadGrid::openComboList()
{
    const int col = m_activeCol, row = m_activeRow;
    if (!editableCell(col, row) || m_model->cellType(col, row) != SpreadCellType::ComboBox)
        return;
    QPointer<SpreadGrid> self(this);
    if (!m_editing && !beginEdit(EditStart::KeepText))
        return;
    if (!self || m_editor != m_comboEditor)
        return;
    m_comboEditor->showPopup();
}

void SpreadGrid::onComboActivated(int index)
{
    if (!m_editing || m_editor != m_comboEditor || index < 0)
        return;
    const int col = m_editCol, row = m_editRow;
    const QString before = m_model->text(col, row);
    m_model->setComboIndex(col, row, index);
    if (m_model->text(col, row) == before)
        return;
    m_comboChosen = true;
    QPointer<SpreadGrid> self(this);
    Busy busy(this);
    emit Change(col, row);
    if (!self)
        return;
    emit ComboSelChange(col, row);
}

void SpreadGrid::onComboClosed()
{
    if (!m_editing || m_editor != m_comboEditor)
        return;
    const int col = m_editCol, row = m_editRow;
    QTimer::singleShot(0, this, [this, col, row] {
        // Reported after the list has gone (and after the choice, which the
        // list reports after closing), so a handler may open a dialog.
        const bool chosen = m_comboChosen;
        m_comboChosen = false;
        Busy busy(this);
        emit ComboCloseUp(col, row, chosen);
    });
}

// Starts editing the active cell of an entry grid that has the focus; a
// handler that moves the cursor in EditMode mode 1 sends it round again.
void SpreadGrid::settle()
{
    if (m_busy || m_settleDepth > 0)
        return;
    ++m_settleDepth;
    QPointer<SpreadGrid> self(this);
    for (int round = 0; round < 8 && self; ++round) {
        if (!m_permanent || m_editing || !hasFocusWithin() || !editableCell(m_activeCol, m_activeRow))
            break;
        const quint64 placements = m_placements;
        const SpreadCellType type = m_model->cellType(m_activeCol, m_activeRow);
        if (type == SpreadCellType::ComboBox || type == SpreadCellType::CheckBox) {
            beginEdit(EditStart::KeepText);
        } else {
            beginEdit(EditStart::Select);
        }
        if (!self || m_placements == placements)
            break;
    }
    if (self)
        --m_settleDepth;
}

void SpreadGrid::settleLater()
{
    if (m_settlePending)
        return;
    m_settlePending = true;
    QTimer::singleShot(0, this, [this] {
        m_settlePending = false;
        settle();
    });
}

// --- focus --------------------------------------------------------------------------------------

void SpreadGrid::focusInEvent(QFocusEvent *event)
{
    // Not the item view's own handling: it would move the current cell.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    if (m_editing && m_editor && !m_internalFocus) {
        m_internalFocus = true;
        m_editor->setFocus(Qt::OtherFocusReason);
        m_internalFocus = false;
    }
}

void SpreadGrid::onFocusChanged(QWidget *old, QWidget *now)
{
    if (m_internalFocus)
        return;
    const bool wasIn = old && (old == this || isAncestorOf(old));
    const bool isIn = now && (now == this || isAncestorOf(now));
    if (wasIn && !isIn) {
        viewport()->update();
        if (!now || QApplication::activePopupWidget() || m_busy || !m_editing)
            return;
        if (m_comboEditor->view()->isVisible())
            return;
        QPointer<SpreadGrid> self(this);
        Busy busy(this);
        endEdit(true);
    } else if (!wasIn && isIn) {
        if (m_awaitFocus) {
            // Back from a modal window: edit again, then the keys typed ahead.
            m_awaitFocus = false;
            settle();
            if (!m_pendingKeys.empty())
                QTimer::singleShot(0, this, &SpreadGrid::replayKeys);
            return;
        }
        // After the event that brought the focus (a click goes to its cell first).
        settleLater();
    }
}

// --- mouse ----------------------------------------------------------------------------------------

void SpreadGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressButton = Qt::NoButton;
    if (m_busy)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const int col = index.column() + 1, row = index.row() + 1;
    m_pressCol = col;
    m_pressRow = row;
    m_pressButton = event->button();
    if (event->button() != Qt::LeftButton)
        return;
    QPointer<SpreadGrid> self(this);
    if (!hasFocusWithin()) {
        m_internalFocus = true;
        setFocus(Qt::MouseFocusReason);
        m_internalFocus = false;
    }
    const bool same = col == m_activeCol && row == m_activeRow;
    if (!same)
        navigateTo(col, row);
    if (!self || m_activeCol != col || m_activeRow != row)
        return;
    if (!editableCell(col, row)) {
        settle();
        return;
    }
    const SpreadCellType type = m_model->cellType(col, row);
    if (type == SpreadCellType::CheckBox)
        toggleCheck();
    else if (type == SpreadCellType::ComboBox && (same || m_permanent))
        openComboList();
    else if (same && !m_editing)
        beginEdit(EditStart::KeepText);
    else
        settle();
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const Qt::MouseButton pressed = m_pressButton;
    m_pressButton = Qt::NoButton;
    if (!index.isValid() || m_busy || pressed != event->button())
        return;
    const int col = index.column() + 1, row = index.row() + 1;
    Busy busy(this);
    if (event->button() == Qt::LeftButton && col == m_pressCol && row == m_pressRow)
        emit Click(col, row);
    else if (event->button() == Qt::RightButton)
        emit RightClick(col, row);
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_busy)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    const int col = index.column() + 1, row = index.row() + 1;
    m_pressCol = col;
    m_pressRow = row;
    m_pressButton = Qt::LeftButton;
    QPointer<SpreadGrid> self(this);
    {
        Busy busy(this);
        emit DblClick(col, row);
    }
    if (!self)
        return;
    const SpreadCellType type = m_model->cellType(col, row);
    if (col == m_activeCol && row == m_activeRow && !m_editing && editableCell(col, row)
        && type != SpreadCellType::CheckBox && type != SpreadCellType::ComboBox)
        beginEdit(EditStart::KeepText);
}

void SpreadGrid::mouseMoveEvent(QMouseEvent *)
{
    // No drag selection: the grid selects a cell or a row, never a block.
}

void SpreadGrid::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_busy)
        return;
    if (!m_editing && editableCell(m_activeCol, m_activeRow)) {
        const SpreadCellType type = m_model->cellType(m_activeCol, m_activeRow);
        if (type != SpreadCellType::CheckBox && type != SpreadCellType::ComboBox)
            beginEdit(m_replace ? EditStart::WithText : EditStart::KeepText, QString());
    }
    if (m_editing && m_editor == m_lineEditor) {
        QCoreApplication::sendEvent(m_lineEditor, event);
        return;
    }
    QTableView::inputMethodEvent(event);
}

// --- events of the editors and the header ----------------------------------------------------------

bool SpreadGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineEditor || watched == m_comboEditor) {
        if (event->type() == QEvent::KeyPress) {
            // The grid sees the key first; then the editor gets it here, so
            // that a key the editor ignores never reaches the grid twice.
            auto *key = static_cast<QKeyEvent *>(event);
            if (!handleKey(key) && m_editing && m_editor)
                passToEditor(m_editor, key);
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
        return false;
    }
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerPressed = true;
            m_resizedFirst = m_resizedLast = 0;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_headerPressed = false;
            if (m_resizedFirst > 0) {
                const int first = m_resizedFirst, last = m_resizedLast;
                m_resizedFirst = m_resizedLast = 0;
                QTimer::singleShot(0, this, [this, first, last] {
                    Busy busy(this);
                    emit ColWidthChange(first, last);
                });
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

void SpreadGrid::onSectionResized(int section, int, int newSize)
{
    const int col = section + 1;
    if (m_applyingLayout || col > MaxCols())
        return;
    m_colView.resize(size_t(MaxCols()) + 1);
    m_colView[size_t(col)].widthPx = newSize;
    if (m_headerPressed) {
        m_resizedFirst = m_resizedFirst == 0 ? col : std::min(m_resizedFirst, col);
        m_resizedLast = std::max(m_resizedLast, col);
    }
    positionEditor();
}

void SpreadGrid::onHeaderClicked(int section)
{
    const int col = section + 1;
    if (m_busy)
        return;
    QPointer<SpreadGrid> self(this);
    {
        Busy busy(this);
        emit Click(col, 0);
    }
    if (!self || !m_userSort || MaxRows() < 1)
        return;
    {
        Busy busy(this);
        if (m_editing) {
            endEdit(true);
            if (!self)
                return;
        }
        const bool ascending = m_sortCol == col ? !m_sortAscending : true;
        bool cancel = false;
        emit BeforeUserSort(col, cancel);
        if (!self || cancel)
            return;
        m_sortCol = col;
        m_sortAscending = ascending;
        m_model->sortRows(col, 1, MaxRows(), ascending);
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        emit AfterUserSort(col);
    }
    if (self)
        settle();
}

void SpreadGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    positionEditor();
}

void SpreadGrid::updateGeometries()
{
    QTableView::updateGeometries();
    positionEditor();
    if (m_corner && m_corner->isVisible())
        updateCorner();
}

void SpreadGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    positionEditor();
}
