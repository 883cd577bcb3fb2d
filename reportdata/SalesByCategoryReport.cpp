/*
 * Builds a pivot of grouped sales sums. query groups the sales lines by date key and category
 * code, columns reads the categories, and run turns the sums into one row per key: its label, the
 * total, then one Money cell per category column. A code the sales carry but 매출구분 lacks gets a
 * column appended after the known ones. run depends on the sums arriving ordered by key, which
 * query's ORDER BY gives.
 */
#include "reportdata/SalesByCategoryReport.h"

#include "records/LineTable.h"
#include "records/Money.h"
#include "records/modAdoDB.h"

#include <QMap>

using namespace Qt::StringLiterals;

ReportQuery SalesByCategoryReport::query(const ReportPeriod &period, const ReportFilters &filters,
                                         ReportGrouping grouping)
{
    const LineTable &sales = LineTable::Sales();
    const QString key = GroupKeyExpr(sales.dateColumn(), grouping);
    ReportQuery q;
    // Both dates are bound and BETWEEN includes both ends of the text range.
    q.sql = u"SELECT "_s + key + u", 판매구분, SUM(합계금액) FROM "_s + sales.table() + u" WHERE "_s + sales.dateColumn()
            + u" BETWEEN ? AND ?"_s;
    q.params << period.from << period.to;
    // A customer filter applies from code 1 and a product filter from code 0.
    q.andEquals(ReportFilters::partyApplies(filters.client), u"고객코드"_s, filters.client);
    q.andEquals(ReportFilters::codeApplies(filters.product), u"상품코드"_s, filters.product);
    // The key comes first in the order, so every key's sums arrive as one run for run's loop.
    q.sql += u" GROUP BY "_s + key + u", 판매구분 ORDER BY "_s + key + u", 판매구분"_s;
    return q;
}

QString SalesByCategoryReport::unknownCategoryHeader(int code)
{
    return u"미등록("_s + QString::number(code) + u')';
}

namespace {

ReportColumn categoryColumn(int code, const QString &name)
{
    // Fields by position: ID (the code as text), header, Money type, width 14, totalled.
    return {QString::number(code), name, ReportColType::Money, 14, true};
}

}

bool SalesByCategoryReport::columns(const QSqlDatabase &cn, ReportColumns &result)
{
    // These two columns have empty IDs; the code map below skips them by starting at index 2.
    result = {{QString(), u"날짜"_s, ReportColType::Text, 14, false},
              {QString(), u"전체"_s, ReportColType::Money, 14, true}};
    return ReadAdoRows(cn, u"SELECT 구분코드, 구분명 FROM 매출구분 ORDER BY 구분코드"_s, {},
                       [&result](const AdoRecordset &row) {
                           result << categoryColumn(row.value(0).toInt(), row.value(1).toString());
                           return true;
                       });
}

bool SalesByCategoryReport::run(const QSqlDatabase &cn, const ReportPeriod &period, const ReportFilters &filters,
                                ReportGrouping grouping, ReportTable &result)
{
    // Reset first, so a false return leaves no rows of an earlier run.
    result = {};
    if (!columns(cn, result.columns))
        return false;
    struct Sum {
        QString key;
        int code;
        Money amount;
    };
    QList<Sum> sums;
    const ReportQuery q = query(period, filters, grouping);
    if (!ReadAdoRows(cn, q.sql, q.params, [&sums](const AdoRecordset &row) {
            sums.append({row.value(0).toString(), row.value(1).toInt(), Money::fromVariant(row.value(2))});
            return true;
        }))
        return false;

    // Category columns start at the third; a code without category gets one.
    QMap<int, int> columnOfCode;
    // Maps a code to its cell among the category cells: codes 1 and 3 at columns 2 and 3 get cells
    // 0 and 1. If 매출구분 repeats a code, the later column gets its sums.
    for (int i = 2; i < result.columns.size(); ++i)
        columnOfCode.insert(result.columns[i].id.toInt(), i - 2);
    for (const Sum &s : sums) {
        if (!columnOfCode.contains(s.code)) {
            // A missing code 7 gets the next cell and the header "미등록(7)", so its sales stay in
            // the table.
            columnOfCode.insert(s.code, int(result.columns.size()) - 2);
            result.columns << categoryColumn(s.code, unknownCategoryHeader(s.code));
        }
    }
    const qsizetype categories = result.columns.size() - 2;

    // The grouped rows come ordered by key: one grid row per run of a key.
    for (qsizetype i = 0; i < sums.size();) {
        const QString key = sums[i].key;
        // One default Money per category column, so every row has the same width.
        QList<Money> amounts(categories);
        Money total;
        for (; i < sums.size() && sums[i].key == key; ++i) {
            amounts[columnOfCode.value(sums[i].code)] += sums[i].amount;
            // The total adds every category of the key, so 전체 equals the sum of the row's category
            // cells.
            total += sums[i].amount;
        }
        // A day key "2024-02-01" shows as "2024-02-01 (목)"; month and year keys show as they are.
        QVariantList row{GroupLabel(key, grouping), total.toVariant()};
        for (const Money &m : amounts)
            row << m.toVariant();
        result.rows << row;
    }
    return true;
}
