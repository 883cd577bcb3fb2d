#include "platform/CellFit.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

bool IsFigureText(const QString &text)
{
    static const QRegularExpression figure(uR"(^\s*[-+]?(\d[\d,]*(\.\d*)?|\.\d+)%?\s*$)"_s);
    return figure.match(text).hasMatch();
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
    const QString cut = metrics.elidedText(text, Qt::ElideRight, std::max<qreal>(width, 0));
    // Not even the ellipsis fits: it is still the mark, never an empty cell.
    return cut.isEmpty() ? QString(QChar(0x2026)) : cut;
}
