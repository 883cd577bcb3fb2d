#pragma once

class QWidget;
class SpreadGrid;

// The right-click menu at the mouse pointer: row height, font size (8 to
// 20, 0 for the defaults, kept in the window's settings file under the grid's
// name) and the reset of the window's settings file. The window's
// objectName() is its settings-file name.
void ShowGridMenu(QWidget *window, SpreadGrid *grid);
