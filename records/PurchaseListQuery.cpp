#include "records/PurchaseListQuery.h"

using namespace Qt::StringLiterals;

const QStringList &PurchaseListQuery::fieldNames()
{
    static const QStringList names = {u"매입코드"_s, u"매입일자"_s, u"고객코드"_s, u"고객명"_s,
                                      u"상품코드"_s, u"상품명"_s,   u"수량"_s,     u"단가"_s,
                                      u"할인금액"_s, u"합계금액"_s, u"메모"_s};
    return names;
}

ListQuery PurchaseListQuery::query(const PurchaseListFilter &filter)
{
    ListQuery q;
    q.sql = uR"(SELECT 매입.매입코드, 매입.매입일자, 매입.고객코드, 고객.고객명, 매입.상품코드, 상품.상품명,
 매입.수량, 매입.단가, 매입.할인금액, 매입.합계금액, 매입.메모
 FROM (매입 LEFT JOIN 고객 ON 매입.고객코드 = 고객.고객코드)
 LEFT JOIN 상품 ON 매입.상품코드 = 상품.상품코드
 WHERE 매입.매입일자 BETWEEN ? AND ?)"_s;
    q.params << filter.fromDate << filter.toDate;
    if (filter.supplier > 0) {
        q.sql += u" AND 매입.고객코드 = ?"_s;
        q.params << filter.supplier;
    }
    q.sql += u" ORDER BY 매입.매입일자, 매입.매입코드"_s;
    q.moneyColumns = {8, 9};
    return q;
}
