#pragma once

// Writes refused through a connection while reads go on: blocked for good
// (a damaged database) or held until a check has ended.

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Lets nothing more be written through the connection (the engine refuses
// every write) because of reason; a write that is refused then reports
// reason instead of the engine's text. Used when the database has been
// found damaged. An empty reason lifts the block.
void BlockWrites(const QSqlDatabase &cn, const QString &reason);
QString WritesBlockedReason();

// Holds every write through the connection until what the writes wait for
// has ended (the check of a database file's pages): the engine refuses
// them meanwhile, so nothing reaches the file, and the first write unit or
// statement that meets the hold calls await, which waits and then lifts
// the hold (ReleaseWrites) or blocks the writes (BlockWrites). Reads go on
// beside it.
void HoldWrites(const QSqlDatabase &cn, std::function<void()> await);
bool WritesHeld(const QSqlDatabase &cn);
void ReleaseWrites(const QSqlDatabase &cn);
// Waits when writes through cn are held; true when they may go on.
bool AwaitWrites(const QSqlDatabase &cn);
