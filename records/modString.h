#pragma once

#include <QString>

// Text measured in bytes of the Korean ANSI code page (CP949): one byte for
// each ASCII character, two for each Hangul syllable and every other
// double-byte character. Receipts and the shop fields of the options are laid
// out in these bytes, so the counts must match what the printer sees.

// The CP949 byte length of the text. A character that CP949 cannot hold
// counts as one byte, as the '?' it would be printed as.
int LenByAnsi(const QString &text);

// The first byteCount bytes of the text. A two-byte character cut in half is
// dropped, so the result never holds half a character; a count below 0
// gives the empty text.
QString LeftByAnsi(const QString &text, int byteCount);

// The text right-aligned to width bytes with the first character of fill in
// front, or cut to width bytes when longer. A width below 0 or above 32767,
// a text above 32767 bytes or an empty fill where padding is needed show the
// unexpected-error box and give the empty text.
QString LPad(const QString &text, int width, const QString &fill);

// The first blank-delimited word ("03 홍길동" gives "03"); the empty text when
// the text holds no blank or begins with one.
QString GetFirstWord(const QString &text);

// The text in the Korean ANSI code page (CP949), as files for other Windows
// programs hold it; a character the code page lacks becomes '?'. Empty with
// ok false when the converter is not available.
QByteArray ToAnsiBytes(const QString &text, bool *ok = nullptr);
