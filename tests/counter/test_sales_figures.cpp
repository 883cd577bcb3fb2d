// What the counter shows around the sale lines, driven like a user: the
// order subtotal of the order just edited, the receipt amount of a "[소 계]"
// row, a reload while a product entry is still open, one receipt dialog at a
// time, and the captions of the customer panel.

#include "tests/counter/CounterFixture.h"

#include "counter/SalesClientPanel.h"
#include "masterdata/MasterDataWindows.h"
#include "records/CReceive.h"
#include "records/ProgramOptions.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/MsgResponder.h"

#include <QDialog>
#include <QHash>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class SalesFigures : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        RegisterMasterDataWindows();
        shampoo = product(11, u"샴푸"_s, 12000, 5);
        treatment = product(12, u"트리트먼트"_s, 54000, 3);
        g_lDefaultCursor = 0;
        g_lPointMode = 0;
    }
    void TearDown() override
    {
        g_lDefaultCursor = 0;
        CounterTest::TearDown();
    }

    int entryRow() const { return list()->MaxRows(); }
    QString orderSubtotal() const { return total()->GetText(ProductName, 1); }
    QString receiptAmount() const { return main->findChild<QLabel *>(u"pnlReceive"_s)->text(); }

    int shampoo = 0, treatment = 0;
};

// A receipt dialog that only counts how often it was opened.
class CountedReceiptDialog : public QDialog
{
public:
    explicit CountedReceiptDialog(QWidget *parent) : QDialog(parent) { ++opened; }
    static inline int opened = 0;
};

} // namespace

// The order subtotal is that of the order just edited, also when the shop's
// cursor option then takes the cursor to the entry row.
TEST_F(SalesFigures, OrderSubtotalOfTheEditedOrderAfterTheCursorMovedOn)
{
    MsgResponder boxes;
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    EXPECT_EQ(list()->ActiveRow(), entryRow());
    EXPECT_EQ(list()->ActiveCol(), ProductName);
    EXPECT_EQ(orderSubtotal(), u"[주문소계: 12,000]"_s);

    // From the entry row: a line of the same order.
    typeInto(ProductName, entryRow(), u"트리트먼트"_s);
    EXPECT_EQ(list()->ActiveRow(), entryRow());
    EXPECT_EQ(orderSubtotal(), u"[주문소계: 66,000]"_s);

    // The cursor to the entry row's customer cell.
    g_lDefaultCursor = 1;
    typeInto(ProductName, entryRow(), u"샴푸"_s);
    EXPECT_EQ(list()->ActiveRow(), entryRow());
    EXPECT_EQ(list()->ActiveCol(), ClientName);
    EXPECT_EQ(orderSubtotal(), u"[주문소계: 78,000]"_s);
    EXPECT_EQ(boxes.pending(), 0);
    expectTotalsMatchStoredLines();
}

// After a load of the list (the window's first at start, F5) the totals row
// shows the order of the line the cursor comes to, by a click, by keys or
// placed by the program; on the entry row and on a "[소 계]" row it keeps
// the order shown before. Nothing is written.
TEST_F(SalesFigures, OrderSubtotalFollowsTheCursorAfterAReload)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 12000, 1, 0, 5, shampoo);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 15000, 1, 0, 5, shampoo);
    line(u"2026-03-15"_s, u"09:10"_s, lee, 8000, 1, 0, 3, shampoo);
    MsgResponder boxes;
    open();
    // 1-2 kim's order, 3 its "[소 계]", 4 lee's line, 5 the entry row.
    ASSERT_EQ(column(SaleDate).value(2), kSubTotalLabel);
    ASSERT_EQ(entryRow(), 5);
    const QString changes = recordtest::scalar(u"SELECT COUNT(*) || '/' || SUM(합계금액) FROM 매출"_s, {}).toString();
    const QString kims = u"[주문소계: 27,000]"_s;
    const QString lees = u"[주문소계: 8,000]"_s;
    for (const bool reloadByKey : {false, true}) {
        SCOPED_TRACE(reloadByKey ? "after F5" : "after the window's first load");
        if (reloadByKey)
            key(Qt::Key_F5);
        ASSERT_EQ(list()->ActiveRow(), entryRow());
        const struct {
            const char *what;
            std::function<void()> move;
            int row;
            QString shown;
        } steps[] = {
            {"a click on lee's line", [&] { clickCell(ProductName, 4); }, 4, lees},
            {"Up onto the [소 계] row", [&] { key(Qt::Key_Up); }, 3, lees},
            {"Up into kim's order", [&] { key(Qt::Key_Up); }, 2, kims},
            {"Up within it", [&] { key(Qt::Key_Up); }, 1, kims},
            {"a click on the entry row", [&] { clickCell(ProductName, 5); }, 5, kims},
            {"Up from the entry row", [&] { key(Qt::Key_Up); }, 4, lees},
            {"placed by the program", [&] { list()->SetActiveCell(Memo, 2); }, 2, kims},
        };
        for (const auto &step : steps) {
            SCOPED_TRACE(step.what);
            step.move();
            ASSERT_EQ(list()->ActiveRow(), step.row);
            EXPECT_EQ(orderSubtotal(), step.shown);
        }
    }
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) || '/' || SUM(합계금액) FROM 매출"_s, {}).toString(), changes);
    EXPECT_EQ(boxes.pending(), 0);
}

// A "[소 계]" row is no sale line: the cursor there shows an empty receipt
// amount and no box; F9 there gives only its own refusal.
TEST_F(SalesFigures, ASubtotalRowShowsNoReceiptAmountAndNoBox)
{
    const int first = line(u"2026-03-15"_s, u"09:00"_s, kim, 12000, 1, 0, 5, shampoo);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 54000, 1, 0, 3, treatment);
    ASSERT_GT(linkedReceipt(kim, first, 30000), 0);
    MsgResponder boxes;
    open();
    ASSERT_EQ(list()->GetText(SaleDate, 3), kSubTotalLabel);

    clickCell(ProductName, 1);
    EXPECT_EQ(receiptAmount(), u"30,000 "_s);
    clickCell(ProductName, 3);
    EXPECT_EQ(list()->ActiveRow(), 3);
    EXPECT_EQ(receiptAmount(), u"0 "_s);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    boxes.expect(u"MsgInfo"_s, u"영수증을 발행 할 첫라인에 커서를 두고 클릭하세요."_s);
    key(Qt::Key_F9);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(list()->ActiveRow(), 3);
}

// A product name typed into the entry row opened the registration dialog,
// which was cancelled; then F5 reloaded the list, where lines stored
// elsewhere and a "[소 계]" row moved the rows down. Nothing still open on
// the old entry row lands in the stored line that now has its number.
TEST_F(SalesFigures, AReloadLeavesTheStoredLineThatTakesTheEntryRowsPlace)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 12000, 1, 0, 5, shampoo);
    MsgResponder boxes;
    open();
    ASSERT_EQ(entryRow(), 2);

    boxes.expect(u"MsgYesNo"_s, u"[헤어팩] 상품을 등록하시겠습니까?"_s, vbYes);
    OnNextModal([](QWidget *dialog) {
        auto *close = dialog->findChild<QPushButton *>(u"btnClose"_s);
        ASSERT_NE(close, nullptr);
        close->click();
    });
    typeInto(ProductName, 2, u"헤어팩"_s);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(list()->GetText(ProductName, 2), QString());

    // Every stored line shows its stored product, and none was changed.
    QHash<int, int> products;
    auto sold = [&](const QString &time, int product) {
        const int code = line(u"2026-03-15"_s, time, kim, 1000, 1, 0, 0, product);
        products.insert(code, product);
    };
    products.insert(list()->GetText(SaleCode, 1).toInt(), shampoo);
    auto expectLinesAsStored = [&] {
        int shown = 0;
        for (int row = 1; row < entryRow(); ++row) {
            const int code = list()->GetText(SaleCode, row).toInt();
            if (code == 0) {
                EXPECT_EQ(list()->GetText(ProductName, row), QString()) << "row " << row;
                continue;
            }
            ++shown;
            const int product = products.value(code);
            EXPECT_EQ(list()->GetText(ProductName, row), product == shampoo ? u"샴푸"_s : u"트리트먼트"_s)
                << "row " << row;
            EXPECT_EQ(recordtest::scalar(u"SELECT 상품코드 FROM 매출 WHERE 매출코드 = ?"_s, {code}).toInt(), product);
        }
        EXPECT_EQ(shown, products.size());
    };

    // Another workstation sold kim a second product; F5 puts it where the
    // entry row was.
    sold(u"09:05"_s, treatment);
    key(Qt::Key_F5);
    ASSERT_EQ(list()->GetText(SaleDate, 3), kSubTotalLabel);
    clickCell(ClientName, 1);
    expectLinesAsStored();

    // A name begun in the entry row and not yet entered, then F5 with two
    // more lines stored elsewhere: the begun name is entered first (a line
    // of the customer above), then the list is loaded with every line as
    // stored.
    const int entry = entryRow();
    list()->SetActiveCell(ProductName, entry);
    list()->setFocus();
    SettleEvents();
    QInputMethodEvent commit;
    commit.setCommitString(u"샴"_s);
    QApplication::sendEvent(FocusAfterQueue(), &commit);
    ASSERT_TRUE(list()->IsEditing());
    sold(u"09:06"_s, treatment);
    sold(u"09:07"_s, treatment);
    const int before = recordtest::scalar(u"SELECT MAX(매출코드) FROM 매출"_s, {}).toInt();
    key(Qt::Key_F5);
    const int entered = recordtest::scalar(u"SELECT MAX(매출코드) FROM 매출"_s, {}).toInt();
    ASSERT_GT(entered, before) << "the begun name became a line before the reload";
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객코드 FROM 매출 WHERE 매출코드 = ?"_s, {entered}).toInt(), kim);
    products.insert(entered, shampoo);
    ASSERT_FALSE(list()->GetText(SaleCode, entry).isEmpty()) << "a stored line now stands on the old entry row";
    clickCell(ClientName, 1);
    expectLinesAsStored();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_TRUE(boxes.boxes().size() == 1) << "only the registration question";
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// F6 that reaches the window while its receipt dialog is open opens no
// second dialog.
TEST_F(SalesFigures, OneReceiptDialogAtATime)
{
    MsgResponder boxes;
    SetWindowFactory(u"FrmRcvSub"_s, [](QWidget *parent) -> QWidget * { return new CountedReceiptDialog(parent); });
    line(u"2026-03-15"_s, u"09:00"_s, kim, 12000, 1, 0, 5, shampoo);
    open();
    CountedReceiptDialog::opened = 0;
    clickCell(ProductName, 1);
    int openWhileShown = -1;
    OnNextModal([this, &openWhileShown](QWidget *dialog) {
        QTest::keyClick(list(), Qt::Key_F6);
        child<QPushButton>(u"btnReceive"_s)->click();
        SettleEvents();
        openWhileShown = CountedReceiptDialog::opened;
        static_cast<QDialog *>(dialog)->reject();
    });
    key(Qt::Key_F6);
    EXPECT_EQ(openWhileShown, 1);
    EXPECT_EQ(CountedReceiptDialog::opened, 1);

    // Closed, F6 opens it again.
    OnNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    clickCell(ProductName, 1);
    key(Qt::Key_F6);
    EXPECT_EQ(CountedReceiptDialog::opened, 2);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(SalesFigures, CustomerPanelCaptions)
{
    open();
    auto *edit = child<QPushButton>(u"btnClientEdit"_s);
    EXPECT_EQ(edit->text(), u"고객수정"_s);
    auto *panel = child<QWidget>(u"pnlClientInfo"_s);
    QLabel *caption = nullptr;
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->text() == u"고객    정보"_s)
            caption = label;
    ASSERT_NE(caption, nullptr);
    // At the panel's left edge: no field or label of the panel stands left of it.
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        if (w != caption && w->isVisible()) {
            EXPECT_GE(w->x(), caption->x() + caption->width()) << w->objectName().toStdString();
        }
    }
}

// The figures beside the list are read again after every write and reload:
// after F4 deletes a line with its receipt, the receipt amount is that of
// the line the cursor then stands on; after F5 the customer panel shows the
// customer's balance and points as stored, also when another workstation
// changed them after the panel was read.
TEST_F(SalesFigures, FiguresAfterADeleteAndAReloadAreReadAgain)
{
    const int paid = line(u"2026-03-15"_s, u"09:00"_s, kim, 12000, 1, 0, 5, shampoo);
    const int unpaid = line(u"2026-03-15"_s, u"09:00"_s, kim, 54000, 1, 0, 3, treatment);
    ASSERT_GT(linkedReceipt(kim, paid, 12000), 0);
    MsgResponder boxes;
    open();
    auto panelText = [this](const QString &name) { return child<QLabel>(name)->text(); };
    auto expectPanelAsStored = [&] {
        EXPECT_EQ(panelText(u"pnlBalance"_s), FormatWholeAmount(balance(kim)) + u' ');
        EXPECT_EQ(panelText(u"pnlPoint"_s), QString::number(points(kim)) + u' ');
    };
    ASSERT_EQ(list()->GetText(SaleCode, 1).toInt(), paid);
    clickCell(ProductName, 1);
    EXPECT_EQ(receiptAmount(), u"12,000 "_s);
    expectPanelAsStored();

    boxes.expect(u"MsgYesNo"_s, u"정말로 삭제"_s, vbYes);
    boxes.expect(u"MsgYesNo"_s, u"입금자료도 삭제 하시겠습니까?"_s, vbYes);
    key(Qt::Key_F4);
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_EQ(list()->GetText(SaleCode, list()->ActiveRow()).toInt(), unpaid);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 = ?"_s, {unpaid}).toInt(), 0);
    EXPECT_EQ(receiptAmount(), u"0 "_s) << "the line left has no receipt";
    expectPanelAsStored();

    // Another workstation sells to the shown customer; F5 lists it and the
    // panel reads her figures again.
    line(u"2026-03-15"_s, u"09:30"_s, kim, 30000, 1, 0, 7, shampoo);
    ASSERT_EQ(balance(kim), Money::fromWon(84000));
    key(Qt::Key_F5);
    EXPECT_EQ(list()->MaxRows(), 4) << "two lines, their subtotal and the entry row";
    expectPanelAsStored();
    EXPECT_EQ(receiptAmount(), u"0 "_s);
    EXPECT_EQ(boxes.pending(), 0);
}

// The customer panel shows a customer's name together with his figures, or
// nothing. The customer of the line the cursor comes to cannot be read: the
// panel shows nothing (no name, no figure). Once he can be read again,
// whatever reads the panel again - F5, a quantity saved on his line - shows
// his name with his figures, both from that read.
namespace {

enum class ReadAgain { F5, QuantitySaved };

void PrintTo(ReadAgain r, std::ostream *os)
{
    *os << (r == ReadAgain::F5 ? "F5" : "QuantitySaved");
}

class CustomerPanel : public SalesFigures, public ::testing::WithParamInterface<ReadAgain>
{
};

} // namespace

TEST_P(CustomerPanel, ShowsACustomersNameWithHisFiguresOrNothing)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 12000, 1, 0, 5, shampoo);
    auto panelText = [this](const QString &name) { return child<QLabel>(name)->text(); };
    auto panelShows = [&] {
        return QStringList{panelText(u"pnlName0"_s), panelText(u"pnlBalance"_s), panelText(u"pnlPoint"_s)};
    };
    MsgResponder boxes;
    open();
    list()->SetActiveCell(ClientName, list()->MaxRows());
    list()->setFocus();
    SettleEvents();
    // The customers cannot be read while the cursor goes up to the line.
    ASSERT_TRUE(recordtest::exec(u"CREATE TEMP TABLE 고객 (없음 INTEGER)"_s));
    boxes.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    key(Qt::Key_Up);
    ASSERT_EQ(list()->ActiveRow(), 1);
    EXPECT_EQ(boxes.pending(), 0) << "the read that failed is told";
    EXPECT_EQ(panelShows(), (QStringList{QString(), QString(), QString()})) << "nothing";
    ASSERT_TRUE(recordtest::exec(u"DROP TABLE 고객"_s));

    if (GetParam() == ReadAgain::F5)
        key(Qt::Key_F5);
    else
        typeInto(Quantity, 1, u"2"_s);
    EXPECT_EQ(panelShows(), (QStringList{u"김민지"_s, FormatWholeAmount(balance(kim)) + u' ',
                                         QString::number(points(kim)) + u' '}))
        << "his name with his figures";
    EXPECT_EQ(boxes.boxes().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(ReadAgain, CustomerPanel, ::testing::Values(ReadAgain::F5, ReadAgain::QuantitySaved),
                         [](const ::testing::TestParamInfo<ReadAgain> &info) {
                             return std::string(info.param == ReadAgain::F5 ? "F5" : "QuantitySaved");
                         });

// A line of the largest amount a sale can hold beside the other sales of the
// day: their total cannot be held, so the totals row shows no amount (never
// one wrapped round to a negative figure) and the user is told once; the
// order subtotal of the big line alone stays whole. An order whose own lines
// add up past the range shows no subtotal, in its "[소 계]" row and in the
// footer, without a second word while the total stays past the range.
TEST_F(SalesFigures, ATotalPastTheMoneyRangeIsToldOnceAndShowsNoFigure)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 922337203685477);
    line(u"2026-03-15"_s, u"09:10"_s, lee, 12000, 1, 0, 0, shampoo);
    line(u"2026-03-15"_s, u"09:20"_s, lee, 21000, 1, 0, 0, shampoo);
    MsgResponder boxes;
    boxes.expect(u"MsgWarn"_s, SumPastRangeText());
    open();
    SettleEvents();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(total()->GetText(Total, 1), QString()) << "not " << total()->CellText(Total, 1).toStdString();
    EXPECT_EQ(total()->CellText(Total, 1), QString());
    EXPECT_EQ(list()->GetText(SumTotal, 1), QString());
    EXPECT_EQ(total()->GetText(Discount, 1), u"0"_s) << "the sums that can be held stay";

    clickCell(ProductName, 1);
    EXPECT_EQ(orderSubtotal(), u"[주문소계: 922,337,203,685,477]"_s);
    clickCell(ProductName, 2);
    EXPECT_EQ(orderSubtotal(), u"[주문소계: 33,000]"_s);
    EXPECT_EQ(boxes.boxes().size(), 1) << "told once";

    // A second line of the big line's customer (his balance paid down
    // elsewhere): his order adds up past the range.
    ASSERT_TRUE(recordtest::exec(u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 합계금액) "
                                 "VALUES ('2026-03-15', '09:01', ?, 0, 1, ?)"_s,
                                 {kim, Money::fromWon(1000).toVariant()}));
    key(Qt::Key_F5);
    ASSERT_EQ(list()->GetText(SaleDate, 3), kSubTotalLabel);
    EXPECT_EQ(list()->GetText(Total, 3), QString());
    clickCell(ProductName, 1);
    EXPECT_EQ(orderSubtotal(), u"[주문소계: ]"_s);
    EXPECT_EQ(total()->GetText(Total, 1), QString());
    EXPECT_EQ(boxes.boxes().size(), 1) << "no second word while the total stays past the range";
}
