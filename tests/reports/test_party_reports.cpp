// The ledger, balances, points and closing-sheet definitions against the
// fixture shop, without any window: rows, carried and running balances and
// totals, and their agreement with the running totals of 고객.

#include "records/CClient.h"
#include "records/Money.h"
#include "records/modAdoDB.h"
#include "records/modSchema.h"
#include "reportdata/BalanceReport.h"
#include "reportdata/DailyClosingReport.h"
#include "reportdata/LedgerReport.h"
#include "reportdata/LedgerRows.h"
#include "reportdata/PointsReport.h"
#include "reportdata/ReportCellText.h"
#include "shell/Globals.h"
#include "tests/reports/ReportShop.h"
#include "tests/reports/ReportTexts.h"
#include "tests/testkit/QueryPlan.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QStringList>;

// Reads a report query on the report connection g_cnReport and turns each cell into text by its
// column's declared type, so whole rows compare as string lists.
Rows textsOf(const ReportQuery &q, const ReportColumns &columns)
{
    return ReportQueryTexts(g_cnReport, q, columns);
}

// Gives a party code as the code column shows it, so expected rows can name fixture codes that are
// only known once the shop is built.
QString n(int code)
{
    return QString::number(code);
}

// The date-column text of the carried row that opens each party's block in the ledger; the
// collation test finds the start of each block by this text.
const QString kCarried = u"[전기이월]"_s;

}

// Adds one customer with an opening balance and opening points but no movement at all, so the
// balance and points reports can show how a party that only carries figures is listed.
class PartyReports : public ReportShopTest
{
protected:
    void SetUp() override
    {
        // The shared shop must be built first so that its parties and movements already exist when
        // the extra customer is saved.
        ReportShopTest::SetUp();
        // A customer who owes from before and never came back.
        CClient c;
        // Section 0 is the customer section: the running-totals test selects 고객 rows with 고객구분 = 0
        // and expects four, this customer among them.
        c.setFldSection(0);
        c.setFldName(u"최고객"_s);
        c.setFldTel1(u"010-1234-5678"_s);
        // These opening figures come back unchanged in every period's balance and points rows,
        // since this customer never has a line or a receipt.
        c.setFldMoneyLeftBegin(Money::fromWon(50000));
        c.setFldPointBegin(1000);
        // A failed save ends SetUp here, and googletest then skips the test body.
        ASSERT_TRUE(c.Save(true));
        // The saved code is kept so that expected rows can name this customer through n(idle).
        idle = c.fldCode();
        // Drops whatever the setup recorded, so the message checks in each test count only what
        // that test raised.
        msg.clear();
    }

    // The carried row of a party in the ledger's columns.
    QStringList carried(int code, const QString &name, const QString &balance) const
    {
        // Column order is code, name, date, product, quantity, unit price, amount, discount,
        // received, balance. A carried row has no product, zeros in the five figure columns, and
        // only the balance left as it was before the period.
        return {n(code), name, kCarried, u""_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, balance};
    }

    // Zero until SetUp has saved the customer.
    int idle = 0;
};

// The running balance adds each line's amount less its discount and takes off each receipt and its
// discount. For example, a party carrying 70000 drops to 65000 after a 5000 cash receipt and rises
// to 85000 after a 20000 cut. The carried and ending totals add the first and last balances of the
// parties shown: 70000 and 75000 + 50000 + 85000 = 210000 in the first case.
TEST_F(PartyReports, LedgerCarriedRowsLinesReceiptsAndRunningBalances)
{
    // The apostrophe checks that a quoted name passes through the build and comes back intact.
    const QString obName = u"O'Brien 헤어"_s;
    // Mode 0 lists customers and 1 suppliers. Client -1 lists every party, and 0 stands for
    // obrien. The third case shows that a party with only a carried balance gets no block: carried
    // 75000 + 50000 = 125000. The case with its first date after its last gives no rows and zero
    // totals.
    const struct {
        const char *what;
        int mode;
        ReportPeriod period;
        int client;
        Rows rows;
        QString carriedTotal, endingTotal;
    } cases[] = {
        {"February: a receipt before a later sale of the same party", 0, {u"2024-02-01"_s, u"2024-02-29"_s}, -1,
         {carried(obrien, obName, u"0"_s),
          {n(obrien), obName, u"2024-02-01"_s, u"펌"_s, u"1"_s, u"80000"_s, u"80000"_s, u"5000"_s, u"0"_s, u"75000"_s},
          carried(kim, u"김민지"_s, u"0"_s),
          {n(kim), u"김민지"_s, u"2024-02-01"_s, u"커트"_s, u"1"_s, u"20000"_s, u"20000"_s, u"0"_s, u"0"_s, u"20000"_s},
          {n(kim), u"김민지"_s, u"2024-02-03"_s, u"샴푸"_s, u"2"_s, u"15000"_s, u"30000"_s, u"0"_s, u"0"_s, u"50000"_s},
          carried(park, u"박서준"_s, u"70000"_s),
          {n(park), u"박서준"_s, u"2024-02-01"_s, u"입금(현금)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"5000"_s, u"65000"_s},
          {n(park), u"박서준"_s, u"2024-02-03"_s, u"커트"_s, u"1"_s, u"20000"_s, u"20000"_s, u"0"_s, u"0"_s, u"85000"_s}},
         u"70000"_s, u"210000"_s},
        {"the middle of the history: lines before receipts on one day, each kind", 0,
         {u"2024-02-02"_s, u"2024-03-31"_s}, -1,
         {carried(obrien, obName, u"75000"_s),
          {n(obrien), obName, u"2024-03-05"_s, u"커트"_s, u"1"_s, u"20000"_s, u"20000"_s, u"0"_s, u"0"_s, u"95000"_s},
          {n(obrien), obName, u"2024-03-05"_s, u"입금(카드)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"20000"_s, u"75000"_s},
          carried(kim, u"김민지"_s, u"20000"_s),
          {n(kim), u"김민지"_s, u"2024-02-03"_s, u"샴푸"_s, u"2"_s, u"15000"_s, u"30000"_s, u"0"_s, u"0"_s, u"50000"_s},
          {n(kim), u"김민지"_s, u"2024-03-05"_s, u"입금(현금)"_s, u"0"_s, u"0"_s, u"0"_s, u"500"_s, u"10000"_s,
           u"39500"_s},
          {n(kim), u"김민지"_s, u"2024-03-05"_s, u"입금(포인트)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"3000"_s,
           u"36500"_s},
          carried(park, u"박서준"_s, u"65000"_s),
          {n(park), u"박서준"_s, u"2024-02-03"_s, u"커트"_s, u"1"_s, u"20000"_s, u"20000"_s, u"0"_s, u"0"_s, u"85000"_s}},
         u"160000"_s, u"196500"_s},
        {"parties with only a carried balance are left out", 0, {u"2024-03-01"_s, u"2024-03-31"_s}, -1,
         {carried(obrien, obName, u"75000"_s),
          {n(obrien), obName, u"2024-03-05"_s, u"커트"_s, u"1"_s, u"20000"_s, u"20000"_s, u"0"_s, u"0"_s, u"95000"_s},
          {n(obrien), obName, u"2024-03-05"_s, u"입금(카드)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"20000"_s, u"75000"_s},
          carried(kim, u"김민지"_s, u"50000"_s),
          {n(kim), u"김민지"_s, u"2024-03-05"_s, u"입금(현금)"_s, u"0"_s, u"0"_s, u"0"_s, u"500"_s, u"10000"_s,
           u"39500"_s},
          {n(kim), u"김민지"_s, u"2024-03-05"_s, u"입금(포인트)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"3000"_s,
           u"36500"_s}},
         u"125000"_s, u"111500"_s},
        {"one party with a quote in its name", 0, {u"2024-01-01"_s, u"2024-12-31"_s}, 0,
         {carried(obrien, obName, u"0"_s),
          {n(obrien), obName, u"2024-02-01"_s, u"펌"_s, u"1"_s, u"80000"_s, u"80000"_s, u"5000"_s, u"0"_s, u"75000"_s},
          {n(obrien), obName, u"2024-03-05"_s, u"커트"_s, u"1"_s, u"20000"_s, u"20000"_s, u"0"_s, u"0"_s, u"95000"_s},
          {n(obrien), obName, u"2024-03-05"_s, u"입금(카드)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"20000"_s, u"75000"_s}},
         u"0"_s, u"75000"_s},
        {"suppliers: purchases and payments, the built-in product", 1, {u"2024-01-01"_s, u"2024-02-29"_s}, -1,
         {carried(oneil, u"O'Neil 상사"_s, u"0"_s),
          {n(oneil), u"O'Neil 상사"_s, u"2024-01-10"_s, u"샴푸"_s, u"3"_s, u"5000"_s, u"15000"_s, u"0"_s, u"0"_s, u"15000"_s},
          {n(oneil), u"O'Neil 상사"_s, u"2024-02-01"_s, u"샴푸"_s, u"5"_s, u"5000"_s, u"25000"_s, u"1000"_s, u"0"_s,
           u"39000"_s},
          {n(oneil), u"O'Neil 상사"_s, u"2024-02-02"_s, u"출금(카드)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"15000"_s,
           u"24000"_s},
          carried(supply, u"미용재료(주)"_s, u"3000"_s),
          {n(supply), u"미용재료(주)"_s, u"2024-02-01"_s, u"샴푸"_s, u"10"_s, u"5000"_s, u"50000"_s, u"0"_s, u"0"_s,
           u"53000"_s},
          {n(supply), u"미용재료(주)"_s, u"2024-02-02"_s, u"출금(현금)"_s, u"0"_s, u"0"_s, u"0"_s, u"1000"_s, u"30000"_s,
           u"22000"_s},
          {n(supply), u"미용재료(주)"_s, u"2024-02-03"_s, QString(), u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"22000"_s}},
         u"3000"_s, u"46000"_s},
        {"a first date after the last", 0, {u"2024-03-01"_s, u"2024-02-01"_s}, -1, {}, u"0"_s, u"0"_s},
    };
    for (const auto &c : cases) {
        ReportFilters filters;
        // Only 0 is replaced; -1 is passed on as it stands and, by the expected rows, asks for
        // every party.
        filters.client = c.client == 0 ? obrien : c.client;
        const LedgerReport report(c.mode);
        LedgerReport::Totals totals;
        // The form name is the one a failure message names, as the refused-fill tests expect;
        // totals are written through the pointer.
        ASSERT_TRUE(report.CreateReport(c.period, filters, u"FrmList거래처원장"_s, &totals)) << c.what;
        // Rows are compared in order, so the order of the blocks and of the rows inside them is
        // checked too.
        EXPECT_EQ(textsOf(LedgerReport::readQuery(), report.columns()), c.rows) << c.what;
        EXPECT_EQ(totals.carried.toString(), c.carriedTotal) << c.what;
        // The ending total is the sum of each shown party's last running balance, e.g. 75000 +
        // 36500 + 85000 = 196500 in the second case.
        EXPECT_EQ(totals.ending.toString(), c.endingTotal) << c.what;
    }
}

namespace {

// The rows the window shows come from the build itself; they must be the
// rows it wrote into the work table, in the same order.
Rows textsOf(const LedgerRows &rows, const ReportColumns &columns)
{
    // Turns the rows held in memory into text with the same ReportCellText and column types as the
    // work-table read, so the two can be compared text for text.
    Rows texts;
    QVariantList values;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The same list is refilled for every row, and it must hold at least as many values as
        // there are columns.
        rows.values(i, values);
        QStringList row;
        for (int c = 0; c < columns.size(); ++c)
            row << ReportCellText(values[c], columns[c].type);
        texts << row;
    }
    return texts;
}

}

// Movements are added out of date order and must still come back sorted by date. On one day the
// sale lines come before the receipt. Between the lines, the shampoo line was entered first but at
// 10:00 and the perm line later but at 09:00, and the shampoo line comes first. Worked: carried
// 85000, minus 5000 gives 80000, plus 15000 gives 95000, plus 80000 gives 175000, minus 10000
// gives 165000, plus 20000 gives 185000.
TEST_F(PartyReports, TheLedgerShowsTheRowsItWritesInDateOrderWhateverTheOrderOfEntry)
{
    // Entered out of date order: a later day first, then the lines and a
    // receipt of an earlier day, the receipt between the two lines.
    sale(u"2024-04-10"_s, u"10:00"_s, park, kCut, 1, 20000, 0, 20000, 0, kLee);
    sale(u"2024-04-05"_s, u"10:00"_s, park, kShampoo, 1, 15000, 0, 15000, 0, kLee);
    // Kind 1 shows in the expected rows as the card receipt, and kind 0 on the later call as the
    // cash one.
    receipt(u"2024-04-05"_s, park, 1, 10000);
    sale(u"2024-04-05"_s, u"09:00"_s, park, kPerm, 1, 80000, 0, 80000, 0, kLee);
    receipt(u"2024-04-01"_s, park, 0, 5000);
    // The carried 85000 is this party's balance after its last earlier movement in the shop.
    const Rows april{
        carried(park, u"박서준"_s, u"85000"_s),
        {n(park), u"박서준"_s, u"2024-04-01"_s, u"입금(현금)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"5000"_s, u"80000"_s},
        {n(park), u"박서준"_s, u"2024-04-05"_s, u"샴푸"_s, u"1"_s, u"15000"_s, u"15000"_s, u"0"_s, u"0"_s, u"95000"_s},
        {n(park), u"박서준"_s, u"2024-04-05"_s, u"펌"_s, u"1"_s, u"80000"_s, u"80000"_s, u"0"_s, u"0"_s, u"175000"_s},
        {n(park), u"박서준"_s, u"2024-04-05"_s, u"입금(카드)"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"10000"_s,
         u"165000"_s},
        {n(park), u"박서준"_s, u"2024-04-10"_s, u"커트"_s, u"1"_s, u"20000"_s, u"20000"_s, u"0"_s, u"0"_s, u"185000"_s},
    };
    // Client 1 stands for park; the other cases cover periods without the new rows, suppliers, and
    // the empty reversed period.
    const struct {
        const char *what;
        int mode;
        ReportPeriod period;
        int client;
    } cases[] = {
        {"April, one party", 0, {u"2024-04-01"_s, u"2024-04-30"_s}, 1},
        {"April, every party", 0, {u"2024-04-01"_s, u"2024-04-30"_s}, -1},
        {"February", 0, {u"2024-02-01"_s, u"2024-02-29"_s}, -1},
        {"the whole year", 0, {u"2024-01-01"_s, u"2024-12-31"_s}, -1},
        {"suppliers", 1, {u"2024-01-01"_s, u"2024-02-29"_s}, -1},
        {"a first date after the last", 0, {u"2024-03-01"_s, u"2024-02-01"_s}, -1},
    };
    for (const auto &c : cases) {
        ReportFilters filters;
        // Only 1 is replaced; -1 keeps its meaning of every party.
        filters.client = c.client == 1 ? park : c.client;
        const LedgerReport report(c.mode);
        LedgerReport::Totals totals;
        LedgerRows shown;
        // Passing a LedgerRows asks the build for the rows it shows as well as the ones it writes
        // to the work table.
        ASSERT_TRUE(report.CreateReport(c.period, filters, u"FrmList거래처원장"_s, &totals, &shown)) << c.what;
        const Rows written = textsOf(LedgerReport::readQuery(), report.columns());
        // This is checked for every case, including the empty period, so what the window shows
        // never differs from the work table.
        EXPECT_EQ(textsOf(shown, report.columns()), written) << c.what;
        // Only park has rows in this period, so the every-party listing must equal the one-party
        // listing; parties with only a carried balance are left out.
        if (c.client == 1 || c.period.from == u"2024-04-01"_s) {
            EXPECT_EQ(written, april) << c.what;
        }
        if (c.client == 1) {
            // The ending total equals the last running balance of the block, 185000.
            EXPECT_EQ(totals.ending.toString(), u"185000"_s);
        }
    }
}

// A trigger on the report connection aborts every insert into the ledger's work table 매출대입금, so
// the second, larger build fails while writing. The failure must be reported once, naming the
// procedure and the form, and the rows of the first build must still be readable.
TEST_F(PartyReports, ARefusedLedgerFillIsShownAndKeepsTheLastRows)
{
    const LedgerReport report(0);
    // Empty filters ask for every party, and a null totals pointer is accepted.
    ASSERT_TRUE(report.CreateReport({u"2024-02-01"_s, u"2024-02-29"_s}, {}, u"FrmList거래처원장"_s, nullptr));
    const Rows before = textsOf(LedgerReport::readQuery(), report.columns());
    // A non-empty first read keeps the final comparison from passing on two empty reads.
    ASSERT_FALSE(before.isEmpty());
    QSqlQuery q(g_cnReport);
    // The trigger sits on g_cnReport, the connection that holds the work table, not on the main
    // one.
    ASSERT_TRUE(q.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON 매출대입금 "
                       u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    // The expected message is registered before the call. pending() dropping to zero afterwards
    // shows that the message was raised.
    msg.expect(u"MsgBox"_s, u"in procedure CreateReport of Form FrmList거래처원장"_s);
    LedgerRows shown;
    EXPECT_FALSE(report.CreateReport({u"2024-01-01"_s, u"2024-12-31"_s}, {}, u"FrmList거래처원장"_s, nullptr, &shown));
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(textsOf(LedgerReport::readQuery(), report.columns()), before);
}

// Renaming the product table on the main connection makes the build's reading statement fail. An
// error message is expected, no rows are handed to the window, and the work table keeps the
// earlier build's rows.
TEST_F(PartyReports, ALedgerWhoseReadFailsIsShownAndKeepsTheLastRows)
{
    const LedgerReport report(0);
    ASSERT_TRUE(report.CreateReport({u"2024-02-01"_s, u"2024-02-29"_s}, {}, u"FrmList거래처원장"_s, nullptr));
    const Rows before = textsOf(LedgerReport::readQuery(), report.columns());
    // A statement the engine refuses: the product table is missing.
    ASSERT_TRUE(execMain(u"ALTER TABLE 상품 RENAME TO 상품_old"_s));
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    LedgerRows shown;
    EXPECT_FALSE(report.CreateReport({u"2024-01-01"_s, u"2024-12-31"_s}, {}, u"FrmList거래처원장"_s, nullptr, &shown));
    EXPECT_EQ(msg.pending(), 0);
    // Nothing read in part reaches the rows shown.
    EXPECT_EQ(shown.size(), 0);
    EXPECT_EQ(textsOf(LedgerReport::readQuery(), report.columns()), before);
    // The product table gets its name back before the test ends.
    ASSERT_TRUE(execMain(u"ALTER TABLE 상품_old RENAME TO 상품"_s));
}

// Checks the query plans of the ledger's source queries for the sales table 매출 and the receipts
// table 수금. In the list of six, the entries at 2 and 3 sum what is carried and those at 4 and 5
// read the period's rows, one for each table, in that order.
TEST_F(PartyReports, TheLedgerSumsWhatIsCarriedFromThePartyIndexAndReadsOnlyThePeriodInDateOrder)
{
    const ReportPeriod february{u"2024-02-01"_s, u"2024-02-29"_s};
    const LedgerReport report(0);
    const QString tables[] = {u"매출"_s, u"수금"_s};
    const QList<ReportQuery> all = report.sourceQueries(february, {});
    ReportFilters one;
    one.client = kim;
    const QList<ReportQuery> party = report.sourceQueries(february, one);
    ASSERT_EQ(all.size(), 6);
    // i picks the table: 0 for the sales source and 1 for the receipts source, matching tables[i].
    for (int i = 0; i < 2; ++i) {
        // What is carried: one walk of the party index, which holds the
        // amounts, already grouped (no table look-up, no sort).
        for (const ReportQuery &q : {all[2 + i], party[2 + i]}) {
            // The steps come back as plan text in SQLite's wording, checked below as plain
            // strings.
            const QStringList steps = QueryPlan(g_cnMain, q.sql, q.params);
            // A single step means the grouping needs no temporary sort and no look-up into the
            // table itself.
            ASSERT_EQ(steps.size(), 1) << steps.join(u"; "_s).toStdString();
            // The covering index named <table>_고객코드_잔액 must supply every column, both for all
            // parties and for one.
            EXPECT_TRUE(steps[0].contains(tables[i] + u" USING COVERING INDEX "_s + tables[i] + u"_고객코드_잔액"_s))
                << steps.join(u"; "_s).toStdString();
        }
        // The period's rows: a range of the date index, in its order.
        const ReportQuery &q = all[4 + i];
        const QStringList steps = QueryPlan(g_cnMain, q.sql, q.params);
        // The exact single step is a range search on the date index with both bounds bound.
        // Because no sort step follows, the rows already arrive in date order.
        EXPECT_EQ(steps, QStringList{u"SEARCH "_s + tables[i] + u" USING INDEX "_s + tables[i] + u"_"_s + tables[i]
                                     + u"일자 ("_s + tables[i] + u"일자>? AND "_s + tables[i] + u"일자<?)"_s})
            << q.sql.toStdString();
        // One party's: a range of its party index.
        const ReportQuery &p = party[4 + i];
        const QStringList partySteps = QueryPlan(g_cnMain, p.sql, p.params);
        ASSERT_FALSE(partySteps.isEmpty());
        // Only the first step is checked: an equality on the party code followed by a further
        // condition on the same index.
        EXPECT_TRUE(partySteps[0].startsWith(u"SEARCH "_s + tables[i] + u" USING INDEX "_s + tables[i] + u"_고객코드_잔액 (고객코드=? AND "_s))
            << partySteps.join(u"; "_s).toStdString();
    }
}

// The read-back orders by 정렬 before the date, and sorts dates in descending order. Every time the
// party code changes, the row reached must be the carried row, so its place cannot lean on how the
// bracketed date text compares with digits.
TEST_F(PartyReports, TheCarriedRowComesFirstWhateverTheCollation)
{
    // A collation under which "[" sorts after every digit would put the
    // carried row last if the order relied on the date text.
    ASSERT_TRUE(LedgerReport(0).CreateReport({u"2024-02-01"_s, u"2024-02-29"_s}, {}, u"FrmList거래처원장"_s, nullptr));
    RecordsetPtr rs;
    ASSERT_TRUE(OpenAdoRecordset(g_cnReport, rs,
                                 u"SELECT 고객코드, 일자 FROM 매출대입금 ORDER BY 고객코드, 정렬, 일자 DESC, 순번"_s));
    // Starting from -1 makes the first row count as the start of a block.
    int party = -1;
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->value(0).toInt() != party) {
            EXPECT_EQ(rs->value(1).toString(), kCarried);
        }
        party = rs->value(0).toInt();
    }
}

// Columns are code, name, contact, carried, sales, receipts and balance; only the customer from
// SetUp has a contact. Receipts include discounts and points: a balance of 50000 less 10000 cash,
// 500 discount and 3000 points leaves 36500. The all flag keeps rows whose figures are all zero;
// without it, suppliers with no balance are left out, and a period before every movement lists
// nothing.
TEST_F(PartyReports, BalancesPerCustomerAndSupplier)
{
    const QString obName = u"O'Brien 헤어"_s;
    const struct {
        const char *what;
        int mode;
        ReportPeriod period;
        int client;
        bool all;
        Rows rows;
    } cases[] = {
        {"February", 0, {u"2024-02-01"_s, u"2024-02-29"_s}, -1, true,
         {{n(obrien), obName, u""_s, u"0"_s, u"75000"_s, u"0"_s, u"75000"_s},
          {n(kim), u"김민지"_s, u""_s, u"0"_s, u"50000"_s, u"0"_s, u"50000"_s},
          {n(park), u"박서준"_s, u""_s, u"70000"_s, u"20000"_s, u"5000"_s, u"85000"_s},
          {n(idle), u"최고객"_s, u"010-1234-5678"_s, u"50000"_s, u"0"_s, u"0"_s, u"50000"_s}}},
        {"March: receipts with their discounts, the first and last day", 0, {u"2024-03-05"_s, u"2024-03-05"_s}, -1,
         true,
         {{n(obrien), obName, u""_s, u"75000"_s, u"20000"_s, u"20000"_s, u"75000"_s},
          {n(kim), u"김민지"_s, u""_s, u"50000"_s, u"0"_s, u"13500"_s, u"36500"_s},
          {n(park), u"박서준"_s, u""_s, u"85000"_s, u"0"_s, u"0"_s, u"85000"_s},
          {n(idle), u"최고객"_s, u"010-1234-5678"_s, u"50000"_s, u"0"_s, u"0"_s, u"50000"_s}}},
        {"one customer", 0, {u"2024-03-01"_s, u"2024-03-31"_s}, 0, true,
         {{n(obrien), obName, u""_s, u"75000"_s, u"20000"_s, u"20000"_s, u"75000"_s}}},
        {"suppliers, only those with a balance", 1, {u"2024-01-01"_s, u"2024-01-31"_s}, -1, false,
         {{n(oneil), u"O'Neil 상사"_s, u""_s, u"0"_s, u"15000"_s, u"0"_s, u"15000"_s},
          {n(supply), u"미용재료(주)"_s, u""_s, u"3000"_s, u"0"_s, u"0"_s, u"3000"_s}}},
        {"a period before every movement", 1, {u"2023-01-01"_s, u"2023-01-31"_s}, -1, false, {}},
    };
    for (const auto &c : cases) {
        ReportFilters filters;
        // 0 stands for obrien, and -1 lists every party.
        filters.client = c.client == 0 ? obrien : c.client;
        const BalanceReport report(c.mode);
        // The build fills a work table, and readQuery(all) reads it back with or without the zero
        // rows.
        ASSERT_TRUE(report.CreateReport(c.period, filters, u"FrmList미수금"_s)) << c.what;
        EXPECT_EQ(textsOf(report.readQuery(c.all), report.columns()), c.rows) << c.what;
    }
}

// The columns mirror the balance report: carried points, earned, spent and balance. Points earned
// match the sale lines' points column, 75 + 20 + 20 in the first case. Spending more than is held
// is shown as it stands: 20 carried less 3000 spent gives -2980.
TEST_F(PartyReports, PointsPerCustomerWithOpeningPoints)
{
    const QString obName = u"O'Brien 헤어"_s;
    const struct {
        const char *what;
        ReportPeriod period;
        bool all;
        Rows rows;
    } cases[] = {
        {"February", {u"2024-02-01"_s, u"2024-02-29"_s}, true,
         {{n(obrien), obName, u""_s, u"0"_s, u"75"_s, u"0"_s, u"75"_s},
          {n(kim), u"김민지"_s, u""_s, u"0"_s, u"20"_s, u"0"_s, u"20"_s},
          {n(park), u"박서준"_s, u""_s, u"0"_s, u"20"_s, u"0"_s, u"20"_s},
          {n(idle), u"최고객"_s, u"010-1234-5678"_s, u"1000"_s, u"0"_s, u"0"_s, u"1000"_s}}},
        {"spent more than held, carried from before", {u"2024-03-01"_s, u"2024-03-31"_s}, false,
         {{n(obrien), obName, u""_s, u"75"_s, u"20"_s, u"0"_s, u"95"_s},
          {n(kim), u"김민지"_s, u""_s, u"20"_s, u"0"_s, u"3000"_s, u"-2980"_s},
          {n(park), u"박서준"_s, u""_s, u"20"_s, u"0"_s, u"0"_s, u"20"_s},
          {n(idle), u"최고객"_s, u"010-1234-5678"_s, u"1000"_s, u"0"_s, u"0"_s, u"1000"_s}}},
    };
    // One report serves both cases; each build replaces the previous work-table rows.
    const PointsReport report;
    for (const auto &c : cases) {
        // Points have no party filter here, so empty filters are passed.
        ASSERT_TRUE(report.CreateReport(c.period, {}, u"FrmList포인트"_s)) << c.what;
        EXPECT_EQ(textsOf(report.readQuery(c.all), PointsReport::columns()), c.rows) << c.what;
    }
    // A customer left with no points leaves the list when only non-zero rows are asked for.
    ASSERT_TRUE(execMain(u"UPDATE 고객 SET 초기포인트 = 0 WHERE 고객코드 = "_s + n(idle)));
    ASSERT_TRUE(report.CreateReport({u"2024-03-01"_s, u"2024-03-31"_s}, {}, u"FrmList포인트"_s));
    // The three left are those with non-zero points, the negative balance included.
    EXPECT_EQ(textsOf(report.readQuery(false), PointsReport::columns()).size(), 3);
}

// Builds every report up to the last day of the fixture's movements and compares each customer's
// ending figures with 현재미수금 and 현재포인트, which 고객 keeps. If a report's sums and the running totals
// disagreed, one of them would drift from what is stored.
TEST_F(PartyReports, AReportEndingTodayAgreesWithTheRunningTotals)
{
    const ReportPeriod untilToday{u"2024-02-02"_s, u"2026-03-15"_s};
    QHash<int, QString> balance, points;
    QSqlQuery q(g_cnMain);
    // Section 0 keeps the comparison to customers, which is what report mode 0 lists.
    ASSERT_TRUE(q.exec(u"SELECT 고객코드, 현재미수금, 현재포인트 FROM 고객 WHERE 고객구분 = 0"_s));
    while (q.next()) {
        // The balance goes through Money so that its text matches the report's cell text.
        balance.insert(q.value(0).toInt(), Money::fromVariant(q.value(1)).toString());
        points.insert(q.value(0).toInt(), q.value(2).toString());
    }
    // The three shop customers and the one from SetUp.
    ASSERT_EQ(balance.size(), 4);

    const BalanceReport balances(0);
    ASSERT_TRUE(balances.CreateReport(untilToday, {}, u"FrmList미수금"_s));
    const Rows balanceRows = textsOf(balances.readQuery(true), balances.columns());
    ASSERT_EQ(balanceRows.size(), 4);
    for (const QStringList &row : balanceRows)
        EXPECT_EQ(row[6], balance.value(row[0].toInt())) << row[1].toStdString();

    const PointsReport pointsReport;
    ASSERT_TRUE(pointsReport.CreateReport(untilToday, {}, u"FrmList포인트"_s));
    // Column 6 is the ending points, compared by customer code.
    for (const QStringList &row : textsOf(pointsReport.readQuery(true), PointsReport::columns()))
        EXPECT_EQ(row[6], points.value(row[0].toInt())) << row[1].toStdString();

    // The ledger's last balance of each party shown.
    ASSERT_TRUE(LedgerReport(0).CreateReport(untilToday, {}, u"FrmList거래처원장"_s, nullptr));
    const Rows ledger = textsOf(LedgerReport::readQuery(), LedgerReport(0).columns());
    ASSERT_FALSE(ledger.isEmpty());
    // The last row of each party's block, where the next row has another code or the list ends,
    // holds the final running balance in column 9. The customer from SetUp has no block, so it is
    // not compared here.
    for (qsizetype i = 0; i < ledger.size(); ++i) {
        if (i + 1 == ledger.size() || ledger[i + 1][0] != ledger[i][0]) {
            EXPECT_EQ(ledger[i][9], balance.value(ledger[i][0].toInt())) << ledger[i][1].toStdString();
        }
    }
}

// The first half is the balance report's version of the refused fill: the rows read before must
// survive a build whose inserts into 고객별미수금 are aborted. The second half puts back a work table
// made to an older shape without 연락처, and the next build must make it anew to the template's
// shape.
TEST_F(PartyReports, AFailedFillKeepsTheLastRowsAndAnOldTableIsMadeAnew)
{
    const BalanceReport report(0);
    ASSERT_TRUE(report.CreateReport({u"2024-02-01"_s, u"2024-02-29"_s}, {}, u"FrmList미수금"_s));
    const Rows before = textsOf(report.readQuery(true), report.columns());
    QSqlQuery q(g_cnReport);
    ASSERT_TRUE(q.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON 고객별미수금 "
                       u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    msg.expect(u"MsgBox"_s, u"in procedure CreateReport of Form FrmList미수금"_s);
    EXPECT_FALSE(report.CreateReport({u"2024-03-01"_s, u"2024-03-31"_s}, {}, u"FrmList미수금"_s));
    // The rows are unchanged even though the refused build asked for another period.
    EXPECT_EQ(textsOf(report.readQuery(true), report.columns()), before);

    // The work table of an older template (no 연락처) is made anew.
    ASSERT_TRUE(q.exec(u"DROP TABLE 고객별미수금"_s));
    ASSERT_TRUE(q.exec(u"CREATE TABLE 고객별미수금 (고객코드 INTEGER, 고객명 TEXT, 이월 NUMERIC, 판매금액 NUMERIC, "
                       u"입금액 NUMERIC, 미수금액 NUMERIC)"_s));
    // Only a table remade to the current shape can hold the contact column the read expects.
    ASSERT_TRUE(report.CreateReport({u"2024-02-01"_s, u"2024-02-29"_s}, {}, u"FrmList미수금"_s));
    EXPECT_EQ(textsOf(report.readQuery(true), report.columns()), before);
    // The remade table must match the template shape column for column.
    EXPECT_EQ(Schema::tableShape(g_cnReport).value(u"고객별미수금"_s),
              Schema::reportTemplateShape().value(u"고객별미수금"_s));
}

// The opening figure is the sum of the customers' balances carried into the period, the one from
// SetUp included. Before the first case that is 70000 + 50000 = 120000; for the one-day case it is
// 75000 + 50000 + 85000 + 50000 = 260000; for a later empty period it is the final 246500. Points
// earned 115 = 75 + 20 + 20.
TEST_F(PartyReports, ClosingSheetFiguresOfAPeriod)
{
    const struct {
        const char *what;
        ReportPeriod period;
        QStringList figures;   // opening, sales, salesDC, cash, card, points, receiptDC, receipt points, earned, spent
    } cases[] = {
        {"February", {u"2024-02-01"_s, u"2024-02-29"_s},
         {u"120000"_s, u"145000"_s, u"5000"_s, u"5000"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"115"_s, u"0"_s}},
        {"one day with each kind", {u"2024-03-05"_s, u"2024-03-05"_s},
         {u"260000"_s, u"20000"_s, u"0"_s, u"10000"_s, u"20000"_s, u"3000"_s, u"500"_s, u"3000"_s, u"20"_s,
          u"3000"_s}},
        {"nothing in the period", {u"2025-01-01"_s, u"2025-01-31"_s},
         {u"246500"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}},
    };
    for (const auto &c : cases) {
        DailyClosingFigures f;
        ASSERT_TRUE(DailyClosingReport::read(c.period, f)) << c.what;
        // The opening balance is optional in the figures, and every case here must have one.
        ASSERT_TRUE(f.opening.has_value());
        // Money fields go through toString, and the point counts are plain integers.
        EXPECT_EQ((QStringList{f.opening->toString(), f.sales.toString(), f.salesDC.toString(), f.cash.toString(),
                               f.card.toString(), f.points.toString(), f.receiptDC.toString(),
                               QString::number(f.receiptPoints), QString::number(f.pointsEarned),
                               QString::number(f.pointsSpent)}),
                  c.figures)
            << c.what;
    }
}

// A day whose sales add up past the money's range (the largest line a sale
// can hold beside another sale of the day), on either engine: the read does
// not fail, and the day's sales are no figure, never 0 or a number wrapped
// round; the figures that can be held stay.
TEST_F(PartyReports, ClosingSheetSalesPastTheMoneyRangeAreNoFigure)
{
    // The line is written straight into 매출 with its total in Money units. Together with the next
    // sale, the day's sales then go past what Money can hold.
    ASSERT_TRUE(execMain(u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액) "
                         u"VALUES ('2026-03-15', '09:00', "_s
                         + QString::number(kim) + u", "_s + QString::number(kCut) + u", 1, 922337203685477, 0, "_s
                         + QString::number(Money::fromWon(922337203685477).units()) + u')'));
    // This ordinary sale has a 1000 discount, a figure that must survive even though the sales
    // total cannot be held.
    sale(u"2026-03-15"_s, u"09:10"_s, park, kCut, 1, 12000, 1000, 12000, 0, kLee);
    DailyClosingFigures f;
    ASSERT_TRUE(DailyClosingReport::read({u"2026-03-15"_s, u"2026-03-15"_s}, f));
    // A total past the range is shown on the sheet as no figure; it is not raised as a failure.
    EXPECT_TRUE(msg.boxes().isEmpty()) << "nothing failed: the sheet tells, not the read";
    ASSERT_TRUE(f.opening.has_value());
    EXPECT_TRUE(f.opening->isHeld());
    EXPECT_FALSE(f.sales.isHeld()) << "read as " << f.sales.toString().toStdString();
    EXPECT_EQ(f.salesDC, Money::fromWon(1000));
}

// Each statement is checked on its own plan for a whole-table scan. Matching "SCAN " plus the
// table name, alone or followed by a space, also catches a scan through an index, while a
// different table whose name merely begins with the same text is not caught.
TEST_F(PartyReports, NoSourceQueryScansAWholeTableForOneMonth)
{
    // The sums and rows of one party or one period are found through the
    // date and party indexes.
    const QStringList tables{u"매출"_s, u"매입"_s, u"수금"_s, u"지불"_s};
    const QString sqls[] = {
        u"SELECT 고객코드, SUM(합계금액) FROM 매출 WHERE 매출일자 BETWEEN ? AND ? GROUP BY 고객코드"_s,
        u"SELECT 고객코드, SUM(수금액) + SUM(할인금액) FROM 수금 WHERE 수금일자 BETWEEN ? AND ? GROUP BY 고객코드"_s,
        u"SELECT 고객코드, SUM(지불액) + SUM(할인금액) FROM 지불 WHERE 지불일자 BETWEEN ? AND ? GROUP BY 고객코드"_s,
        u"SELECT 고객코드, SUM(포인트) FROM 매출 WHERE 매출일자 BETWEEN ? AND ? AND 포인트 <> 0 GROUP BY 고객코드"_s,
    };
    for (const QString &sql : sqls) {
        // Both dates are bound the way the reports bind them, so the plan is the one the reports
        // get.
        const QStringList steps = QueryPlan(g_cnMain, sql, {u"2024-02-01"_s, u"2024-02-29"_s});
        for (const QString &step : steps) {
            for (const QString &table : tables)
                EXPECT_FALSE(step == u"SCAN "_s + table || step.startsWith(u"SCAN "_s + table + u' '))
                    << sql.toStdString() << "\n" << steps.join(u"; "_s).toStdString();
        }
    }
}
