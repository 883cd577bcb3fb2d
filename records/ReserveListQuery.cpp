/*
 * Builds the reservation book's statement over 예약, joined to 고객 and 상품. It is narrowed either to
 * one reservation by its code, or to a date range with optional time, customer and category
 * conditions. Each condition appends its SQL and its value together, so params match the question
 * marks in order.
 */
#include "records/ReserveListQuery.h"

using namespace Qt::StringLiterals;

const QStringList &ReserveListQuery::fieldNames()
{
    static const QStringList names = {u"예약코드"_s, u"예약일자"_s, u"예약시간"_s, u"고객코드"_s, u"고객명"_s,
                                      u"전화번호1"_s, u"상품코드"_s, u"상품명"_s, u"수량"_s, u"단가"_s,
                                      u"합계금액"_s, u"판매구분"_s, u"메모"_s};
    return names;
}

ListQuery ReserveListQuery::query(const ReserveListFilter &filter)
{
    ListQuery q;
    q.sql = uR"(SELECT 예약.예약코드, 예약.예약일자, 예약.예약시간, 예약.고객코드, 고객.고객명, 고객.전화번호1,
 예약.상품코드, 상품.상품명, 예약.수량, 예약.단가, 예약.합계금액, 예약.판매구분, 예약.메모
 FROM (예약 LEFT JOIN 고객 ON 예약.고객코드 = 고객.고객코드)
 LEFT JOIN 상품 ON 예약.상품코드 = 상품.상품코드)"_s;
    // Counted from 0, column 10 is 합계금액, the only money column.
    q.moneyColumns = {10};
    if (filter.line > 0) {
        q.sql += u" WHERE 예약.예약코드 = ?"_s;
        q.params << filter.line;
        return q;
    }
    q.sql += u" WHERE 예약.예약일자 BETWEEN ? AND ?"_s;
    q.params << filter.fromDate << filter.toDate;
    // Boxes left at 00:00 and 23:59 add nothing. For example, 09:00 with an empty end box adds
    // only 예약시간 >= '09:00'. Times compare as text, which orders zero-padded HH:MM correctly.
    if (filter.fromTime != u"00:00"_s || filter.toTime != u"23:59"_s) {
        if (!filter.fromTime.isEmpty()) {
            q.sql += u" AND 예약.예약시간 >= ?"_s;
            q.params << filter.fromTime;
        }
        if (!filter.toTime.isEmpty()) {
            q.sql += u" AND 예약.예약시간 <= ?"_s;
            q.params << filter.toTime;
        }
    }
    if (filter.customer > 0) {
        q.sql += u" AND 예약.고객코드 = ?"_s;
        q.params << filter.customer;
    }
    if (filter.saleType >= 0) {
        q.sql += u" AND 예약.판매구분 = ?"_s;
        q.params << filter.saleType;
    }
    q.sql += u" ORDER BY 예약.예약일자, 예약.예약시간, 예약.예약코드"_s;
    return q;
}
