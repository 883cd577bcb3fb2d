#pragma once

// The release of statements whose server session has ended.

#include <QSqlQuery>

namespace DbEngine {

// While one lives on a thread, statements released there belong to a
// session that has ended or is ending (the connection closed, cut or
// opened again): the server dropped what they prepared with the session,
// so the driver's release of each (DEALLOCATE) fails, and the driver's
// warning of that failure ("Unable to free statement: ...") is not
// written. The outage itself is told to the user once, in the program's
// words; every other message passes as before.
class EndedSessionRelease
{
public:
    EndedSessionRelease();
    ~EndedSessionRelease();
    EndedSessionRelease(const EndedSessionRelease &) = delete;
    EndedSessionRelease &operator=(const EndedSessionRelease &) = delete;
};

// Whether the server session a statement was prepared in (sessionOf at
// the time) is over: its connection closed, or open on another session
// since. False for a SQLite statement.
bool sessionEnded(const QSqlQuery &query, quint64 session);

}
