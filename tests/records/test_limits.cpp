// Values at and past the limits of their columns, through every record
// path that writes: a value out of range fails the whole write unit with
// the overflow error and leaves nothing behind; a value at the limit is
// stored and read back exactly; a text with a lone UTF-16 surrogate is
// refused, a whole pair kept.

#include "records/CClient.h"
#include "records/CPayment.h"
#include "records/CProduct.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "records/Connections.h"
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
