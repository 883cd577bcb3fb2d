#include "platform/SpreadPrinter.h"

#include "platform/CellFit.h"
#include "platform/PrintTarget.h"
#include "platform/PrinterTarget.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTableView>
#include <algorithm>
#include <cmath>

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
    int index;      // model column
    double width;   // inches on paper
};

// What a grid puts on paper, read once from its model.
struct Sheet {
    QList<Column> columns;
    QList<int> rows;           // model rows to print
    double pointSize = 9;
};

Sheet readSheet(const QTableView *grid, double printableWidth, int printedRows)
{
    Sheet sheet;
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return sheet;
    const int cols = model->columnCount();
    const int rows = printedRows < 0 ? model->rowCount() : std::min(printedRows, model->rowCount());

    double total = 0;
    for (int c = 0; c < cols; ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int px = grid->horizontalHeader()->sectionSize(c);
        if (px <= 0)
            continue;
        const double w = px / PrintTarget::kPixelsPerInch;
        sheet.columns << Column{c, w};
        total += w;
    }
    const double scale = total > printableWidth && total > 0 ? printableWidth / total : 1.0;
    for (Column &col : sheet.columns)
        col.width *= scale;
    double basePoints = grid->font().pointSizeF();
    if (basePoints <= 0)
        basePoints = 9;
    sheet.pointSize = std::max(kMinPointSize, basePoints * scale);

    // Rows after the last one holding any text (an entry row, unused space)
    // stay off the paper.
    int last = -1;
    for (int r = rows - 1; r >= 0 && last < 0; --r) {
        for (const Column &col : std::as_const(sheet.columns)) {
            if (!model->index(r, col.index).data(Qt::DisplayRole).toString().trimmed().isEmpty()) {
                last = r;
                break;
            }
        }
    }
    for (int r = 0; r <= last; ++r) {
        if (!grid->isRowHidden(r))
            sheet.rows << r;
    }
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
// that the cell's edge never cuts a glyph in half.
void cellText(PrintTarget &target, const QRectF &cell, const QString &s, const QFont &font, int align)
{
    const QRectF inside = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    text(target, inside, PrintTarget::fitCellText(s, font, inside.width(), IsFigureText(s)), font, align);
}

void box(PrintTarget &target, const QRectF &rect, const QColor &fill = QColor())
{
    PrintOp op;
    op.kind = PrintOp::Box;
    op.rect = rect;
    op.lineWidth = 0.75;
    op.fill = fill;
    target.draw(op);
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

        const qsizetype first = qsizetype(p) * rowsPerPage;
        const qsizetype last = std::min<qsizetype>(sheet.rows.size(), first + rowsPerPage);
        for (qsizetype i = first; i < last; ++i) {
            const int r = sheet.rows[i];
            x = 0;
            for (const Column &col : sheet.columns) {
                const QRectF cell(x, y, col.width, rowHeight);
                box(target, cell);
                const QModelIndex index = model->index(r, col.index);
                const QString s = index.data(Qt::DisplayRole).toString();
                if (!s.isEmpty()) {
                    QFont f = cellFont;
                    const QVariant cellFontData = index.data(Qt::FontRole);
                    if (cellFontData.isValid())
                        f.setBold(cellFontData.value<QFont>().bold());
                    cellText(target, cell, s, f, alignmentOf(index.data(Qt::TextAlignmentRole)));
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
