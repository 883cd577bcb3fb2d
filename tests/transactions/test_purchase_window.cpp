// The purchase window, driven through keys like a user: a line from the
// entry row, the values a product brings, the total and its rounding,
// supplier and product changes, the delete; after every step each
// supplier's balance and each product's stock must be what the stored
// rows give.

#include "tests/transactions/TransactionFixture.h"
#include "tests/testkit/LedgerTestData.h"

#include "counter/FrmMain.h"
#include "platform/SpreadPrinter.h"
#include "masterdata/MasterDataWindows.h"
#include "records/CPurchase.h"
#include "records/PurchaseListQuery.h"
#include "records/ProgramOptions.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormIni.h"
#include "shell/Globals.h"
#include "shell/modAuthority.h"
#include "screenkit/WindowRegistry.h"
#include "tests/testkit/FoundPicker.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/MsgResponder.h"
#include "tests/testkit/OutsidePrograms.h"
#include "transactions/PurchaseColumns.h"
#include "transactions/frmPurchase.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PurchaseCol;

namespace {

class PurchaseWindow : public TransactionTest
{
protected:
    void SetUp() override
    {
        TransactionTest::SetUp();
        if (HasFatalFailure())
            return;
        hanbit = recordtest::insertParty(u"한빛상사"_s, 1, Money::fromWon(1000));
        nuri = recordtest::insertParty(u"누리유통"_s, 1);
        recordtest::insertParty(u"김민지"_s, 0);   // a customer: never a supplier here
        shampoo = product(11, u"샴푸"_s, 200, false);
        rinse = product(12, u"린스"_s, 150, false);
        cut = product(13, u"커트"_s, 5000, true);
        g_lDCInputMode = 0;
        priceDecimals = g_iPriceDecPlaces;
        qtyDecimals = g_iQtyDecPlaces;
        g_iPriceDecPlaces = 2;
        g_iQtyDecPlaces = 2;
    }

    void TearDown() override
    {
        delete window.data();
        g_lDCInputMode = 0;
        g_iPriceDecPlaces = priceDecimals;
        g_iQtyDecPlaces = qtyDecimals;
        g_oPrint.reset();
        TransactionTest::TearDown();
    }

    // A product with its purchase price and 10 in stock.
    static int product(int code, const QString &name, double purchasePrice, bool notManaged)
    {
        EXPECT_TRUE(recordtest::insertProduct(code, name, notManaged, 10, 10));
        EXPECT_TRUE(recordtest::exec(u"UPDATE 상품 SET 매입단가 = ? WHERE 상품코드 = ?"_s, {purchasePrice, code}));
        return code;
    }

    frmPurchase *open()
    {
        window = new frmPurchase;
        ShowActive(window);
        EXPECT_TRUE(WaitFor([this] { return list()->MaxRows() >= 1; }));
        SettleEvents();
        return window;
    }

    SpreadGrid *list() const { return window->spList(); }
    SpreadGrid *bar() const { return window->spTotal(); }
    int entryRow() const { return list()->MaxRows(); }
    int codeAt(int row) const { return list()->GetText(Code, row).toInt(); }
    void typeInto(int col, int row, const QString &text) { TypeIntoCell(list(), col, row, text); }
    void press(Qt::Key k)
    {
        QWidget *w = FocusAfterQueue();
        QTest::keyClick(w ? w : list(), k);
        SettleEvents();
    }
    static QVariant stored(const QString &column, int code)
    {
        return recordtest::scalar(u"SELECT "_s + column + u" FROM 매입 WHERE 매입코드 = ?"_s, {code});
    }
    static Money storedTotal(int code) { return Money::fromVariant(stored(u"합계금액"_s, code)); }
    static double stock(int code)
    {
        return recordtest::scalar(u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = ?"_s, {code}).toDouble();
    }
    QString balanceCell() const { return bar()->GetText(ClientName, 1); }

    QPointer<frmPurchase> window;
    int hanbit = 0, nuri = 0;
    int shampoo = 0, rinse = 0, cut = 0;
    short priceDecimals = 0, qtyDecimals = 0;
};

} // namespace

TEST_F(PurchaseWindow, OpensWithTheEntryRowOnlyAndTheCursorInItsSupplierCell)
{
    open();
    EXPECT_EQ(window->windowTitle(), u"매입등록"_s);
    EXPECT_EQ(entryRow(), 1);
    EXPECT_EQ(list()->GetText(Date, 1), u"2026-03-15"_s);
    EXPECT_EQ(list()->ActiveCol(), ClientName);
    EXPECT_EQ(list()->ActiveRow(), 1);
    EXPECT_EQ(list()->MaxCols(), AllCols);
    for (int col : {Code, ClientCode, ProductCode, SumQuantity, SumDiscount, SumAmount})
        EXPECT_TRUE(list()->IsColHidden(col)) << col;
    EXPECT_TRUE(list()->IsLocked(Amount, 1));
    EXPECT_FALSE(list()->UserColActionSort());
    const QStringList ids{u"매입코드"_s, u"매입일자"_s, u"고객코드"_s, u"고객명"_s, u"상품코드"_s, u"상품명"_s,
                          u"수량"_s,     u"단가"_s,     u"할인금액"_s, u"합계금액"_s, u"메모"_s};
    for (int col = 1; col <= DataCols; ++col)
        EXPECT_EQ(list()->ColID(col), ids.at(col - 1));
    EXPECT_EQ(list()->GetText(ClientName, 0), u"상호명"_s);
    EXPECT_EQ(list()->GetText(Amount, 0), u"매입금액"_s);
    EXPECT_EQ(bar()->GetText(Date, 1), u"[합 계]"_s);
    EXPECT_TRUE(bar()->isVisible());
    // Suppliers only in the filter box, after a blank item.
    auto *client = Control<QComboBox>(window, u"cmbClient"_s);
    QStringList items;
    for (int i = 0; i < client->count(); ++i)
        items << client->itemText(i);
    EXPECT_EQ(items, (QStringList{QString(), u"%1 한빛상사"_s.arg(hanbit, 2, 10, QChar(u'0')),
                                  u"%1 누리유통"_s.arg(nuri, 2, 10, QChar(u'0'))}));
    EXPECT_GE(window->width(), 5000 / 15);
}

TEST_F(PurchaseWindow, ALineTypedCellByCellKeepsBalancesAndStockInStep)
{
    MsgResponder boxes;
    open();

    // The supplier in the entry row stores the line at once, posting nothing.
    typeInto(ClientName, 1, u"한빛"_s);
    ASSERT_EQ(count(u"매입"_s), 1);
    const int code = codeAt(1);
    EXPECT_GT(code, 0);
    EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), hanbit);
    EXPECT_EQ(list()->GetText(ClientName, 1), u"한빛상사"_s);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), 0);
    EXPECT_EQ(stored(u"매입일자"_s, code).toString(), u"2026-03-15"_s);
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(1000));
    EXPECT_EQ(entryRow(), 2);
    EXPECT_EQ(list()->GetText(Date, 2), u"2026-03-15"_s);
    EXPECT_EQ(balanceCell(), u"[한빛상사]의 최종잔액: 1,000"_s);
    expectTotals();

    // A product: quantity 1, its purchase price, the total; stock +1.
    typeInto(ProductName, 1, u"샴푸"_s);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), shampoo);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, code).toDouble(), 1);
    EXPECT_DOUBLE_EQ(stored(u"단가"_s, code).toDouble(), 200);
    EXPECT_EQ(storedTotal(code), Money::fromWon(200));
    EXPECT_EQ(list()->GetText(Quantity, 1), u"1"_s);
    EXPECT_EQ(list()->GetText(Price, 1), u"200"_s);
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(1200));
    EXPECT_DOUBLE_EQ(stock(shampoo), 11);
    EXPECT_EQ(balanceCell(), u"[한빛상사]의 최종잔액: 1,200"_s);
    expectTotals();

    // Quantity 1 to 3: stock +2, the total 600.
    typeInto(Quantity, 1, u"3"_s);
    EXPECT_EQ(storedTotal(code), Money::fromWon(600));
    EXPECT_DOUBLE_EQ(stock(shampoo), 13);
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(1600));
    expectTotals();

    // A price above a thousand: the amount cell shows "4,500", the value
    // 4500 is what is stored.
    typeInto(Price, 1, u"1500"_s);
    EXPECT_EQ(list()->CellText(Amount, 1), u"4,500"_s);
    EXPECT_EQ(storedTotal(code), Money::fromWon(4500));
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(5500));
    expectTotals();

    // The sums of the bar.
    SettleEvents();
    EXPECT_EQ(bar()->GetFloat(Quantity, 1), 3);
    EXPECT_EQ(bar()->GetFloat(Amount, 1), 4500);

    // A memo writes only the memo.
    typeInto(Memo, 1, u"월말 정산"_s);
    EXPECT_EQ(stored(u"메모"_s, code).toString(), u"월말 정산"_s);
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(5500));
    EXPECT_EQ(boxes.pending(), 0);
    expectTotals();
}

TEST_F(PurchaseWindow, DiscountInPercentOrAmountAndTheTotalRoundedHalfAwayFromZero)
{
    MsgResponder boxes;
    const int code = ledgertest::AddPurchaseLine(hanbit, shampoo, 2, 150);
    open();
    ASSERT_EQ(codeAt(1), code);
    // In percent: 10 of 2 x 150 is 30.
    g_lDCInputMode = 1;
    typeInto(Discount, 1, u"10"_s);
    EXPECT_EQ(Money::fromVariant(stored(u"할인금액"_s, code)), Money::fromWon(30));
    EXPECT_EQ(storedTotal(code), Money::fromWon(270));
    EXPECT_EQ(list()->GetText(Discount, 1), u"30"_s);
    expectTotals();
    // As an amount.
    g_lDCInputMode = 0;
    typeInto(Discount, 1, u"10"_s);
    EXPECT_EQ(Money::fromVariant(stored(u"할인금액"_s, code)), Money::fromWon(10));
    EXPECT_EQ(storedTotal(code), Money::fromWon(290));
    expectTotals();

    typeInto(Discount, 1, u"0"_s);
    struct Case {
        QString quantity;
        QString price;
        qint64 total;
    };
    for (const Case &c : {Case{u"3"_s, u"0.5"_s, 2}, Case{u"-1"_s, u"0.5"_s, -1}, Case{u"1"_s, u"2.5"_s, 3},
                          Case{u"-1"_s, u"2.5"_s, -3}, Case{u"1.5"_s, u"333"_s, 500}}) {
        typeInto(Price, 1, c.price);
        typeInto(Quantity, 1, c.quantity);
        EXPECT_EQ(storedTotal(code), Money::fromWon(c.total)) << c.quantity.toStdString() << " x " << c.price.toStdString();
        expectTotals();
    }
    EXPECT_EQ(boxes.pending(), 0);
}

// A discount past the line's amount - over 100 % in percent, or an amount
// over quantity x unit price - is refused with its message, the cell gets
// its previous value and nothing is stored; a return keeps its discount in
// its own direction.
TEST_F(PurchaseWindow, ADiscountPastTheAmountIsRefusedAndTheCellPutBack)
{
    const QString kPercent = u"할인율은 100%를 넘을 수 없습니다."_s;
    const QString kAmount = u"할인금액은 금액(수량 × 단가)보다 클 수 없습니다."_s;
    struct Case {
        const char *name;
        int mode;            // g_lDCInputMode: 1 percent, 0 amount
        QString quantity;    // typed first, accepted
        QString typed;       // the discount typed
        QString refusal;     // empty: accepted
        qint64 total;        // the line's amount after it (2 x 150 or -2 x 150)
    };
    const Case cases[] = {
        {"150 % of 300", 1, u"2"_s, u"150"_s, kPercent, 300},
        {"400 off 300", 0, u"2"_s, u"400"_s, kAmount, 300},
        {"100 % of 300", 1, u"2"_s, u"100"_s, QString(), 0},
        {"a return: 150 % of its credit", 1, u"-2"_s, u"150"_s, kPercent, -300},
        {"a return: 400 of its 300 credit", 0, u"-2"_s, u"-400"_s, kAmount, -300},
        {"a return: 10 % of its credit", 1, u"-2"_s, u"10"_s, QString(), -270},
    };
    MsgResponder boxes;
    const int code = ledgertest::AddPurchaseLine(hanbit, shampoo, 2, 150);
    open();
    ASSERT_EQ(codeAt(1), code);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_lDCInputMode = 0;
        typeInto(Discount, 1, u"0"_s);
        typeInto(Quantity, 1, c.quantity);
        const qsizetype told = boxes.boxes().size();
        const QString before = ledgertest::AllRows({u"매입"_s, u"고객"_s, u"상품"_s});
        g_lDCInputMode = c.mode;
        if (!c.refusal.isEmpty())
            boxes.expect(u"MsgInfo"_s, c.refusal);
        typeInto(Discount, 1, c.typed);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(boxes.boxes().size(), told + (c.refusal.isEmpty() ? 0 : 1));
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(ledgertest::AllRows({u"매입"_s, u"고객"_s, u"상품"_s}).toStdString(), before.toStdString());
            EXPECT_EQ(list()->GetText(Discount, 1), u"0"_s) << "the cell put back";
        }
        EXPECT_EQ(storedTotal(code), Money::fromWon(c.total));
        expectTotals();
    }
}

// A purchase returned never gives back more than its price: a quantity
// typed negative on a discounted line turns the discount with it (2 x 150
// less 30 returned is -270, not -330), typed positive again turns it back,
// and a discount typed on the return is taken off its credit. The discount
// and amount cells show what the line carries, the supplier's balance
// follows.
TEST_F(PurchaseWindow, AReturnTakesItsDiscountInItsOwnDirection)
{
    MsgResponder boxes;
    const int code = ledgertest::AddPurchaseLine(hanbit, shampoo, 2, 150);
    open();
    ASSERT_EQ(codeAt(1), code);
    typeInto(Discount, 1, u"30"_s);
    ASSERT_EQ(storedTotal(code), Money::fromWon(270));
    const Money opening = Money::fromWon(1000);
    struct Step {
        const char *name;
        int col;
        QString typed;
        QString discount;   // what the cell shows, and the line carries
        qint64 total;
    };
    const Step steps[] = {
        {"returned", Quantity, u"-2"_s, u"-30"_s, -270},
        {"bought again", Quantity, u"2"_s, u"30"_s, 270},
        {"returned again", Quantity, u"-1"_s, u"-30"_s, -120},
        {"50 typed on the return", Discount, u"50"_s, u"-50"_s, -100},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        typeInto(s.col, 1, s.typed);
        EXPECT_EQ(list()->GetText(Discount, 1), s.discount);
        EXPECT_EQ(Money::fromVariant(stored(u"할인금액"_s, code)), Money::parse(s.discount).value());
        EXPECT_EQ(storedTotal(code), Money::fromWon(s.total));
        EXPECT_EQ(list()->GetFloat(Amount, 1), double(s.total)) << "the amount cell";
        EXPECT_EQ(ledgertest::BalanceOf(hanbit), opening + Money::fromWon(s.total));
        expectTotals();
    }
    EXPECT_EQ(boxes.boxes().size(), 0);
}

// A product whose purchase price cannot be read at that moment (another
// workstation renamed the column after the product was found) is no price
// of 0: nothing is stored, the stock stays, the row is as it was, and one
// box tells it as a failed write is told.
TEST_F(PurchaseWindow, AProductWhosePriceCannotBeReadStoresNothing)
{
    MsgResponder boxes;
    open();
    typeInto(ClientName, entryRow(), u"한빛상사"_s);
    ASSERT_EQ(entryRow(), 2);
    const int code = codeAt(1);
    ASSERT_GT(code, 0);
    const QString before = ledgertest::AllRows({u"매입"_s, u"고객"_s, u"상품"_s});
    QStringList row;
    for (int col = 1; col <= list()->MaxCols(); ++col)
        row << list()->GetText(col, 1);

    SetPickerFactory(PickerKind::Product,
                     [this](QWidget *parent) -> QDialog * { return new FoundPicker(parent, shampoo, u"샴푸"_s); });
    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 매입단가 TO 읽을수없음"_s));
    boxes.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 읽을수없음 TO 매입단가"_s));
    EXPECT_EQ(boxes.pending(), 0) << "told";
    ASSERT_EQ(boxes.boxes().size(), 1) << "once";
    EXPECT_FALSE(boxes.boxes().first().text.contains(u"SELECT"_s)) << boxes.boxes().first().text.toStdString();
    EXPECT_EQ(ledgertest::AllRows({u"매입"_s, u"고객"_s, u"상품"_s}).toStdString(), before.toStdString());
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), 0);
    EXPECT_DOUBLE_EQ(stock(shampoo), 10);
    QStringList after;
    for (int col = 1; col <= list()->MaxCols(); ++col)
        after << list()->GetText(col, 1);
    EXPECT_EQ(after, row) << "the row as it was";

    // Readable again, the product lands with its price.
    typeInto(ProductName, 1, u"샴푸"_s);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), shampoo);
    EXPECT_DOUBLE_EQ(stored(u"단가"_s, code).toDouble(), 200);
    EXPECT_DOUBLE_EQ(stock(shampoo), 11);
    EXPECT_EQ(boxes.boxes().size(), 1);
    RegisterMasterDataWindows();
    expectTotals();
}

TEST_F(PurchaseWindow, SupplierAndProductChangesMoveBalanceAndStock)
{
    MsgResponder boxes;
    const int code = ledgertest::AddPurchaseLine(hanbit, shampoo, 4, 250);
    open();
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(2000));
    EXPECT_DOUBLE_EQ(stock(shampoo), 14);

    // Product P to Q, quantity 4: P -4, Q +4, the price is Q's, the total follows.
    typeInto(ProductName, 1, u"린스"_s);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), rinse);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, code).toDouble(), 4);
    EXPECT_DOUBLE_EQ(stored(u"단가"_s, code).toDouble(), 150);
    EXPECT_EQ(storedTotal(code), Money::fromWon(600));
    EXPECT_DOUBLE_EQ(stock(shampoo), 10);
    EXPECT_DOUBLE_EQ(stock(rinse), 14);
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(1600));
    expectTotals();

    // A service keeps no stock.
    typeInto(ProductName, 1, u"커트"_s);
    EXPECT_DOUBLE_EQ(stock(rinse), 10);
    EXPECT_DOUBLE_EQ(stock(cut), 10);
    EXPECT_EQ(storedTotal(code), Money::fromWon(20000));
    expectTotals();

    // Supplier S to T: -t on S, +t on T; the bar shows T.
    typeInto(ClientName, 1, u"누리"_s);
    EXPECT_EQ(stored(u"고객코드"_s, code).toInt(), nuri);
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(1000));
    EXPECT_EQ(balanceOf(nuri), Money::fromWon(20000));
    EXPECT_EQ(balanceCell(), u"[누리유통]의 최종잔액: 20,000"_s);
    expectTotals();

    // A product on a line of quantity 0: no stock moves with the change, then
    // the quantity 1 adds one to the new product.
    typeInto(Quantity, 1, u"0"_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, code).toDouble(), 1);
    EXPECT_DOUBLE_EQ(stock(shampoo), 11);
    EXPECT_EQ(storedTotal(code), Money::fromWon(200));
    EXPECT_EQ(boxes.pending(), 0);
    expectTotals();
}

TEST_F(PurchaseWindow, SupplierAndProductRegisteredOnTheSpot)
{
    MsgResponder boxes;
    open();
    boxes.expect(u"MsgYesNo"_s, u"[새거래처]에 해당되는 자료를 찾을 수 없습니다.\r\n[새거래처] 거래처을 등록하시겠습니까?"_s, vbYes);
    OnNextModal([](QWidget *dialog) {
        auto *save = dialog->findChild<QPushButton *>(u"btnSave"_s);
        ASSERT_NE(save, nullptr);
        save->click();
    });
    typeInto(ClientName, 1, u"새거래처"_s);
    ASSERT_EQ(count(u"매입"_s), 1);
    const int supplier = list()->GetText(ClientCode, 1).toInt();
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객구분 FROM 고객 WHERE 고객코드 = ?"_s, {supplier}).toInt(), 1);
    EXPECT_EQ(stored(u"고객코드"_s, codeAt(1)).toInt(), supplier);
    auto *client = Control<QComboBox>(window, u"cmbClient"_s);
    EXPECT_EQ(client->itemText(client->count() - 1), u"%1 새거래처"_s.arg(supplier, 2, 10, QChar(u'0')));

    boxes.expect(u"MsgYesNo"_s, u"[새상품] 상품을 등록하시겠습니까?"_s, vbYes);
    OnNextModal([](QWidget *dialog) {
        auto *name = dialog->findChild<HCText *>(u"HCTxtName"_s);
        ASSERT_NE(name, nullptr);
        QTest::keyClick(name, Qt::Key_F2);
    });
    typeInto(ProductName, 1, u"새상품"_s);
    const int productCode = list()->GetText(ProductCode, 1).toInt();
    EXPECT_GT(productCode, 13);
    EXPECT_EQ(stored(u"상품코드"_s, codeAt(1)).toInt(), productCode);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, codeAt(1)).toDouble(), 1);
    expectTotals();

    // Declined: the cell gets its old text back, nothing is written.
    boxes.expect(u"MsgYesNo"_s, u"[없는상품] 상품을 등록하시겠습니까?"_s, vbNo);
    typeInto(ProductName, 1, u"없는상품"_s);
    EXPECT_EQ(list()->GetText(ProductName, 1), u"새상품"_s);
    EXPECT_EQ(list()->GetText(ProductCode, 1).toInt(), productCode);
    EXPECT_EQ(boxes.pending(), 0);
    expectTotals();
}

TEST_F(PurchaseWindow, EntryRowWantsTheSupplierFirstAndKeepsADateTypedBeforeIt)
{
    MsgResponder boxes;
    open();
    // A date before the supplier stays and becomes the default date.
    typeInto(Date, 1, u"0310"_s);
    EXPECT_EQ(list()->GetText(Date, 1), u"2026-03-10"_s);
    EXPECT_EQ(count(u"매입"_s), 0);
    EXPECT_EQ(window->defaultDate(), u"2026-03-10"_s);

    // Anything but the date and the supplier asks for the supplier first,
    // once, and the cursor is then in the supplier cell (the Enter that
    // ended the typing takes it nowhere else).
    boxes.expect(u"MsgInfo"_s, u"상호명을 먼저 입력하세요."_s);
    typeInto(Quantity, 1, u"3"_s);
    EXPECT_EQ(list()->GetText(Quantity, 1), QString());
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(list()->ActiveCol(), ClientName);
    EXPECT_EQ(list()->ActiveRow(), 1);
    boxes.expect(u"MsgInfo"_s, u"상호명을 먼저 입력하세요."_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    EXPECT_EQ(list()->GetText(ProductName, 1), QString());
    EXPECT_EQ(list()->GetText(ProductCode, 1), QString());
    EXPECT_EQ(count(u"매입"_s), 0);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(list()->ActiveCol(), ClientName);
    EXPECT_EQ(list()->ActiveRow(), 1);

    // The line inserted afterwards carries the date; so do the next entry
    // rows, also after a reload.
    typeInto(ClientName, 1, u"한빛"_s);
    EXPECT_EQ(stored(u"매입일자"_s, codeAt(1)).toString(), u"2026-03-10"_s);
    EXPECT_EQ(list()->GetText(Date, entryRow()), u"2026-03-10"_s);
    SetDateBoxText(window->findChild<SpreadGrid *>(u"spDate0"_s), u"2026-03-01"_s);
    press(Qt::Key_F5);
    EXPECT_EQ(list()->GetText(Date, entryRow()), u"2026-03-10"_s);
    EXPECT_EQ(boxes.pending(), 0);
    expectTotals();
}

TEST_F(PurchaseWindow, ARefusedInsertLeavesNoCodeInTheEntryRow)
{
    MsgResponder boxes;
    open();
    ASSERT_TRUE(recordtest::exec(u"CREATE TRIGGER refuse_purchase BEFORE INSERT ON 매입 "
                                 u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    boxes.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    typeInto(ClientName, 1, u"한빛"_s);
    EXPECT_EQ(count(u"매입"_s), 0);
    EXPECT_EQ(entryRow(), 1);
    EXPECT_EQ(list()->GetText(ClientName, 1), QString());
    EXPECT_EQ(list()->GetText(ClientCode, 1), QString()) << "no supplier left that the user cannot see";
    EXPECT_EQ(list()->GetText(ProductCode, 1), QString());
    ASSERT_TRUE(recordtest::exec(u"DROP TRIGGER refuse_purchase"_s));

    // A date typed afterwards in the entry row inserts nothing.
    typeInto(Date, 1, u"12"_s);
    EXPECT_EQ(count(u"매입"_s), 0);
    EXPECT_EQ(boxes.pending(), 0);
    expectTotals();
}

TEST_F(PurchaseWindow, AFailedPostingLeavesTheDatabaseAndTheCellsAsTheyWere)
{
    MsgResponder boxes;
    const int code = ledgertest::AddPurchaseLine(hanbit, shampoo, 2, 200);
    open();
    const QStringList before{list()->GetText(ProductCode, 1), list()->GetText(ProductName, 1),
                             list()->GetText(Quantity, 1), list()->GetText(Price, 1)};
    const Money balance = balanceOf(hanbit);
    // The stock posting of the new product is refused.
    ASSERT_TRUE(recordtest::exec(u"CREATE TRIGGER refuse_stock BEFORE UPDATE OF 현재재고 ON 상품 "
                                 u"WHEN NEW.상품코드 = 12 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    boxes.expect(u"MsgError"_s, u"refused"_s);
    typeInto(ProductName, 1, u"린스"_s);
    EXPECT_EQ(boxes.pending(), 0) << "the refusal is told";
    EXPECT_EQ(boxes.boxes().size(), 1) << "once";
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), shampoo);
    EXPECT_DOUBLE_EQ(stock(shampoo), 12);
    EXPECT_DOUBLE_EQ(stock(rinse), 10);
    EXPECT_EQ(balanceOf(hanbit), balance);
    const QStringList after{list()->GetText(ProductCode, 1), list()->GetText(ProductName, 1),
                            list()->GetText(Quantity, 1), list()->GetText(Price, 1)};
    EXPECT_EQ(after, before);

    // The total's balance posting refused: the quantity goes back too.
    ASSERT_TRUE(recordtest::exec(u"DROP TRIGGER refuse_stock"_s));
    ASSERT_TRUE(recordtest::exec(u"CREATE TRIGGER refuse_balance BEFORE UPDATE OF 현재미수금 ON 고객 "
                                 u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    boxes.expect(u"MsgError"_s, u"refused"_s);
    typeInto(Quantity, 1, u"5"_s);
    EXPECT_EQ(boxes.boxes().size(), 2) << "once";
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, code).toDouble(), 2);
    EXPECT_DOUBLE_EQ(stock(shampoo), 12);
    EXPECT_EQ(list()->GetText(Quantity, 1), u"2"_s);
    EXPECT_EQ(list()->GetFloat(Amount, 1), 400);
    ASSERT_TRUE(recordtest::exec(u"DROP TRIGGER refuse_balance"_s));
    expectTotals();
}

TEST_F(PurchaseWindow, DeleteAsksAndTakesBackTheLine)
{
    MsgResponder boxes;
    const int first = ledgertest::AddPurchaseLine(hanbit, shampoo, 3, 200);
    const int second = ledgertest::AddPurchaseLine(nuri, 0, 2, 100);
    open();
    ASSERT_EQ(entryRow(), 3);

    // The entry row: nothing to delete.
    list()->SetActiveCell(ClientName, entryRow());
    list()->setFocus();
    boxes.expect(u"MsgInfo"_s, u"삭제할 매입자료를 선택하세요."_s);
    press(Qt::Key_F4);

    list()->SetActiveCell(Quantity, 1);
    list()->setFocus();
    boxes.expect(u"MsgYesNo"_s, u"선택된 매입자료를 정말로 삭제 하시겠습니까?"_s, vbNo);
    press(Qt::Key_F4);
    EXPECT_EQ(count(u"매입"_s), 2);
    EXPECT_EQ(list()->GetOperationMode(), SpreadGrid::OperationMode::Normal);

    boxes.expect(u"MsgYesNo"_s, u"선택된 매입자료를 정말로 삭제 하시겠습니까?"_s, vbYes);
    press(Qt::Key_F4);
    EXPECT_EQ(count(u"매입"_s), 1);
    EXPECT_TRUE(stored(u"매입코드"_s, first).isNull());
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(1000));
    EXPECT_DOUBLE_EQ(stock(shampoo), 10);
    EXPECT_EQ(entryRow(), 2);
    EXPECT_EQ(codeAt(1), second);
    EXPECT_TRUE(boxes.floatMessages().contains(u"자료를 삭제하였습니다."_s));
    SettleEvents();
    EXPECT_EQ(bar()->GetFloat(Amount, 1), 200);
    EXPECT_EQ(boxes.pending(), 0);
    expectTotals();
}

// After the last line is deleted the cursor stands on the entry row, which
// has no supplier: the bar shows the deleted line's supplier as stored now,
// never the figure from before the delete.
TEST_F(PurchaseWindow, DeletingTheLastLineShowsItsSuppliersStoredBalance)
{
    MsgResponder boxes;
    ledgertest::AddPurchaseLine(hanbit, shampoo, 4, 200);
    open();
    ASSERT_EQ(entryRow(), 2);
    list()->setFocus();
    press(Qt::Key_Up);
    ASSERT_EQ(list()->ActiveRow(), 1);
    ASSERT_EQ(balanceCell(), u"[한빛상사]의 최종잔액: 1,800"_s);

    boxes.expect(u"MsgYesNo"_s, u"선택된 매입자료를 정말로 삭제 하시겠습니까?"_s, vbYes);
    press(Qt::Key_F4);
    ASSERT_EQ(count(u"매입"_s), 0);
    ASSERT_EQ(entryRow(), 1);
    EXPECT_EQ(balanceOf(hanbit), Money::fromWon(1000));
    EXPECT_EQ(balanceCell(), u"[한빛상사]의 최종잔액: 1,000"_s);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(PurchaseWindow, UpFromTheEntryRowAndDownIntoItOnlyThroughItsSupplier)
{
    MsgResponder boxes;
    ledgertest::AddPurchaseLine(hanbit, shampoo, 1, 200);
    ledgertest::AddPurchaseLine(nuri, rinse, 2, 150);
    open();
    const int entry = entryRow();
    ASSERT_EQ(entry, 3);

    // Up from column 9 and from column 7 of the entry row: the quantity of the last line.
    for (int col : {Discount, Quantity, ClientName}) {
        list()->SetActiveCell(col, entry);
        list()->setFocus();
        SettleEvents();
        press(Qt::Key_Up);
        EXPECT_EQ(list()->ActiveRow(), entry - 1) << col;
        EXPECT_EQ(list()->ActiveCol(), Quantity) << col;
    }
    EXPECT_EQ(balanceCell(), u"[누리유통]의 최종잔액: 300"_s);

    // Each row moved to shows its supplier's balance.
    press(Qt::Key_Up);
    EXPECT_EQ(list()->ActiveRow(), 1);
    EXPECT_EQ(balanceCell(), u"[한빛상사]의 최종잔액: 1,200"_s);
    press(Qt::Key_Down);
    EXPECT_EQ(balanceCell(), u"[누리유통]의 최종잔액: 300"_s);

    // Into the entry row at a column that waits for the supplier: said, and
    // the cursor in its supplier cell instead; the bar keeps the supplier it
    // showed.
    boxes.expect(u"MsgInfo"_s, u"상호명을 먼저 입력하세요."_s);
    press(Qt::Key_Down);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(list()->ActiveRow(), entry);
    EXPECT_EQ(list()->ActiveCol(), ClientName);
    EXPECT_EQ(balanceCell(), u"[누리유통]의 최종잔액: 300"_s);
    // The date comes before the supplier as it likes, from the row and from
    // the line above.
    press(Qt::Key_Left);
    EXPECT_EQ(list()->ActiveRow(), entry);
    EXPECT_EQ(list()->ActiveCol(), Date);
    press(Qt::Key_Up);
    EXPECT_EQ(list()->ActiveRow(), entry - 1);
    EXPECT_EQ(list()->ActiveCol(), Quantity);
    list()->SetActiveCell(Date, entry - 1);
    SettleEvents();
    press(Qt::Key_Down);
    EXPECT_EQ(list()->ActiveRow(), entry);
    EXPECT_EQ(list()->ActiveCol(), Date);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(PurchaseWindow, SupplierFilterEscAndTheTotalsBehindThePassword)
{
    MsgResponder boxes;
    ledgertest::AddPurchaseLine(hanbit, shampoo, 1, 200, u"2026-03-01"_s);
    ledgertest::AddPurchaseLine(nuri, rinse, 2, 150, u"2026-03-02"_s);
    ledgertest::AddPurchaseLine(hanbit, rinse, 1, 100, u"2026-02-01"_s);
    open();
    SetDateBoxText(window->findChild<SpreadGrid *>(u"spDate0"_s), u"2026-03-01"_s);
    press(Qt::Key_F5);
    EXPECT_EQ(entryRow(), 3);

    auto *client = Control<QComboBox>(window, u"cmbClient"_s);
    client->setFocus();
    client->setEditText(u"누리"_s);
    QTest::keyClick(client->lineEdit(), Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(client->currentText(), u"%1 누리유통"_s.arg(nuri, 2, 10, QChar(u'0')));
    EXPECT_EQ(entryRow(), 2);
    EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), nuri);

    boxes.expect(u"MsgBox"_s, u"[없는곳]거래처는 등록되어 있지 않습니다."_s);
    client->setEditText(u"없는곳"_s);
    QTest::keyClick(client->lineEdit(), Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(entryRow(), 2) << "no reload";

    // Esc empties the box and lists every supplier's lines again.
    client->setEditText(u"%1 누리유통"_s.arg(nuri, 2, 10, QChar(u'0')));
    press(Qt::Key_Escape);
    EXPECT_TRUE(client->currentText().isEmpty());
    EXPECT_EQ(entryRow(), 3);

    // Showing the bar again asks for the administrator password.
    g_sAdminPWD = MakePasswordRecord(u"1234"_s, true);
    auto *showTotal = Control<QCheckBox>(window, u"chkShowTotal"_s);
    showTotal->click();
    EXPECT_FALSE(bar()->isVisible());
    boxes.expect(u"MsgInfo"_s, u"암호가 정확하지 않습니다."_s);
    OnNextModal([](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>(u"txtPWD"_s);
        box->setText(u"9999"_s);
        QTest::keyClick(box, Qt::Key_Return);
        qobject_cast<QDialog *>(w)->reject();
    });
    showTotal->click();
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(showTotal->isChecked());
    OnNextModal([](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>(u"txtPWD"_s);
        box->setText(u"1234"_s);
        QTest::keyClick(box, Qt::Key_Return);
    });
    showTotal->click();
    EXPECT_TRUE(bar()->isVisible());
    g_sAdminPWD.clear();
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(PurchaseWindow, PaymentButtonOpensThePaymentDialogForTheLinesSupplier)
{
    MsgResponder boxes;
    ledgertest::AddPurchaseLine(hanbit, shampoo, 1, 200);
    open();
    list()->SetActiveCell(Quantity, 1);
    list()->setFocus();
    SettleEvents();
    int shownClient = -1;
    OnNextModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), u"FrmPaySub"_s);
        auto *list = dialog->findChild<QPushButton *>(u"btnList"_s);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        shownClient = dialog->findChild<QComboBox *>(u"cmbClient"_s)->currentText().section(u' ', 0, 0).toInt();
        qobject_cast<QDialog *>(dialog)->reject();
    });
    press(Qt::Key_F6);
    EXPECT_EQ(shownClient, hanbit);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(PurchaseWindow, PrintCarriesTheCaptionAndThePeriod)
{
    LaunchRecorder launches;
    g_oPrint = CreateSpreadPrinter();
    ASSERT_TRUE(g_oPrint);
    g_oPrint->Init(g_sAppTitle);
    ledgertest::AddPurchaseLine(hanbit, shampoo, 3, 1500, u"2026-03-02"_s);
    open();
    SetDateBoxText(window->findChild<SpreadGrid *>(u"spDate0"_s), u"2026-03-01"_s);
    press(Qt::Key_F5);
    msg.expect(u"MsgInfo"_s, u"인쇄할 프린터가 없어 PDF 파일로 저장했습니다."_s);
    press(Qt::Key_F8);
    const QString pdf = g_oPrint->lastOutputFile();
    ASSERT_TRUE(pdf.startsWith(folder->file(u"RPT/매입등록_"_s))) << pdf.toStdString();
    EXPECT_EQ(msg.pending(), 0);
    const QString pdftotext = SystemProgram(u"pdftotext"_s);
    ASSERT_FALSE(pdftotext.isEmpty());
    QString text = RunForOutput(pdftotext, {pdf, u"-"_s});
    text.replace(QChar(0x0001), u' ');
    EXPECT_TRUE(text.contains(u"매입등록"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"( 거래기간: 2026-03-01 - 2026-03-15 )"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"한빛상사"_s));
    EXPECT_TRUE(text.contains(u"4,500"_s));

    // F7 exports the grid after asking; No writes nothing.
    MsgResponder boxes;
    boxes.expect(u"MsgYesNo"_s, u"엑셀로 자료를 내보내기 하시겠습니까?"_s, vbNo);
    press(Qt::Key_F7);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_TRUE(QDir(folder->file(u"ExpExcel"_s)).entryList({u"Exp*.XLS"_s}, QDir::Files).isEmpty());
}

TEST_F(PurchaseWindow, TheMainMenuItemOpensOneModelessWindow)
{
    QPointer<FrmMain> main = FrmMain::instance();
    main->show();
    SettleEvents();
    QAction *item = main->menuItem(u"mnuBasic_Purchase"_s);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    SettleEvents();
    QList<frmPurchase *> open = main->findChildren<frmPurchase *>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open[0]->isVisible());
    EXPECT_FALSE(open[0]->isModal());
    EXPECT_TRUE(WaitFor([&] { return open[0]->spList()->MaxRows() >= 1; }));
    EXPECT_EQ(recordtest::scalar(u"SELECT 폼설명 FROM 보안설정 WHERE 폼이름 = 'frmPurchase'"_s).toString(),
              u"매입등록"_s);
    item->trigger();
    SettleEvents();
    EXPECT_EQ(main->findChildren<frmPurchase *>().size(), 1) << "shown again, not a second one";
    delete main.data();
}

TEST_F(PurchaseWindow, SupplierFilterLooksUpATypedNameWhenTheFocusLeavesWithoutReloading)
{
    MsgResponder boxes;
    recordtest::insertParty(u"한빛유통"_s, 1);   // "한빛" now names two suppliers
    ledgertest::AddPurchaseLine(hanbit, shampoo, 1, 200);
    ledgertest::AddPurchaseLine(nuri, rinse, 2, 150);
    open();
    ASSERT_EQ(entryRow(), 3);
    auto *client = Control<QComboBox>(window, u"cmbClient"_s);
    auto leaveWith = [&](const QString &typed) {
        // The picker's closing may have left no window active.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        client->setFocus();
        SettleEvents();
        client->setEditText(typed);
        list()->setFocus();
        SettleEvents();
    };
    auto focusInBox = [&] {
        QWidget *focus = FocusAfterQueue();
        return focus == client || focus == client->lineEdit();
    };

    // One supplier: the box shows it as code and name, the list stays.
    leaveWith(u"누리"_s);
    EXPECT_EQ(client->currentText(), u"%1 누리유통"_s.arg(nuri, 2, 10, QChar(u'0')));
    EXPECT_EQ(window->CurrentFilter().supplier, nuri);
    EXPECT_EQ(entryRow(), 3) << "leaving the box does not reload";
    EXPECT_FALSE(focusInBox());

    // Several, the picker closed without a choice: the text stays as typed.
    bool pickerShown = false;
    OnNextModal([&](QWidget *picker) {
        pickerShown = true;
        qobject_cast<QDialog *>(picker)->reject();
    });
    leaveWith(u"한빛"_s);
    EXPECT_TRUE(pickerShown);
    EXPECT_EQ(client->currentText(), u"한빛"_s);
    EXPECT_EQ(entryRow(), 3);
    EXPECT_FALSE(focusInBox());

    // None: told, and the focus goes back into the box.
    boxes.expect(u"MsgBox"_s, u"[없는곳]거래처는 등록되어 있지 않습니다."_s);
    leaveWith(u"없는곳"_s);
    EXPECT_TRUE(focusInBox());
    EXPECT_EQ(client->currentText(), u"없는곳"_s);
    EXPECT_EQ(entryRow(), 3);

    // A text in code-and-name form, or blank, is not looked up again.
    for (const QString &typed : {u"%1 한빛상사"_s.arg(hanbit, 2, 10, QChar(u'0')), u"   "_s}) {
        leaveWith(typed);
        EXPECT_EQ(client->currentText(), typed);
        EXPECT_FALSE(focusInBox()) << typed.toStdString();
    }
    EXPECT_EQ(entryRow(), 3);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(PurchaseWindow, DateButtonsStepOrPickAndChainButNeverReload)
{
    // Lines the day before and after today: a reload of the changed range
    // would show one of them.
    ledgertest::AddPurchaseLine(hanbit, shampoo, 1, 200, u"2026-03-14"_s);
    ledgertest::AddPurchaseLine(nuri, rinse, 1, 150, u"2026-03-16"_s);
    open();
    ASSERT_EQ(entryRow(), 1);
    SpreadGrid *dates[2] = {Control<SpreadGrid>(window, u"spDate0"_s), Control<SpreadGrid>(window, u"spDate1"_s)};
    auto *chain = Control<QAbstractButton>(window, u"chkChain"_s);

    enum Button { Up, Down, Calendar };
    struct Case {
        const char *label;
        bool chained;
        int box;
        Button button;
        QString from, to;
    };
    const Case cases[] = {
        {"up on the start date", false, 0, Up, u"2026-03-14"_s, u"2026-03-15"_s},
        {"down on the end date", false, 1, Down, u"2026-03-15"_s, u"2026-03-16"_s},
        {"down on the start date, chained", true, 0, Down, u"2026-03-16"_s, u"2026-03-16"_s},
        {"up on the end date, chained", true, 1, Up, u"2026-03-14"_s, u"2026-03-14"_s},
        {"calendar of the end date", false, 1, Calendar, u"2026-03-15"_s, u"2026-03-16"_s},
        {"calendar of the start date, chained", true, 0, Calendar, u"2026-03-16"_s, u"2026-03-16"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        chain->setChecked(false);
        SetDateBoxText(dates[0], u"2026-03-15"_s);
        SetDateBoxText(dates[1], u"2026-03-15"_s);
        chain->setChecked(c.chained);
        list()->setFocus();
        SettleEvents();
        const QString udName = u"udDateCng%1"_s.arg(c.box);
        switch (c.button) {
        case Up:
        case Down:
            Control<QWidget>(window, udName)
                ->findChild<QAbstractButton *>(c.button == Up ? u"up"_s : u"down"_s)
                ->click();
            break;
        case Calendar: {
            bool shown = false;
            // The day after the box's date.
            OnNextModal([&](QWidget *w) {
                shown = true;
                auto *view = w->findChild<QTableView *>();
                ASSERT_NE(view, nullptr);
                view->setFocus();
                QTest::keyClick(view, Qt::Key_Right);
                QTest::keyClick(view, Qt::Key_Return);
            });
            Control<QAbstractButton>(window, u"btnMonthView%1"_s.arg(c.box))->click();
            EXPECT_TRUE(shown);
            EXPECT_EQ(window->focusWidget(), dates[c.box]) << "the picked box takes the focus";
            break;
        }
        }
        SettleEvents();
        EXPECT_EQ(DateBoxText(dates[0]), c.from);
        EXPECT_EQ(DateBoxText(dates[1]), c.to);
        EXPECT_EQ(entryRow(), 1) << "a date change does not reload";
    }
    // The view button lists the new range.
    press(Qt::Key_F5);
    EXPECT_EQ(entryRow(), 2);
    EXPECT_EQ(list()->GetText(Date, 1), u"2026-03-16"_s);
}

TEST_F(PurchaseWindow, TheTotalBarKeepsTheListsColumnWidthsWhenDraggedAndWhenReopened)
{
    open();
    auto expectBarUnderList = [&](const char *when) {
        for (int col = 1; col <= DataCols; ++col)
            EXPECT_EQ(bar()->ColWidthPixels(col), list()->ColWidthPixels(col)) << when << ", column " << col;
    };
    expectBarUnderList("at load");

    const int before = list()->ColWidthPixels(ProductName);
    DragColumnEdge(list(), ProductName, 60);
    SettleEvents();
    const int widened = list()->ColWidthPixels(ProductName);
    ASSERT_GT(widened, before + 30);
    expectBarUnderList("after a drag");
    EXPECT_FALSE(ReadFormIni(u"frmPurchase"_s, u"spList_ColsWidth"_s, QString::number(ProductName), QString())
                     .isEmpty())
        << "the width is stored";

    // The next window takes the stored width, and its bar with it.
    window->close();
    delete window.data();
    open();
    EXPECT_EQ(list()->ColWidthPixels(ProductName), widened);
    expectBarUnderList("after reopening");
}

TEST_F(PurchaseWindow, EnterInTheEmptySupplierCellSearchesAmongTheSuppliersOnly)
{
    enum Expect { PickerClosed, TheOnlyOneTaken, RegistrationDeclined };
    struct Case {
        const char *label;
        QList<int> *makeCustomers;   // suppliers turned into customers first
        Expect expect;
    };
    QList<int> none, nuriOnly{nuri}, both{hanbit, nuri};
    const Case cases[] = {
        {"two suppliers: the picker", &none, PickerClosed},
        {"one supplier beside a customer: taken at once", &nuriOnly, TheOnlyOneTaken},
        {"customers only: the registration question", &both, RegistrationDeclined},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        MsgResponder boxes;
        for (int code : *c.makeCustomers)
            ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 고객구분 = 0 WHERE 고객코드 = ?"_s, {code}));
        const int lines = count(u"매입"_s);
        open();
        const int row = entryRow();
        bool pickerShown = false;
        if (c.expect == PickerClosed) {
            OnNextModal([&](QWidget *picker) {
                pickerShown = true;
                qobject_cast<QDialog *>(picker)->reject();
            });
        } else if (c.expect == RegistrationDeclined) {
            boxes.expect(u"MsgYesNo"_s, u"등록된 거래처이(가) 없습니다. \r\n거래처을 등록하시겠습니까?"_s, vbNo);
        }
        typeInto(ClientName, row, QString());
        if (c.expect == TheOnlyOneTaken) {
            ASSERT_EQ(count(u"매입"_s), lines + 1);
            EXPECT_EQ(list()->GetText(ClientCode, row).toInt(), hanbit);
            EXPECT_EQ(list()->GetText(ClientName, row), u"한빛상사"_s);
            EXPECT_EQ(stored(u"고객코드"_s, codeAt(row)).toInt(), hanbit);
            EXPECT_EQ(entryRow(), row + 1);
            EXPECT_EQ(balanceCell(), u"[한빛상사]의 최종잔액: 1,000"_s);
        } else {
            EXPECT_EQ(pickerShown, c.expect == PickerClosed);
            EXPECT_EQ(count(u"매입"_s), lines);
            EXPECT_TRUE(list()->GetText(ClientName, row).isEmpty());
            EXPECT_TRUE(list()->GetText(Code, row).isEmpty());
            EXPECT_EQ(entryRow(), row);
        }
        EXPECT_EQ(boxes.pending(), 0);
        expectTotals();
        window->close();
        delete window.data();
    }
}

// A quantity, price or discount whose amount leaves the range the money
// columns hold is refused before anything is written, with the overflow
// error; the cell gets its text back.
TEST_F(PurchaseWindow, FiguresPastTheMoneyRangeAreRefusedAndTheCellPutBack)
{
    MsgResponder boxes;
    const int code = ledgertest::AddPurchaseLine(hanbit, shampoo, 1, 15000);
    open();
    const struct {
        const char *name;
        int col;
        QString typed;
    } cases[] = {
        {"99,999,999,999 pieces at 15,000", Quantity, u"99999999999"_s},
        {"a unit price of 1e15", Price, u"1000000000000000"_s},
        // Past what the cell itself holds: told the same way.
        {"a unit price of sixteen digits", Price, u"9999999999999999"_s},
        {"a discount of thirteen digits", Discount, u"1000000000000"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = ledgertest::AllRows({u"고객"_s, u"상품"_s, u"매입"_s});
        const QString shown = list()->GetText(c.col, 1);
        boxes.expect(u"MsgError"_s, u"오류번호 : 6\r\n오류내용 : 오버플로"_s);
        typeInto(c.col, 1, c.typed);
        EXPECT_EQ(boxes.pending(), 0) << "the overflow is told";
        EXPECT_EQ(ledgertest::AllRows({u"고객"_s, u"상품"_s, u"매입"_s}).toStdString(), before.toStdString())
            << "nothing written";
        EXPECT_EQ(list()->GetText(c.col, 1), shown) << "the cell is put back";
    }
    EXPECT_EQ(storedTotal(code), Money::fromWon(15000));
    expectTotals();
}

// The largest line a purchase holds beside another line of the day: the
// bar's amount adds up past the money's range and shows no figure (never 0
// nor one wrapped round); the user is told once when it comes to show none,
// not at every change while it stays so, and again only after the bar held
// its figure once more.
TEST_F(PurchaseWindow, TheBarShowsNoTotalPastTheMoneyRangeAndTellsOnce)
{
    MsgResponder boxes;
    ledgertest::AddPurchaseLine(nuri, rinse, 1, 922337203685477.0);
    const int small = ledgertest::AddPurchaseLine(hanbit, shampoo, 1, 200);
    boxes.expect(u"MsgWarn"_s, SumPastRangeText());
    open();
    SettleEvents();
    EXPECT_EQ(boxes.pending(), 0) << "told when the list shows";
    EXPECT_EQ(boxes.boxes().size(), 1);
    int row = 0;
    for (int r = 1; r < entryRow(); ++r)
        row = codeAt(r) == small ? r : row;
    ASSERT_GT(row, 0);
    const auto amount = [this] { return std::pair{bar()->GetText(Amount, 1), bar()->CellText(Amount, 1)}; };
    EXPECT_EQ(amount(), (std::pair{QString(), QString()}));
    EXPECT_EQ(bar()->GetText(Quantity, 1), u"2"_s) << "the quantities are held";

    // Past the range still: nothing more to tell.
    typeInto(Quantity, row, u"2"_s);
    SettleEvents();
    EXPECT_EQ(amount(), (std::pair{QString(), QString()}));
    EXPECT_EQ(boxes.boxes().size(), 1);

    // Held again: the figure, no box.
    typeInto(Price, row, u"0"_s);
    SettleEvents();
    EXPECT_EQ(amount(), (std::pair{u"922337203685477"_s, u"922,337,203,685,477"_s}));
    EXPECT_EQ(boxes.boxes().size(), 1);

    // Past it once more: told once more.
    boxes.expect(u"MsgWarn"_s, SumPastRangeText());
    typeInto(Price, row, u"100"_s);
    SettleEvents();
    EXPECT_EQ(amount(), (std::pair{QString(), QString()}));
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.boxes().size(), 2);
}

// A supplier's or a product's name longer than the registration dialog's
// name box holds: before the dialog takes any input its box's message
// tells that the name (and a supplier's short name, its copy) is cut, and
// the dialog shows and stores the cut name.
TEST_F(PurchaseWindow, ANameTooLongForTheDialogIsCutOnlyWithTheMessage)
{
    MsgResponder boxes;
    open();
    const QString typed = u"Grand Salon Premium Members Club Card Holder K"_s;   // 46 letters
    const struct {
        const char *name;
        int col;
        QString question;
        QString table;
        QString nameColumn;
        QList<int> limits;   // the name's box, then a short name's
    } cases[] = {
        {"a supplier", ClientName, u"[%1]에 해당되는 자료를 찾을 수 없습니다.\r\n[%1] 거래처을 등록하시겠습니까?"_s, u"고객"_s,
         u"고객명"_s, {40, 20}},
        {"a product", ProductName, u"[%1] 상품을 등록하시겠습니까?"_s, u"상품"_s, u"상품명"_s, {40}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.expect(u"MsgYesNo"_s, c.question.arg(typed), vbYes);
        for (int limit : c.limits)
            boxes.expect(u"MsgInfo"_s, u"현재입력된 길이는 46이며,\r\n최대입력 길이는 %1입니다."_s.arg(limit));
        QString shown;
        SaveNextDialogNotingFocusedText(&shown);
        typeInto(c.col, 1, typed);
        EXPECT_EQ(boxes.pending(), 0) << "the cut is told";
        EXPECT_EQ(shown, typed.left(40)) << "told and cut before the dialog takes input";
        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM "_s + c.table + u" WHERE "_s + c.nameColumn + u" = ?"_s,
                                     {typed.left(40)})
                      .toInt(),
                  1);
        EXPECT_EQ(list()->GetText(c.col, 1), typed.left(40));
    }
    expectTotals();
}
