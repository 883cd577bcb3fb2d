#pragma once

#include <QString>

// Reconnects a network client to the server's program folder. The server
// folder is a path (a share the system mounts). Returns the folder through
// which the server is reached now, or "" when it cannot be reached.
QString AutoConnectNTDrv(const QString &serverPath, const QString &password);
