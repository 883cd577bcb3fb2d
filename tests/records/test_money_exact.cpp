// Money is stored, posted and summed exactly: whole ten-thousandths held as
// integers, so that the engine's own sums and comparisons see the amounts
// the user typed, not floating-point neighbours of them.

#include "records/CClient.h"
#include "records/CPayment.h"
#include "records/CReceive.h"
#include "records/modAdoDB.h"
#include "records/modCommonData.h"
#include "records/Connections.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/MsgResponder.h"

#include <limits>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

Money money(const char *text)
{
    const std::optional<Money> m = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(m.has_value()) << text;
    return m.value_or(Money());
}

bool receive(int customer, Money amount)
{
    CReceive r;
    r.ClearField();
    r.setFldClientCode(customer);
    r.setFldReceiveDate(u"2026-03-15"_s);
    r.setFldAmount(amount);
    return r.Save(true);
}

// True when the engine itself finds the stored balance equal to `expected`.
bool balanceIsInSql(int client, Money expected)
{
    return Scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객코드 = ? AND 현재미수금 = ?"_s,
                  {client, expected.toVariant()})
               .toInt()
           == 1;
}

class MoneyExact : public LedgerTest
{
};

} // namespace

TEST_F(MoneyExact, TenthsPostedThreeTimesAndTakenBackLeaveZero)
{
    const int customer = AddParty(u"고객갑"_s);
    CClient c;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c.UpdateBalance(customer, money("0.1")));
    ASSERT_TRUE(c.UpdateBalance(customer, -money("0.3")));
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객코드 = ? AND 현재미수금 = 0"_s, {customer}).toInt(), 1);
    EXPECT_EQ(BalanceOf(customer), Money());
}

TEST_F(MoneyExact, TenReceiptsOfATenthSettleABalanceOfOne)
{
    const int customer = AddParty(u"고객을"_s, Money::fromWon(1));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(receive(customer, money("0.1")));
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객코드 = ? AND 현재미수금 = 0"_s, {customer}).toInt(), 1);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객코드 = ? AND 초기미수금 = "
                     u"(SELECT SUM(수금액) FROM 수금 WHERE 고객코드 = ?)"_s,
                     {customer, customer})
                  .toInt(),
              1);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(MoneyExact, ThreeHundredTenthsAndThreeHundredSeventhsSumToFiftyOne)
{
    const int customer = AddParty(u"고객병"_s, Money::fromWon(51));
    const int supplier = AddParty(u"거래처정"_s, Money(), 0, 1);
    CClient c;
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(receive(customer, money("0.1")));
        ASSERT_TRUE(receive(customer, money("0.07")));
        ASSERT_TRUE(c.UpdateBalance(supplier, money("0.1")));
        ASSERT_TRUE(c.UpdateBalance(supplier, money("0.07")));
    }
    EXPECT_TRUE(balanceIsInSql(customer, Money()));
    EXPECT_TRUE(balanceIsInSql(supplier, Money::fromWon(51)));
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금 HAVING SUM(수금액) = ?"_s, {Money::fromWon(51).toVariant()}).toInt(), 600);
    EXPECT_TRUE(InvariantCheck::ExactInSql(g_cnMain).size() == 1)
        << "only the supplier's bare postings are out of step:\n"
        << InvariantCheck::ExactInSql(g_cnMain).join(u'\n').toStdString();
}

TEST_F(MoneyExact, TenThousandthsOnNineHundredBillionAreKept)
{
    const int customer = AddParty(u"고객무"_s, Money::fromWon(900000000000));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(receive(customer, money("0.0001")));
    EXPECT_TRUE(balanceIsInSql(customer, money("899999999999.999")));
    EXPECT_EQ(BalanceOf(customer), money("899999999999.999"));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(MoneyExact, PaymentsAndDiscountsPostExactly)
{
    const int supplier = AddParty(u"거래처기"_s, money("1000.0003"), 0, 1);
    for (int i = 0; i < 7; ++i) {
        CPayment p;
        p.ClearField();
        p.setFldClientCode(supplier);
        p.setFldPaymentDate(u"2026-03-15"_s);
        p.setFldAmount(money("142.8571"));
        p.setFldDC(money("0.0001"));
        ASSERT_TRUE(p.Save(true));
    }
    EXPECT_TRUE(balanceIsInSql(supplier, money("-0.0001")));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST(MoneyConversions, ParseAndConversionsRefuseWhatLiesPastTheRange)
{
    const struct {
        const char *text;
        std::optional<qint64> units;   // nullopt: refused
        bool overflow;
    } texts[] = {
        {"922337203685477.5807", INT64_MAX, false},
        {"-922337203685477.5808", INT64_MIN, false},
        {"922337203685477.5808", std::nullopt, true},
        {"922337203685478", std::nullopt, true},
        {"-922337203685477.58085", std::nullopt, true},
        {"99999999999999999999999999", std::nullopt, true},
        {"1,500.00005", 15000001, false},
        {"-0.00005", -1, false},
        {"12a", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.text);
        bool overflow = !t.overflow;
        const std::optional<Money> m = Money::parse(QString::fromLatin1(t.text), &overflow);
        EXPECT_EQ(m.has_value(), t.units.has_value());
        if (m && t.units) {
            EXPECT_EQ(m->units(), *t.units);
        }
        EXPECT_EQ(overflow, t.overflow);
    }

    for (const double d : {1e20, -1e19, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(Money::fromDouble(d).has_value()) << d;
    EXPECT_EQ(Money::fromDouble(0.1)->units(), 1000);
    // Whole amounts, taken without a text, as the text would give them.
    for (const double d : {0.0, -0.0, 1500.0, -3.0, 99999999999999.0, 100000000000000.0, -922337203685477.0})
        EXPECT_EQ(Money::fromDouble(d), Money::parse(QString::number(d, 'f', 6))) << d;
    EXPECT_EQ(Money::fromDouble(1.00005)->units(), 10001);

    // What the engine gives back: integers of units, reals of mixed
    // expressions rounded half away from zero, numbers as text.
    EXPECT_EQ(Money::fromStored(QVariant(qlonglong(15000000)))->units(), 15000000);
    EXPECT_EQ(Money::fromStored(QVariant(2.5))->units(), 3);
    EXPECT_EQ(Money::fromStored(QVariant(-2.5))->units(), -3);
    EXPECT_EQ(Money::fromStored(QVariant(u"9223372036854775807"_s))->units(), INT64_MAX);
    // Numbers as text past 2^53 units, with a fraction (as the server gives
    // a sum with one), exactly; the fraction rounded half away from zero.
    const struct {
        const char16_t *text;
        std::optional<qint64> units;
    } stored[] = {
        {u"9007199254740993.4", 9007199254740993LL},
        {u"9007199254740993.5", 9007199254740994LL},
        {u"-9007199254740993.5", -9007199254740994LL},
        {u"-9007199254740993.49999", -9007199254740993LL},
        {u"9223372036854775807.4", INT64_MAX},
        {u"9223372036854775807.5", std::nullopt},
        {u"-9223372036854775808.0", INT64_MIN},
        {u"12.", 12},
        {u".5", 1},
        {u"1.5e3", 1500},
    };
    for (const auto &t : stored) {
        SCOPED_TRACE(QString::fromUtf16(t.text).toStdString());
        const std::optional<Money> m = Money::fromStored(QVariant(QString::fromUtf16(t.text)));
        ASSERT_EQ(m.has_value(), t.units.has_value());
        if (m) {
            EXPECT_EQ(m->units(), *t.units);
        }
    }
    EXPECT_FALSE(Money::fromStored(QVariant(9.3e18)).has_value());
    EXPECT_FALSE(Money::fromStored(QVariant(u"abc"_s)).has_value());
    EXPECT_EQ(Money::fromStored(QVariant()), Money());

    EXPECT_FALSE(Money::max().plus(Money::fromUnits(1)).has_value());
    EXPECT_FALSE(Money::min().minus(Money::fromUnits(1)).has_value());
    EXPECT_FALSE(Money().minus(Money::min()).has_value());
    EXPECT_EQ(Money::max().roundedToWon(), Money::fromWon(922337203685477));
    EXPECT_EQ(Money::min().toString(), u"-922337203685477.5808"_s);
}

// Sums past 2^53 ten-thousandths (about 900 billion won) have no exact
// double: the engine's sum must reach the program as the exact number.
TEST_F(MoneyExact, SumsPastTheDoublesExactRangeAreReadExactly)
{
    const int customer = AddParty(u"고객합"_s);
    ASSERT_GT(customer, 0);
    // 2^52 + 1 and 2^52 units: each exact as a double, their sum is not.
    const Money half = Money::fromUnits((std::int64_t(1) << 52) + 1);
    const Money rest = Money::fromUnits(std::int64_t(1) << 52);
    for (const Money &m : {half, rest}) {
        ASSERT_TRUE(Exec(g_cnMain, u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 합계금액) VALUES (?, ?, 0, 1, ?)"_s,
                         {u"2026-03-14"_s, customer, m.toVariant()}));
    }
    const Money expected = half + rest;   // 2^53 + 1
    const std::optional<Money> balance = GetAnyBalance(u"2026-03-15"_s, customer);
    ASSERT_TRUE(balance.has_value());
    EXPECT_EQ(balance->units(), expected.units());

    RecordsetPtr rs;
    ASSERT_TRUE(OpenAdoRecordset(g_cnMain, rs, u"SELECT SUM(합계금액) FROM 매출 WHERE 고객코드 = ?"_s, {customer}));
    EXPECT_EQ(Money::fromVariant(rs->value(0)).units(), expected.units());
    CloseAdoObject(rs);
}

// A sum or difference past the currency's range is no figure: it never
// wraps round to another amount, it stays past the range through every later
// step, and it has no text and binds as Null.
TEST(MoneySums, ASumPastTheRangeIsNoFigure)
{
    const Money largest = Money::fromWon(922337203685477);
    const struct {
        const char *what;
        Money result;
        bool held;
        const char16_t *text;   // FormatWholeAmount
    } cases[] = {
        {"the largest line and 33,000", largest + Money::fromWon(33000), false, u""},
        {"the largest line and 0.5807", largest + Money::fromUnits(5807), true, u"922,337,203,685,477"},
        {"the largest line and 0.5808", largest + Money::fromUnits(5808), false, u""},
        {"a return below the least", -largest - Money::fromWon(33000), false, u""},
        {"the least, turned", -Money::min(), false, u""},
        {"taken back after going past", largest + Money::fromWon(33000) - Money::fromWon(33000), false, u""},
        {"a difference past the range", largest - (-Money::fromWon(1)), false, u""},
        {"every line of a day in turn", [&] {
             Money sum;
             for (const qint64 won : {45000LL, 922337203685477LL, 25000LL, -70000LL})
                 sum += Money::fromWon(won);
             return sum;
         }(), false, u""},
        {"a day that stays inside", [&] {
             Money sum;
             for (const qint64 won : {45000LL, 922337203685477LL - 45000LL})
                 sum += Money::fromWon(won);
             return sum;
         }(), true, u"922,337,203,685,477"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.isHeld(), c.held);
        EXPECT_EQ(FormatWholeAmount(c.result), QString::fromUtf16(c.text));
        if (!c.held) {
            EXPECT_TRUE(c.result.toString().isEmpty());
            EXPECT_TRUE(c.result.toVariant().isNull()) << "bound as no figure";
            EXPECT_FALSE(c.result.isZero());
            EXPECT_FALSE(c.result.plus(Money()).has_value());
        }
    }
    // What the engine gives for a sum no amount holds is no figure either;
    // only what is no number at all reads as 0.
    EXPECT_FALSE(Money::fromVariant(QVariant(u"18446744073709540000"_s)).isHeld());
    EXPECT_FALSE(Money::fromVariant(QVariant(u"-18446744073709540000.5"_s)).isHeld());
    EXPECT_FALSE(Money::fromVariant(QVariant(1.8e19)).isHeld());
    EXPECT_FALSE(Money::fromVariant(QVariant::fromValue<qulonglong>(18446744073709540000ULL)).isHeld());
    EXPECT_EQ(Money::fromVariant(QVariant(u"abc"_s)), Money());
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
}

// The engine's own sum of amounts that no amount holds reaches the program
// as no figure: told, or read as past the range, never as 0 or as a number
// wrapped round (on SQLite the sum itself fails; the server gives the
// exact number, which no amount holds).
TEST_F(MoneyExact, AnEnginesSumPastTheRangeIsNoFigure)
{
    const int customer = AddParty(u"고객큰"_s);
    ASSERT_GT(customer, 0);
    for (const qint64 won : {922337203685477LL, 33000LL}) {
        ASSERT_TRUE(Exec(g_cnMain, u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 합계금액) VALUES (?, ?, 0, 1, ?)"_s,
                         {u"2026-03-14"_s, customer, Money::fromWon(won).toVariant()}));
    }
    StrictResponderOnExit strict;
    MsgResponder msg;
    msg.setLenient(true);
    const std::optional<Money> balance = GetAnyBalance(u"2026-03-15"_s, customer);
    if (balance) {
        EXPECT_FALSE(balance->isHeld()) << "read as " << balance->toString().toStdString();
        EXPECT_TRUE(FormatWholeAmount(*balance).isEmpty());
    } else {
        EXPECT_EQ(msg.boxes().size(), 1) << "the failed sum told once";
    }
    if (balance)
        EXPECT_TRUE(msg.boxes().isEmpty());
}
