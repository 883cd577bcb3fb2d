#include "records/MasterQueries.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A whole number from a numeric find text; a text too large for a code
// still gives a value that simply matches nothing.
qint64 wholeCode(const QString &text)
{
    const double value = std::nearbyint(NumericTextValue(text));
    if (!(std::fabs(value) < 9.0e18))
        return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return qint64(value);
}

// " WHERE"/" AND" and the code or name condition of a picker search.
void codeOrName(ListQuery &q, const QString &text, const QString &joiner, const QString &codeColumn,
                const QString &nameColumn)
{
    if (text.isEmpty())
        return;
    if (IsNumericText(text)) {
        q.sql += joiner + codeColumn + u" = ?"_s;
        q.params << wholeCode(text);
    } else {
        q.sql += joiner + LikeCondition(nameColumn);
        q.params << LikeContains(text);
    }
}

}

ListQuery ProductListQuery()
{
    ListQuery q;
    q.sql = u"SELECT 상품코드, 상품명, 판매단가, 매입단가, 비재고여부, 초기재고, 현재재고, 단위, 포인트, 메모 "
            u"FROM 상품 WHERE 상품코드 <> 0 ORDER BY 상품코드"_s;
    return q;
}

ListQuery ProductSearchQuery(const QString &text, bool barcodeUse)
{
    ListQuery q;
    q.sql = u"SELECT 상품코드, 상품명, 매입단가, 판매단가, 포인트, 현재재고, 메모 FROM 상품 WHERE 상품코드 <> 0"_s;
    if (!text.isEmpty()) {
        if (IsNumericText(text)) {
            q.sql += u" AND (상품코드 = ?"_s;
            q.params << wholeCode(text);
        } else {
            q.sql += u" AND ("_s + LikeCondition(u"상품명"_s);
            q.params << LikeContains(text);
        }
        if (barcodeUse) {
            q.sql += u" OR 바코드 = ?"_s;
            q.params << text;
        }
        q.sql += u')';
    }
    // Sorted as an expression: the engine then filters the table and sorts
    // the few matches, instead of walking every product in name order
    // through the name index (ten times slower on 30,000 products).
    q.sql += u" ORDER BY COALESCE(상품명, '')"_s;
    return q;
}

ListQuery EmployeListQuery()
{
    ListQuery q;
    q.sql = u"SELECT 직원코드, 직원명, 입사일자, 전화번호1, COALESCE(주소일반, '') || ' ' || COALESCE(주소상세, ''), "
            u"생일, 메모 FROM 직원 WHERE 직원코드 <> 0 ORDER BY 직원코드"_s;
    return q;
}

ListQuery EmployeSearchQuery(const QString &text)
{
    ListQuery q;
    q.sql = u"SELECT 직원코드, 직원명, 전화번호1, 메모 FROM 직원"_s;
    codeOrName(q, text, u" WHERE "_s, u"직원코드"_s, u"직원명"_s);
    q.sql += u" ORDER BY 직원명"_s;
    return q;
}

ListQuery CreditCardListQuery()
{
    ListQuery q;
    q.sql = u"SELECT 카드코드, 카드이름, 수수료율, 메모 FROM 신용카드 WHERE 카드코드 <> 0 ORDER BY 카드코드"_s;
    return q;
}

ListQuery CreditCardSearchQuery(const QString &text)
{
    ListQuery q;
    q.sql = u"SELECT 카드코드, 카드이름, 수수료율, 메모 FROM 신용카드 WHERE 카드코드 <> 0"_s;
    codeOrName(q, text, u" AND "_s, u"카드코드"_s, u"카드이름"_s);
    q.sql += u" ORDER BY 카드이름"_s;
    return q;
}
