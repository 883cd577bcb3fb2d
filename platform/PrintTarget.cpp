/*
 * Holds what every print target shares: its drawing state and current page, a registry of live
 * targets, the ways texts are measured, and the painting of one operation. draw() stamps an
 * operation with the current page and passes it to the subclass's output(). paint() is then used
 * by subclasses to put it on a device. Text for paper is measured on a 1200 dpi surface without
 * hinting, while textWidth and textHeight use the screen's logical dpi, so the two kinds of width
 * can differ for the same text.
 */
#include "platform/PrintTarget.h"

#include "platform/CellFit.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Each target adds itself when made and removes itself when destroyed, so exists() can tell
// whether a stored pointer still names a live target.
QSet<const PrintTarget *> &liveTargets()
{
    static QSet<const PrintTarget *> targets;
    return targets;
}

// Printed text is measured at a printer's resolution, where glyphs take
// their own widths (the screen's hinting widens or narrows them).
constexpr double kMeasureDpi = 1200;

const QImage &measuringSurface()
{
    static const QImage surface = [] {
        // A 1x1 image serves only as a measuring device: font metrics taken on it come out in its
        // dots, and 1200 / 0.0254 rounds to 47244 dots per metre.
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return surface;
}

double screenDpi()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    // With no screen, the 96 per inch of PrintOp's pixel units is used.
    return PrintTarget::kPixelsPerInch;
}

// The metrics of a font as a printer sets it.
QFontMetricsF printedMetrics(const QFont &font)
{
    QFont measured = font;
    measured.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(measured, &measuringSurface());
}

}

PrintTarget::PrintTarget()
{
    liveTargets().insert(this);
    // A new target starts at (0, 0) with the 9-point print font, as after any layout's reset.
    resetState();
}

PrintTarget::~PrintTarget()
{
    liveTargets().remove(this);
}

bool PrintTarget::exists(const PrintTarget *target)
{
    return target && liveTargets().contains(target);
}

void PrintTarget::resetState()
{
    printPos = QPointF(0, 0);
    printFont = textFont();
    printLineWidth = 1;
}

void PrintTarget::draw(PrintOp op)
{
    // The page comes from the target, so whatever page the caller set is replaced.
    op.page = m_page;
    output(op);
}

QFont PrintTarget::textFont(double pointSize, bool bold)
{
    QFont f(u"NanumGothicCoding"_s);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

double PrintTarget::textWidth(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text) / screenDpi();
}

double PrintTarget::measureText(const QString &text, const QFont &font) const
{
    return printedMetrics(font).horizontalAdvance(text) / kMeasureDpi;
}

double PrintTarget::textHeight(const QFont &font)
{
    return QFontMetricsF(font).height() / screenDpi();
}

QString PrintTarget::fitCellText(const QString &text, const QFont &font, double widthInches, bool figure)
{
    // The width goes to FitCellText in measuring-surface dots: 2 inches become 2400.
    return FitCellText(text, printedMetrics(font), widthInches * kMeasureDpi, figure);
}

QFont PrintTarget::wholeTextFont(const QString &text, const QFont &font, double widthInches)
{
    return WholeTextFont(text, font, widthInches * kMeasureDpi, [](const QFont &f) { return printedMetrics(f); });
}

double PrintTarget::cellTextWidth(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics = printedMetrics(font);
    qreal widest = 0;
    // A text of several lines takes the width of its widest line, not of the lines put together.
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest / kMeasureDpi;
}

void PrintTarget::paint(QPainter &painter, const PrintOp &op, double dpiX, double dpiY)
{
    const auto toDevice = [&](const QPointF &p) { return QPointF(p.x() * dpiX, p.y() * dpiY); };
    const auto rectToDevice = [&](const QRectF &r) {
        return QRectF(toDevice(r.topLeft()), QSizeF(r.width() * dpiX, r.height() * dpiY));
    };
    QPen pen(op.colour);
    // The line width is in 96ths of an inch, so 1 becomes 6.25 device dots at 600 dpi; a negative
    // width is set to 0.
    pen.setWidthF(std::max(0.0, op.lineWidth) * dpiX / kPixelsPerInch);
    pen.setCapStyle(Qt::FlatCap);

    // Saving and restoring keeps one operation's pen, font and clip from carrying into the next.
    painter.save();
    switch (op.kind) {
    case PrintOp::Text: {
        painter.setFont(op.font);
        painter.setPen(op.colour);
        const QRectF box = rectToDevice(op.rect);
        // An alignment of 0 means left and top.
        int flags = op.alignment ? op.alignment : int(Qt::AlignLeft | Qt::AlignTop);
        if (!op.clip)
            flags |= Qt::TextDontClip;
        else
            painter.setClipRect(box);
        // Text is always set on one line, and an unclipped text may run past its box.
        painter.drawText(box, flags | Qt::TextSingleLine, op.text);
        break;
    }
    case PrintOp::Line:
        painter.setPen(pen);
        painter.drawLine(toDevice(op.from), toDevice(op.to));
        break;
    case PrintOp::Box: {
        // Normalized so that a rectangle given with a negative width or height is still filled and
        // drawn.
        const QRectF box = rectToDevice(op.rect.normalized());
        if (op.fill.isValid())
            painter.fillRect(box, op.fill);
        // A box with a width of 0 or less gets only its fill and no border; the empty brush keeps
        // drawRect from filling it again.
        if (op.lineWidth > 0) {
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        break;
    }
    }
    painter.restore();
}
