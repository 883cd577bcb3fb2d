#pragma once

#include <QWidget>
#include <functional>

// Acts on the next modal window when it appears and is active: the action
// runs inside the window's own event loop (typically it types, clicks, and
// closes it). Call before the code that opens the window.
//
// No test waits forever on a window: the test fails, and the window is
// rejected, when no modal window appears within timeoutMs, when the window is
// still open closeWithinMs after the action ran, or when a modal window opens
// that no action was armed for (see InstallModalGuard).
void OnNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000, int closeWithinMs = 5000);

// Where a key typed into a modal window goes: the window's own focus widget,
// or the window itself.
QWidget *KeyTarget(QWidget *modal);

// Saves the next modal edit dialog with F2 as soon as it opens, noting into
// *shown the text of the box the cursor is in then (a failure when the
// cursor is not in a text box).
void SaveNextDialogNotingFocusedText(QString *shown);

// Watches for modal windows nobody armed an action for, and drops actions a
// test armed but never saw run when that test ends. TestMain installs it once.
void InstallModalGuard();

// Process events until the predicate holds or the time runs out.
bool WaitFor(const std::function<bool()> &predicate, int timeoutMs = 5000);
