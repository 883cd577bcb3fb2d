// The sale list of the counter: its filters, their combinations, the order
// of the lines and what each column holds.

#include "records/CSale.h"
#include "records/SaleListQuery.h"
#include "tests/testkit/RecordFixture.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Five sale lines for three customers, spread over dates, times and categories, which every test
// below filters, orders or reads back.
class SaleList : public RecordTest
{
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // A customer whose name has a quote, a category whose name has a %.
        kim = insertParty(u"김민지"_s);
        obrien = insertParty(u"O'Brien"_s);
        lee = insertParty(u"이수진"_s);
        // Category 2's name holds a %; the filter case on category 2 still lists only kim's
        // category-2 line.
        ASSERT_TRUE(exec(u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (2, '50%할인', 0)"_s));
        ASSERT_TRUE(insertProduct(1, u"커트"_s, true, 0, 0));
        ASSERT_TRUE(exec(u"INSERT INTO 직원 (직원코드, 직원명, 직원구분) VALUES (1, '박실장', 0)"_s));
        // Two lines share 2026-03-02 11:00, so the order's later keys decide between them. The
        // line of 2026-02-20 lies outside every March period and shows only when the first filter
        // field picks kim whatever the dates.
        line(u"2026-03-01"_s, u"10:00"_s, kim, 0);
        line(u"2026-03-02"_s, u"11:00"_s, obrien, 1);
        line(u"2026-03-02"_s, u"11:00"_s, kim, 2);
        line(u"2026-03-03"_s, u"09:00"_s, lee, 0);
        line(u"2026-02-20"_s, u"09:00"_s, kim, 0);
    }

    // Saves one line of product 1 and returns its code. EXPECT_TRUE stands here because gtest's
    // ASSERT macros work only in functions returning void.
    int line(const QString &date, const QString &time, int customer, int saleType)
    {
        CSale sale;
        sale.setFldSaleDay(date);
        sale.setFldSaleTime(time);
        sale.setFldCCode(customer);
        sale.setFldPCode(1);
        sale.setFldSaleType(saleType);
        EXPECT_TRUE(sale.Save(true));
        return sale.fldCode();
    }

    // The customer codes of the listed lines, in order.
    QList<int> customers(const SaleListFilter &filter)
    {
        QList<QStringList> rows;
        EXPECT_TRUE(SaleListQuery::load(g_cnMain, filter, rows));
        QList<int> codes;
        for (const QStringList &row : rows)
            codes << row.at(2).toInt();
        return codes;
    }

    int kim = 0, obrien = 0, lee = 0;
};

} // namespace

// Filter fields, in order: a customer that overrides the dates and the other customer; the first
// day; the last day; a customer; a category. A -1 sets no condition, and so does 0 for the
// customer. In "period", kim's 03-02 line comes before obrien's because, with no addresses, the
// lower customer code wins.
TEST_F(SaleList, FiltersAndTheirCombinations)
{
    const struct {
        const char *what;
        SaleListFilter filter;
        QList<int> expected;
    } cases[] = {
        {"period", {0, u"2026-03-01"_s, u"2026-03-03"_s, -1, -1}, {kim, kim, obrien, lee}},
        {"one day", {0, u"2026-03-02"_s, u"2026-03-02"_s, -1, -1}, {kim, obrien}},
        {"period and customer with a quote", {0, u"2026-03-01"_s, u"2026-03-31"_s, obrien, -1}, {obrien}},
        {"customer 0: no customer condition", {0, u"2026-03-01"_s, u"2026-03-01"_s, 0, -1}, {kim}},
        {"category", {0, u"2026-03-01"_s, u"2026-03-31"_s, -1, 0}, {kim, lee}},
        {"category named with %", {0, u"2026-03-01"_s, u"2026-03-31"_s, -1, 2}, {kim}},
        {"period, customer and category", {0, u"2026-03-01"_s, u"2026-03-31"_s, kim, 0}, {kim}},
        {"one customer, whatever the date", {kim, u"2026-03-03"_s, u"2026-03-03"_s, lee, -1}, {kim, kim, kim}},
        {"one customer and a category", {kim, {}, {}, -1, 2}, {kim}},
        {"empty period", {0, u"2026-04-01"_s, u"2026-04-30"_s, -1, -1}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(customers(c.filter), c.expected) << c.what;
}

TEST_F(SaleList, OrderIsDateTimeAddressCustomerLine)
{
    // Same date and time: the customer's address decides, then the code.
    ASSERT_TRUE(exec(u"UPDATE 고객 SET 주소일반 = '서울', 주소상세 = '2동' WHERE 고객코드 = ?"_s, {kim}));
    // '1동' sorts before '2동', so obrien now comes ahead of kim even though his code is higher.
    ASSERT_TRUE(exec(u"UPDATE 고객 SET 주소일반 = '서울', 주소상세 = '1동' WHERE 고객코드 = ?"_s, {obrien}));
    EXPECT_EQ(customers({0, u"2026-03-02"_s, u"2026-03-02"_s, -1, -1}), (QList<int>{obrien, kim}));
    // With the addresses blank again, the tie passes to the customer code, and kim's two lines to
    // their line codes.
    ASSERT_TRUE(exec(u"UPDATE 고객 SET 주소일반 = '', 주소상세 = '' WHERE 고객코드 IN (?, ?)"_s, {kim, obrien}));
    const int second = line(u"2026-03-02"_s, u"11:00"_s, kim, 0);
    QList<QStringList> rows;
    ASSERT_TRUE(SaleListQuery::load(g_cnMain, {0, u"2026-03-02"_s, u"2026-03-02"_s, -1, -1}, rows));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].at(2).toInt(), kim);
    EXPECT_EQ(rows[1].at(2).toInt(), kim);
    EXPECT_EQ(rows[1].at(0).toInt(), second) << "equal customers: by line number";
    EXPECT_EQ(rows[2].at(2).toInt(), obrien);
}

TEST_F(SaleList, ColumnsHoldTheStoredValues)
{
    ASSERT_TRUE(exec(u"UPDATE 고객 SET 주소일반 = '서울 중구', 주소상세 = '1-2', 전화번호1 = '010-1', 전화번호2 = '02-2' "
                     "WHERE 고객코드 = ?"_s,
                     {lee}));
    CSale sale;
    sale.setFldSaleDay(u"2026-03-10"_s);
    sale.setFldSaleTime(u"14:05"_s);
    sale.setFldCCode(lee);
    sale.setFldPCode(1);
    sale.setFldQuantity(1.5);
    sale.setFldPrice(3333.5);
    sale.setFldDC(Money::fromWon(500));
    // Stored rounded half away from zero: the list shows what is posted.
    sale.setFldTotal(*Money::fromDouble(4500.25 - 0.5));
    sale.setFldSaleType(1);
    sale.setFldECode(1);
    sale.setFldPoint(45);
    sale.setFldComplete(true);
    sale.setFldMemo(u"파마 예약"_s);
    ASSERT_TRUE(sale.Save(true));

    QList<QStringList> rows;
    ASSERT_TRUE(SaleListQuery::load(g_cnMain, {0, u"2026-03-10"_s, u"2026-03-10"_s, -1, -1}, rows));
    ASSERT_EQ(rows.size(), 1);
    // The row has twenty columns. The general and detailed address are joined by a space, the
    // product and staff names are looked up by code, and flags and numbers appear as plain text.
    EXPECT_EQ(rows[0], (QStringList{QString::number(sale.fldCode()), u"2026-03-10"_s, QString::number(lee),
                                    u"이수진"_s, u"서울 중구 1-2"_s, u"010-1"_s, u"02-2"_s, u"1"_s, u"커트"_s,
                                    u"1.5"_s, u"3333.5"_s, u"500"_s, u"4500"_s, u"1"_s, u"1"_s, u"박실장"_s,
                                    u"45"_s, u"14:05"_s, u"1"_s, u"파마 예약"_s}));
    EXPECT_EQ(SaleListQuery::fieldNames().size(), 20);

    // No staff: an empty name; an address-less customer: one blank.
    rows.clear();
    ASSERT_TRUE(SaleListQuery::load(g_cnMain, {0, u"2026-03-01"_s, u"2026-03-01"_s, -1, -1}, rows));
    ASSERT_EQ(rows.size(), 1);
    // Kim's 03-01 line has no address parts, so the joined address is only the space between them.
    // No staff was set, so the staff name is a null string.
    EXPECT_EQ(rows[0].at(4), u" "_s);
    EXPECT_EQ(rows[0].at(15), QString());
}

TEST_F(SaleList, ValuesAreBoundNeverWrittenIntoTheStatement)
{
    QVariantList params;
    // The first day carries a quote and a comment marker. With the first field 0, the statement
    // filters by the dates, which must travel only as parameters.
    const QString sql = SaleListQuery::sql({0, u"2026-03-01'--"_s, u"2026-03-31"_s, obrien, 2}, params);
    EXPECT_FALSE(sql.contains(u"2026"_s));
    // There are four bound values, in filter order: first day, last day, customer, category.
    EXPECT_EQ(params, (QVariantList{u"2026-03-01'--"_s, u"2026-03-31"_s, obrien, 2}));
}
