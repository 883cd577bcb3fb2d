/*
 * Builds the purchase window's statement over LineTable::Purchases(), joined to 고객 and 상품. It is
 * narrowed either to one line by its key, or to a date range with an optional supplier. Each
 * condition appends its text and its value together, so params keep the order of the question
 * marks.
 */
#include "records/PurchaseListQuery.h"

#include "records/LineTable.h"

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
    // %1 the lines' table, %2 its key, %3 its date.
    const LineTable &lines = LineTable::Purchases();
    const QString &t = lines.table();
    ListQuery q;
    q.sql = uR"(SELECT %1.%2, %1.%3, %1.고객코드, 고객.고객명, %1.상품코드, 상품.상품명,
 %1.수량, %1.단가, %1.할인금액, %1.합계금액, %1.메모
 FROM (%1 LEFT JOIN 고객 ON %1.고객코드 = 고객.고객코드)
 LEFT JOIN 상품 ON %1.상품코드 = 상품.상품코드)"_s.arg(t, lines.key(), lines.dateColumn());
    // Counted from 0, columns 8 and 9 of the select list are 할인금액 and 합계금액; these numbers must
    // move with the list.
    q.moneyColumns = {8, 9};
    if (filter.line > 0) {
        q.sql += u" WHERE "_s + t + u'.' + lines.key() + u" = ?"_s;
        q.params << filter.line;
        // When one line is asked for, no date, supplier or order applies.
        return q;
    }
    q.sql += u" WHERE "_s + t + u'.' + lines.dateColumn() + u" BETWEEN ? AND ?"_s;
    q.params << filter.fromDate << filter.toDate;
    if (filter.supplier > 0) {
        q.sql += u" AND "_s + t + u".고객코드 = ?"_s;
        q.params << filter.supplier;
    }
    q.sql += u" ORDER BY "_s + t + u'.' + lines.dateColumn() + u", "_s + t + u'.' + lines.key();
    return q;
}
