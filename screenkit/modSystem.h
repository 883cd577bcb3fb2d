#pragma once

#include <QString>

class QWidget;

// Opening documents through the desktop and switching the keyboard between
// Hangul and Latin input.

// Input-method modes of a text box, in the numbering the windows' designs
// use (10 is Hangul input).
enum ImeMode : short {
    imeNoControl = 0,
    imeOn = 1,
    imeOff = 2,
    imeDisable = 3,
    imeAlphaFull = 7,
    imeAlpha = 8,
    imeHangulFull = 9,
    imeHangul = 10,
};

// Opens a document or web address with the desktop's handler ("Open"). The
// answer is not looked at: callers check beforehand that the file exists,
// and a document that cannot be opened is left to the desktop's own message.
// owner is the window the request comes from; the desktop shows its own
// messages, so it is not needed for them.
void ShellOpen(QWidget *owner, const QString &path);

// Asks for Hangul (true) or Latin (false) input in the control that has the
// focus in the active window. What the screen shows depends on the desktop's
// input method: we can only state our preference through the input hints.
void SetHangulMode(bool hangul);

// States the input-method preference of one widget. imeNoControl leaves the
// widget's hints alone; imeDisable turns input methods off for it.
void SetImeMode(QWidget *widget, short mode);
