/*
 * Describes a line list as a Layout of columns, each with a select expression and order
 * expressions, grouped into blocks. The current block order sets the grid's column order, the
 * SELECT list and the leading ORDER BY keys. setSortKey changes only that order. columns, the
 * merged and totalled positions and the query are worked out again from it each time, through
 * orderIds and columnById. build gives the row query and its count the same FROM and WHERE. The
 * two factory functions lay out the sale and purchase line tables.
 */
#include "reportdata/LineListReport.h"

#include "records/LineTable.h"

#include <utility>

using namespace Qt::StringLiterals;

LineListReport::LineListReport(Layout layout)
    : m_layout(std::move(layout))
{
    // Blocks start in design order, so block i is at position i.
    for (int i = 0; i < m_layout.blocks.size(); ++i)
        m_blockOrder << i;
}

void LineListReport::setSortKey(int key)
{
    // An out-of-range key is ignored and leaves both the key and the block order unchanged.
    if (key < 0 || key >= m_layout.sortKeys.size())
        return;
    m_sortKey = key;
    const QString first = m_layout.sortKeys[key];
    // The key's block is found by its first column ID. move(i, 0) shifts the blocks before it one
    // place right. Moves build on each other: from 0,1,2,3, key on block 2 gives 2,0,1,3, and a
    // later key on block 3 gives 3,2,0,1.
    for (int i = 0; i < m_blockOrder.size(); ++i) {
        if (m_layout.blocks[m_blockOrder[i]].first() == first) {
            m_blockOrder.move(i, 0);
            return;
        }
    }
}

QStringList LineListReport::orderIds() const
{
    QStringList ids;
    // Flattens the blocks in their current order into column IDs. With the sale list's 고객명 block
    // first, this gives 고객명, 일자, 접수시간, 상품명 and so on.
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
    // Precondition: every ID in blocks names a layout column; no other path returns.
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
        // Positions are 1-based: the ID at index i is reported as column i + 1.
        if (columnById(ids[i]).merged)
            result << i + 1;
    }
    return result;
}

QList<int> LineListReport::totalledColumns() const
{
    QList<int> result;
    const QStringList ids = orderIds();
    // Walks design order, not current order, so the list keeps a fixed order while its positions
    // follow the blocks. A totalled ID that is in no block gets indexOf -1, which gives position
    // 0.
    for (const Column &c : m_layout.columns) {
        if (c.column.totalled)
            result << int(ids.indexOf(c.column.id)) + 1;
    }
    return result;
}

int LineListReport::labelColumn() const
{
    // Looks at whatever column is first now. In the sale list, sorting by 구분 brings the SaleType
    // column to the front, so the labels move to column 2.
    return columns().first().type == ReportColType::SaleType ? 2 : 1;
}

ReportQuery LineListReport::query(const ReportPeriod &period, const ReportFilters &filters) const
{
    const QStringList ids = orderIds();
    QStringList select;
    QStringList order;
    // Only the first orderColumns columns in the current order add their order expressions. For
    // the sale lines in design order, 일자, 접수시간 (two expressions), 고객명, 상품명 and 수량 give six keys
    // before the tie-break.
    for (int i = 0; i < ids.size(); ++i) {
        const Column &c = columnById(ids[i]);
        select << c.expr;
        if (i < m_layout.orderColumns)
            order << c.orderExprs;
    }
    // The line table's key comes last, so rows with equal keys still come in the database's order.
    if (!m_layout.tieBreak.isEmpty())
        order << m_layout.tieBreak;

    return build(select.join(u", "_s), order, period, filters);
}

ReportQuery LineListReport::countQuery(const ReportPeriod &period, const ReportFilters &filters) const
{
    // The same FROM and WHERE as query but no ORDER BY, so the count covers the rows the list will
    // read.
    return build(u"COUNT(*)"_s, {}, period, filters);
}

ReportQuery LineListReport::build(const QString &select, const QStringList &order, const ReportPeriod &period,
                                  const ReportFilters &filters) const
{
    ReportQuery q;
    // The period's bounds bind the two placeholders. Each filter then goes through andEquals,
    // guarded by whether it applies to its value.
    q.sql = u"SELECT "_s + select + u" FROM "_s + m_layout.from + u" WHERE "_s + m_layout.dateColumn
            + u" BETWEEN ? AND ?"_s;
    q.params << period.from << period.to;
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
    // A column with no order expressions is ordered by its select expression.
    if (orderExprs.isEmpty())
        orderExprs << expr;
    return {{id, header, type, width, totalled}, expr, orderExprs, merged};
}

}

LineListReport SaleLinesReport()
{
    const LineTable &lines = LineTable::Sales();
    const QString &t = lines.table();
    const QString &day = lines.dateColumn();
    // Qualifies a column with the line table's name, because the joins bring in columns of the
    // same name, such as 고객.고객코드.
    const auto in = [&t](const QString &column) { return t + u'.' + column; };
    LineListReport::Layout s;
    // LEFT JOINs keep lines whose customer, product, staff or category row is absent. Those names
    // come out as NULL, or as empty text where COALESCE wraps them.
    s.from = t + u" LEFT JOIN 고객 ON "_s + in(u"고객코드"_s) + u" = 고객.고객코드"
                 u" LEFT JOIN 상품 ON "_s + in(u"상품코드"_s) + u" = 상품.상품코드"
                 u" LEFT JOIN 직원 ON "_s + in(u"담당자"_s) + u" = 직원.직원코드"
                 u" LEFT JOIN 매출구분 ON "_s + in(u"판매구분"_s) + u" = 매출구분.구분코드"_s;
    s.dateColumn = in(day);
    s.clientColumn = in(u"고객코드"_s);
    s.employeColumn = in(u"담당자"_s);
    s.productColumn = in(u"상품코드"_s);
    s.saleTypeColumn = in(u"판매구분"_s);
    s.tieBreak = in(lines.key());
    s.orderColumns = 5;
    // Staff code 0 shows empty text even if a 직원 row with code 0 exists. An unmatched code also
    // shows empty.
    const QString staff = u"CASE WHEN "_s + in(u"담당자"_s) + u" = 0 THEN '' ELSE COALESCE(직원.직원명, '') END"_s;
    s.columns = {
        col(day, u"일자"_s, ReportColType::Text, 10, in(day), false, true),
        // Lines taken in the same minute are ordered by terminal.
        col(u"접수시간"_s, u"시간"_s, ReportColType::Text, 5, in(u"접수시간"_s), false, false,
            {in(u"접수시간"_s), in(u"등록자리"_s)}),
        col(u"고객명"_s, u"고객명"_s, ReportColType::Text, 19.12, u"고객.고객명"_s, false, true),
        col(u"상품명"_s, u"상품명"_s, ReportColType::Text, 28.25, u"상품.상품명"_s, false, true),
        col(u"수량"_s, u"수량"_s, ReportColType::Quantity, 5, in(u"수량"_s), true),
        col(u"단가"_s, u"단가"_s, ReportColType::Price, 8, in(u"단가"_s)),
        col(u"할인금액"_s, u"할인금액"_s, ReportColType::Money, 8, in(u"할인금액"_s), true),
        col(u"합계금액"_s, u"판매금액"_s, ReportColType::Money, 11, in(u"합계금액"_s), true),
        col(u"포인트"_s, u"점수"_s, ReportColType::Whole, 6, in(u"포인트"_s), true),
        // Shown by name, ordered by code as the category list is.
        col(u"판매구분"_s, u"구분"_s, ReportColType::SaleType, 5, u"COALESCE(매출구분.구분명, '')"_s, false, true,
            {in(u"판매구분"_s)}),
        col(u"담당자"_s, u"담당자"_s, ReportColType::Text, 6.5, staff, false, true),
    };
    // Date and time move together as one block. The five amount columns form a block that no sort
    // key names, so it only ever shifts right.
    s.blocks = {{day, u"접수시간"_s}, {u"고객명"_s}, {u"상품명"_s},
                {u"수량"_s, u"단가"_s, u"할인금액"_s, u"합계금액"_s, u"포인트"_s},
                {u"판매구분"_s}, {u"담당자"_s}};
    // Sort key n names a block by its first column ID. 담당자 comes before 판매구분 here, the reverse of
    // the block order.
    s.sortKeys = {day, u"고객명"_s, u"상품명"_s, u"담당자"_s, u"판매구분"_s};
    return LineListReport(s);
}

LineListReport PurchaseLinesReport()
{
    const LineTable &lines = LineTable::Purchases();
    const QString &t = lines.table();
    const QString &day = lines.dateColumn();
    const auto in = [&t](const QString &column) { return t + u'.' + column; };
    LineListReport::Layout s;
    s.from = t + u" LEFT JOIN 고객 ON "_s + in(u"고객코드"_s) + u" = 고객.고객코드"
                 u" LEFT JOIN 상품 ON "_s + in(u"상품코드"_s) + u" = 상품.상품코드"_s;
    // No staff or sale-category columns are set, so those two filter columns stay empty.
    s.dateColumn = in(day);
    s.clientColumn = in(u"고객코드"_s);
    s.productColumn = in(u"상품코드"_s);
    s.tieBreak = in(lines.key());
    s.orderColumns = 3;
    s.columns = {
        col(day, u"일자"_s, ReportColType::Text, 10, in(day), false, true),
        col(u"고객명"_s, u"상호명"_s, ReportColType::Text, 19.12, u"고객.고객명"_s, false, true),
        col(u"상품명"_s, u"상품명"_s, ReportColType::Text, 28.25, u"상품.상품명"_s, false, true),
        col(u"수량"_s, u"수량"_s, ReportColType::Quantity, 6, in(u"수량"_s), true),
        col(u"단가"_s, u"단가"_s, ReportColType::Price, 8, in(u"단가"_s)),
        col(u"할인금액"_s, u"할인금액"_s, ReportColType::Money, 8, in(u"할인금액"_s), true),
        // The purchase line's total, headed as in the sale lines.
        col(u"합계금액"_s, u"판매금액"_s, ReportColType::Money, 11, in(u"합계금액"_s), true),
    };
    // The date stands alone here, since purchase lines have no time column.
    s.blocks = {{day}, {u"고객명"_s}, {u"상품명"_s},
                {u"수량"_s, u"단가"_s, u"할인금액"_s, u"합계금액"_s}};
    s.sortKeys = {day, u"고객명"_s, u"상품명"_s};
    return LineListReport(s);
}
