#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QFontMetrics;
class QTableView;

// The space left and right of a cell's text, in pixels (the grid line takes
// one more on the right).
inline constexpr int kCellTextMargin = 3;

// Draws the cells of a grid: colours, fonts, check boxes, the grid lines,
// the active cell's frame and merged cells (a cell merged with the one above
// shows no text and no line between them; the text stands in the first cell
// of the run that is in view). The grid gives it the two settings of its
// own that the drawing needs. A text wider than its cell never loses its
// start to the cell's edge: a figure that does not fit shows as "###" (a
// right-aligned figure cut on the left would read as a smaller number), any
// other text ends in an ellipsis.
class SpreadDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SpreadDelegate(QTableView *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The back colour of selected cells.
    void setSelectionColor(const QColor &color) { m_selBack = color; }
    QColor selectionColor() const { return m_selBack; }
    // Whether the active cell is framed (not where clicks select whole rows).
    void setFrameActiveCell(bool frame) { m_frameActive = frame; }

    // What a cell shows of its text in width pixels of the font measured by
    // metrics: the text itself when it fits, else (line by line) a row of
    // '#' as wide as fits for a figure, or the text cut with an ellipsis.
    static QString fittedText(const QString &text, const QFontMetrics &metrics, int width, bool figure);
    // Whether a text reads as a figure: digits with thousands separators, a
    // decimal point, a sign or a trailing percent.
    static bool isFigureText(const QString &text);

private:
    QTableView *m_grid;
    QColor m_selBack = QColor(254, 254, 186);
    bool m_frameActive = true;
};
