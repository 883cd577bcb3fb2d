/*
 * Reads and writes profile files by loading the whole file into ProfileLines, finding the
 * "[section]" line and then a key line inside that section's span, and, for a write, changing or
 * inserting one line before saving the whole list back. Section and key names match
 * case-insensitively and without their surrounding blanks. A read returns def on any failure. A
 * write refuses names or values that would split a line or read back as another kind of line, and
 * refuses to replace a file that exists but cannot be read.
 */
#include "platform/ProfileString.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// One file held as its lines, so that a write changes only the line it must.
struct ProfileLines {
    QStringList lines;

    bool load(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QString text = QString::fromUtf8(f.readAll());
        // A leading byte-order mark is dropped so that it does not become part of the first line's
        // name.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // CRLF is folded before lone CR, so "a\r\nb" gives two lines rather than three with an
        // empty one between them.
        text.replace(u"\r\n"_s, u"\n"_s);
        text.replace(u'\r', u'\n');
        lines = text.split(u'\n');
        // Drops the empty entry that split leaves after a final newline; save writes a newline
        // after every line, so a load and save keeps the line count.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return true;
    }

    bool save(const QString &file) const
    {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the old file unchanged.
        QSaveFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        QByteArray data;
        for (const QString &line : lines) {
            data += line.toUtf8();
            data += '\n';
        }
        if (f.write(data) != data.size())
            return false;
        return f.commit();
    }

    // The section named by a "[name]" line, or a null string.
    static QString sectionOf(const QString &line)
    {
        const QString t = line.trimmed();
        if (!t.startsWith(u'['))
            return QString();
        const qsizetype close = t.indexOf(u']');
        if (close < 0)
            return QString();
        const QString name = t.mid(1, close - 1).trimmed();
        // An empty header "[]" yields an empty but non-null name, because callers use isNull to
        // tell header lines from other lines.
        return name.isNull() ? u""_s : name;
    }

    // Splits at the first "=", so a value may itself contain "="; blank lines, ";" comments and
    // header lines are never keys.
    static bool keyOf(const QString &line, QString *key, QString *value)
    {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
            return false;
        const qsizetype eq = t.indexOf(u'=');
        if (eq < 0)
            return false;
        *key = t.left(eq).trimmed();
        if (value) {
            QString v = t.mid(eq + 1).trimmed();
            // Quotes are stripped only when both ends carry the same mark: "'x'" gives x, while
            // "'x\"" and a lone quote stay as they are.
            if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            *value = v;
        }
        return true;
    }

    static bool sameName(const QString &a, const QString &b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // Index of the "[section]" line, or -1.
    qsizetype findSection(const QString &section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString name = sectionOf(lines[i]);
            if (!name.isNull() && sameName(name, section))
                return i;
        }
        return -1;
    }

    // One past the last line that belongs to the section starting at head.
    qsizetype sectionEnd(qsizetype head) const
    {
        qsizetype i = head + 1;
        // The section runs until the next line that parses as a header, so its blank and comment
        // lines belong to it.
        while (i < lines.size() && sectionOf(lines[i]).isNull())
            ++i;
        return i;
    }

    // Returns the first matching key line, so a later duplicate in the same section is never read
    // or rewritten.
    qsizetype findKey(qsizetype head, const QString &key, QString *value) const
    {
        const qsizetype end = sectionEnd(head);
        for (qsizetype i = head + 1; i < end; ++i) {
            QString name;
            if (keyOf(lines[i], &name, value) && sameName(name, key))
                return i;
        }
        return -1;
    }
};

bool breaksLine(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

}

QString ReadProfileString(const QString &file, const QString &section, const QString &key,
                          const QString &def)
{
    ProfileLines p;
    if (!p.load(file))
        return def;
    // Trimmed here because sectionOf and keyOf compare trimmed names.
    const qsizetype head = p.findSection(section.trimmed());
    if (head < 0)
        return def;
    QString value;
    if (p.findKey(head, key.trimmed(), &value) < 0)
        return def;
    return value;
}

bool WriteProfileString(const QString &file, const QString &section, const QString &key,
                        const QString &value)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    // These checks keep the written "k=value" line parsing back to the same section and key; for
    // example, a key starting with ";" would read as a comment.
    if (s.isEmpty() || k.isEmpty() || breaksLine(s) || breaksLine(k) || breaksLine(value)
        || s.contains(u']') || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';'))
        return false;

    ProfileLines p;
    // A missing file starts as an empty list and is created by the save.
    if (QFile::exists(file) && !p.load(file))
        return false;   // never replace a file we could not read
    const QString line = k + u'=' + value;
    const qsizetype head = p.findSection(s);
    if (head < 0) {
        // A new section is appended at the end of the file, with no blank line placed before it.
        p.lines << u'[' + s + u']' << line;
    } else {
        const qsizetype at = p.findKey(head, k, nullptr);
        if (at >= 0) {
            p.lines[at] = line;
        } else {
            // After the section's last non-blank line, so a blank line that
            // separates it from the next section stays in place.
            qsizetype end = p.sectionEnd(head);
            // Example: head, "a=1", "", then the next header; sectionEnd gives the next header's
            // index, the loop steps back over the blank line, and the new key lands right after
            // "a=1".
            while (end > head + 1 && p.lines[end - 1].trimmed().isEmpty())
                --end;
            p.lines.insert(end, line);
        }
    }
    return p.save(file);
}
