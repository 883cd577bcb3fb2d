#include "reportdata/StockQuantities.h"

#include "records/Connections.h"
#include "records/LineTable.h"
#include "reportdata/EngineQuery.h"

using namespace Qt::StringLiterals;

QString StockProductCondition(const QString &column, int productCode, QVariantList &params)
{
    if (productCode >= 1) {
        params << productCode;
        return column + u" = ?"_s;
    }
    return column + u" > 0"_s;
}

ReportQuery LineQuantitiesQuery(bool purchases, const ReportPeriod &period, int productCode)
{
    const LineTable &lines = LineTable::Side(purchases);
    const QString &table = lines.table();
    const QString &day = lines.dateColumn();
    QVariantList params{period.from, period.from, period.to};
    // The quantities before the period reach back to the first line, so
    // every product reads all its lines. The sale lines' product index
    // holds the date and the quantity: it is walked alone, already in the
    // order of the products, for one product or the whole shop. The
    // purchase lines' index holds no quantity: the whole shop is one scan
    // ("+" keeps the planner from walking the product index with a table
    // lookup per line, three times slower).
    QString product = u"상품코드"_s;
    QString where;
    if (productCode >= 1) {
        where = product + u" = ?"_s;
        params << productCode;
    } else {
        if (purchases)
            product = u"+상품코드"_s;
        where = product + u" > 0"_s;
    }
    const QString sql = u"SELECT "_s + product + u", SUM(CASE WHEN "_s + day + u" < ? THEN 수량 ELSE 0 END), "
                        u"SUM(CASE WHEN "_s + day + u" BETWEEN ? AND ? THEN 수량 ELSE 0 END) FROM "_s + table
                        + u" WHERE "_s + where + u" GROUP BY "_s + product;
    return {sql, params};
}

bool SumLineQuantities(bool purchases, const ReportPeriod &period, int productCode,
                       QHash<int, LineQuantities> &sums)
{
    EngineQuery rs(g_cnMain, LineQuantitiesQuery(purchases, period, productCode));
    while (rs.next())
        sums.insert(int(rs.integer(0)), {rs.real(1), rs.real(2)});
    return !rs.failed();
}
