#pragma once

#include "platform/CellFit.h"

#include <QColor>
#include <QStyledItemDelegate>

class QTableView;

// Draws the cells of a grid: colours, fonts, check boxes, the grid lines,
// the active cell's frame and merged cells (a cell merged with the one above
// shows no text and no line between them; the text stands in the first cell
// of the run that is in view). The grid gives it the two settings of its
// own that the drawing needs. A text wider than its cell is fitted as on
// paper (FitCellText): a figure shows as "###", any other text ends in an
// ellipsis; but a figure of a total or subtotal row (GridCellRole::TotalRow)
// shows whole, in a font made smaller for it (WholeTextFont).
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

private:
    QTableView *m_grid;
    QColor m_selBack = QColor(254, 254, 186);
    bool m_frameActive = true;
};
