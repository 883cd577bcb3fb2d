#pragma once

#include <QString>

class QTableView;

// Exports a grid, its column headers first, to a spreadsheet file
// <program folder>/ExpExcel/Exp<yyMMdd_HHmmss>.XLS (sheet sheetName) with
// an export log Exp<yyMMdd_HHmmss>LOG.TXT beside it, then opens the file.
//
// An empty grid gets the no-data box; unless noQuestion, the user is asked
// first. The file holds one row per column-header row, then one per grid row
// down to the last row holding data, and one column per grid column (hidden
// ones too). Cells hold values, never formulas: a cell whose text is a
// number becomes a number (with the grid's separators and decimals as its
// format), any other its text. The grid itself is only read, so it looks
// exactly as before whatever happens; lockedList, which mattered when the
// export went through the grid's own cells, therefore changes nothing.
//
// True when the file was written.
bool ExportToExcelFile(QTableView *grid, const QString &sheetName, bool lockedList, bool noQuestion);
