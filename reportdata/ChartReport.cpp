/*
 * Builds and reads grouped sales or purchase totals for charts, and splits the items into pages.
 * query selects a label, sometimes a code column, then the quantity sum and the amount sum. load
 * reads these rows into ChartItems through ReadAdoRows. pageCount and pagePoints then divide the
 * item list.
 */
#include "reportdata/ChartReport.h"

#include "records/LineTable.h"
#include "records/modAdoDB.h"
#include "records/Connections.h"

#include <cfenv>
#include <cmath>

using namespace Qt::StringLiterals;

ReportQuery ChartReport::query(int mode, Grouping grouping, const ReportPeriod &period, const ReportFilters &filters)
{
    const bool sales = mode == 0;
    const LineTable &lines = LineTable::Side(!sales);
    const QString t = lines.table();
    const QString day = t + u"."_s + lines.dateColumn();
    // Purchase lines take no staff grouping, so they fall back to day. load counts on this
    // fallback when it works out where the sums start.
    if (!sales && grouping == Grouping::Staff)
        grouping = Grouping::Day;
    QString label, second, join;
    switch (grouping) {
    case Grouping::Day:
    case Grouping::Month:
    case Grouping::Year:
        label = GroupKeyExpr(day, ReportGrouping(int(grouping)));
        break;
    case Grouping::Party:
        label = u"고객.고객명"_s;
        second = t + u".고객코드"_s;
        join = u" LEFT JOIN 고객 ON "_s + second + u" = 고객.고객코드"_s;
        break;
    case Grouping::Product:
        label = u"상품.상품명"_s;
        second = t + u".상품코드"_s;
        join = u" LEFT JOIN 상품 ON "_s + second + u" = 상품.상품코드"_s;
        break;
    case Grouping::Staff:
        label = u"직원.직원명"_s;
        second = t + u".담당자"_s;
        join = u" LEFT JOIN 직원 ON "_s + second + u" = 직원.직원코드"_s;
        break;
    }
    // The code joins the label in GROUP BY, so two parties with the same name stay separate rows.
    // It also shifts the sums one column to the right.
    const QString group = second.isEmpty() ? label : label + u", "_s + second;
    ReportQuery q;
    q.sql = u"SELECT "_s + group + u", SUM("_s + t + u".수량), SUM("_s + t + u".합계금액) FROM "_s + t + join
            + u" WHERE "_s + day + u" BETWEEN ? AND ?"_s;
    // The two BETWEEN placeholders take the period's ends first, before any filter values.
    q.params << period.from << period.to;
    q.andEquals(ReportFilters::partyApplies(filters.client), t + u".고객코드"_s, filters.client);
    q.andEquals(sales && ReportFilters::codeApplies(filters.employe), t + u".담당자"_s, filters.employe);
    q.andEquals(ReportFilters::codeApplies(filters.product), t + u".상품코드"_s, filters.product);
    q.andEquals(sales && filters.saleType >= 0, t + u".판매구분"_s, filters.saleType);
    q.sql += u" GROUP BY "_s + group
             + ReportQuery::orderBy(second.isEmpty() ? QStringList{label} : QStringList{label, second});
    return q;
}

bool ChartReport::load(int mode, Grouping grouping, const ReportPeriod &period, const ReportFilters &filters,
                       QList<ChartItem> &items)
{
    items.clear();
    const ReportQuery q = query(mode, grouping, period, filters);
    // sums is the index of the quantity sum. It is 1 when only the label comes before it and 2
    // when a code column follows the label.
    const int sums = grouping == Grouping::Day || grouping == Grouping::Month || grouping == Grouping::Year
                             || (mode != 0 && grouping == Grouping::Staff)
                         ? 1
                         : 2;
    // nearbyint follows this mode, so quantities round half to even: 2.5 becomes 2 and 3.5 becomes
    // 4.
    std::fesetround(FE_TONEAREST);
    // Rows that stopped coming part-way (told by the step) are no chart.
    const bool whole = ReadAdoRows(g_cnMain, q.sql, q.params, [&](const AdoRecordset &row) {
        ChartItem item;
        item.label = row.value(0).toString();
        item.quantity = int(std::nearbyint(row.value(sums).toDouble()));
        const Money sum = Money::fromVariant(row.value(sums + 1));
        const qint64 units = sum.units();
        // Units of 10,000 won, rounded half away from zero to the money's
        // places; a sum past the range stays no figure.
        item.amount = sum.isHeld() ? Money::fromUnits((units + (units < 0 ? -5000 : 5000)) / 10000) : sum;
        items << item;
        return true;
    });
    // A partial read is discarded, so load returns false.
    if (!whole)
        items.clear();
    return !items.isEmpty();
}

int ChartReport::pageCount(int itemCount, int perPage)
{
    if (perPage < 1 || itemCount < 1)
        return 0;
    // This is ceiling division: 25 items at 10 per page gives 24/10 + 1 = 3 pages.
    return (itemCount - 1) / perPage + 1;
}

void ChartReport::pagePoints(int itemCount, int perPage, int page, int &first, int &count)
{
    // Page 0 or below, or a page size under 1, shows every item.
    if (page <= 0 || perPage < 1) {
        first = 0;
        count = itemCount;
        return;
    }
    // With 25 items at 10 per page, page 3 gives first 20 and count 5. Page 4 gives first 30, and
    // qBound clamps the count of -5 to 0.
    first = perPage * (page - 1);
    count = qBound(0, itemCount - first, perPage);
}
