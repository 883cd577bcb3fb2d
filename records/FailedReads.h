#pragma once

#include <QtGlobal>

// Whether a read failed while this watch was alive (on this thread). A
// caller that asked for a row and got none may say "not found" only when
// no read failed meanwhile: a failed read has been told already (or is
// part of an outage that was), and the row may well be there.
class FailedReads
{
public:
    FailedReads();
    bool any() const;
    // Counts a read that failed and was told (the recordset routine, a
    // row that could not be read).
    static void note();

private:
    quint64 m_start;
};
