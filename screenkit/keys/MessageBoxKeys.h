#pragma once

// The keys a message box takes, and when: one of the rules that decide
// where a key goes (with the presses of screenkit/keys/KeyPresses.h, the
// keys held ahead of screenkit/keys/KeysAhead.h and the keyboard given back
// by screenkit/keys/FocusReturn.h).

class QMessageBox;

// How long any warning box (MsgWarn, MsgError, a box with the warning icon)
// takes no key once it is on the screen with the keyboard (the active
// window): keys typed on before anyone could have read it do not close it.
// A question takes no letter or digit (its buttons' Y and N) for as long: a
// name typed on does not answer it. A box that says work was not saved
// takes no key at all: a click on its button closes it.
inline constexpr int kWarningReadMs = 400;

enum class MessageBoxKeyGuard {
    FirstMoment,   // a warning: every key
    ClickOnly,     // work not saved
    Letters,       // a question: the letters and digits of its buttons
};

// Guards box's keys by guard for as long as the box lives.
void GuardMessageBoxKeys(QMessageBox *box, MessageBoxKeyGuard guard);
