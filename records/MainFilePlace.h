#pragma once

#include <QSqlDatabase>
#include <QString>

// Where the main database file may be opened for writing. The engine's file
// locks do not hold on a network or FUSE file system (a mounted share, an
// sshfs or gvfs folder): several programs writing there corrupt the file or
// lose committed units, and through gvfs the engine opens it read-only
// without a word. A file the engine can only read would fail at the first
// save. Both are refused before anything is read, with a text that tells the
// user why and what to do instead.
namespace MainFilePlace {

struct Refusal {
    QString title;
    QString text;
    bool isEmpty() const { return text.isEmpty(); }
};

// Why file (which may not exist yet: then only its folder counts) must not
// be opened for writing; empty when it may.
Refusal refusal(const QString &file);

// The refusal for a file the engine has opened read-only through cn; empty
// when it may write (or cn is not an SQLite connection).
Refusal openedReadOnly(const QSqlDatabase &cn, const QString &file);

// The refusal texts, for the places that tell them.
Refusal networkRefusal(const QString &file, const QString &fileSystem);
Refusal readOnlyRefusal(const QString &file);

}
