// Every report, and every list whose running figures or subtotals follow
// its rows, gives the same rows in the same order on the server as on the
// stand-alone file of the same shop, whatever plan the server picks: the
// rows' order is what the SQL states, never the order an engine happens to
// read them in. Runs with the main database on the server.

#include "bench/shopgen/ShopGenerator.h"
#include "engine/DbEngine.h"
#include "records/ListQuery.h"
#include "records/Money.h"
#include "records/PurchaseListQuery.h"
#include "records/SaleListQuery.h"
#include "records/ShopMove.h"
#include "records/modAdoDB.h"
#include "reportdata/AnniversaryReport.h"
#include "reportdata/BalanceReport.h"
#include "reportdata/ChartReport.h"
#include "reportdata/DailyClosingReport.h"
#include "reportdata/LedgerReport.h"
#include "reportdata/LedgerRows.h"
#include "reportdata/LineListReport.h"
#include "reportdata/PointsReport.h"
#include "reportdata/ProfitReport.h"
#include "reportdata/PurchaseTotalsReport.h"
#include "reportdata/ReceiptTotalsReport.h"
#include "reportdata/ReportCellText.h"
#include "reportdata/SalesByCategoryReport.h"
#include "reportdata/SettlementListReport.h"
#include "reportdata/StockByPeriodReport.h"
#include "reportdata/StockLedgerReport.h"
#include "reportdata/StockLedgerRows.h"
#include "shell/Globals.h"
#include "tests/reports/ReportTexts.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ServerTestCluster.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QStringList>;
// Each case's rows, by the case's name.
using Results = QMap<QString, Rows>;

// The name under which the fixture registers its own SQLite connection to the generated file.
// TearDown drops that connection by the same name.
const QString kShopConnection = u"both-engines-file"_s;

// The shop is kept small so each run of every report stays quick. The test still demands more than
// 500 stock ledger rows over kAll and more than 300 ledger rows in February, so shrinking these
// counts can make those guards fail.
ShopSize smallShop()
{
    ShopSize size;
    size.years = 1;
    size.saleLinesPerDay = 14;
    size.customers = 80;
    size.products = 16;
    size.suppliers = 3;
    size.staff = 3;
    size.cards = 2;
    size.reservationsPerDay = 2;
    // The last generated day matches kAll's end, and the one year before it covers February 2026,
    // the period kMonth names.
    size.lastDay = QDate(2026, 3, 15);
    return size;
}

const ReportPeriod kMonth{u"2026-02-01"_s, u"2026-02-28"_s};
// The start lies long before any generated day, so this period holds every line of the shop.
const ReportPeriod kAll{u"2000-01-01"_s, u"2026-03-15"_s};

// A value as the same text on either engine: numbers by their value,
// whatever type the driver gave them.
QString plain(const QVariant &v)
{
    // Null and invalid values print alike, so a null from the server driver and one from SQLite
    // compare equal.
    if (v.isNull() || !v.isValid())
        return u"<null>"_s;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A whole double such as 12.0 prints as "12", the same text an integer 12 from the other
        // engine gives.
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        // Otherwise 17 significant digits keep the double's full precision. So 2.5 prints as
        // "2.5", and two values that differ only in their last digits still differ as text.
        return QString::number(d, 'g', 17);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    // Booleans print as 0 or 1, the way an integer column holding the same flag reads on the other
    // engine.
    case QMetaType::Bool:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

Rows tableTexts(const ReportTable &table)
{
    return ReportTableTexts(table);
}

// Every row of a query, each value by the column's type when given.
Rows queryTexts(const QSqlDatabase &cn, const ReportQuery &q, const ReportColumns &columns = {})
{
    Rows rows;
    RecordsetPtr rs;
    // A query that fails to open records a failure with its SQL but still returns. With no
    // recordset the loop below reads nothing, and the case yields no rows.
    EXPECT_TRUE(OpenAdoRecordset(cn, rs, q.sql, q.params)) << q.sql.toStdString();
    for (; rs && !rs->eof(); rs->moveNext()) {
        QStringList row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            row << (i < columns.size() ? ReportCellText(rs->value(i), columns[i].type) : plain(rs->value(i)));
        rows << row;
    }
    return rows;
}

// Reads back the rows a report handed to its window, one QVariantList per row. They are compared
// alongside the work table the report wrote.
Rows shownTexts(const ReportRows &shown)
{
    Rows rows;
    QVariantList values;
    for (qsizetype r = 0; r < shown.size(); ++r) {
        // values is refilled for each row, so one list serves the whole loop.
        shown.values(r, values);
        QStringList row;
        for (const QVariant &v : std::as_const(values))
            row << plain(v);
        rows << row;
    }
    return rows;
}

// Gives "2026-02-01..2026-02-28" for kMonth. The test body builds the same text to look cases up
// by key.
QString periodName(const ReportPeriod &p)
{
    return p.from + u".."_s + p.to;
}

// Runs every report on the main database g_cnMain names now.
Results runEveryReport(int party, int product, int supplier)
{
    Results out;
    // The form name handed to every CreateReport call. It names the form in any message a failed
    // build shows.
    const QString form = u"FrmListTest"_s;
    // Every case runs for February and for the whole span. Each key ends with a space and the
    // period's name, so the two runs land under separate keys.
    for (const ReportPeriod &period : {kMonth, kAll}) {
        const QString at = u" "_s + periodName(period);
        // Each case runs unfiltered and then filtered on the party customer; the filtered key gets
        // " party".
        for (ReportFilters filters : {ReportFilters{}, ReportFilters{party, -1, -1, -1}}) {
            const QString filtered = filters.client > 0 ? u" party"_s : QString();
            // All five sort keys of the sale lines are run, since each names an order that must
            // hold on both engines.
            for (int key = 0; key < 5; ++key) {
                LineListReport sales = SaleLinesReport();
                sales.setSortKey(key);
                out[u"sale lines "_s + QString::number(key) + filtered + at]
                    = queryTexts(g_cnMain, sales.query(period, filters), sales.columns());
            }
            for (int key = 0; key < 3; ++key) {
                LineListReport purchases = PurchaseLinesReport();
                purchases.setSortKey(key);
                ReportFilters byPurchase = filters;
                // The purchase lines are filtered by the supplier rather than the party, so the
                // filtered run still has rows.
                byPurchase.client = filters.client > 0 ? supplier : -1;
                out[u"purchase lines "_s + QString::number(key) + filtered + at]
                    = queryTexts(g_cnMain, purchases.query(period, byPurchase), purchases.columns());
            }
            for (int mode : {0, 1}) {
                ReportFilters byMode = filters;
                // Mode 1 takes the supplier in place of the party, as the purchase lines do.
                // Unfiltered runs keep the default client.
                if (mode == 1 && filters.client > 0)
                    byMode.client = supplier;
                const QString m = u" mode "_s + QString::number(mode) + filtered + at;
                LedgerRows shown;
                LedgerReport::Totals totals;
                // The ledger is checked three ways: the rows handed to the window, the work table
                // read back from g_cnReport, and the carried and ending totals.
                EXPECT_TRUE(LedgerReport(mode).CreateReport(period, byMode, form, &totals, &shown));
                out[u"ledger"_s + m] = shownTexts(shown);
                out[u"ledger table"_s + m] = queryTexts(g_cnReport, LedgerReport::readQuery());
                out[u"ledger totals"_s + m] = {{totals.carried.toString(), totals.ending.toString()}};

                const BalanceReport balance(mode);
                EXPECT_TRUE(balance.CreateReport(period, byMode, form));
                out[u"balances"_s + m] = queryTexts(g_cnReport, balance.readQuery(true), balance.columns());

                const ReceiptTotalsReport receipts(mode);
                for (ReportGrouping g : {ReportGrouping::Day, ReportGrouping::Month, ReportGrouping::Year}) {
                    for (bool exclude : {false, true}) {
                        // The exclude flag fills both of the option's last two fields. An
                        // excluding run adds "x" to the key, e.g. "receipt totals 1x mode 0 …".
                        EXPECT_TRUE(receipts.CreateReport(period, byMode, {g, exclude, exclude}, form));
                        out[u"receipt totals "_s + QString::number(int(g)) + (exclude ? u"x"_s : u""_s) + m]
                            = queryTexts(g_cnReport, ReceiptTotalsReport::readQuery(), receipts.columns());
                    }
                }
                // Runs every chart grouping whose value lies from 0 through Staff's. Each item
                // becomes a row of label, quantity and amount.
                for (int g = 0; g <= int(ChartReport::Grouping::Staff); ++g) {
                    QList<ChartItem> items;
                    ChartReport::load(mode, ChartReport::Grouping(g), period, byMode, items);
                    Rows rows;
                    for (const ChartItem &item : std::as_const(items))
                        rows << QStringList{item.label, QString::number(item.quantity), item.amount.toString()};
                    out[u"chart "_s + QString::number(g) + m] = rows;
                }
            }
            const PointsReport points;
            EXPECT_TRUE(points.CreateReport(period, filters, form));
            out[u"points"_s + filtered + at] = queryTexts(g_cnReport, points.readQuery(true), PointsReport::columns());

            for (ReportGrouping g : {ReportGrouping::Day, ReportGrouping::Month, ReportGrouping::Year}) {
                ReportTable table;
                EXPECT_TRUE(SalesByCategoryReport::run(g_cnMain, period, filters, g, table));
                out[u"sales by category "_s + QString::number(int(g)) + filtered + at] = tableTexts(table);
                // The report writes its work table with the same filters and grouping, and that
                // table is then read back from g_cnReport.
                EXPECT_TRUE(PurchaseTotalsReport::CreateReport(period, filters, g, form));
                out[u"purchase totals "_s + QString::number(int(g)) + filtered + at]
                    = queryTexts(g_cnReport, PurchaseTotalsReport::readQuery(), PurchaseTotalsReport::columns());
            }
            ReportTable profit;
            EXPECT_TRUE(ProfitReport::rows(period, filters, profit));
            out[u"profit"_s + filtered + at] = tableTexts(profit);
        }

        // The stock reports take a product code rather than filters: -1 runs them for every
        // product, and product runs them for the one SetUp picked.
        for (int code : {-1, product}) {
            const QString p = (code > 0 ? u" product"_s : QString()) + at;
            StockLedgerRows shown;
            EXPECT_TRUE(StockLedgerReport::CreateReport(period, code, form, &shown));
            Rows rows = shownTexts(shown);
            for (qsizetype r = 0; r < rows.size(); ++r)
                rows[r] << QString::number(int(shown.kind(r)));
            out[u"stock ledger"_s + p] = rows;
            out[u"stock ledger table"_s + p] = queryTexts(g_cnReport, StockLedgerReport::readQuery());
            EXPECT_TRUE(StockByPeriodReport::CreateReport(period, code, form));
            out[u"stock by period"_s + p]
                = queryTexts(g_cnReport, StockByPeriodReport::readQuery(true), StockByPeriodReport::columns());
        }

        DailyClosingFigures f;
        EXPECT_TRUE(DailyClosingReport::read(period, f));
        // With no opening figure the first cell reads "-", so an opening present on only one
        // engine shows as a difference.
        out[u"daily closing"_s + at] = {{f.opening ? f.opening->toString() : u"-"_s, f.sales.toString(),
                                         f.salesDC.toString(), f.cash.toString(), f.card.toString(),
                                         f.points.toString(), f.receiptDC.toString(),
                                         QString::number(f.receiptPoints), QString::number(f.pointsEarned),
                                         QString::number(f.pointsSpent)}};

        // The key uses the id of each list's first column, giving the receipts and payments lists
        // separate cases.
        for (const SettlementListReport &list : {SettlementListReport::receipts(), SettlementListReport::payments()})
            out[u"settlements "_s + list.columns().first().id + at]
                = queryTexts(g_cnMain, list.query({period.from, period.to, 0, -1}), list.columns());

        QList<QStringList> counter;
        EXPECT_TRUE(SaleListQuery::load(g_cnMain, {0, period.from, period.to, -1, -1}, counter));
        out[u"counter list"_s + at] = counter;
        const ListQuery bought = PurchaseListQuery::query({period.from, period.to, -1});
        // A failed load becomes the single row "failed", which still enters the comparison with
        // the other engine's rows.
        out[u"purchase window"_s + at] = LoadListRows(g_cnMain, bought).value_or(Rows{{u"failed"_s}});
    }
    QList<QStringList> customer;
    // One customer's counter list with no dates, run once outside the period loop.
    EXPECT_TRUE(SaleListQuery::load(g_cnMain, {party, {}, {}, -1, -1}, customer));
    out[u"counter list of one customer"_s] = customer;
    // Anniversaries do not use kMonth or kAll. They run for February 2026 and for the whole year
    // 2026, with both flags set.
    for (const auto &[from, to] : {std::pair{u"2026-02-01"_s, u"2026-02-28"_s}, std::pair{u"2026-01-01"_s, u"2026-12-31"_s}})
        out[u"anniversaries "_s + from + to] = queryTexts(g_cnMain, AnniversaryReport::query(from, to, true, true));
    return out;
}

}

// The fixture writes one generated shop to a SQLite file, moves it into the server and keeps the
// file open beside it, so both engines hold the same rows.
class ReportsOnBothEngines : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Stops here unless the main database of this run is on the server.
        ASSERT_TRUE(ServerTestCluster::engineIsServer()) << "runs with the main database on the server";
        ASSERT_TRUE(shopDir.isValid());
        shopFile = shopDir.filePath(u"shop.db"_s);
        QString error;
        ShopGenerator generator(smallShop());
        ASSERT_TRUE(generator.generate(shopFile, TempProgramFolder::password(), &error)) << error.toStdString();
        // openDatabases opens the main database on the server. server keeps that handle so the
        // test can point g_cnMain at the file and back.
        ASSERT_TRUE(openDatabases());
        server = g_cnMain;
        // Moves the generated file's rows into the server database. The file itself stays and is
        // opened below.
        const ShopMove::Outcome moved = ShopMove::moveInto(shopFile, TempProgramFolder::password(), server);
        ASSERT_TRUE(moved.ok) << moved.error.toStdString();

        file = DbEngine::newConnection(DbEngine::Kind::Sqlite, kShopConnection);
        file.setDatabaseName(shopFile);
        ASSERT_TRUE(file.open());

        // The filters' choices: the customer, product and supplier with
        // the most lines.
        const auto most = [this](const QString &sql) {
            // Takes the first column of the first row. Ties on the count go to the lowest code, so
            // every run picks the same code.
            QSqlQuery q(file);
            EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
            return q.value(0).toInt();
        };
        party = most(u"SELECT 고객코드 FROM 매출 GROUP BY 고객코드 ORDER BY COUNT(*) DESC, 고객코드 LIMIT 1"_s);
        supplier = most(u"SELECT 고객코드 FROM 매입 GROUP BY 고객코드 ORDER BY COUNT(*) DESC, 고객코드 LIMIT 1"_s);
        // Only products with 비재고여부 = 0 are candidates, since the stock ledger never lists a
        // product whose stock is not managed.
        product = most(u"SELECT 매출.상품코드 FROM 매출 JOIN 상품 ON 상품.상품코드 = 매출.상품코드 "
                       u"WHERE 상품.비재고여부 = 0 GROUP BY 매출.상품코드 ORDER BY COUNT(*) DESC, 매출.상품코드 LIMIT 1"_s);
    }
    void TearDown() override
    {
        // Puts g_cnMain back on the server before closeDatabases, so that call closes the server
        // connection and not the file's.
        if (server.isValid())
            g_cnMain = server;
        server = QSqlDatabase();
        file.close();
        file = QSqlDatabase();
        // Runs after file has been closed and reset, so the fixture holds no handle to the
        // connection it removes.
        QSqlDatabase::removeDatabase(kShopConnection);
        closeDatabases();
        ProgramTest::TearDown();
    }

    // On the server: every statement the test runs itself.
    void onServer(const QString &statement)
    {
        // The statements go through server, the connection g_cnMain holds while the reports run. A
        // SET here therefore changes the plans those reports get.
        QSqlQuery q(server);
        // An ASSERT inside this helper ends only the helper. The calling test records the failure
        // and goes on.
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // The temporary folder holding the generated file; it is removed together with the fixture.
    QTemporaryDir shopDir;
    QString shopFile;
    QSqlDatabase server;
    QSqlDatabase file;
    int party = 0, supplier = 0, product = 0;
};

TEST_F(ReportsOnBothEngines, EveryReportGivesTheFileSRowsInItsOrderWhateverTheServerSPlan)
{
    // The expected rows come from the SQLite file, and every plan's run on the server is compared
    // with them.
    g_cnMain = file;
    const Results expected = runEveryReport(party, product, supplier);
    g_cnMain = server;
    // Guards that the two longest reports have enough rows for the engines' read order to matter.
    ASSERT_GT(expected.value(u"stock ledger "_s + periodName(kAll)).size(), 500);
    ASSERT_GT(expected.value(u"ledger mode 0 "_s + periodName(kMonth)).size(), 300);

    // Rows rewritten on the server leave its tables in another physical
    // order than their codes, as a shop in use has them (the values stay).
    for (const QString &table : {u"매출"_s, u"매입"_s, u"수금"_s, u"지불"_s, u"고객"_s, u"상품"_s})
        onServer(u"UPDATE "_s + table + u" SET 메모 = 메모 WHERE MOD("_s + table + u"코드, 3) = 1"_s);

    // Plans of several kinds: no index at all (every table read through,
    // sorts and hashes), indexes and sorts only (no scan through, no hash),
    // and the planner's own choice once the tables have statistics.
    const QList<QPair<QString, QStringList>> plans = {
        {u"no index scans"_s,
         {u"SET enable_indexscan = off"_s, u"SET enable_bitmapscan = off"_s, u"SET enable_indexonlyscan = off"_s}},
        {u"no scans through, no hashes"_s,
         {u"RESET ALL"_s, u"SET enable_seqscan = off"_s, u"SET enable_hashagg = off"_s,
          u"SET enable_hashjoin = off"_s}},
        {u"with statistics"_s, {u"RESET ALL"_s, u"ANALYZE"_s}},
    };
    // SCOPED_TRACE adds the plan's name to every failure raised while that plan is in force.
    for (const auto &[plan, statements] : plans) {
        SCOPED_TRACE(plan.toStdString());
        for (const QString &s : statements)
            onServer(s);
        // The reports' own session runs under them.
        QSqlQuery setting(g_cnMain);
        // Reads the settings through g_cnMain. With index scans off this gives "off" then "on", so
        // "offon"; after RESET ALL and ANALYZE it gives "onon"; with sequential scans off it gives
        // "onoff".
        ASSERT_TRUE(setting.exec(u"SELECT current_setting('enable_indexscan') || current_setting('enable_seqscan')"_s)
                    && setting.next());
        EXPECT_EQ(setting.value(0).toString(), plan == u"no index scans"_s ? u"offon"_s
                                               : plan == u"with statistics"_s ? u"onon"_s
                                                                                : u"onoff"_s);
        const Results got = runEveryReport(party, product, supplier);
        // Both runs must produce the same set of cases, so no report may be missing or extra on
        // the server.
        ASSERT_EQ(got.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const Rows &want = it.value();
            const Rows &have = got.value(it.key());
            // A size difference is reported, then the rows both runs share are compared, showing
            // at most three differing rows per case.
            EXPECT_EQ(have.size(), want.size()) << it.key().toStdString();
            int shown = 0;
            for (qsizetype r = 0; r < std::min(have.size(), want.size()) && shown < 3; ++r) {
                if (have[r] != want[r]) {
                    ++shown;
                    ADD_FAILURE() << it.key().toStdString() << " row " << r << ": server "
                                  << have[r].join(u'|').toStdString() << ", file " << want[r].join(u'|').toStdString();
                }
            }
        }
    }
    // Leaves the server session on its default settings.
    onServer(u"RESET ALL"_s);
}
