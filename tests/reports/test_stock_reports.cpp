// The stock, profit, anniversary and chart reports against the fixture
// shop, without any window.

#include "platform/Clock.h"
#include "records/CClient.h"
#include "records/CProduct.h"
#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reportdata/AnniversaryReport.h"
#include "reportdata/ChartReport.h"
#include "reportdata/ProfitReport.h"
#include "reportdata/ReportCellText.h"
#include "reportdata/StockByPeriodReport.h"
#include "reportdata/StockLedgerReport.h"
#include "reportdata/StockLedgerRows.h"
#include "shell/Globals.h"
#include "tests/reports/ReportShop.h"
#include "tests/reports/ReportTexts.h"
#include "tests/testkit/QueryPlan.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QStringList>;

// Turns a read-back table into the texts the grid would show.
Rows textsOf(const ReportTable &table)
{
    return ReportTableTexts(table);
}

// Runs a report's read query on cn and formats each value by its column.
Rows textsOf(const QSqlDatabase &cn, const ReportQuery &q, const ReportColumns &columns)
{
    return ReportQueryTexts(cn, q, columns);
}

}

// The shop of the report tests with a few more products: a dye with an
// opening stock and lines before and in February 2024, a wax that only has
// an opening stock, a pack with none, a service whose stock is not managed
// and a clay whose name holds a quote.
class StockReports : public ReportShopTest
{
protected:
    void SetUp() override
    {
        ReportShopTest::SetUp();
        // The shop's purchase lines were written as bare rows: their stock moves here.
        ASSERT_TRUE(CProduct().UpdateQuantity(kShampoo, 20));
        // The dye's stock carried into February comes from these figures: 10 opening + 4 bought on
        // 5 January - 3 sold on 20 January = 11, the number the ledger tests expect.
        dye = product(u"염색약"_s, 10, 1000);
        wax = product(u"왁스"_s, 5, 2000);
        // The pack has neither opening stock nor lines. The ledger leaves it out, while the
        // stock-by-period report still lists it with zeros.
        pack = product(u"헤어팩"_s, 0, 500);
        // care's stock is not managed. The ledger never lists it, and only readQuery(true) of the
        // stock-by-period report shows it.
        care = product(u"두피케어"_s, 0, 0, true);
        // A name holding a quote, which the tests expect back unchanged and sorted ahead of the
        // Hangul names.
        clay = product(u"O'Clay"_s, 2, 300);
        buy(u"2024-01-05"_s, supply, dye, 4, 1000);
        sale(u"2024-01-20"_s, u"10:00"_s, kim, dye, 3, 3000, 0, 9000, 0, kLee);
        sale(u"2024-02-05"_s, u"10:00"_s, park, dye, 2, 3000, 0, 6000, 0, kLee);
        // February's dye lines move the stock 11 → 9 (2 sold) → 14 (5 bought) → 15 (1 bought) → 14
        // (1 sold). The zero purchase of 20 February leaves it at 14.
        buy(u"2024-02-10"_s, oneil, dye, 5, 1000);
        // Entered sale first: the purchase still comes first on that day.
        sale(u"2024-02-15"_s, u"10:00"_s, kim, dye, 1, 3000, 0, 3000, 0, kLee);
        buy(u"2024-02-15"_s, supply, dye, 1, 1000);
        // A purchase of quantity 0 is listed with empty quantities and kind Other, and buy() posts
        // no stock for it.
        buy(u"2024-02-20"_s, supply, dye, 0, 0);
        sale(u"2024-02-07"_s, u"10:00"_s, kim, care, 1, 20000, 0, 20000, 0, kLee);
        sale(u"2024-02-12"_s, u"10:00"_s, park, clay, 1, 900, 0, 900, 0, kLee);
        // Clears what the setup left in msg, so each test's message checks see only its own.
        msg.clear();
    }

    // Saves a new product and returns its code. A failed save is recorded, but the code field is
    // still returned.
    int product(const QString &name, double opening, double buyPrice, bool notManaged = false)
    {
        CProduct p;
        p.setFldName(name);
        p.setFldBeginQuantity(opening);
        p.setFldBuyPrice(buyPrice);
        p.setFldNotManage(notManaged);
        EXPECT_TRUE(p.Save(true)) << name.toStdString();
        return p.fldCode();
    }
    // A purchase line with its stock posting.
    void buy(const QString &day, int supplier, int product, double quantity, double price)
    {
        // The line's total is quantity × price cut to an integer, e.g. 4 × 1000 gives 4000.
        purchase(day, supplier, product, quantity, price, 0, qint64(quantity * price));
        // Zero-quantity purchases post no stock.
        if (quantity != 0) {
            ASSERT_TRUE(CProduct().UpdateQuantity(product, quantity));
        }
    }
    // Builds the ledger into its work table, reads it back with readRows and returns the texts.
    // The row kinds go to kinds when a list is passed.
    Rows ledger(const ReportPeriod &period, int productCode, QList<StockLedgerReport::RowKind> *kinds = nullptr)
    {
        EXPECT_TRUE(StockLedgerReport::CreateReport(period, productCode, u"FrmList상품수불"_s));
        ReportTable table;
        QList<StockLedgerReport::RowKind> k;
        EXPECT_TRUE(StockLedgerReport::readRows(table, k));
        if (kinds)
            *kinds = k;
        return textsOf(table);
    }

    int dye = 0, wax = 0, pack = 0, care = 0, clay = 0;
    // February 2024 has 29 days, so this period covers the whole month.
    const ReportPeriod kFebruary{u"2024-02-01"_s, u"2024-02-29"_s};
};

// A purchase row fills columns 4 and 5, a sale row columns 6 and 7, and column 8 holds the stock
// after the row. The carried row holds only the stock before the period.
TEST_F(StockReports, TheLedgerOfOneProductCarriesItsStockAndRunsInDateOrder)
{
    using K = StockLedgerReport::RowKind;
    QList<K> kinds;
    const QString c = QString::number(dye);
    EXPECT_EQ(ledger(kFebruary, dye, &kinds),
              (Rows{
                  {c, u"염색약"_s, u"[전기이월]"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"11"_s},
                  {c, u"염색약"_s, u"2024-02-05"_s, u"박서준"_s, u""_s, u""_s, u"2"_s, u"3000"_s, u"9"_s},
                  {c, u"염색약"_s, u"2024-02-10"_s, u"O'Neil 상사"_s, u"5"_s, u"1000"_s, u""_s, u""_s, u"14"_s},
                  {c, u"염색약"_s, u"2024-02-15"_s, u"미용재료(주)"_s, u"1"_s, u"1000"_s, u""_s, u""_s, u"15"_s},
                  {c, u"염색약"_s, u"2024-02-15"_s, u"김민지"_s, u""_s, u""_s, u"1"_s, u"3000"_s, u"14"_s},
                  {c, u"염색약"_s, u"2024-02-20"_s, u"미용재료(주)"_s, u""_s, u""_s, u""_s, u""_s, u"14"_s},
              }))
        << "one product: no subtotal row";
    // Only the two purchases with a quantity are of kind Purchase. The zero purchase and the sales
    // are Other, and the first row is Carried.
    EXPECT_EQ(kinds, (QList<K>{K::Carried, K::Other, K::Purchase, K::Purchase, K::Other, K::Other}))
        << "a purchase of quantity 0 keeps the grid's colours";

    EXPECT_TRUE(ledger(kFebruary, care).isEmpty()) << "a product whose stock is not managed is never listed";
}

// Keeps name, date, quantity in, quantity out and stock. A subtotal row sums the product's
// quantities in and out and repeats its closing stock, e.g. the dye's 5+1 = 6 in, 2+1 = 3 out and
// 14.
TEST_F(StockReports, TheLedgerOfTheShopPutsTheCarriedRowFirstAndSubtotalsEachProduct)
{
    Rows shown;
    for (const QStringList &row : ledger(kFebruary, -1))
        shown << QStringList{row[1], row[2], row[4], row[6], row[8]};
    // O'Clay sorts first. The wax has only its carried row and no subtotal. 커트, with lines but no
    // stock, still gets a carried row of 0 and runs negative.
    EXPECT_EQ(shown, (Rows{
                         {u"O'Clay"_s, u"[전기이월]"_s, u""_s, u""_s, u"2"_s},
                         {u"O'Clay"_s, u"2024-02-12"_s, u""_s, u"1"_s, u"1"_s},
                         {u"[소 계]"_s, u""_s, u"0"_s, u"1"_s, u"1"_s},
                         {u"샴푸"_s, u"[전기이월]"_s, u""_s, u""_s, u"5"_s},
                         {u"샴푸"_s, u"2024-02-01"_s, u"10"_s, u""_s, u"15"_s},
                         {u"샴푸"_s, u"2024-02-01"_s, u"5"_s, u""_s, u"20"_s},
                         {u"샴푸"_s, u"2024-02-03"_s, u""_s, u"2"_s, u"18"_s},
                         {u"[소 계]"_s, u""_s, u"15"_s, u"2"_s, u"18"_s},
                         {u"염색약"_s, u"[전기이월]"_s, u""_s, u""_s, u"11"_s},
                         {u"염색약"_s, u"2024-02-05"_s, u""_s, u"2"_s, u"9"_s},
                         {u"염색약"_s, u"2024-02-10"_s, u"5"_s, u""_s, u"14"_s},
                         {u"염색약"_s, u"2024-02-15"_s, u"1"_s, u""_s, u"15"_s},
                         {u"염색약"_s, u"2024-02-15"_s, u""_s, u"1"_s, u"14"_s},
                         {u"염색약"_s, u"2024-02-20"_s, u""_s, u""_s, u"14"_s},
                         {u"[소 계]"_s, u""_s, u"6"_s, u"3"_s, u"14"_s},
                         {u"왁스"_s, u"[전기이월]"_s, u""_s, u""_s, u"5"_s},
                         {u"커트"_s, u"[전기이월]"_s, u""_s, u""_s, u"0"_s},
                         {u"커트"_s, u"2024-02-01"_s, u""_s, u"1"_s, u"-1"_s},
                         {u"커트"_s, u"2024-02-03"_s, u""_s, u"1"_s, u"-2"_s},
                         {u"[소 계]"_s, u""_s, u"0"_s, u"2"_s, u"-2"_s},
                         {u"펌"_s, u"[전기이월]"_s, u""_s, u""_s, u"-1"_s},
                         {u"펌"_s, u"2024-02-01"_s, u""_s, u"1"_s, u"-2"_s},
                         {u"[소 계]"_s, u""_s, u"0"_s, u"1"_s, u"-2"_s},
                     }))
        << "the pack without stock or lines is left out";

    Rows reversed;
    // From 1 March back to 1 February, each product shows only its stock before 1 March: the dye's
    // 14, and O'Clay's 2 - 1 = 1.
    for (const QStringList &row : ledger({u"2024-03-01"_s, u"2024-02-01"_s}, -1))
        reversed << QStringList{row[1], row[2], row[8]};
    EXPECT_EQ(reversed, (Rows{
                            {u"O'Clay"_s, u"[전기이월]"_s, u"1"_s},
                            {u"샴푸"_s, u"[전기이월]"_s, u"18"_s},
                            {u"염색약"_s, u"[전기이월]"_s, u"14"_s},
                            {u"왁스"_s, u"[전기이월]"_s, u"5"_s},
                            {u"커트"_s, u"[전기이월]"_s, u"-2"_s},
                            {u"펌"_s, u"[전기이월]"_s, u"-2"_s},
                        }))
        << "a start after the end: the stock before the start only";
}

namespace {

// The rows the window shows come from the build itself; they must be the
// rows readRows makes of the work table just written.
Rows textsOf(const StockLedgerRows &rows)
{
    // Builds a table with the ledger's own columns, so the rows handed to the window get the same
    // cell formatting as the table read back.
    ReportTable table{StockLedgerReport::columns(), {}};
    QVariantList values;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows.values(i, values);
        table.rows << values;
    }
    return textsOf(table);
}

QList<StockLedgerReport::RowKind> kindsOf(const StockLedgerRows &rows)
{
    QList<StockLedgerReport::RowKind> kinds;
    for (qsizetype i = 0; i < rows.size(); ++i)
        kinds << rows.kind(i);
    return kinds;
}

}

TEST_F(StockReports, TheLedgerShowsTheRowsItWritesWithTheirSubtotalsAndColours)
{
    // A product of the same name as another, entered with lines of one day
    // out of order, so the order by name, code and date all matter.
    const int dye2 = product(u"염색약 "_s, 0, 700);
    // dye2 starts at 0. Its January sale carries -1 into February; the purchase of 6 makes 5, and
    // the sale of 2 makes 3.
    sale(u"2024-02-09"_s, u"10:00"_s, park, dye2, 2, 1500, 0, 3000, 0, kLee);
    buy(u"2024-02-09"_s, supply, dye2, 6, 700);
    sale(u"2024-01-31"_s, u"10:00"_s, kim, dye2, 1, 1500, 0, 1500, 0, kLee);
    // A product value of 1 picks the fixture's dye.
    const struct {
        const char *what;
        ReportPeriod period;
        int product;        // 0: the new dye, -1: every product
    } cases[] = {
        {"February, every product", kFebruary, -1},
        {"February, one product", kFebruary, 1},
        {"February, the new dye", kFebruary, 0},
        {"the year", {u"2024-01-01"_s, u"2024-12-31"_s}, -1},
        {"a start after the end", {u"2024-03-01"_s, u"2024-02-01"_s}, -1},
        {"a period without lines", {u"2023-01-01"_s, u"2023-01-31"_s}, -1},
    };
    for (const auto &c : cases) {
        const int code = c.product == 1 ? dye : c.product == 0 ? dye2 : -1;
        StockLedgerRows shown;
        // Each case builds once and compares the rows handed back, kinds included, with the work
        // table that same build wrote.
        ASSERT_TRUE(StockLedgerReport::CreateReport(c.period, code, u"FrmList상품수불"_s, &shown)) << c.what;
        ReportTable written;
        QList<StockLedgerReport::RowKind> kinds;
        ASSERT_TRUE(StockLedgerReport::readRows(written, kinds)) << c.what;
        EXPECT_EQ(textsOf(shown), textsOf(written)) << c.what;
        EXPECT_EQ(kindsOf(shown), kinds) << c.what;
        if (c.product == -1 && c.period.from == kFebruary.from) {
            // February has six subtotals: O'Clay, 샴푸, both dyes, 커트 and 펌. The wax, with no lines,
            // gets none.
            EXPECT_EQ(kinds.count(StockLedgerReport::RowKind::Subtotal), 6) << c.what;
        }
        if (c.product == 0) {
            EXPECT_EQ(textsOf(shown), (Rows{
                                          {QString::number(dye2), u"염색약 "_s, u"[전기이월]"_s, u""_s, u""_s, u""_s,
                                           u""_s, u""_s, u"-1"_s},
                                          {QString::number(dye2), u"염색약 "_s, u"2024-02-09"_s, u"미용재료(주)"_s,
                                           u"6"_s, u"700"_s, u""_s, u""_s, u"5"_s},
                                          {QString::number(dye2), u"염색약 "_s, u"2024-02-09"_s, u"박서준"_s, u""_s,
                                           u""_s, u"2"_s, u"1500"_s, u"3"_s},
                                      }))
                << "a purchase before a sale of the same day, whatever the order of entry";
        }
    }
}

// After a good February build, a trigger makes every insert into the work table fail. The next
// build must show its message, hand back no rows and leave February's rows in the table.
TEST_F(StockReports, ARefusedLedgerFillIsShownAndHandsBackNoRows)
{
    StockLedgerRows shown;
    ASSERT_TRUE(StockLedgerReport::CreateReport(kFebruary, -1, u"FrmList상품수불"_s, &shown));
    ASSERT_GT(shown.size(), 0);
    QSqlQuery q(g_cnReport);
    // The trigger sits on g_cnReport's work table 상품수불현황 and aborts each insert.
    ASSERT_TRUE(q.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON 상품수불현황 "
                       u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    // The failed build must show this message box; the pending() of 0 below confirms it was shown.
    msg.expect(u"MsgBox"_s, u"in procedure CreateReport of Form FrmList상품수불"_s);
    EXPECT_FALSE(StockLedgerReport::CreateReport({u"2024-01-01"_s, u"2024-12-31"_s}, -1, u"FrmList상품수불"_s, &shown));
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(shown.size(), 0);
    ReportTable written;
    QList<StockLedgerReport::RowKind> kinds;
    ASSERT_TRUE(StockLedgerReport::readRows(written, kinds));
    // Five subtotals means these are still February's rows from the first build: O'Clay, 샴푸, 염색약,
    // 커트 and 펌.
    EXPECT_EQ(kinds.count(StockLedgerReport::RowKind::Subtotal), 5) << "February's rows are kept";
    // Removes the trigger before the test ends.
    ASSERT_TRUE(q.exec(u"DROP TRIGGER refuse"_s));
}

TEST_F(StockReports, StockByPeriodWithAndWithoutTheNonStockProducts)
{
    ASSERT_TRUE(StockByPeriodReport::CreateReport(kFebruary, -1, u"FrmList기간재고"_s));
    const Rows all = textsOf(g_cnReport, StockByPeriodReport::readQuery(true), StockByPeriodReport::columns());
    QHash<QString, QStringList> byName;
    for (const QStringList &row : all)
        byName.insert(row[1], row.mid(2));
    // After code and name come the opening stock, quantity bought, quantity sold, closing stock,
    // buy price, closing × price and one more figure. For the dye: 11 + 6 - 3 = 14, and 14 × 1000
    // = 14000.
    EXPECT_EQ(byName.value(u"염색약"_s), (QStringList{u"11"_s, u"6"_s, u"3"_s, u"14"_s, u"1000"_s, u"14000"_s, u"0"_s}));
    // The pack has no stock and no lines, yet it is listed here, unlike in the ledger.
    EXPECT_EQ(byName.value(u"헤어팩"_s), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"500"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(byName.value(u"두피케어"_s), (QStringList{u"0"_s, u"0"_s, u"1"_s, u"-1"_s, u"0"_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(byName.value(u"O'Clay"_s), (QStringList{u"2"_s, u"0"_s, u"1"_s, u"1"_s, u"300"_s, u"300"_s, u"0"_s}));
    EXPECT_EQ(byName.value(u"커트"_s).mid(0, 4), (QStringList{u"0"_s, u"0"_s, u"2"_s, u"-2"_s}));
    // Eight rows: the seven managed products and the service.
    EXPECT_EQ(all.size(), 8);

    // readQuery(false) reads the same build again without the non-managed product, ordered by
    // name.
    const Rows managed = textsOf(g_cnReport, StockByPeriodReport::readQuery(false), StockByPeriodReport::columns());
    QStringList names;
    for (const QStringList &row : managed)
        names << row[1];
    EXPECT_EQ(names, (QStringList{u"O'Clay"_s, u"샴푸"_s, u"염색약"_s, u"왁스"_s, u"커트"_s, u"펌"_s, u"헤어팩"_s}))
        << "the same build read again without the service";

    ASSERT_TRUE(StockByPeriodReport::CreateReport(kFebruary, dye, u"FrmList기간재고"_s));
    // With a product code, the build holds that product's row alone.
    EXPECT_EQ(textsOf(g_cnReport, StockByPeriodReport::readQuery(true), StockByPeriodReport::columns()).size(), 1);
}

TEST_F(StockReports, StockByPeriodSumsTheSaleLinesFromTheirProductIndexAlone)
{
    // Every sale line is summed: walking the product index that holds the
    // date and the quantity, in the order of the products, reads neither
    // the table nor sorts (a scan of the table and a sort took four times
    // as long on a five-year shop).
    for (int code : {-1, 1}) {
        // sourceQueries gives the build's three queries; the third must be the one over the sale
        // lines.
        const QList<ReportQuery> queries = StockByPeriodReport::sourceQueries(kFebruary, code == 1 ? dye : -1);
        ASSERT_EQ(queries.size(), 3);
        const ReportQuery &sales = queries[2];
        ASSERT_TRUE(sales.sql.contains(u"FROM 매출"_s)) << sales.sql.toStdString();
        // The plan steps in SQLite's wording. A single SEARCH step with a covering index means the
        // sum reads neither the table nor a temporary sort.
        const QStringList steps = QueryPlan(g_cnMain, sales.sql, sales.params);
        ASSERT_EQ(steps.size(), 1) << steps.join(u"; "_s).toStdString();
        EXPECT_TRUE(steps[0].startsWith(u"SEARCH 매출 USING COVERING INDEX 매출_상품코드_수불 "_s))
            << steps[0].toStdString();
    }
}

TEST_F(StockReports, ClosingStockOfAPeriodEndingTodayIsEachProductsCurrentStock)
{
    // A period ending today takes in every line up to now, so each closing stock must match the
    // product's 현재재고.
    const ReportPeriod toToday{u"2024-02-01"_s, Clock::today().toString(u"yyyy-MM-dd"_s)};
    ASSERT_TRUE(StockByPeriodReport::CreateReport(toToday, -1, u"FrmList기간재고"_s));
    QSqlQuery stock(g_cnMain);
    // The seven managed products with a code above 0; each must have its row in 기간재고현황.
    ASSERT_TRUE(stock.exec(u"SELECT 상품코드, 현재재고 FROM 상품 WHERE 비재고여부 <> 1 AND 상품코드 > 0"_s));
    int checked = 0;
    while (stock.next()) {
        QSqlQuery closing(g_cnReport);
        closing.prepare(u"SELECT 기말재고수량 FROM 기간재고현황 WHERE 상품코드 = ?"_s);
        closing.addBindValue(stock.value(0));
        ASSERT_TRUE(closing.exec() && closing.next());
        EXPECT_DOUBLE_EQ(closing.value(0).toDouble(), stock.value(1).toDouble()) << stock.value(0).toInt();
        ++checked;
    }
    EXPECT_EQ(checked, 7);

    ASSERT_TRUE(StockLedgerReport::CreateReport(toToday, dye, u"FrmList상품수불"_s));
    ReportTable table;
    QList<StockLedgerReport::RowKind> kinds;
    ASSERT_TRUE(StockLedgerReport::readRows(table, kinds));
    CProduct p;
    p.setFldCode(dye);
    ASSERT_TRUE(p.Find());
    // Column 8 of the dye's last ledger row is its stock after every line, and it must equal the
    // stored current stock.
    EXPECT_DOUBLE_EQ(table.rows.last()[8].toDouble(), p.fldNowQuantity());
}

TEST_F(StockReports, ProfitPerCustomerAndProductWithRatiosOnEveryRow)
{
    const int treat = product(u"트리트먼트"_s, 0, 4000);
    // The columns are code, name, product, cost, sales, profit and ratio in percent. Kim's 3
    // treatments at a buy price of 4000 cost 12000 against 18000 sold, a profit of 6000, or 33.33.
    sale(u"2025-06-02"_s, u"10:00"_s, kim, treat, 3, 6000, 0, 18000, 0, kLee);
    sale(u"2025-06-02"_s, u"10:10"_s, kim, care, 1, 20000, 0, 20000, 0, kLee);
    sale(u"2025-06-03"_s, u"10:00"_s, park, treat, 2, 6000, 0, 12000, 0, kLee);
    // Park's cost stays 2 × 4000 = 8000 even though 7 units went out.
    sale(u"2025-06-03"_s, u"10:10"_s, park, treat, 5, 0, 0, 0, 0, kLee);
    sale(u"2025-06-04"_s, u"10:00"_s, obrien, treat, 1, 10000, 0, 10000, 0, kLee);
    // A sale and a return of 10000 each sum to 0 sales and 0 cost for O'Brien, so his ratio is
    // empty.
    sale(u"2025-06-05"_s, u"10:00"_s, obrien, treat, -1, 10000, 0, -10000, 0, kLee);
    const ReportPeriod june{u"2025-06-01"_s, u"2025-06-30"_s};

    ReportTable table;
    QList<int> subtotals;
    ASSERT_TRUE(ProfitReport::rows(june, {}, table, &subtotals));
    const Rows rows = textsOf(table);
    const QString k = QString::number(kim), p = QString::number(park), o = QString::number(obrien);
    // Kim's subtotal ratio is 26000 / 38000 = 68.42%, and the grand total's is 30000 / 50000 =
    // 60%.
    EXPECT_EQ(rows, (Rows{
                        {o, u"O'Brien 헤어"_s, u"트리트먼트"_s, u"0"_s, u"0"_s, u"0"_s, u""_s},
                        {k, u"김민지"_s, u"두피케어"_s, u"0"_s, u"20000"_s, u"20000"_s, u"100"_s},
                        {k, u"김민지"_s, u"트리트먼트"_s, u"12000"_s, u"18000"_s, u"6000"_s, u"33.33"_s},
                        {u""_s, u"[소 계]"_s, u""_s, u"12000"_s, u"38000"_s, u"26000"_s, u"68.42"_s},
                        {p, u"박서준"_s, u"트리트먼트"_s, u"8000"_s, u"12000"_s, u"4000"_s, u"33.33"_s},
                        {u""_s, u"[합 계]"_s, u""_s, u"20000"_s, u"50000"_s, u"30000"_s, u"60"_s},
                    }))
        << "a free line adds no cost; sales that sum to 0 have no ratio";
    // Holds each subtotal row's index. Kim's sits at row 3, and he is the only customer with two
    // products.
    EXPECT_EQ(subtotals, (QList<int>{3}));

    ReportFilters filters;
    filters.client = park;
    ASSERT_TRUE(ProfitReport::rows(june, filters, table));
    // With park alone, only his row and the total remain.
    EXPECT_EQ(textsOf(table).size(), 2) << "one customer: no subtotal";

    ASSERT_TRUE(ProfitReport::rows({u"2025-07-01"_s, u"2025-07-31"_s}, {}, table));
    EXPECT_EQ(textsOf(table), (Rows{{u""_s, u"[합 계]"_s, u""_s, u"0"_s, u"0"_s, u"0"_s, u""_s}}))
        << "an empty period: the total alone, without a ratio";
}

// Sales that add up past the money's range (the largest line a sale can
// hold beside another sale of the day; then a second line of the same
// customer and product): every sum that cannot be held is no figure, with
// no profit and no ratio worked out from it, never one wrapped round, and
// the report is still made (the window tells). The rows whose sums are
// held keep their figures.
TEST_F(StockReports, ProfitSumsPastTheMoneyRangeAreNoFigure)
{
    const int treat = product(u"트리트먼트"_s, 0, 4000);
    // The line goes in straight through SQL, with 합계금액 given in Money's units as units() returns
    // them.
    const QString big = u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액) "
                        u"VALUES ('2025-06-02', '%1', %2, %3, 1, 922337203685477, 0, %4)"_s;
    const QString largest = QString::number(Money::fromWon(922337203685477).units());
    ASSERT_TRUE(execMain(big.arg(u"09:00"_s).arg(kim).arg(treat).arg(largest)));
    sale(u"2025-06-02"_s, u"09:10"_s, park, treat, 1, 12000, 0, 12000, 0, kLee);
    const ReportPeriod june{u"2025-06-01"_s, u"2025-06-30"_s};
    const QString k = QString::number(kim), p = QString::number(park);

    ReportTable table;
    ASSERT_TRUE(ProfitReport::rows(june, {}, table));
    // Kim's own row is held: 922337203685477 - 4000 = 922337203681477. The total's sales cannot be
    // held, so its sales, profit and ratio are empty, while its cost of 4000 + 4000 = 8000 stays.
    EXPECT_EQ(textsOf(table), (Rows{
                                  {k, u"김민지"_s, u"트리트먼트"_s, u"4000"_s, u"922337203685477"_s,
                                   u"922337203681477"_s, u"100"_s},
                                  {p, u"박서준"_s, u"트리트먼트"_s, u"4000"_s, u"12000"_s, u"8000"_s, u"66.67"_s},
                                  {u""_s, u"[합 계]"_s, u""_s, u"8000"_s, u""_s, u""_s, u""_s},
                              }));
    EXPECT_TRUE(msg.boxes().isEmpty()) << "the window tells, not the report";

    // His two lines of one product add up past the range: his row has no
    // sales either, and the report is still shown.
    ASSERT_TRUE(execMain(big.arg(u"09:20"_s).arg(kim).arg(treat).arg(Money::fromWon(1000).units())));
    ASSERT_TRUE(ProfitReport::rows(june, {}, table));
    // Kim's cost doubles to 8000, and the total cost becomes 12000, while every figure built from
    // his sales is empty.
    EXPECT_EQ(textsOf(table), (Rows{
                                  {k, u"김민지"_s, u"트리트먼트"_s, u"8000"_s, u""_s, u""_s, u""_s},
                                  {p, u"박서준"_s, u"트리트먼트"_s, u"4000"_s, u"12000"_s, u"8000"_s, u"66.67"_s},
                                  {u""_s, u"[합 계]"_s, u""_s, u"12000"_s, u""_s, u""_s, u""_s},
                              }));
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(StockReports, ProfitMergesTheLinesOfACustomerAndProductInNameOrder)
{
    const int treat = product(u"트리트먼트"_s, 0, 4000);
    CClient namesake;
    namesake.setFldSection(0);
    namesake.setFldName(u"김민지"_s);
    // Saving a second customer with an existing name asks first, and the test answers yes.
    msg.expect(u"MsgYesNo"_s, u"같은 이름의 고객"_s, vbYes);
    ASSERT_TRUE(namesake.Save(true));
    const int kim2 = namesake.fldCode();
    // kim2 is saved later and gets the higher code, so his rows come after kim's although the
    // names match.
    ASSERT_GT(kim2, kim);
    // Kim's two treatment lines, 20 and 2 June, merge into one row of 3 units: cost 12000, sales
    // 18000.
    sale(u"2025-06-20"_s, u"10:00"_s, kim, treat, 2, 6000, 0, 12000, 0, kLee);
    sale(u"2025-06-02"_s, u"10:00"_s, kim2, dye, 2, 3000, 0, 6000, 0, kLee);
    sale(u"2025-06-02"_s, u"11:00"_s, kim, treat, 1, 6000, 0, 6000, 0, kLee);
    sale(u"2025-06-03"_s, u"10:00"_s, kim, clay, 1, 900, 0, 900, 0, kLee);
    // These lines fall on 31 May and 1 July, outside June, so they are left out.
    sale(u"2025-05-31"_s, u"10:00"_s, park, treat, 1, 6000, 0, 6000, 0, kLee);
    sale(u"2025-07-01"_s, u"10:00"_s, obrien, dye, 1, 3000, 0, 3000, 0, kLee);
    const ReportPeriod june{u"2025-06-01"_s, u"2025-06-30"_s};

    ReportTable table;
    ASSERT_TRUE(ProfitReport::rows(june, {}, table));
    const QString k = QString::number(kim), k2 = QString::number(kim2);
    // Kim's subtotal ratio is 6600 / 18900 = 34.92%, and the total's is 10600 / 24900 = 42.57%.
    EXPECT_EQ(textsOf(table), (Rows{
                                  {k, u"김민지"_s, u"O'Clay"_s, u"300"_s, u"900"_s, u"600"_s, u"66.67"_s},
                                  {k, u"김민지"_s, u"트리트먼트"_s, u"12000"_s, u"18000"_s, u"6000"_s, u"33.33"_s},
                                  {u""_s, u"[소 계]"_s, u""_s, u"12300"_s, u"18900"_s, u"6600"_s, u"34.92"_s},
                                  {k2, u"김민지"_s, u"염색약"_s, u"2000"_s, u"6000"_s, u"4000"_s, u"66.67"_s},
                                  {u""_s, u"[합 계]"_s, u""_s, u"14300"_s, u"24900"_s, u"10600"_s, u"42.57"_s},
                              }))
        << "customers of one name by code, products by name; lines outside the period left out";

    ReportFilters filters;
    // A product filter keeps only kim's treatment row, and a single customer's row gets no
    // subtotal.
    filters.product = treat;
    ASSERT_TRUE(ProfitReport::rows(june, filters, table));
    EXPECT_EQ(textsOf(table), (Rows{
                                  {k, u"김민지"_s, u"트리트먼트"_s, u"12000"_s, u"18000"_s, u"6000"_s, u"33.33"_s},
                                  {u""_s, u"[합 계]"_s, u""_s, u"12000"_s, u"18000"_s, u"6000"_s, u"33.33"_s},
                              }));
}

TEST_F(StockReports, ProfitPutsLinesOfMissingCustomersAndProductsFirst)
{
    const int treat = product(u"트리트먼트"_s, 0, 4000);
    sale(u"2025-06-02"_s, u"10:00"_s, kim, treat, 1, 6000, 0, 6000, 0, kLee);
    sale(u"2025-06-03"_s, u"10:00"_s, park, clay, 1, 900, 0, 900, 0, kLee);
    sale(u"2025-06-03"_s, u"10:10"_s, park, treat, 2, 6000, 0, 12000, 0, kLee);
    sale(u"2025-06-04"_s, u"10:00"_s, obrien, clay, 1, 900, 0, 900, 0, kLee);
    // Rows removed behind the program's back (the keys' checks off, as in
    // a database from before they were kept): their lines stay.
    ASSERT_TRUE(relationChecks(false));
    for (const auto &[sql, code] : {std::pair{u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, park},
                                    std::pair{u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, obrien},
                                    std::pair{u"DELETE FROM 상품 WHERE 상품코드 = ?"_s, clay}}) {
        QSqlQuery q(g_cnMain);
        ASSERT_TRUE(q.prepare(sql));
        q.addBindValue(code);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << q.lastError().text().toStdString();
    }
    // The checks are switched back on once the rows are gone.
    ASSERT_TRUE(relationChecks(true));

    ReportTable table;
    QList<int> subtotals;
    ASSERT_TRUE(ProfitReport::rows({u"2025-06-01"_s, u"2025-06-30"_s}, {}, table, &subtotals));
    const QString k = QString::number(kim), p = QString::number(park), o = QString::number(obrien);
    // Deleted customers show an empty name. The deleted clay shows an empty product and a cost of
    // 0.
    const Rows obrienRows{{o, u""_s, u""_s, u"0"_s, u"900"_s, u"900"_s, u"100"_s}};
    // Park's subtotal: cost 8000, sales 900 + 12000 = 12900, profit 4900, ratio 37.98%.
    const Rows parkRows{{p, u""_s, u""_s, u"0"_s, u"900"_s, u"900"_s, u"100"_s},
                        {p, u""_s, u"트리트먼트"_s, u"8000"_s, u"12000"_s, u"4000"_s, u"33.33"_s},
                        {u""_s, u"[소 계]"_s, u""_s, u"8000"_s, u"12900"_s, u"4900"_s, u"37.98"_s}};
    // Missing customers are ordered by code, so their two codes decide which block comes first.
    Rows expected = obrien < park ? obrienRows + parkRows : parkRows + obrienRows;
    // The total: 12000 cost, 19800 sales, 7800 profit, ratio 39.39%.
    expected << QStringList{k, u"김민지"_s, u"트리트먼트"_s, u"4000"_s, u"6000"_s, u"2000"_s, u"33.33"_s}
             << QStringList{u""_s, u"[합 계]"_s, u""_s, u"12000"_s, u"19800"_s, u"7800"_s, u"39.39"_s};
    EXPECT_EQ(textsOf(table), expected)
        << "missing customers first by code, a missing product first and without a cost";
    // With O'Brien first, the subtotal is row 3 (O'Brien at 0, park at 1 and 2); otherwise it is
    // row 2.
    EXPECT_EQ(subtotals, (QList<int>{obrien < park ? 3 : 2}));
}

TEST_F(StockReports, TheLedgerLeavesOutLinesAfterThePeriodButCarriesThemIntoALaterOne)
{
    // The February ledger still ends at 14. March carries 14, then 14 + 7 = 21 and 21 - 2 = 19.
    buy(u"2024-03-05"_s, supply, dye, 7, 1000);
    sale(u"2024-03-06"_s, u"10:00"_s, kim, dye, 2, 3000, 0, 6000, 0, kLee);
    const Rows february = ledger(kFebruary, dye);
    ASSERT_EQ(february.size(), 6);
    EXPECT_EQ(february.last()[8], u"14"_s) << "the stock at the end of February";

    const Rows march = ledger({u"2024-03-01"_s, u"2024-03-31"_s}, dye);
    ASSERT_EQ(march.size(), 3);
    EXPECT_EQ(march[0][8], u"14"_s);
    EXPECT_EQ((QStringList{march[1][2], march[1][3], march[1][4], march[1][8]}),
              (QStringList{u"2024-03-05"_s, u"미용재료(주)"_s, u"7"_s, u"21"_s}));
    EXPECT_EQ((QStringList{march[2][2], march[2][3], march[2][6], march[2][8]}),
              (QStringList{u"2024-03-06"_s, u"김민지"_s, u"2"_s, u"19"_s}));

    // From 10 March back to 1 February, a single carried row holds every line before 10 March: 19.
    const Rows reversed = ledger({u"2024-03-10"_s, u"2024-02-01"_s}, dye);
    ASSERT_EQ(reversed.size(), 1);
    EXPECT_EQ(reversed[0][8], u"19"_s) << "a start after the end carries every line before the start";
}

TEST_F(StockReports, AnniversariesBySolarAndLunarDaysWithTheirSales)
{
    // Saves a customer with the given birthday, lunar flag, memo day and section, and returns the
    // code.
    auto customer = [](const QString &name, const QString &birthday, bool lunar, const QString &memoDay,
                       int kind = 0) {
        CClient c;
        c.setFldSection(kind);
        c.setFldName(name);
        c.setFldBirthDay(birthday);
        c.setFldIsMDay(lunar);
        c.setFldMemoDay(memoDay);
        c.setFldTel1(u"010-1234-5678"_s);
        c.setFldZipCode(u"04524"_s);
        c.setFldAddr1(u"서울 중구"_s);
        c.setFldAddr2(u"세종대로 110"_s);
        EXPECT_TRUE(c.Save(true));
        return c.fldCode();
    };
    const int jung = customer(u"정해인"_s, u"1990-12-25"_s, false, u""_s);
    customer(u"한지민"_s, u"1985-01-05"_s, false, u""_s);
    customer(u"윤아"_s, u"1992-01-11"_s, false, u""_s);
    const int song = customer(u"송강"_s, u"1980-11-25"_s, true, u""_s);         // lunar, inside the lunar window
    customer(u"이도현"_s, u"1981-12-25"_s, true, u""_s);       // lunar: its solar day does not count
    customer(u"김고은"_s, u""_s, true, u"2000-01-01"_s);       // only the anniversary, always solar
    // Section 1 with 정해인's birthday; this customer is absent from every list below.
    customer(u"거래처"_s, u"1990-12-25"_s, false, u""_s, 1);
    sale(u"2023-05-01"_s, u"10:00"_s, jung, kCut, 1, 20000, 0, 20000, 0, kLee);
    sale(u"2024-06-01"_s, u"10:00"_s, jung, kCut, 1, 20000, 0, 20000, 0, kLee);

    // Collects column 1 of each row, the customer's name.
    auto names = [](const ReportQuery &q) {
        QStringList result;
        QSqlQuery query(g_cnMain);
        query.prepare(q.sql);
        for (const QVariant &v : q.params)
            query.addBindValue(v);
        EXPECT_TRUE(query.exec()) << q.sql.toStdString();
        while (query.next())
            result << query.value(1).toString();
        return result;
    };
    // Solar 12-20..01-10 is lunar 11-20..12-11.
    EXPECT_EQ(names(AnniversaryReport::query(u"2024-12-20"_s, u"2025-01-10"_s, true, true)),
              (QStringList{u"김고은"_s, u"한지민"_s, u"송강"_s, u"정해인"_s}));
    // With the birthday flag off, only 김고은's memo day is left; the next call, with the memo flag
    // off, drops her. 윤아's 01-11 falls past the 10 January end, and 이도현's lunar 12-25 lies past
    // the lunar window.
    EXPECT_EQ(names(AnniversaryReport::query(u"2024-12-20"_s, u"2025-01-10"_s, false, true)),
              (QStringList{u"김고은"_s}));
    EXPECT_EQ(names(AnniversaryReport::query(u"2024-12-20"_s, u"2025-01-10"_s, true, false)),
              (QStringList{u"한지민"_s, u"송강"_s, u"정해인"_s}));
    // From 15 January 2024 to 10 January 2025 spans almost a year but leaves out 11 to 14 January,
    // so 윤아's 01-11 still falls outside.
    const QStringList yearLong = names(AnniversaryReport::query(u"2024-01-15"_s, u"2025-01-10"_s, true, false));
    EXPECT_TRUE(yearLong.contains(u"정해인"_s) && yearLong.contains(u"송강"_s) && !yearLong.contains(u"윤아"_s))
        << yearLong.join(u","_s).toStdString();

    ReportTable table{AnniversaryReport::columns(), {}};
    const ReportQuery q = AnniversaryReport::query(u"2024-12-25"_s, u"2024-12-25"_s, true, true);
    RecordsetPtr rs;
    ASSERT_TRUE(OpenAdoRecordset(g_cnMain, rs, q.sql, q.params));
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r << rs->value(i);
        // gridRow turns each raw row into the grid's row. The lunar birthday shows "(-)" and the
        // solar one "(+)"; 정해인 has 2 sales, the latest on 2024-06-01.
        table.rows << AnniversaryReport::gridRow(r);
    }
    // 2024-12-25 is the 25th of the eleventh lunar month.
    EXPECT_EQ(textsOf(table), (Rows{{QString::number(song), u"송강"_s, u"1980-11-25(-)"_s, u""_s, u"0"_s, u""_s,
                                     u"010-1234-5678"_s, u"04524"_s, u"서울 중구 세종대로 110"_s},
                                    {QString::number(jung), u"정해인"_s, u"1990-12-25(+)"_s, u""_s, u"2"_s,
                                     u"2024-06-01"_s, u"010-1234-5678"_s, u"04524"_s, u"서울 중구 세종대로 110"_s}}));
}

TEST_F(StockReports, ChartItemsByDayAndStaffAndTheirPages)
{
    QList<ChartItem> items;
    // Day grouping gives one item per day with sales, two across 1–4 February.
    ASSERT_TRUE(ChartReport::load(0, ChartReport::Grouping::Day, {u"2024-02-01"_s, u"2024-02-04"_s}, {}, items));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].label, u"2024-02-01"_s);
    EXPECT_EQ(items[0].quantity, 2);
    EXPECT_EQ(items[0].amount.toString(), u"9.5"_s) << "95,000 won in units of 10,000";
    EXPECT_EQ(items[1].amount.toString(), u"5"_s);

    ASSERT_TRUE(ChartReport::load(0, ChartReport::Grouping::Staff, {u"2024-02-01"_s, u"2024-02-04"_s}, {}, items));
    QStringList labels;
    for (const ChartItem &i : items)
        labels << i.label;
    EXPECT_EQ(labels, (QStringList{u""_s, u"이수진"_s, u"이수진"_s, u"최유나"_s}))
        << "two staff members of one name stay two items";

    // Purchases have no staff or category: those choices are ignored.
    ReportFilters hidden;
    hidden.employe = kLee;
    hidden.saleType = 1;
    ASSERT_TRUE(ChartReport::load(1, ChartReport::Grouping::Staff, ReportPeriod{u"2024-02-01"_s, u"2024-02-29"_s}, hidden, items));
    // A start after the end makes load fail.
    EXPECT_FALSE(ChartReport::load(0, ChartReport::Grouping::Day, {u"2024-02-05"_s, u"2024-02-04"_s}, {}, items));

    // pageCount rounds up: 32 items at 31 a page need 2 pages, and 63 need 3.
    EXPECT_EQ(ChartReport::pageCount(31, 31), 1);
    EXPECT_EQ(ChartReport::pageCount(32, 31), 2);
    EXPECT_EQ(ChartReport::pageCount(62, 31), 2);
    EXPECT_EQ(ChartReport::pageCount(63, 31), 3);
    int first = 0, count = 0;
    // Page 3 of 63 items at 31 a page starts at item 62 and holds 1 item.
    ChartReport::pagePoints(63, 31, 3, first, count);
    EXPECT_EQ(std::pair(first, count), std::pair(62, 1));
    ChartReport::pagePoints(20, 10, 2, first, count);
    EXPECT_EQ(std::pair(first, count), std::pair(10, 10));
    // Page 0 takes every item at once: first 0, count 20.
    ChartReport::pagePoints(20, 10, 0, first, count);
    EXPECT_EQ(std::pair(first, count), std::pair(0, 20));
    ChartReport::pagePoints(20, 10, 5, first, count);
    EXPECT_EQ(count, 0) << "a page beyond the items draws nothing";
}
