#include "reportdata/LedgerReport.h"

#include "records/CarriedTotals.h"
#include "records/LineTable.h"
#include "records/Settlement.h"
#include "reportdata/EngineQuery.h"
#include "reportdata/LedgerRows.h"
#include "reportdata/ReportTextPool.h"
#include "reportdata/ReportWorkTable.h"
#include "records/Connections.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Party {
    qint64 code = 0;
    int name = 0;
    Money carried;
    int rank = -1;      // in the display order, once it moved
};

// One line, receipt or payment of the period.
struct Line {
    int party;          // index into the parties
    int date;
    int item;
    double quantity;
    double price;
    Money dc;
    Money gross;
    Money paid;
};

void filterBy(ReportQuery &q, const ReportFilters &filters, const QString &column)
{
    q.andEquals(ReportFilters::partyApplies(filters.client), column, filters.client);
}

// Every party, whatever its kind, with what it carries into the period.
CarriedParties::Request carriedRequest(int formType, const ReportPeriod &period, const ReportFilters &filters)
{
    CarriedParties::Request request;
    request.side = formType;
    request.everyKind = true;
    request.period = Carried::Period{period.from, {}};
    request.quantities = CarriedParties::Quantities::Balance;
    if (ReportFilters::partyApplies(filters.client))
        request.client = filters.client;
    return request;
}

}

LedgerReport::LedgerReport(int formType)
    : m_formType(formType == 1 ? 1 : 0)
{
}

const LineTable &LedgerReport::lineTable() const
{
    return LineTable::Side(m_formType == 1);
}

QString LedgerReport::caption() const
{
    return m_formType == 1 ? u"매입처 원장"_s : u"고객별 원장"_s;
}

QString LedgerReport::partyLabel() const
{
    return m_formType == 1 ? u"상호"_s : u"고객"_s;
}

QString LedgerReport::receiptLabel(int kind) const
{
    static const QString kinds[] = {u"(현금)"_s, u"(카드)"_s, u"(포인트)"_s};
    const QString prefix = m_formType == 1 ? u"출금"_s : u"입금"_s;
    return kind >= 0 && kind < 3 ? prefix + kinds[kind] : prefix;
}

ReportColumns LedgerReport::columns() const
{
    return {
        {u"고객코드"_s, u"고객코드"_s, ReportColType::Whole, 6, false},
        {u"고객명"_s, m_formType == 1 ? u"상호명"_s : u"고객명"_s, ReportColType::Text, 14, false},
        {u"일자"_s, u"일자"_s, ReportColType::Text, 10.5, false},
        {u"상품명"_s, u"상품명"_s, ReportColType::Text, 16, false},
        {u"수량"_s, u"수량"_s, ReportColType::Quantity, 7, true},
        {u"단가"_s, u"단가"_s, ReportColType::Price, 10, false},
        {u"판매금액"_s, u"금액"_s, ReportColType::Money, 11, true},
        {u"할인금액"_s, u"할인금액"_s, ReportColType::Money, 10, true},
        {u"입금액"_s, m_formType == 1 ? u"출금액"_s : u"입금액"_s, ReportColType::Money, 11, true},
        {u"잔액"_s, u"잔액"_s, ReportColType::Money, 12, false},
    };
}

ReportQuery LedgerReport::readQuery()
{
    return {u"SELECT 고객코드, 고객명, 일자, 상품명, 수량, 단가, 판매금액, 할인금액, 입금액, 잔액 FROM "_s + kWorkTable
                + u" ORDER BY 순번"_s,
            {}};
}

QList<ReportQuery> LedgerReport::sourceQueries(const ReportPeriod &period, const ReportFilters &filters) const
{
    const QString sale = lineTable().table();
    const QString saleDate = lineTable().dateColumn();
    const Settlement::Table &money = Settlement::Side(m_formType == 1);
    // The parties and what each carries into the period, summed by the
    // engine: the net totals of its earlier lines, less its earlier
    // receipts or payments with their discounts.
    QList<ReportQuery> carried;
    for (const Carried::Statement &s : CarriedParties::statements(carriedRequest(m_formType, period, filters)))
        carried.append({s.sql, s.params});
    // The period's rows by date and code: each party's running balance
    // takes them in that order.
    ReportQuery lines{u"SELECT 고객코드, "_s + saleDate + u", 상품코드, 수량, 단가, 할인금액, 합계금액 FROM "_s + sale
                          + u" WHERE "_s + saleDate + u" BETWEEN ? AND ?"_s,
                      {period.from, period.to}};
    filterBy(lines, filters, u"고객코드"_s);
    lines.sql += u" ORDER BY "_s + saleDate + u", "_s + lineTable().key();
    ReportQuery receipts{u"SELECT 고객코드, "_s + money.date + u", "_s + money.type + u", "_s + money.discount + u", "_s
                             + money.amount + u" FROM "_s + money.table + u" WHERE "_s + money.date
                             + u" BETWEEN ? AND ?"_s,
                         {period.from, period.to}};
    filterBy(receipts, filters, u"고객코드"_s);
    receipts.sql += u" ORDER BY "_s + money.date + u", "_s + money.key;
    return {carried[0], {u"SELECT 상품코드, 상품명 FROM 상품"_s, {}}, carried[1], carried[2], lines, receipts};
}

bool LedgerReport::CreateReport(const ReportPeriod &period, const ReportFilters &filters, const QString &formName,
                                Totals *totals, LedgerRows *shown) const
{
    const QList<ReportQuery> sources = sourceQueries(period, filters);
    Totals sums;
    ReportTextPool pool;
    const int empty = pool.id(QString());

    // Everything is read before the work table's unit opens, so no error
    // box waits inside the unit.
    QList<Party> parties;
    QHash<qint64, int> partyAt;
    {
        std::map<qlonglong, CarriedParties::Party> carried;
        if (!CarriedParties::read(ReportRows(g_cnMain), carriedRequest(m_formType, period, filters), carried))
            return false;
        partyAt.reserve(qsizetype(carried.size()));
        parties.reserve(qsizetype(carried.size()));
        for (const auto &[code, p] : carried) {
            partyAt.insert(code, int(parties.size()));
            // A carried balance the engine summed past the range is none.
            parties.append({code, pool.id(p.name),
                            p.balance.carriedPast ? Money::pastRange() : Money::fromUnits(p.balance.carried)});
        }
    }
    // A party missing from 고객 still gets a carried row, from 0, without a
    // name, when it moved in the period.
    const auto partyOf = [&](qint64 code) {
        const auto it = partyAt.constFind(code);
        if (it != partyAt.cend())
            return it.value();
        partyAt.insert(code, int(parties.size()));
        parties.append({code, empty, Money()});
        return int(parties.size() - 1);
    };
    // Product names by code, for the period's lines (a missing product
    // shows no name).
    QHash<qint64, int> products;
    {
        EngineQuery rs(g_cnMain, sources[1]);
        if (!rs.ok())
            return false;
        while (rs.next())
            products.insert(rs.integer(0), pool.id(rs.bytes(1)));
        if (rs.failed())
            return false;
    }

    // The period's rows: all lines before all receipts or payments, each
    // kind by date and code.
    QList<Line> lines;
    {
        EngineQuery rs(g_cnMain, sources[4]);
        if (!rs.ok())
            return false;
        while (rs.next()) {
            const int party = partyOf(rs.integer(0));
            const Money dc = rs.money(5);
            lines.append({party, pool.id(rs.bytes(1)), products.value(rs.integer(2), empty), rs.real(3), rs.real(4),
                          dc, rs.money(6) + dc, Money()});
        }
        if (rs.failed())
            return false;
    }
    {
        EngineQuery rs(g_cnMain, sources[5]);
        if (!rs.ok())
            return false;
        QHash<qint64, int> labels;
        while (rs.next()) {
            const int party = partyOf(rs.integer(0));
            const qint64 kind = rs.integer(2);
            auto label = labels.constFind(kind);
            if (label == labels.cend())
                label = labels.insert(kind, pool.id(receiptLabel(int(kind))));
            lines.append({party, pool.id(rs.bytes(1)), label.value(), 0, 0, rs.money(3), Money(), rs.money(4)});
        }
        if (rs.failed())
            return false;
    }

    // The parties that moved in the display order: by name as the engine
    // compares texts (their UTF-8 bytes), then by code.
    QList<int> moved;
    for (const Line &l : std::as_const(lines)) {
        if (parties[l.party].rank < 0) {
            parties[l.party].rank = 0;
            moved.append(l.party);
        }
    }
    std::sort(moved.begin(), moved.end(), [&parties, &pool](int a, int b) {
        const QByteArray &na = pool.utf8(parties.at(a).name);
        const QByteArray &nb = pool.utf8(parties.at(b).name);
        return na != nb ? na < nb : parties.at(a).code < parties.at(b).code;
    });
    for (qsizetype i = 0; i < moved.size(); ++i)
        parties[moved[i]].rank = int(i);

    // The dates in the engine's order of texts.
    QList<int> dateRank;
    qsizetype dates = 0;
    {
        QList<bool> seen(pool.size(), false);
        QList<int> used;
        for (const Line &l : std::as_const(lines)) {
            if (!seen[l.date]) {
                seen[l.date] = true;
                used.append(l.date);
            }
        }
        dates = used.size();
        dateRank = pool.ranks(std::move(used));
    }

    // The rows in the display order, which is also the order of each
    // party's running balance: party, then date, then the order of reading
    // (lines before receipts or payments, each by code). Two stable passes
    // of a counting sort: by date, then by party, the second moving the
    // rows themselves, so that the walk below reads them in memory order.
    std::vector<Line> sorted(size_t(lines.size()));
    QList<qsizetype> start(moved.size() + 1, 0);
    {
        const auto countsOf = [&lines](qsizetype keys, const auto &keyOf) {
            QList<qsizetype> next(keys + 1, 0);
            for (const Line &l : std::as_const(lines))
                ++next[keyOf(l) + 1];
            for (qsizetype k = 1; k <= keys; ++k)
                next[k] += next[k - 1];
            return next;
        };
        const auto dateOf = [&dateRank](const Line &l) { return dateRank.at(l.date); };
        const auto partyOf = [&parties](const Line &l) { return parties.at(l.party).rank; };
        QList<qsizetype> byDate(lines.size());
        QList<qsizetype> next = countsOf(dates, dateOf);
        for (qsizetype i = 0; i < lines.size(); ++i)
            byDate[next[dateOf(lines.at(i))]++] = i;
        start = countsOf(moved.size(), partyOf);
        next = start;
        for (qsizetype i : std::as_const(byDate)) {
            const Line &l = lines.at(i);
            sorted[size_t(next[partyOf(l)]++)] = l;
        }
        lines = {};
    }

    // Written in the display order, so the read needs no sort; each party's
    // carried row comes before its lines.
    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    table.setRowColumns({u"고객코드"_s, u"고객명"_s, u"일자"_s, u"상품명"_s, u"수량"_s, u"단가"_s, u"할인금액"_s,
                         u"판매금액"_s, u"입금액"_s, u"잔액"_s, u"정렬"_s});
    const int carriedLabel = pool.id(kCarriedLabel);
    if (shown) {
        shown->m_rows.clear();
        shown->m_rows.reserve(sorted.size() + size_t(moved.size()));
    }
    const auto write = [&](qint64 party, int name, int date, int item, double quantity, double price, Money dc,
                           Money gross, Money paid, Money balance, int key) {
        table.putWhole(party);
        table.putTexts(pool, {name, date, item});
        table.putNumbers({quantity, price});
        for (Money m : {dc, gross, paid, balance}) {
            sums.sumsPast = sums.sumsPast || !m.isHeld();
            table.putMoney(m);
        }
        table.putWhole(key);
        if (shown)
            shown->m_rows.push_back({party, name, date, item, quantity, price, gross, dc, paid, balance});
        return table.endRow();
    };
    for (qsizetype g = 0; g < moved.size(); ++g) {
        const Party &p = parties.at(moved[g]);
        Money running = p.carried;
        sums.carried += p.carried;
        if (!write(p.code, p.name, carriedLabel, empty, 0, 0, Money(), Money(), Money(), p.carried, 0))
            return false;
        for (qsizetype k = start[g]; k < start[g + 1]; ++k) {
            const Line &l = sorted[size_t(k)];
            running += l.gross - l.dc - l.paid;
            if (!write(p.code, p.name, l.date, l.item, l.quantity, l.price, l.dc, l.gross, l.paid, running, 1))
                return false;
        }
        sums.ending += running;
    }
    if (!table.commit())
        return false;
    sums.sumsPast = sums.sumsPast || !sums.carried.isHeld() || !sums.ending.isHeld();
    if (shown)
        shown->m_texts = pool.texts();
    if (totals)
        *totals = sums;
    return true;
}
