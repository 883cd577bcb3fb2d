#pragma once

// The keys that move the focus like Tab, which the boxes and the windows
// share.

// Enter (Qt::Key_Return, Qt::Key_Enter) or Down queue a Tab to the control
// that has the focus when it is delivered; Up queues Shift+Tab. Other keys do
// nothing. The move happens after the caller's handler has returned.
void MoveFocusByKey(int key);
