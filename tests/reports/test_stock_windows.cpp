// The stock, profit, anniversary and chart windows offscreen.

#include "reports/FrmChart.h"
#include "reports/FrmListAnniversary.h"
#include "reports/FrmListChart.h"
#include "reports/FrmListProfit.h"
#include "reports/FrmListStockByPeriod.h"
#include "reports/FrmListStockLedger.h"
#include "reports/ReportWindows.h"
#include "reportdata/StockByPeriodReport.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"
#include "tests/reports/ReportShop.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture that opens report windows without a parent and keeps a guarded pointer to each, so
// teardown can find the ones that are still alive.
class StockWindows : public ReportShopTest
{
protected:
    // A window already destroyed elsewhere leaves its QPointer null and is skipped, so nothing is
    // deleted twice; the factory registrations are cleared before the base teardown runs.
    void TearDown() override
    {
        for (QPointer<QWidget> &w : windows) {
            if (w)
                delete w.data();
        }
        ClearWindowFactories();
        ReportShopTest::TearDown();
    }

    // The window is created without a parent and recorded for teardown; events are settled after
    // show so its first-show work is done before the test reads it.
    template<class W>
    W *open()
    {
        auto *w = new W();
        windows << w;
        w->show();
        SettleEvents();
        return w;
    }

    // Box 0 takes the start date and box 1 the end date; F5 is the view command, and the settle
    // lets the grid fill.
    static void view(ReportFrame *w, const QString &from, const QString &to)
    {
        SetDateBoxText(w->spDate(0), from);
        SetDateBoxText(w->spDate(1), to);
        QTest::keyClick(w, Qt::Key_F5);
        SettleEvents();
    }

    static QStringList column(const ReportFrame *w, int col) { return ColumnTexts(*w->spList(), col); }

    // Every window opened through open(); QPointer lets TearDown tell deleted windows from live
    // ones.
    QList<QPointer<QWidget>> windows;
};

}

TEST_F(StockWindows, EachWindowIsRegisteredByName)
{
    RegisterReportWindows();
    QWidget parent;
    for (const QString &name : {u"FrmList매출그래프"_s, u"FrmList이익분석"_s, u"FrmList상품수불"_s,
                                u"FrmList기간재고"_s, u"FrmList고객기념일"_s}) {
        ASSERT_TRUE(IsWindowRegistered(name)) << name.toStdString();
        QWidget *w = CreateRegisteredWindow(name, &parent);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), name);
        // These windows are children of the stack `parent`, so they must be deleted before it goes
        // out of scope.
        windows << w;
    }
    // This extra window is not recorded; it is left for `parent`'s destructor to delete.
    EXPECT_NE(dynamic_cast<ITwoModeReport *>(CreateRegisteredWindow(u"FrmList매출그래프"_s, &parent)), nullptr);
    // Deleting here nulls the recorded pointers, so TearDown skips these windows.
    for (QPointer<QWidget> &w : windows)
        delete w.data();
}

TEST_F(StockWindows, TheLedgerColoursCarriedAndPurchaseRowsAndEndsWithoutATotal)
{
    auto *w = open<FrmListStockLedger>();
    view(w, u"2024-02-01"_s, u"2024-02-29"_s);
    // Three product groups, each opening with a carried-over row and closing with a subtotal row
    // whose date is blank: rows 1–5, 6–9 and 10–12.
    EXPECT_EQ(column(w, 3), (QStringList{u"[전기이월]"_s, u"2024-02-01"_s, u"2024-02-01"_s, u"2024-02-03"_s,
                                         u""_s, u"[전기이월]"_s, u"2024-02-01"_s, u"2024-02-03"_s, u""_s,
                                         u"[전기이월]"_s, u"2024-02-01"_s, u""_s}));
    EXPECT_EQ(column(w, 2).last(), u"[소 계]"_s) << "no grand total";
    SpreadGrid *g = w->spList();
    // Row 1 is the carried-over row and is blue; row 2 is the first dated row and is orange.
    EXPECT_EQ(g->ForeColor(2, 1), QColor(0, 80, 250));
    EXPECT_EQ(g->ForeColor(2, 2), QColor(250, 80, 0));
    // Row 5 is the first group's blank-dated subtotal row.
    EXPECT_TRUE(g->IsBold(2, 5));
    EXPECT_EQ(g->BackColor(2, 5), GetSubTotalRowColor());
    w->close();
    // The ledger builds its rows in a work table on the report connection; after close that table
    // must hold no rows.
    QSqlQuery q(g_cnReport);
    ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM 상품수불현황"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "closing empties the work table";
}

TEST_F(StockWindows, UntickingNonStockRereadsTheLastBuild)
{
    QSqlQuery q(g_cnMain);
    // The product is marked non-stock in the main database before the window opens, so the first
    // build includes the flag.
    ASSERT_TRUE(q.exec(u"UPDATE 상품 SET 비재고여부 = 1 WHERE 상품명 = '펌'"_s));
    auto *w = open<FrmListStockByPeriod>();
    auto *all = w->findChild<QCheckBox *>(u"chkALL"_s);
    // The box starts ticked, which lists non-stock products as well.
    ASSERT_TRUE(all->isChecked());
    view(w, u"2024-02-01"_s, u"2024-02-29"_s);
    const QStringList names = column(w, 2);
    ASSERT_TRUE(names.contains(u"펌"_s));
    // indexOf counts from 0, while grid rows count from 1.
    const int perm = int(names.indexOf(u"펌"_s)) + 1;
    EXPECT_EQ(w->spList()->ForeColor(2, perm), QColor(0, 80, 250));
    EXPECT_EQ(names.last(), u"[합 계]"_s);

    // The box reads the last build again: a change made since shows only
    // at the next view.
    ASSERT_TRUE(q.exec(u"UPDATE 상품 SET 비재고여부 = 0 WHERE 상품명 = '펌'"_s));
    all->click();
    SettleEvents();
    EXPECT_FALSE(column(w, 2).contains(u"펌"_s));
    EXPECT_EQ(column(w, 2).size(), names.size() - 1);
    // Unticking also stores the choice as "0" in the app settings.
    EXPECT_EQ(GetAppSetting(u"재고현황_비재고포함"_s, u"1"_s), u"0"_s);
}

TEST_F(StockWindows, AHeaderSortKeepsTheNonStockRowsBlue)
{
    QSqlQuery q(g_cnMain);
    // Two non-stock products, so each sort has two rows to check.
    ASSERT_TRUE(q.exec(u"UPDATE 상품 SET 비재고여부 = 1 WHERE 상품명 IN ('펌', '샴푸')"_s));
    auto *w = open<FrmListStockByPeriod>();
    view(w, u"2024-02-01"_s, u"2024-02-29"_s);
    SpreadGrid *g = w->spList();
    const QColor blue(0, 80, 250);
    // Each sort puts other products on the rows; every row is coloured by
    // its own flag, and only the total row is last.
    QSet<QList<int>> bluePlaces;
    // Header sections count from 0, so column col is section col - 1; column 2 is clicked twice in
    // a row.
    for (int col : {2, 2, 6, 1}) {
        g->horizontalHeader()->sectionClicked(col - 1);
        SettleEvents();
        const QStringList names = column(w, 2);
        const QStringList flags = column(w, StockByPeriodReport::kFlagCol);
        ASSERT_EQ(names.last(), u"[합 계]"_s);
        QList<int> blueRows;
        // The bound excludes the last row, the total, which is checked apart below.
        for (int row = 1; row < g->MaxRows(); ++row) {
            // The flag column holds "1" for a non-stock product, so each row's colour is checked
            // against its own flag.
            const bool nonStock = flags[row - 1] == u"1"_s;
            EXPECT_EQ(g->ForeColor(2, row) == blue, nonStock) << names[row - 1].toStdString() << " after column " << col;
            EXPECT_EQ(g->ForeColor(9, row) == blue, nonStock) << names[row - 1].toStdString();
            if (nonStock)
                blueRows << row;
        }
        // Exactly the two flagged products are blue after every sort.
        EXPECT_EQ(blueRows.size(), 2);
        bluePlaces.insert(blueRows);
        EXPECT_NE(g->ForeColor(2, g->MaxRows()), blue) << "the total row";
    }
    // At least two different sets of blue rows across the sorts show that the rows really moved.
    EXPECT_GT(bluePlaces.size(), 1) << "the sorts moved the non-stock products";
}

TEST_F(StockWindows, ProfitRowsWithTheirSubtotalAndTotal)
{
    auto *w = open<FrmListProfit>();
    view(w, u"2024-02-01"_s, u"2024-02-29"_s);
    // One customer's two rows are followed by a subtotal; the single-row customers get none; the
    // grand total ends the list.
    EXPECT_EQ(column(w, 2), (QStringList{u"O'Brien 헤어"_s, u"김민지"_s, u"김민지"_s, u"[소 계]"_s, u"박서준"_s,
                                         u"[합 계]"_s}));
    EXPECT_EQ(column(w, 5).last(), u"145000"_s);
    EXPECT_TRUE(w->spList()->IsColHidden(1));
    // Row 6 is the grand total row.
    EXPECT_TRUE(w->spList()->IsBold(2, 6));
}

TEST_F(StockWindows, AnniversariesAskForAKindAndSayWhenNobodyIsFound)
{
    auto *w = open<FrmListAnniversary>();
    w->chkType(0)->setChecked(false);
    w->chkType(1)->setChecked(false);
    // With neither birthday nor anniversary ticked, F5 only shows this notice.
    msg.expect(u"MsgInfo"_s, u"생일이나 기념일을 체크해 주세요."_s);
    QTest::keyClick(w, Qt::Key_F5);
    SettleEvents();
    w->chkType(0)->setChecked(true);
    // With birthdays ticked and no match in February, the view ends with this notice.
    msg.expect(u"MsgInfo"_s, u"기간내 해당 고객이 없습니다."_s);
    view(w, u"2024-02-01"_s, u"2024-02-29"_s);
    // Exactly one box for each of the two views.
    EXPECT_EQ(msg.boxes().size(), 2);
}

TEST_F(StockWindows, TheChartDrawsItsItemsAndRendersToAnImage)
{
    auto *w = open<FrmListChart>();
    SetDateBoxText(w->spDate(0), u"2024-02-01"_s);
    SetDateBoxText(w->spDate(1), u"2024-02-04"_s);
    // The graph button builds the chart window rather than F5.
    w->findChild<QPushButton *>(u"btnGraph"_s)->click();
    SettleEvents();
    FrmChart *chart = w->chartWindow();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), u"일별 매출 분석 그래프"_s);
    ASSERT_EQ(chart->chart()->series().size(), 1);
    auto *series = qobject_cast<QBarSeries *>(chart->chart()->series().first());
    ASSERT_NE(series, nullptr);
    QList<double> values;
    for (int i = 0; i < series->barSets().first()->count(); ++i)
        values << series->barSets().first()->at(i);
    // Only 2024-02-01 and 2024-02-03 have data in the range, so there are two bars rather than
    // four.
    EXPECT_EQ(values, (QList<double>{9.5, 5}));
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart->chart()->axes(Qt::Horizontal).first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), (QStringList{u"2024-02-01"_s, u"2024-02-03"_s}));
    EXPECT_EQ(w->cmbPage()->count(), 2) << "ALL and page 1";

    // The chart view is saved as a PNG and read back, to check that it actually renders.
    const QString png = QDir::temp().filePath(u"nuribit_chart_test.png"_s);
    ASSERT_TRUE(chart->view()->grab().save(png));
    QImage image(png);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 0);
    QFile::remove(png);

    // Quantities, one per page: the page list grows and page 2 is the second item.
    w->optGraphValue(0)->click();
    SettleEvents();
    w->txtCntColPerPage()->setText(u"1"_s);
    w->txtCntColPerPage()->setFocus();
    QTest::keyClick(w->txtCntColPerPage(), Qt::Key_Return);
    SettleEvents();
    // At one column per page the two dates make two pages, plus ALL.
    EXPECT_EQ(w->cmbPage()->count(), 3);
    // Index 0 is ALL, so index 2 is page 2, the second date.
    w->cmbPage()->setCurrentIndex(2);
    SettleEvents();
    auto *axis2 = qobject_cast<QBarCategoryAxis *>(w->chartWindow()->chart()->axes(Qt::Horizontal).first());
    EXPECT_EQ(axis2->categories(), (QStringList{u"2024-02-03"_s}));

    // Purchases drop the staff grouping that mode hides.
    w->optType(5)->click();
    SettleEvents();
    // Form type 1 hides grouping 5 and moves the choice back to grouping 0.
    w->setFormType(1);
    EXPECT_TRUE(w->optType(0)->isChecked());
    EXPECT_FALSE(w->optType(5)->isVisible());
    msg.expect(u"MsgInfo"_s, u"기간내 해당 데이터가 없습니다."_s);
    // The range now holds no purchase data, so the graph button shows this notice instead of
    // drawing.
    SetDateBoxText(w->spDate(0), u"2025-02-01"_s);
    w->findChild<QPushButton *>(u"btnGraph"_s)->click();
    SettleEvents();
}
