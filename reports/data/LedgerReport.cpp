#include "reports/data/LedgerReport.h"

#include "records/modAdoDB.h"
#include "reports/data/ReportWorkTable.h"
#include "shell/Globals.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// One ledger line of the period as it goes into the work table.
struct LedgerRow {
    int party = 0;
    QString name;
    QString date;
    QString item;
    double quantity = 0;
    double price = 0;
    Money dc;
    Money gross;
    Money paid;
};

struct Party {
    QString name;
    Money carried;
};

// Sums per party of a grouped query (code, sum) added into the carried balances.
bool addSums(const ReportQuery &q, std::map<int, Party> &parties, bool subtract)
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
        return false;
    for (; !rs->eof(); rs->moveNext()) {
        const auto it = parties.find(rs->value(0).toInt());
        if (it == parties.end())
            continue;
        const Money sum = Money::fromVariant(rs->value(1));
        it->second.carried += subtract ? -sum : sum;
    }
    CloseAdoObject(rs);
    return true;
}

// A text column read as a bound value: never Null, so a missing name or
// product shows as an empty text.
QString textOf(const QVariant &v)
{
    return v.isNull() ? u""_s : v.toString();
}

void filterBy(ReportQuery &q, const ReportFilters &filters, const QString &column)
{
    if (ReportFilters::partyApplies(filters.client)) {
        q.sql += u" AND "_s + column + u" = ?"_s;
        q.params << filters.client;
    }
}

}

LedgerReport::LedgerReport(int formType)
    : m_formType(formType == 1 ? 1 : 0)
{
}

QString LedgerReport::saleTable() const
{
    return m_formType == 1 ? u"매입"_s : u"매출"_s;
}

QString LedgerReport::receiptTable() const
{
    return m_formType == 1 ? u"지불"_s : u"수금"_s;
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

bool LedgerReport::CreateReport(const ReportPeriod &period, const ReportFilters &filters, const QString &formName,
                                Totals *totals) const
{
    const QString sale = saleTable();
    const QString receipt = receiptTable();
    const QString saleDate = sale + u"일자"_s;
    const QString receiptDate = receipt + u"일자"_s;
    const QString amount = receipt + u"액"_s;
    Totals sums;

    // Everything is read before the work table's unit opens, so no error
    // box waits inside the unit.
    std::map<int, Party> parties;
    {
        ReportQuery q{u"SELECT 고객코드, 고객명, 초기미수금 FROM 고객 WHERE 1 = 1"_s, {}};
        filterBy(q, filters, u"고객코드"_s);
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
            return false;
        for (; !rs->eof(); rs->moveNext())
            parties[rs->value(0).toInt()] = {textOf(rs->value(1)), Money::fromVariant(rs->value(2))};
        CloseAdoObject(rs);
    }
    // Balance before the period: earlier net line totals less earlier
    // receipts or payments with their discounts.
    ReportQuery earlierLines{u"SELECT 고객코드, SUM(합계금액) FROM "_s + sale + u" WHERE "_s + saleDate + u" < ?"_s,
                             {period.from}};
    filterBy(earlierLines, filters, u"고객코드"_s);
    earlierLines.sql += u" GROUP BY 고객코드"_s;
    ReportQuery earlierReceipts{u"SELECT 고객코드, SUM("_s + amount + u") + SUM(할인금액) FROM "_s + receipt
                                    + u" WHERE "_s + receiptDate + u" < ?"_s,
                                {period.from}};
    filterBy(earlierReceipts, filters, u"고객코드"_s);
    earlierReceipts.sql += u" GROUP BY 고객코드"_s;
    if (!addSums(earlierLines, parties, false) || !addSums(earlierReceipts, parties, true))
        return false;

    // The period's lines, then its receipts or payments: the order of insertion.
    QList<LedgerRow> rows;
    {
        ReportQuery q{u"SELECT s.고객코드, c.고객명, s."_s + saleDate + u", p.상품명, s.수량, s.단가, s.할인금액, s.합계금액 FROM "_s
                          + sale + u" s LEFT JOIN 고객 c ON c.고객코드 = s.고객코드 LEFT JOIN 상품 p ON p.상품코드 = s.상품코드"
                                   u" WHERE s."_s + saleDate + u" BETWEEN ? AND ?"_s,
                      {period.from, period.to}};
        filterBy(q, filters, u"s.고객코드"_s);
        q.sql += u" ORDER BY s."_s + saleDate + u", s."_s + sale + u"코드"_s;
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
            return false;
        for (; !rs->eof(); rs->moveNext()) {
            LedgerRow r;
            r.party = rs->value(0).toInt();
            r.name = textOf(rs->value(1));
            r.date = rs->value(2).toString();
            r.item = textOf(rs->value(3));
            r.quantity = rs->value(4).toDouble();
            r.price = rs->value(5).toDouble();
            r.dc = Money::fromVariant(rs->value(6));
            r.gross = Money::fromVariant(rs->value(7)) + r.dc;
            rows << r;
        }
        CloseAdoObject(rs);
    }
    const qsizetype firstReceipt = rows.size();
    {
        ReportQuery q{u"SELECT r.고객코드, c.고객명, r."_s + receiptDate + u", r."_s + receipt + u"구분, r.할인금액, r."_s
                          + amount + u" FROM "_s + receipt + u" r LEFT JOIN 고객 c ON c.고객코드 = r.고객코드 WHERE r."_s
                          + receiptDate + u" BETWEEN ? AND ?"_s,
                      {period.from, period.to}};
        filterBy(q, filters, u"r.고객코드"_s);
        q.sql += u" ORDER BY r."_s + receiptDate + u", r."_s + receipt + u"코드"_s;
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, q.sql, q.params))
            return false;
        for (; !rs->eof(); rs->moveNext()) {
            LedgerRow r;
            r.party = rs->value(0).toInt();
            r.name = textOf(rs->value(1));
            r.date = rs->value(2).toString();
            r.item = receiptLabel(rs->value(3).toInt());
            r.dc = Money::fromVariant(rs->value(4));
            r.paid = Money::fromVariant(rs->value(5));
            rows << r;
        }
        CloseAdoObject(rs);
    }

    // The parties that moved in the display order: by name as the engine
    // compares texts (their UTF-8 bytes), then by code.
    for (const LedgerRow &r : std::as_const(rows)) {
        // A party missing from 고객 still gets a carried row, from 0.
        Party &p = parties[r.party];
        if (p.name.isEmpty())
            p.name = r.name;
    }
    QList<std::pair<QByteArray, int>> byName;
    {
        QSet<int> seen;
        for (const LedgerRow &r : std::as_const(rows)) {
            if (!seen.contains(r.party)) {
                seen.insert(r.party);
                byName.append({parties[r.party].name.toUtf8(), r.party});
            }
        }
    }
    std::sort(byName.begin(), byName.end());
    QHash<int, qsizetype> rank;
    for (qsizetype i = 0; i < byName.size(); ++i)
        rank.insert(byName[i].second, i);

    // The rows in the display order, which is also the order of each
    // party's running balance: party, date, then order of insertion. The
    // lines and the receipts each come in date order, so after grouping by
    // party (keeping that order) each party's two runs are merged by date,
    // lines first on the same day.
    QList<qsizetype> order(rows.size());
    {
        QList<qsizetype> start(byName.size() + 1, 0);
        for (const LedgerRow &r : std::as_const(rows))
            ++start[rank.value(r.party) + 1];
        for (qsizetype i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        QList<qsizetype> next = start;
        for (qsizetype i = 0; i < rows.size(); ++i)
            order[next[rank.value(rows[i].party)]++] = i;
        const auto byDate = [&rows](qsizetype a, qsizetype b) { return rows[a].date < rows[b].date; };
        for (qsizetype g = 0; g + 1 < start.size(); ++g) {
            const auto first = order.begin() + start[g];
            const auto last = order.begin() + start[g + 1];
            const auto receipts = std::partition_point(first, last, [firstReceipt](qsizetype i) { return i < firstReceipt; });
            std::inplace_merge(first, receipts, last, byDate);
        }
    }

    // Written in the display order, so the read needs no sort; each party's
    // carried row comes before its lines.
    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    table.setRowColumns({u"고객코드"_s, u"고객명"_s, u"일자"_s, u"상품명"_s, u"수량"_s, u"단가"_s, u"할인금액"_s,
                         u"판매금액"_s, u"입금액"_s, u"잔액"_s, u"정렬"_s});
    const QVariant zero = Money().toVariant();
    const QVariant noQuantity = 0.0;
    const QVariant carriedKey = 0;
    const QVariant lineKey = 1;
    const QVariant carriedLabel = kCarriedLabel;
    const QVariant noItem = u""_s;
    for (qsizetype k = 0; k < order.size();) {
        const int party = rows[order[k]].party;
        const Party &p = parties[party];
        const QVariant code = party;
        const QVariant name = p.name;
        Money running = p.carried;
        sums.carried += p.carried;
        if (!table.addRow({code, name, carriedLabel, noItem, noQuantity, noQuantity, zero, zero, zero,
                           p.carried.toVariant(), carriedKey}))
            return false;
        for (; k < order.size() && rows[order[k]].party == party; ++k) {
            const LedgerRow &r = rows[order[k]];
            running += r.gross - r.dc - r.paid;
            if (!table.addRow({code, name, r.date, r.item, r.quantity, r.price, r.dc.toVariant(), r.gross.toVariant(),
                               r.paid.toVariant(), running.toVariant(), lineKey}))
                return false;
        }
        sums.ending += running;
    }
    if (!table.commit())
        return false;
    if (totals)
        *totals = sums;
    return true;
}
