/*
 * Turns a query's rows into text lists for list grids, and builds the LIKE patterns and number
 * checks that list searches use. LoadListRows learns the field count from the first row, marks the
 * money columns that fall in range, then formats every value by its kind. The LIKE helpers escape
 * wildcards with a backslash, which only works with kLikeEscape appended.
 */
#include "records/ListQuery.h"

#include "records/Connections.h"
#include "engine/DbEngine.h"

#include "records/Money.h"
#include "records/modAdoDB.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

std::optional<QList<QStringList>> LoadListRows(const QSqlDatabase &cn, const ListQuery &query)
{
    QList<QStringList> rows;
    int fields = -1;
    QList<bool> isMoney;
    // Rows that stopped coming are no list (told by the recordset).
    const bool whole = ReadAdoRows(cn, query.sql, query.params, [&](const AdoRecordset &rs) {
        // Set up once, from the first row. Money column indices outside 0..fields-1 are ignored,
        // not treated as errors.
        if (fields < 0) {
            fields = rs.fieldCount();
            isMoney.fill(false, fields);
            for (int c : query.moneyColumns) {
                if (c >= 0 && c < fields)
                    isMoney[c] = true;
            }
        }
        QStringList values;
        values.reserve(fields);
        for (int i = 0; i < fields; ++i) {
            const QVariant v = rs.value(i);
            if (v.isNull())
                values << QString();
            else if (isMoney[i])
                values << Money::fromVariant(v).toString();
            else if (v.typeId() == QMetaType::Double)
                values << QString::number(v.toDouble(), 'g', 15);
            else
                values << v.toString();
        }
        rows << values;
        return true;
    });
    // A read that stops partway gives no list, even if some rows were already gathered.
    if (!whole)
        return std::nullopt;
    return rows;
}

namespace {

QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        // For example, "50%_a" becomes "50\%\_a", so the wildcards match themselves.
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

// Digits with an optional sign, thousands separators and decimal part.
const QRegularExpression &numericPattern()
{
    static const QRegularExpression re(
        u"^\\s*[+-]?(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)\\s*$"_s);
    return re;
}

}

QString LikeContains(const QString &text)
{
    return u'%' + escapeLike(text) + u'%';
}

QString LikeEndsWith(const QString &text)
{
    return u'%' + escapeLike(text);
}

bool IsNumericText(const QString &text)
{
    return numericPattern().match(text).hasMatch();
}

double NumericTextValue(const QString &text)
{
    if (!IsNumericText(text))
        return 0;
    QString plain = text.trimmed();
    // Commas are stripped anywhere, so "-1,234.5" reads as -1234.5 and "1,,2" reads as 12.
    plain.remove(u',');
    return plain.toDouble();
}

QString LikeCondition(const QString &column)
{
    return column + u' ' + DbEngine::likeOperator(g_cnMain) + u" ?"_s + kLikeEscape;
}
