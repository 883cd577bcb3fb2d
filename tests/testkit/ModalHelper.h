#pragma once

#include <QWidget>
#include <functional>

// Acts on the next modal window when it appears: the action runs inside the
// window's own event loop (typically it types, clicks, and closes it).
// Call before the code that opens the window.
void OnNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);

// Process events until the predicate holds or the time runs out.
bool WaitFor(const std::function<bool()> &predicate, int timeoutMs = 5000);
