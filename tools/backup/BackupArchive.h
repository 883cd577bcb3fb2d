#pragma once

#include <QByteArray>
#include <QString>

// The backup file (".nbk"): one copy of the main database, compressed, with
// a small description in front. Layout, all numbers big-endian:
//
//   offset  size  content
//   0       4     "NBKP"
//   4       2     format version, 1
//   6       4     length n of the description
//   10      n     description: a UTF-8 JSON object
//                   "program"        "누리빗"
//                   "kind"           "hard", "server", "as" or "before-restore"
//                   "created"        "YYYY-MM-DD HH:MM:SS"
//                   "database"       file name of the database ("dbMain.db"),
//                                    or the server database's name
//                   "schemaVersion"  the database's "DBVer"
//                   "size"           bytes of the database
//                   "sha256"         hex SHA-256 of the database's bytes
//                   "engine"         "server" when the payload is a dump of
//                                    the shop's database on the server
//                                    (pg_dump's custom format); absent when
//                                    it is the SQLite file, as in every
//                                    backup made before there was a server
//   10 + n  rest  the database file compressed with zlib as qCompress writes
//                 it: 4 bytes uncompressed size, then the zlib stream
//
// A file is accepted only when every part of it checks out: the magic, the
// version, a description with every field, a payload that inflates to
// exactly "size" bytes whose SHA-256 is "sha256".
class BackupArchive
{
public:
    struct Description {
        QString kind;
        QString created;
        QString database;
        int schemaVersion = 0;
        qint64 size = 0;
        QString sha256;
        // kServerEngine for a server dump; empty for the SQLite file.
        QString engine;

        bool isServerDump() const { return engine == kServerEngine; }
    };

    static inline const QString kServerEngine = QStringLiteral("server");
    // A release that knows only database files reads a server dump's
    // description too, and refuses its payload when it checks it as a
    // database file.
    static constexpr quint16 kFormatVersion = 1;

    // Packs the database bytes into file, written whole or not at all.
    // description.size and .sha256 are filled from the bytes. False with a
    // text for the user in error.
    static bool write(const QString &file, const QByteArray &database, Description description,
                      QString *error);

    // Reads and checks a backup file. False with a text for the user in error.
    static bool read(const QString &file, Description *description, QByteArray *database,
                     QString *error);

    // Reads only the description (for listing backups). False when the file
    // is no backup file or its description is damaged.
    static bool readDescription(const QString &file, Description *description, QString *error);

    static QString sha256Hex(const QByteArray &bytes);
};
