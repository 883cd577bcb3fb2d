#include "records/ClientQueries.h"

#include "records/modVerifyRule.h"

using namespace Qt::StringLiterals;

namespace {

const QString kAddress = u"COALESCE(주소일반, '') || ' ' || COALESCE(주소상세, '')"_s;

QString like(const QString &column)
{
    return LikeCondition(column);
}

}

ListQuery ClientListQuery(int kind, std::optional<int> level)
{
    ListQuery q;
    q.sql = u"SELECT 고객코드, 고객명, 고객약명, 전화번호1, 전화번호2, 등급명, 현재미수금, 현재포인트, "_s + kAddress
            + u" FROM 고객 INNER JOIN 고객등급 ON 고객.등급 = 고객등급.등급코드 WHERE 고객구분 = ?"_s;
    q.params << kind;
    if (level) {
        q.sql += u" AND 등급 = ?"_s;
        q.params << *level;
    }
    q.sql += u" ORDER BY 고객코드"_s;
    q.moneyColumns = {6};
    return q;
}

ListQuery ClientSearchQuery(const QString &text, int filter, bool barcodeUse, bool callerId)
{
    ListQuery q;
    q.sql = u"SELECT 고객코드, 고객명, 고객약명, "_s + kAddress + u", 전화번호1 FROM 고객 WHERE 고객구분 = ?"_s;
    q.params << filter;

    QString t = text;
    if (t.isEmpty()) {
        // every party of the kind
    } else if (!IsNumericText(t)) {
        q.sql += u" AND ("_s + like(u"고객명"_s) + u" OR "_s + like(u"고객약명"_s) + u" OR "_s + like(u"주소상세"_s);
        q.params << LikeContains(t) << LikeContains(t) << LikeContains(t);
        if (barcodeUse) {
            q.sql += u" OR 바코드 = ?"_s;
            q.params << t;
        }
        q.sql += u')';
    } else if (t.size() < 4) {
        q.sql += u" AND ("_s + like(u"주소상세"_s) + u" OR 고객코드 = ? OR "_s + like(u"고객명"_s) + u')';
        q.params << LikeContains(t) << NumericTextValue(t) << LikeContains(t);
    } else {
        // A telephone number or its last digits.
        if (t.size() > 4 && callerId) {
            QString local = t;
            FormatTelNo(t, local);
            t = local;
        }
        q.sql += u" AND ("_s;
        for (int i = 1; i <= 6; ++i) {
            if (i > 1)
                q.sql += u" OR "_s;
            q.sql += like(u"전화번호"_s + QString::number(i));
            q.params << LikeEndsWith(t);
        }
        if (barcodeUse) {
            q.sql += u" OR 바코드 = ?"_s;
            q.params << text.trimmed();
        }
        q.sql += u" OR "_s + like(u"주소상세"_s) + u" OR "_s + like(u"고객명"_s) + u" OR 고객코드 = ?)"_s;
        q.params << LikeContains(t) << LikeContains(t) << NumericTextValue(text);
    }
    // Sorted by an expression of the name (the same order, NULLs first): the
    // engine then scans the table and sorts the few matches, instead of
    // walking the whole name index and fetching every row from it.
    q.sql += u" ORDER BY 고객명 || '', 고객코드"_s;
    return q;
}
