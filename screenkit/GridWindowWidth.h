#pragma once

class QTableView;
class QWidget;

// Makes a window that can grow as wide as its grid needs to show every
// column whole (its row numbers, columns, frame and the room of a vertical
// scroll bar), as far as the screen it stands on has room; a window of fixed
// size, or one wide enough already, keeps its width. A column of figures
// cut at the window's edge reads as other figures ("25,0" for 25,000), so
// the screen's room is taken before a column is left to scrolling.
void WidenWindowToGrid(QWidget *window, QTableView *grid);
