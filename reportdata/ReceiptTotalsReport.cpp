/*
 * Totals receipts or payments per period key, with one column for each settlement kind. The mode
 * set in the constructor picks the Settlement side, the caption and the points header. Any value
 * other than 1 becomes 0. sourceQuery yields one summed amount per key and kind, ordered by key.
 * CreateReport folds the rows of one key into a single work-table row inside one write unit, and
 * it commits only when every row was read and inserted.
 */
#include "reportdata/ReceiptTotalsReport.h"

#include "records/Money.h"
#include "records/Settlement.h"
#include "records/modAdoDB.h"
#include "reportdata/ReportWorkTable.h"
#include "records/Connections.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Cash 0, card 1, points 2; a stored kind 3 counts in the row total only.
constexpr int kKinds = 4;
// The index of the points sum, the only kind writeOut can drop from a row and its total.
constexpr int kPointsKind = 2;

}

ReceiptTotalsReport::ReceiptTotalsReport(int formType)
    : m_formType(formType == 1 ? 1 : 0)
{
}

QString ReceiptTotalsReport::caption() const
{
    return m_formType == 1 ? u"기간 출금집계"_s : u"기간 입금집계"_s;
}

ReportColumns ReceiptTotalsReport::columns() const
{
    return {
        {u"날짜"_s, u"날짜"_s, ReportColType::Text, 14, false},
        {u"현금"_s, u"현금"_s, ReportColType::Money, 14, true},
        {u"카드"_s, u"카드"_s, ReportColType::Money, 14, true},
        {u"포인트"_s, m_formType == 1 ? u" "_s : u"포인트"_s, ReportColType::Money, 14, true},
        {u"전체"_s, u"전체"_s, ReportColType::Money, 14, true},
    };
}

ReportQuery ReceiptTotalsReport::sourceQuery(const ReportPeriod &period, const ReportFilters &filters,
                                             const Options &options) const
{
    const Settlement::Table &money = Settlement::Side(m_formType == 1);
    const QString key = GroupKeyExpr(money.date, options.grouping);
    // With the discount counted, 10000 paid with a 500 discount sums as 10500.
    const QString amount = options.excludeDC ? money.amount : money.amount + u" + "_s + money.discount;
    ReportQuery q;
    q.sql = u"SELECT "_s + key + u", "_s + money.type + u", SUM("_s + amount + u") FROM "_s + money.table + u" WHERE "_s
            + money.date + u" BETWEEN ? AND ?"_s;
    q.params << period.from << period.to;
    q.andEquals(ReportFilters::partyApplies(filters.client), u"고객코드"_s, filters.client);
    q.sql += u" GROUP BY "_s + key + u", "_s + money.type + u" ORDER BY "_s + key + u", "_s + money.type;
    return q;
}

ReportQuery ReceiptTotalsReport::readQuery()
{
    return {u"SELECT 날짜, 현금, 카드, 포인트, 전체 FROM "_s + kWorkTable + u" ORDER BY 날짜"_s, {}};
}

bool ReceiptTotalsReport::CreateReport(const ReportPeriod &period, const ReportFilters &filters,
                                       const Options &options, const QString &formName) const
{
    // The source is read before the work table's unit opens, so its error
    // box never waits inside the unit.
    const ReportQuery q = sourceQuery(period, filters, options);
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
        return false;
    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;

    QString key;
    bool collecting = false;
    std::array<Money, kKinds> sums{};
    Money total;
    // With excludePoints the points sum leaves the total and its cell is cleared. For example,
    // cash 5000 and points 1000 write a total of 5000.
    auto writeOut = [&]() {
        if (options.excludePoints) {
            total -= sums[kPointsKind];
            sums[kPointsKind] = Money();
        }
        return table.insert({GroupLabel(key, options.grouping), sums[0].toVariant(), sums[1].toVariant(),
                             sums[2].toVariant(), total.toVariant()});
    };
    bool kindKnown = true;
    // Rows that stopped coming part-way (told by the step) are no whole
    // report: the work table keeps what it had.
    const bool whole = ReadAdoRows(*rs, [&](const AdoRecordset &row) {
        const QString rowKey = row.value(0).toString();
        const int kind = row.value(1).toInt();
        // A kind outside 0 to 3 stops the read at once, and kindKnown stays false for the check
        // after the loop.
        kindKnown = kind >= 0 && kind < kKinds;
        if (!kindKnown)
            return false;
        // Rows come ordered by key, so a new key means the previous one is complete: its row is
        // written and the sums reset.
        if (collecting && rowKey != key) {
            if (!writeOut())
                return false;
            sums.fill(Money());
            total = Money();
        }
        key = rowKey;
        collecting = true;
        // An empty sum reads as 0.
        const Money amount = Money::fromVariant(row.value(2));
        // The sum is assigned, not added, because grouping by key and kind gives each kind at most
        // one row per key.
        sums[kind] = amount;
        total += amount;
        return true;
    });
    CloseAdoObject(rs);
    // This is checked before whole, because a bad kind also ends the read early and must fail with
    // error 9 instead.
    if (!kindKnown)
        return table.fail({9, u"아래 첨자 사용이 잘못되었습니다."_s});
    if (!whole)
        return false;
    // The last key's row is still pending when the rows end. With no rows, nothing is written and
    // the empty table is committed.
    if (collecting && !writeOut())
        return false;
    return table.commit();
}
