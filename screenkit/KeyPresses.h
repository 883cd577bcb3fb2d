#pragma once

// Which press of a key a key event is: one rule for the whole program, for
// every window, grid and filter that acts on keys.
//
// Qt hands a key that a widget does not take on to its parents: the same
// event again at each of them. Whoever sees keys through a filter sees one
// press several times and must act on it once. A new press of the same key
// must count, though, and may look the same: Qt makes the events of keys
// that come one after another at the same address, and an input method
// (ibus) hands keys back without their time. What tells them apart is what
// lies between: a key passed up goes to a parent of the widget it was first
// delivered to, with no other key event of its kind between (only what a
// widget's own handling opened, see KeyPressHeld); a new press comes after
// the release of the one before, or, held down, to the widget with the
// focus again.
//
// A function key never reaches a window that a modal window blocks, nor one
// that was closed (other keys go on: a grid keeps what is typed ahead for
// after the dialog). Qt keeps the keys
// it reads from the display away from such a window, but an input method
// hands a key back to the widget that had the focus when it was typed, past
// that check: a key pressed twice in quick succession then reaches the
// window again while the dialog its first press opened is open, and would
// open a second one over it or act on the line a second time. Such a key is
// dropped, as Qt drops it without an input method; the dialog's own keys
// are the dialog's, and a dialog that its first key closed takes no second.

#include <QtGlobal>

class QKeyEvent;
class QObject;

// Sets the rule up on the application, once: it sees every key event, and
// drops those that go to a window a modal window blocks. Whoever acts on
// keys calls it before its first key.
void InstallKeyPresses();

// The number of the press that the key event (a press, its shortcut check
// or its release) at watched belongs to: the same for the event passed on
// from a widget to its parents, a new one for each new press. 0 when the key
// goes to a window that a modal window blocks or that was closed: it is
// nobody's key.
quint64 KeyPressNumber(QObject *watched, const QKeyEvent *event);

// Keeps the keys in hand while what one of them set off runs (a dialog with
// keys of its own, a question asked while an edit ends): once it is done,
// the key passed on to the parents is still the same press.
class KeyPressHeld
{
public:
    KeyPressHeld();
    ~KeyPressHeld();
    KeyPressHeld(const KeyPressHeld &) = delete;
    KeyPressHeld &operator=(const KeyPressHeld &) = delete;

private:
    struct State;
    State *m_state;
};
