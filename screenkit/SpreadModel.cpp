/*
 * Holds a sheet for Qt views: rows and columns are numbered from 1, and row 0 and column 0 carry
 * the header texts and header settings. Each cell holds either text or a whole number. Formatting
 * is kept per field in a shared, deduplicated table and looked up cell, then row, then column,
 * then sheet. Formulas belong to a cell or to a whole column and are cached per generation. Each
 * change calls changed(), which bumps the generation and schedules one deferred recalc that
 * reports formulas whose value moved. A journal can keep copies of rows before an action so
 * undoJournal can restore them, and a batch counter replaces the per-change Qt signals with one
 * model reset.
 */
#include "screenkit/SpreadModel.h"

#include "screenkit/SpreadFormula.h"

#include <QFont>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// A plain decimal ("-1234.5"): read without the locale's general parser,
// correctly rounded as it rounds. False for any other form.
bool readPlainDecimal(const QString &text, double &value)
{
    // Inputs longer than 40 characters go to readNumber's general path, so the 48-byte buffer
    // below is large enough.
    const qsizetype n = text.size();
    if (n == 0 || n > 40)
        return false;
    // Zero-filled, so the digits[body] test below reads a 0 byte rather than garbage when the text
    // is a lone "-".
    char digits[48] = {};
    int points = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Each character is checked as UTF-16 before it is narrowed to char, so only ASCII digits,
        // points and a leading minus reach the buffer.
        const char16_t c = text.at(i).unicode();
        if (c == u'.')
            ++points;
        else if (!(c >= u'0' && c <= u'9') && !(c == u'-' && i == 0))
            return false;
        // A point is copied too; the count of points is judged after the loop.
        digits[i] = char(c);
    }
    // Digits on both sides of a point; anything else goes the general way.
    const qsizetype body = digits[0] == '-' ? 1 : 0;
    // "-" (n == body), ".5", "5." and "1.2.3" are refused here; "-1234.5" passes with body 1 and
    // reaches from_chars.
    if (points > 1 || n == body || digits[body] == '.' || digits[n - 1] == '.')
        return false;
    // from_chars ignores the locale and must consume every character; an overflow comes back as an
    // error, and inf or NaN are refused by the finite test.
    const auto [end, error] = std::from_chars(digits, digits + n, value);
    return error == std::errc() && end == digits + n && std::isfinite(value);
}

// Reads a typed or stored number; separators and blanks are allowed.
bool readNumber(const QString &text, double &value)
{
    // Plain decimals take the fast path; everything else is trimmed and loosened below.
    if (readPlainDecimal(text, value))
        return true;
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Group separators and spaces are dropped anywhere, so "1,234.50" becomes "1234.50" and "1
    // 234" becomes "1234", which reads as 1234.
    if (t.contains(u',') || t.contains(u' '))
        t.remove(u',').remove(u' ');
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

// No text for no figure (a formula's that is not finite).
QString formatNumber(double value, int decimals, bool separator)
{
    // Hands an empty string to the view, so a cell whose formula yields inf or NaN shows blank.
    if (!std::isfinite(value))
        return QString();
    const double scale = std::pow(10.0, decimals);
    // With 1 decimal, 1.25 scales to 12.5, rounds to 13 and comes back as 1.3.
    double rounded = std::round(value * scale) / scale;   // halves away from zero
    // A value such as -0.004 with 2 decimals rounds to -0.0; assigning 0 drops the sign so the
    // text is "0.00".
    if (rounded == 0)
        rounded = 0;   // no "-0"
    // The C locale groups with commas and uses a point: 1234567.5 with 2 decimals and the
    // separator on gives "1,234,567.50".
    QLocale locale(QLocale::C);
    locale.setNumberOptions(separator ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    return locale.toString(rounded, 'f', decimals);
}

// Bijective base 26: 1 is "A", 26 is "Z", and 28 gives rem 1 ("B"), then col 1 gives rem 0 ("A"),
// so "AB". Column 0 gives an empty string.
QString columnLetters(int col)
{
    QString letters;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        letters.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return letters;
}

// Number and Currency cells store, sort, align and display as figures; every other type is treated
// as text.
bool numericType(SpreadCellType type)
{
    return type == SpreadCellType::Number || type == SpreadCellType::Currency;
}

// A whole number whose plain form ("1234") reads back as the same number.
bool keptWhole(double value)
{
    // Limited to below 1e15 so the cast to qint64 in Cell::value is exact and its decimal text
    // reads back unchanged.
    return std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15;
}

} // namespace

// A whole cell keeps only its double; its text is rebuilt on each call, so 1234.0 reads as "1234".
QString SpreadModel::Cell::value() const
{
    return isWhole() ? QString::number(qint64(number)) : text;
}

// Same plain form the formulas use, so a frozen formula value reads the same as it showed.
QString SpreadModel::plainNumber(double value)
{
    return SpreadFormula::plainNumber(value);
}

// Reads cells for the formulas, with a depth guard against references that
// loop back to themselves.
class SpreadModel::ValueSource : public SpreadValueSource
{
public:
    // Lives only for one formulaValue call and holds a reference to the model.
    explicit ValueSource(const SpreadModel &model) : m_model(model) {}
    // References inside a formula come back to cellNumber, which can evaluate another formula and
    // so re-enter formulaValue.
    double cellNumber(int col, int row) const override { return m_model.cellNumber(col, row); }

private:
    const SpreadModel &m_model;
};

// Mixes every field, the mask first, so two attribute sets that differ in any field are spread
// apart; font sizes enter in hundredths of a point.
size_t SpreadModel::AttrHash::operator()(const Attr &a) const
{
    size_t h = a.mask;
    h = h * 31 + a.locked;
    h = h * 31 + a.bold;
    h = h * 31 + a.hAlign;
    h = h * 31 + a.vAlign;
    h = h * 31 + a.format;
    h = h * 1000003 + a.back;
    h = h * 1000003 + a.fore;
    h = h * 31 + size_t(a.fontSize * 100);
    return h;
}

// Index 0 of rows and columns is the header row and header column, attribute 0 is an empty set
// that marks no field, and format 0 is the default format that formatOf falls back to.
SpreadModel::SpreadModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_rows.resize(1);
    m_cols.resize(1);
    m_attrs.push_back(Attr());
    m_attrIndex.emplace(Attr(), 0);
    m_formats.push_back(SpreadCellFormat());
}

SpreadModel::~SpreadModel() = default;

// --- Qt model -----------------------------------------------------------------

int SpreadModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: an item never has children.
    return parent.isValid() ? 0 : maxRows();
}

int SpreadModel::columnCount(const QModelIndex &parent) const
{
    // Column 0 of the sheet is the header, so the view sees maxCols columns.
    return parent.isValid() ? 0 : maxCols();
}

QVariant SpreadModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Qt counts from 0; the sheet's data cells start at 1, so Qt (0, 0) is sheet cell (1, 1).
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (!validCell(col, row))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(col, row);
    case Qt::EditRole:
        return text(col, row);
    case Qt::BackgroundRole:
        return backColor(col, row);
    case Qt::ForegroundRole:
        return foreColor(col, row);
    case Qt::FontRole: {
        // Bold and size are looked up separately and may come from different levels, for instance
        // bold from the row and size from the column.
        const Attr *bold = resolve(col, row, FBold);
        const Attr *size = resolve(col, row, FFontSize);
        // With neither set, no font is returned and the view keeps its own.
        if (!bold && !size)
            return QVariant();
        QFont font;
        if (bold)
            font.setBold(bold->bold);
        // A size of 0 marked at some level means the grid's own font size.
        if (size && size->fontSize > 0)
            font.setPointSizeF(size->fontSize);
        return font;
    }
    case Qt::TextAlignmentRole:
        return int(alignment(col, row));
    case TypeRole:
        return int(cellType(col, row));
    case GridCellRole::Merge:
        // Bits telling the delegate whether this cell joins the one above or below.
        return mergeState(col, row);
    case GridCellRole::TotalRow:
        return isTotalRow(row);
    case Qt::CheckStateRole:
        if (cellType(col, row) != SpreadCellType::CheckBox)
            return QVariant();
        // Only check cells return a state; for other types the view draws no box.
        return int(isChecked(col, row) ? Qt::Checked : Qt::Unchecked);
    case LockedRole:
        return isLocked(col, row);
    default:
        return QVariant();
    }
}

QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int n = section + 1;
    if (orientation == Qt::Horizontal) {
        if (n > maxCols())
            return QVariant();
        if (role == Qt::DisplayRole) {
            // Header texts live in row 0; an empty one falls back to the column letters, so column
            // 3 shows "C".
            const QString t = storedText(n, 0);
            return t.isEmpty() ? columnLetters(n) : t;
        }
    } else {
        if (n > maxRows())
            return QVariant();
        if (role == Qt::DisplayRole) {
            const QString t = storedText(0, n);
            // Row headers use column 0 and fall back to the row's number.
            return t.isEmpty() ? QString::number(n) : t;
        }
    }
    return QVariant();
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is left out, so the view's own edit triggers open no editor.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- size -------------------------------------------------------------------

void SpreadModel::setMaxRows(int rows)
{
    // A negative count is taken as 0.
    rows = std::max(rows, 0);
    const int old = maxRows();
    if (rows == old)
        return;
    if (rows > old) {
        // Inside a batch the reset in beginBatch and endBatch covers the change, so no insert
        // signals are sent.
        if (!m_batch)
            beginInsertRows(QModelIndex(), old, rows - 1);
        // The extra entry is the header row at index 0.
        m_rows.resize(size_t(rows) + 1);
        if (!m_batch)
            endInsertRows();
    } else {
        // Rows about to be dropped are copied into an open journal first, so undo can bring them
        // back.
        keepRows(rows + 1, old);
        if (!m_batch)
            beginRemoveRows(QModelIndex(), rows, old - 1);
        m_rows.erase(m_rows.begin() + rows + 1, m_rows.end());
        if (!m_batch)
            endRemoveRows();
    }
    // Bumps the generation so cached formula values are re-evaluated.
    changed();
}

void SpreadModel::setMaxCols(int cols)
{
    cols = std::max(cols, 0);
    const int old = maxCols();
    if (cols == old)
        return;
    if (cols > old) {
        if (!m_batch)
            beginInsertColumns(QModelIndex(), old, cols - 1);
        m_cols.resize(size_t(cols) + 1);
        if (!m_batch)
            endInsertColumns();
    } else {
        // Every row, the header row included, loses cells when columns shrink, so all of them are
        // kept for undo.
        keepRows(0, maxRows());
        if (!m_batch)
            beginRemoveColumns(QModelIndex(), cols, old - 1);
        m_cols.erase(m_cols.begin() + cols + 1, m_cols.end());
        // Rows that never grew to the old width are shorter and are left alone; own formulas
        // sitting in the removed columns are dropped.
        for (Row &r : m_rows) {
            if (r.cells.size() > size_t(cols) + 1)
                r.cells.resize(size_t(cols) + 1);
            std::erase_if(r.formulas, [cols](const CellFormula &f) { return f.col > cols; });
        }
        if (!m_batch)
            endRemoveColumns();
    }
    changed();
}

// Scans upward from the last row and stops at the first row holding a value or any formula, which
// counts even when it shows nothing; a blank sheet gives 0.
int SpreadModel::dataRowCount() const
{
    for (int r = maxRows(); r >= 1; --r) {
        const Row &row = m_rows[size_t(r)];
        if (!row.formulas.empty())
            return r;
        // Cells beyond maxCols are not counted.
        const int last = std::min(int(row.cells.size()) - 1, maxCols());
        for (int c = 1; c <= last; ++c) {
            if (row.cells[size_t(c)].hasValue())
                return r;
        }
    }
    return 0;
}

// The number of rows stays the same: with 10 rows, inserting 5 at row 9 is cut to 2, rows 9 and 10
// fall off the end, and two blank rows take their place.
void SpreadModel::insertRows(int row, int count)
{
    const int rows = maxRows();
    if (row < 1 || row > rows || count <= 0)
        return;
    count = std::min(count, rows - row + 1);
    // The rows pushed past the end go; formulas below follow the rows.
    keepRows(rows - count + 1, rows);
    // Adjusting references rewrites formulas in place, so every row holding a formula is copied
    // before that happens.
    keepRowsWithFormulas();
    // Qt rows are one less than sheet rows: rows row-1 to row+count-2 are announced.
    if (!m_batch)
        beginInsertRows(QModelIndex(), row - 1, row + count - 2);
    m_rows.insert(m_rows.begin() + row, size_t(count), Row());
    // Copies of one blank row: each gets a number of its own.
    for (int r = row; r < row + count; ++r)
        m_rows[size_t(r)].id = newRowId();
    if (!m_batch)
        endInsertRows();
    // The overflow is reported as a separate removal, so the view ends with the same count.
    if (!m_batch)
        beginRemoveRows(QModelIndex(), rows, rows + count - 1);
    m_rows.erase(m_rows.begin() + rows + 1, m_rows.end());
    if (!m_batch)
        endRemoveRows();
    // References at or below the insertion point move down by count.
    adjustFormulasForInsert(row, count);
    changed();
}

namespace {

// Shared by every model in the process; an atomic counter hands out distinct numbers even across
// threads.
std::atomic<quint64> s_nextRowId{1};

} // namespace

// Relaxed ordering is enough since only the distinctness of the numbers matters.
quint64 SpreadModel::newRowId()
{
    return s_nextRowId.fetch_add(1, std::memory_order_relaxed);
}

quint64 SpreadModel::rowId(int row) const
{
    // 0 for a row outside 1 to maxRows, including the header row.
    return row >= 1 && row <= maxRows() ? m_rows[size_t(row)].id : 0;
}

// Linear scan over data rows only; 0 when no row carries the number.
int SpreadModel::rowWithId(quint64 id) const
{
    for (int r = 1; r <= maxRows(); ++r) {
        if (m_rows[size_t(r)].id == id)
            return r;
    }
    return 0;
}

// --- the journal of an action -------------------------------------------------------

void SpreadModel::openJournal()
{
    // Journals do not nest: opening one while another is open fails the assertion.
    Q_ASSERT(!m_journal.open);
    m_journal = Journal();
    m_journal.open = true;
    // Every row made from now on has a later number than any row there now.
    m_journal.firstNewId = newRowId();
    // The row order at opening, by number; undo rebuilds the sheet in exactly this order.
    m_journal.order.reserve(size_t(maxRows()));
    for (int r = 1; r <= maxRows(); ++r)
        m_journal.order.push_back(m_rows[size_t(r)].id);
}

void SpreadModel::closeJournal()
{
    // Drops every kept copy; the changes made since opening stay.
    m_journal = Journal();
}

SpreadModel::Row SpreadModel::copyOfRow(const Row &row)
{
    // Copying the Row alone would leave both rows pointing at the same shared formulas.
    Row copy = row;
    // A formula is changed in place as rows move around it: the copy keeps
    // one of its own.
    for (CellFormula &f : copy.formulas)
        f.formula = std::make_shared<SpreadFormula>(*f.formula);
    return copy;
}

void SpreadModel::keepRow(int row)
{
    // Does nothing without an open journal; row 0 is accepted so header changes can be undone.
    if (!m_journal.open || row < 0 || row > maxRows())
        return;
    const Row &r = m_rows[size_t(row)];
    // Only the first copy of a row is kept, which is its state when the journal opened; later
    // changes to the same row do not overwrite it.
    if (r.id >= m_journal.firstNewId || m_journal.kept.count(r.id))
        return;
    m_journal.kept.emplace(r.id, copyOfRow(r));
}

void SpreadModel::keepRows(int first, int last)
{
    if (!m_journal.open)
        return;
    for (int r = std::max(first, 0); r <= std::min(last, maxRows()); ++r)
        keepRow(r);
}

void SpreadModel::keepRowsWithFormulas()
{
    if (!m_journal.open)
        return;
    for (int r = 0; r <= maxRows(); ++r) {
        if (!m_rows[size_t(r)].formulas.empty())
            keepRow(r);
    }
}

// Returns true when the row layout was reset and false when only contents changed or no journal
// was open.
bool SpreadModel::undoJournal()
{
    if (!m_journal.open)
        return false;
    // The journal is moved out first, so it is closed while rows are restored and keepRow records
    // nothing.
    Journal journal = std::move(m_journal);
    m_journal = Journal();
    // The rows as they are now, by number: a row that was there and was
    // neither changed nor removed is still there.
    std::unordered_map<quint64, size_t> now;
    for (size_t r = 0; r < m_rows.size(); ++r)
        now.emplace(m_rows[r].id, r);
    // A row changed during the action comes back from its copy; an untouched row is moved from
    // where it sits now.
    auto back = [&](quint64 id) {
        if (auto k = journal.kept.find(id); k != journal.kept.end())
            return std::move(k->second);
        const auto at = now.find(id);
        Q_ASSERT(at != now.end());
        // Reached only if a row from the old order is neither kept nor present; a blank row with
        // that number stands in so the count still matches.
        if (at == now.end()) {
            Row blank;
            blank.id = id;
            return blank;
        }
        return std::move(m_rows[at->second]);
    };
    // Whether the rows themselves come and go, or only what they hold.
    bool sameRows = m_rows.size() == journal.order.size() + 1;
    for (size_t i = 0; sameRows && i < journal.order.size(); ++i)
        sameRows = m_rows[i + 1].id == journal.order[i];

    std::vector<Row> rows;
    rows.reserve(journal.order.size() + 1);
    // The header row is restored through its current number, taken before the rows are rebuilt.
    rows.push_back(back(m_rows[0].id));
    for (quint64 id : journal.order)
        rows.push_back(back(id));
    // A moved, added or removed row changes the layout, so views are reset; outside that case one
    // dataChanged over the sheet is enough.
    const bool reset = !sameRows && !m_batch;
    if (reset)
        beginResetModel();
    m_rows = std::move(rows);
    // Every formula reports its value again, whatever it reported meanwhile.
    for (SpreadFormula *f : cellFormulas())
        f->lastReported.reset();
    if (reset)
        endResetModel();
    changed();
    // Covers both header lines and all rows, since any cell may have been restored.
    if (sameRows)
        touched(0, 0, maxCols(), maxRows());
    return !sameRows;
}

// Mirror of insertRows: the count stays the same, with the removed rows replaced by blank rows at
// the bottom.
void SpreadModel::deleteRows(int row, int count)
{
    const int rows = maxRows();
    if (row < 1 || row > rows || count <= 0)
        return;
    // With 10 rows, deleting 5 at row 8 removes rows 8 to 10 only.
    count = std::min(count, rows - row + 1);
    keepRows(row, row + count - 1);
    // References are rewritten in place below, so every row with a formula is kept for undo first.
    keepRowsWithFormulas();
    if (!m_batch)
        beginRemoveRows(QModelIndex(), row - 1, row + count - 2);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    if (!m_batch)
        endRemoveRows();
    if (!m_batch)
        beginInsertRows(QModelIndex(), rows - count, rows - 1);
    // Refills to the old count; the blank rows appear at Qt rows rows-count to rows-1.
    m_rows.resize(size_t(rows) + 1);
    if (!m_batch)
        endInsertRows();
    adjustFormulasForDelete(row, count);
    changed();
}

// --- values -------------------------------------------------------------------

bool SpreadModel::validCell(int col, int row) const
{
    // Row 0 and column 0 count as valid, so header texts and header attributes pass through the
    // same calls.
    return col >= 0 && row >= 0 && col <= maxCols() && row <= maxRows();
}

// Precondition: col and row are within the sheet, since nothing here checks them. A short row is
// widened to the whole sheet at once: with 5 columns, writing column 2 of an empty row gives 6
// cells.
SpreadModel::Cell &SpreadModel::cellRef(int col, int row)
{
    Row &r = m_rows[size_t(row)];
    if (r.cells.size() <= size_t(col))
        r.cells.resize(std::max(size_t(col) + 1, size_t(maxCols()) + 1));
    return r.cells[size_t(col)];
}

// nullptr both outside the sheet and for a cell past the end of its row, which has never been
// written.
const SpreadModel::Cell *SpreadModel::cellAt(int col, int row) const
{
    if (!validCell(col, row))
        return nullptr;
    const Row &r = m_rows[size_t(row)];
    return size_t(col) < r.cells.size() ? &r.cells[size_t(col)] : nullptr;
}

QString SpreadModel::storedText(int col, int row) const
{
    const Cell *cell = cellAt(col, row);
    return cell ? cell->value() : QString();
}

// Linear search of the row's own formulas; the row is not range checked.
SpreadFormula *SpreadModel::ownFormula(int col, int row) const
{
    const Row &r = m_rows[size_t(row)];
    for (const CellFormula &f : r.formulas) {
        if (f.col == col)
            return f.formula.get();
    }
    return nullptr;
}

bool SpreadModel::columnFormulaApplies(int col, int row) const
{
    // Rows 0 and below take no column formula, and a column with none is skipped.
    if (row < 1 || !m_cols[size_t(col)].formula)
        return false;
    const Row &r = m_rows[size_t(row)];
    // A cell marked OwnValue was typed into or frozen, so the column formula no longer covers it.
    return !(size_t(col) < r.cells.size() && (r.cells[size_t(col)].flags & OwnValue));
}

bool SpreadModel::hasAnyFormula(int col, int row) const
{
    return validCell(col, row) && row >= 1 && col >= 1
           && (ownFormula(col, row) || columnFormulaApplies(col, row));
}

// Precondition: some formula applies to the cell, since the column branch uses the column formula
// without checking it.
double SpreadModel::formulaValue(int col, int row) const
{
    // Chains deeper than 64 evaluations read as 0 rather than recursing further.
    if (m_depth > 64)
        return 0;
    ValueSource source(*this);
    if (SpreadFormula *f = ownFormula(col, row)) {
        // changed() bumps m_generation, so a cached value lasts until the next change anywhere in
        // the sheet.
        if (f->cacheGeneration == m_generation)
            return f->cacheValue;
        // Set while this formula is being evaluated, so a reference that leads back to the same
        // cell reads 0 instead of looping.
        if (f->evaluating)
            return 0;   // refers to itself
        f->evaluating = true;
        ++m_depth;
        const double value = f->evaluate(source, col, row);
        --m_depth;
        f->evaluating = false;
        f->cacheGeneration = m_generation;
        f->cacheValue = value;
        return value;
    }
    // A column formula has no cache or evaluating flag; only the depth limit stops a chain that
    // runs through it.
    ++m_depth;
    const double value = m_cols[size_t(col)].formula->evaluate(source, col, row);
    --m_depth;
    return value;
}

// The value a formula sees for a reference: 0 for anything outside the data cells, empty or
// unreadable.
double SpreadModel::cellNumber(int col, int row) const
{
    if (row < 1 || col < 1 || row > maxRows() || col > maxCols())
        return 0;
    if (ownFormula(col, row) || columnFormulaApplies(col, row))
        return formulaValue(col, row);
    const Cell *cell = cellAt(col, row);
    if (!cell)
        return 0;
    if (cell->isWhole())
        return cell->number;
    if (cell->text.isEmpty())
        return 0;
    bool ok = false;
    // Unlike number(), this takes no separators: a stored "1,234" reads as 0 here.
    const double value = cell->text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString SpreadModel::text(int col, int row) const
{
    if (!validCell(col, row))
        return QString();
    // A formula cell's text is its computed value in plain form.
    if (hasAnyFormula(col, row))
        return SpreadFormula::plainNumber(formulaValue(col, row));
    return storedText(col, row);
}

double SpreadModel::number(int col, int row) const
{
    if (!validCell(col, row))
        return 0;
    if (hasAnyFormula(col, row))
        return formulaValue(col, row);
    const Cell *cell = cellAt(col, row);
    if (!cell)
        return 0;
    if (cell->isWhole())
        return cell->number;
    // Accepts separators and blanks, so a stored "1,234.5" gives 1234.5.
    double value = 0;
    return readNumber(cell->text, value) ? value : 0;
}

QString SpreadModel::displayText(int col, int row) const
{
    if (!validCell(col, row))
        return QString();
    const SpreadCellFormat &format = formatOf(col, row);
    if (format.type == SpreadCellType::CheckBox)
        return QString();
    // A numeric cell shows its number rounded to the format's decimals: 1234.5 with 2 decimals and
    // separators shows "1,234.50".
    if (numericType(format.type)) {
        if (!hasAnyFormula(col, row)) {
            const Cell *cell = cellAt(col, row);
            // An empty numeric cell without a formula stays blank instead of showing "0.00".
            if (!cell || !cell->hasValue())
                return QString();
        }
        return formatNumber(number(col, row), format.decimals, format.separator);
    }
    // Text and combo cells show what text() returns.
    return text(col, row);
}

// Turns typed text into the form the cell type keeps; the result may be empty, which drops the
// input.
QString SpreadModel::coerce(const SpreadCellFormat &format, const QString &text) const
{
    switch (format.type) {
    case SpreadCellType::Number:
    case SpreadCellType::Currency: {
        double value = 0;
        // Text that does not read as a number is stored as empty.
        if (!readNumber(text, value))
            return QString();
        return SpreadFormula::plainNumber(value);
    }
    case SpreadCellType::CheckBox: {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return QString();
        if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            return u"1"_s;
        if (t.compare(u"false"_s, Qt::CaseInsensitive) == 0)
            return u"0"_s;
        double value = 0;
        // "true" and "false" map directly; otherwise any nonzero number is checked and anything
        // else, such as "yes", is unchecked.
        return readNumber(t, value) && value != 0 ? u"1"_s : u"0"_s;
    }
    case SpreadCellType::ComboBox: {
        // An item's own text is kept as is; a number within range picks that item, so with items
        // Red and Green, "1" becomes "Green".
        if (text.isEmpty() || format.items.contains(text))
            return text;
        bool ok = false;
        const int index = text.trimmed().toInt(&ok);
        if (ok && index >= 0 && index < format.items.size())
            return format.items.at(index);
        return text;
    }
    default:
        return text;
    }
}

void SpreadModel::storeText(int col, int row, const QString &text)
{
    // Copies the row into an open journal before anything in it changes.
    keepRow(row);
    if (row >= 1 && col >= 1) {
        // Typing into a cell with its own formula replaces the formula, leaving the typed value.
        if (ownFormula(col, row))
            removeOwnFormula(col, row, false);
        const SpreadCellFormat &format = formatOf(col, row);
        Cell &cell = cellRef(col, row);
        double number = 0;
        // "1,234" in a Number cell is stored as the whole number 1234; "12.5" goes through coerce
        // and is kept as text in plain form.
        if (numericType(format.type) && readNumber(text, number) && keptWhole(number))
            cell.setWhole(number);
        else
            cell.setValue(coerce(format, text));
        // The stored value now takes precedence over the column formula for this cell.
        if (m_cols[size_t(col)].formula)
            cell.flags |= OwnValue;
    } else {
        // Header cells take the text as given, with no type coercion.
        cellRef(col, row).setValue(text);
    }
}

// A negative col or row means every data column or row: setText(-1, 3, "") clears cells 1 to
// maxCols of row 3. Headers are not covered by the negative form.
void SpreadModel::setText(int col, int row, const QString &text)
{
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? maxCols() : col;
    const int r1 = row < 0 ? 1 : row, r2 = row < 0 ? maxRows() : row;
    // Nothing is stored when either end is outside the sheet or when the sheet has no rows or
    // columns.
    if (c1 > c2 || r1 > r2 || !validCell(c1, r1) || !validCell(c2, r2))
        return;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c)
            storeText(c, r, text);
    }
    changed();
    touched(c1, r1, c2, r2);
}

// With keepValue the cell keeps the value the formula showed; otherwise it becomes empty.
void SpreadModel::removeOwnFormula(int col, int row, bool keepValue)
{
    keepRow(row);
    Row &r = m_rows[size_t(row)];
    for (auto it = r.formulas.begin(); it != r.formulas.end(); ++it) {
        if (it->col != col)
            continue;
        // Read before erasing, since formulaValue needs the formula still in place.
        const QString value = keepValue ? SpreadFormula::plainNumber(formulaValue(col, row)) : QString();
        r.formulas.erase(it);
        Cell &cell = cellRef(col, row);
        cell.setValue(value);
        // Without this flag the column formula would take the cell over once its own formula is
        // gone.
        if (m_cols[size_t(col)].formula)
            cell.flags |= OwnValue;
        return;
    }
}

// Fails on a header cell, a position beyond the sheet or text that does not parse; a negative row
// sets the formula of the whole column, and empty text removes formulas.
bool SpreadModel::setFormula(int col, int row, const QString &formula)
{
    if (col == 0 || row == 0 || col > maxCols() || row > maxRows())
        return false;
    std::shared_ptr<SpreadFormula> parsed;
    if (!formula.trimmed().isEmpty()) {
        parsed = SpreadFormula::parse(formula);
        if (!parsed)
            return false;
    }
    // Empty formula text freezes the cell: an own formula is dropped keeping its value, and a cell
    // covered by the column formula stores that value with OwnValue.
    auto setOne = [&](int c, int r) {
        keepRow(r);
        if (!parsed) {
            if (ownFormula(c, r)) {
                removeOwnFormula(c, r, true);
            } else if (columnFormulaApplies(c, r)) {
                const QString value = SpreadFormula::plainNumber(formulaValue(c, r));
                Cell &cell = cellRef(c, r);
                cell.setValue(value);
                cell.flags |= OwnValue;
            }
            return;
        }
        Row &rr = m_rows[size_t(r)];
        std::erase_if(rr.formulas, [c](const CellFormula &f) { return f.col == c; });
        // Each cell keeps its own copy: its row references move with it.
        rr.formulas.push_back({c, SpreadFormula::parse(parsed->text())});
    };

    // Column branch; a negative col applies it to every column.
    if (row < 0) {
        keepRows(1, maxRows());
        const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? maxCols() : col;
        for (int c = c1; c <= c2; ++c) {
            Col &column = m_cols[size_t(c)];
            if (!parsed && column.formula) {
                // The cells keep what the formula showed.
                for (int r = 1; r <= maxRows(); ++r) {
                    // Cells that had typed values keep them; only cells the formula covered get
                    // its value written.
                    if (columnFormulaApplies(c, r)) {
                        const QString value = SpreadFormula::plainNumber(formulaValue(c, r));
                        cellRef(c, r).setValue(value);
                    }
                }
                column.formula.reset();
            } else if (parsed) {
                column.formula = SpreadFormula::parse(parsed->text());
            }
            // In both cases own formulas in the column are dropped and OwnValue is cleared, so the
            // column's formula, if any, covers every row.
            for (int r = 1; r <= maxRows(); ++r) {
                Row &rr = m_rows[size_t(r)];
                std::erase_if(rr.formulas, [c](const CellFormula &f) { return f.col == c; });
                if (size_t(c) < rr.cells.size())
                    rr.cells[size_t(c)].flags &= ~OwnValue;
            }
        }
        changed();
        touched(c1, 1, c2, maxRows());
        return true;
    }
    // A negative col with a positive row sets every cell of that row.
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? maxCols() : col;
    for (int c = c1; c <= c2; ++c)
        setOne(c, row);
    changed();
    touched(c1, row, c2, row);
    return true;
}

// For a negative row, the column formula's text; for a cell, its own formula before the column's;
// empty when none applies.
QString SpreadModel::formula(int col, int row) const
{
    if (col < 1 || col > maxCols())
        return QString();
    if (row < 0)
        return m_cols[size_t(col)].formula ? m_cols[size_t(col)].formula->text() : QString();
    if (row < 1 || row > maxRows())
        return QString();
    if (SpreadFormula *f = ownFormula(col, row))
        return f->text();
    if (columnFormulaApplies(col, row))
        return m_cols[size_t(col)].formula->text();
    return QString();
}

// Skipped during a batch; endBatch schedules a check once the batch is over.
void SpreadModel::recalc()
{
    if (m_batch)
        return;
    struct Hit {
        int col, row;
    };
    std::vector<Hit> hits;
    for (int r = 1; r <= maxRows(); ++r) {
        // Only formulas owned by cells are compared here; column formulas are not watched.
        for (const CellFormula &f : m_rows[size_t(r)].formulas) {
            const double value = formulaValue(f.col, r);
            // No figure before and none now is no change.
            const std::optional<double> &last = f.formula->lastReported;
            // The first evaluation has no earlier value and is reported; NaN is compared by hand,
            // since NaN never equals itself.
            if (!last || !(value == *last || (std::isnan(value) && std::isnan(*last)))) {
                f.formula->lastReported = value;
                hits.push_back({f.col, r});
            }
        }
    }
    // Signals are sent only after the scan, so slots do not run while the loop walks m_rows.
    for (const Hit &h : hits) {
        const QModelIndex i = index(h.row - 1, h.col - 1);
        emit dataChanged(i, i);
        emit formulaValueChanged(h.col, h.row);
    }
}

void SpreadModel::scheduleCheck()
{
    // Many changes within one pass of the event loop lead to a single recalc.
    if (m_checkPending)
        return;
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before recalc, so a change made by a slot during recalc schedules a new check.
        m_checkPending = false;
        recalc();
    });
}

void SpreadModel::changed()
{
    // Every cached formula value becomes stale.
    ++m_generation;
    scheduleCheck();
}

// Reports a range to views; a negative col2 or row2 means up to the last column or row.
void SpreadModel::touched(int col, int row, int col2, int row2)
{
    if (m_batch)
        return;
    // A range starting at row 0 includes the column headers, and one starting at column 0 the row
    // headers.
    if (row <= 0 && maxCols() > 0)
        emit headerDataChanged(Qt::Horizontal, std::max(col, 1) - 1, std::min(col2 < 0 ? maxCols() : col2, maxCols()) - 1);
    if (col <= 0 && maxRows() > 0)
        emit headerDataChanged(Qt::Vertical, std::max(row, 1) - 1, std::min(row2 < 0 ? maxRows() : row2, maxRows()) - 1);
    const int r1 = std::max(row, 1), r2 = row2 < 0 ? maxRows() : std::min(row2, maxRows());
    if (maxCols() == 0 || r1 > r2)
        return;
    // The whole rows: formulas of the same rows may show new values as well.
    emit dataChanged(index(r1 - 1, 0), index(r2 - 1, maxCols() - 1));
}

int SpreadModel::comboIndex(int col, int row) const
{
    const SpreadCellFormat &format = formatOf(col, row);
    if (format.type != SpreadCellType::ComboBox)
        return -1;
    // -1 when the cell is not a combo or its text is not one of the items.
    return int(format.items.indexOf(storedText(col, row)));
}

void SpreadModel::setComboIndex(int col, int row, int index)
{
    const SpreadCellFormat &format = formatOf(col, row);
    if (format.type != SpreadCellType::ComboBox)
        return;
    // An index out of range clears the cell.
    setText(col, row, index >= 0 && index < format.items.size() ? format.items.at(index) : QString());
}

bool SpreadModel::isChecked(int col, int row) const
{
    // "1" is what coerce writes for a checked cell, and a whole number 1 reads the same way.
    return storedText(col, row) == u"1"_s;
}

// --- attributes ---------------------------------------------------------------

const SpreadModel::Attr *SpreadModel::resolve(int col, int row, quint16 field) const
{
    // A column's or row's setting also holds where the other coordinate is
    // beyond the sheet (rows added later take their column's type).
    const bool colValid = col >= 0 && col <= maxCols();
    const bool rowValid = row >= 0 && row <= maxRows();
    if (colValid && rowValid) {
        const Row &r = m_rows[size_t(row)];
        if (size_t(col) < r.cells.size()) {
            const Attr &a = m_attrs[r.cells[size_t(col)].attr];
            if (a.mask & field)
                return &a;
        }
    }
    // A row's setting outranks its column's.
    if (rowValid) {
        const Attr &ra = m_attrs[m_rows[size_t(row)].attr];
        if (ra.mask & field)
            return &ra;
    }
    if (colValid) {
        const Attr &ca = m_attrs[m_cols[size_t(col)].attr];
        if (ca.mask & field)
            return &ca;
    }
    // The sheet level comes last.
    const Attr &sa = m_attrs[m_sheetAttr];
    return (sa.mask & field) ? &sa : nullptr;
}

// Equal attribute sets share one index; the table only grows.
quint32 SpreadModel::intern(const Attr &attr)
{
    auto it = m_attrIndex.find(attr);
    if (it != m_attrIndex.end())
        return it->second;
    m_attrs.push_back(attr);
    const quint32 index = quint32(m_attrs.size() - 1);
    m_attrIndex.emplace(attr, index);
    return index;
}

// Works on a copy because the entry at index may be shared by many cells; the result is the index
// of the changed set.
quint32 SpreadModel::withField(quint32 index, quint16 field, const std::function<void(Attr &)> &set)
{
    Attr a = m_attrs[index];
    a.mask |= field;
    set(a);
    return intern(a);
}

// Zeroing the field as well as its mask bit lets the result equal a set where the field was never
// marked, so interning finds that entry.
quint32 SpreadModel::withoutField(quint32 index, quint16 field)
{
    if (!(m_attrs[index].mask & field))
        return index;
    Attr a = m_attrs[index];
    a.mask &= ~field;
    switch (field) {
    case FBack: a.back = 0; break;
    case FFore: a.fore = 0; break;
    case FLocked: a.locked = 0; break;
    case FBold: a.bold = 0; break;
    case FFontSize: a.fontSize = 0; break;
    case FFormat: a.format = 0; break;
    case FHAlign: a.hAlign = 0; break;
    case FVAlign: a.vAlign = 0; break;
    default: break;
    }
    return intern(a);
}

void SpreadModel::setAttribute(int col, int row, quint16 field, const std::function<void(Attr &)> &set)
{
    // A negative col or row means every column or row.
    if (col > maxCols() || row > maxRows())
        return;
    if (col < 0 || row < 0)
        keepRows(row < 0 ? 0 : row, row < 0 ? maxRows() : row);
    else
        keepRow(row);
    // A sheet-wide setting clears the same field at every column, row and cell, the headers
    // included, so the new value shows everywhere.
    if (col < 0 && row < 0) {
        m_sheetAttr = withField(m_sheetAttr, field, set);
        for (Col &c : m_cols)
            c.attr = withoutField(c.attr, field);
        for (Row &r : m_rows) {
            r.attr = withoutField(r.attr, field);
            for (Cell &cell : r.cells)
                cell.attr = withoutField(cell.attr, field);
        }
        touched(1, 1, maxCols(), maxRows());
    } else if (row < 0) {
        m_cols[size_t(col)].attr = withField(m_cols[size_t(col)].attr, field, set);
        for (Row &r : m_rows) {
            if (size_t(col) < r.cells.size())
                r.cells[size_t(col)].attr = withoutField(r.cells[size_t(col)].attr, field);
        }
        touched(col, 1, col, maxRows());
    } else if (col < 0) {
        Row &r = m_rows[size_t(row)];
        r.attr = withField(r.attr, field, set);
        for (Cell &cell : r.cells)
            cell.attr = withoutField(cell.attr, field);
        touched(1, row, maxCols(), row);
    } else {
        Cell &cell = cellRef(col, row);
        cell.attr = withField(cell.attr, field, set);
        touched(col, row, col, row);
    }
}

// Linear search; equal formats share one index.
quint16 SpreadModel::internFormat(const SpreadCellFormat &format)
{
    for (size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i] == format)
            return quint16(i);
    }
    m_formats.push_back(format);
    return quint16(m_formats.size() - 1);
}

const SpreadCellFormat &SpreadModel::formatOf(int col, int row) const
{
    const Attr *a = resolve(col, row, FFormat);
    // Format 0 is the default when no level sets one.
    return m_formats[a ? a->format : 0];
}

// Sets the format through the attribute levels, then converts values already stored to the new
// type.
void SpreadModel::setCellFormat(int col, int row, const SpreadCellFormat &format)
{
    const quint16 index = internFormat(format);
    setAttribute(col, row, FFormat, [index](Attr &a) { a.format = index; });
    // Values already there take the new type's form (a check cell reads
    // "True" as "1", a number cell drops its separators).
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? maxCols() : col;
    const int r1 = row < 0 ? 1 : row, r2 = row < 0 ? maxRows() : row;
    // These types take text as it is, so nothing is converted.
    if (format.type == SpreadCellType::Edit || format.type == SpreadCellType::Static
        || format.type == SpreadCellType::Date)
        return;
    for (int r = std::max(r1, 1); r <= r2; ++r) {
        // Values are about to be rewritten, so the row is kept for undo.
        keepRow(r);
        Row &rr = m_rows[size_t(r)];
        for (int c = std::max(c1, 1); c <= c2 && size_t(c) < rr.cells.size(); ++c) {
            Cell &cell = rr.cells[size_t(c)];
            if (cell.isWhole() && numericType(format.type))
                continue;   // already in a number's plain form
            // Conversion can empty a cell: "abc" in a column turned to Number becomes empty.
            if (cell.hasValue())
                cell.setValue(coerce(format, cell.value()));
        }
    }
    changed();
}

SpreadCellFormat SpreadModel::cellFormat(int col, int row) const
{
    return formatOf(col, row);
}

SpreadCellType SpreadModel::cellType(int col, int row) const
{
    return formatOf(col, row).type;
}

void SpreadModel::setBackColor(int col, int row, const QColor &color)
{
    const QRgb rgb = color.rgb();
    setAttribute(col, row, FBack, [rgb](Attr &a) { a.back = rgb; });
}

void SpreadModel::setBackColorBlock(int col, int row, int col2, int row2, const QColor &color)
{
    // Any negative corner widens the call to the whole column, row or sheet.
    if (col < 0 || row < 0 || col2 < 0 || row2 < 0) {
        // A block that reaches "all" is the column, row or sheet itself.
        setBackColor(col < 0 || col2 < 0 ? -1 : col, row < 0 || row2 < 0 ? -1 : row, color);
        return;
    }
    const QRgb rgb = color.rgb();
    // Corners may come in any order and are cut to the sheet: (5, 2) to (3, 4) colours columns 3
    // to 5 of rows 2 to 4.
    const int c1 = std::min(col, col2), c2 = std::min(std::max(col, col2), maxCols());
    const int r1 = std::min(row, row2), r2 = std::min(std::max(row, row2), maxRows());
    for (int r = r1; r <= r2; ++r) {
        keepRow(r);
        for (int c = c1; c <= c2; ++c) {
            Cell &cell = cellRef(c, r);
            cell.attr = withField(cell.attr, FBack, [rgb](Attr &a) { a.back = rgb; });
        }
    }
    touched(c1, r1, c2, r2);
}

QColor SpreadModel::backColor(int col, int row) const
{
    // An explicit colour at any level wins over the odd and even stripes.
    if (const Attr *a = resolve(col, row, FBack))
        return QColor::fromRgb(a->back);
    // Row 1 is odd (1 % 2 == 1) and takes the odd colour.
    if (m_oddEven && row >= 1)
        return QColor::fromRgb(row % 2 ? m_oddBack : m_evenBack);
    return QColor(255, 255, 255);
}

void SpreadModel::setForeColor(int col, int row, const QColor &color)
{
    const QRgb rgb = color.rgb();
    setAttribute(col, row, FFore, [rgb](Attr &a) { a.fore = rgb; });
}

QColor SpreadModel::foreColor(int col, int row) const
{
    if (const Attr *a = resolve(col, row, FFore))
        return QColor::fromRgb(a->fore);
    if (m_oddEven && row >= 1)
        return QColor::fromRgb(row % 2 ? m_oddFore : m_evenFore);
    return defaultFore();
}

void SpreadModel::setLocked(int col, int row, bool locked)
{
    setAttribute(col, row, FLocked, [locked](Attr &a) { a.locked = locked; });
}

bool SpreadModel::isLocked(int col, int row) const
{
    const Attr *a = resolve(col, row, FLocked);
    return a && a->locked;
}

void SpreadModel::setBold(int col, int row, bool bold)
{
    setAttribute(col, row, FBold, [bold](Attr &a) { a.bold = bold; });
}

bool SpreadModel::isBold(int col, int row) const
{
    const Attr *a = resolve(col, row, FBold);
    return a && a->bold;
}

void SpreadModel::setFontSize(int col, int row, double points)
{
    // Marks the field with 0 rather than clearing it, so this level overrides wider sizes and
    // data() leaves the font size unset.
    if (points <= 0) {
        // Back to the grid's own font for the range.
        const float none = 0;
        setAttribute(col, row, FFontSize, [none](Attr &a) { a.fontSize = none; });
        return;
    }
    const float size = float(points);
    setAttribute(col, row, FFontSize, [size](Attr &a) { a.fontSize = size; });
}

double SpreadModel::fontSize(int col, int row) const
{
    const Attr *a = resolve(col, row, FFontSize);
    return a ? a->fontSize : 0;
}

void SpreadModel::setHAlign(int col, int row, Qt::Alignment align)
{
    // Only the horizontal bits are kept; the vertical ones are stored by setVAlign.
    const quint8 value = quint8(int(align & Qt::AlignHorizontal_Mask));
    setAttribute(col, row, FHAlign, [value](Attr &a) { a.hAlign = value; });
}

void SpreadModel::setVAlign(int col, int row, Qt::Alignment align)
{
    const quint8 value = quint8(int(align & Qt::AlignVertical_Mask));
    setAttribute(col, row, FVAlign, [value](Attr &a) { a.vAlign = value; });
}

Qt::Alignment SpreadModel::alignment(int col, int row) const
{
    // Without an explicit setting, numbers align right, check boxes centre and the rest align
    // left.
    Qt::Alignment h;
    if (const Attr *a = resolve(col, row, FHAlign)) {
        h = Qt::Alignment(a->hAlign);
    } else {
        const SpreadCellType type = cellType(col, row);
        h = numericType(type) ? Qt::AlignRight
            : type == SpreadCellType::CheckBox ? Qt::AlignHCenter
                                                : Qt::AlignLeft;
    }
    // Top unless some level sets a vertical alignment.
    Qt::Alignment v = Qt::AlignTop;
    if (const Attr *a = resolve(col, row, FVAlign))
        v = Qt::Alignment(a->vAlign);
    return h | v;
}

void SpreadModel::setOddEvenColors(const QColor &oddBack, const QColor &oddFore, const QColor &evenBack,
                                   const QColor &evenFore)
{
    // Stripes apply only to rows without an explicit colour; see backColor and foreColor.
    m_oddEven = true;
    m_oddBack = oddBack.rgb();
    m_oddFore = oddFore.rgb();
    m_evenBack = evenBack.rgb();
    m_evenFore = evenFore.rgb();
    touched(1, 1, maxCols(), maxRows());
}

// --- columns --------------------------------------------------------------------

void SpreadModel::setColID(int col, const QString &id)
{
    // Ignored outside 1 to maxCols.
    if (col >= 1 && col <= maxCols())
        m_cols[size_t(col)].id = id;
}

QString SpreadModel::colID(int col) const
{
    return col >= 1 && col <= maxCols() ? m_cols[size_t(col)].id : QString();
}

void SpreadModel::setColMerge(int col, SpreadMerge merge)
{
    // A negative col sets every column.
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? maxCols() : col;
    if (c1 < 1 || c2 > maxCols())
        return;
    for (int c = c1; c <= c2; ++c)
        m_cols[size_t(c)].merge = merge;
    touched(c1, 1, c2, maxRows());
}

SpreadMerge SpreadModel::colMerge(int col) const
{
    return col >= 1 && col <= maxCols() ? m_cols[size_t(col)].merge : SpreadMerge::None;
}

// A cell joins the one above when both show the same non-empty text.
bool SpreadModel::mergedAbove(int col, int row) const
{
    if (row <= 1 || col < 1 || row > maxRows() || col > maxCols())
        return false;
    const SpreadMerge merge = m_cols[size_t(col)].merge;
    if (merge == SpreadMerge::None)
        return false;
    const QString here = text(col, row);
    if (here.isEmpty() || here != text(col, row - 1))
        return false;
    // Restricted also needs the column to the left to join at this row, checked by its own mode:
    // column 2 restricted over a column 1 with no merge never joins.
    if (merge == SpreadMerge::Restricted && col > 1)
        return mergedAbove(col - 1, row);
    return true;
}

int SpreadModel::mergeState(int col, int row) const
{
    int bits = 0;
    if (mergedAbove(col, row))
        bits |= GridCellRole::MergedAbove;
    // For the last row, row + 1 is beyond the sheet and mergedAbove returns false.
    if (mergedAbove(col, row + 1))
        bits |= GridCellRole::MergedBelow;
    return bits;
}

bool SpreadModel::isTotalRow(int row) const
{
    if (row < 1 || row > maxRows())
        return false;
    const Row &r = m_rows[size_t(row)];
    for (size_t col = 1; col < r.cells.size(); ++col) {
        const Cell &cell = r.cells[col];
        // Any text cell holding the total or subtotal label marks the whole row.
        if (!cell.isWhole() && (cell.text == kTotalLabel || cell.text == kSubTotalLabel))
            return true;
    }
    return false;
}

// --- row heights ------------------------------------------------------------------

void SpreadModel::setRowHeightUnits(int row, double units)
{
    // A negative row resets every row, the header included, to no height of its own; units is
    // ignored.
    if (row < 0) {
        keepRows(0, maxRows());
        for (Row &r : m_rows)
            r.height = 0;
        return;
    }
    if (row <= maxRows()) {
        keepRow(row);
        // 0 means no height of its own; negative units are taken as 0.
        m_rows[size_t(row)].height = float(std::max(units, 0.0));
    }
}

double SpreadModel::rowHeightUnits(int row) const
{
    return row >= 0 && row <= maxRows() ? m_rows[size_t(row)].height : 0;
}

QList<int> SpreadModel::rowsWithOwnHeight() const
{
    QList<int> rows;
    for (int r = 1; r <= maxRows(); ++r) {
        // Header row 0 is not listed.
        if (m_rows[size_t(r)].height > 0)
            rows << r;
    }
    return rows;
}

// --- whole-sheet operations ----------------------------------------------------------

void SpreadModel::beginBatch()
{
    // Calls nest; only the outermost begins the reset.
    if (m_batch++ == 0)
        beginResetModel();
}

void SpreadModel::endBatch()
{
    // An extra endBatch is ignored.
    if (m_batch == 0)
        return;
    if (--m_batch == 0) {
        endResetModel();
        // recalc was skipped during the batch, so one check is scheduled now.
        scheduleCheck();
    }
}

void SpreadModel::sortRows(int col, int firstRow, int lastRow, bool ascending)
{
    firstRow = std::max(firstRow, 1);
    // A lastRow of 0 or below means the last row; row ranges are cut to the sheet.
    lastRow = lastRow <= 0 ? maxRows() : std::min(lastRow, maxRows());
    // Fewer than two rows leaves nothing to sort.
    if (col < 1 || col > maxCols() || lastRow - firstRow < 1)
        return;
    const int n = lastRow - firstRow + 1;
    // The type of the first row's cell decides whether the whole range compares as numbers or
    // text.
    const bool numeric = numericType(cellType(col, firstRow));
    struct Key {
        bool empty;
        double number;
        QString text;
    };
    std::vector<Key> keys(static_cast<size_t>(n));
    // Keys are read once, so formulas are not evaluated again at each comparison.
    for (int i = 0; i < n; ++i) {
        const int r = firstRow + i;
        Key &k = keys[size_t(i)];
        if (numeric) {
            // Numbers compare by value: no text is needed.
            const Cell *cell = cellAt(col, r);
            k.empty = !hasAnyFormula(col, r) && !(cell && cell->hasValue());
            k.number = number(col, r);
        } else {
            k.text = text(col, r);
            k.empty = k.text.isEmpty();
            k.number = 0;
        }
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort leaves equal keys in their old order, and empty cells go last in both
    // directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Key &ka = keys[size_t(a)], &kb = keys[size_t(b)];
        if (ka.empty != kb.empty)
            return kb.empty;   // empty cells last
        if (ka.empty)
            return false;
        int cmp = numeric ? (ka.number < kb.number ? -1 : ka.number > kb.number ? 1 : 0)
                          : QString::compare(ka.text, kb.text);
        return ascending ? cmp < 0 : cmp > 0;
    });

    if (!m_batch)
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> sorted;
    sorted.reserve(size_t(n));
    for (int i : order)
        sorted.push_back(std::move(m_rows[size_t(firstRow + i)]));
    for (int i = 0; i < n; ++i)
        m_rows[size_t(firstRow + i)] = std::move(sorted[size_t(i)]);
    if (!m_batch) {
        // The inverse of order: for order {2, 0, 1}, old offset 2 goes to 0, offset 0 to 1 and
        // offset 1 to 2.
        std::vector<int> newPosition(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            newPosition[size_t(order[size_t(i)])] = i;
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &idx : from) {
            const int r = idx.row() + 1;
            // Persistent indexes inside the range follow their rows; those outside stay.
            if (r >= firstRow && r <= lastRow)
                to << index(firstRow + newPosition[size_t(r - firstRow)] - 1, idx.column());
            else
                to << idx;
        }
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    changed();
}

int SpreadModel::searchCol(int col, int afterRow, int lastRow, const QString &text, bool partial,
                           bool caseSensitive) const
{
    // Column 0 is allowed, so row header texts can be searched.
    if (col < 0 || col > maxCols())
        return -1;
    lastRow = lastRow <= 0 ? maxRows() : std::min(lastRow, maxRows());
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto matches = [&](const QString &value) {
        return partial ? value.contains(text, cs) : value.compare(text, cs) == 0;
    };
    // Starts after afterRow; -1 means no match.
    for (int r = std::max(afterRow + 1, 1); r <= lastRow; ++r) {
        const QString value = this->text(col, r);
        if (matches(value))
            return r;
        // Also tries the shown text, so "1,234.50" finds a stored 1234.5 formatted with two
        // decimals and separators.
        const QString shown = displayText(col, r);
        if (shown != value && matches(shown))
            return r;
    }
    return -1;
}

void SpreadModel::setBlock(int firstCol, int firstRow, const QList<QStringList> &rows)
{
    if (firstCol < 1 || firstRow < 1)
        return;
    int width = 0;
    for (const QStringList &r : rows)
        width = std::max(width, int(r.size()));
    // One batch for the whole block: views get one reset instead of a signal per cell.
    beginBatch();
    // The sheet grows to fit the block and never shrinks.
    setMaxRows(std::max(maxRows(), firstRow + int(rows.size()) - 1));
    setMaxCols(std::max(maxCols(), firstCol + width - 1));
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &values = rows.at(i);
        Row &row = m_rows[size_t(firstRow + i)];
        // Widened once per row, so storeText finds the cells already there.
        if (row.cells.size() < size_t(maxCols()) + 1)
            row.cells.resize(size_t(maxCols()) + 1);
        for (int j = 0; j < values.size(); ++j)
            storeText(firstCol + j, firstRow + i, values.at(j));
    }
    changed();
    endBatch();
}

void SpreadModel::beginAppend(int expectedRows)
{
    // Starts a batch that endAppend ends; appendRow, appendText and appendNumber are called
    // between them.
    beginBatch();
    m_rows.reserve(m_rows.size() + size_t(std::max(expectedRows, 0)));
    readAppendColumns();
}

void SpreadModel::readAppendColumns()
{
    // A new row has no attributes or formulas of its own: its cells take
    // the column's type (or the sheet's), read once here.
    m_append.assign(size_t(maxCols()) + 1, AppendColumn());
    for (int c = 1; c <= maxCols(); ++c) {
        const Attr &ca = m_attrs[m_cols[size_t(c)].attr];
        const Attr &sa = m_attrs[m_sheetAttr];
        AppendColumn &a = m_append[size_t(c)];
        // Column format first, then the sheet's, then the default.
        a.format = (ca.mask & FFormat) ? ca.format : (sa.mask & FFormat) ? sa.format : 0;
        a.numeric = numericType(m_formats[a.format].type);
        a.formula = bool(m_cols[size_t(c)].formula);
    }
}

int SpreadModel::appendRow()
{
    // Added with no insert signal: the reset from beginAppend's batch tells views.
    Row &row = m_rows.emplace_back();
    row.cells.resize(size_t(maxCols()) + 1);
    // Column count and cache size differ when columns changed since beginAppend; the cache is read
    // again.
    if (m_append.size() != row.cells.size())
        readAppendColumns();   // the columns changed since
    // The number of the new row, which is the last row.
    return maxRows();
}

void SpreadModel::appendText(int col, const QString &text)
{
    // Writes only to the last row, and does nothing before appendRow has added one.
    if (col < 1 || size_t(col) >= m_append.size() || maxRows() < 1)
        return;
    // As storeText, with the column's type read beforehand.
    const AppendColumn &a = m_append[size_t(col)];
    Cell &cell = cellRef(col, maxRows());
    double number = 0;
    if (a.numeric && readNumber(text, number) && keptWhole(number))
        cell.setWhole(number);
    else
        cell.setValue(coerce(m_formats[a.format], text));
    if (a.formula)
        cell.flags |= OwnValue;
}

void SpreadModel::appendNumber(int col, double value)
{
    if (col < 1 || size_t(col) >= m_append.size() || maxRows() < 1)
        return;
    const AppendColumn &a = m_append[size_t(col)];
    // Numbers that are not whole, or in a column that is not numeric, go in as plain text.
    if (!a.numeric || !keptWhole(value)) {
        appendText(col, SpreadFormula::plainNumber(value));
        return;
    }
    Cell &cell = cellRef(col, maxRows());
    cell.setWhole(value);
    if (a.formula)
        cell.flags |= OwnValue;
}

void SpreadModel::endAppend()
{
    // The cache is emptied, so appendText and appendNumber do nothing until the next beginAppend.
    m_append.clear();
    changed();
    endBatch();
}

// Takes ascending row numbers of the current sheet and puts a blank row before each; old+1 appends
// at the end, repeats insert several rows and a value out of order or out of range is left out.
// The sheet grows, and the new rows' numbers are returned.
QList<int> SpreadModel::insertRowsBefore(const QList<int> &rows)
{
    QList<int> placed;
    if (rows.isEmpty())
        return placed;
    keepRowsWithFormulas();
    const int old = maxRows();
    std::vector<Row> merged;
    merged.reserve(m_rows.size() + size_t(rows.size()));
    merged.push_back(std::move(m_rows[0]));
    qsizetype next = 0;
    // With 3 rows and {2, 2, 4}: row 1, two blanks (2 and 3), old rows 2 and 3 (now 4 and 5), then
    // a blank at 6, giving {2, 3, 6}.
    for (int r = 1; r <= old + 1; ++r) {
        for (; next < rows.size() && rows[next] <= r; ++next) {
            if (rows[next] < r)
                continue;   // not ascending: left out
            merged.emplace_back();
            placed << int(merged.size()) - 1;
        }
        if (r <= old)
            merged.push_back(std::move(m_rows[size_t(r)]));
    }
    if (!m_batch)
        beginResetModel();
    m_rows = std::move(merged);
    if (!m_batch)
        endResetModel();
    // From the last row up, each insertion moves only the references below it.
    const std::vector<SpreadFormula *> formulas = cellFormulas();
    // placed[i] - i is the i-th insertion's position in the old numbering; with {2, 3, 6} the
    // adjustments run at 4, then 2, then 2, each before the ones above it have moved.
    for (qsizetype i = placed.size() - 1; i >= 0; --i) {
        for (SpreadFormula *f : formulas)
            f->adjustForInsert(placed[i] - int(i), 1);
    }
    changed();
    return placed;
}

void SpreadModel::removeRows(const QList<int> &rows)
{
    const int old = maxRows();
    // Marks each row once, so repeated and out-of-range numbers are dropped.
    std::vector<char> gone(size_t(old) + 1, 0);
    QList<int> removed;
    for (int r : rows) {
        if (r >= 1 && r <= old && !gone[size_t(r)]) {
            gone[size_t(r)] = 1;
            removed << r;
        }
    }
    if (removed.isEmpty())
        return;
    std::sort(removed.begin(), removed.end());
    for (int r : removed)
        keepRow(r);
    keepRowsWithFormulas();
    if (!m_batch)
        beginResetModel();
    // Compacts in place, row by row; the header at index 0 stays put and the sheet shrinks.
    size_t to = 1;
    for (size_t from = 1; from < m_rows.size(); ++from) {
        if (gone[from])
            continue;
        if (to != from)
            m_rows[to] = std::move(m_rows[from]);
        ++to;
    }
    m_rows.resize(to);
    if (!m_batch)
        endResetModel();
    const std::vector<SpreadFormula *> formulas = cellFormulas();
    // From the highest row down, so each deletion is applied in the numbering it was given in: {2,
    // 5} deletes at 5 and then at 2.
    for (qsizetype i = removed.size() - 1; i >= 0; --i) {
        for (SpreadFormula *f : formulas)
            f->adjustForDelete(removed[i], 1);
    }
    changed();
}

std::vector<SpreadFormula *> SpreadModel::cellFormulas()
{
    // Own formulas only; the pointers hold until m_rows next changes.
    std::vector<SpreadFormula *> formulas;
    for (Row &r : m_rows) {
        for (CellFormula &f : r.formulas)
            formulas.push_back(f.formula.get());
    }
    return formulas;
}

// Moves references in own formulas only; column formulas are left unchanged.
void SpreadModel::adjustFormulasForInsert(int row, int count)
{
    for (Row &r : m_rows) {
        for (CellFormula &f : r.formulas)
            f.formula->adjustForInsert(row, count);
    }
}

void SpreadModel::adjustFormulasForDelete(int row, int count)
{
    for (Row &r : m_rows) {
        for (CellFormula &f : r.formulas)
            f.formula->adjustForDelete(row, count);
    }
}
