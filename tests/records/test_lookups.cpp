// The small look-ups that windows of several kinds share.

#include "records/modCommonData.h"
#include "tests/testkit/RecordFixture.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Fixture for the shared look-ups; it adds a helper that writes receipt rows straight into the
// table.
class SharedLookups : public RecordTest
{
protected:
    // Inserts one 수금 row through plain SQL rather than through CReceive, so the look-ups below are
    // checked against raw rows only.
    static bool insertReceipt(int customer, const QString &date, Money amount, Money discount)
    {
        return exec(u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 할인금액) VALUES (?, ?, ?, ?)"_s,
                    {date, customer, amount.toVariant(), discount.toVariant()});
    }
};

} // namespace

TEST_F(SharedLookups, LevelNames)
{
    EXPECT_EQ(GetLevelName(0), u"일반"_s);
    EXPECT_EQ(GetLevelName(1), u"우수"_s);
    // The doubled quote is SQL escaping inside the literal, so the stored and returned name is
    // V'IP.
    ASSERT_TRUE(exec(u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (2, 'V''IP')"_s));
    EXPECT_EQ(GetLevelName(2), u"V'IP"_s);
    ASSERT_TRUE(exec(u"DELETE FROM 고객등급 WHERE 등급코드 = 2"_s));
    // Once a level's row is deleted, its code gives an empty name rather than one of the built-in
    // names.
    EXPECT_EQ(GetLevelName(2), QString());
    EXPECT_EQ(GetLevelName(-1), QString());
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(SharedLookups, BalanceBeforeADateCountsEarlierDaysOnly)
{
    const int customer = insertParty(u"홍길동"_s, 0, Money::fromWon(1000));
    ASSERT_TRUE(insertSale(customer, 0, 1, u"2026-03-14"_s, Money::fromWon(5000)));
    ASSERT_TRUE(insertSale(customer, 0, 1, u"2026-03-15"_s, Money::fromWon(700)));
    ASSERT_TRUE(insertReceipt(customer, u"2026-03-14"_s, Money::fromWon(2000), Money::fromWon(500)));
    ASSERT_TRUE(insertReceipt(customer, u"2026-03-15"_s, Money::fromWon(100), Money()));

    // Only rows dated before the 15th count: 1000 opening + 5000 sale − 2000 received − 500
    // discount = 3500. The 700 sale and the 100 receipt on the 15th are left out.
    const auto balance = GetAnyBalance(u"2026-03-15"_s, customer);
    ASSERT_TRUE(balance.has_value());
    EXPECT_EQ(*balance, Money::fromWon(3500));

    // Across a year end, and with amounts below a won.
    ASSERT_TRUE(insertSale(customer, 0, 1, u"2025-12-31"_s, Money::fromUnits(12345)));
    // With a cut-off of 2026-01-01, only the 2025-12-31 sale counts, so the result is the 1000
    // opening plus 12345 units.
    EXPECT_EQ(GetAnyBalance(u"2026-01-01"_s, customer), Money::fromWon(1000) + Money::fromUnits(12345));
    // A text with a quote is a value like any other.
    EXPECT_EQ(GetAnyBalance(u"2026-03-14'"_s, customer), Money::fromWon(1000 + 5000 - 2500) + Money::fromUnits(12345));
    // For the quoted date, "2026-03-14'" sorts after "2026-03-14" and before "2026-03-15" as text.
    // That takes in the 14th's rows but not the 15th's, and no box is raised.
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(SharedLookups, BalanceOfAllTakesSalesCustomersOnly)
{
    const int a = insertParty(u"가"_s, 0, Money::fromWon(1000));
    const int b = insertParty(u"나"_s, 0, Money::fromWon(250));
    // A party of type 1 with a 90000 opening is left out of the all-customers total below.
    insertParty(u"납품처"_s, 1, Money::fromWon(90000));
    ASSERT_TRUE(insertSale(a, 0, 1, u"2026-03-01"_s, Money::fromWon(400)));
    ASSERT_TRUE(insertSale(b, 0, 1, u"2026-03-02"_s, Money::fromWon(600)));
    ASSERT_TRUE(insertReceipt(b, u"2026-03-03"_s, Money::fromWon(50), Money::fromWon(25)));

    // A code of −1 sums every sales customer: openings 1250 + sales 1000 − receipt 50 − discount
    // 25 = 2175.
    EXPECT_EQ(GetAnyBalance(u"2026-03-15"_s, -1), Money::fromWon(1000 + 250 + 400 + 600 - 75));
    EXPECT_EQ(GetAnyBalance(u"2026-03-15"_s, b), Money::fromWon(250 + 600 - 75));

    // A customer without any rows owes 0: a value, not an empty one.
    const int idle = insertParty(u"새손님"_s);
    const auto none = GetAnyBalance(u"2026-03-15"_s, idle);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(*none, Money());
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(SharedLookups, BalanceIsEmptyWhenAQueryFails)
{
    const int customer = insertParty(u"홍길동"_s, 0, Money::fromWon(1000));
    // A second connection renames 수금, so this connection's balance query fails. The look-up then
    // reports an error naming the table and returns no value.
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    ASSERT_TRUE(exec(other, u"ALTER TABLE 수금 RENAME TO 수금_보관"_s));
    msg.expect(u"MsgError"_s, u"수금"_s);
    EXPECT_FALSE(GetAnyBalance(u"2026-03-15"_s, customer).has_value());
}

TEST_F(SharedLookups, ShopName)
{
    // With no 사용자정보 row, the built-in shop name is returned.
    EXPECT_EQ(GetShopName(), u"로벨Soft"_s);
    ASSERT_TRUE(exec(u"INSERT INTO 사용자정보 (상호명) VALUES ('누리 헤어')"_s));
    EXPECT_EQ(GetShopName(), u"누리 헤어"_s);
}

TEST_F(SharedLookups, LastTradeDate)
{
    const int regular = insertParty(u"단골"_s);
    const int idle = insertParty(u"새손님"_s);
    // The sales are inserted out of date order, so the result must be the latest date, not the
    // last row written.
    ASSERT_TRUE(insertSale(regular, 0, 1, u"2025-12-31"_s));
    ASSERT_TRUE(insertSale(regular, 0, 1, u"2026-02-01"_s));
    ASSERT_TRUE(insertSale(regular, 0, 1, u"2026-01-15"_s));
    EXPECT_EQ(GetLastTradeDate(regular), u"2026-02-01"_s);
    EXPECT_EQ(GetLastTradeDate(idle), QString());
    // An unknown customer code gives an empty date, the same as a customer with no sales.
    EXPECT_EQ(GetLastTradeDate(99999), QString());
    EXPECT_TRUE(msg.boxes().isEmpty());
}
