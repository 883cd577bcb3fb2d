#pragma once

#include "platform/MsgBoxRouting.h"

#include <QSqlDatabase>
#include <QtGlobal>

// The one place that knows whether the records could not be read (on this
// thread): every read that failed and was told is noted here - the
// recordset routine (a query that could not be opened, or whose rows
// stopped coming part-way: never taken for the last row), a row that could
// not be read, a look-up, a picker's list, the report reader, the server
// found gone away. The quiet reads (QuietScalar, ExecSql) tell nothing and
// note nothing: they hand their failure to their caller, which fails its
// unit with it. A watch tells whether a read failed while it was alive. A
// caller that asked for a row and got none may say "not found" only when
// no read failed meanwhile: the row may well be there. No unit commits
// after a read on its connection failed (DbTransaction::failRead), and a
// write unit commits only when no read failed since it began (WriteUnit):
// a value that could not be read is never written as 0.
class FailedReads
{
public:
    FailedReads();
    bool any() const;
    // Counts a read that failed and was told (or is part of an outage that
    // was told).
    static void note();

private:
    quint64 m_start;
};
