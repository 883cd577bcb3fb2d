#include "platform/CellFit.h"

#include <QFontMetricsF>
#include <QList>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

bool IsFigureText(const QString &text)
{
    static const QRegularExpression figure(uR"(^\s*[-+]?(\d[\d,]*(\.\d*)?|\.\d+)%?\s*$)"_s);
    return figure.match(text).hasMatch();
}

bool IsCaptionedFigureText(const QString &text)
{
    static const QRegularExpression captioned(uR"(^\[[^\]:]*:\s*[-+]?\d[\d,]*(\.\d+)?\]$)"_s);
    return captioned.match(text).hasMatch();
}

QString FitCellText(const QString &text, const QFontMetricsF &metrics, qreal width, bool figure)
{
    if (text.contains(u'\n')) {
        QStringList lines = text.split(u'\n');
        for (QString &line : lines)
            line = FitCellText(line, metrics, width, figure);
        return lines.join(u'\n');
    }
    if (text.isEmpty() || metrics.horizontalAdvance(text) <= width)
        return text;
    if (figure) {
        const qreal mark = std::max<qreal>(1, metrics.horizontalAdvance(u'#'));
        QString marks(std::max(1, int(width / mark)), u'#');
        while (marks.size() > 1 && metrics.horizontalAdvance(marks) > width)
            marks.chop(1);
        return marks;
    }
    // The longest start, in whole characters, that fits with the mark, as
    // these metrics measure it: a cell as wide as what it showed shows it
    // again (so paper given the room of the screen's text shows as much).
    // Not even the mark fits: it is still the mark, never an empty cell.
    const QChar mark(0x2026);
    QList<qsizetype> ends;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary())
        ends << at;
    const auto fits = [&](qsizetype count) { return metrics.horizontalAdvance(text.left(count) + mark) <= width; };
    qsizetype low = 0, high = ends.size();   // the first `low` characters fit; more than `high` do not
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(ends[middle - 1]))
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low > 0 ? ends[low - 1] : 0) + mark;
}

QString ShownCellText(const QString &text, const QFontMetricsF &metrics, int cellWidth, bool figure)
{
    return FitCellText(text, metrics, cellWidth - 2 * kCellTextMargin, figure);
}

namespace {

qreal widestLine(const QString &text, const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}

QFont WholeTextFont(const QString &text, const QFont &font, qreal width,
                    const std::function<QFontMetricsF(const QFont &)> &metricsOf)
{
    const qreal needed = widestLine(text, metricsOf(font));
    if (text.isEmpty() || needed <= width || width <= 0)
        return font;
    // Advances grow with the size, a little unevenly where glyphs are set on
    // whole pixels: scaled to the room, then smaller step by step until it
    // fits.
    const bool inPoints = font.pointSizeF() > 0;
    const qreal own = inPoints ? font.pointSizeF() : qreal(font.pixelSize());
    constexpr qreal kSmallest = 1;
    QFont fitted = font;
    qreal size = std::max(kSmallest, own * width / needed);
    for (int step = 0; step < 200; ++step) {
        if (inPoints)
            fitted.setPointSizeF(size);
        else
            fitted.setPixelSize(std::max(1, int(size)));
        if (widestLine(text, metricsOf(fitted)) <= width || size <= kSmallest)
            break;
        size = std::max(kSmallest, size * 0.97);
    }
    return fitted;
}
