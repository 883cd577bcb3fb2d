/*
 * Checks a text character by character for its first fault, and builds the Korean messages that
 * boxes, cells and stored fields show when they refuse a text. Each message builder returns the
 * empty text for TextFault::None, so a caller can pass any fault through.
 */
#include "platform/EntryText.h"

using namespace Qt::StringLiterals;

TextFault FindTextFault(const QString &text, TextLines lines)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        // Only codes below 0x20 are checked here. The tab always passes, while CR and LF pass only
        // for text of several lines: "a\nb" with TextLines::One is a ControlCharacter.
        if (c < 0x20) {
            if (c == u'\t')
                continue;
            if ((c == u'\r' || c == u'\n') && lines == TextLines::Several)
                continue;
            return TextFault::ControlCharacter;
        }
        // A high surrogate must be followed at once by a low one, and the pair is stepped over
        // together. A low surrogate reached on its own therefore has no partner and is broken.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                ++i;
                continue;
            }
            return TextFault::BrokenCharacter;
        }
        if (QChar::isLowSurrogate(c))
            return TextFault::BrokenCharacter;
    }
    return TextFault::None;
}

QString EntryRefusalText(TextFault fault)
{
    switch (fault) {
    case TextFault::ControlCharacter:
        // The \r\n pairs put each sentence of the message on its own line.
        return u"입력할 수 없는 제어 문자가 들어 있습니다.\r\n입력한 내용을 받아들이지 않았습니다."_s;
    case TextFault::BrokenCharacter:
        return u"깨진 문자가 들어 있습니다.\r\n입력한 내용을 받아들이지 않았습니다."_s;
    case TextFault::None:
        break;
    }
    return {};
}

QString EntryTooLongText(qsizetype length, int maxLength)
{
    return u"최대입력길이를 넘었습니다.\r\n현재입력된 길이는 "_s + QString::number(length) + u"자이며,\r\n최대입력 길이는 "_s
           + QString::number(maxLength) + u"자입니다.\r\n입력한 내용을 받아들이지 않았습니다."_s;
}

QString FieldFaultText(const QString &field, TextFault fault)
{
    switch (fault) {
    case TextFault::ControlCharacter:
        return u"["_s + field + u"] 항목에 저장할 수 없는 제어 문자가 들어 있습니다."_s;
    case TextFault::BrokenCharacter:
        return u"["_s + field + u"] 항목에 깨진 문자가 들어 있습니다."_s;
    case TextFault::None:
        break;
    }
    return {};
}

QString FieldTooLongText(const QString &field, qsizetype length, int maxLength)
{
    return u"["_s + field + u"] 항목의 길이가 너무 깁니다. (입력된 길이 "_s + QString::number(length)
           + u"자, 최대 "_s + QString::number(maxLength) + u"자)"_s;
}
