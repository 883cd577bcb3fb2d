#include "records/modVerifyRule.h"

using namespace Qt::StringLiterals;

namespace {

// Keeps only the digits, in order. Any decimal digit counts (a Korean input
// method in full-width mode types '０１０'); it is written as its ASCII digit.
QString digitsOf(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Number_DecimalDigit)
            digits.append(QChar(u'0' + c.digitValue()));
    }
    return digits;
}

}

QString FormatTelNo(const QString &tel, QString &localPart)
{
    const QString typed = tel; // localPart may be the same variable as tel
    if (typed.size() <= 5)
        return typed;

    // Blanks, a sign or a decimal point around a number would otherwise end
    // up inside the groups; only the digits make the telephone number.
    const QString number = digitsOf(typed);
    if (number.size() <= 4)
        return number;

    QString area;
    if (number.startsWith(u"02"_s))
        area = u"02"_s;
    else if (number.size() >= 9 && number.startsWith(u'0'))
        area = number.left(3);
    // A short number behind "02" has no exchange group to put between the
    // hyphens; it is written like a number without area code.
    if (!area.isEmpty() && number.size() - area.size() - 4 < 1)
        area.clear();

    const QString last4 = number.right(4);
    if (area.isEmpty()) {
        const QString result = number.left(number.size() - 4) + u'-' + last4;
        localPart = result;
        return result;
    }
    const QString exchange = number.mid(area.size(), number.size() - area.size() - 4);
    localPart = exchange + u'-' + last4;
    return area + u'-' + localPart;
}
