#pragma once

// The grid of character cells that text print lays out on (the text print
// routines, the receipt's roll length, the recorder of tests): 15 columns
// and 6 lines to the inch. Written once, so that a receipt's paper is as
// long as the lines printed on it.
namespace TextPrintGrid {

inline constexpr double kColumnsPerInch = 15.0;
inline constexpr double kLinesPerInch = 6.0;

}
