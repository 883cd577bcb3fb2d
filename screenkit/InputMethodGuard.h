#pragma once

// Keeps an input method's composition in the box it was typed in.
//
// While a syllable is being composed (an input method's pre-edit) the box
// shows it, but it is not yet the box's text. A mouse press anywhere first
// commits it into the box it belongs to - before the press moves the focus
// or the cursor of a grid - so that leaving that box sees the whole text.
// The input method itself then finishes the composition it has been told
// to drop and sends the same syllable once more, by then to whichever box
// has the focus: that late copy is dropped, so the syllable is neither
// carried into the clicked box nor doubled. (What is committed after the
// window it was composed for has gone is dropped by the key rule, see
// KeyPresses.h.)
//
// A click made straight behind a burst of typing may be read while the input
// method is still answering the keys typed before it (it answers them one
// after another, on its own time). Such a click waits until every key read
// before it has come back from the input method (at most a second), then
// goes where it was made: the syllables of those keys are composed and
// committed in the box they were typed in, the click finishing the last one
// there, none carried into the box clicked.
//
// Installed once on the application by the program's start-up (and by the
// tests' main).
void InstallInputMethodGuard();

class QEvent;
class QObject;

// The rule above for an event about to be delivered to receiver, for the
// application object to call before Qt moves the focus for a click: true
// when it took the event (a click held, delivered later in its order).
bool HoldClickBehindTyping(QObject *receiver, QEvent *event);
