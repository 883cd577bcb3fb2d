#pragma once

#include <QApplication>

// The wait cursor for as long as the object lives: the user sees that a
// slow step (a query, a file being written) is under way, and the pointer is
// back to normal however the step ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
