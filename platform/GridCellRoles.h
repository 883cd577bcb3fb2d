#pragma once

#include <QtCore/qnamespace.h>

// What a grid's model tells those who draw its cells, on screen and on paper
// alike, beyond its texts (Qt::DisplayRole): a check cell answers
// Qt::CheckStateRole with its state (no other cell answers it) and is drawn
// as a box, ticked or not, in the middle of the cell; and a cell of a column
// that merges equal neighbours answers GridCellRole::Merge.
namespace GridCellRole {

// int, MergeBits: the cell is drawn as one with its neighbour above or
// below. A run of merged cells shows its text once, in its first cell (the
// first one in view, or on the page), with no line between its cells.
inline constexpr int Merge = Qt::UserRole + 2;
enum MergeBits { MergedAbove = 1, MergedBelow = 2 };

}
