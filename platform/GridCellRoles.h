#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

// What a grid's model tells those who draw its cells, on screen and on paper
// alike, beyond its texts (Qt::DisplayRole): a check cell answers
// Qt::CheckStateRole with its state (no other cell answers it) and is drawn
// as a box, ticked or not, in the middle of the cell; a cell of a column
// that merges equal neighbours answers GridCellRole::Merge; and a cell of a
// total or subtotal row answers GridCellRole::TotalRow.
namespace GridCellRole {

// int, MergeBits: the cell is drawn as one with its neighbour above or
// below. A run of merged cells shows its text once, in its first cell (the
// first one in view, or on the page), with no line between its cells.
inline constexpr int Merge = Qt::UserRole + 2;
enum MergeBits { MergedAbove = 1, MergedBelow = 2 };

// bool: the cell stands in a total or subtotal row, one with one of the
// labels below in one of its cells. Such a row's figures are read whole:
// one wider than its column is drawn in a smaller font (WholeTextFont),
// never as "###", which stays the rule for a line's own cells.
inline constexpr int TotalRow = Qt::UserRole + 10;

}

// The labels of a grid's total row and of its subtotal rows.
inline const QString kTotalLabel = QStringLiteral("[합 계]");
inline const QString kSubTotalLabel = QStringLiteral("[소 계]");
