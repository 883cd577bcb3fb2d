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
// Nothing typed acts on a window that a modal window blocks. Qt keeps the
// keys it reads from the display away from such a window, but an input
// method hands what is typed to the widget that had the focus when it was
// typed, past that check: the keys it does not take (sent back on their
// own time) and the text it composes (to the focus of the moment, which is
// still the window's until the window manager has activated the dialog).
// A name typed straight after a key that opens a dialog would then be
// written into the cell beneath the dialog, or a key pressed twice quickly
// open a second dialog over the first. So every key typed and every
// input-method text (composing or committed) for such a window goes to the
// modal window instead, to the control that has its focus - where the same
// keys go without an input method once the dialog is up - or, where that
// control takes no text, nowhere. A function key is dropped, never sent on:
// it was pressed for the window, whose dialog has keys of its own. A
// function key for a window that was closed (a dialog whose own key closed
// it) is dropped too. What an input method composed for a window is that
// window's to the end: a syllable it still commits after the window has
// gone (a question closed with Esc while a name was being composed for it)
// is dropped, never written into the window that has the focus then; that
// syllable alone: text committed with no composition before it, or after
// that syllable, goes to the focus as any text does. Keys
// the program sends itself (SpreadGrid::SendKey, keys a grid replays after
// a dialog) are not typed: they carry no key of the keyboard, and go where
// they are sent.
//
// The rule sees each event before anything else in the program does (no
// window's key preview, filter or shortcut acts on a key it takes): the
// application calls it first thing for every event it delivers (see
// ScreenApplication).

#include <QtGlobal>

#include <memory>

class QEvent;
class QKeyEvent;
class QObject;

// Sets the numbering of key presses up on the application, once: it sees
// every key event. Whoever acts on keys calls it before its first key.
void InstallKeyPresses();

// The rule above for an event about to be delivered to receiver: true when
// it took the event (sent it on to the modal window, or dropped it), which
// then goes no further.
bool TakeTypedForBlockedWindow(QObject *receiver, QEvent *event);

// A key typed with Alt (without Ctrl, which with Alt is AltGr on some
// keyboards) is a menu's or a button's key - 닫기(&C)'s Alt+C - never a
// letter typed: where no menu or button takes it, it types nothing into
// the box or cell with the cursor (a text box would otherwise take Alt+C
// as "c"). For such a key press, the same press without its text, to be
// delivered in its place; null for any other event. The application object
// delivers it after the rule above (ScreenApplication).
std::unique_ptr<QKeyEvent> WithoutAltText(const QEvent *event);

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
