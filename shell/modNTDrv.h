#pragma once

#include <QString>

// Reaching the server's program folder from a network client, as clients
// were set up before the main database of a network installation moved to
// a database server. The main database file is never opened through a
// network or FUSE mount (its locks do not hold there), so nothing is
// mounted any more: a server folder is reachable only as a folder on a
// local file system.

// The folder that now reaches the server folder, or "" when it cannot be
// reached (an smb:// or other address, a missing folder, a folder on a
// network or FUSE file system).
QString AutoConnectNTDrv(const QString &serverPath, const QString &password);

// True when networkFolder is a folder on a local file system. Mounts
// nothing; the drive, password and user name are not used.
bool AddNTDrv(const QString &drive, const QString &networkFolder, const QString &password,
              const QString &userName);

// Whether a stored "네트웍경로" names a server folder (an absolute path or an
// address such as smb://host/share), as the client set-up before the
// database server stored it, rather than a server's network address.
bool IsServerFolderSetting(const QString &serverPath);

// What a client set up with a server folder is told: its network set-up
// must be made again.
QString ServerFolderSetupText(const QString &serverPath);
