/*
 * Records each print operation in m_ops and paints them all again on every paint event, stacking
 * the pages vertically. Sizes are kept in inches and converted with the widget's logical DPI.
 * pageEnd finds how far a page's drawing reaches, pageTop adds up the pages above plus the gaps,
 * and sizeHint uses the same sums. output and clear call updateGeometry so a surrounding scroll
 * area picks up the new size.
 */
#include "platform/PrintPreview.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

PrintPreview::PrintPreview(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QSizeF PrintPreview::pageSize() const
{
    // The page is the widget's current size in inches, so it changes whenever the widget is
    // resized.
    return QSizeF(width() / double(logicalDpiX()), height() / double(logicalDpiY()));
}

void PrintPreview::newPage()
{
    setCurrentPage(currentPage() + 1);
}

double PrintPreview::measureText(const QString &text, const QFont &font) const
{
    return QFontMetricsF(font, this).horizontalAdvance(text) / logicalDpiX();
}

void PrintPreview::clear()
{
    m_ops.clear();
    setCurrentPage(1);
    updateGeometry();
    update();
}

void PrintPreview::output(const PrintOp &op)
{
    m_ops << op;
    updateGeometry();
    update();
}

// Where an operation draws, in inches: a text as wide as its letters.
QRectF PrintPreview::extent(const PrintOp &op) const
{
    switch (op.kind) {
    case PrintOp::Text: {
        QRectF box = op.rect.normalized();
        // A text reaches at least its measured width and the font's text height, so a zero-size
        // rect still counts: a text 2 inches wide in a 0-width rect extends 2 inches.
        box.setWidth(std::max(box.width(), measureText(op.text, op.font)));
        box.setHeight(std::max(box.height(), PrintTarget::textHeight(op.font)));
        return box;
    }
    case PrintOp::Line:
        return QRectF(op.from, op.to).normalized();
    case PrintOp::Box:
        return op.rect.normalized();
    }
    return {};
}

QPointF PrintPreview::pageEnd(int page) const
{
    double right = 0, bottom = 0;
    for (const PrintOp &op : m_ops) {
        if (op.page != page)
            continue;
        const QRectF box = extent(op);
        // Lines and boxes add their pen width, lineWidth pixels turned into inches by
        // kPixelsPerInch, so a thick edge is not cut off.
        const double pen = op.kind == PrintOp::Text ? 0 : op.lineWidth / kPixelsPerInch;
        right = std::max(right, box.right() + pen);
        bottom = std::max(bottom, box.bottom() + pen);
    }
    return {right, bottom};
}

double PrintPreview::pageTop(int page) const
{
    double top = 0;
    // Page 3's top, for example, is page 1's end, plus the gap, plus page 2's end, plus the gap.
    for (int p = 1; p < page; ++p)
        top += pageEnd(p).y() + kPageGap;
    return top;
}

QSize PrintPreview::sizeHint() const
{
    double right = 0, bottom = 0;
    for (int page = 1; page <= pageCount(); ++page) {
        const QPointF end = pageEnd(page);
        right = std::max(right, end.x());
        // The gap comes only between pages: two pages ending 10 and 8 inches down ask for 10 +
        // 0.25 + 8 = 18.25 inches.
        bottom = (page > 1 ? bottom + kPageGap : 0) + end.y();
    }
    return QSize(std::max(1, int(std::ceil(right * logicalDpiX()))), std::max(1, int(std::ceil(bottom * logicalDpiY()))));
}

void PrintPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int page = 1; page <= pageCount(); ++page) {
        painter.save();
        // Each page's operations are drawn relative to their own page top, shifted down to where
        // pageTop places that page.
        painter.translate(0, pageTop(page) * logicalDpiY());
        for (const PrintOp &op : std::as_const(m_ops)) {
            if (op.page == page)
                PrintTarget::paint(painter, op, logicalDpiX(), logicalDpiY());
        }
        painter.restore();
    }
}
