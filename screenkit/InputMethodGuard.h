#pragma once

// Keeps an input method's composition in the box it was typed in.
//
// While a syllable is being composed (an input method's pre-edit) the box
// shows it, but it is not yet the box's text. A mouse press anywhere first
// commits it into the box it belongs to - before the press moves the focus
// or the cursor of a grid - so that leaving that box sees the whole text. (A
// click read while the input method is still answering keys typed before it
// comes once it has answered them, see KeysAhead.h: the composition is then
// the last syllable of those keys.)
// The input method itself then finishes the composition it has been told
// to drop and sends the same syllable once more, by then to whichever box
// has the focus: that late copy is dropped, so the syllable is neither
// carried into the clicked box nor doubled. (What is committed after the
// window it was composed for has gone is dropped by the key rule, see
// KeyPresses.h.)
//
// Installed once on the application by the program's start-up (and by the
// tests' main).
void InstallInputMethodGuard();
