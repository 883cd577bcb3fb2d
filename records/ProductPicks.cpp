/*
 * Packs picks into one text with the character 0 before each field and unpacks that text again.
 * Parsing is all or nothing: any malformed part gives an empty list.
 */
#include "records/ProductPicks.h"

namespace {
constexpr QChar kSeparator(u'\0');
}

QString FormatProductPicks(const QList<ProductPick> &picks)
{
    QString text;
    for (const ProductPick &pick : picks) {
        text += kSeparator;
        text += QString::number(pick.code);
        text += kSeparator;
        text += pick.name;
        text += kSeparator;
        text += pick.quantity;
    }
    return text;
}

QList<ProductPick> ParseProductPicks(const QString &text)
{
    QList<ProductPick> picks;
    if (!text.startsWith(kSeparator))
        return picks;
    // Dropping the leading separator leaves three fields per pick. For example, code 7, name "pen"
    // and quantity "2" give the fields "7", "pen" and "2".
    const QStringList fields = text.mid(1).split(kSeparator);
    if (fields.size() % 3 != 0)
        return picks;
    for (qsizetype i = 0; i < fields.size(); i += 3) {
        bool ok = false;
        const int code = fields[i].toInt(&ok);
        // A code that is not an integer voids the whole text, not only that pick.
        if (!ok)
            return {};
        picks.append({code, fields[i + 1], fields[i + 2]});
    }
    return picks;
}
