#pragma once

// The keys a message box takes: one of the rules that decide where a key
// goes (with the presses of screenkit/keys/KeyPresses.h, the keys held
// ahead and the one rule for a window that came up under the typing of
// screenkit/keys/KeysAhead.h, and the keyboard given back by
// screenkit/keys/FocusReturn.h).
//
// A message box is a modal window: a key of a run of typing that began
// before the box could be read answers nothing in it (KeysAhead.h), Esc
// included, which answers a box (아니요, 취소, or the warning read). A box
// that says work was not saved takes no key at all, however long it has
// been up: a click on its button closes it.

class QMessageBox;

// The box takes no key while it lives: a click on its button closes it.
void TakeNoKeyOnBox(QMessageBox *box);
