/*
 * Keeps one file-wide layout, the target and the two offsets, that PrtStart sets. Every other call
 * reads the target through current(), which drops a target that no longer exists, so calls after
 * that do nothing. Line and column numbers become inches through kLinesPerInch and
 * kColumnsPerInch. Drawing is passed to the target as PrintOp records. Widths are measured on the
 * target, or with PrintTarget::textWidth when there is no target.
 */
#include "screenkit/modTextPrint.h"

#include "platform/PrintQueue.h"
#include "platform/PrintTarget.h"
#include "platform/PrinterTarget.h"
#include "platform/ProgramPrinter.h"
#include "platform/TextPrintGrid.h"

#include <QColor>
#include <QPrinter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using TextPrintGrid::kColumnsPerInch;
using TextPrintGrid::kLinesPerInch;

struct Layout {
    PrintTarget *target = nullptr;
    double colOffset = 0;
    double rowOffset = 0;
};

// The offsets stay in force until the next PrtStart.
Layout s_layout;

// The layout's target while it still exists.
PrintTarget *current()
{
    // A deleted target is cleared here, so later calls see nullptr and not a dangling pointer.
    if (s_layout.target && !PrintTarget::exists(s_layout.target))
        s_layout.target = nullptr;
    return s_layout.target;
}

double columnX(double col)
{
    // With 15 columns to the inch, column 30 and offset 1.5 give 31.5 / 15 = 2.1 inches.
    return (col + s_layout.colOffset) / kColumnsPerInch;
}

double lineY(double line)
{
    return (line + s_layout.rowOffset) / kLinesPerInch;
}

// A text's width in inches on the layout's target.
double inchesOf(const QString &text, const QFont &font)
{
    const PrintTarget *target = current();
    return target ? target->measureText(text, font) : PrintTarget::textWidth(text, font);
}

QColor fromRgbNumber(qint32 colour)
{
    const quint32 c = quint32(colour);
    // The low byte is red, the next byte green and the third blue, so 0x0000FF00 is pure green.
    // The top byte is ignored.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}

void PrtStart(PrintTarget *target, const QString &deviceName, double colOffset, double rowOffset,
              qint16 copies)
{
    // The offsets are stored even when a target is given.
    s_layout.colOffset = colOffset;
    s_layout.rowOffset = rowOffset;
    if (!target) {
        if (!deviceName.isEmpty())
            SelectPrinter(deviceName);
        // With an empty deviceName, the printer that the program's target already holds is used.
        PrinterTarget &printer = ProgramPrinterTarget();
        // Always set, so that copies asked for once do not carry over to the
        // next document.
        if (!printer.isActive())
            printer.printer()->setCopyCount(std::max<int>(1, copies));
        target = &printer;
    }
    s_layout.target = target;
    // Each start resets the target, so font, bold and position from the previous layout do not
    // carry over.
    target->resetState();
}

void PrtSetPos(double line, double col)
{
    PrintTarget *target = current();
    if (!target)
        return;
    // Because 0 means "keep", a coordinate of exactly 0 cannot be set through this call.
    if (line != 0)
        target->printPos.setY(lineY(line));
    if (col != 0)
        target->printPos.setX(columnX(col));
}

void PrtText(double line, double col, const QString &text, qint16 size, bool bold)
{
    PrintTarget *target = current();
    if (!target)
        return;
    if (line != 0 || col != 0)
        PrtSetPos(line, col);
    if (size != 0)
        PrtFontSize(size);
    // Bold is set on every call, so passing false turns off a bold left by an earlier text.
    target->printFont.setBold(bold);

    PrintOp op;
    op.kind = PrintOp::Text;
    op.rect = QRectF(target->printPos, QSizeF(0, 0));
    op.text = text;
    op.font = target->printFont;
    op.colour = Qt::black;
    target->draw(op);
    // The position moves by the measured width in inches, so a following PrtText at (0, 0)
    // continues straight after this text.
    target->printPos.rx() += target->measureText(text, target->printFont);
}

void PrtLine(double line1, double col1, double line2, double col2, qint16 width, qint32 colour,
             bool box)
{
    PrintTarget *target = current();
    if (!target)
        return;
    const QPointF p1(columnX(col1 + 0.5), lineY(line1 + 0.5));
    const QPointF p2(columnX(col2 + 0.5), lineY(line2 + 0.5));
    target->printLineWidth = width;

    PrintOp op;
    op.kind = box ? PrintOp::Box : PrintOp::Line;
    op.from = p1;
    op.to = p2;
    // Normalised, so a box comes out right whichever corner is given first.
    op.rect = QRectF(p1, p2).normalized();
    op.lineWidth = width;
    op.colour = fromRgbNumber(colour);
    target->draw(op);
}

double PrtTextColumns(const QString &text, qint16 size, bool bold)
{
    return inchesOf(text, PrintTarget::textFont(size, bold)) * kColumnsPerInch;
}

QStringList PrtFitRows(const QString &label, const QString &value, double col, double endCol, qint16 size,
                       bool bold)
{
    const QFont font = PrintTarget::textFont(size, bold);
    // The room is in inches. The 1e-9 keeps a text that fits exactly from failing on rounding.
    const double room = (endCol - col) / kColumnsPerInch;
    const auto fits = [&](const QString &text) { return inchesOf(text, font) <= room + 1e-9; };
    if (fits(label + value))
        return {label + value};

    const double blank = inchesOf(u" "_s, font);
    // The indent is the label's width in blanks, rounded. A label 4.4 blanks wide gets 4 blanks.
    const QString indent(blank > 0 ? qRound(inchesOf(label, font) / blank) : 0, u' ');
    QStringList rows;
    qsizetype pos = 0;
    while (pos < value.size()) {
        const QString head = rows.isEmpty() ? label : indent;
        // The most characters that fit after the head; at least one, so
        // that a row too narrow for any still moves on.
        qsizetype count = 0;
        // The slice grows one character at a time, and head plus slice is measured at each step.
        while (pos + count < value.size() && fits(head + value.mid(pos, count + 1)))
            ++count;
        if (count == 0)
            count = 1;
        qsizetype next = pos + count;
        // If the cut falls inside a word, it moves back to the last blank after pos. If there is
        // no such blank, the word is cut where it stands.
        if (next < value.size() && !value.at(next).isSpace()) {
            const qsizetype blankAt = value.lastIndexOf(u' ', next - 1);
            if (blankAt > pos)
                count = blankAt - pos, next = blankAt;
        }
        rows << head + value.mid(pos, count).trimmed();
        pos = next;
        // Blanks at the break are skipped, so the next row does not start with one.
        while (pos < value.size() && value.at(pos).isSpace())
            ++pos;
    }
    // An empty value whose label alone does not fit still gives the label as one row.
    if (rows.isEmpty())
        rows << label;
    return rows;
}

void PrtFontSize(qint16 size)
{
    PrintTarget *target = current();
    if (target && size >= 1)
        target->printFont.setPointSizeF(size);
}

bool SelectPrinter(const QString &name)
{
    // The printer named for the program's documents: the first step of the
    // one rule that decides each document's printer when it starts.
    if (!PrintQueue::printers().contains(name))
        return false;
    // Names not in the installed printer list return false above, and the program's printer is
    // left unchanged.
    ProgramPrinterTarget().setPrinterName(name);
    return true;
}

PrintTarget *PrtTarget()
{
    return current();
}
