/*
 * TrimBlanks cuts only U+0020 from both ends; DecimalText formats in fixed notation and strips
 * padding zeros.
 */
#include "platform/PlainText.h"

using namespace Qt::StringLiterals;

QString TrimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

QString DecimalText(double value, int maxPlaces)
{
    QString text = QString::number(value, 'f', maxPlaces);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // For example, -0.001 at two places formats as "-0.00", which the stripping leaves as "-0".
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}
