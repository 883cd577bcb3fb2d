#include "reports/data/ProfitReport.h"

#include "records/Money.h"
#include "reports/data/EngineQuery.h"
#include "reports/data/ReportSubtotals.h"
#include "platform/MsgBoxRouting.h"
#include "shell/Globals.h"

#include <QHash>
#include <algorithm>
#include <vector>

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
    // The lines alone: grouped and ordered here, which costs less than the
    // engine's sort of every line into its group (a customer and a
    // product name and price) and of the groups into the display order.
    ReportQuery q{u"SELECT 고객코드, 상품코드, 수량, 합계금액 FROM 매출 WHERE 매출일자 BETWEEN ? AND ? AND 합계금액 <> 0"_s,
                  {period.from, period.to}};
    q.andEquals(filters.client > 0, u"고객코드"_s, filters.client);
    // Unlike the other reports, the product box's code 0 sets no filter.
    q.andEquals(filters.product > 0, u"상품코드"_s, filters.product);
    return q;
}

QList<ReportQuery> ProfitReport::sourceQueries(const ReportPeriod &period, const ReportFilters &filters)
{
    return {query(period, filters), {u"SELECT 고객코드, 고객명 FROM 고객"_s, {}},
            {u"SELECT 상품코드, 상품명, 매입단가 FROM 상품"_s, {}}};
}

namespace {

// A name as the report shows and orders it: Null (a missing customer or
// product) before every text, texts by their UTF-8 bytes as the engine
// compares them.
struct SortedName {
    QVariant shown = QVariant(QMetaType::fromType<QString>());
    QByteArray key;
    bool null = true;

    bool operator<(const SortedName &o) const { return null != o.null ? null : key < o.key; }
    bool operator==(const SortedName &o) const { return null == o.null && key == o.key; }
};

SortedName nameAt(EngineQuery &q, int col)
{
    if (q.isNull(col))
        return {QVariant(QMetaType::fromType<QString>()), {}, true};
    const QString text = q.text(col);
    return {text, text.toUtf8(), false};
}

// The lines group by the product's name and purchase price: a missing
// product is the group of a Null name and price.
struct ProductGroup {
    SortedName name;
    bool priceNull = true;
    double price = 0;

    bool operator<(const ProductGroup &o) const
    {
        if (!(name == o.name))
            return name < o.name;
        if (priceNull != o.priceNull)
            return priceNull;
        return price < o.price;
    }
};

// SUM of a money column as the engine makes it: whole ten-thousandths
// summed exactly, any fractional value turning the sum into a double.
struct Sum {
    double quantity = 0;
    qint64 units = 0;
    double approx = 0;
    bool fractional = false;
    bool overflow = false;
};

}

bool ProfitReport::rows(const ReportPeriod &period, const ReportFilters &filters, ReportTable &table,
                        QList<int> *subtotalRows)
{
    const QList<ReportQuery> queries = sourceQueries(period, filters);
    // customer code << 32 | product group
    QHash<quint64, Sum> sums;
    {
        EngineQuery q(g_cnMain, queries[0]);
        while (q.next()) {
            const quint64 key = quint64(quint32(q.integer(0))) << 32 | quint32(q.integer(1));
            Sum &sum = sums[key];
            sum.quantity += q.real(2);
            if (q.isNull(3))
                continue;
            if (q.isInteger(3)) {
                const qint64 units = q.integer(3);
                sum.overflow = sum.overflow || __builtin_add_overflow(sum.units, units, &sum.units);
                sum.approx += double(units);
            } else {
                sum.fractional = true;
                sum.approx += q.real(3);
            }
        }
        if (q.failed())
            return false;
    }
    // Customers and product groups numbered in the display order, so the
    // groups sort by two numbers.
    struct Customer {
        qint64 code;
        SortedName name;
    };
    std::vector<Customer> customers;
    {
        EngineQuery q(g_cnMain, queries[1]);
        while (q.next())
            customers.push_back({q.integer(0), nameAt(q, 1)});
        if (q.failed())
            return false;
    }
    std::sort(customers.begin(), customers.end(), [](const Customer &a, const Customer &b) {
        return !(a.name == b.name) ? a.name < b.name : a.code < b.code;
    });
    QHash<qint64, int> customerRank;
    customerRank.reserve(qsizetype(customers.size()));
    for (size_t i = 0; i < customers.size(); ++i)
        customerRank.insert(customers[i].code, int(i));

    std::vector<ProductGroup> groups{ProductGroup()};    // 0: a missing product
    QHash<quint32, int> productGroup;
    {
        std::vector<std::pair<quint32, ProductGroup>> products;
        EngineQuery q(g_cnMain, queries[2]);
        while (q.next())
            products.push_back({quint32(q.integer(0)), {nameAt(q, 1), q.isNull(2), q.real(2)}});
        if (q.failed())
            return false;
        std::sort(products.begin(), products.end(),
                  [](const auto &a, const auto &b) { return a.second < b.second; });
        for (const auto &[code, group] : products) {
            if (groups.back() < group || group < groups.back())
                groups.push_back(group);
            productGroup.insert(code, int(groups.size()) - 1);
        }
    }
    // The missing product's group among the others: Null name and price first.
    std::vector<int> groupRank(groups.size());
    {
        std::vector<int> order(groups.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&groups](int a, int b) { return groups[size_t(a)] < groups[size_t(b)]; });
        for (size_t i = 0; i < order.size(); ++i)
            groupRank[size_t(order[i])] = int(i);
    }

    struct Row {
        int customerRank;       // -1: a customer missing from 고객
        int groupRank;
        qint64 customer;
        int group;
        const Sum *sum;
    };
    std::vector<Row> lines;
    lines.reserve(size_t(sums.size()));
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const quint64 key = it.key();
        const Sum &sum = it.value();
        const qint64 customer = qint32(quint32(key >> 32));
        const int group = productGroup.value(quint32(key), 0);
        lines.push_back({customerRank.value(customer, -1), groupRank[size_t(group)], customer, group, &sum});
    }
    // Ordered by customer name, code, product name (and price); the lines
    // of one customer and product group are then neighbours and merge.
    std::sort(lines.begin(), lines.end(), [](const Row &a, const Row &b) {
        if (a.customerRank != b.customerRank)
            return a.customerRank < b.customerRank;
        if (a.customer != b.customer)
            return a.customer < b.customer;
        return a.groupRank < b.groupRank;
    });

    static const SortedName missingName;
    QList<QVariantList> data;
    data.reserve(qsizetype(lines.size()));
    for (size_t i = 0; i < lines.size();) {
        const Row &first = lines[i];
        Sum total;
        for (; i < lines.size() && lines[i].customer == first.customer && lines[i].group == first.group; ++i) {
            const Sum &s = *lines[i].sum;
            total.quantity += s.quantity;
            total.overflow = total.overflow || s.overflow
                             || __builtin_add_overflow(total.units, s.units, &total.units);
            total.approx += s.approx;
            total.fractional = total.fractional || s.fractional;
        }
        // A line whose product row is missing costs nothing.
        const ProductGroup &group = groups[size_t(first.group)];
        const std::optional<Money> costValue = Money::fromDouble(group.price * total.quantity);
        if (!costValue || (total.overflow && !total.fractional)) {
            // A cost or a sum past the currency's range: no row rather than a wrong one.
            ShowUnexpectedError(kErrOverflow, u"RefreshSheet"_s, u"FrmList이익분석"_s, u"Form"_s);
            return false;
        }
        const Money cost = *costValue;
        const Money sales = total.fractional ? Money::fromVariant(total.approx) : Money::fromUnits(total.units);
        const Money profit = sales - cost;
        const SortedName &customerName
            = first.customerRank < 0 ? missingName : customers[size_t(first.customerRank)].name;
        data << QVariantList{qlonglong(first.customer), customerName.shown, group.name.shown,
                             cost.toVariant(), sales.toVariant(), profit.toVariant(), ratio(profit, sales)};
    }

    table.columns = columns();
    table.rows = WithSubtotals(
        data, kCode, [](const QList<QVariantList> &run) { return sumRow(kReportSubTotalLabel, run); },
        subtotalRows);
    table.rows << sumRow(kReportTotalLabel, table.rows);
    return true;
}
