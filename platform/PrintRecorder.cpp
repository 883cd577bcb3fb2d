/*
 * Keeps each operation in the order drawn, with the page that draw() stamped on it, instead of
 * painting it. texts() and lines() split that list by kind, and texts() adds each text's position
 * as fractional cells of the text grid, with the 1e-6 rounding below. find() runs over texts(),
 * and clear() empties the list and restarts the page count and drawing state so that one recorder
 * can take several layouts.
 */
#include "platform/PrintRecorder.h"

#include "platform/TextPrintGrid.h"

#include <cmath>

namespace {

// Cell positions come from divisions by the text grid's lines and columns
// to the inch; drop the binary noise so that line 3 reads 3, not
// 2.9999999999999996.
double cell(double inches, double perInch)
{
    return std::round(inches * perInch * 1e6) / 1e6;
}

}

PrintRecorder::PrintRecorder(const QSizeF &pageInches)
    : m_pageSize(pageInches)
{
}

void PrintRecorder::newPage()
{
    // Only the counter moves, because draw() stamps each later operation with the new page.
    setCurrentPage(currentPage() + 1);
}

QList<PrintRecorder::RecordedText> PrintRecorder::texts() const
{
    QList<RecordedText> out;
    for (const PrintOp &op : m_ops) {
        if (op.kind != PrintOp::Text)
            continue;
        RecordedText t;
        t.text = op.text;
        t.line = cell(op.rect.top(), TextPrintGrid::kLinesPerInch);
        t.column = cell(op.rect.left(), TextPrintGrid::kColumnsPerInch);
        t.pointSize = op.font.pointSizeF();
        t.bold = op.font.bold();
        t.page = op.page;
        t.rect = op.rect;
        t.alignment = op.alignment;
        out << t;
    }
    return out;
}

PrintRecorder::RecordedText PrintRecorder::find(const QString &text) const
{
    const auto all = texts();
    for (const RecordedText &t : all) {
        if (t.text == text)
            return t;
    }
    // Page 0 marks "not found", since a RecordedText's page is 1 by default and every recorded
    // page starts at 1.
    RecordedText none;
    none.page = 0;
    return none;
}

QList<PrintOp> PrintRecorder::lines() const
{
    QList<PrintOp> out;
    for (const PrintOp &op : m_ops) {
        if (op.kind != PrintOp::Text)
            out << op;
    }
    return out;
}

void PrintRecorder::clear()
{
    m_ops.clear();
    // Back to page 1 and the start-of-layout state, as if newly made, so a second layout is
    // recorded from its own first page.
    setCurrentPage(1);
    resetState();
}
