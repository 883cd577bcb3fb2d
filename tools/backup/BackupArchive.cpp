/*
 * Reads and writes the backup archive. The archive is a 10-byte header holding the magic, the
 * format version and the description length, then a compact JSON description, then the database
 * compressed by qCompress. parseFront is shared by read and readDescription: it checks the header
 * and the description and reports the payload offset. read then checks the payload's size prefix,
 * inflates it, and compares its length and SHA-256 with the description. write fills size and hash
 * from the bytes and writes through QSaveFile, so the target name only ever holds a committed
 * file.
 */
#include "tools/backup/BackupArchive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// parseFront refuses a file whose first four bytes differ from these as not a backup at all, which
// is a different message from damage.
constexpr char kMagic[4] = {'N', 'B', 'K', 'P'};
// 4 bytes of magic, 2 of version and 4 of description length. A description of n bytes therefore
// puts the payload at 10 + n, for example 310 for n = 300.
constexpr int kFixedHeader = 10;
// A description is a few hundred bytes; anything far larger is damage.
constexpr quint32 kMaxDescription = 64 * 1024;

QString notABackup()
{
    return u"누리빗 백업 파일이 아닙니다."_s;
}

QString damaged()
{
    return u"백업 파일이 손상되었습니다."_s;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Parses the fixed header and the description; on success pos is the
// offset of the payload.
bool parseFront(const QByteArray &bytes, BackupArchive::Description *description, qsizetype *pos,
                QString *error)
{
    // A file too short for the header, or with other leading bytes, gets the not-a-backup text.
    // Every later failure reports damage instead.
    if (bytes.size() < kFixedHeader || !bytes.startsWith(QByteArrayView(kMagic, 4))) {
        setError(error, notABackup());
        return false;
    }
    const auto *raw = reinterpret_cast<const uchar *>(bytes.constData());
    const quint16 version = qFromBigEndian<quint16>(raw + 4);
    // write never stores version 0, so 0 counts as damage. A version above kFormatVersion gets its
    // own text, because that file may be sound but newer.
    if (version == 0) {
        setError(error, damaged());
        return false;
    }
    if (version > BackupArchive::kFormatVersion) {
        setError(error, u"이 프로그램보다 새로운 형식의 백업 파일입니다."_s);
        return false;
    }
    const quint32 length = qFromBigEndian<quint32>(raw + 6);
    // A length of 300 in a 200-byte buffer gives 310 > 200 and is refused. This also holds for
    // readDescription's capped read when the file is shorter than the description claims.
    if (length == 0 || length > kMaxDescription || kFixedHeader + qsizetype(length) > bytes.size()) {
        setError(error, damaged());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.mid(kFixedHeader, length), &parseError);
    const QJsonObject o = doc.object();
    const QStringList textFields = {u"kind"_s, u"created"_s, u"database"_s, u"sha256"_s};
    // JSON numbers are checked with isDouble. The four text fields must be strings, while
    // "program" is written but never checked here.
    bool complete = parseError.error == QJsonParseError::NoError && doc.isObject()
                    && o.value(u"schemaVersion"_s).isDouble() && o.value(u"size"_s).isDouble();
    for (const QString &field : textFields)
        complete = complete && o.value(field).isString();
    if (!complete || o.value(u"size"_s).toDouble() < 0) {
        setError(error, damaged());
        return false;
    }
    description->kind = o.value(u"kind"_s).toString();
    description->created = o.value(u"created"_s).toString();
    description->database = o.value(u"database"_s).toString();
    description->schemaVersion = o.value(u"schemaVersion"_s).toInt();
    description->size = qint64(o.value(u"size"_s).toDouble());
    description->sha256 = o.value(u"sha256"_s).toString();
    // Only the two kinds of payload this program knows.
    const QJsonValue engine = o.value(u"engine"_s);
    // A missing engine means the SQLite file. The only other value accepted is kServerEngine, so a
    // non-string or unknown engine counts as damage.
    if (!engine.isUndefined() && engine.toString() != BackupArchive::kServerEngine) {
        setError(error, damaged());
        return false;
    }
    // An undefined value converts to an empty string, which isServerDump reads as the SQLite case.
    description->engine = engine.toString();
    *pos = kFixedHeader + length;
    return true;
}

}

QString BackupArchive::sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool BackupArchive::write(const QString &file, const QByteArray &database, Description description,
                          QString *error)
{
    // size and sha256 always come from the bytes here, overriding whatever the caller put in its
    // copy of description.
    description.size = database.size();
    description.sha256 = sha256Hex(database);
    QJsonObject o;
    o.insert(u"program"_s, u"누리빗"_s);
    o.insert(u"kind"_s, description.kind);
    o.insert(u"created"_s, description.created);
    o.insert(u"database"_s, description.database);
    o.insert(u"schemaVersion"_s, description.schemaVersion);
    o.insert(u"size"_s, double(description.size));
    o.insert(u"sha256"_s, description.sha256);
    // Only server dumps get an engine key, so SQLite backups keep the layout parseFront reads as
    // the file case.
    if (!description.engine.isEmpty())
        o.insert(u"engine"_s, description.engine);
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);

    QByteArray front(kFixedHeader, '\0');
    memcpy(front.data(), kMagic, 4);
    qToBigEndian<quint16>(kFormatVersion, front.data() + 4);
    qToBigEndian<quint32>(quint32(json.size()), front.data() + 6);
    // Compression level 6. An empty result aborts before any file is opened.
    const QByteArray payload = qCompress(database, 6);
    if (payload.isEmpty()) {
        setError(error, u"백업 자료를 압축하지 못했습니다."_s);
        return false;
    }

    // Written to a temporary file and renamed at the end, so that a full
    // disk or a crash never leaves half a backup under the final name.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, u"백업 파일을 만들 수 없습니다.\r\n"_s + file + u"\r\n"_s + out.errorString());
        return false;
    }
    // Individual write results go unchecked, because commit fails if any write failed and only
    // then is the file renamed into place.
    out.write(front);
    out.write(json);
    out.write(payload);
    if (!out.commit()) {
        setError(error, u"백업 파일을 쓰지 못했습니다.\r\n"_s + file + u"\r\n"_s + out.errorString());
        return false;
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool BackupArchive::read(const QString &file, Description *description, QByteArray *database,
                         QString *error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, u"백업 파일을 열 수 없습니다.\r\n"_s + file);
        return false;
    }
    const QByteArray bytes = in.readAll();
    Description d;
    qsizetype pos = 0;
    if (!parseFront(bytes, &d, &pos, error))
        return false;
    // qCompress puts the uncompressed size first; it must agree with the
    // description before anything is inflated, so that damage never makes
    // us allocate a size read from garbage.
    if (bytes.size() - pos < 4
        || qint64(qFromBigEndian<quint32>(bytes.constData() + pos)) != d.size) {
        setError(error, damaged());
        return false;
    }
    const QByteArray inflated = qUncompress(reinterpret_cast<const uchar *>(bytes.constData() + pos), bytes.size() - pos);
    // qUncompress gives an empty array on failure, which fails the length test whenever size is
    // nonzero. The hash then catches changed bytes of the right length. Outputs are set only after
    // both pass.
    if (inflated.size() != d.size || sha256Hex(inflated) != d.sha256) {
        setError(error, damaged());
        return false;
    }
    *description = d;
    *database = inflated;
    return true;
}

bool BackupArchive::readDescription(const QString &file, Description *description, QString *error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, u"백업 파일을 열 수 없습니다.\r\n"_s + file);
        return false;
    }
    // Reads at most the header plus the description cap, enough for any description parseFront
    // accepts. The payload is neither read nor checked, so a listed backup may still fail read.
    const QByteArray front = in.read(kFixedHeader + kMaxDescription);
    qsizetype pos = 0;
    return parseFront(front, description, &pos, error);
}
