#include "reportdata/PartyPeriodTable.h"

#include "records/Connections.h"
#include "records/Money.h"
#include "reportdata/EngineQuery.h"
#include "reportdata/ReportWorkTable.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Money exactly, points as whole numbers: each read and written its own way.
template<class T>
T valueOf(const EngineQuery &q, int col);
template<>
Money valueOf<Money>(const EngineQuery &q, int col)
{
    return q.money(col);
}
template<>
qint64 valueOf<qint64>(const EngineQuery &q, int col)
{
    return q.integer(col);
}
QVariant stored(Money m)
{
    return m.toVariant();
}
QVariant stored(qint64 n)
{
    return n;
}

// Per party the sums of a movement before the period and within it, from
// one pass over the rows up to the period's end. An empty sum is no row or
// Null, so it counts as 0. Grouping on "+고객코드" (and comparing the date
// as an expression) keeps the planner from walking the party or date index
// with a table look-up for nearly every row, which took two to three times
// as long as reading the table through.
template<class T>
bool sumsOf(const PartyMovement &m, const ReportPeriod &period, const ReportFilters &filters, QHash<int, T> &before,
            QHash<int, T> &within)
{
    const QString sumOf = m.sum;
    QString beforeSum = sumOf;
    QString withinSum = sumOf;
    // Each SUM(...) of the expression counts only its own rows.
    beforeSum.replace(u")"_s, u") FILTER (WHERE "_s + m.dateColumn + u" < ?)"_s);
    withinSum.replace(u")"_s, u") FILTER (WHERE "_s + m.dateColumn + u" >= ?)"_s);
    ReportQuery q{u"SELECT +고객코드, "_s + beforeSum + u", "_s + withinSum + u" FROM "_s + m.table + u" WHERE "_s
                      + m.dateColumn + u" || '' <= ?"_s,
                  {}};
    const qsizetype sums = sumOf.count(u"SUM("_s);
    for (qsizetype i = 0; i < sums; ++i)
        q.params << period.from;
    for (qsizetype i = 0; i < sums; ++i)
        q.params << period.from;
    q.params << period.to;
    if (!m.condition.isEmpty())
        q.sql += u" AND "_s + m.condition;
    q.andEquals(ReportFilters::partyApplies(filters.client), u"고객코드"_s, filters.client);
    q.sql += u" GROUP BY +고객코드"_s;
    EngineQuery rs(g_cnMain, q);
    while (rs.next()) {
        const int code = int(rs.integer(0));
        before.insert(code, valueOf<T>(rs, 1));
        within.insert(code, valueOf<T>(rs, 2));
    }
    return !rs.failed();
}

template<class T>
bool fillTable(const PartyPeriodTable &t, const ReportPeriod &period, const ReportFilters &filters,
               const QString &formName)
{
    // Everything is read before the work table's unit opens, so no error
    // box waits inside the unit.
    struct Row {
        int code;
        QString name;
        QString phone;
        T opening;
    };
    QList<Row> parties;
    {
        ReportQuery q{u"SELECT 고객코드, 고객명, 전화번호1, "_s + t.openingColumn + u" FROM 고객 WHERE 고객구분 = ?"_s,
                      {t.partyKind}};
        q.andEquals(ReportFilters::partyApplies(filters.client), u"고객코드"_s, filters.client);
        q.sql += u" ORDER BY 고객코드"_s;
        EngineQuery rs(g_cnMain, q);
        while (rs.next())
            parties.append({int(rs.integer(0)), rs.text(1), rs.text(2), valueOf<T>(rs, 3)});
        if (rs.failed())
            return false;
    }
    QHash<int, T> inBefore, outBefore, inPeriod, outPeriod;
    if (!sumsOf(t.in, period, filters, inBefore, inPeriod) || !sumsOf(t.out, period, filters, outBefore, outPeriod))
        return false;

    ReportWorkTable table(t.workTable, formName);
    if (!table.begin())
        return false;
    // Many rows to a statement: a row per party of the shop.
    table.setRowColumns(QStringList{u"고객코드"_s, u"고객명"_s, u"연락처"_s} + t.numberColumns);
    for (const Row &p : std::as_const(parties)) {
        const T carried = p.opening + inBefore.value(p.code) - outBefore.value(p.code);
        const T in = inPeriod.value(p.code);
        const T out = outPeriod.value(p.code);
        if (!table.addRow({p.code, p.name, p.phone, stored(carried), stored(in), stored(out),
                           stored(carried + in - out)}))
            return false;
    }
    return table.commit();
}

}

bool PartyPeriodTable::fill(const ReportPeriod &period, const ReportFilters &filters, const QString &formName) const
{
    return money ? fillTable<Money>(*this, period, filters, formName)
                 : fillTable<qint64>(*this, period, filters, formName);
}

ReportQuery PartyPeriodTable::readQuery(bool all) const
{
    ReportQuery q{u"SELECT 고객코드, 고객명, 연락처, "_s + numberColumns.join(u", "_s) + u" FROM "_s + workTable, {}};
    if (!all) {
        q.sql += u" WHERE "_s + numberColumns.value(3) + u" <> ?"_s;
        q.params << (money ? Money().toVariant() : QVariant(0));
    }
    q.sql += u" ORDER BY 고객명, 고객코드"_s;
    return q;
}
