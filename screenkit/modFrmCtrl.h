#pragma once

#include "screenkit/FocusKeys.h"

#include <QString>

class QLineEdit;
class QWidget;

// Focus and placement routines that the windows share: select-all on entry,
// a pop-up placed beside a control, Enter/Down/Up as focus moves
// (FocusKeys.h), the required-field check and bringing a window to the front.

// Where PlacePopupForm puts the pop-up against its anchor control.
enum PopupHorizontal : int {
    popupLeftEdges = 0,      // left edges aligned
    popupRightEdges = 1,     // right edges aligned
    popupCentreH = 2,        // centred on the control
};
enum PopupVertical : int {
    popupBelow = 3,          // top at the control's bottom edge
    popupAbove = 4,          // bottom at the control's top edge
    popupCentreV = 5,        // centred on the control
    popupSameTop = 6,        // top edges aligned
};

// Makes the box a password box that masks each character with "*", as the
// program always has, whatever dot the desktop style draws; the box keeps its
// own style sheet.
void MaskAsPassword(QLineEdit *box);

// Selects the whole text of the control that has the focus in the active
// window (caret at the start). Does nothing when there is none or it holds
// no text.
void SelectAllText();

// Moves the pop-up window beside the anchor control; offsets in twips. A mode
// outside the lists above puts that edge at 0.
void PlacePopupForm(QWidget *popup, QWidget *anchor, int horizontal, int vertical,
                    int dxTwips = 0, int dyTwips = 0);

// True when the control is empty (its text is empty, or "0" with
// zeroIsEmpty): the user is told which field is missing and the cursor goes
// there. False when the field holds something.
bool CheckRequired(QWidget *control, const QString &caption, bool zeroIsEmpty);

// Shows the window modeless, restores it when minimised and gives it the
// focus.
void ShowFormFront(QWidget *window);

// Shows the window modeless, restores it when minimised, raises and
// activates it; its focus stays on the control it had chosen.
void ShowFormRaised(QWidget *window);

// The text an input control holds: line edits (the text-box control's
// value), combo boxes, spin and date boxes, date boxes offering IDateBox,
// plain-text editors, or else the widget's "text" property.
QString ControlText(QWidget *control);

// Writes the text of an input control, by the same rules as ControlText.
// False when the control holds no text we can write.
bool SetControlText(QWidget *control, const QString &text);
