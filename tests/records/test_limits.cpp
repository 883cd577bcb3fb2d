// Values at and past the limits of their columns, through every record
// path that writes: a value out of range fails the whole write unit with
// the overflow error and leaves nothing behind; a value at the limit is
// stored and read back exactly; a text with a lone UTF-16 surrogate is
// refused, a whole pair kept.

#include "records/CClient.h"
#include "records/CPayment.h"
#include "records/CProduct.h"
#include "records/CPurchase.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "records/Connections.h"
#include "records/SaleEditBatch.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

constexpr int kMaxPoints = std::numeric_limits<int>::max();
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

Money won(qint64 w)
{
    return Money::fromWon(w);
}

// Every row of the tables the records write, as text: what a refused
// operation must leave exactly as it was.
QString everything()
{
    return AllRows({u"고객"_s, u"상품"_s, u"매출"_s, u"수금"_s, u"지불"_s});
}

bool saveSale(int client, int product, double quantity, Money total, int points, const QString &memo = {})
{
    CSale sale;
    sale.ClearField();
    sale.setFldSaleDay(u"2026-03-15"_s);
    sale.setFldCCode(client);
    sale.setFldPCode(product);
    sale.setFldQuantity(quantity);
    sale.setFldPrice(1000);
    sale.setFldTotal(total);
    sale.setFldPoint(points);
    sale.setFldMemo(memo);
    return sale.Save(true);
}

bool editSale(int line, const QString &column, const QVariant &value)
{
    CSale sale;
    QVariant v = value;
    return sale.EditCol(line, column, v);
}

bool saveReceipt(int client, Money amount, Money discount, const QString &memo = {})
{
    CReceive r;
    r.ClearField();
    r.setFldClientCode(client);
    r.setFldReceiveDate(u"2026-03-15"_s);
    r.setFldAmount(amount);
    r.setFldDC(discount);
    r.setFldMemo(memo);
    return r.Save(true);
}

bool savePayment(int supplier, Money amount, Money discount)
{
    CPayment p;
    p.ClearField();
    p.setFldClientCode(supplier);
    p.setFldPaymentDate(u"2026-03-15"_s);
    p.setFldAmount(amount);
    p.setFldDC(discount);
    return p.Save(true);
}

bool rewriteOpening(int client, std::optional<Money> balance, std::optional<int> points)
{
    CClient c;
    c.setFldCode(client);
    if (!c.Find())
        return false;
    if (balance)
        c.setFldMoneyLeftBegin(*balance);
    if (points)
        c.setFldPointBegin(*points);
    return c.Save(false);
}

// Every party of a test its own name: a second one of the same name would
// be asked about.
QString freshName()
{
    static int n = 0;
    return u"당사자 %1"_s.arg(++n);
}

int lastSaleLine()
{
    return Scalar(u"SELECT MAX(매출코드) FROM 매출"_s).toInt();
}

class Limits : public LedgerTest
{
};

} // namespace

TEST_F(Limits, ValuesPastTheirRangeFailTheWholeUnitWithTheOverflowError)
{
    // The state each case starts from; the operation that must be refused.
    struct Case {
        const char *name;
        std::function<void(int &party, int &line)> arrange;
        std::function<bool(int party, int line)> act;
    };
    int product = AddProduct(u"샴푸"_s, 10);
    const auto customerWithLine = [&](Money opening, int points) {
        return [=](int &party, int &line) {
            party = AddParty(freshName(), opening, points);
            line = AddSale(party, product, 1, won(1000), 0);
        };
    };
    const auto customer = [](Money opening, int points) {
        return [=](int &party, int &) { party = AddParty(freshName(), opening, points); };
    };
    const auto supplier = [](Money opening) {
        return [=](int &party, int &) { party = AddParty(freshName(), opening, 0, 1); };
    };
    const Case cases[] = {
        // Points: 32 bits, also after the posting.
        {"sale line of 1,000 points for a customer at 2,147,483,000", customer(Money(), 2147483000),
         [&](int party, int) { return saveSale(party, product, 1, won(1000), 1000); }},
        {"second sale line of 2,000,000,000 points",
         [&](int &party, int &) {
             party = AddParty(freshName());
             AddSale(party, product, 1, won(1000), 2000000000);
         },
         [&](int party, int) { return saveSale(party, product, 1, won(1000), 2000000000); }},
        {"points of a line edited past the customer's 32 bits", customerWithLine(Money(), kMaxPoints - 10),
         [](int, int line) { return editSale(line, u"포인트"_s, 11); }},
        {"opening points moving the current points past 32 bits",
         [&](int &party, int &) {
             party = AddParty(freshName(), Money(), 2147483000);
             AddSale(party, product, 1, won(1000), 600);
         },
         [](int party, int) { return rewriteOpening(party, std::nullopt, 2147483100); }},
        // Money: conversions of a line's total and discount.
        {"line total of 1e20", customerWithLine(Money(), 0),
         [](int, int line) { return editSale(line, u"합계금액"_s, 1e20); }},
        {"line total NaN", customerWithLine(Money(), 0),
         [](int, int line) { return editSale(line, u"합계금액"_s, kNaN); }},
        {"line total inf", customerWithLine(Money(), 0),
         [](int, int line) { return editSale(line, u"합계금액"_s, -kInf); }},
        {"line total text 922337203685478", customerWithLine(Money(), 0),
         [](int, int line) { return editSale(line, u"합계금액"_s, u"922337203685478"_s); }},
        {"discount text 922337203685478", customerWithLine(Money(), 0),
         [](int, int line) { return editSale(line, u"할인금액"_s, u"922337203685478"_s); }},
        {"discount of 1e19", customerWithLine(Money(), 0),
         [](int, int line) { return editSale(line, u"할인금액"_s, 1e19); }},
        // Money: sums and postings.
        {"receipt whose amount and discount wrap", customer(Money(), 0),
         [](int party, int) { return saveReceipt(party, Money::max(), won(1)); }},
        {"payment whose amount and discount wrap", supplier(Money()),
         [](int party, int) { return savePayment(party, Money::max(), Money::fromUnits(1)); }},
        {"receipt pushing a balance below the range", customer(Money::min() + won(1), 0),
         [](int party, int) { return saveReceipt(party, won(2), Money()); }},
        {"sale line pushing a balance above the range", customer(Money::max() - won(1), 0),
         [&](int party, int) { return saveSale(party, product, 1, won(2), 0); }},
        {"line total edited past the balance's range", customerWithLine(Money::max() - won(1000), 0),
         [](int, int line) { return editSale(line, u"합계금액"_s, 3000); }},
        {"opening balance moving the current balance past the range", customerWithLine(Money(), 0),
         [](int party, int) { return rewriteOpening(party, Money::max(), std::nullopt); }},
        // Quantities and stock: finite numbers only.
        {"new line of inf pieces", customer(Money(), 0),
         [&](int party, int) { return saveSale(party, product, kInf, won(1000), 0); }},
        {"quantity of a line edited to NaN", customerWithLine(Money(), 0),
         [](int, int line) { return editSale(line, u"수량"_s, kNaN); }},
        {"unit price of a line edited to inf", customerWithLine(Money(), 0),
         [](int, int line) { return editSale(line, u"단가"_s, kInf); }},
        {"new product with an opening stock of inf", [](int &, int &) {},
         [](int, int) {
             CProduct p;
             p.ClearField();
             p.setFldName(u"무한"_s);
             p.setFldBeginQuantity(kInf);
             return p.Save(true);
         }},
        {"opening stock rewritten to -inf", [](int &, int &) {},
         [&](int, int) {
             CProduct p;
             p.setFldCode(product);
             return p.Find() && (p.setFldBeginQuantity(-kInf), p.Save(false));
         }},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int party = -1;
        int line = -1;
        c.arrange(party, line);
        const QString before = everything();
        const qsizetype boxes = msg.boxes().size();
        msg.expect(QString(), u"오버플로"_s);

        EXPECT_FALSE(c.act(party, line));

        EXPECT_EQ(msg.boxes().size(), boxes + 1) << "told once";
        EXPECT_EQ(everything().toStdString(), before.toStdString()) << "nothing written";
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
        if (party > 0) {
            CClient still;
            still.setFldCode(party);
            EXPECT_TRUE(still.Find()) << "the party can still be opened";
        }
    }
}

TEST_F(Limits, ValuesAtTheLimitsAreStoredAndReadBackExactly)
{
    for (const Money opening : {Money::max(), Money::min(), Money::fromUnits(1)}) {
        SCOPED_TRACE(opening.toString().toStdString());
        CClient c;
        c.ClearField();
        c.setFldName(u"한도 "_s + opening.toString());
        c.setFldMoneyLeftBegin(opening);
        c.setFldPointBegin(kMaxPoints);
        ASSERT_TRUE(c.Save(true));

        CClient back;
        back.setFldCode(c.fldCode());
        ASSERT_TRUE(back.Find());
        EXPECT_EQ(back.fldMoneyLeftBegin(), opening);
        EXPECT_EQ(back.fldMoneyLeftCurrent(), opening);
        EXPECT_EQ(back.fldPointCurrent(), kMaxPoints);
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객코드 = ? AND 초기미수금 = ? AND 현재미수금 = ?"_s,
                         {c.fldCode(), opening.toVariant(), opening.toVariant()})
                      .toInt(),
                  1);
    }
    // A receipt of the whole range against a balance of the whole range.
    const int customer = AddParty(u"최대"_s, Money::max());
    ASSERT_TRUE(saveReceipt(customer, Money::max() - won(1), won(1)));
    EXPECT_EQ(BalanceOf(customer), Money());
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(Limits, ALoneSurrogateIsRefusedAndAWholePairKept)
{
    const QChar high(0xD800);
    const QChar low(0xDC00);
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char *name;
        QString typed;
        bool kept;
    } texts[] = {
        {"lone high half", u"a"_s + high + u"b"_s, false},
        {"lone low half", u"a"_s + low + u"b"_s, false},
        {"high half at the end", u"ab"_s + high, false},
        {"two halves in the wrong order", u"a"_s + low + high + u"b"_s, false},
        {"a whole pair stays", u"a"_s + smile + u"b"_s, true},
    };
    const int customer = AddParty(freshName());
    const int product = AddProduct(u"상품"_s);
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        // Through a sale line, a receipt and a customer: each binds its texts.
        const QString before = everything();
        if (!t.kept)
            msg.expect(u"MsgError"_s, u"깨진 문자"_s).expect(u"MsgError"_s, u"깨진 문자"_s).expect(u"MsgError"_s, u"깨진 문자"_s);
        EXPECT_EQ(saveSale(customer, product, 1, won(1000), 0, t.typed), t.kept);
        EXPECT_EQ(saveReceipt(customer, won(1), Money(), t.typed), t.kept);
        CClient c;
        c.ClearField();
        const QString prefix = QString::fromLatin1(t.name);
        c.setFldName(prefix + t.typed);
        EXPECT_EQ(c.Save(true), t.kept);
        EXPECT_EQ(msg.pending(), 0);
        if (!t.kept) {
            EXPECT_TRUE(everything() == before) << "nothing written";
            continue;
        }
        EXPECT_EQ(Scalar(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {lastSaleLine()}).toString(), t.typed);
        EXPECT_EQ(Scalar(u"SELECT 메모 FROM 수금 ORDER BY 수금코드 DESC"_s).toString(), t.typed);
        EXPECT_EQ(Scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {c.fldCode()}).toString(), prefix + t.typed);
    }
}

// A line's amount is made from its quantity, unit price and discount, as
// the grids make it when one of them is typed: the cell's write and the
// amount are one action. An amount, or the balance it moves, past the range
// the money columns hold refuses the action whole with the overflow error;
// one at the edge of the range is stored exactly.
TEST_F(Limits, ALineAmountPastTheMoneyRangeRefusesTheActionAndOneAtTheEdgeIsStored)
{
    constexpr qint64 kLastWon = 922337203685477;   // the last whole won of the range
    const double edge = double(kLastWon);
    struct Case {
        const char *name;
        bool purchase;
        Money opening;          // the party's balance before
        QString column;         // the cell typed
        QVariant typed;
        double quantity, price; // the line's figures once the cell is typed
        Money discount;
        std::optional<Money> stored;   // nullopt: refused
    };
    const Case cases[] = {
        {"99,999,999,999 pieces at 15,000", false, Money(), u"수량"_s, 99999999999.0, 99999999999.0, 15000, Money(),
         std::nullopt},
        {"pieces at 1 won up to the last whole won", false, Money(), u"수량"_s, edge, edge, 1, Money(),
         won(kLastWon)},
        {"pieces at 1 won one past the last whole won", false, Money(), u"수량"_s, edge + 1, edge + 1, 1, Money(),
         std::nullopt},
        // Below zero the change from the line's 1 won is what must fit: the
        // amount goes down to one won above the last whole won.
        {"returned pieces down to the edge below zero", false, Money(), u"수량"_s, -edge + 1, -edge + 1, 1,
         Money(), won(-kLastWon + 1)},
        {"returned pieces one past it", false, Money(), u"수량"_s, -edge - 1, -edge - 1, 1, Money(), std::nullopt},
        {"a unit price of the last whole won", false, Money(), u"단가"_s, edge, 1, edge, Money(), won(kLastWon)},
        {"a unit price of 1e15", false, Money(), u"단가"_s, 1e15, 1, 1e15, Money(), std::nullopt},
        // A discount takes a line at most to 0 and a return never gives
        // back more than its price: an amount added to a sale (a negative
        // discount) is what takes a line to the edge.
        {"an amount added to a sale up to the edge", false, Money(), u"할인금액"_s, u"-922337203685476"_s, 1, 1,
         won(-kLastWon + 1), won(kLastWon)},
        {"an amount added to a sale one past it", false, Money(), u"할인금액"_s, u"-922337203685477"_s, 1, 1,
         won(-kLastWon), std::nullopt},
        {"an amount at the edge on a balance of 1,000", false, won(1000), u"수량"_s, edge, edge, 1, Money(),
         std::nullopt},
        {"purchase: 99,999,999,999 pieces at 15,000", true, Money(), u"수량"_s, 99999999999.0, 99999999999.0,
         15000, Money(), std::nullopt},
        {"purchase: pieces up to the last whole won", true, Money(), u"수량"_s, edge, edge, 1, Money(),
         won(kLastWon)},
        {"purchase: a unit price one past", true, Money(), u"단가"_s, edge + 1, 1, edge + 1, Money(), std::nullopt},
        {"purchase: an amount added one past the edge", true, Money(), u"할인금액"_s, u"-922337203685477"_s, 1, 1,
         won(-kLastWon), std::nullopt},
        {"purchase: an amount at the edge on a balance of 1", true, won(1), u"단가"_s, edge, 1, edge, Money(),
         std::nullopt},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A party and a product of the case's own: the stock and balance
        // each case moves far stay with it.
        const int product = AddProduct(freshName());
        const int party = AddParty(freshName(), c.opening, 0, c.purchase ? 1 : 0);
        const int line = c.purchase ? AddPurchaseLine(party, product, 1, 1) : AddSale(party, product, 1, won(1), 0);
        const auto edit = [&](const QString &column, const QVariant &value) {
            QVariant v = value;
            return c.purchase ? CPurchase::EditCol(line, column, v) : CSale().EditCol(line, column, v);
        };
        // The line's other figures as the case has them.
        if (c.column != u"수량"_s) {
            ASSERT_TRUE(edit(u"수량"_s, c.quantity));
        }
        if (c.column != u"단가"_s) {
            ASSERT_TRUE(edit(u"단가"_s, c.price));
        }
        const Money balance = BalanceOf(party);
        const QString before = everything() + AllRows({u"매입"_s});
        const qsizetype boxes = msg.boxes().size();
        if (!c.stored)
            msg.expect(QString(), u"오류번호 : 6\r\n오류내용 : 오버플로"_s);

        // One action: the typed cell and the amount it makes.
        Money total;
        bool written = false;
        bool landed = false;
        {
            SaleEditBatch batch;
            written = edit(c.column, c.typed)
                      && (c.purchase ? CPurchase::EditAmount(line, c.quantity, c.price, total)
                                     : CSale().EditAmount(line, c.quantity, c.price, total));
            landed = batch.finish();
        }

        EXPECT_EQ(landed, c.stored.has_value());
        EXPECT_EQ(written, landed);
        EXPECT_EQ(msg.boxes().size(), boxes + (c.stored ? 0 : 1)) << "told once";
        EXPECT_EQ(msg.pending(), 0);
        if (!c.stored) {
            EXPECT_EQ((everything() + AllRows({u"매입"_s})).toStdString(), before.toStdString()) << "nothing written";
        } else {
            EXPECT_EQ(total, *c.stored);
            const QString sql = c.purchase ? u"SELECT 합계금액 FROM 매입 WHERE 매입코드 = ?"_s
                                           : u"SELECT 합계금액 FROM 매출 WHERE 매출코드 = ?"_s;
            EXPECT_EQ(Money::fromVariant(Scalar(sql, {line})), *c.stored);
            EXPECT_EQ(BalanceOf(party), balance - won(1) + *c.stored);
        }
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}
