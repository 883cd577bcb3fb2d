#pragma once

#include <QString>

class QTableView;
class QWidget;

// Per-window settings files: <program folder>/FormIni/<window name>.ini, one
// per window and workstation. A window remembers its placement there, and
// each of its grids its column widths, font size and row height. The window
// name is the window's objectName(), the grid name the grid's objectName()
// (grids of one control array share it).
//
// Section "FormPosition": "WindowState" (0 normal, 2 maximised), "Left",
// "Top", "Width", "Height" in twips (pixels x 15). Section <grid>_ColsWidth:
// one key per column number ("1", "2", ...) with its width in the grid's
// width unit. Section <grid>_General: "FontSize" and "RowHeight" as the user
// typed them in the grid menu. Numbers are written with "." and no thousands
// separator.

// The settings file of a window (whether or not it exists).
QString FormIniPath(const QString &formName);

// One value of a window's settings file; def when the file, section or key
// is missing.
QString ReadFormIni(const QString &formName, const QString &section, const QString &key,
                    const QString &def);

// Writes one value, creating the FormIni folder when it is missing. Other
// keys stay where they are. False when the file cannot be written.
bool WriteFormIni(const QString &formName, const QString &section, const QString &key,
                  const QString &value);

// Applies the window's stored placement (Left and Top always; Width, Height
// and WindowState unless positionOnly), then the stored layout of each of its
// grids with more than 2 columns. Without a file nothing changes. Call it
// while the window loads, after it has placed itself and set up its grids.
void LoadFormIni(QWidget *form, bool positionOnly);

// Applies one grid's stored column widths, font size and row height from the
// settings file at iniFile. Missing or non-numeric values change nothing; a
// stored 0 for the font size or row height leaves the defaults.
void LoadSpreadIni(QTableView *grid, const QString &iniFile);

// Stores the window's state and, unless it is maximised, its four edges.
// Nothing is written while the window is hidden or minimised. False only
// when the file could not be written.
bool SaveFormIni(QWidget *form);

// Stores the current width of column col (from 1) of the grid; nothing while
// the grid is hidden. False only when the file could not be written.
bool SaveSpreadColWidth(QWidget *form, QTableView *grid, int col);

// Stores a grid-menu value ("FontSize" or "RowHeight") for the grid; a write
// that fails is reported in the unexpected-error box.
void SaveSpreadIni_Gn(QWidget *form, QTableView *grid, const QString &key, const QString &value);

// Deletes the window's settings file when it exists; a file that cannot be
// deleted is reported in the unexpected-error box.
void DelFormIni(const QString &formName);

// The text in which settings files keep a number: "." as decimal point, no
// thousands separator, no exponent, no trailing zeros (1234.5, 15, -0.25).
QString FormIniNumber(double value);
