#include "reports/data/ProfitReport.h"

#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reports/data/ReportSubtotals.h"
#include "platform/MsgBoxRouting.h"
#include "shell/Globals.h"

using namespace Qt::StringLiterals;

namespace {

enum { kCode, kName, kProduct, kCost, kSales, kProfit, kRatio };

QVariant ratio(Money profit, Money sales)
{
    if (sales.isZero())
        return {};
    return double(profit.units()) / double(sales.units());
}

// A subtotal or total row: the money columns summed, the ratio of the sums.
QVariantList sumRow(const QString &label, const QList<QVariantList> &rows)
{
    Money cost, sales;
    for (const QVariantList &r : rows) {
        if (r[kName] == kReportSubTotalLabel)
            continue;
        cost += Money::fromVariant(r[kCost]);
        sales += Money::fromVariant(r[kSales]);
    }
    const Money profit = sales - cost;
    return {QVariant(), label, QVariant(), cost.toVariant(), sales.toVariant(), profit.toVariant(),
            ratio(profit, sales)};
}

}

ReportColumns ProfitReport::columns()
{
    return {
        {u"Code"_s, u"Code"_s, ReportColType::Whole, 5, false},
        {u"고객명"_s, u"고객명"_s, ReportColType::Text, 16.62, false},
        {u"상품명"_s, u"상품명"_s, ReportColType::Text, 28.75, false},
        {u"매입원가"_s, u"매입원가"_s, ReportColType::Money, 13, false},
        {u"판매금액"_s, u"판매금액"_s, ReportColType::Money, 13, false},
        {u"이익금액"_s, u"이익금액"_s, ReportColType::Money, 13, false},
        {u"이익율"_s, u"이익율"_s, ReportColType::Percent, 7.25, false},
    };
}

ReportQuery ProfitReport::query(const ReportPeriod &period, const ReportFilters &filters)
{
    QString sql = u"SELECT 매출.고객코드, 고객.고객명, 상품.상품명, 상품.매입단가, SUM(매출.수량), "
                  u"SUM(매출.합계금액) FROM 매출 LEFT JOIN 고객 ON 매출.고객코드 = 고객.고객코드 "
                  u"LEFT JOIN 상품 ON 매출.상품코드 = 상품.상품코드 "
                  u"WHERE 매출.매출일자 BETWEEN ? AND ? AND 매출.합계금액 <> 0"_s;
    QVariantList params{period.from, period.to};
    if (filters.client > 0) {
        sql += u" AND 매출.고객코드 = ?"_s;
        params << filters.client;
    }
    // Unlike the other reports, the product box's code 0 sets no filter.
    if (filters.product > 0) {
        sql += u" AND 매출.상품코드 = ?"_s;
        params << filters.product;
    }
    sql += u" GROUP BY 매출.고객코드, 고객.고객명, 상품.상품명, 상품.매입단가 "
           u"ORDER BY 고객.고객명, 매출.고객코드, 상품.상품명"_s;
    return {sql, params};
}

bool ProfitReport::rows(const ReportPeriod &period, const ReportFilters &filters, ReportTable &table,
                        QList<int> *subtotalRows)
{
    const ReportQuery q = query(period, filters);
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
        return false;
    QList<QVariantList> data;
    for (; !rs->eof(); rs->moveNext()) {
        // A line whose product row is missing costs nothing.
        const std::optional<Money> costValue = Money::fromDouble(rs->value(3).toDouble() * rs->value(4).toDouble());
        if (!costValue) {
            // A cost past the currency's range: no row rather than a wrong one.
            ShowUnexpectedError(kErrOverflow, u"RefreshSheet"_s, u"FrmList이익분석"_s, u"Form"_s);
            return false;
        }
        const Money cost = *costValue;
        const Money sales = Money::fromVariant(rs->value(5));
        const Money profit = sales - cost;
        data << QVariantList{rs->value(0), rs->value(1), rs->value(2), cost.toVariant(), sales.toVariant(),
                             profit.toVariant(), ratio(profit, sales)};
    }
    CloseAdoObject(rs);

    table.columns = columns();
    table.rows = WithSubtotals(
        data, kCode, [](const QList<QVariantList> &run) { return sumRow(kReportSubTotalLabel, run); },
        subtotalRows);
    table.rows << sumRow(kReportTotalLabel, table.rows);
    return true;
}
