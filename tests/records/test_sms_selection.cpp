// Customers chosen for bulk messages: the month-day windows (solar and
// lunar), the kinds of search and the number each row offers.

#include "platform/LunarCalendar.h"
#include "records/SmsSelection.h"
#include "tests/testkit/RecordFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Opens the databases after the base setup, so every test starts on a usable main connection.
class SmsSelectionTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }
    // Each customer gets 전화번호1 "010-" plus its code, so each row has a number of its own unless a
    // test overwrites it.
    int customer(const QString &name, const QString &birthday = {}, bool lunar = false,
                 const QString &anniversary = {}, Money balance = {})
    {
        const int code = insertParty(name, 0, balance);
        exec(u"UPDATE 고객 SET 생일 = ?, 음력여부 = ?, 기념일 = ?, 전화번호1 = ? WHERE 고객코드 = ?"_s,
             {birthday, lunar ? 1 : 0, anniversary, u"010-%1"_s.arg(code), code});
        return code;
    }
    QStringList names(const SmsSelection &s)
    {
        QStringList out;
        // A failed selection still records a failure through the EXPECT and lists nothing.
        const auto rows = SelectSmsCustomers(g_cnMain, s);
        EXPECT_TRUE(rows.has_value());
        for (const SmsCustomerRow &row : rows.value_or(QList<SmsCustomerRow>{}))
            out << row.name + u'|' + row.remark;
        return out;
    }
    // The solar window uses the month-days of the given dates; the lunar window converts each end
    // to its lunar date first.
    static SmsSelection window(const QDate &from, const QDate &to)
    {
        SmsSelection s;
        s.kind = SmsSelection::ByAnniversary;
        s.solar = MonthDayWindow::of(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
        s.lunar = MonthDayWindow::of(SolarToLunar(from.year(), from.month(), from.day()),
                                     SolarToLunar(to.year(), to.month(), to.day()));
        return s;
    }
};

} // namespace

TEST_F(SmsSelectionTest, BirthdaysAndAnniversariesInAWrappingWindow)
{
    customer(u"가 양력1220"_s, u"1980-12-20"_s);
    customer(u"나 양력0110"_s, u"1985-01-10"_s);
    customer(u"다 양력0111"_s, u"1985-01-11"_s);
    customer(u"라 음력1220"_s, u"1970-12-20"_s, true);     // lunar: not in the lunar window
    customer(u"마 기념일0101"_s, QString(), false, u"2010-01-01"_s);
    customer(u"바 생일없음"_s);
    // A party inserted with 1 instead of 0 is left out, though its birthday 1980-12-25 lies in the
    // window.
    insertParty(u"사 거래처"_s, 1);
    exec(u"UPDATE 고객 SET 생일 = '1980-12-25' WHERE 고객명 = '사 거래처'"_s);

    // The window crosses the year end, so 12-20 through 01-10 is inside while 01-11 is not.
    SmsSelection s = window(QDate(2026, 12, 20), QDate(2027, 1, 10));
    // With both birthday and anniversary chosen, each remark names its kind; "(+)" marks a solar
    // date and "(-)" a lunar one.
    EXPECT_EQ(names(s), (QStringList{u"가 양력1220|생일: (+)1980-12-20"_s, u"나 양력0110|생일: (+)1985-01-10"_s,
                                     u"마 기념일0101|기념일:2010-01-01"_s}));
    s.anniversary = false;
    // With one kind chosen the remark drops the kind's label and keeps the date.
    EXPECT_EQ(names(s), (QStringList{u"가 양력1220|(+)1980-12-20"_s, u"나 양력0110|(+)1985-01-10"_s}));
    s.anniversary = true;
    s.birthday = false;
    EXPECT_EQ(names(s), (QStringList{u"마 기념일0101|2010-01-01"_s}));
    s.anniversary = false;
    // Choosing neither kind lists nobody.
    EXPECT_TRUE(names(s).isEmpty());
}

TEST_F(SmsSelectionTest, LunarWindowWrapsWhileTheSolarOneDoesNot)
{
    // 2026-01-20 to 2026-02-20 are the lunar 2025-12-02 to 2026-01-04.
    customer(u"가 음력1203"_s, u"1960-12-03"_s, true);
    customer(u"나 음력0104"_s, u"1960-01-04"_s, true);
    customer(u"다 음력0105"_s, u"1960-01-05"_s, true);
    // 01-25 is in the solar window, but as a lunar date it lies outside the lunar 12-02 to 01-04.
    customer(u"라 음력0125"_s, u"1960-01-25"_s, true);      // solar window's month-day, but lunar
    customer(u"마 양력0125"_s, u"1990-01-25"_s);
    customer(u"바 양력1203"_s, u"1990-12-03"_s);
    EXPECT_EQ(names(window(QDate(2026, 1, 20), QDate(2026, 2, 20))),
              (QStringList{u"가 음력1203|생일: (-)1960-12-03"_s, u"나 음력0104|생일: (-)1960-01-04"_s,
                           u"마 양력0125|생일: (+)1990-01-25"_s}));
    // A reversed window lists nothing by month-day.
    EXPECT_TRUE(names(window(QDate(2026, 3, 10), QDate(2026, 3, 5))).isEmpty());
}

TEST_F(SmsSelectionTest, ByNameBalanceAndLevelWithTheMobileNumberFirst)
{
    exec(u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (7, 'VIP')"_s);
    const int landline = customer(u"박'%_씨"_s, {}, false, {}, Money::fromWon(12345));
    // 전화번호1 holds a landline and 전화번호3 the mobile, and the row's phone is the 010 number.
    exec(u"UPDATE 고객 SET 전화번호1 = '02-111-2222', 전화번호3 = '010-3333-4444', 등급 = 7 WHERE 고객코드 = ?"_s,
         {landline});
    const int none = customer(u"최씨"_s, {}, false, {}, Money::fromWon(9999));
    exec(u"UPDATE 고객 SET 전화번호1 = '', 전화번호2 = '031-1' WHERE 고객코드 = ?"_s, {none});
    customer(u"박x씨"_s, {}, false, {}, Money::fromUnits(100000000 + 5000));   // 10,000.5 won

    SmsSelection s;
    // If _ were a pattern wildcard, "박x씨" would match too; only the literal name is returned.
    s.name = u"'%_"_s;                        // matched as typed, not as a pattern
    auto rows = SelectSmsCustomers(g_cnMain, s);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).phone, u"010-3333-4444"_s);

    s.name.clear();
    rows = SelectSmsCustomers(g_cnMain, s);
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(2).name, u"최씨"_s);
    // 최씨 has an empty 전화번호1 and only a 031 number, and the phone stays empty rather than taking
    // the landline.
    EXPECT_EQ(rows->at(2).phone, QString()) << "no mobile number: 전화번호1, even empty";

    s.kind = SmsSelection::ByBalance;
    s.minBalance = Money::fromWon(10000);
    // 9,999 won falls below the minimum; 100,005,000 units are 10,000.5 won, shown rounded as
    // 10,001.
    EXPECT_EQ(names(s), (QStringList{u"박'%_씨|12,345"_s, u"박x씨|10,001"_s}));
    // Adding level 7 keeps only the customer set to 등급 7.
    s.level = 7;
    EXPECT_EQ(names(s), (QStringList{u"박'%_씨|12,345"_s}));
}

TEST_F(SmsSelectionTest, NoTradeSinceADate)
{
    ASSERT_TRUE(insertProduct(1, u"커트"_s, true, 0, 0));
    const int earlier = customer(u"가 어제"_s);
    const int today = customer(u"나 오늘"_s);
    customer(u"다 거래없음"_s);
    insertSale(earlier, 1, 1, u"2026-03-14"_s);
    insertSale(today, 1, 1, u"2026-03-10"_s);
    insertSale(today, 1, 1, u"2026-03-15"_s);

    SmsSelection s;
    // A customer is listed when the last sale falls before the since date, with that date as
    // remark; 나 sold on 03-15 and is left out.
    s.kind = SmsSelection::ByLastTrade;
    s.since = u"2026-03-15"_s;
    int calls = 0, lastTotal = 0;
    const auto rows = SelectSmsCustomers(g_cnMain, s, [&](int done, int total) {
        ++calls;
        EXPECT_EQ(done, calls);
        lastTotal = total;
    });
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).remark, u"2026-03-14"_s);
    EXPECT_EQ(calls, 3) << "progress per customer, listed or not";
    EXPECT_EQ(lastTotal, 3);
    s.noTrade = true;
    // With noTrade on, a customer without any sale is listed too, with an empty remark.
    EXPECT_EQ(names(s), (QStringList{u"가 어제|2026-03-14"_s, u"다 거래없음|"_s}));
}
