/*
 * Paints every cell by hand in four layers: the background (m_selBack when the cell is selected),
 * then either a check box or the fitted text, then the right and bottom grid lines, then the
 * active cell's frame. It reads each cell's settings from the model's roles, and scroll position
 * and focus from m_grid.
 */
#include "screenkit/SpreadDelegate.h"

#include "screenkit/SpreadModel.h"

#include "platform/CellFit.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

namespace {
const QColor kGridLine(192, 192, 192);
}

SpreadDelegate::SpreadDelegate(QTableView *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void SpreadDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QRect r = opt.rect;
    const bool selected = opt.state & QStyle::State_Selected;
    // The merge flags decide whether this cell shows its text and draws its bottom line.
    const int merge = index.data(GridCellRole::Merge).toInt();
    const auto type = SpreadCellType(index.data(SpreadModel::TypeRole).toInt());

    painter->save();
    const QColor back = selected ? m_selBack : index.data(Qt::BackgroundRole).value<QColor>();
    painter->fillRect(r, back);

    // A cell merged with the one above shows its text only when the cell
    // above is scrolled out of view.
    bool showText = true;
    if (merge & GridCellRole::MergedAbove) {
        const int above = index.row() - 1;
        const int y = m_grid->rowViewportPosition(above);
        // Example: the row above starts at y = -20 and is 20 high, so -20 + 20 = 0 <= 0; it is
        // fully out of view above, and this cell shows the text.
        showText = y + m_grid->rowHeight(above) <= 0;
    }

    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        QStyleOptionButton box;
        // The box side is kCheckBoxSide, but no more than 2 less than the cell's smaller side; a
        // cell 10 high gets a box of at most 8, centred in the cell.
        const int size = std::min(kCheckBoxSide, std::min(r.width(), r.height()) - 2);
        box.rect = QRect(r.center().x() - size / 2, r.center().y() - size / 2, size, size);
        box.state = QStyle::State_Enabled | (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
    } else if (showText && !opt.text.isEmpty()) {
        painter->setClipRect(r);
        const QVariant fore = index.data(Qt::ForegroundRole);
        painter->setPen(fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
        const QRect textRect = r.adjusted(kCellTextMargin, 1, -kCellTextMargin, -1);
        // A figure is fitted as "###" by ShownCellText, not cut with an ellipsis.
        const bool figure = type == SpreadCellType::Number || type == SpreadCellType::Currency
                            || IsFigureText(opt.text);
        const QPaintDevice *device = painter->device();
        const auto metricsOf = [device](const QFont &font) { return QFontMetricsF(font, device); };
        QFont font = opt.font;
        QString shown = ShownCellText(opt.text, metricsOf(font), r.width(), figure);
        // A total's figure is read whole, also in its caption ("[주문소계:
        // 35,000]"): smaller where it does not fit.
        if ((figure || IsCaptionedFigureText(opt.text)) && shown != opt.text
            && index.data(GridCellRole::TotalRow).toBool()) {
            font = WholeTextFont(opt.text, font, textRect.width(), metricsOf);
            shown = opt.text;
        }
        painter->setFont(font);
        painter->drawText(textRect, int(opt.displayAlignment), shown);
        painter->setClipping(false);
    }

    painter->setPen(kGridLine);
    painter->drawLine(r.topRight(), r.bottomRight());
    // With no line between cells merged downward, the run reads as one cell.
    if (!(merge & GridCellRole::MergedBelow))
        painter->drawLine(r.bottomLeft(), r.bottomRight());

    // With focus the frame is 2 pixels wide and black; without focus it is 1 pixel wide and grey.
    if (index == m_grid->currentIndex() && m_frameActive) {
        QPen pen(m_grid->hasFocus() ? QColor(0, 0, 0) : QColor(96, 96, 96));
        pen.setWidth(m_grid->hasFocus() ? 2 : 1);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    // Gives back the pen, brush, font and clip set for this cell.
    painter->restore();
}
