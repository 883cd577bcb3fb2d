/*
 * Sets up the settlement list for receipts or payments: the kind names, the grid columns, and a
 * query whose selected expressions follow the same order as those columns. Receipts add the fee
 * and points columns, and a receipt in points shows the default Money as its amount. The
 * parameters are appended in the order their placeholders appear in the SQL.
 */
#include "reportdata/SettlementListReport.h"

#include "records/Money.h"

using namespace Qt::StringLiterals;

SettlementListReport SettlementListReport::receipts()
{
    SettlementListReport r;
    r.m_receipts = true;
    r.m_side = &Settlement::Receipts();
    const Settlement::Table &t = *r.m_side;
    // A kind's number is its index here: 0 현금, 1 카드, 2 포인트.
    r.m_kinds = {u"현금"_s, u"카드"_s, u"포인트"_s};
    // Fields by position: ID, header, type, width and, where given, totalled; the key column uses
    // its ID as its header.
    r.m_columns = {
        {t.key, t.key, ReportColType::Whole, 7.62},
        {t.date, u"입금일자"_s, ReportColType::Text, 10.12},
        {u"고객명"_s, u"고객명"_s, ReportColType::Text, 27.62},
        {t.type, u"구분"_s, ReportColType::Text, 6.87},
        {t.amount, u"입금액"_s, ReportColType::Money, 13.12, true},
        {u"할인금액"_s, u"할인금액"_s, ReportColType::Money, 10.75, true},
        {u"수수료"_s, u"수수료"_s, ReportColType::Money, 7.75, true},
        {u"카드이름"_s, u"카드사명"_s, ReportColType::Text, 13.25},
        {u"사용포인트"_s, u"포인트"_s, ReportColType::Whole, 7.37, true},
        {u"메모"_s, u"메모"_s, ReportColType::Text, 15.37},
    };
    return r;
}

SettlementListReport SettlementListReport::payments()
{
    SettlementListReport r;
    r.m_side = &Settlement::Payments();
    const Settlement::Table &t = *r.m_side;
    r.m_kinds = {u"현금"_s, u"카드"_s};
    r.m_columns = {
        {t.key, t.key, ReportColType::Whole, 7.62},
        {t.date, u"출금일자"_s, ReportColType::Text, 10.12},
        {u"고객명"_s, u"상호명"_s, ReportColType::Text, 29.50},
        {t.type, u"구분"_s, ReportColType::Text, 6.87},
        {t.amount, u"출금액"_s, ReportColType::Money, 14.00, true},
        {u"할인금액"_s, u"할인금액"_s, ReportColType::Money, 14.00, true},
        {u"카드이름"_s, u"카드사명"_s, ReportColType::Text, 16.75},
        {u"메모"_s, u"메모"_s, ReportColType::Text, 21.25},
    };
    return r;
}

QString SettlementListReport::kindName(int kind) const
{
    // An unknown number shows as its digits: kind 5 gives "5".
    return kind >= 0 && kind < m_kinds.size() ? m_kinds[kind] : QString::number(kind);
}

ReportQuery SettlementListReport::query(const Filter &filter) const
{
    ReportQuery q;
    const Settlement::Table &side = *m_side;
    const QString t = side.table + u'.';
    // The kind's name in place of its number; any other number as text.
    QString kind = u"CASE "_s + t + side.type;
    for (int i = 0; i < m_kinds.size(); ++i) {
        kind += u" WHEN ? THEN ?"_s;
        q.params << i << m_kinds[i];
    }
    kind += u" ELSE CAST("_s + t + side.type + u" AS TEXT) END"_s;

    QString amount = t + side.amount;
    if (m_receipts) {
        // A receipt in points brings no money in.
        amount = u"CASE WHEN "_s + t + side.type + u" = ? THEN ? ELSE "_s + amount + u" END"_s;
        // 2 is the index of 포인트 in m_kinds; these bind to the CASE placeholders just built.
        q.params << 2 << Money().toVariant();
    }
    QStringList columns = {t + side.key, t + side.date, u"고객.고객명"_s, kind, amount, t + side.discount};
    if (m_receipts)
        columns << t + u"수수료"_s;
    // A card code of 0, or a code with no 신용카드 row, shows an empty card name.
    columns << u"CASE WHEN "_s + t + u"카드코드 = 0 THEN '' ELSE COALESCE(신용카드.카드이름, '') END"_s;
    if (m_receipts)
        columns << t + side.points;
    columns << t + u"메모"_s;

    // The LEFT JOINs keep settlements that have no customer or card row; 고객명 is then Null.
    q.sql = u"SELECT "_s + columns.join(u", "_s) + u" FROM ("_s + side.table + u" LEFT JOIN 고객 ON "_s + t
            + u"고객코드 = 고객.고객코드) LEFT JOIN 신용카드 ON "_s + t + u"카드코드 = 신용카드.카드코드 WHERE "_s + t
            + side.date + u" BETWEEN ? AND ?"_s;
    q.params << filter.from << filter.to;
    // The same rules as ReportFilters: a customer from code 1, a kind from 0.
    q.andEquals(filter.party > 0, t + u"고객코드"_s, filter.party);
    q.andEquals(filter.kind >= 0, t + side.type, filter.kind);
    // By date, then by key, so settlements of one day keep their entry order.
    q.sql += u" ORDER BY "_s + t + side.date + u", "_s + t + side.key;
    return q;
}
