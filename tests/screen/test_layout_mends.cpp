// The layout faults a user met on a real screen, each shown mended on the real
// display at both screen sizes: the totals bars show their row, the purchase
// window and the chart windows open inside the screen, the chart's filter
// window keeps its bar at the bar's height, and the lists show telephone
// numbers whole, and the options dialog shows all its tabs at once.

#include "tests/screen/ScreenFixture.h"

#include "counter/CounterWindows.h"
#include "masterdata/MasterDataWindows.h"
#include "messaging/MessagingWindows.h"
#include "reports/FrmChart.h"
#include "reports/FrmListChart.h"
#include "reports/ReportWindows.h"
#include "transactions/TransactionWindows.h"
#include "screenkit/SpreadDelegate.h"
#include "shell/FrmLogin.h"
#include "shell/frmOptions.h"
#include "tests/testkit/LayoutAudit.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/RealDisplay.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

class LayoutMends : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        line(u"2026-03-15"_s, u"09:05"_s, kim, 15000);
        line(u"2026-03-15"_s, u"10:10"_s, lee, 22000, 2);
        supplier = recordtest::insertParty(u"미용재료(주)"_s, 1);
    }

    FrmMain *shownMain()
    {
        open();
        EXPECT_TRUE(WaitExposedAndActive(main));
        return main;
    }

    // The modeless window a menu item opens, once it is on the screen.
    QWidget *openItem(const QString &item, const QString &window)
    {
        shownMain()->menuItem(item)->trigger();
        QWidget *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == window && w->isVisible())
                found = w;
        }
        EXPECT_NE(found, nullptr) << window.toStdString();
        if (found) {
            EXPECT_TRUE(WaitExposedAndActive(found));
            EXPECT_TRUE(WaitPlacementSettled(found)) << "the window's place did not settle";
        }
        return found;
    }

    static bool insideScreen(const QWidget *w)
    {
        return w->screen()->availableGeometry().contains(FrameOnScreen(w));
    }

    // The bar's one row lies wholly in sight, with no column titles above it.
    static void expectRowInSight(SpreadGrid *bar)
    {
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_FALSE(bar->horizontalHeader()->isVisible()) << "the bar shows column titles in place of its row";
        ASSERT_GE(bar->MaxRows(), 1);
        EXPECT_EQ(bar->rowViewportPosition(0), 0);
        EXPECT_LE(bar->rowHeight(0), bar->viewport()->height()) << "the bar's row is cut";
        EXPECT_EQ(bar->GetText(2, 1), u"[합 계]"_s);
    }

    int supplier = 0;
};

} // namespace

TEST_F(LayoutMends, SalesTotalsBarShowsItsRow)
{
    FrmMain *window = shownMain();
    auto *hide = window->findChild<QCheckBox *>(u"chkHideTotal"_s);
    ASSERT_NE(hide, nullptr);
    ASSERT_FALSE(hide->isChecked());
    SpreadGrid *bar = total();
    expectRowInSight(bar);
    // The day's amount is what the bar shows in that row.
    EXPECT_EQ(Money::parse(bar->GetText(SalesCol::Total, 1)).value_or(Money()), Money::fromWon(37000));
    // The bar lies between the grid and the panel under it, over neither.
    const QRect barRect = bar->geometry();
    EXPECT_FALSE(barRect.intersects(list()->geometry()));
    EXPECT_FALSE(barRect.intersects(window->findChild<QWidget *>(u"pnlListDetail"_s)->geometry()));
}

TEST_F(LayoutMends, PurchaseWindowOpensInsideTheScreenWithItsTotalsRow)
{
    QWidget *window = openItem(u"mnuBasic_Purchase"_s, u"frmPurchase"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(insideScreen(window)) << "frame at x " << FrameOnScreen(window).x() << ", width "
                                      << FrameOnScreen(window).width();
    // Its close box and last buttons are in reach.
    auto *close = window->findChild<QPushButton *>(u"btnClose"_s);
    ASSERT_NE(close, nullptr);
    const QRect closeOnScreen(close->mapToGlobal(QPoint(0, 0)), close->size());
    EXPECT_TRUE(window->screen()->availableGeometry().contains(closeOnScreen));
    expectRowInSight(window->findChild<SpreadGrid *>(u"spTotal"_s));
    delete window;
}

TEST_F(LayoutMends, ChartWindowsOpenInsideTheScreenAndDrawAChart)
{
    QWidget *filters = openItem(u"mnuList_AnalyGraph"_s, u"FrmList매출그래프"_s);
    ASSERT_NE(filters, nullptr);
    EXPECT_TRUE(insideScreen(filters)) << "width " << FrameOnScreen(filters).width();
    // The filter bar keeps its own height: it does not stretch over the window.
    auto *bar = filters->findChild<QWidget *>(u"pnlSearch"_s);
    ASSERT_NE(bar, nullptr);
    EXPECT_LE(bar->height(), bar->sizeHint().height() + 4);

    auto *graph = filters->findChild<QPushButton *>(u"btnGraph"_s);
    ASSERT_NE(graph, nullptr);
    graph->click();
    FrmChart *chart = static_cast<FrmListChart *>(filters)->chartWindow();
    ASSERT_NE(chart, nullptr) << "no chart window after the graph button";
    EXPECT_TRUE(WaitExposedAndActive(chart) || chart->isVisible());
    EXPECT_TRUE(WaitFor([chart] { return insideScreen(chart); }))
        << "chart frame " << FrameOnScreen(chart).width() << " wide";
    // The day's lines are drawn: one bar set with the amounts.
    const auto series = chart->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto *bars = qobject_cast<QAbstractBarSeries *>(series.first());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    double sum = 0;
    for (int i = 0; i < bars->barSets().first()->count(); ++i)
        sum += bars->barSets().first()->at(i);
    EXPECT_GT(sum, 0);
    delete filters;
}

// The chart of sales and of purchases opens centred on the screen, its whole
// frame inside it, and above the analysis window (which keeps the keys): on
// a 1024 x 768 screen it neither hides under that window nor runs past the
// screen's foot.
TEST_F(LayoutMends, ChartsOpenCentredAboveTheirAnalysisWindow)
{
    ASSERT_GT(ledgertest::AddPurchaseLine(supplier, 1, 3, 12000, u"2026-03-15"_s), 0);
    for (const QString &item : {u"mnuList_AnalyGraph"_s, u"mnuList_AnalyGraphBuy"_s}) {
        SCOPED_TRACE(item.toStdString());
        QWidget *filters = openItem(item, u"FrmList매출그래프"_s);
        ASSERT_NE(filters, nullptr);
        auto *analysis = static_cast<FrmListChart *>(filters);
        ASSERT_TRUE(WaitExposedAndActive(filters));
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        FrmChart *chart = analysis->chartWindow();
        ASSERT_NE(chart, nullptr) << "no chart after F5";
        const auto placed = [&] {
            const QRect screen = chart->screen()->availableGeometry();
            const QRect frame = FrameOnScreen(chart);
            return chart->isVisible() && chart->windowHandle()->isExposed() && screen.contains(frame)
                   && std::abs((frame.left() - screen.left()) - (screen.right() - frame.right())) <= 2
                   && std::abs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())) <= 2;
        };
        EXPECT_TRUE(WaitFor(placed))
            << "chart frame " << FrameOnScreen(chart).x() << "," << FrameOnScreen(chart).y() << " "
            << FrameOnScreen(chart).width() << "x" << FrameOnScreen(chart).height() << " on a screen of "
            << chart->screen()->availableGeometry().width() << "x" << chart->screen()->availableGeometry().height();
        EXPECT_TRUE(WaitFor([&] { return StackedAbove(chart, filters); })) << "the chart lies under its window";
        EXPECT_TRUE(WaitExposedAndActive(filters)) << "the analysis window keeps the keys";
        SaveScreenPicture(chart, u"chart-"_s + item);
        delete filters;
    }
}

// F5, the view key of every report, draws the chart in the analysis window,
// whose own button stands in for the hidden view button; the keys stay with
// the analysis window so the options can be changed beside the chart.
TEST_F(LayoutMends, F5DrawsTheChartOfTheAnalysisWindow)
{
    QWidget *filters = openItem(u"mnuList_AnalyGraph"_s, u"FrmList매출그래프"_s);
    ASSERT_NE(filters, nullptr);
    auto *analysis = static_cast<FrmListChart *>(filters);
    ASSERT_EQ(analysis->chartWindow(), nullptr);
    ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
    FrmChart *chart = analysis->chartWindow();
    ASSERT_NE(chart, nullptr) << "no chart after F5";
    EXPECT_TRUE(WaitFor([chart] { return chart->isVisible() && chart->windowHandle()->isExposed(); }))
        << "the chart is not on the screen";
    const auto series = chart->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto *bars = qobject_cast<QAbstractBarSeries *>(series.first());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    // The day's 37,000 won in the chart's unit of 10,000 won.
    ASSERT_EQ(bars->barSets().first()->count(), 1);
    EXPECT_DOUBLE_EQ(bars->barSets().first()->at(0), 3.7);
    EXPECT_TRUE(WaitExposedAndActive(filters)) << "the analysis window keeps the keys";
    delete filters;
}

// Telephone numbers are shown whole where lists show them: the longest the
// program writes (as many characters as a telephone box takes) in the
// customer list, the staff list, the message window and the reservation
// book.
TEST_F(LayoutMends, TelephoneNumbersAreShownWhole)
{
    RegisterMessagingWindows();
    const QString longest = u"010-12345-6789"_s;
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = ?, 전화번호2 = ? WHERE 고객코드 = ?"_s,
                                 {longest, longest, kim}));
    ASSERT_TRUE(recordtest::exec(u"INSERT INTO 직원 (직원코드, 직원명, 전화번호1, 최종수정일) "
                                 u"VALUES (1, ?, ?, '2026-03-01 00:00:00')"_s,
                                 {u"최유나"_s, longest}));
    ASSERT_TRUE(recordtest::exec(u"INSERT INTO 예약 (예약일자, 예약시간, 고객코드, 상품코드, 판매구분, 최종수정일) "
                                 u"VALUES ('2026-03-15', '11:00', ?, 1, 0, '2026-03-15 10:00:00')"_s,
                                 {kim}));

    // Every telephone cell that holds the number shows it between its margins.
    auto expectWhole = [&longest](QWidget *window) {
        SCOPED_TRACE(window->objectName().toStdString());
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        ASSERT_NE(grid, nullptr);
        int shown = 0;
        for (int col = 1; col <= grid->MaxCols(); ++col) {
            if (grid->IsColHidden(col) || !grid->GetText(col, 0).contains(u"전화"_s))
                continue;
            for (int row = 1; row <= grid->MaxRows(); ++row) {
                if (grid->CellText(col, row) != longest)
                    continue;
                ++shown;
                const QVariant fontData = grid->model()->index(row - 1, col - 1).data(Qt::FontRole);
                const QFont font = fontData.isValid() ? fontData.value<QFont>() : grid->font();
                const int needed = QFontMetrics(font).horizontalAdvance(longest) + 2 * kCellTextMargin;
                EXPECT_LE(needed, grid->ColWidthPixels(col))
                    << "column \"" << grid->GetText(col, 0).toStdString() << "\" cuts the number";
            }
        }
        EXPECT_GT(shown, 0) << "no telephone number listed";
    };

    FrmMain *window = shownMain();
    for (const char *item : {"mnuBasic_Client", "mnuBasic_Employe"}) {
        bool seen = false;
        OnNextModal([&](QWidget *list) {
            seen = true;
            EXPECT_TRUE(WaitExposedAndActive(list));
            SettleEvents();
            expectWhole(list);
            static_cast<QDialog *>(list)->reject();
        });
        window->menuItem(QString::fromLatin1(item))->trigger();
        EXPECT_TRUE(seen) << item;
    }
    for (const auto &[item, name] : {std::pair{u"mnuETC_SMS"_s, u"FrmSMS"_s}, std::pair{u"mnuBasic_Reserve"_s, u"frmReserve"_s}}) {
        window->menuItem(item)->trigger();
        SettleEvents();
        QWidget *shownWindow = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                shownWindow = w;
        }
        ASSERT_NE(shownWindow, nullptr) << name.toStdString();
        EXPECT_TRUE(WaitExposedAndActive(shownWindow));
        // The message window lists its customers on 조회.
        if (auto *search = shownWindow->findChild<QPushButton *>(u"btnSearch"_s))
            search->click();
        SettleEvents();
        expectWhole(shownWindow);
        delete shownWindow;
    }
}

// The options dialog, at its own size, shows every tab of its bar at once:
// no tab lies past the bar's edge and the bar needs no scroll buttons.
TEST_F(LayoutMends, OptionsDialogShowsEveryTabAtOnce)
{
    frmOptions dialog(shownMain());
    ASSERT_TRUE(ShowAndActivate(&dialog));
    auto *tabs = dialog.findChild<QTabWidget *>(u"tbsOptions"_s);
    ASSERT_NE(tabs, nullptr);
    QTabBar *bar = tabs->tabBar();
    ASSERT_EQ(bar->count(), int(frmOptions::pageCount));
    EXPECT_LE(bar->geometry().right(), tabs->rect().right()) << "the bar runs past the dialog";
    for (QToolButton *scroll : bar->findChildren<QToolButton *>())
        EXPECT_FALSE(scroll->isVisible()) << "the tab bar scrolls";
    for (int i = 0; i < bar->count(); ++i) {
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)))
            << bar->tabText(i).trimmed().toStdString() << " at x " << bar->tabRect(i).x() << ", "
            << bar->tabRect(i).width() << " wide; the bar is " << bar->width() << " wide";
    }
}

// The login window without its background picture names what it shows: the
// program, and above each box what the box is ("상호", "암호"), every caption
// whole on the screen; with the picture, the picture does.
TEST_F(LayoutMends, LoginWindowNamesItsBoxesWhereNoPictureDoes)
{
    const QString picture = folder->file(u"Image/loginbg.jpg"_s);
    for (const bool withPicture : {false, true}) {
        SCOPED_TRACE(withPicture ? "with the picture" : "without the picture");
        QFile::remove(picture);
        if (withPicture) {
            QDir().mkpath(QFileInfo(picture).absolutePath());
            QImage image(356, 230, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(picture, "JPG"));
        }
        bool seen = false;
        OnNextModal([&](QWidget *w) {
            seen = true;
            ASSERT_EQ(w->objectName(), u"FrmLogin"_s);
            ASSERT_TRUE(WaitExposedAndActive(w));
            SaveScreenPicture(w, withPicture ? u"LoginWithPicture"_s : u"LoginCaptions"_s);
            const struct {
                const char *label, *box;
                QString text;
            } captions[] = {{"lblUser", "txtUser", u"상호"_s}, {"lblPass", "txtPass", u"암호"_s}};
            for (const auto &c : captions) {
                SCOPED_TRACE(c.label);
                auto *label = w->findChild<QLabel *>(QString::fromLatin1(c.label));
                auto *box = w->findChild<QLineEdit *>(QString::fromLatin1(c.box));
                ASSERT_NE(box, nullptr);
                if (withPicture) {
                    EXPECT_EQ(label, nullptr);
                    continue;
                }
                ASSERT_NE(label, nullptr);
                EXPECT_TRUE(label->isVisible());
                EXPECT_EQ(label->text(), c.text);
                EXPECT_EQ(label->buddy(), box) << "the caption names its box";
                // Above its box, beginning where the box begins.
                EXPECT_LT(label->geometry().bottom(), box->geometry().top());
                EXPECT_EQ(label->x(), box->x());
                // Whole: inside the window and as large as its text needs.
                EXPECT_TRUE(w->rect().contains(label->geometry()));
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
                EXPECT_GE(label->height(), label->fontMetrics().height());
            }
            auto *title = w->findChild<QLabel *>(u"lblTitle"_s);
            if (!withPicture) {
                ASSERT_NE(title, nullptr);
                EXPECT_TRUE(title->isVisible());
                EXPECT_EQ(title->text(), u"누리빗"_s);
            }
            const QStringList faults = AuditWindowLayout(w);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            static_cast<QDialog *>(w)->reject();
        });
        {
            FrmLogin login(shownMain());
            login.exec();
        }
        EXPECT_TRUE(seen);
    }
}
