// A day at the counter on the real display, as one walk: the main window
// opens, a customer and two products are typed into the sales grid, F6 takes
// the customer's cash, F9 shows the receipt, and three reports show the day.
// Each step is checked against the database and the windows, and leaves a
// picture in build/tests/screens/<size>/daywalk-NN-<step>.png for a person to
// look at.

#include "tests/screen/ScreenFixture.h"

#include "counter/CounterWindows.h"
#include "counter/FrmPreviewRcv.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/PrintPreview.h"
#include "reports/ReportWindows.h"
#include "screenkit/HCText.h"
#include "transactions/FrmRcvSub.h"
#include "transactions/TransactionWindows.h"
#include "tests/testkit/RealDisplay.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class DayWalk : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A name a US keyboard types, and two stocked products.
        jane = recordtest::insertParty(u"Jane"_s);
        shampoo = product(11, u"샴푸"_s, 15000, 5);
        rinse = product(12, u"린스"_s, 8000, 3);
    }

    void TearDown() override
    {
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }

    // The step's picture, numbered in the order of the walk.
    void picture(QWidget *window, const QString &step)
    {
        ++m_step;
        const QString name = u"daywalk-%1-%2"_s.arg(m_step, 2, 10, QChar(u'0')).arg(step);
        EXPECT_TRUE(SaveScreenPicture(window, name)) << name.toStdString();
    }

    QVariant stored(const QString &column, int saleCode) const
    {
        return recordtest::scalar(u"SELECT "_s + column + u" FROM 매출 WHERE 매출코드 = ?"_s, {saleCode});
    }

    // The grid's row that names the text in one cell and shows the amount
    // (in whole won, whatever its commas) in another.
    static bool rowShows(const SpreadGrid *grid, const QString &text, qint64 won)
    {
        QList<QStringList> cols;
        for (int col = 1; col <= grid->MaxCols(); ++col)
            cols << ColumnTexts(*grid, col);
        for (int row = 0; row < grid->MaxRows(); ++row) {
            bool named = false;
            bool amount = false;
            for (const QStringList &texts : std::as_const(cols)) {
                const QString cell = texts.value(row).trimmed();
                named = named || cell == text;
                amount = amount || QString(cell).remove(u',') == QString::number(won);
            }
            if (named && amount)
                return true;
        }
        return false;
    }

    // The report the menu item opens, run (F5's view button) and pictured.
    void report(const QString &item, const QString &window, const QString &step, const QString &text, qint64 won)
    {
        SCOPED_TRACE(window.toStdString());
        QAction *action = main->menuItem(item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        QWidget *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == window && w->isVisible())
                found = w;
        }
        ASSERT_NE(found, nullptr) << "the report did not open";
        ASSERT_TRUE(WaitExposedAndActive(found));
        auto *view = found->findChild<QPushButton *>(u"btnView"_s);
        ASSERT_NE(view, nullptr);
        view->click();
        auto *grid = found->findChild<SpreadGrid *>(u"spList"_s);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(WaitFor([&] { return rowShows(grid, text, won); }))
            << "no row of " << text.toStdString() << " with " << won;
        SettleEvents();
        picture(found, step);
        delete found;
    }

    int jane = 0;
    int shampoo = 0;
    int rinse = 0;
    int m_step = 0;
};

} // namespace

TEST_F(DayWalk, ADayAtTheCounter)
{
    // 1. The main window, active, the cursor in the entry row.
    open();
    ASSERT_TRUE(ShowAndActivate(main));
    ASSERT_TRUE(list()->isAncestorOf(QApplication::focusWidget())) << "the entry row takes the keys";
    picture(main, u"main"_s);

    // 2. The customer typed through the keyboard, then two products: two
    // stored lines with their amounts, the customer's balance, the totals.
    ASSERT_TRUE(RealKeys::type(u"Jane"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_EQ(list()->GetText(ClientCode, 1).toInt(), jane);
    const int first = list()->GetText(SaleCode, 1).toInt();
    ASSERT_GT(first, 0) << "the customer stores the line";
    typeInto(ProductName, 1, u"샴푸"_s);
    typeInto(ProductName, list()->MaxRows(), u"린스"_s);
    const int second = list()->GetText(SaleCode, 2).toInt();
    ASSERT_GT(second, first);
    const struct {
        int sale;
        int product;
        qint64 total;
        int points;
    } lines[] = {{first, shampoo, 15000, 5}, {second, rinse, 8000, 3}};
    for (const auto &l : lines) {
        EXPECT_EQ(stored(u"고객코드"_s, l.sale).toInt(), jane);
        EXPECT_EQ(stored(u"상품코드"_s, l.sale).toInt(), l.product);
        EXPECT_DOUBLE_EQ(stored(u"수량"_s, l.sale).toDouble(), 1);
        EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, l.sale)), Money::fromWon(l.total));
        EXPECT_EQ(stored(u"포인트"_s, l.sale).toInt(), l.points);
    }
    EXPECT_EQ(balance(jane), Money::fromWon(23000));
    EXPECT_EQ(points(jane), 8);
    EXPECT_DOUBLE_EQ(stock(shampoo), 9);
    EXPECT_DOUBLE_EQ(stock(rinse), 9);
    expectTotalsMatchStoredLines();
    picture(main, u"lines"_s);

    // 3. F6 on the first line: the receipt dialog linked to it, in cash,
    // offering the customer's whole balance; 20,000 typed over it, F2 saves.
    list()->SetActiveCell(ProductName, 1);
    list()->setFocus();
    SettleEvents();
    bool dialogSeen = false;
    OnNextModal([&](QWidget *w) {
        dialogSeen = true;
        auto *dialog = qobject_cast<FrmRcvSub *>(w);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitExposedAndActive(dialog));
        EXPECT_EQ(dialog->windowTitle(), u"입금 등록(매출과 연결)"_s);
        EXPECT_EQ(dialog->findChild<QComboBox *>(u"cmbType"_s)->currentText(), u"현금"_s);
        EXPECT_EQ(dialog->amountBox()->text(), u"23,000"_s);
        ASSERT_EQ(QApplication::focusWidget(), dialog->amountBox()) << "the amount box takes the keys";
        EXPECT_TRUE(RealKeys::type(u"20000"_s));
        EXPECT_EQ(dialog->amountBox()->text().remove(u','), u"20000"_s);
        picture(dialog, u"receipt-dialog"_s);
        EXPECT_TRUE(RealKeys::click(Qt::Key_F2));
        EXPECT_FALSE(dialog->isVisible()) << "F2 saves and closes";
        if (dialog->isVisible())
            dialog->reject();
    });
    key(Qt::Key_F6);
    ASSERT_TRUE(dialogSeen);
    ASSERT_TRUE(WaitExposedAndActive(main)) << "the main window has the keys again";
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 수금 WHERE 고객코드 = ? AND 매출코드 = ? AND 수금구분 = 0"_s,
                                 {jane, first})
                  .toInt(),
              1);
    EXPECT_EQ(Money::fromVariant(recordtest::scalar(u"SELECT 수금액 FROM 수금 WHERE 고객코드 = ?"_s, {jane})),
              Money::fromWon(20000));
    EXPECT_EQ(balance(jane), Money::fromWon(3000)) << "the balance after the receipt";
    SettleEvents();
    picture(main, u"after-receipt"_s);

    // 4. F9 from the order's first line: the preview holds both products and
    // the order's sum.
    list()->SetActiveCell(ProductName, 1);
    list()->setFocus();
    SettleEvents();
    bool previewSeen = false;
    OnNextModal([&](QWidget *w) {
        previewSeen = true;
        auto *preview = qobject_cast<FrmPreviewRcv *>(w);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(WaitExposedAndActive(preview));
        QStringList texts;
        for (const PrintOp &op : preview->picView()->ops())
            if (op.kind == PrintOp::Text)
                texts << op.text;
        const QString all = texts.join(u'\n');
        EXPECT_TRUE(all.contains(u"샴푸"_s)) << all.toStdString();
        EXPECT_TRUE(all.contains(u"린스"_s)) << all.toStdString();
        EXPECT_TRUE(all.contains(u"23,000"_s)) << all.toStdString();
        picture(preview, u"receipt-preview"_s);
        preview->findChild<QPushButton *>(u"btnClose"_s)->click();
    });
    key(Qt::Key_F9);
    ASSERT_TRUE(previewSeen) << "F9 opened no preview";
    ASSERT_TRUE(WaitExposedAndActive(main));

    // 5. Three reports of the day.
    report(u"mnuList_SalebyDate"_s, u"FrmList기간매출"_s, u"report-sales"_s, u"린스"_s, 8000);
    report(u"mnuList_ReceiveList"_s, u"FrmRcvList"_s, u"report-receipts"_s, u"Jane"_s, 20000);
    report(u"mnuList_Balance"_s, u"FrmList미수금"_s, u"report-balances"_s, u"Jane"_s, 3000);
    EXPECT_TRUE(msg.boxes().isEmpty());
}
