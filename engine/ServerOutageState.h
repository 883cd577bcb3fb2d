#pragma once

// What the engine knows of the server's present outage: which of its
// causes the user has been told of, why the last attempt to open the
// connection again failed, and who hears that it is over.

#include "engine/DbEngine.h"

namespace DbEngine {

// One outage of the server, from the first failure it causes until a
// server connection opens again (openServer, reconnect), is told to the
// user once for each cause: the first failure of a cause claims the
// telling (true), every later one of the same outage and cause is quiet
// (false). The server gone away (ConnectionLost, Unreachable) is one cause;
// a server that is back but refuses the connection (WrongPassword,
// DatabaseMissing, NoEncryption) another each. claimOutageNotice() is the
// server gone away.
bool claimOutageNotice(Fault cause);
// Whether an outage has been told and no server connection has opened
// since.
bool outageTold();
// Why the last attempt to open the server connection again failed
// (reconnect): a cause the start-up tells in its own words
// (WrongPassword, DatabaseMissing, NoEncryption), Unreachable, or None when
// the last attempt worked or none was made.
Fault reconnectFault();
// Called (on the thread that opened it) when a server connection opens
// after an outage was told: the outage is over.
using OutageEndHook = void (*)();
void setOutageEndHook(OutageEndHook hook);

}
