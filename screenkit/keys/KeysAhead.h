#pragma once

// Keys typed ahead of a key that moves the keyboard: one rule for every
// window, so that what is typed straight after such a key reaches the box
// it went to as if typed there.
//
// An input method is asked about a key when the program reads it from the
// display, for the control that has the focus at that moment, and keeps
// what it composes from then on; the key's own text, without an input
// method, goes where the focus is when it is handled. A key that opens a
// dialog (F8, F6, Enter on a question) moves the focus only once the
// program has handled it and the window manager has activated the dialog,
// while the keys typed after it are read meanwhile: they would be composed
// for the window beneath (a syllable split where the focus moved, or
// doubled when the input method is told to finish it there), or, read where
// no input method was asked (a list, a question's button), arrive as Latin
// letters in the dialog's Hangul box.
//
// So a key read from the display while a key typed before it that may move
// the keyboard (Enter, Tab, Esc, Up, Down, a function key, a key with Ctrl
// or Alt) is still on its way or being handled is held, as read, and read
// again, in order, once the program is done with that key: its handling
// has returned with the focus in a shown, active window that no modal
// window blocks, or the key has opened a modal window that has the focus.
// Only then does the input method see the keys, for the box that has the
// focus. A function key composes nothing: one typed straight behind the
// key waited for, nothing held between (the same key pressed twice), goes
// on as read, and the rule for keys of a window a dialog blocks takes it
// (see KeyPresses.h). One held behind typed keys keeps its place; read
// again behind a key that opened a window, it was pressed for the window
// beneath: it is dropped when the program gets it.
// Keys are never held long: should the program not be done with the key
// in a moment (a window without a focus, a key an input method took), they
// are read again all the same; a key the rule drops is done with at once,
// so a row of them read again behind a key that opened a window does not
// keep the keys behind it waiting a moment each.
//
// A click is not held: a busy program may handle a click before keys typed
// ahead of it that it still holds. A key typed into a modal window before
// a click that the window is gone after (its button clicked: a box of
// unsaved work, a question) was typed into that window: it answers nothing
// in the window beneath, where it would otherwise land after the click (a
// line typed on into the box entered into the grid once the box has been
// clicked away). The X server's times of the key and the click tell which
// came first.
//
// Only on an X display (the keys are read again through the program's
// own connection); elsewhere nothing is held.

class QEvent;
class QObject;

// Sets the rule up, once, on the application reading an X display.
void InstallKeysAhead();

// Marks the delivery of one event by the application: a key the rule waits
// for is being handled while it lives; once it is gone the rule looks
// whether the program is done with that key.
class KeyAheadDelivery
{
public:
    KeyAheadDelivery(QObject *receiver, QEvent *event);
    ~KeyAheadDelivery();
    KeyAheadDelivery(const KeyAheadDelivery &) = delete;
    KeyAheadDelivery &operator=(const KeyAheadDelivery &) = delete;

    // The event is a function key the rule drops: it goes no further.
    bool dropped() const { return m_dropped; }

private:
    bool m_active = false;
    bool m_dropped = false;
    bool m_cause = false;
};
