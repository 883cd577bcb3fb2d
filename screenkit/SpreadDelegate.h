#pragma once

#include <QStyledItemDelegate>

class SpreadGrid;

// The space left and right of a cell's text, in pixels (the grid line takes
// one more on the right).
inline constexpr int kCellTextMargin = 3;

// Draws the cells of a grid: colours, fonts, check boxes, the grid lines,
// the active cell's frame and merged cells (a cell merged with the one above
// shows no text and no line between them; the text stands in the first cell
// of the run that is in view).
class SpreadDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SpreadDelegate(SpreadGrid *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    SpreadGrid *m_grid;
};
