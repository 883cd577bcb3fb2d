#pragma once

#include "platform/PrintTarget.h"

#include <QList>

// A print target that keeps what was drawn instead of drawing it, so a test
// can check where each text stands. Positions are also given on the grid of
// character cells of the text print (15 columns and 6 lines to the inch).
class PrintRecorder : public PrintTarget
{
public:
    explicit PrintRecorder(const QSizeF &pageInches = QSizeF(8.27, 11.69));

    struct RecordedText {
        QString text;
        double line = 0;       // top edge / (1/6 inch)
        double column = 0;     // left edge / (1/15 inch)
        double pointSize = 0;
        bool bold = false;
        int page = 1;
        QRectF rect;           // inches
        int alignment = 0;
    };

    QSizeF pageSize() const override { return m_pageSize; }
    void newPage() override;

    const QList<PrintOp> &ops() const { return m_ops; }
    QList<RecordedText> texts() const;
    // The first recorded text equal to text; a text with page 0 when none is.
    RecordedText find(const QString &text) const;
    QList<PrintOp> lines() const;      // lines and boxes
    int pageCount() const { return currentPage(); }
    void clear();

protected:
    void output(const PrintOp &op) override { m_ops << op; }

private:
    QSizeF m_pageSize;
    QList<PrintOp> m_ops;
};
