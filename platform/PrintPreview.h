#pragma once

#include "platform/PrintTarget.h"

#include <QList>
#include <QWidget>

// A white drawing surface that shows a printed page on screen. It keeps the
// operations drawn on it and paints them again whenever it is shown or
// uncovered, so the drawing survives other windows passing over it. It asks
// for as much room as the shown page's drawing takes, so that inside a
// scroll area every part of it can be brought into view.
class PrintPreview : public QWidget, public PrintTarget
{
    Q_OBJECT

public:
    explicit PrintPreview(QWidget *parent = nullptr);

    QSizeF pageSize() const override;
    void newPage() override;

    // Clears the surface and starts again on page 1.
    void clear();
    // The page shown (1-based); pages after the first come from newPage().
    void showPage(int page);
    int shownPage() const { return m_shownPage; }
    int pageCount() const { return currentPage(); }
    const QList<PrintOp> &ops() const { return m_ops; }

    // The room the shown page's drawing takes, in pixels (at least 1 x 1).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void output(const PrintOp &op) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF extent(const PrintOp &op) const;

    QList<PrintOp> m_ops;
    int m_shownPage = 1;
};
