#include "platform/SpreadPrinter.h"

#include "platform/CellFit.h"
#include "platform/GridCellRoles.h"
#include "platform/PrintTarget.h"
#include "platform/PrinterTarget.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

std::function<std::unique_ptr<SpreadPrinter>()> s_factory;

const QString kFontFamily = u"NanumGothic"_s;
constexpr double kCellPadding = 0.04;     // inches inside a cell's border
constexpr double kMinPointSize = 5.0;
const QColor kHeaderFill(0xE6, 0xE6, 0xE6);

QFont printFont(double pointSize, bool bold = false)
{
    QFont f(kFontFamily);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

struct Column {
    int index;            // model column
    double screenWidth;   // inches on screen, at 96 pixels to the inch
    double width;         // inches on paper
};

// What a grid puts on paper, read once from its model and laid out on the
// page's width.
struct Sheet {
    QList<Column> columns;
    QList<int> rows;           // model rows to print
    double pointSize = 9;
};

// A cell's text as one line of paper holds it.
QString paperText(const QModelIndex &index)
{
    QString s = index.data(Qt::DisplayRole).toString();
    s.replace(u'\n', u' ');
    return s;
}

bool isBold(const QModelIndex &index)
{
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() && font.value<QFont>().bold();
}

// A check cell's state (Qt::CheckStateRole); invalid for every other cell.
QVariant checkState(const QModelIndex &index)
{
    return index.data(Qt::CheckStateRole);
}

bool isChecked(const QModelIndex &index)
{
    const QVariant state = checkState(index);
    return state.isValid() && state.toInt() == Qt::Checked;
}

bool mergedAbove(const QModelIndex &index)
{
    return index.data(GridCellRole::Merge).toInt() & GridCellRole::MergedAbove;
}

// A figure of a total or subtotal row, also in its caption ("[주문소계:
// 35,000]"): shown whole on screen and on paper, in a smaller font where
// its column is too narrow for it.
bool wholeFigure(const QModelIndex &index, const QString &text)
{
    return (IsFigureText(text) || IsCaptionedFigureText(text)) && index.data(GridCellRole::TotalRow).toBool();
}

// A check box's side on paper, as on screen.
constexpr double kCheckSide = kCheckBoxSide / PrintTarget::kPixelsPerInch;

// What each column must hold on paper: every text as the screen shows it
// (whole, or cut with its mark), with whether it is printed bold. A text
// the screen shows whole is thus whole on paper, one it cuts keeps at least
// as much as the screen shows, and even a column too narrow for anything
// but the mark holds the mark. A total's figure, which the screen shows
// whole, asks for room for all of it.
// A column that shows check boxes holds at least a box.
struct ShownColumn {
    QSet<std::pair<QString, bool>> texts;
    bool checkBoxes = false;
};
using ShownTexts = QList<ShownColumn>;

ShownTexts shownTexts(const QTableView *grid, const QList<Column> &columns, const QList<int> &rows)
{
    const QAbstractItemModel *model = grid->model();
    const QHeaderView *header = grid->horizontalHeader();
    const int headerMargin = grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetricsF gridMetrics(grid->font(), grid->viewport());
    ShownTexts shown;
    for (const Column &col : columns) {
        ShownColumn column;
        QSet<std::pair<QString, bool>> &texts = column.texts;
        const int px = header->sectionSize(col.index);
        QFont headFont = header->font();
        const QVariant headFontData = model->headerData(col.index, Qt::Horizontal, Qt::FontRole);
        if (headFontData.isValid())
            headFont = headFontData.value<QFont>();
        const QString head = model->headerData(col.index, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!head.isEmpty())
            texts.insert({FitCellText(head, QFontMetricsF(headFont, header), px - 2 * headerMargin, false), true});
        // A column repeats its texts (days, names): each is measured once.
        QHash<QString, QString> inGridFont;
        for (const int r : rows) {
            const QModelIndex index = model->index(r, col.index);
            if (checkState(index).isValid())
                column.checkBoxes = true;
            const QString s = paperText(index);
            if (s.isEmpty())
                continue;
            const QVariant fontData = index.data(Qt::FontRole);
            QString onScreen;
            if (wholeFigure(index, s)) {
                onScreen = s;
            } else if (fontData.isValid()) {
                onScreen = ShownCellText(s, QFontMetricsF(fontData.value<QFont>(), grid->viewport()), px,
                                         IsFigureText(s));
            } else {
                auto known = inGridFont.find(s);
                if (known == inGridFont.end())
                    known = inGridFont.insert(s, ShownCellText(s, gridMetrics, px, IsFigureText(s)));
                onScreen = *known;
            }
            texts.insert({onScreen, isBold(index)});
        }
        shown << column;
    }
    return shown;
}

// The room (inches, without the cell's padding) each column's shown texts
// take on paper in the print font of pointSize.
QList<double> neededRoom(const ShownTexts &shown, double pointSize)
{
    const QFont plain = printFont(pointSize), bold = printFont(pointSize, true);
    QList<double> needed;
    for (const ShownColumn &column : shown) {
        double widest = column.checkBoxes ? kCheckSide : 0;
        for (const auto &[text, isBold] : column.texts)
            widest = std::max(widest, PrintTarget::cellTextWidth(text, isBold ? bold : plain));
        // A hair more, so that the text measured here is never taken for
        // wider than its room when it is fitted.
        needed << (widest > 0 ? widest + 1e-6 : 0);
    }
    return needed;
}

double sum(const QList<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// Lays the columns out on the page's printable width. The print font keeps
// the grid's size unless what the columns must hold is wider than the page;
// then it is made smaller until it fits (not below kMinPointSize). Each
// column gets at least the room its texts need; the rest of the width is
// shared in proportion to the columns' widths on screen, so that the table
// fills the page's width.
void layOut(Sheet &sheet, const QTableView *grid, double printableWidth)
{
    QList<Column> &columns = sheet.columns;
    if (columns.isEmpty())
        return;
    const ShownTexts shown = shownTexts(grid, columns, sheet.rows);
    const double padding = 2 * kCellPadding * columns.size();
    double points = sheet.pointSize;
    QList<double> needed = neededRoom(shown, points);
    // Text widths grow with the point size; a few steps take up the
    // rounding of the glyphs' advances.
    for (int step = 0; step < 6 && sum(needed) + padding > printableWidth && points > kMinPointSize; ++step) {
        const double room = printableWidth - padding;
        const double scale = room > 0 ? room / sum(needed) : 0;
        points = std::max(kMinPointSize, std::min(points * scale, points * 0.99));
        needed = neededRoom(shown, points);
    }
    sheet.pointSize = points;
    QList<double> least;
    for (const double n : std::as_const(needed))
        least << n + 2 * kCellPadding;

    const double total = sum(least);
    if (total >= printableWidth) {
        // Not even the smallest print font holds it all: every column in
        // proportion to its need, the texts fitted (and cut) in what is left.
        for (qsizetype i = 0; i < columns.size(); ++i)
            columns[i].width = least[i] * printableWidth / total;
        return;
    }
    // The widths on screen, scaled to the page; a column that would get less
    // than it needs gets what it needs, and the others share the rest.
    QList<bool> pinned(columns.size(), false);
    double scale = 0;
    for (bool changed = true; changed;) {
        changed = false;
        double fixed = 0, free = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (pinned[i])
                fixed += least[i];
            else
                free += columns[i].screenWidth;
        }
        if (free <= 0)
            break;
        scale = (printableWidth - fixed) / free;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (!pinned[i] && columns[i].screenWidth * scale < least[i]) {
                pinned[i] = true;
                changed = true;
            }
        }
    }
    double used = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        columns[i].width = pinned[i] ? least[i] : columns[i].screenWidth * scale;
        used += columns[i].width;
    }
    // Every column pinned: the width left over goes to them in proportion.
    if (used < printableWidth && used > 0 && std::all_of(pinned.begin(), pinned.end(), [](bool p) { return p; })) {
        for (Column &col : columns)
            col.width *= printableWidth / used;
    }
}

Sheet readSheet(const QTableView *grid, double printableWidth, int printedRows)
{
    Sheet sheet;
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return sheet;
    const int cols = model->columnCount();
    const int rows = printedRows < 0 ? model->rowCount() : std::min(printedRows, model->rowCount());

    for (int c = 0; c < cols; ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int px = grid->horizontalHeader()->sectionSize(c);
        if (px <= 0)
            continue;
        sheet.columns << Column{c, px / PrintTarget::kPixelsPerInch, 0};
    }

    // Rows after the last one holding any text or a ticked box (an entry
    // row, unused space) stay off the paper.
    int last = -1;
    for (int r = rows - 1; r >= 0 && last < 0; --r) {
        for (const Column &col : std::as_const(sheet.columns)) {
            const QModelIndex index = model->index(r, col.index);
            if (!index.data(Qt::DisplayRole).toString().trimmed().isEmpty() || isChecked(index)) {
                last = r;
                break;
            }
        }
    }
    for (int r = 0; r <= last; ++r) {
        if (!grid->isRowHidden(r))
            sheet.rows << r;
    }

    const double basePoints = grid->font().pointSizeF();
    sheet.pointSize = basePoints > 0 ? basePoints : 9;
    layOut(sheet, grid, printableWidth);
    return sheet;
}

int alignmentOf(const QVariant &value)
{
    int align = value.isValid() ? value.toInt() : 0;
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeft;
    align &= ~Qt::AlignVertical_Mask;
    return align | Qt::AlignVCenter;
}

void text(PrintTarget &target, const QRectF &box, const QString &s, const QFont &font, int align)
{
    PrintOp op;
    op.kind = PrintOp::Text;
    op.rect = box;
    op.text = s;
    op.font = font;
    op.alignment = align;
    target.draw(op);
}

// A cell's text as the grid shows it: fitted into the cell whole
// characters at a time ("###" for a figure, an ellipsis after a name), so
// that the cell's edge never cuts a glyph in half. Only where the page
// could not give a column room even for the mark is the mark cut at the
// cell, as the screen cuts it: nothing runs into the next cell. A total's
// figure (whole) is never cut: where the page could not give its column
// room for it, it is printed smaller.
void cellText(PrintTarget &target, const QRectF &cell, const QString &s, const QFont &font, int align,
              bool whole = false)
{
    const QRectF inside = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    PrintOp op;
    op.kind = PrintOp::Text;
    op.rect = inside;
    op.font = whole ? PrintTarget::wholeTextFont(s, font, inside.width()) : font;
    op.text = whole ? s : PrintTarget::fitCellText(s, font, inside.width(), IsFigureText(s));
    op.alignment = align;
    op.clip = PrintTarget::cellTextWidth(op.text, op.font) > inside.width();
    target.draw(op);
}

void box(PrintTarget &target, const QRectF &rect, const QColor &fill = QColor(), double lineWidth = 0.75)
{
    PrintOp op;
    op.kind = PrintOp::Box;
    op.rect = rect;
    op.lineWidth = lineWidth;
    op.fill = fill;
    target.draw(op);
}

void line(PrintTarget &target, const QPointF &from, const QPointF &to, double lineWidth)
{
    PrintOp op;
    op.kind = PrintOp::Line;
    op.from = from;
    op.to = to;
    op.lineWidth = lineWidth;
    target.draw(op);
}

// A check cell as the grid draws it: a box in the middle of the cell, as
// large as on screen (smaller only in a cell too small for it), with a tick
// in it when the cell is ticked.
void checkBox(PrintTarget &target, const QRectF &cell, bool checked)
{
    constexpr double pixel = 1 / PrintTarget::kPixelsPerInch;
    const double side = std::min(kCheckSide, std::min(cell.width(), cell.height()) - 2 * pixel);
    if (side <= 0)
        return;
    const QRectF square(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    box(target, square, QColor(), 1);
    if (!checked)
        return;
    const auto at = [&](double x, double y) { return square.topLeft() + QPointF(x * side, y * side); };
    line(target, at(0.22, 0.52), at(0.42, 0.74), 1.6);
    line(target, at(0.42, 0.74), at(0.80, 0.28), 1.6);
}

}

QMarginsF SpreadPrinter::marginsFor(double m1, double m2, double m3, double m4, int orientation)
{
    QSizeF page = QPageSize(QPageSize::A4).size(QPageSize::Inch);
    if (orientation == 2)
        page.transpose();
    const auto bound = [](double value, double limit) {
        if (!std::isfinite(value) || value < 0)
            return 0.0;
        return std::min(value, limit);
    };
    return QMarginsF(bound(m1, page.width() / 3), bound(m3, page.height() / 3),
                     bound(m2, page.width() / 3), bound(m4, page.height() / 3));
}

bool SpreadPrinter::PrintSpread(QTableView *grid, const QString &formName, const QString &title,
                                const QString &shopLine, const QString &subTitle, int orientation,
                                double m1, double m2, double m3, double m4, int printedRows)
{
    m_lastOutputFile.clear();
    if (!grid || !grid->model())
        return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(false);
    printer.setPageMargins(marginsFor(m1, m2, m3, m4, orientation), QPageLayout::Inch);

    PrinterTarget target(&printer);
    // The job and the file are called what the user prints.
    target.setDocumentName(title.trimmed().isEmpty() ? formName : title.trimmed());
    LayoutSpread(target, grid, title, shopLine, subTitle, printedRows);
    const bool ok = target.endDoc();
    m_lastOutputFile = target.outputFile();
    return ok;
}

int SpreadPrinter::LayoutSpread(PrintTarget &target, const QTableView *grid, const QString &title,
                                const QString &shopLine, const QString &subTitle, int printedRows)
{
    if (!grid || !grid->model())
        return 0;
    const QSizeF page = target.pageSize();
    const Sheet sheet = readSheet(grid, page.width(), printedRows);
    const QAbstractItemModel *model = grid->model();

    const QFont titleFont = printFont(16, true);
    const QFont lineFont = printFont(10);
    const QFont headFont = printFont(sheet.pointSize, true);
    const QFont cellFont = printFont(sheet.pointSize);

    const double titleHeight = PrintTarget::textHeight(titleFont) * 1.3;
    const double lineHeight = PrintTarget::textHeight(lineFont) * 1.3;
    const double rowHeight = PrintTarget::textHeight(cellFont) * 1.4;
    const double blockHeight = titleHeight + 2 * lineHeight + lineHeight * 0.5;
    const double footHeight = lineHeight;

    const double bodyHeight = page.height() - blockHeight - rowHeight - footHeight;
    const int rowsPerPage = std::max(1, int(std::floor(bodyHeight / rowHeight + 1e-9)));
    const int pages = std::max<int>(1, int((sheet.rows.size() + rowsPerPage - 1) / rowsPerPage));

    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            target.newPage();
        double y = 0;
        text(target, QRectF(0, y, page.width(), titleHeight), title, titleFont, Qt::AlignCenter);
        y += titleHeight;
        text(target, QRectF(0, y, page.width(), lineHeight), subTitle, lineFont, Qt::AlignCenter);
        y += lineHeight;
        text(target, QRectF(0, y, page.width(), lineHeight), shopLine, lineFont,
             Qt::AlignLeft | Qt::AlignVCenter);
        y += lineHeight * 1.5;

        // Column headers, on every page.
        double x = 0;
        for (const Column &col : sheet.columns) {
            const QRectF cell(x, y, col.width, rowHeight);
            box(target, cell, kHeaderFill);
            const QString head = model->headerData(col.index, Qt::Horizontal, Qt::DisplayRole).toString();
            cellText(target, cell, head, headFont, Qt::AlignCenter);
            x += col.width;
        }
        y += rowHeight;

        // A cell merged with the one printed just above it on the page
        // belongs to that cell's run: the run is one box, its text shown
        // once, in its first cell, as the grid shows it (a run carried over
        // from the page before shows its text again, as a run whose start is
        // scrolled out of view does).
        const qsizetype first = qsizetype(p) * rowsPerPage;
        const qsizetype last = std::min<qsizetype>(sheet.rows.size(), first + rowsPerPage);
        const auto continuesRun = [&](qsizetype i, int column) {
            return i > first && sheet.rows[i] == sheet.rows[i - 1] + 1
                   && mergedAbove(model->index(sheet.rows[i], column));
        };
        for (qsizetype i = first; i < last; ++i) {
            const int r = sheet.rows[i];
            x = 0;
            for (const Column &col : sheet.columns) {
                if (continuesRun(i, col.index)) {
                    x += col.width;
                    continue;
                }
                qsizetype runEnd = i + 1;
                while (runEnd < last && continuesRun(runEnd, col.index))
                    ++runEnd;
                box(target, QRectF(x, y, col.width, rowHeight * double(runEnd - i)));
                const QRectF cell(x, y, col.width, rowHeight);
                const QModelIndex index = model->index(r, col.index);
                const QVariant check = checkState(index);
                if (check.isValid())
                    checkBox(target, cell, check.toInt() == Qt::Checked);
                const QString s = paperText(index);
                if (!s.isEmpty()) {
                    QFont f = cellFont;
                    f.setBold(isBold(index));
                    cellText(target, cell, s, f, alignmentOf(index.data(Qt::TextAlignmentRole)),
                             wholeFigure(index, s));
                }
                x += col.width;
            }
            y += rowHeight;
        }

        text(target, QRectF(0, page.height() - footHeight, page.width(), footHeight),
             QString::number(p + 1) + u" / "_s + QString::number(pages), lineFont, Qt::AlignCenter);
    }
    return pages;
}

std::unique_ptr<SpreadPrinter> CreateSpreadPrinter()
{
    if (s_factory)
        return s_factory();
    return std::make_unique<SpreadPrinter>();
}

void SetSpreadPrinterFactory(std::function<std::unique_ptr<SpreadPrinter>()> factory)
{
    s_factory = std::move(factory);
}
