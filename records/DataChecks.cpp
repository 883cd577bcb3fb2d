#include "records/DataChecks.h"

#include "records/CClient.h"
#include "records/CProduct.h"
#include "records/Connections.h"
#include "records/writeunit/DbTransaction.h"
#include "records/writeunit/FailedReads.h"
#include "records/LineTable.h"
#include "records/Money.h"
#include "records/Settlement.h"
#include "records/modAdoDB.h"

#include <QSqlQuery>
#include <cmath>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The side whose table is named: the purchase lines or the sale lines.
const LineTable &lineSide(const QString &table)
{
    return LineTable::Side(table == LineTable::Purchases().table());
}

bool sameStock(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

}

QString PlainNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return u"0"_s;
    return QString::number(value, 'g', 15);
}

// Fails a pass: the work units of the pass roll back with their owners, the
// failure names the procedure.
bool DataChecks::failPass(const ErrInfo &err, const QString &procedure)
{
    if (onFailure)
        onFailure(err, procedure);
    return false;
}

// Ends a pass's unit: a commit that failed fails the pass, told once (a
// read that failed in it has been told where it failed).
bool DataChecks::commitPass(DbTransaction &unit, const QString &procedure)
{
    if (unit.commit())
        return true;
    if (unit.failureTold())
        return false;
    return failPass(unit.error(), procedure);
}

void DataChecks::advance()
{
    ++m_steps;
    if (onAdvance)
        onAdvance(m_steps);
}

// The plans the passes are written for (the plan checks hold them to it):
// every sum (CarriedTotals, with no period) reads its table once from end
// to end and sorts the groups, because walking the party or product index
// instead fetches every line at random, several times slower; a unary plus
// keeps the engine from taking the index. The changed lines are found through the index on
// 최종수정일 and then sorted ("|| ''" keeps the date index from giving the
// order); a first run walks the date index, the order the lines were
// mostly written in ("IS TRUE" keeps the engine from searching 최종수정일
// for what is nearly every line). A line without a date comes first, as
// SQLite orders Null; PostgreSQL is told so.
QString DataChecks::linesSql(const QString &table, bool onlyChanged)
{
    const LineTable &side = lineSide(table);
    // The date orders the lines but is read only for a line to repair: a
    // text per line costs more than the comparison itself.
    const QString columns = side.key() + u", 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액"_s;
    if (!onlyChanged)
        return u"SELECT "_s + columns + u" FROM "_s + side.table() + u" WHERE (최종수정일 >= ?) IS TRUE ORDER BY "_s
               + side.dateColumn() + u" NULLS FIRST, "_s + side.key();
    return u"SELECT "_s + columns + u" FROM "_s + side.table() + u" WHERE 최종수정일 >= ? ORDER BY "_s
           + side.dateColumn() + u" || '' NULLS FIRST, "_s + side.key();
}

CarriedParties::Request DataChecks::partiesRequest(int kind)
{
    CarriedParties::Request request;
    request.side = kind;
    request.columns = {u"현재미수금"_s, u"현재포인트"_s};
    return request;
}

CarriedStock::Request DataChecks::stockRequest()
{
    CarriedStock::Request request;
    request.columns = {u"현재재고"_s};
    return request;
}

namespace {

QStringList movesOf(const QList<Carried::Statement> &statements)
{
    QStringList sqls;
    for (qsizetype i = 1; i < statements.size(); ++i)
        sqls << statements[i].sql;
    return sqls;
}

}

QStringList DataChecks::partyMovesSql(int kind)
{
    return movesOf(CarriedParties::statements(partiesRequest(kind)));
}

QStringList DataChecks::stockMovesSql()
{
    return movesOf(CarriedStock::statements(stockRequest()));
}

// The passes read through the recordset routine, which tells the user of a
// statement that failed; every row read is a step.
Carried::ReadRows DataChecks::passReader()
{
    return [this](const QString &sql, const QVariantList &params,
                  const std::function<void(const Carried::RowValue &)> &onRow) {
        const AdoRecordset *current = nullptr;
        const Carried::RowValue value = [&current](int column) { return current->value(column); };
        // Rows that stopped coming are no sum (told by the recordset).
        return ReadAdoRows(g_cnMain, sql, params, [&](const AdoRecordset &row) {
            current = &row;
            onRow(value);
            advance();
            return true;
        });
    };
}

int DataChecks::workCount(const QString &lastRun) const
{
    const QString changed = u" WHERE 최종수정일 >= ?"_s;
    const FailedReads failed;
    const int count = 3 * RecCount(g_cnMain, u"고객"_s, QString())
                      + RecCount(g_cnMain, LineTable::Sales().table(), changed, {lastRun})
                      + RecCount(g_cnMain, LineTable::Purchases().table(), changed, {lastRun})
                      + 3 * RecCount(g_cnMain, u"상품"_s, u" WHERE 비재고여부 = 0"_s);
    // Counts nobody could read are no "nothing to check".
    return failed.any() ? -1 : count;
}

bool DataChecks::Check_Total(const QString &lastRun, const QString &table)
{
    DbTransaction unit(g_cnMain);
    if (!unit.begun())
        return failPass(unit.error(), u"Check_Total"_s);

    const QString sql = linesSql(table, lastRun > kNeverRun);
    CClient client;
    CProduct product;
    const LineTable &side = lineSide(table);
    const QString update = u"UPDATE "_s + side.table() + u" SET 합계금액 = ? WHERE "_s + side.key() + u" = ?"_s;
    // Lines that stopped coming part-way have doomed the unit (told by the
    // recordset): nothing of the pass lands.
    std::optional<ErrInfo> stop;   // what stopped the pass, told after the read
    const bool whole = ReadAdoRows(g_cnMain, sql, {lastRun}, [&](const AdoRecordset &row) {
        const double quantity = row.value(3).toDouble();
        const double price = row.value(4).toDouble();
        const Money discount = Money::fromVariant(row.value(5));
        const Money stored = Money::fromVariant(row.value(6));
        const std::optional<Money> computed = LineTable::LineAmount(quantity, price, discount);
        if (!computed) {
            stop = kErrOverflow;
            return false;
        }
        const Money expected = *computed;
        if (stored != expected) {
            ErrInfo err;
            if (!ExecSql(g_cnMain, update, {expected.toVariant(), row.value(0)}, &err)) {
                stop = err;
                return false;
            }
            QSqlQuery day(g_cnMain);
            if (!ExecSql(g_cnMain,
                         u"SELECT "_s + side.dateColumn() + u" FROM "_s + side.table() + u" WHERE "_s + side.key()
                             + u" = ?"_s,
                         {row.value(0)}, &err, &day)) {
                stop = err;
                return false;
            }
            m_repairs << u"["_s + side.table() + u"합계금액 오류 수정] : "_s
                             + (day.next() ? NullToStr(day.value(0)) : QString()) + u' '
                             + client.GetClientName(row.value(1).toInt()) + u' '
                             + product.GetProductName(row.value(2).toInt()) + u' ' + PlainNumber(quantity) + u'x'
                             + PlainNumber(price) + u"(할인금액:"_s + discount.toString() + u")   "_s + stored.toString()
                             + u" ▷ "_s + expected.toString() + u" 수정"_s;
        }
        advance();
        return true;
    });
    if (stop)
        return failPass(*stop, u"Check_Total"_s);
    if (!whole)
        return false;
    return commitPass(unit, u"Check_Total"_s);
}

bool DataChecks::Check_Client(int kind)
{
    DbTransaction unit(g_cnMain);
    if (!unit.begun())
        return failPass(unit.error(), u"Check_Client"_s);

    std::map<qlonglong, CarriedParties::Party> parties;
    if (!CarriedParties::read(passReader(), partiesRequest(kind), parties))
        return false;
    for (const auto &[code, party] : parties) {
        if (party.overflow)
            return failPass(kErrOverflow, u"Check_Client"_s);
    }
    for (const auto &[code, party] : parties) {
        ErrInfo err;
        const Money computed = Money::fromUnits(party.balance.carried);
        const Money stored = Money::fromVariant(party.columns.value(0));
        if (computed != stored) {
            if (!ExecSql(g_cnMain, u"UPDATE 고객 SET 현재미수금 = ? WHERE 고객코드 = ?"_s, {computed.toVariant(), code}, &err))
                return failPass(err, u"Check_Client"_s);
            m_repairs << u"[잔액계산 오류 수정] : "_s + party.name + u' ' + stored.toString() + u" ▷ "_s
                             + computed.toString() + u" 수정"_s;
        }
        const qlonglong storedPoints = party.columns.value(1).toLongLong();
        if (party.points.carried != storedPoints) {
            if (!ExecSql(g_cnMain, u"UPDATE 고객 SET 현재포인트 = ? WHERE 고객코드 = ?"_s, {party.points.carried, code},
                         &err))
                return failPass(err, u"Check_Client"_s);
            m_repairs << u"[포인트계산 오류 수정] : "_s + party.name + u' ' + QString::number(storedPoints) + u" ▷ "_s
                             + QString::number(party.points.carried) + u" 수정"_s;
        }
    }
    return commitPass(unit, u"Check_Client"_s);
}

bool DataChecks::Check_Stock()
{
    DbTransaction unit(g_cnMain);
    if (!unit.begun())
        return failPass(unit.error(), u"Check_Stock"_s);

    std::map<qlonglong, CarriedStock::Product> products;
    if (!CarriedStock::read(passReader(), stockRequest(), products))
        return false;
    for (const auto &[code, product] : products) {
        const double stored = product.columns.value(0).toDouble();
        if (sameStock(product.carried, stored))
            continue;
        ErrInfo err;
        if (!ExecSql(g_cnMain, u"UPDATE 상품 SET 현재재고 = ? WHERE 상품코드 = ?"_s, {product.carried, code}, &err))
            return failPass(err, u"Check_Stock"_s);
        m_repairs << u"[재고계산 오류 수정] : "_s + product.name + u' ' + PlainNumber(stored) + u" ▷ "_s
                         + PlainNumber(product.carried) + u" 수정"_s;
    }
    return commitPass(unit, u"Check_Stock"_s);
}

bool DataChecks::Check_SaleLink()
{
    DbTransaction unit(g_cnMain);
    if (!unit.begun())
        return failPass(unit.error(), u"Check_SaleLink"_s);

    const Settlement::Table &r = Settlement::Receipts();
    const LineTable &sales = LineTable::Sales();
    const auto of = [](const QString &table, const QString &column) { return table + u'.' + column; };
    const QString unlink = u"UPDATE "_s + r.table + u" SET "_s + r.saleLine + u" = 0 WHERE "_s + r.key + u" = ?"_s;
    // Receipts that stopped coming part-way have doomed the unit (told by
    // the recordset): nothing of the pass lands.
    std::optional<ErrInfo> stop;   // what stopped the pass, told after the read
    const bool whole = ReadAdoRows(g_cnMain,
                          u"SELECT "_s + of(r.table, r.key) + u", "_s + of(r.table, r.date) + u", 고객.고객명, "_s
                              + of(r.table, r.amount) + u", "_s + of(r.table, r.saleLine) + u" FROM "_s + r.table
                              + u" LEFT JOIN 고객 ON 고객.고객코드 = "_s + of(r.table, r.client) + u" WHERE "_s
                              + of(r.table, r.saleLine) + u" <> 0 AND NOT EXISTS (SELECT 1 FROM "_s + sales.table()
                              + u" WHERE "_s + of(sales.table(), sales.key()) + u" = "_s + of(r.table, r.saleLine)
                              + u" AND "_s + of(sales.table(), u"고객코드"_s) + u" = "_s + of(r.table, r.client)
                              + u") ORDER BY "_s + of(r.table, r.key),
                          {}, [&](const AdoRecordset &row) {
        ErrInfo err;
        // Only the link, as unlinking a receipt does: no posting, no stamp.
        // The receipt stays its customer's, whose balance counts it.
        if (!ExecSql(g_cnMain, unlink, {row.value(0)}, &err)) {
            stop = err;
            return false;
        }
        m_repairs << u"[입금연결 오류 수정] : "_s + NullToStr(row.value(1)) + u' ' + NullToStr(row.value(2)) + u' '
                         + Money::fromVariant(row.value(3)).toString() + u" 매출코드 "_s
                         + QString::number(row.value(4).toLongLong()) + u" ▷ 0 수정"_s;
        return true;
    });
    if (stop)
        return failPass(*stop, u"Check_SaleLink"_s);
    if (!whole)
        return false;
    return commitPass(unit, u"Check_SaleLink"_s);
}
