#include "reportdata/StockByPeriodReport.h"

#include "platform/RuntimeErrors.h"
#include "records/CarriedTotals.h"
#include "records/Connections.h"
#include "records/Money.h"
#include "reportdata/EngineQuery.h"
#include "reportdata/ReportWorkTable.h"

#include <map>

using namespace Qt::StringLiterals;

ReportColumns StockByPeriodReport::columns()
{
    return {
        {u"상품코드"_s, u"코드"_s, ReportColType::Whole, 6, false},
        {u"상품명"_s, u"상품명"_s, ReportColType::Text, 20, false},
        {u"전일재고수량"_s, u"전일재고"_s, ReportColType::Quantity, 9, true},
        {u"기간입고수량"_s, u"기간입고"_s, ReportColType::Quantity, 9, true},
        {u"기간출고수량"_s, u"기간출고"_s, ReportColType::Quantity, 9, true},
        {u"기말재고수량"_s, u"기말재고"_s, ReportColType::Quantity, 9, true},
        // Its name holds "재고" before "단가": the quantity places, as the
        // bound grid always showed it.
        {u"재고단가"_s, u"재고단가"_s, ReportColType::Quantity, 10, false},
        {u"재고금액"_s, u"재고금액"_s, ReportColType::Money, 12, true},
        {u"비재고여부"_s, u"비재고"_s, ReportColType::Whole, 5, false},
    };
}

namespace {

// Every product of the filter, kept in stock or not (the report marks
// those that are not), with its purchase price and its mark.
CarriedStock::Request requestOf(const ReportPeriod &period, int productCode)
{
    CarriedStock::Request request;
    request.period = Carried::Period{period.from, period.to};
    request.products = CarriedStock::Products::Every;
    request.product = productCode;
    request.columns = {u"매입단가"_s, u"비재고여부"_s};
    return request;
}

}

QList<ReportQuery> StockByPeriodReport::sourceQueries(const ReportPeriod &period, int productCode)
{
    QList<ReportQuery> queries;
    for (const Carried::Statement &s : CarriedStock::statements(requestOf(period, productCode)))
        queries.append({s.sql, s.params});
    return queries;
}

bool StockByPeriodReport::CreateReport(const ReportPeriod &period, int productCode, const QString &formName)
{
    // Everything is read before the work table's unit opens, so no error
    // box waits inside the unit.
    std::map<qlonglong, CarriedStock::Product> products;
    if (!CarriedStock::read(ReportRows(g_cnMain), requestOf(period, productCode), products))
        return false;

    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    for (const auto &[code, p] : products) {
        const double price = p.columns.value(0).toDouble();
        const double closing = p.closing();
        const std::optional<Money> value = Money::fromDouble(price * closing);
        if (!value)
            return table.fail(kErrOverflow);
        if (!table.insert({int(code), p.name, p.carried, p.in, p.out, closing, price, value->toVariant(),
                           p.columns.value(1).toInt() == 1 ? 1 : 0}))
            return false;
    }
    return table.commit();
}

ReportQuery StockByPeriodReport::readQuery(bool withNonStock)
{
    return {u"SELECT 상품코드, 상품명, 전일재고수량, 기간입고수량, 기간출고수량, 기말재고수량, 재고단가, 재고금액, "
            u"비재고여부 FROM "_s
                + kWorkTable + (withNonStock ? QString() : u" WHERE 비재고여부 <> 1"_s)
                + u" ORDER BY 상품명, 상품코드"_s,
            {}};
}
