/*
 * Strips one leading "&" from scanned text, leaving other text unchanged.
 */
#include "screenkit/modBarCode.h"

using namespace Qt::StringLiterals;

QString ConvBarCode(const QString &text)
{
    // Only the first mark goes: "&&12" gives "&12".
    if (text.startsWith(u'&'))
        return text.mid(1);
    return text;
}
