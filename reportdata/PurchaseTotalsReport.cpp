/*
 * Builds a grouped purchase query and copies its rows into the work table 기간매출집계. sourceQuery sums
 * quantity and line total per day, month or year key of the purchase date, filtered by supplier
 * and product where those filters apply. CreateReport opens that query on the main connection,
 * writes one row per key inside a ReportWorkTable unit and commits only when every row arrived and
 * was inserted. readQuery and columns read the table back under the headers 수량 and 금액.
 */
#include "reportdata/PurchaseTotalsReport.h"

#include "records/LineTable.h"
#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reportdata/ReportWorkTable.h"
#include "records/Connections.h"

using namespace Qt::StringLiterals;

ReportQuery PurchaseTotalsReport::sourceQuery(const ReportPeriod &period, const ReportFilters &filters,
                                              ReportGrouping grouping)
{
    const LineTable &purchases = LineTable::Purchases();
    const QString key = GroupKeyExpr(purchases.dateColumn(), grouping);
    ReportQuery q;
    q.sql = u"SELECT "_s + key + u", SUM(수량), SUM(합계금액) FROM "_s + purchases.table() + u" WHERE "_s
            + purchases.dateColumn() + u" BETWEEN ? AND ?"_s;
    q.params << period.from << period.to;
    q.andEquals(ReportFilters::partyApplies(filters.client), u"고객코드"_s, filters.client);
    q.andEquals(ReportFilters::codeApplies(filters.product), u"상품코드"_s, filters.product);
    // Grouping and ordering use the same key expression as the SELECT, so each label comes once
    // and rows arrive in label order.
    q.sql += u" GROUP BY "_s + key + u" ORDER BY "_s + key;
    return q;
}

ReportQuery PurchaseTotalsReport::readQuery()
{
    return {u"SELECT 날짜, 매장, 배달 FROM "_s + kWorkTable + u" ORDER BY 날짜"_s, {}};
}

ReportColumns PurchaseTotalsReport::columns()
{
    return {
        {u"날짜"_s, u"날짜"_s, ReportColType::Text, 15.75, false},
        {u"매장"_s, u"수량"_s, ReportColType::Quantity, 10.25, true},
        {u"배달"_s, u"금액"_s, ReportColType::Money, 16.12, true},
    };
}

bool PurchaseTotalsReport::CreateReport(const ReportPeriod &period, const ReportFilters &filters,
                                        ReportGrouping grouping, const QString &formName)
{
    const ReportQuery q = sourceQuery(period, filters, grouping);
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
        return false;
    // The unit opens only after the source query has opened, so a failed open leaves the work
    // table as it was.
    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    // Rows that stopped coming part-way (told by the step) are no whole
    // report: the work table keeps what it had.
    const bool whole = ReadAdoRows(*rs, [&](const AdoRecordset &row) {
        // An empty sum reads as 0.
        const QVariant quantity = row.value(1).isNull() ? QVariant(0.0) : row.value(1);
        // The two trailing zeros fill the table's spare columns.
        return table.insert({GroupLabel(row.value(0).toString(), grouping), quantity,
                             Money::fromVariant(row.value(2)).toVariant(), 0, 0});
    });
    CloseAdoObject(rs);
    return whole && table.commit();
}
