#pragma once

// Keys typed ahead of a key that moves the keyboard: held, so that what is
// typed straight after such a key reaches the box it went to as if typed
// there; and the one rule for what a key may do in a window that came up
// under the typing (below: ONE RULE), for every window.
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
// or Alt, any key of a menu or list the program popped up - an item's
// letter or digit opens its window - and Space on a button) is still on
// its way or being handled is held, as read, and read again, in order,
// once the program is done with that key: its handling has returned with
// the focus in a shown, active window that no modal window blocks and
// whose code is not still answering something (see KeysWaitForWindow), or
// the key has opened a modal window that has the focus. Only then does the
// input method see the keys, for the box that has the focus.
//
// A window the key opened or brought to the front (a report from a menu's
// item, a dialog; see KeyOpensWindow) is the one the keys behind it were
// typed for: they wait until it has the keyboard for good, never going to
// the window beneath.
// A window manager may refuse the keyboard to a window it thinks the user
// did not ask for, leaving it beneath the window the key was typed in, or
// give the keyboard back to that window when the menu the key was typed
// into closes after the item's window took it; so once the key's handling
// is over (or the modal window it opened waits) and no menu is open, the
// program asks the window manager to activate the window as the user's own
// request, and the keys wait until it has done all it was asked until then
// (a round trip through it) and the window has the keyboard; asked again a
// while later should it not. A window that never gets the keyboard gets
// no keys, and the window beneath none either: they are dropped.
//
// A function key composes nothing: one typed straight behind the key
// waited for, nothing held between (the same key pressed twice), goes on
// as read, and the rule for keys of a window a dialog blocks takes it (see
// KeyPresses.h). What a held key may do where it arrives is the rule below
// (a key typed ahead of a window belongs to a run of typing that began
// before that window was there).
// Keys are never held long: should the program not be done with the key in
// a moment (a second to get it, an input method asked first; a second and
// a half after its handling or the window it opened; ten seconds while its
// handling runs on opening no window - a save and its notice of a moment,
// on a busy machine - for what is typed then is for what comes after it),
// they are read again all the same (but those of a window that never got
// the keyboard, as above); a key the rule drops is done with at once, so a
// row of them read again behind a key that opened a window does not keep
// the keys behind it waiting a moment each.
//
// A modal window that has the keyboard as it closes hands it to the window
// it blocked before it leaves the screen, so that what is typed as it goes
// (a word after the Enter that answered a question) reaches a window of
// the program, and is held there behind that key.
//
// A click read while the input method is still answering keys read before
// it is held. The input method answers keys one after another, on its own
// time, and writes what they compose into whichever box has the focus when
// its answer comes: a click the program handled first would carry the
// syllables of keys typed before it into the box clicked (a memo typed at
// machine speed and a click on the next line's memo at once: the memo split
// between the two, a syllable doubled). So the click waits, and all the
// mouse and the keyboard do after it with it, until the input method has
// answered every key before it - at most a second for each next answer and
// three in all - and is then read again where it was made, the keys typed
// after it behind it: the syllables of the keys before the click are
// composed in the box they were typed in, the click finishing the last one
// there (see InputMethodGuard.h), none carried into the box clicked.
// Otherwise a click is not held: a busy program may handle a click before
// keys typed ahead of it that it still holds. A key typed into a modal window before
// a click that the window is gone after (its button clicked: a box of
// unsaved work, a question) was typed into that window: it answers nothing
// in the window beneath, where it would otherwise land after the click (a
// line typed on into the box entered into the grid once the box has been
// clicked away). The X server's times of the key and the click tell which
// came first.

// ONE RULE for what a key may do in a window that came up under the
// typing. A run of typing is keys pressed one after another, each within
// kReadingMs of the key before it (the X server's times of the presses read
// from the display, modifiers aside; a key an input method hands back comes
// without its time, and is the last press of its code read); a pause of
// kReadingMs ends it. A
// window that comes up - every modal window (a question, a picker, a
// dialog, a message box) and every window a key opened (see
// KeyOpensWindow) - is readable kReadingMs after its first moment on the
// screen with the keyboard (that moment as the X server times it, asked of
// it as the window gets the keyboard). A key that acts or chooses reaches
// such a window only when the run of typing it belongs to began once the
// window was readable; otherwise it was typed by someone who had not seen
// the window - typed ahead of it, typed on straight behind such keys, or
// pressed in its first moment - and it is dropped, the window waiting for
// the user. Keys that act or choose: Enter, Tab, an arrow, Page Up or Down,
// a function key, a key with Ctrl, Alt or Meta, and a key that types (a
// letter, a digit, a blank) or erases where no box takes text (a
// question's Y and N, Space on a button); Left, Right, Home, End, Delete
// and Insert but in a text box, where they move the caret or edit. Esc
// chooses, answers and saves nothing in a picker or a dialog (it closes
// it as it was) and is excepted there; on a message box Esc is an answer
// (아니요, 취소, or the warning read) and counts as a key that acts. What
// types (letters, digits, a blank, Backspace) goes where the cursor is when
// a box takes text there (a name box, a picker's list typing into its find
// box), where it is seen. A press dropped drops its release too.

// How long a window takes to be read, and the pause that ends a run of
// typing: the one constant of the rule above.
inline constexpr int kReadingMs = 500;

// Only on an X display (the keys are read again through the program's
// own connection); elsewhere nothing is held.

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// Sets the rule up, once, on the application reading an X display.
void InstallKeysAhead();

// The key types text (a letter, a digit, a blank, ...): printable, without
// Ctrl, Alt or Meta.
bool KeyTypesText(const QKeyEvent &key);

// The program shows a window, or brings it to the front, for the user to
// work in (a window opened from a menu, or shown again): when a key being
// handled opened it, that window is the one the keys typed after the key
// were typed for (see above), and it comes up under the typing as a modal
// window does (the rule above). A modal window shown while a key is handled
// needs no word; a window shown beside the one that keeps the keyboard (a
// chart beside its options) gets none.
void KeyOpensWindow(QWidget *window);

// While it lives, the window's code is still answering a key or a click (a
// handler of an entry grid runs: a registration's end, a line being made):
// keys held behind a key whose handling has returned with the keyboard in
// that window wait for its end, so that they reach the cell it leaves the
// cursor on and the input method composes them there, the focus moving no
// more (a syllable composed as the focus moves is split or doubled).
class KeysWaitForWindow
{
public:
    explicit KeysWaitForWindow(const QWidget *window);
    ~KeysWaitForWindow();
    KeysWaitForWindow(const KeysWaitForWindow &) = delete;
    KeysWaitForWindow &operator=(const KeysWaitForWindow &) = delete;

private:
    const QWidget *m_window;
};

// Marks the delivery of one event by the application (in the program's own
// thread; those of other threads are none of the rule's): a key the rule waits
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
