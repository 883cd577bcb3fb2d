#pragma once

#include "platform/PrintTarget.h"

#include <QList>
#include <QWidget>

// A white drawing surface that shows a printed page on screen. It keeps the
// operations drawn on it and paints them again whenever it is shown or
// uncovered, so the drawing survives other windows passing over it.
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

protected:
    void output(const PrintOp &op) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<PrintOp> m_ops;
    int m_shownPage = 1;
};
