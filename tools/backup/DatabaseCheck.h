#pragma once

#include <QString>

// Checks a database file before it is kept as a backup or put in place of
// the main database: the engine finds it sound, it is a database of this
// program at a schema version this program can open (an older one is
// upgraded at the next start), and, when asked, this installation's
// password opens it (else the program could not connect to it afterwards).
class DatabaseCheck
{
public:
    // True when everything holds; otherwise problem gets a text for the user.
    static bool inspect(const QString &file, bool checkPassword, int *schemaVersion, QString *problem);

    // Only the engine's own check (PRAGMA integrity_check).
    static bool isSound(const QString &file, QString *problem);
};
