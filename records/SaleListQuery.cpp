/*
 * Builds and reads the sales counter's list. fields() pairs each selected column with the way
 * textOf renders it. sql() builds the statement and its values from a filter, and load() turns
 * every row into texts. Rows are read by position, so fields() and the select list must match
 * column for column.
 */
#include "records/SaleListQuery.h"

#include "records/LineTable.h"
#include "records/Money.h"
#include "records/modAdoDB.h"

using namespace Qt::StringLiterals;

namespace {

// How each selected column becomes grid text.
enum class Kind { Text, Whole, Real, Money, Flag };

// One selected column: its identifier for fieldNames and its rendering kind.
struct Field {
    QString name;
    Kind kind;
};

const QList<Field> &fields()
{
    static const QList<Field> list = {
        {u"매출코드"_s, Kind::Whole},   {u"매출일자"_s, Kind::Text},   {u"고객코드"_s, Kind::Whole},
        {u"고객명"_s, Kind::Text},      {u"주소"_s, Kind::Text},       {u"전화번호1"_s, Kind::Text},
        {u"전화번호2"_s, Kind::Text},   {u"상품코드"_s, Kind::Whole},  {u"상품명"_s, Kind::Text},
        {u"수량"_s, Kind::Real},        {u"단가"_s, Kind::Real},       {u"할인금액"_s, Kind::Money},
        {u"합계금액"_s, Kind::Money},   {u"판매구분"_s, Kind::Whole},  {u"담당자"_s, Kind::Whole},
        {u"담당자명"_s, Kind::Text},    {u"포인트"_s, Kind::Whole},    {u"접수시간"_s, Kind::Text},
        {u"판매완료"_s, Kind::Flag},    {u"메모"_s, Kind::Text},
    };
    return list;
}

QString textOf(const QVariant &value, Kind kind)
{
    // Null is empty whatever the kind, so a missing joined row shows blank, not 0.
    if (value.isNull())
        return QString();
    switch (kind) {
    case Kind::Text:
        return value.toString();
    case Kind::Whole:
        return QString::number(value.toLongLong());
    case Kind::Real:
        // Fifteen significant digits: 2.5 shows as 2.5 and 0.1 as 0.1, with no trailing zeros.
        return QString::number(value.toDouble(), 'g', 15);
    case Kind::Money:
        return Money::fromVariant(value).toString();
    case Kind::Flag:
        // Any nonzero stored value reads as "1".
        return value.toLongLong() != 0 ? u"1"_s : u"0"_s;
    }
    return QString();
}

} // namespace

const QStringList &SaleListQuery::fieldNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Field &f : fields())
            n << f.name;
        return n;
    }();
    return names;
}

QString SaleListQuery::sql(const SaleListFilter &filter, QVariantList &params)
{
    // Cleared first, because each condition below appends its value in the order of its question
    // mark.
    params.clear();
    // %1 the lines' table, %2 its key, %3 its date.
    const LineTable &lines = LineTable::Sales();
    const QString &t = lines.table();
    const auto in = [&t](const QString &column) { return t + u'.' + column; };
    // 주소 joins the two address parts with a space, a Null part counting as empty. 담당자 0 gives an
    // empty 담당자명 without using the joined row.
    QString sql = uR"(SELECT %1.%2, %1.%3, %1.고객코드, 고객.고객명,
 COALESCE(고객.주소일반, '') || ' ' || COALESCE(고객.주소상세, '') AS 주소,
 고객.전화번호1, 고객.전화번호2, %1.상품코드, 상품.상품명, %1.수량, %1.단가,
 %1.할인금액, %1.합계금액, %1.판매구분, %1.담당자,
 CASE WHEN %1.담당자 = 0 THEN '' ELSE 직원.직원명 END AS 담당자명,
 %1.포인트, %1.접수시간, %1.판매완료, %1.메모
 FROM ((%1 LEFT JOIN 고객 ON %1.고객코드 = 고객.고객코드)
 LEFT JOIN 상품 ON %1.상품코드 = 상품.상품코드)
 LEFT JOIN 직원 ON %1.담당자 = 직원.직원코드)"_s.arg(t, lines.key(), lines.dateColumn());
    if (filter.line > 0) {
        sql += u" WHERE "_s + in(lines.key()) + u" = ?"_s;
        params << filter.line;
        return sql;
    }
    // customerOnly replaces the date range and the customer filter, but the category condition
    // below still applies, joined by AND.
    if (filter.customerOnly > 0) {
        sql += u" WHERE "_s + in(u"고객코드"_s) + u" = ?"_s;
        params << filter.customerOnly;
    } else {
        sql += u" WHERE "_s + in(lines.dateColumn()) + u" BETWEEN ? AND ?"_s;
        params << filter.fromDate << filter.toDate;
        if (filter.customer > 0) {
            sql += u" AND "_s + in(u"고객코드"_s) + u" = ?"_s;
            params << filter.customer;
        }
    }
    if (filter.saleType >= 0) {
        sql += u" AND "_s + in(u"판매구분"_s) + u" = ?"_s;
        params << filter.saleType;
    }
    // Null first, as SQLite orders it: the orders (a customer's lines in a
    // row) and their subtotals follow this order on either engine. A
    // period's lines all have a date.
    sql += u" ORDER BY "_s + in(lines.dateColumn()) + (filter.customerOnly > 0 ? u" NULLS FIRST"_s : QString())
           + u", "_s + in(u"접수시간"_s) + u" NULLS FIRST, 고객.주소일반 NULLS FIRST, 고객.주소상세 NULLS FIRST, "_s
           + in(u"고객코드"_s) + u", "_s + in(lines.key());
    return sql;
}

bool SaleListQuery::load(const QSqlDatabase &cn, const SaleListFilter &filter, QList<QStringList> &rows)
{
    rows.clear();
    QVariantList params;
    const QString statement = sql(filter, params);
    const QList<Field> &list = fields();
    const int count = int(list.size());
    // Rows that stopped coming (the server went away while they were read)
    // are no list; the recordset has told it.
    const bool whole = ReadAdoRows(cn, statement, params, [&](const AdoRecordset &rs) {
        QStringList row;
        row.reserve(count);
        // Values are read by position i, so fields() at i must name the column selected at i.
        for (int i = 0; i < count; ++i)
            row << textOf(rs.value(i), list.at(i).kind);
        rows << std::move(row);
        return true;
    });
    // Rows gathered before a failure are dropped, so rows is empty whenever false is returned.
    if (!whole)
        rows.clear();
    return whole;
}
