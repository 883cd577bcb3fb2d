#include "records/modString.h"

#include "platform/PlainText.h"
#include "platform/MsgBoxRouting.h"

#include <unicode/ucnv.h>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct ConverterCloser {
    void operator()(UConverter *conv) const { ucnv_close(conv); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's "cp949" is IBM-949, which lacks many Hangul syllables; Windows' own
// code page is "windows-949".
Converter openCp949()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open("windows-949", &status));
    if (U_FAILURE(status))
        return nullptr;
    // Windows writes '?' for a character the code page lacks: one byte.
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(conv.get(), "?", 1, &status);
    return conv;
}

// Length in UTF-16 units of the character starting at pos (2 for a proper
// surrogate pair, else 1).
qsizetype charUnits(const QString &text, qsizetype pos)
{
    if (text.at(pos).isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate())
        return 2;
    return 1;
}

// CP949 bytes of one character of units UTF-16 units at pos.
int charBytes(UConverter *conv, const QString &text, qsizetype pos, qsizetype units)
{
    const char16_t c = text.at(pos).unicode();
    if (c < 0x80)
        return 1;
    if (!conv)
        return 2; // no converter data: every non-ASCII character as double-byte
    char buffer[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(conv, buffer, sizeof buffer,
                                      reinterpret_cast<const UChar *>(text.utf16() + pos),
                                      int32_t(units), &status);
    // A lone surrogate or anything the converter refuses is one '?'.
    if (U_FAILURE(status) || n <= 0)
        return 1;
    return n;
}

void reportLPadError(const ErrInfo &err)
{
    ShowUnexpectedError(err, u"LPad"_s, u"CKoreanString"_s, u"Class Module"_s);
}

}

int LenByAnsi(const QString &text)
{
    const Converter conv = openCp949();
    qint64 total = 0;
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype units = charUnits(text, pos);
        total += charBytes(conv.get(), text, pos, units);
        pos += units;
    }
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

QString LeftByAnsi(const QString &text, int byteCount)
{
    if (byteCount <= 0)
        return QString();
    const Converter conv = openCp949();
    qint64 total = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype units = charUnits(text, pos);
        total += charBytes(conv.get(), text, pos, units);
        if (total > byteCount)
            break; // this character would be cut in half (or lie beyond): drop it
        pos += units;
    }
    return text.left(pos);
}

QString LPad(const QString &text, int width, const QString &fill)
{
    // The widths and lengths are 16-bit numbers on the receipt layout; beyond
    // them the layout has gone wrong, and the empty text is the safe answer.
    constexpr int kMaxBytes = 32767;
    const int length = LenByAnsi(text);
    if (length > kMaxBytes || width > kMaxBytes) {
        reportLPadError(kErrOverflow);
        return QString();
    }
    if (width < 0) {
        reportLPadError(kErrInvalidCall);
        return QString();
    }
    if (length > width)
        return LeftByAnsi(text, width);
    const int padding = width - length;
    if (padding == 0)
        return text;
    if (fill.isEmpty()) {
        reportLPadError(kErrInvalidCall);
        return QString();
    }
    return fill.left(charUnits(fill, 0)).repeated(padding) + text;
}

QString GetFirstWord(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return QString();
    return TrimBlanks(text.left(blank + 1));
}

QByteArray ToAnsiBytes(const QString &text, bool *ok)
{
    const Converter conv = openCp949();
    if (ok)
        *ok = bool(conv);
    if (!conv || text.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = ucnv_fromUChars(conv.get(), nullptr, 0, reinterpret_cast<const UChar *>(text.utf16()),
                                           int32_t(text.size()), &status);
    QByteArray bytes(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    ucnv_fromUChars(conv.get(), bytes.data(), needed, reinterpret_cast<const UChar *>(text.utf16()),
                    int32_t(text.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        if (ok)
            *ok = false;
        return {};
    }
    return bytes;
}
