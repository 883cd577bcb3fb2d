/*
 * Builds the customer anniversary report. query ORs month-day conditions: solar birthdays of
 * customers not marked lunar, lunar birthdays against the lunar dates of the window's two ends,
 * and anniversaries against the solar window. Correlated subqueries add each customer's sale-line
 * count and last sale date. gridRow then folds each eleven-value query row into the nine columns
 * that columns declares.
 */
#include "reportdata/AnniversaryReport.h"

#include "records/LineTable.h"
#include "platform/LunarCalendar.h"
#include "records/MonthDayWindow.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// The lunar date of a date box's text; empty when it does not read as a date.
QString lunarOf(const QString &solar)
{
    // A text that is not exactly "yyyy-MM-dd" gives an invalid date, so no lunar conversion is
    // tried.
    const QDate d = QDate::fromString(solar, u"yyyy-MM-dd"_s);
    return d.isValid() ? SolarToLunar(d.year(), d.month(), d.day()) : QString();
}

}

ReportColumns AnniversaryReport::columns()
{
    return {
        {u"고객코드"_s, u"코드"_s, ReportColType::Whole, 6, false},
        {u"고객명"_s, u"고객명"_s, ReportColType::Text, 14, false},
        {u"생일"_s, u"생일"_s, ReportColType::Text, 13, false},
        {u"기념일"_s, u"기념일"_s, ReportColType::Text, 11, false},
        {u"거래회수"_s, u"거래회수"_s, ReportColType::Whole, 8, false},
        {u"최종거래일"_s, u"최종거래일"_s, ReportColType::Text, 11, false},
        {u"전화번호1"_s, u"전화번호"_s, ReportColType::Text, 14, false},
        {u"우편번호"_s, u"우편번호"_s, ReportColType::Text, 8, false},
        {u"주소"_s, u"주소"_s, ReportColType::Text, 40, false},
    };
}

ReportQuery AnniversaryReport::query(const QString &from, const QString &to, bool birthdays, bool anniversaries)
{
    ReportQuery q;
    QStringList conditions;
    if (birthdays) {
        const MonthDayWindow solar = MonthDayWindow::of(from, to);
        // Each sqlCondition appends its values to q.params as its text is built, and the
        // conditions are joined in this same order, so the placeholders and values stay aligned.
        conditions << u"(고객.음력여부 <> 1 AND "_s + solar.sqlCondition(u"고객.생일"_s, q.params) + u')';
        const MonthDayWindow lunar = MonthDayWindow::of(lunarOf(from), lunarOf(to));
        conditions << u"(고객.음력여부 = 1 AND "_s + lunar.sqlCondition(u"고객.생일"_s, q.params) + u')';
    }
    if (anniversaries)
        conditions << MonthDayWindow::of(from, to).sqlCondition(u"고객.기념일"_s, q.params);
    // Keeps the WHERE clause valid when neither flag is set; the query then returns no rows.
    if (conditions.isEmpty())
        conditions << u"1 = 0"_s;
    // When both flags are set, rows are sorted by birthday.
    const QString order = birthdays ? u"고객.생일"_s : u"고객.기념일"_s;
    // A customer's visits and last visit, from the sale lines.
    const LineTable &sales = LineTable::Sales();
    const QString &t = sales.table();
    const QString ofCustomer = u" FROM "_s + t + u" WHERE "_s + t + u".고객코드 = 고객.고객코드)"_s;
    q.sql = u"SELECT 고객.고객코드, 고객.고객명, 고객.생일, 고객.기념일, "_s
            + u"(SELECT COUNT(*)"_s + ofCustomer + u", "_s
            + u"(SELECT MAX("_s + t + u'.' + sales.dateColumn() + u')' + ofCustomer + u", "_s
            + u"고객.전화번호1, 고객.우편번호, 고객.주소일반, 고객.주소상세, 고객.음력여부 "
              u"FROM 고객 WHERE 고객.고객구분 = 0 AND ("_s
            + conditions.join(u" OR "_s) + u")"_s
            + ReportQuery::orderBy({u"SUBSTR("_s + order + u", 6)"_s, u"SUBSTR("_s + order + u", 1, 4)"_s, u"고객.고객명"_s,
                                 u"고객.고객코드"_s});
    return q;
}

QVariantList AnniversaryReport::gridRow(const QVariantList &r)
{
    // Value 10 is 음력여부: 1 marks a lunar birthday "(-)", and any other value marks a solar one
    // "(+)".
    const QString mark = r.value(10).toInt() == 1 ? u"(-)"_s : u"(+)"_s;
    // Values 8 and 9 (general and detailed address) are joined with one space into the last
    // column.
    return {r.value(0), r.value(1), r.value(2).toString() + mark, r.value(3), r.value(4).toInt(),
            r.value(5).toString(), r.value(6), r.value(7),
            r.value(8).toString() + u' ' + r.value(9).toString()};
}
