#include "reports/data/LedgerReport.h"

#include "records/modAdoDB.h"
#include "reports/data/ReportWorkTable.h"
#include "shell/Globals.h"

#include <QHash>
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
    Money balance;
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
                + u" ORDER BY 고객명, 고객코드, 정렬, 일자, 순번"_s,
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

    // The running balance per party in the order (party, date, insertion).
    QList<qsizetype> order(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&rows](qsizetype a, qsizetype b) {
        const LedgerRow &x = rows[a];
        const LedgerRow &y = rows[b];
        return x.party != y.party ? x.party < y.party : x.date < y.date;
    });
    std::map<int, Money> moved;     // parties with rows: their carried balance
    for (qsizetype k = 0; k < order.size();) {
        const int party = rows[order[k]].party;
        // A party missing from 고객 still gets a carried row, from 0.
        Party &p = parties[party];
        if (p.name.isEmpty())
            p.name = rows[order[k]].name;
        Money running = p.carried;
        moved[party] = p.carried;
        sums.carried += p.carried;
        for (; k < order.size() && rows[order[k]].party == party; ++k) {
            LedgerRow &r = rows[order[k]];
            running += r.gross - r.dc - r.paid;
            r.balance = running;
        }
        sums.ending += running;
    }

    ReportWorkTable table(kWorkTable, formName);
    if (!table.begin())
        return false;
    const QString insert = u"INSERT INTO "_s + kWorkTable
                           + u" (고객코드, 고객명, 일자, 상품명, 수량, 단가, 할인금액, 판매금액, 입금액, 잔액, 정렬)"
                             u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    const QVariant zero = Money().toVariant();
    for (const auto &[party, carried] : moved) {
        if (!table.exec(insert, {party, parties[party].name, kCarriedLabel, u""_s, 0.0, 0.0, zero, zero, zero,
                                 carried.toVariant(), 0}))
            return false;
    }
    for (const LedgerRow &r : std::as_const(rows)) {
        if (!table.exec(insert, {r.party, r.name, r.date, r.item, r.quantity, r.price, r.dc.toVariant(),
                                 r.gross.toVariant(), r.paid.toVariant(), r.balance.toVariant(), 1}))
            return false;
    }
    if (!table.commit())
        return false;
    if (totals)
        *totals = sums;
    return true;
}
