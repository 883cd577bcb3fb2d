#pragma once

#include "platform/PrintTarget.h"

#include <QList>
#include <QWidget>

// A white drawing surface that shows printed pages on screen, each page
// below the one before, a small gap apart. It keeps the operations drawn on
// it and paints them again whenever it is shown or uncovered, so the drawing
// survives other windows passing over it. It asks for as much room as the
// drawing of all its pages takes, so that inside a scroll area every part of
// it can be brought into view.
class PrintPreview : public QWidget, public PrintTarget
{
    Q_OBJECT

public:
    // The gap between two pages, in inches.
    static constexpr double kPageGap = 0.25;

    explicit PrintPreview(QWidget *parent = nullptr);

    QSizeF pageSize() const override;
    void newPage() override;
    // As the surface paints it, in its own metrics.
    double measureText(const QString &text, const QFont &font) const override;

    // Clears the surface and starts again on page 1.
    void clear();
    int pageCount() const { return currentPage(); }
    const QList<PrintOp> &ops() const { return m_ops; }
    // Where a page's top edge is shown, in inches from the surface's top:
    // the first at 0, each next one the gap below the drawing of the one
    // before.
    double pageTop(int page) const;

    // The room the drawing of every page takes, in pixels (at least 1 x 1).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void output(const PrintOp &op) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF extent(const PrintOp &op) const;
    // Right and bottom edge of a page's drawing, in inches from its own top.
    QPointF pageEnd(int page) const;

    QList<PrintOp> m_ops;
};
