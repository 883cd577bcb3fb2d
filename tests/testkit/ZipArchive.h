/*
 * Loads the whole file into memory once, then parse() walks the zip central directory to map each
 * member name to its compression method, sizes and local header offset. member() returns to that
 * local header, skips its name and extra fields, and either returns the stored bytes or inflates
 * them with zlib. SpreadsheetStrings uses it to pull the text runs out of a spreadsheet's
 * shared-strings member.
 */
#pragma once

// Reads the members of a zip archive (what a spreadsheet file is), so a
// test can look inside an exported file.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <zlib.h>

class ZipArchive
{
public:
    explicit ZipArchive(const QString &file)
    {
        QFile f(file);
        // A missing or unreadable file leaves m_data empty, so parse() finds nothing and isValid()
        // stays false.
        if (f.open(QIODevice::ReadOnly))
            m_data = f.readAll();
        parse();
    }

    bool isValid() const { return m_valid; }
    QStringList names() const { return m_entries.keys(); }
    QByteArray member(const QString &name) const
    {
        if (!m_entries.contains(name))
            return {};
        const Entry e = m_entries.value(name);
        const qsizetype local = e.localOffset;
        if (local + 30 > m_data.size() || u32(local) != 0x04034b50)
            return {};
        // The local header's name and extra lengths can differ from the central directory's, so
        // the data start is computed from the local ones.
        const qsizetype start = local + 30 + u16(local + 26) + u16(local + 28);
        const QByteArray packed = m_data.mid(start, e.packedSize);
        if (e.method == 0)
            return packed;
        if (e.method != 8)
            return {};
        QByteArray out(e.size, '\0');
        z_stream z{};
        // Negative window bits make zlib read raw deflate data with no zlib header, as zip members
        // hold it; the output is sized from the recorded uncompressed size and must finish in one
        // call.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return {};
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
        z.avail_in = uInt(packed.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return rc == Z_STREAM_END ? out : QByteArray();
    }

private:
    struct Entry {
        int method = 0;
        qsizetype packedSize = 0;
        qsizetype size = 0;
        qsizetype localOffset = 0;
    };

    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(m_data.constData() + at); }
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_data.constData() + at); }

    void parse()
    {
        qsizetype end = -1;
        // Searching backwards from 22 bytes before the end finds the last end record; a file
        // shorter than 22 bytes skips the loop entirely.
        for (qsizetype i = m_data.size() - 22; i >= 0; --i) {
            if (u32(i) == 0x06054b50) {
                end = i;
                break;
            }
        }
        if (end < 0)
            return;
        const int count = u16(end + 10);
        qsizetype at = u32(end + 16);
        for (int n = 0; n < count; ++n) {
            if (at + 46 > m_data.size() || u32(at) != 0x02014b50)
                return;
            Entry e;
            e.method = u16(at + 10);
            e.packedSize = u32(at + 20);
            e.size = u32(at + 24);
            const int nameLen = u16(at + 28);
            e.localOffset = u32(at + 42);
            m_entries.insert(QString::fromUtf8(m_data.mid(at + 46, nameLen)), e);
            at += 46 + nameLen + u16(at + 30) + u16(at + 32);
        }
        // Set only after every directory entry has parsed, so an early return leaves the archive
        // invalid.
        m_valid = m_data.startsWith("PK") && !m_entries.isEmpty();
    }

    QByteArray m_data;
    QHash<QString, Entry> m_entries;
    bool m_valid = false;
};


// The shared strings of a spreadsheet file, in order: every text its cells hold.
inline QStringList SpreadsheetStrings(const QString &file)
{
    const ZipArchive zip(file);
    const QString xml = QString::fromUtf8(zip.member(QStringLiteral("xl/sharedStrings.xml")));
    QStringList out;
    qsizetype at = 0;
    // Each run is taken between the end of its opening tag and the next closing tag, with XML
    // entities left as they stand; a missing member gives an empty list.
    while ((at = xml.indexOf(QStringLiteral("<t"), at)) >= 0) {
        const qsizetype open = xml.indexOf(u'>', at);
        const qsizetype close = xml.indexOf(QStringLiteral("</t>"), open);
        if (open < 0 || close < 0)
            break;
        out << xml.mid(open + 1, close - open - 1);
        at = close;
    }
    return out;
}
