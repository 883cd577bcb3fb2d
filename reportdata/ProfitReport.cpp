#include "reportdata/ProfitReport.h"

#include "records/LineTable.h"
#include "records/Money.h"
#include "reportdata/EngineQuery.h"
#include "reportdata/ReportSubtotals.h"
#include "platform/MsgBoxRouting.h"
#include "records/Connections.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

enum { kCode, kName, kProduct, kCost, kSales, kProfit, kRatio };

// None for sales of 0, and none worked out from a sum that cannot be held.
QVariant ratio(Money profit, Money sales)
{
    if (sales.isZero() || !sales.isHeld() || !profit.isHeld())
        return {};
    return double(profit.units()) / double(sales.units());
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
    const LineTable &sales = LineTable::Sales();
    ReportQuery q{u"SELECT 고객코드, 상품코드, 수량, 합계금액 FROM "_s + sales.table() + u" WHERE "_s + sales.dateColumn()
                      + u" BETWEEN ? AND ? AND 합계금액 <> 0"_s,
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

// A code's number among a table's rows: a plain array over the codes'
// range when they are dense (as a table's counter makes them), a hash
// otherwise. Looked up once per sale line.
class CodeIndex
{
public:
    // A code listed twice keeps its last value.
    void build(const std::vector<std::pair<qint64, int>> &entries)
    {
        if (entries.empty())
            return;
        qint64 lo = entries.front().first, hi = lo;
        for (const auto &e : entries) {
            lo = std::min(lo, e.first);
            hi = std::max(hi, e.first);
        }
        if (quint64(hi) - quint64(lo) < 4 * quint64(entries.size()) + 1024) {
            m_base = lo;
            m_dense.assign(size_t(quint64(hi) - quint64(lo) + 1), -1);
            for (const auto &[code, value] : entries)
                m_dense[size_t(quint64(code) - quint64(lo))] = value;
        } else {
            m_hash.reserve(qsizetype(entries.size()));
            for (const auto &[code, value] : entries)
                m_hash.insert(code, value);
        }
    }
    // -1 when the code is not there.
    int value(qint64 code) const
    {
        if (!m_dense.empty()) {
            const quint64 at = quint64(code) - quint64(m_base);
            return at < m_dense.size() ? m_dense[size_t(at)] : -1;
        }
        return m_hash.value(code, -1);
    }

private:
    qint64 m_base = 0;
    std::vector<int> m_dense;
    QHash<qint64, int> m_hash;
};

// One sale line: its group's place in the display order (customer slot ×
// product groups + group rank) shifted left by two, with how its sales
// are held in the low two bits, its quantity and its sales.
struct Line {
    quint64 key;
    double quantity;
    quint64 value;      // kWhole: the units; kReal: the double's bits
};
enum : quint64 { kNull = 0, kWhole = 1, kReal = 2 };

// The lines as read, in blocks: a block's fresh memory is touched once,
// where a growing array would copy and fault in twice the lines.
using LineBlocks = std::vector<std::vector<Line>>;
constexpr size_t kLineBlock = 65536;

// Stable least-significant-digit radix sort of the lines by key >> 2,
// whose values are below ordinalEnd: the groups come out in display
// order, each group's lines in the order read.
std::vector<Line> sortLines(const LineBlocks &blocks, quint64 ordinalEnd)
{
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    size_t n = 0;
    for (const auto &b : blocks)
        n += b.size();
    std::vector<Line> sorted(n), other;
    std::vector<size_t> count(kBuckets);
    for (int shift = 2;; shift += kBits) {
        std::fill(count.begin(), count.end(), 0);
        auto bucket = [shift](const Line &l) { return size_t(l.key >> shift) & (kBuckets - 1); };
        if (shift == 2) {
            for (const auto &b : blocks)
                for (const Line &l : b)
                    ++count[bucket(l)];
        } else {
            for (const Line &l : sorted)
                ++count[bucket(l)];
        }
        size_t at = 0;
        for (size_t &c : count)
            at += std::exchange(c, at);
        if (shift == 2) {
            for (const auto &b : blocks)
                for (const Line &l : b)
                    sorted[count[bucket(l)]++] = l;
        } else {
            other.resize(n);
            for (const Line &l : sorted)
                other[count[bucket(l)]++] = l;
            sorted.swap(other);
        }
        if (((ordinalEnd << 2) >> (shift + kBits)) == 0)
            return sorted;
    }
}

// SUM of a money column as the engine makes it: whole ten-thousandths
// summed exactly, any fractional value turning the sum into a double.
struct Sum {
    double quantity = 0;
    qint64 units = 0;
    double approx = 0;
    bool fractional = false;
    bool overflow = false;

    void add(const Line &l)
    {
        quantity += l.quantity;
        switch (l.key & 3) {
        case kWhole: {
            const qint64 u = qint64(l.value);
            overflow = overflow || __builtin_add_overflow(units, u, &units);
            approx += double(u);
            break;
        }
        case kReal:
            fractional = true;
            approx += std::bit_cast<double>(l.value);
            break;
        default:
            break;
        }
    }
};

}

bool ProfitReport::rows(const ReportPeriod &period, const ReportFilters &filters, ReportTable &table,
                        QList<int> *subtotalRows)
{
    const QList<ReportQuery> queries = sourceQueries(period, filters);
    // Customers and product groups numbered in the display order, so each
    // line's group is one number and the lines sort into the rows.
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
    CodeIndex customerRank;
    {
        std::vector<std::pair<qint64, int>> entries;
        entries.reserve(customers.size());
        for (size_t i = 0; i < customers.size(); ++i)
            entries.push_back({customers[i].code, int(i)});
        customerRank.build(entries);
    }

    std::vector<ProductGroup> groups{ProductGroup()};    // 0: a missing product
    CodeIndex productGroup;
    {
        std::vector<std::pair<quint32, ProductGroup>> products;
        EngineQuery q(g_cnMain, queries[2]);
        while (q.next())
            products.push_back({quint32(q.integer(0)), {nameAt(q, 1), q.isNull(2), q.real(2)}});
        if (q.failed())
            return false;
        std::sort(products.begin(), products.end(),
                  [](const auto &a, const auto &b) { return a.second < b.second; });
        std::vector<std::pair<qint64, int>> entries;
        entries.reserve(products.size());
        for (const auto &[code, group] : products) {
            if (groups.back() < group || group < groups.back())
                groups.push_back(group);
            entries.push_back({code, int(groups.size()) - 1});
        }
        productGroup.build(entries);
    }
    // The missing product's group among the others: Null name and price
    // first. groupAt: the group of each rank.
    const quint64 groupCount = groups.size();
    std::vector<int> groupRank(groups.size()), groupAt(groups.size());
    {
        for (size_t i = 0; i < groupAt.size(); ++i)
            groupAt[i] = int(i);
        std::stable_sort(groupAt.begin(), groupAt.end(),
                         [&groups](int a, int b) { return groups[size_t(a)] < groups[size_t(b)]; });
        for (size_t i = 0; i < groupAt.size(); ++i)
            groupRank[size_t(groupAt[i])] = int(i);
    }

    // Customer slots: first the customers missing from 고객 by code, then
    // the others in name order. While reading, a missing customer takes
    // slot customers.size() + the order it was met in.
    std::vector<qint64> missing;
    QHash<qint64, int> missingSlot;
    LineBlocks blocks;
    {
        EngineQuery q(g_cnMain, queries[0]);
        while (q.next()) {
            const qint64 customer = qint32(quint32(q.integer(0)));
            int slot = customerRank.value(customer);
            if (slot < 0) {
                auto it = missingSlot.constFind(customer);
                if (it == missingSlot.cend()) {
                    it = missingSlot.insert(customer, int(missing.size()));
                    missing.push_back(customer);
                }
                slot = int(customers.size()) + *it;
            }
            const int group = std::max(productGroup.value(quint32(q.integer(1))), 0);
            quint64 key = (quint64(slot) * groupCount + quint64(groupRank[size_t(group)])) << 2;
            quint64 value = 0;
            if (q.isNull(3)) {
                key |= kNull;
            } else if (q.isInteger(3)) {
                key |= kWhole;
                value = quint64(q.integer(3));
            } else {
                key |= kReal;
                value = std::bit_cast<quint64>(q.real(3));
            }
            if (blocks.empty() || blocks.back().size() == kLineBlock) {
                blocks.emplace_back();
                blocks.back().reserve(kLineBlock);
            }
            blocks.back().push_back({key, q.real(2), value});
        }
        if (q.failed())
            return false;
    }
    // Slot → customer code and name in the final numbering.
    const size_t slotCount = missing.size() + customers.size();
    std::vector<qint64> slotCode(slotCount);
    std::vector<const SortedName *> slotName(slotCount);
    static const SortedName missingName;
    {
        std::vector<int> byCode(missing.size());
        for (size_t i = 0; i < byCode.size(); ++i)
            byCode[i] = int(i);
        std::sort(byCode.begin(), byCode.end(), [&missing](int a, int b) { return missing[size_t(a)] < missing[size_t(b)]; });
        std::vector<quint64> finalSlot(slotCount);
        for (size_t i = 0; i < customers.size(); ++i)
            finalSlot[i] = missing.size() + i;
        for (size_t i = 0; i < byCode.size(); ++i)
            finalSlot[customers.size() + size_t(byCode[i])] = i;
        for (size_t i = 0; i < slotCount; ++i) {
            const size_t at = size_t(finalSlot[i]);
            const bool known = i < customers.size();
            slotCode[at] = known ? customers[i].code : missing[i - customers.size()];
            slotName[at] = known ? &customers[i].name : &missingName;
        }
        if (!missing.empty()) {
            for (auto &b : blocks) {
                for (Line &l : b) {
                    const quint64 ordinal = l.key >> 2;
                    l.key = ((finalSlot[size_t(ordinal / groupCount)] * groupCount + ordinal % groupCount) << 2)
                            | (l.key & 3);
                }
            }
        }
    }
    const std::vector<Line> lines = sortLines(blocks, quint64(slotCount) * groupCount);
    blocks.clear();
    size_t groupRows = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        groupRows += i == 0 || lines[i].key >> 2 != lines[i - 1].key >> 2;

    // Whether a sum of the rows could not be held: its cells stay empty.
    bool past = false;
    auto sumsRow = [&past](const QString &label, Money cost, Money sales) {
        const Money profit = sales - cost;
        past = past || !cost.isHeld() || !profit.isHeld();
        return QVariantList{QVariant(), label, QVariant(), cost.toVariant(), sales.toVariant(), profit.toVariant(),
                            ratio(profit, sales)};
    };
    // The lines are in slot order and a slot is one customer: several
    // customers when the first and last line's slots differ.
    const bool severalCustomers
        = !lines.empty() && (lines.front().key >> 2) / groupCount != (lines.back().key >> 2) / groupCount;
    // The rows with each customer's subtotal after its run of two or more
    // (none when one customer has every row) and the total last, summed
    // as the rows are made. A customer named like a subtotal row is left
    // out of the sums.
    QList<QVariantList> rows;
    rows.reserve(qsizetype(groupRows + groupRows / 2 + 1));
    QList<int> subtotalsAt;
    Money allCost, allSales, runCost, runSales;
    size_t runSlot = 0, runLength = 0;
    auto endRun = [&]() {
        allCost += runCost;
        allSales += runSales;
        if (severalCustomers && runLength >= 2) {
            subtotalsAt << int(rows.size());
            rows << sumsRow(kReportSubTotalLabel, runCost, runSales);
        }
        runCost = runSales = Money();
        runLength = 0;
    };
    for (size_t i = 0; i < lines.size();) {
        const quint64 ordinal = lines[i].key >> 2;
        Sum total;
        for (; i < lines.size() && lines[i].key >> 2 == ordinal; ++i)
            total.add(lines[i]);
        const size_t slot = size_t(ordinal / groupCount);
        if (runLength > 0 && slot != runSlot)
            endRun();
        runSlot = slot;
        ++runLength;
        // A line whose product row is missing costs nothing.
        const ProductGroup &group = groups[size_t(groupAt[size_t(ordinal % groupCount)])];
        const std::optional<Money> costValue = Money::fromDouble(group.price * total.quantity);
        if (!costValue) {
            // A cost past the currency's range: no row rather than a wrong one.
            ShowUnexpectedError(kErrOverflow, u"RefreshSheet"_s, u"FrmList이익분석"_s, u"Form"_s);
            return false;
        }
        const Money cost = *costValue;
        // Lines that add up past the range are no figure (the window tells).
        const Money sales = total.fractional            ? Money::fromVariant(total.approx)
                            : total.overflow ? Money::pastRange()
                                             : Money::fromUnits(total.units);
        const Money profit = sales - cost;
        past = past || !profit.isHeld();
        const SortedName &customerName = *slotName[slot];
        rows << QVariantList{qlonglong(slotCode[slot]), customerName.shown, group.name.shown,
                             cost.toVariant(), sales.toVariant(), profit.toVariant(), ratio(profit, sales)};
        if (customerName.shown != kReportSubTotalLabel) {
            runCost += cost;
            runSales += sales;
        }
    }
    if (runLength > 0)
        endRun();
    rows << sumsRow(kReportTotalLabel, allCost, allSales);
    table.columns = columns();
    table.rows = std::move(rows);
    table.sumsPast = past;
    if (subtotalRows)
        *subtotalRows << subtotalsAt;
    return true;
}
