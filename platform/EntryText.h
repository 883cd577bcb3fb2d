#pragma once

#include <QString>

// The one rule for text that enters the program, the same on every engine
// and in every box, cell and record: a character that no box or cell can
// show is refused, never stored. That is a C0 control character (NUL
// included) other than the tab, a line break where the text has one line
// only, and half of a UTF-16 surrogate pair (a broken character, which the
// engines would keep as U+FFFD or cut the text at).

enum class TextFault {
    None,
    ControlCharacter,
    BrokenCharacter,
};

enum class TextLines {
    One,        // a box or a cell: a line break is refused too
    Several,    // a value of several lines: CR and LF are kept
};

// The first fault of the text, None when it can be shown and kept.
TextFault FindTextFault(const QString &text, TextLines lines = TextLines::One);

// What a box, a cell or a pasted value tells the user when it refuses a
// text for that fault (the empty text for None).
QString EntryRefusalText(TextFault fault);

// What a box or a cell tells when it refuses a text longer than it holds
// (lengths in characters).
QString EntryTooLongText(qsizetype length, int maxLength);

// What a stored field tells when the text put into it has that fault,
// naming the field.
QString FieldFaultText(const QString &field, TextFault fault);

// What a stored field tells when the text put into it is longer than its
// column holds (lengths in characters).
QString FieldTooLongText(const QString &field, qsizetype length, int maxLength);
