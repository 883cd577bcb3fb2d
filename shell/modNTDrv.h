#pragma once

#include <QString>

// Reaching the server's program folder from a network client. The server
// folder is either a path (a share the system keeps mounted) or an smb://
// address, which is mounted through the desktop's gio when it is not. The
// "drive" of a client is the local folder through which the server folder
// is reached.

// The folder that now reaches the server folder, or "" when it cannot be
// reached.
QString AutoConnectNTDrv(const QString &serverPath, const QString &password);

// Mounts an smb:// address with gio (no shell; the password is not passed on
// a command line). True when the desktop reported success.
bool AddNTDrv(const QString &drive, const QString &networkFolder, const QString &password,
              const QString &userName);

// Where gio puts a mounted smb:// address: /run/user/<uid>/gvfs/
// smb-share:server=<host>,share=<share>/<rest>. Empty for other addresses.
QString GvfsPathOf(const QString &smbAddress, uint uid);
