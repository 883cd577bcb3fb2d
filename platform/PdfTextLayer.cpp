#include "platform/PdfTextLayer.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A hex string <....> starting at pos (the '<'): its end (after '>'), or -1.
qsizetype hexStringEnd(const QByteArray &pdf, qsizetype pos, qsizetype limit)
{
    if (pos >= limit || pdf.at(pos) != '<')
        return -1;
    qsizetype at = pos + 1;
    while (at < limit && isHexDigit(pdf.at(at)))
        ++at;
    return at < limit && pdf.at(at) == '>' ? at + 1 : -1;
}

// Renames one character name <hhhh> at pos when it is a control character;
// true when it did.
bool mendName(QByteArray &pdf, qsizetype pos, qsizetype end)
{
    // Only a single UTF-16 unit: four digits between the brackets.
    if (end - pos != 6)
        return false;
    bool ok = false;
    const uint unit = pdf.mid(pos + 1, 4).toUInt(&ok, 16);
    if (!ok || unit < 0x01 || unit > 0x1F)
        return false;
    pdf.replace(pos + 1, 4, "0020");
    return true;
}

qsizetype skipBlanks(const QByteArray &pdf, qsizetype at, qsizetype limit)
{
    while (at < limit && (pdf.at(at) == ' ' || pdf.at(at) == '\n' || pdf.at(at) == '\r' || pdf.at(at) == '\t'))
        ++at;
    return at;
}

// The entries of a "beginbfchar ... endbfchar" section: <glyph> <name>.
int mendChars(QByteArray &pdf, qsizetype at, qsizetype limit)
{
    int mended = 0;
    for (;;) {
        at = skipBlanks(pdf, at, limit);
        const qsizetype glyphEnd = hexStringEnd(pdf, at, limit);
        if (glyphEnd < 0)
            return mended;
        at = skipBlanks(pdf, glyphEnd, limit);
        const qsizetype nameEnd = hexStringEnd(pdf, at, limit);
        if (nameEnd < 0)
            return mended;
        mended += mendName(pdf, at, nameEnd) ? 1 : 0;
        at = nameEnd;
    }
}

// The entries of a "beginbfrange ... endbfrange" section: <first> <last>
// followed by either one name (the first glyph's; the next glyphs take the
// characters after it) or an array of names, one per glyph. A name that
// starts a run of several glyphs stays: its followers are characters of
// their own.
int mendRanges(QByteArray &pdf, qsizetype at, qsizetype limit)
{
    int mended = 0;
    for (;;) {
        at = skipBlanks(pdf, at, limit);
        const qsizetype firstEnd = hexStringEnd(pdf, at, limit);
        if (firstEnd < 0)
            return mended;
        const QByteArray first = pdf.mid(at + 1, firstEnd - at - 2);
        at = skipBlanks(pdf, firstEnd, limit);
        const qsizetype lastEnd = hexStringEnd(pdf, at, limit);
        if (lastEnd < 0)
            return mended;
        const QByteArray last = pdf.mid(at + 1, lastEnd - at - 2);
        at = skipBlanks(pdf, lastEnd, limit);
        if (at < limit && pdf.at(at) == '[') {
            at = skipBlanks(pdf, at + 1, limit);
            while (at < limit && pdf.at(at) != ']') {
                const qsizetype nameEnd = hexStringEnd(pdf, at, limit);
                if (nameEnd < 0)
                    return mended;
                mended += mendName(pdf, at, nameEnd) ? 1 : 0;
                at = skipBlanks(pdf, nameEnd, limit);
            }
            if (at >= limit)
                return mended;
            ++at;
            continue;
        }
        const qsizetype nameEnd = hexStringEnd(pdf, at, limit);
        if (nameEnd < 0)
            return mended;
        if (first.toUInt(nullptr, 16) == last.toUInt(nullptr, 16))
            mended += mendName(pdf, at, nameEnd) ? 1 : 0;
        at = nameEnd;
    }
}

// Mends every section of one kind inside [from, limit): the text between
// its begin and end words.
int mendSections(QByteArray &pdf, qsizetype from, qsizetype limit, const QByteArray &begin, const QByteArray &end,
                 int (*mendSection)(QByteArray &, qsizetype, qsizetype))
{
    int mended = 0;
    for (;;) {
        const qsizetype start = pdf.indexOf(begin, from);
        if (start < 0 || start >= limit)
            return mended;
        const qsizetype stop = pdf.indexOf(end, start + begin.size());
        if (stop < 0 || stop > limit)
            return mended;
        mended += mendSection(pdf, start + begin.size(), stop);
        from = stop + end.size();
    }
}

// The data of every uncompressed stream that a font names as its ToUnicode
// map: [start, end) in the file.
QList<std::pair<qsizetype, qsizetype>> characterMaps(const QByteArray &pdf)
{
    // Latin-1 keeps one character per byte: positions are the file's.
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression reference(u"/ToUnicode\\s+(\\d+)\\s+(\\d+)\\s+R"_s);
    QList<std::pair<qsizetype, qsizetype>> maps;
    QSet<QString> seen;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString object = m.captured(1) + u' ' + m.captured(2);
        if (seen.contains(object))
            continue;
        seen.insert(object);
        const QRegularExpression header(u"(^|[\\r\\n])"_s + m.captured(1) + u"\\s+"_s + m.captured(2)
                                        + u"\\s+obj\\b"_s);
        const auto found = header.match(text);
        if (!found.hasMatch())
            continue;
        const qsizetype dictionary = found.capturedEnd();
        const qsizetype stream = text.indexOf(u"stream"_s, dictionary);
        const qsizetype endObject = text.indexOf(u"endobj"_s, dictionary);
        if (stream < 0 || (endObject >= 0 && endObject < stream))
            continue;
        // A compressed map is left as it is.
        if (text.mid(dictionary, stream - dictionary).contains(u"/Filter"_s))
            continue;
        qsizetype data = stream + 6;
        if (data < text.size() && text.at(data) == u'\r')
            ++data;
        if (data < text.size() && text.at(data) == u'\n')
            ++data;
        const qsizetype end = text.indexOf(u"endstream"_s, data);
        if (end > data)
            maps.append({data, end});
    }
    return maps;
}

}

int MendPdfTextLayer(QByteArray &pdf)
{
    int mended = 0;
    for (const auto &[start, end] : characterMaps(pdf)) {
        mended += mendSections(pdf, start, end, "beginbfchar", "endbfchar", mendChars);
        mended += mendSections(pdf, start, end, "beginbfrange", "endbfrange", mendRanges);
    }
    return mended;
}

bool MendPdfTextLayerOfFile(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = in.readAll();
    in.close();
    if (MendPdfTextLayer(pdf) == 0)
        return true;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size())
        return false;
    return out.commit();
}
