#include "reportdata/StockByPeriodReport.h"

#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reportdata/ReportWorkTable.h"
#include "reportdata/StockQuantities.h"
#include "platform/RuntimeErrors.h"
#include "records/Connections.h"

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

QList<ReportQuery> StockByPeriodReport::sourceQueries(const ReportPeriod &period, int productCode)
{
    QVariantList params;
    const QString products = u"SELECT 상품코드, 상품명, 초기재고, 매입단가, 비재고여부 FROM 상품 WHERE "_s
                             + StockProductCondition(u"상품코드"_s, productCode, params) + u" ORDER BY 상품코드"_s;
    return {{products, params}, LineQuantitiesQuery(true, period, productCode),
            LineQuantitiesQuery(false, period, productCode)};
}

bool StockByPeriodReport::CreateReport(const ReportPeriod &period, int productCode, const QString &formName)
{
    struct Product {
        int code;
        QString name;
        double opening;
        double price;
        bool notManaged;
    };
    QList<Product> products;
    {
        const ReportQuery q = sourceQueries(period, productCode).first();
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
            return false;
        for (; !rs->eof(); rs->moveNext())
            products << Product{rs->value(0).toInt(), rs->value(1).toString(), rs->value(2).toDouble(),
                                rs->value(3).toDouble(), rs->value(4).toInt() == 1};
        CloseAdoObject(rs);
    }
    QHash<int, LineQuantities> bought, sold;
    if (!SumLineQuantities(true, period, productCode, bought) || !SumLineQuantities(false, period, productCode, sold))
        return false;

    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    for (const Product &p : products) {
        const LineQuantities in = bought.value(p.code);
        const LineQuantities out = sold.value(p.code);
        const double before = p.opening + in.before - out.before;
        const double closing = before + in.within - out.within;
        const std::optional<Money> value = Money::fromDouble(p.price * closing);
        if (!value)
            return table.fail(kErrOverflow);
        if (!table.insert({p.code, p.name, before, in.within, out.within, closing, p.price, value->toVariant(),
                           p.notManaged ? 1 : 0}))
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
