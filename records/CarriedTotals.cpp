#include "records/CarriedTotals.h"

#include "records/LineTable.h"
#include "records/Money.h"
#include "records/Settlement.h"

#include <array>

using namespace Qt::StringLiterals;
using Carried::ReadRows;
using Carried::RowValue;
using Carried::Statement;

namespace {

// The moves of a product's stock, each by the sign its line table posts
// with (LineTable::stockSign), in the order they are read.
struct StockMove {
    const LineTable *lines;
    // The table's product index holds the date and the quantity
    // (매출_상품코드_수불): it is walked alone, already in the order of the
    // products, for one product or the whole shop. Without that the whole
    // shop is one scan of the table ("+" keeps the planner from walking the
    // product index with a table look-up per line, three times slower).
    bool productIndexCovers;
};

const std::array<StockMove, 2> &stockMoves()
{
    static const std::array<StockMove, 2> moves{{{&LineTable::Purchases(), false}, {&LineTable::Sales(), true}}};
    return moves;
}

// The moves of a party's balance and points.
struct PartyMove {
    QString table;
    QString date;
    QString client;
    QStringList balance;    // the columns whose sum moves the balance
    QString points;         // the column whose sum moves the points; empty: none
    int sign;               // +1 adds to the party, -1 takes off
};

// A line adds its net total (its discount is inside it) and, a sale line,
// its points; a receipt or payment takes off its sum with its discount
// (a discount counts like money received) and, a receipt, the points it
// spent.
std::array<PartyMove, 2> partyMoves(int side)
{
    const LineTable &lines = LineTable::Side(side == 1);
    const Settlement::Table &money = Settlement::Side(side == 1);
    return {{{lines.table(), lines.dateColumn(), u"고객코드"_s, {u"합계금액"_s},
              lines.carriesPoints() ? u"포인트"_s : QString(), +1},
             {money.table, money.date, money.client, {money.amount, money.discount}, money.points, -1}}};
}

// A code of 1 or more is that product, any other every product above 0.
QString productFilter(const QString &column, int product, QVariantList &params)
{
    if (product >= 1) {
        params << product;
        return column + u" = ?"_s;
    }
    return column + u" > 0"_s;
}

QString whereOf(const QStringList &conditions)
{
    return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions.join(u" AND "_s);
}

QString extraColumns(const QStringList &columns)
{
    return columns.isEmpty() ? QString() : u", "_s + columns.join(u", "_s);
}

bool hasPeriodOwnDays(const std::optional<Carried::Period> &period)
{
    return period && !period->to.isEmpty();
}

// The statement of one kind of stock move: per product, its quantity
// before the period and within it.
Statement stockMoveStatement(const CarriedStock::Request &request, const StockMove &move)
{
    const QString &table = move.lines->table();
    const bool joined = request.products == CarriedStock::Products::Posted;
    const auto column = [&](const QString &name) { return joined ? table + u'.' + name : name; };
    QString code;
    QString from = table;
    QStringList where;
    QVariantList whereParams;
    switch (request.products) {
    case CarriedStock::Products::Posted:
        // The few products are looked up by their key for each line read:
        // the lines are read once, from end to end ("+" keeps the engine
        // from walking the product index instead).
        code = u"+"_s + column(u"상품코드"_s);
        from += u" JOIN 상품 ON 상품.상품코드 = "_s + code;
        where << u"상품.비재고여부 = 0"_s << column(u"수량"_s) + u" <> 0"_s;
        if (request.product)
            where << productFilter(column(u"상품코드"_s), *request.product, whereParams);
        break;
    case CarriedStock::Products::Listed:
        // Each product's lines are a range of the product index.
        code = u"상품코드"_s;
        where << u"상품코드 IN (SELECT 상품코드 FROM 상품 WHERE "_s
                     + CarriedStock::productCondition(request, whereParams) + u')';
        break;
    case CarriedStock::Products::Every: {
        const bool wholeShop = !request.product || *request.product < 1;
        code = wholeShop && !move.productIndexCovers ? u"+상품코드"_s : u"상품코드"_s;
        if (request.product)
            where << productFilter(code, *request.product, whereParams);
        break;
    }
    }
    const QString quantity = column(u"수량"_s);
    const QString day = column(move.lines->dateColumn());
    QString sums = u"SUM("_s + quantity + u')';
    QVariantList selectParams;
    if (hasPeriodOwnDays(request.period)) {
        // Everything before the period reaches back to the first line, so
        // each product reads all its lines in one pass.
        sums = u"SUM(CASE WHEN "_s + day + u" < ? THEN "_s + quantity + u" ELSE 0 END), SUM(CASE WHEN "_s + day
               + u" BETWEEN ? AND ? THEN "_s + quantity + u" ELSE 0 END)"_s;
        selectParams << request.period->from << request.period->from << request.period->to;
    } else if (request.period) {
        where << day + u" < ?"_s;
        whereParams << request.period->from;
    }
    return {u"SELECT "_s + code + u", "_s + sums + u" FROM "_s + from + whereOf(where) + u" GROUP BY "_s + code,
            selectParams + whereParams};
}

QList<CarriedParties::Quantities> quantitiesOf(const CarriedParties::Request &request)
{
    using Q = CarriedParties::Quantities;
    return request.quantities == Q::Both ? QList<Q>{Q::Balance, Q::Points} : QList<Q>{request.quantities};
}

QStringList termsOf(const PartyMove &move, CarriedParties::Quantities quantity)
{
    if (quantity == CarriedParties::Quantities::Balance)
        return move.balance;
    return move.points.isEmpty() ? QStringList() : QStringList{move.points};
}

// The sum of the terms over a move's rows, each SUM() followed by filter
// (its days, or nothing). "0" when the move has no such term.
QString sumOf(const QStringList &terms, const QString &filter)
{
    if (terms.isEmpty())
        return u"0"_s;
    QStringList sums;
    for (const QString &term : terms)
        sums << u"SUM("_s + term + u')' + filter;
    return sums.join(u" + "_s);
}

// The statement of one kind of party move: per party, its sums before the
// period and within it. Without a period every row is summed, a Null as 0,
// in one read of the table through; what is carried into a period is a
// range of the party index, which holds the amounts; a period's own sums
// come from one pass over the rows up to its end, grouping on "+고객코드"
// and comparing the date as an expression, which keeps the planner from
// walking the party or date index with a table look-up for nearly every
// row (two to three times as long as reading the table through).
Statement partyMoveStatement(const CarriedParties::Request &request, const PartyMove &move)
{
    const bool carriedOnly = request.period && !hasPeriodOwnDays(request.period);
    const QString code = carriedOnly ? move.client : u"+"_s + move.client;
    QStringList sums;
    QVariantList selectParams;
    QStringList where;
    QVariantList whereParams;
    for (CarriedParties::Quantities quantity : quantitiesOf(request)) {
        const QStringList terms = termsOf(move, quantity);
        if (!request.period) {
            QStringList each;
            for (const QString &term : terms)
                each << u"COALESCE("_s + term + u", 0)"_s;
            sums << (terms.isEmpty() ? u"0"_s : u"SUM("_s + each.join(u" + "_s) + u')');
        } else if (carriedOnly) {
            sums << sumOf(terms, QString());
        } else {
            sums << sumOf(terms, u" FILTER (WHERE "_s + move.date + u" < ?)"_s);
            for (qsizetype i = 0; i < terms.size(); ++i)
                selectParams << request.period->from;
            sums << sumOf(terms, u" FILTER (WHERE "_s + move.date + u" >= ?)"_s);
            for (qsizetype i = 0; i < terms.size(); ++i)
                selectParams << request.period->from;
        }
    }
    if (carriedOnly) {
        where << move.date + u" < ?"_s;
        whereParams << request.period->from;
    } else if (request.period) {
        where << move.date + u" || '' <= ?"_s;
        whereParams << request.period->to;
    }
    // Rows without points add nothing to the points alone.
    if (request.quantities == CarriedParties::Quantities::Points && !move.points.isEmpty())
        where << move.points + u" <> 0"_s;
    if (request.client) {
        where << move.client + u" = ?"_s;
        whereParams << *request.client;
    }
    return {u"SELECT "_s + code + u", "_s + sums.join(u", "_s) + u" FROM "_s + move.table + whereOf(where)
                + u" GROUP BY "_s + code,
            selectParams + whereParams};
}

// A whole number as the database holds it (money in ten-thousandths,
// points): an integer, a real or a number as text. Past the range of 64
// bits it sets overflow.
qlonglong wholeOf(const QVariant &value, bool &overflow)
{
    const std::optional<Money> m = Money::fromStored(value);
    if (!m) {
        overflow = true;
        return 0;
    }
    return m->units();
}

void addTo(qlonglong &total, qlonglong value, int sign, bool &overflow)
{
    const bool past = sign < 0 ? __builtin_sub_overflow(total, value, &total)
                               : __builtin_add_overflow(total, value, &total);
    overflow = overflow || past;
}

}

QString CarriedStock::productCondition(const Request &request, QVariantList &params)
{
    QStringList conditions;
    if (request.products == Products::Posted)
        conditions << u"비재고여부 = 0"_s;
    else if (request.products == Products::Listed)
        conditions << u"비재고여부 <> 1"_s;
    if (request.product)
        conditions << productFilter(u"상품코드"_s, *request.product, params);
    return conditions.join(u" AND "_s);
}

QList<Statement> CarriedStock::statements(const Request &request)
{
    QVariantList params;
    const QString condition = productCondition(request, params);
    QList<Statement> all{{u"SELECT 상품코드, 상품명, 초기재고"_s + extraColumns(request.columns) + u" FROM 상품"_s
                              + (condition.isEmpty() ? QString() : u" WHERE "_s + condition) + u" ORDER BY 상품코드"_s,
                          params}};
    for (const StockMove &move : stockMoves())
        all << stockMoveStatement(request, move);
    return all;
}

bool CarriedStock::read(const ReadRows &read, const Request &request, std::map<qlonglong, Product> &products)
{
    const QList<Statement> all = statements(request);
    const qsizetype extra = request.columns.size();
    const bool listed = read(all[0].sql, all[0].params, [&](const RowValue &row) {
        Product p;
        p.name = row(1).toString();
        p.opening = row(2).toDouble();
        p.carried = p.opening;
        for (qsizetype i = 0; i < extra; ++i)
            p.columns << row(int(3 + i));
        products[row(0).toLongLong()] = std::move(p);
    });
    if (!listed)
        return false;
    const bool within = hasPeriodOwnDays(request.period);
    for (size_t m = 0; m < stockMoves().size(); ++m) {
        const double sign = stockMoves()[m].lines->stockSign();
        const Statement &s = all[qsizetype(m) + 1];
        const bool moved = read(s.sql, s.params, [&](const RowValue &row) {
            const auto found = products.find(row(0).toLongLong());
            if (found == products.end())
                return;
            Product &p = found->second;
            p.carried += sign * row(1).toDouble();
            if (within)
                (sign > 0 ? p.in : p.out) += row(2).toDouble();
        });
        if (!moved)
            return false;
    }
    return true;
}

QList<Statement> CarriedParties::statements(const Request &request)
{
    QStringList openings;
    for (Quantities quantity : quantitiesOf(request))
        openings << (quantity == Quantities::Balance ? u"초기미수금"_s : u"초기포인트"_s);
    QStringList where;
    QVariantList params;
    if (!request.everyKind) {
        where << u"고객구분 = ?"_s;
        params << request.side;
    }
    if (request.client) {
        where << u"고객코드 = ?"_s;
        params << *request.client;
    }
    QList<Statement> all{{u"SELECT 고객코드, 고객명, "_s + openings.join(u", "_s) + extraColumns(request.columns)
                              + u" FROM 고객"_s + whereOf(where) + u" ORDER BY 고객코드"_s,
                          params}};
    for (const PartyMove &move : partyMoves(request.side))
        all << partyMoveStatement(request, move);
    return all;
}

bool CarriedParties::read(const ReadRows &read, const Request &request, std::map<qlonglong, Party> &parties)
{
    const QList<Statement> all = statements(request);
    const QList<Quantities> quantities = quantitiesOf(request);
    const auto sumsOf = [](Party &p, Quantities quantity) -> Sums & {
        return quantity == Quantities::Balance ? p.balance : p.points;
    };
    const bool listed = read(all[0].sql, all[0].params, [&](const RowValue &row) {
        Party p;
        p.name = row(1).toString();
        int column = 2;
        for (Quantities quantity : quantities) {
            Sums &sums = sumsOf(p, quantity);
            sums.opening = wholeOf(row(column++), sums.carriedPast);
            sums.carried = sums.opening;
            p.overflow = p.overflow || sums.carriedPast;
        }
        for (qsizetype i = 0; i < request.columns.size(); ++i)
            p.columns << row(column++);
        parties[row(0).toLongLong()] = std::move(p);
    });
    if (!listed)
        return false;
    const bool within = hasPeriodOwnDays(request.period);
    const std::array<PartyMove, 2> moves = partyMoves(request.side);
    for (size_t m = 0; m < moves.size(); ++m) {
        const int sign = moves[m].sign;
        const Statement &s = all[qsizetype(m) + 1];
        const bool moved = read(s.sql, s.params, [&](const RowValue &row) {
            const auto found = parties.find(row(0).toLongLong());
            if (found == parties.end())
                return;
            Party &p = found->second;
            int column = 1;
            for (Quantities quantity : quantities) {
                Sums &sums = sumsOf(p, quantity);
                addTo(sums.carried, wholeOf(row(column++), sums.carriedPast), sign, sums.carriedPast);
                if (within) {
                    bool &past = sign > 0 ? sums.inPast : sums.outPast;
                    addTo(sign > 0 ? sums.in : sums.out, wholeOf(row(column++), past), +1, past);
                }
                p.overflow = p.overflow || sums.carriedPast || sums.inPast || sums.outPast;
            }
        });
        if (!moved)
            return false;
    }
    return true;
}
