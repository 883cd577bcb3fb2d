#include "reportdata/PartyPeriodTable.h"

#include "records/CarriedTotals.h"
#include "records/Connections.h"
#include "records/Money.h"
#include "reportdata/EngineQuery.h"
#include "reportdata/ReportWorkTable.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Money exactly, points as whole numbers: each kept its own way. A sum of
// money the engine made past the range is no figure (stored as Null, and
// so is whatever is worked out from it).
template<class T>
T valueOf(qlonglong units, bool past);
template<>
Money valueOf<Money>(qlonglong units, bool past)
{
    return past ? Money::pastRange() : Money::fromUnits(units);
}
template<>
qint64 valueOf<qint64>(qlonglong units, bool)
{
    return units;
}
QVariant stored(Money m)
{
    return m.toVariant();
}
QVariant stored(qint64 n)
{
    return n;
}

template<class T>
bool fillTable(const PartyPeriodTable &t, const ReportPeriod &period, const ReportFilters &filters,
               const QString &formName)
{
    // Everything is read before the work table's unit opens, so no error
    // box waits inside the unit.
    CarriedParties::Request request;
    request.side = t.partyKind;
    request.period = Carried::Period{period.from, period.to};
    request.quantities = t.points ? CarriedParties::Quantities::Points : CarriedParties::Quantities::Balance;
    if (ReportFilters::partyApplies(filters.client))
        request.client = filters.client;
    request.columns = {u"전화번호1"_s};
    std::map<qlonglong, CarriedParties::Party> parties;
    if (!CarriedParties::read(ReportRows(g_cnMain), request, parties))
        return false;

    ReportWorkTable table(t.workTable, formName);
    if (!table.begin())
        return false;
    // Many rows to a statement: a row per party of the shop.
    table.setRowColumns(QStringList{u"고객코드"_s, u"고객명"_s, u"연락처"_s} + t.numberColumns);
    for (const auto &[code, p] : parties) {
        const CarriedParties::Sums &sums = t.points ? p.points : p.balance;
        const T carried = valueOf<T>(sums.carried, sums.carriedPast);
        const T in = valueOf<T>(sums.in, sums.inPast);
        const T out = valueOf<T>(sums.out, sums.outPast);
        if (!table.addRow({int(code), p.name, p.columns.value(0).toString(), stored(carried), stored(in), stored(out),
                           stored(carried + in - out)}))
            return false;
    }
    return table.commit();
}

}

bool PartyPeriodTable::fill(const ReportPeriod &period, const ReportFilters &filters, const QString &formName) const
{
    return points ? fillTable<qint64>(*this, period, filters, formName)
                  : fillTable<Money>(*this, period, filters, formName);
}

ReportQuery PartyPeriodTable::readQuery(bool all) const
{
    ReportQuery q{u"SELECT 고객코드, 고객명, 연락처, "_s + numberColumns.join(u", "_s) + u" FROM "_s + workTable, {}};
    if (!all) {
        // A remainder that could not be held (Null) is not 0.
        q.sql += u" WHERE ("_s + numberColumns.value(3) + u" IS NULL OR "_s + numberColumns.value(3) + u" <> ?)"_s;
        q.params << (points ? QVariant(0) : Money().toVariant());
    }
    q.sql += u" ORDER BY 고객명, 고객코드"_s;
    return q;
}
