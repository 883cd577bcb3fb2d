// What a product and a party carry, as every figure built on it reads it:
// per kind of request (the verification's every move, a report's period,
// what is carried into it, one product or party) which products or
// parties come back and with which sums, at the edges (a line without a
// date, a product not kept in stock, a party of the other kind, a filter),
// money to the ten-thousandth.

#include "records/CarriedTotals.h"
#include "tests/testkit/RecordFixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Money keeps ten thousand units to the won, so won(100) is the stored form of 100 won; amounts
// with a fraction of a won are built with Money::fromUnits instead.
QVariant won(qint64 amount)
{
    return Money::fromWon(amount).toVariant();
}

// The rows read on the main database, statement by statement; fails from
// the statement numbered failAt on (0: none).
Carried::ReadRows mainRows(QStringList *statements = nullptr, int failAt = 0)
{
    // Each call is one statement of a read. It is noted in statements when that list is given, run
    // on g_cnMain with its parameters bound in order, and every row is handed to onRow before true
    // comes back.
    return [statements, failAt](const QString &sql, const QVariantList &params,
                                const std::function<void(const Carried::RowValue &)> &onRow) {
        if (statements)
            *statements << sql;
        // With failAt = 2 the first statement is noted (size 1) and runs. The second is noted
        // (size 2) and refused without running, so statements ends with exactly failAt entries.
        // Without a statements list no call is refused.
        if (failAt > 0 && statements && statements->size() >= failAt)
            return false;
        QSqlQuery q(g_cnMain);
        // Rows are read once, in the order the statement gives them.
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        // A statement that does not run is reported as a test failure with its SQL and error, and
        // is also handed back as a failed read.
        if (!q.exec()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return false;
        }
        // The accessor reads a column of the row q stands on, so it means something only inside
        // onRow, before the next q.next() moves it.
        const Carried::RowValue value = [&q](int column) { return q.value(column); };
        while (q.next())
            onRow(value);
        return true;
    };
}

// The period every test reads as February's moves.
const Carried::Period kFebruary{u"2024-02-01"_s, u"2024-02-29"_s};
// No end is given. The cases below read this as what is carried up to the start of February,
// leaving out lines without a date and lines after it.
const Carried::Period kBeforeFebruary{u"2024-02-01"_s, {}};

class CarriedTotals : public RecordTest
{
protected:
    // Parties 1 and 3 are customers (section 0) and 2 is a supplier (section 1), opening with 100,
    // 50 and 0 won; only party 1 opens with points (5). Products 1 and 3 open with stock 4 and 1,
    // and product 2 is the one not kept in stock.
    void SetUp() override
    {
        RecordTest::SetUp();
        const QString party = u"INSERT INTO 고객 (고객코드, 고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, "
                              u"최종수정일) VALUES (?, ?, ?, ?, 0, ?, 0, '2024-01-01 00:00:00')"_s;
        ASSERT_TRUE(exec(party, {1, 0, u"가"_s, won(100), 5}));
        ASSERT_TRUE(exec(party, {2, 1, u"나"_s, won(50), 0}));
        ASSERT_TRUE(exec(party, {3, 0, u"다"_s, won(0), 0}));
        ASSERT_TRUE(insertProduct(1, u"샴푸"_s, false, 4, 0));
        ASSERT_TRUE(insertProduct(2, u"커트"_s, true, 0, 0));
        ASSERT_TRUE(insertProduct(3, u"왁스"_s, false, 1, 0));
        const QString sale = u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 합계금액, 포인트) "
                             u"VALUES (?, ?, ?, ?, ?, ?)"_s;
        ASSERT_TRUE(exec(sale, {u"2024-01-10"_s, 1, 1, 2, won(2000), 2}));
        // The line without a date counts only where no period is asked: it is in every move of 샴푸
        // and of party 1, and in nothing carried into February.
        ASSERT_TRUE(exec(sale, {QVariant(), 1, 1, 1, won(1000), 1}));       // no date
        ASSERT_TRUE(exec(sale, {u"2024-02-05"_s, 1, 2, 5, won(500), 0}));    // not kept in stock
        // 3000003 units is 300.0003 won, the ten-thousandth the party sums must keep.
        ASSERT_TRUE(exec(sale, {u"2024-02-10"_s, 3, 3, 1, Money::fromUnits(3000003).toVariant(), 3}));
        ASSERT_TRUE(exec(sale, {u"2024-03-01"_s, 3, 1, 1, won(700), 7}));    // after the period
        const QString purchase = u"INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량, 합계금액) VALUES (?, 2, ?, ?, ?)"_s;
        ASSERT_TRUE(exec(purchase, {u"2024-01-05"_s, 1, 10, won(5000)}));
        ASSERT_TRUE(exec(purchase, {u"2024-02-03"_s, 3, 4, won(400)}));
        const QString receipt = u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 할인금액, 사용포인트) VALUES (?, ?, ?, ?, ?)"_s;
        // The discount is 100.5 won and is taken off with the receipt, so party 1 carries 100 +
        // 2000 - 1500 - 100.5 = 499.5 into February.
        ASSERT_TRUE(exec(receipt, {u"2024-01-20"_s, 1, won(1500), Money::fromUnits(1005000).toVariant(), 1}));
        ASSERT_TRUE(exec(receipt, {u"2024-02-15"_s, 3, won(200), won(0), 2}));
        ASSERT_TRUE(exec(u"INSERT INTO 지불 (지불일자, 고객코드, 지불액, 할인금액) VALUES ('2024-02-20', 2, ?, ?)"_s,
                         {won(1000), won(50)}));
    }
};

// code: carried/in/out, and the further columns.
QStringList stockOf(const std::map<qlonglong, CarriedStock::Product> &products)
{
    // The map is ordered by code, so rows come out in code order and the expected lists are
    // written sorted.
    QStringList rows;
    for (const auto &[code, p] : products) {
        QString row = QString::number(code) + u' ' + p.name + u": "_s + QString::number(p.carried) + u'/'
                      + QString::number(p.in) + u'/' + QString::number(p.out);
        for (const QVariant &v : p.columns)
            row += u' ' + v.toString();
        rows << row;
    }
    return rows;
}

// code: the balance's carried/in/out in money, then the points'.
QStringList partiesOf(const std::map<qlonglong, CarriedParties::Party> &parties)
{
    QStringList rows;
    for (const auto &[code, p] : parties) {
        // Money::toString gives no fixed count of decimals, as 1999.5 and 300.0003 in the expected
        // strings show.
        const auto money = [](qlonglong units) { return Money::fromUnits(units).toString(); };
        rows << QString::number(code) + u' ' + p.name + u": "_s + money(p.balance.carried) + u'/' + money(p.balance.in)
                    + u'/' + money(p.balance.out) + u' ' + QString::number(p.points.carried) + u'/'
                    + QString::number(p.points.in) + u'/' + QString::number(p.points.out)
                    + (p.overflow ? u" overflow"_s : QString());
    }
    return rows;
}

} // namespace

TEST_F(CarriedTotals, AProductsStockByWhatIsAsked)
{
    using P = CarriedStock::Products;
    struct Case {
        const char *what;
        CarriedStock::Request request;
        QStringList expected;
    };
    // Every move of 샴푸 goes into the carried column: opening 4, in 10, out 2 + 1 + 1, so 4 + 10 -
    // 4 = 10. Into February it carries 4 + 10 - 2 = 12. In February 왁스 has 1 carried, 4 bought and
    // 1 sold.
    const Case cases[] = {
        {"every line of the products the postings keep, a line without a date too",
         {std::nullopt, P::Posted, std::nullopt, {u"비재고여부"_s}},
         {u"1 샴푸: 10/0/0 0"_s, u"3 왁스: 4/0/0 0"_s}},
        {"what the listed products carry into February: no line without a date, none after",
         {kBeforeFebruary, P::Listed, -1, {}},
         {u"1 샴푸: 12/0/0"_s, u"3 왁스: 1/0/0"_s}},
        {"February for every product, one not kept in stock too",
         {kFebruary, P::Every, -1, {u"매입단가"_s}},
         {u"1 샴푸: 12/0/0 0"_s, u"2 커트: 0/0/5 0"_s, u"3 왁스: 1/4/1 0"_s}},
        {"February for one product", {kFebruary, P::Every, 3, {}}, {u"3 왁스: 1/4/1"_s}},
        {"one product the postings keep, every line", {std::nullopt, P::Posted, 1, {}}, {u"1 샴푸: 10/0/0"_s}},
        {"a product not kept in stock is not listed", {kBeforeFebruary, P::Listed, 2, {}}, {}},
    };
    for (const Case &c : cases) {
        std::map<qlonglong, CarriedStock::Product> products;
        ASSERT_TRUE(CarriedStock::read(mainRows(), c.request, products)) << c.what;
        EXPECT_EQ(stockOf(products), c.expected) << c.what;
    }
}

TEST_F(CarriedTotals, APartysBalanceAndPointsByWhatIsAsked)
{
    using Q = CarriedParties::Quantities;
    struct Case {
        const char *what;
        CarriedParties::Request request;
        QStringList expected;
    };
    // Party 1's every move gives 100 + 2000 + 1000 + 500 - 1500 - 100.5 = 1999.5 won and 5 + 2 + 1
    // - 1 = 7 points. The supplier gives 50 + 5000 + 400 - 1000 - 50 = 4400. In February the
    // supplier carries 5050, buys 400 and pays 1000 with 50 off, so 1050 goes out.
    const Case cases[] = {
        {"the customers' every move, a line without a date too",
         {0, false, std::nullopt, Q::Both, std::nullopt, {}},
         {u"1 가: 1999.5/0/0 7/0/0"_s, u"3 다: 800.0003/0/0 8/0/0"_s}},
        {"the suppliers' every move: no points",
         {1, false, std::nullopt, Q::Both, std::nullopt, {u"고객구분"_s}},
         {u"2 나: 4400/0/0 0/0/0"_s}},
        {"what every party carries into February on the customers' side",
         {0, true, kBeforeFebruary, Q::Balance, std::nullopt, {}},
         {u"1 가: 499.5/0/0 0/0/0"_s, u"2 나: 50/0/0 0/0/0"_s, u"3 다: 0/0/0 0/0/0"_s}},
        {"the customers' balances in February",
         {0, false, kFebruary, Q::Balance, std::nullopt, {}},
         {u"1 가: 499.5/500/0 0/0/0"_s, u"3 다: 0/300.0003/200 0/0/0"_s}},
        {"the customers' points in February",
         {0, false, kFebruary, Q::Points, std::nullopt, {}},
         {u"1 가: 0/0/0 6/0/0"_s, u"3 다: 0/0/0 0/3/2"_s}},
        {"one customer in February", {0, false, kFebruary, Q::Both, 3, {}}, {u"3 다: 0/300.0003/200 0/3/2"_s}},
        {"a supplier asked for on the customers' side", {0, false, kFebruary, Q::Balance, 2, {}}, {}},
        {"one supplier in February", {1, false, kFebruary, Q::Balance, 2, {}}, {u"2 나: 5050/400/1050 0/0/0"_s}},
    };
    for (const Case &c : cases) {
        std::map<qlonglong, CarriedParties::Party> parties;
        ASSERT_TRUE(CarriedParties::read(mainRows(), c.request, parties)) << c.what;
        EXPECT_EQ(partiesOf(parties), c.expected) << c.what;
    }
}

TEST_F(CarriedTotals, TheFurtherColumnsComeBackInTheirOrder)
{
    // The stored current points are set to 9 so that the further column can be told apart from the
    // computed carried points, which stay 7.
    ASSERT_TRUE(exec(u"UPDATE 고객 SET 전화번호1 = '010', 현재포인트 = 9 WHERE 고객코드 = 1"_s));
    CarriedParties::Request request;
    request.client = 1;
    request.columns = {u"현재포인트"_s, u"전화번호1"_s};
    std::map<qlonglong, CarriedParties::Party> parties;
    ASSERT_TRUE(CarriedParties::read(mainRows(), request, parties));
    ASSERT_EQ(parties.size(), 1u);
    const QVariantList &columns = parties.at(1).columns;
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].toInt(), 9);
    EXPECT_EQ(columns[1].toString(), u"010"_s);
    EXPECT_EQ(parties.at(1).points.carried, 7) << "the columns follow the sums";

    CarriedStock::Request stock;
    stock.product = 3;
    stock.columns = {u"상품명"_s, u"초기재고"_s};
    std::map<qlonglong, CarriedStock::Product> products;
    ASSERT_TRUE(CarriedStock::read(mainRows(), stock, products));
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products.at(3).columns.value(0).toString(), u"왁스"_s);
    EXPECT_EQ(products.at(3).columns.value(1).toDouble(), 1.0);
}

TEST_F(CarriedTotals, ASumPastTheRangeIsMarkedAndAFailedReadStopsTheRead)
{
    // Party 3's opening balance is put at the top of the range, so adding its sales goes past it
    // while party 1's sums stay in range.
    ASSERT_TRUE(exec(u"UPDATE 고객 SET 초기미수금 = ? WHERE 고객코드 = 3"_s, {Money::max().toVariant()}));
    std::map<qlonglong, CarriedParties::Party> parties;
    ASSERT_TRUE(CarriedParties::read(mainRows(), {}, parties));
    // The default request returns the two customers and leaves out the supplier.
    ASSERT_EQ(parties.size(), 2u);
    EXPECT_FALSE(parties.at(1).overflow);
    EXPECT_TRUE(parties.at(3).overflow);
    // Marked on the sum that went past: what was carried, not the period's.
    CarriedParties::Request later;
    // A period after every move puts all moves in what is carried, so only the carried sum goes
    // past the range.
    later.period = Carried::Period{u"9999-01-01"_s, u"9999-12-31"_s};
    std::map<qlonglong, CarriedParties::Party> carried;
    ASSERT_TRUE(CarriedParties::read(mainRows(), later, carried));
    const CarriedParties::Sums &past = carried.at(3).balance;
    EXPECT_TRUE(past.carriedPast);
    EXPECT_FALSE(past.inPast || past.outPast);
    EXPECT_FALSE(carried.at(1).balance.carriedPast);

    // Each statement read stops the read when it fails: the parties, then
    // each kind of move.
    for (int failAt : {1, 2, 3}) {
        // failAt 1 refuses the parties' statement, and 2 and 3 refuse the move statements after
        // it. A list holding exactly failAt statements shows that nothing runs after the refused
        // one.
        QStringList read;
        std::map<qlonglong, CarriedParties::Party> some;
        EXPECT_FALSE(CarriedParties::read(mainRows(&read, failAt), {}, some)) << failAt;
        EXPECT_EQ(read.size(), failAt);
        QStringList stockRead;
        std::map<qlonglong, CarriedStock::Product> products;
        EXPECT_FALSE(CarriedStock::read(mainRows(&stockRead, failAt), {}, products)) << failAt;
        EXPECT_EQ(stockRead.size(), failAt);
    }
}
