// The report definitions against the fixture shop, without any window:
// each report's rows for its groupings and filters.

#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reportdata/ChartReport.h"
#include "reportdata/LineListReport.h"
#include "reportdata/PurchaseTotalsReport.h"
#include "reportdata/ReceiptTotalsReport.h"
#include "reportdata/ReportCellText.h"
#include "reportdata/SalesByCategoryReport.h"
#include "shell/Globals.h"
#include "tests/reports/ReportShop.h"
#include "tests/reports/ReportTexts.h"
#include "tests/testkit/QueryPlan.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QStringList>;

// The rows of a query as the grid would keep them, by the declared types.
Rows textsOf(const QSqlDatabase &cn, const ReportQuery &q, const ReportColumns &columns)
{
    // The connection is passed in because line lists read the main connection directly, while
    // totals reports are read from their work table on g_cnReport.
    return ReportQueryTexts(cn, q, columns);
}

// Turns a table built in memory into text in the same way, row by row.
Rows textsOf(const ReportTable &table)
{
    return ReportTableTexts(table);
}

// Column headers in order, used to check which columns a report has and where they stand.
QStringList headers(const ReportColumns &columns)
{
    QStringList result;
    for (const ReportColumn &c : columns)
        result << c.header;
    return result;
}

// A whole month in which the shop has sale lines on two days and purchase lines on two.
const ReportPeriod kFebruary{u"2024-02-01"_s, u"2024-02-29"_s};

}

// A day label adds the weekday in Korean even with the default locale set to US English. A key
// that is not a real day keeps its bare text. Month and year keys pass through unchanged.
TEST(ReportLabels, DayLabelsAreKoreanWhateverTheLocale)
{
    // A copy of the default locale is kept and put back at the end. EXPECT failures do not leave
    // the test early, so it is always restored.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QString key;
        ReportGrouping grouping;
        QString label;
    } cases[] = {
        {u"2024-02-01"_s, ReportGrouping::Day, u"2024-02-01 (목)"_s},
        {u"2024-02-03"_s, ReportGrouping::Day, u"2024-02-03 (토)"_s},
        {u"2024-03-05"_s, ReportGrouping::Day, u"2024-03-05 (화)"_s},
        {u"2024-02-31"_s, ReportGrouping::Day, u"2024-02-31"_s},
        {u"2024-02"_s, ReportGrouping::Month, u"2024-02"_s},
        {u"2024"_s, ReportGrouping::Year, u"2024"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GroupLabel(c.key, c.grouping), c.label) << c.key.toStdString();
    QLocale::setDefault(saved);
}

// The question is asked only for grouping by day and only over more than two month changes. From
// the last day of one month to the first day of the month after next counts two and asks nothing;
// one more month change asks. A reversed period gives a negative count and never asks.
TEST(ReportLabels, PeriodQuestionOnlyByDayOverMoreThanTwoMonthBoundaries)
{
    const struct {
        QString from, to;
        ReportGrouping grouping;
        int boundaries;
        bool asks;
    } cases[] = {
        {u"2024-01-31"_s, u"2024-03-01"_s, ReportGrouping::Day, 2, false},
        {u"2024-01-01"_s, u"2024-04-30"_s, ReportGrouping::Day, 3, true},
        {u"2024-01-31"_s, u"2024-04-01"_s, ReportGrouping::Day, 3, true},
        {u"2023-11-15"_s, u"2024-02-01"_s, ReportGrouping::Day, 3, true},
        {u"2024-01-01"_s, u"2024-04-30"_s, ReportGrouping::Month, 3, false},
        {u"2024-01-01"_s, u"2024-04-30"_s, ReportGrouping::Year, 3, false},
        {u"2024-06-01"_s, u"2024-01-01"_s, ReportGrouping::Day, -5, false},
    };
    for (const auto &c : cases) {
        const ReportPeriod p{c.from, c.to};
        EXPECT_EQ(MonthBoundaries(p), c.boundaries) << c.from.toStdString() << " " << c.to.toStdString();
        EXPECT_EQ(AsksPeriodQuestion(c.grouping, p), c.asks) << c.from.toStdString() << " " << c.to.toStdString();
    }
    // The text is compared exactly, its trailing spaces and CRLF line breaks included.
    EXPECT_EQ(PeriodQuestionText(), u"기간이 너무 길어 일자별로 조회할 경우             \r\n"
                                    u"데이터의 양이 많아 질수 있습니다.\r\n\r\n정말 일자별로 조회하시겠습니까?"_s);
}

// Choosing a sort key moves that key's columns to the front and leaves the rest in their current
// order, so each choice starts from the previous one. Key 0 brings date and time together.
// Totalled and merged columns count from 1 in the current order, so after key 1 quantity sits at 6
// and points at 10. When key 4 puts the category cells in column 1, the label goes to column 2.
TEST(LineListColumns, TheChosenKeyMovesToTheFrontAndTheOthersKeepTheirOrder)
{
    LineListReport sales = SaleLinesReport();
    EXPECT_EQ(headers(sales.columns()), (QStringList{u"일자"_s, u"시간"_s, u"고객명"_s, u"상품명"_s, u"수량"_s,
                                                     u"단가"_s, u"할인금액"_s, u"판매금액"_s, u"점수"_s, u"구분"_s,
                                                     u"담당자"_s}));
    sales.setSortKey(3);
    EXPECT_EQ(headers(sales.columns()), (QStringList{u"담당자"_s, u"일자"_s, u"시간"_s, u"고객명"_s, u"상품명"_s,
                                                     u"수량"_s, u"단가"_s, u"할인금액"_s, u"판매금액"_s, u"점수"_s,
                                                     u"구분"_s}));
    sales.setSortKey(1);
    EXPECT_EQ(headers(sales.columns()).mid(0, 5),
              (QStringList{u"고객명"_s, u"담당자"_s, u"일자"_s, u"시간"_s, u"상품명"_s}));
    EXPECT_EQ(sales.totalledColumns(), (QList<int>{6, 8, 9, 10}));
    // Merged here are name, staff, date, product and category.
    EXPECT_EQ(sales.mergedColumns(), (QList<int>{1, 2, 3, 5, 11}));
    EXPECT_EQ(sales.labelColumn(), 1);
    sales.setSortKey(0);
    EXPECT_EQ(headers(sales.columns()).mid(0, 4), (QStringList{u"일자"_s, u"시간"_s, u"고객명"_s, u"담당자"_s}));
    sales.setSortKey(4);
    EXPECT_EQ(sales.labelColumn(), 2) << "column 1 holds the category cells";

    LineListReport purchases = PurchaseLinesReport();
    // Choosing key 2 and then key 1 puts supplier ahead of product, which stays ahead of the date.
    purchases.setSortKey(2);
    purchases.setSortKey(1);
    EXPECT_EQ(headers(purchases.columns()), (QStringList{u"상호명"_s, u"상품명"_s, u"일자"_s, u"수량"_s, u"단가"_s,
                                                         u"할인금액"_s, u"판매금액"_s}));
    purchases.setSortKey(1);
    EXPECT_EQ(headers(purchases.columns()).first(), u"상호명"_s) << "choosing the first key again changes nothing";
    // Quantity, discount and amount in the default purchase order.
    EXPECT_EQ(purchases.totalledColumns(), (QList<int>{4, 6, 7}));
}

using ReportQueries = ReportShopTest;

// A row holds date, time, customer, product, quantity, unit price, discount, amount, points,
// category and staff. The staff filter 0 lists only lines without staff, and category 1 is the
// out-of-shop category. Sorting by staff puts the line without staff first and keeps lines of the
// same staff member together.
TEST_F(ReportQueries, SaleLinesByEachSortKeyAndFilter)
{
    const QStringList kimCut{u"2024-02-01"_s, u"10:00"_s, u"김민지"_s, u"커트"_s, u"1"_s, u"20000"_s, u"0"_s,
                             u"20000"_s, u"20"_s, u"매장"_s, u"이수진"_s};
    const QStringList obrienPerm{u"2024-02-01"_s, u"10:30"_s, u"O'Brien 헤어"_s, u"펌"_s, u"1"_s, u"80000"_s,
                                 u"5000"_s, u"75000"_s, u"75"_s, u"출장"_s, u"최유나"_s};
    const QStringList kimShampoo{u"2024-02-03"_s, u"11:00"_s, u"김민지"_s, u"샴푸"_s, u"2"_s, u"15000"_s, u"0"_s,
                                 u"30000"_s, u"0"_s, u"매장"_s, QString()};
    const QStringList parkCut{u"2024-02-03"_s, u"11:00"_s, u"박서준"_s, u"커트"_s, u"1"_s, u"20000"_s, u"0"_s,
                              u"20000"_s, u"20"_s, u"매장"_s, u"이수진"_s};
    // The same line with the staff column moved to the front.
    auto staffFirst = [](QStringList row) {
        row.prepend(row.takeLast());
        return row;
    };
    ReportFilters none;
    ReportFilters byClient;
    byClient.client = obrien;
    ReportFilters noStaff;
    // Staff 0 is the built-in staff row, which lists the lines without staff.
    noStaff.employe = 0;
    ReportFilters byProduct;
    byProduct.product = kCut;
    ReportFilters byType;
    byType.saleType = 1;
    const struct {
        const char *what;
        int sortKey;
        ReportPeriod period;
        ReportFilters filters;
        Rows rows;
    } cases[] = {
        {"by date and time", 0, kFebruary, none, {kimCut, obrienPerm, kimShampoo, parkCut}},
        {"a customer whose name holds a quote", 0, kFebruary, byClient, {obrienPerm}},
        {"the built-in staff row lists lines without staff", 0, kFebruary, noStaff, {kimShampoo}},
        {"one product", 0, kFebruary, byProduct, {kimCut, parkCut}},
        {"one category", 0, kFebruary, byType, {obrienPerm}},
        {"an empty period", 0, {u"2024-02-10"_s, u"2024-02-20"_s}, none, {}},
        {"a first date after the last", 0, {u"2024-02-29"_s, u"2024-02-01"_s}, none, {}},
        {"by staff: none first, equal names together", 3, kFebruary, none,
         {staffFirst(kimShampoo), staffFirst(kimCut), staffFirst(parkCut), staffFirst(obrienPerm)}},
    };
    for (const auto &c : cases) {
        LineListReport report = SaleLinesReport();
        report.setSortKey(c.sortKey);
        const ReportQuery q = report.query(c.period, c.filters);
        EXPECT_EQ(textsOf(g_cnMain, q, report.columns()), c.rows) << c.what;
        // No date text may appear in the SQL, so every value has to reach the engine as a bound
        // parameter.
        EXPECT_FALSE(q.sql.contains(u"2024"_s)) << "values are bound: " << c.what;
    }
}

// With key 1 the name leads and the date follows. The quoted Latin name sorts before the Hangul
// names, and one customer's two lines keep date order.
TEST_F(ReportQueries, SaleLinesByCustomerOrderByNameThenDate)
{
    LineListReport report = SaleLinesReport();
    report.setSortKey(1);
    const Rows rows = textsOf(g_cnMain, report.query(kFebruary, {}), report.columns());
    QStringList firstTwo;
    for (const QStringList &row : rows)
        firstTwo << row[0] + u'|' + row[1];
    EXPECT_EQ(firstTwo, (QStringList{u"O'Brien 헤어|2024-02-01"_s, u"김민지|2024-02-01"_s, u"김민지|2024-02-03"_s,
                                     u"박서준|2024-02-03"_s}));
}

// A line whose customer row is gone has no name: it sorts before every
// name, on every engine.
TEST_F(ReportQueries, LinesOfAMissingCustomerComeBeforeEveryName)
{
    // Relation checks are turned off only long enough to delete a customer that still has lines,
    // then turned back on.
    ASSERT_TRUE(relationChecks(false));
    ASSERT_TRUE(execMain(u"DELETE FROM 고객 WHERE 고객코드 = "_s + QString::number(park)));
    ASSERT_TRUE(relationChecks(true));

    LineListReport report = SaleLinesReport();
    report.setSortKey(1);
    QStringList names;
    for (const QStringList &row : textsOf(g_cnMain, report.query(kFebruary, {}), report.columns()))
        names << row[0] + u'|' + row[1];
    // The line left without a customer has an empty name and comes first.
    EXPECT_EQ(names, (QStringList{u"|2024-02-03"_s, u"O'Brien 헤어|2024-02-01"_s, u"김민지|2024-02-01"_s,
                                  u"김민지|2024-02-03"_s}));

    QList<ChartItem> items;
    // Grouping the chart by party gives that line an empty label, also first, and three labels in
    // all.
    ASSERT_TRUE(ChartReport::load(0, ChartReport::Grouping::Party, kFebruary, {}, items));
    QStringList labels;
    for (const ChartItem &i : items)
        labels << i.label;
    EXPECT_EQ(labels, (QStringList{u""_s, u"O'Brien 헤어"_s, u"김민지"_s}));
}

// Purchase lines on the same day put the quoted Latin supplier first. The built-in product shows
// an empty name, quantity 1 and zero figures, and product filter 0 selects it alone.
TEST_F(ReportQueries, PurchaseLinesListTheBuiltInProductAndFilterBySupplier)
{
    const QStringList first{u"2024-02-01"_s, u"미용재료(주)"_s, u"샴푸"_s, u"10"_s, u"5000"_s, u"0"_s, u"50000"_s};
    // The amount 24000 is 5 × 5000 less the 1000 discount.
    const QStringList second{u"2024-02-01"_s, u"O'Neil 상사"_s, u"샴푸"_s, u"5"_s, u"5000"_s, u"1000"_s, u"24000"_s};
    const QStringList builtIn{u"2024-02-03"_s, u"미용재료(주)"_s, QString(), u"1"_s, u"0"_s, u"0"_s, u"0"_s};
    LineListReport report = PurchaseLinesReport();
    EXPECT_EQ(textsOf(g_cnMain, report.query(kFebruary, {}), report.columns()), (Rows{second, first, builtIn}));

    ReportFilters bySupplier;
    bySupplier.client = oneil;
    EXPECT_EQ(textsOf(g_cnMain, report.query(kFebruary, bySupplier), report.columns()), (Rows{second}));
    ReportFilters builtInProduct;
    builtInProduct.product = 0;
    EXPECT_EQ(textsOf(g_cnMain, report.query(kFebruary, builtInProduct), report.columns()), (Rows{builtIn}));

    // Key 2 puts the product name first, where the empty name of the built-in product sorts ahead
    // of every other name.
    report.setSortKey(2);
    const Rows byProduct = textsOf(g_cnMain, report.query(kFebruary, {}), report.columns());
    ASSERT_EQ(byProduct.size(), 3);
    EXPECT_EQ(byProduct[0][0], QString()) << "the built-in product's empty name sorts first";
    EXPECT_EQ(byProduct[1], (QStringList{u"샴푸"_s, u"2024-02-01"_s, u"O'Neil 상사"_s, u"5"_s, u"5000"_s, u"1000"_s,
                                         u"24000"_s}));
}

// Columns are the group label, the total and then one column per category. The total is the sum of
// the category columns: 20000 + 75000 = 95000 on the first day, and the year gives 70000 + 145000
// + 20000 = 235000.
TEST_F(ReportQueries, SalesByCategoryPerDayMonthAndYear)
{
    ReportFilters none;
    ReportFilters byClient;
    byClient.client = obrien;
    ReportFilters byProduct;
    byProduct.product = kCut;
    const struct {
        const char *what;
        ReportPeriod period;
        ReportGrouping grouping;
        ReportFilters filters;
        Rows rows;
    } cases[] = {
        {"by day", kFebruary, ReportGrouping::Day, none,
         {{u"2024-02-01 (목)"_s, u"95000"_s, u"20000"_s, u"75000"_s},
          {u"2024-02-03 (토)"_s, u"50000"_s, u"50000"_s, u"0"_s}}},
        {"by month", {u"2024-01-15"_s, u"2024-03-31"_s}, ReportGrouping::Month, none,
         {{u"2024-01"_s, u"70000"_s, u"70000"_s, u"0"_s},
          {u"2024-02"_s, u"145000"_s, u"70000"_s, u"75000"_s},
          {u"2024-03"_s, u"20000"_s, u"0"_s, u"20000"_s}}},
        {"by year", {u"2024-01-01"_s, u"2024-12-31"_s}, ReportGrouping::Year, none,
         {{u"2024"_s, u"235000"_s, u"140000"_s, u"95000"_s}}},
        {"one customer", {u"2024-01-01"_s, u"2024-12-31"_s}, ReportGrouping::Month, byClient,
         {{u"2024-02"_s, u"75000"_s, u"0"_s, u"75000"_s}, {u"2024-03"_s, u"20000"_s, u"0"_s, u"20000"_s}}},
        {"one product", kFebruary, ReportGrouping::Day, byProduct,
         {{u"2024-02-01 (목)"_s, u"20000"_s, u"20000"_s, u"0"_s},
          {u"2024-02-03 (토)"_s, u"20000"_s, u"20000"_s, u"0"_s}}},
        {"an empty period", {u"2024-02-10"_s, u"2024-02-20"_s}, ReportGrouping::Day, none, {}},
    };
    for (const auto &c : cases) {
        ReportTable table;
        ASSERT_TRUE(SalesByCategoryReport::run(g_cnMain, c.period, c.filters, c.grouping, table)) << c.what;
        EXPECT_EQ(headers(table.columns), (QStringList{u"날짜"_s, u"전체"_s, u"매장"_s, u"출장"_s})) << c.what;
        // The column id holds the category code, here 0 for the first category column.
        EXPECT_EQ(table.columns[2].id, u"0"_s);
        EXPECT_EQ(textsOf(table), c.rows) << c.what;
    }
}

// A category added after opening and a line whose code has no category row both get their own
// columns, in that order, so no sale goes missing from the total. Moving the 30000 shampoo line to
// code 9 leaves 20000 under the store column and shows 30000 under the unregistered column; the
// first day's total grows to 95000 + 10000 = 105000.
TEST_F(ReportQueries, SalesOfANewCategoryOrOfACodeWithoutCategoryAreNeverDropped)
{
    ReportColumns atOpening;
    ASSERT_TRUE(SalesByCategoryReport::columns(g_cnMain, atOpening));
    ASSERT_TRUE(execMain(u"INSERT INTO 매출구분 (구분코드, 구분명) VALUES (2, '행사')"_s));
    sale(u"2024-02-01"_s, u"12:00"_s, kim, kCut, 1, 10000, 0, 10000, 2, kLee);
    // A code the category table lacks, as an old database may hold.
    ASSERT_TRUE(relationChecks(false));
    ASSERT_TRUE(execMain(u"UPDATE 매출 SET 판매구분 = 9 WHERE 매출일자 = '2024-02-03' AND 수량 = 2"_s));
    ASSERT_TRUE(relationChecks(true));

    ReportTable table;
    ASSERT_TRUE(SalesByCategoryReport::run(g_cnMain, kFebruary, {}, ReportGrouping::Day, table));
    // The columns read before the insert are unchanged: label, total and the two original
    // categories.
    EXPECT_EQ(atOpening.size(), 4);
    EXPECT_EQ(headers(table.columns),
              (QStringList{u"날짜"_s, u"전체"_s, u"매장"_s, u"출장"_s, u"행사"_s, u"미등록(9)"_s}));
    EXPECT_EQ(textsOf(table), (Rows{{u"2024-02-01 (목)"_s, u"105000"_s, u"20000"_s, u"75000"_s, u"10000"_s, u"0"_s},
                                    {u"2024-02-03 (토)"_s, u"50000"_s, u"20000"_s, u"0"_s, u"0"_s, u"30000"_s}}));
}

// Categories whose rows stop coming part-way are no report: the read is
// told once and the report is not made of the columns read so far. The
// table is read through a view whose names after the first category
// cannot be computed.
TEST_F(ReportQueries, SalesByCategoryReadInPartIsNoReport)
{
    ReportTable whole;
    ASSERT_TRUE(SalesByCategoryReport::run(g_cnMain, kFebruary, {}, ReportGrouping::Day, whole));
    ASSERT_TRUE(execMain(u"ALTER TABLE 매출구분 RENAME TO 매출구분_보관"_s));
    ASSERT_TRUE(execMain(u"CREATE VIEW 매출구분 AS SELECT 구분코드, CASE WHEN 구분코드 > (SELECT MIN(구분코드) FROM "
                         u"매출구분_보관) THEN CAST(ABS(구분코드 - 구분코드 - 9223372036854775807 - 1) AS TEXT) "
                         u"ELSE 구분명 END AS 구분명 FROM 매출구분_보관"_s));
    msg.expect(u"MsgError"_s, kReadFailedText);
    ReportTable table;
    const bool made = SalesByCategoryReport::run(g_cnMain, kFebruary, {}, ReportGrouping::Day, table);
    // The view is dropped and the table renamed back before any check, so the shop is whole again
    // whatever the run returned.
    ASSERT_TRUE(execMain(u"DROP VIEW 매출구분"_s));
    ASSERT_TRUE(execMain(u"ALTER TABLE 매출구분_보관 RENAME TO 매출구분"_s));
    EXPECT_FALSE(made) << headers(table.columns).join(u' ').toStdString();
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1) << "told once";
}

// Columns are label, cash, card, points and total. With the first option set, discounts are left
// out; with the second, points are left out. Cash of 10000 with a 500 discount shows 10500 when
// discounts count, and the total runs 30000, 33000 and 33500 as points and then discounts are
// added. Mode 1 totals payments instead, and only those inside the period.
TEST_F(ReportQueries, ReceiptTotalsByKindWithAndWithoutDiscountAndPoints)
{
    const ReportPeriod march{u"2024-03-01"_s, u"2024-03-31"_s};
    using O = ReceiptTotalsReport::Options;
    const struct {
        const char *what;
        int mode;
        ReportPeriod period;
        O options;
        int client;
        Rows rows;
    } cases[] = {
        {"both options ticked", 0, march, {ReportGrouping::Day, true, true}, -1,
         {{u"2024-03-05 (화)"_s, u"10000"_s, u"20000"_s, u"0"_s, u"30000"_s}}},
        {"points counted", 0, march, {ReportGrouping::Day, true, false}, -1,
         {{u"2024-03-05 (화)"_s, u"10000"_s, u"20000"_s, u"3000"_s, u"33000"_s}}},
        {"points and discounts counted", 0, march, {ReportGrouping::Day, false, false}, -1,
         {{u"2024-03-05 (화)"_s, u"10500"_s, u"20000"_s, u"3000"_s, u"33500"_s}}},
        {"one customer", 0, {u"2024-01-01"_s, u"2024-12-31"_s}, {ReportGrouping::Month, true, false}, 0,
         {{u"2024-03"_s, u"10000"_s, u"0"_s, u"3000"_s, u"13000"_s}}},
        {"no receipts in the period", 0, {u"2024-02-02"_s, u"2024-02-29"_s}, {ReportGrouping::Day, true, true}, -1,
         {}},
        {"payments by month within the period", 1, {u"2023-12-15"_s, u"2024-02-10"_s},
         {ReportGrouping::Month, false, true}, -1,
         {{u"2023-12"_s, u"7000"_s, u"0"_s, u"0"_s, u"7000"_s},
          {u"2024-02"_s, u"31000"_s, u"15000"_s, u"0"_s, u"46000"_s}}},
        {"payments by year", 1, {u"2023-01-01"_s, u"2024-12-31"_s}, {ReportGrouping::Year, true, false}, -1,
         {{u"2023"_s, u"7000"_s, u"0"_s, u"0"_s, u"7000"_s}, {u"2024"_s, u"30000"_s, u"15000"_s, u"0"_s, u"45000"_s}}},
    };
    for (const auto &c : cases) {
        ReportFilters filters;
        // 0 stands for kim, and -1 keeps every party.
        filters.client = c.client == 0 ? kim : c.client;
        const ReceiptTotalsReport report(c.mode);
        ASSERT_TRUE(report.CreateReport(c.period, filters, c.options, u"FrmList입금집계"_s)) << c.what;
        // The filled work table is read back by its own query as rows of text.
        EXPECT_EQ(workTable(ReceiptTotalsReport::readQuery().sql), c.rows) << c.what;
    }
}

// The trigger aborts inserts into 기간입금집계, so the build over the whole year fails, and the single
// row of the earlier build must still be there.
TEST_F(ReportQueries, AFailedReceiptFillKeepsTheRowsOfTheLastView)
{
    const ReceiptTotalsReport report(0);
    const ReportPeriod march{u"2024-03-01"_s, u"2024-03-31"_s};
    ASSERT_TRUE(report.CreateReport(march, {}, {}, u"FrmList입금집계"_s));
    const Rows before = workTable(ReceiptTotalsReport::readQuery().sql);
    ASSERT_EQ(before.size(), 1);
    // The result of exec is not checked here; the expected message and the comparison below show
    // whether the trigger took effect.
    QSqlQuery(g_cnReport).exec(u"CREATE TRIGGER refuse BEFORE INSERT ON 기간입금집계 "
                               u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    msg.expect(u"MsgBox"_s, u"in procedure CreateReport of Form FrmList입금집계"_s);
    EXPECT_FALSE(report.CreateReport({u"2024-01-01"_s, u"2024-12-31"_s}, {}, {}, u"FrmList입금집계"_s));
    EXPECT_EQ(workTable(ReceiptTotalsReport::readQuery().sql), before);
}

// Columns are label, quantity and amount. The first day sums 10 + 5 units and 50000 + 24000. The
// built-in product gives quantity 1 and amount 0, and one supplier's year gives 3 + 5 units and
// 15000 + 24000.
TEST_F(ReportQueries, PurchaseTotalsPerDayMonthAndYear)
{
    ReportFilters none;
    ReportFilters builtIn;
    builtIn.product = 0;
    ReportFilters bySupplier;
    bySupplier.client = oneil;
    const ReportPeriod around{u"2023-12-15"_s, u"2024-01-10"_s};
    const struct {
        const char *what;
        ReportPeriod period;
        ReportGrouping grouping;
        ReportFilters filters;
        Rows rows;
    } cases[] = {
        {"by day", {u"2024-02-01"_s, u"2024-02-03"_s}, ReportGrouping::Day, none,
         {{u"2024-02-01 (목)"_s, u"15"_s, u"74000"_s}, {u"2024-02-03 (토)"_s, u"1"_s, u"0"_s}}},
        {"by month", around, ReportGrouping::Month, none, {{u"2023-12"_s, u"2"_s, u"10000"_s}, {u"2024-01"_s, u"3"_s, u"15000"_s}}},
        {"by year", around, ReportGrouping::Year, none, {{u"2023"_s, u"2"_s, u"10000"_s}, {u"2024"_s, u"3"_s, u"15000"_s}}},
        {"the built-in product", kFebruary, ReportGrouping::Month, builtIn, {{u"2024-02"_s, u"1"_s, u"0"_s}}},
        {"one supplier", {u"2023-01-01"_s, u"2024-12-31"_s}, ReportGrouping::Year, bySupplier,
         {{u"2024"_s, u"8"_s, u"39000"_s}}},
        {"an empty period", {u"2024-02-10"_s, u"2024-02-20"_s}, ReportGrouping::Day, none, {}},
    };
    for (const auto &c : cases) {
        // PurchaseTotalsReport is static; each call replaces the previous work-table rows, and the
        // rows are read on the report connection.
        ASSERT_TRUE(PurchaseTotalsReport::CreateReport(c.period, c.filters, c.grouping, u"FrmList매입집계"_s)) << c.what;
        EXPECT_EQ(textsOf(g_cnReport, PurchaseTotalsReport::readQuery(), PurchaseTotalsReport::columns()), c.rows)
            << c.what;
    }
}

// Each query's plan is checked for a whole-table scan of any of the four transaction tables. The
// queries are built once without filters and once with both a party and a product, over every
// sales sort key and every grouping.
TEST_F(ReportQueries, NoReportScansAWholeTransactionTableForOneMonth)
{
    ReportFilters withParty;
    withParty.client = kim;
    withParty.product = kCut;
    LineListReport sales = SaleLinesReport();
    LineListReport purchases = PurchaseLinesReport();
    QList<ReportQuery> queries;
    for (const ReportFilters &f : {ReportFilters(), withParty}) {
        for (int key = 0; key < 5; ++key) {
            sales.setSortKey(key);
            queries << sales.query(kFebruary, f);
        }
        queries << purchases.query(kFebruary, f);
        for (ReportGrouping g : {ReportGrouping::Day, ReportGrouping::Month, ReportGrouping::Year}) {
            queries << SalesByCategoryReport::query(kFebruary, f, g)
                    << ReceiptTotalsReport(0).sourceQuery(kFebruary, f, {g, true, true})
                    << ReceiptTotalsReport(1).sourceQuery(kFebruary, f, {g, false, true})
                    << PurchaseTotalsReport::sourceQuery(kFebruary, f, g);
        }
    }
    for (const ReportQuery &q : queries) {
        const QStringList steps = QueryPlan(g_cnMain, q.sql, q.params);
        // An empty plan would pass the scan check without having checked anything.
        EXPECT_FALSE(steps.isEmpty()) << q.sql.toStdString();
        for (const QString &step : steps) {
            // A scan through an index counts as well, since the table name may be followed by a
            // space and more text.
            for (const QString &table : {u"매출"_s, u"매입"_s, u"수금"_s, u"지불"_s})
                EXPECT_FALSE(step == u"SCAN "_s + table || step.startsWith(u"SCAN "_s + table + u' '))
                    << q.sql.toStdString() << "\n" << steps.join(u"; "_s).toStdString();
        }
    }
}
