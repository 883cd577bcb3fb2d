/*
 * Builds line-list reports from a Layout of columns, blocks and sort keys. The layout gives each
 * column an SQL expression, and each block is a group of column ids shown side by side.
 * m_blockOrder, reordered by setSortKey, fixes the display order. columns(), mergedColumns(),
 * totalledColumns(), labelColumn() and query() all derive from orderIds(), so headers, flags and
 * SELECT list agree. query() and countQuery() share one FROM and WHERE, built by build().
 * SaleLinesReport and PurchaseLinesReport define the two layouts.
 */
#include "reports/data/LineListReport.h"

#include <utility>

using namespace Qt::StringLiterals;

LineListReport::LineListReport(Layout layout)
    : m_layout(std::move(layout))
{
    // The display starts in the layout's own block order.
    for (int i = 0; i < m_layout.blocks.size(); ++i)
        m_blockOrder << i;
}

void LineListReport::setSortKey(int key)
{
    // An out-of-range key changes nothing, not even m_sortKey.
    if (key < 0 || key >= m_layout.sortKeys.size())
        return;
    m_sortKey = key;
    const QString first = m_layout.sortKeys[key];
    for (int i = 0; i < m_blockOrder.size(); ++i) {
        // The block led by the key's column moves to the front and the others keep their order. In
        // the sale layout, key 3 (담당자) turns blocks 0..5 into 5,0,1,2,3,4. Calls accumulate, so
        // the previously chosen block becomes second.
        if (m_layout.blocks[m_blockOrder[i]].first() == first) {
            m_blockOrder.move(i, 0);
            return;
        }
    }
}

QStringList LineListReport::orderIds() const
{
    QStringList ids;
    for (int block : m_blockOrder)
        ids << m_layout.blocks[block];
    return ids;
}

const LineListReport::Column &LineListReport::columnById(const QString &id) const
{
    for (const Column &c : m_layout.columns) {
        if (c.column.id == id)
            return c;
    }
    // Every id in the blocks must name a layout column.
    Q_UNREACHABLE();
}

ReportColumns LineListReport::columns() const
{
    ReportColumns result;
    for (const QString &id : orderIds())
        result << columnById(id).column;
    return result;
}

QList<int> LineListReport::mergedColumns() const
{
    QList<int> result;
    const QStringList ids = orderIds();
    for (int i = 0; i < ids.size(); ++i) {
        // Positions are 1-based display columns.
        if (columnById(ids[i]).merged)
            result << i + 1;
    }
    return result;
}

QList<int> LineListReport::totalledColumns() const
{
    QList<int> result;
    const QStringList ids = orderIds();
    for (const Column &c : m_layout.columns) {
        if (c.column.totalled)
            result << int(ids.indexOf(c.column.id)) + 1;
    }
    return result;
}

int LineListReport::labelColumn() const
{
    // Column 2 when the first shown column is the sale type, as after sorting the sale lines by
    // 판매구분.
    return columns().first().type == ReportColType::SaleType ? 2 : 1;
}

ReportQuery LineListReport::query(const ReportPeriod &period, const ReportFilters &filters) const
{
    const QStringList ids = orderIds();
    QStringList select;
    QStringList order;
    for (int i = 0; i < ids.size(); ++i) {
        const Column &c = columnById(ids[i]);
        select << c.expr;
        // Only the first orderColumns shown columns order the rows, each with all its order
        // expressions. With the sale layout's 5, the default order is 매출일자, 접수시간, 등록자리, 고객명, 상품명,
        // 수량, then 매출코드 as tie-break. After sorting by 고객명, that column leads instead.
        if (i < m_layout.orderColumns)
            order << c.orderExprs;
    }
    if (!m_layout.tieBreak.isEmpty())
        order << m_layout.tieBreak;

    return build(select.join(u", "_s), order, period, filters);
}

ReportQuery LineListReport::countQuery(const ReportPeriod &period, const ReportFilters &filters) const
{
    // Same FROM and filters as query(), without ORDER BY, so the count matches the rows read.
    return build(u"COUNT(*)"_s, {}, period, filters);
}

ReportQuery LineListReport::build(const QString &select, const QStringList &order, const ReportPeriod &period,
                                  const ReportFilters &filters) const
{
    ReportQuery q;
    q.sql = u"SELECT "_s + select + u" FROM "_s + m_layout.from + u" WHERE "_s + m_layout.dateColumn
            + u" BETWEEN ? AND ?"_s;
    q.params << period.from << period.to;
    // Each filter adds an equality on its layout column only when its check accepts the value.
    q.andEquals(ReportFilters::partyApplies(filters.client), m_layout.clientColumn, filters.client);
    q.andEquals(ReportFilters::codeApplies(filters.employe), m_layout.employeColumn, filters.employe);
    q.andEquals(ReportFilters::codeApplies(filters.product), m_layout.productColumn, filters.product);
    q.andEquals(ReportFilters::codeApplies(filters.saleType), m_layout.saleTypeColumn, filters.saleType);
    if (!order.isEmpty())
        q.sql += ReportQuery::orderBy(order);
    return q;
}

namespace {

LineListReport::Column col(const QString &id, const QString &header, ReportColType type, double width,
                           const QString &expr, bool totalled = false, bool merged = false,
                           QStringList orderExprs = {})
{
    // With no order expressions given, the column orders by what it shows.
    if (orderExprs.isEmpty())
        orderExprs << expr;
    return {{id, header, type, width, totalled}, expr, orderExprs, merged};
}

}

LineListReport SaleLinesReport()
{
    LineListReport::Layout s;
    s.from = u"매출 LEFT JOIN 고객 ON 매출.고객코드 = 고객.고객코드"
             u" LEFT JOIN 상품 ON 매출.상품코드 = 상품.상품코드"
             u" LEFT JOIN 직원 ON 매출.담당자 = 직원.직원코드"
             u" LEFT JOIN 매출구분 ON 매출.판매구분 = 매출구분.구분코드"_s;
    s.dateColumn = u"매출.매출일자"_s;
    s.clientColumn = u"매출.고객코드"_s;
    s.employeColumn = u"매출.담당자"_s;
    s.productColumn = u"매출.상품코드"_s;
    s.saleTypeColumn = u"매출.판매구분"_s;
    s.tieBreak = u"매출.매출코드"_s;
    // Ordering reaches the quantity column, so equal times and names still order by quantity.
    s.orderColumns = 5;
    // A line with staff code 0, or with no matching staff row, shows an empty name.
    const QString staff = u"CASE WHEN 매출.담당자 = 0 THEN '' ELSE COALESCE(직원.직원명, '') END"_s;
    s.columns = {
        col(u"매출일자"_s, u"일자"_s, ReportColType::Text, 10, u"매출.매출일자"_s, false, true),
        // Lines taken in the same minute are ordered by terminal.
        col(u"접수시간"_s, u"시간"_s, ReportColType::Text, 5, u"매출.접수시간"_s, false, false,
            {u"매출.접수시간"_s, u"매출.등록자리"_s}),
        col(u"고객명"_s, u"고객명"_s, ReportColType::Text, 19.12, u"고객.고객명"_s, false, true),
        col(u"상품명"_s, u"상품명"_s, ReportColType::Text, 28.25, u"상품.상품명"_s, false, true),
        col(u"수량"_s, u"수량"_s, ReportColType::Quantity, 5, u"매출.수량"_s, true),
        col(u"단가"_s, u"단가"_s, ReportColType::Price, 8, u"매출.단가"_s),
        col(u"할인금액"_s, u"할인금액"_s, ReportColType::Money, 8, u"매출.할인금액"_s, true),
        col(u"합계금액"_s, u"판매금액"_s, ReportColType::Money, 11, u"매출.합계금액"_s, true),
        col(u"포인트"_s, u"점수"_s, ReportColType::Whole, 6, u"매출.포인트"_s, true),
        // Shown by name, ordered by code as the category list is.
        col(u"판매구분"_s, u"구분"_s, ReportColType::SaleType, 5, u"COALESCE(매출구분.구분명, '')"_s, false, true,
            {u"매출.판매구분"_s}),
        col(u"담당자"_s, u"담당자"_s, ReportColType::Text, 6.5, staff, false, true),
    };
    // Columns in one block move together when a sort key brings the block first.
    s.blocks = {{u"매출일자"_s, u"접수시간"_s}, {u"고객명"_s}, {u"상품명"_s},
                {u"수량"_s, u"단가"_s, u"할인금액"_s, u"합계금액"_s, u"포인트"_s},
                {u"판매구분"_s}, {u"담당자"_s}};
    s.sortKeys = {u"매출일자"_s, u"고객명"_s, u"상품명"_s, u"담당자"_s, u"판매구분"_s};
    return LineListReport(s);
}

LineListReport PurchaseLinesReport()
{
    LineListReport::Layout s;
    s.from = u"매입 LEFT JOIN 고객 ON 매입.고객코드 = 고객.고객코드"
             u" LEFT JOIN 상품 ON 매입.상품코드 = 상품.상품코드"_s;
    s.dateColumn = u"매입.매입일자"_s;
    s.clientColumn = u"매입.고객코드"_s;
    s.productColumn = u"매입.상품코드"_s;
    s.tieBreak = u"매입.매입코드"_s;
    // Date, customer name and product name, then the purchase code.
    s.orderColumns = 3;
    s.columns = {
        col(u"매입일자"_s, u"일자"_s, ReportColType::Text, 10, u"매입.매입일자"_s, false, true),
        col(u"고객명"_s, u"상호명"_s, ReportColType::Text, 19.12, u"고객.고객명"_s, false, true),
        col(u"상품명"_s, u"상품명"_s, ReportColType::Text, 28.25, u"상품.상품명"_s, false, true),
        col(u"수량"_s, u"수량"_s, ReportColType::Quantity, 6, u"매입.수량"_s, true),
        col(u"단가"_s, u"단가"_s, ReportColType::Price, 8, u"매입.단가"_s),
        col(u"할인금액"_s, u"할인금액"_s, ReportColType::Money, 8, u"매입.할인금액"_s, true),
        // The purchase line's total, headed as in the sale lines.
        col(u"합계금액"_s, u"판매금액"_s, ReportColType::Money, 11, u"매입.합계금액"_s, true),
    };
    s.blocks = {{u"매입일자"_s}, {u"고객명"_s}, {u"상품명"_s},
                {u"수량"_s, u"단가"_s, u"할인금액"_s, u"합계금액"_s}};
    s.sortKeys = {u"매입일자"_s, u"고객명"_s, u"상품명"_s};
    return LineListReport(s);
}
