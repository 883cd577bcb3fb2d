#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class PrintTarget;

// Printed text laid out on a grid of character cells, 15 columns and 6 lines
// to the inch, in a fixed-width Korean font, with lines and boxes on the same
// grid. The same calls draw on the printer or on a preview surface, so one
// layout routine serves the on-screen preview and the printed page.
//
// A layout begins with PrtStart and lasts until the next one. Column c lies
// at (c + column offset) / 15 inch from the left edge of the printable area,
// line r at (r + row offset) / 6 inch from its top; both may be fractions.
// Font size, bold, line width and the current position stay on the target
// from one call to the next. The caller ends a printed document itself
// (ProgramPrinterTarget().endDoc()).

// Starts a layout. With no target the program's printer is used: a
// non-empty deviceName first selects that installed printer (SelectPrinter)
// and the printer prints `copies` copies (at least one). A given target is
// used as it is (deviceName and copies unused; the printer is untouched).
// The target starts with the print font at 9 points, black, at (0, 0).
void PrtStart(PrintTarget *target, const QString &deviceName, double colOffset, double rowOffset,
              qint16 copies);

// Moves the current position; a 0 keeps that coordinate where it is.
void PrtSetPos(double line, double col);

// Prints one text at (line, col) (a 0 keeps that coordinate), in `size`
// points when size is not 0 (it stays for later texts), bold or not (it
// stays too). The current position moves to the end of the text.
void PrtText(double line, double col, const QString &text, qint16 size, bool bold);

// A line between the middles of two character cells, or with box the
// outline of the rectangle they span; width in pixels, colour as a
// 0x00BBGGRR number.
void PrtLine(double line1, double col1, double line2, double col2, qint16 width, qint32 colour,
             bool box);

// The width of a text in columns, in `size` points (bold or not), as the
// current layout's target sets it: measured with the metrics of the device
// that prints it, so that texts placed apart stand apart on it (the
// screen's before the first PrtStart). Every width the text print works
// with is measured here.
double PrtTextColumns(const QString &text, qint16 size, bool bold);

// A labelled text cut into rows that each fit between column col and column
// endCol in `size` points (bold or not), measured as PrtTextColumns measures, to be printed one row below the
// other. Rows break after a blank where one falls, else between two
// characters; the label stays whole on the first row, and the rows after it
// begin with blanks as wide as the label, so that they stand under the
// value. A text that fits gives one row, label + value, as it stands.
QStringList PrtFitRows(const QString &label, const QString &value, double col, double endCol, qint16 size,
                       bool bold);

// Sets the font size of the following texts (sizes below 1 are ignored).
void PrtFontSize(qint16 size);

// Makes the installed printer whose device name equals name exactly the
// printer of the program's documents from now on (they go there in place of
// the shop's printer or the system's default); when none matches, nothing
// changes.
bool SelectPrinter(const QString &name);

// The target of the current layout (nullptr before the first PrtStart).
PrintTarget *PrtTarget();
