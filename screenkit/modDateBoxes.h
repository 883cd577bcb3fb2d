#pragma once

#include <QString>

class QWidget;

// The date pairs of the list and report windows and the calendar below a
// date box.
//
// A window with a from/to date pair names its two date boxes
// ControlArrayName("spDate", 0) and ControlArrayName("spDate", 1) and its
// chain check box "chkChain" (objectName). A date box is a one-cell grid
// (SpreadGrid, its cell 1,1), or any control whose text ControlText and
// SetControlText (modFrmCtrl.h) read and write: a line edit, or a control
// offering IDateBox or a "text" property.

// The objectName of element index of a control array: "spDate" and 0 give
// "spDate0".
QString ControlArrayName(const QString &name, int index);

// The text of a date box, and writing it.
QString DateBoxText(QWidget *box);
void SetDateBoxText(QWidget *box, const QString &text);

// With chkChain ticked, copies the text of date box index (0 or 1) into the
// other box of the pair; unticked, nothing. Another index shows "코딩누락".
void ChainDateBoxes(QWidget *window, short index);

// Opens the calendar just below the control, left edges aligned, starting at
// startText when that reads as a date. The picked date "YYYY-MM-DD"; after
// Escape the start text when it was a date, else the empty text.
QString ShowCalendar(const QString &startText, QWidget *control);
