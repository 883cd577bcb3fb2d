#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QFontMetricsF;

// The space a grid cell leaves left and right of its text on screen, in
// pixels (the grid line takes one more on the right).
inline constexpr int kCellTextMargin = 3;

// The side of a check cell's box, in pixels on screen, centred in its cell
// (smaller only in a cell too small for it); on paper as large, at 96
// pixels to the inch.
inline constexpr int kCheckBoxSide = 13;

// What a grid cell shows of its text in the width it has, on screen and on
// paper alike: the text itself when it fits, else, line by line, a row of
// '#' as wide as fits for a figure (a figure cut on one side would read as
// another figure), or the start of any other text ending in an ellipsis.
// Whole characters only: nothing is left for the cell's edge to cut in half.
// Widths are in the units of the metrics (pixels of the device measured).
QString FitCellText(const QString &text, const QFontMetricsF &metrics, qreal width, bool figure);

// What a grid cell cellWidth pixels wide shows of its text on screen in the
// font of the metrics: the text fitted into the room its margins leave. The
// grid draws it; the paper gives each column room for what it shows.
QString ShownCellText(const QString &text, const QFontMetricsF &metrics, int cellWidth, bool figure);

// The font in which a text is drawn whole within width: the font itself when
// the text fits, else the same font made smaller until it does (a total
// row's figure is read whole, never as "###"). metricsOf measures a font on
// the device the text is drawn on; width is in its units. A text of several
// lines fits by its widest line.
QFont WholeTextFont(const QString &text, const QFont &font, qreal width,
                    const std::function<QFontMetricsF(const QFont &)> &metricsOf);

// Whether a text reads as a figure: digits with thousands separators, a
// decimal point, a sign or a trailing percent.
bool IsFigureText(const QString &text);
// Whether a text is a caption with its figure, "[주문소계: 35,000]": in a
// total row it is read whole, as a total's own figure is.
bool IsCaptionedFigureText(const QString &text);
