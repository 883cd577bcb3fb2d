// The sales grid's cell entry, driven through keys like a user at the
// counter; after every step the customers' balances and points and the
// products' stock must still be what the stored lines and receipts give.

#include "tests/counter/CounterFixture.h"

#include "counter/SalesCellEntry.h"
#include "counter/SalesTotals.h"
#include "app/MessagingLinks.h"
#include "masterdata/MasterDataWindows.h"
#include "records/CProduct.h"
#include "records/ProductPicks.h"
#include "records/CReceive.h"
#include "records/ProgramOptions.h"
#include "records/modString.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/MsgResponder.h"
#include "screenkit/HCText.h"
#include "transactions/FrmRcvSub.h"
#include "transactions/TransactionWindows.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class CellEntry : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        RegisterMasterDataWindows();
        shampoo = product(11, u"샴푸"_s, 15000, 5);
        rinse = product(12, u"린스"_s, 8000, 3);
        g_lDefaultCursor = 0;
        g_lPointMode = 0;
        g_lDCInputMode = 0;
        g_dPointPercent = 0;
    }

    void TearDown() override
    {
        g_lDefaultCursor = 0;
        g_lPointMode = 0;
        g_lDCInputMode = 0;
        g_dPointPercent = 0;
        CounterTest::TearDown();
    }

    QVariant stored(const QString &column, int saleCode)
    {
        return recordtest::scalar(u"SELECT "_s + column + u" FROM 매출 WHERE 매출코드 = ?"_s, {saleCode});
    }
    int lines() { return recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s, {}).toInt(); }
    int entryRow() const { return list()->MaxRows(); }
    int saleAt(int row) const { return list()->GetText(SaleCode, row).toInt(); }
    // The row that shows a stored line; 0 when none does. Rows move as lines
    // go and "[소 계]" rows come and go, so a test finds its line by code.
    int rowOf(int saleCode) const
    {
        for (int row = 1; row < entryRow(); ++row)
            if (saleAt(row) == saleCode)
                return row;
        return 0;
    }
    // The cursor onto a line as the user gets there: Up from the entry row,
    // into the quantity cell (the panel then shows the line's customer).
    void upTo(int saleCode)
    {
        list()->SetActiveCell(ClientName, entryRow());
        list()->setFocus();
        SettleEvents();
        for (int row = entryRow(); row > rowOf(saleCode) && row > 1; --row)
            key(Qt::Key_Up);
    }
    int receipts() { return recordtest::scalar(u"SELECT COUNT(*) FROM 수금"_s, {}).toInt(); }
    QVariant receiptColumn(const QString &column, int code)
    {
        return recordtest::scalar(u"SELECT "_s + column + u" FROM 수금 WHERE 수금코드 = ?"_s, {code});
    }
    QString panel(const QString &name) const { return main->findChild<QLabel *>(name)->text(); }

    void expectTotalsHold() { EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain)); }

    int shampoo = 0, rinse = 0;
};

} // namespace

TEST_F(CellEntry, CustomerProductQuantityWithPostings)
{
    MsgResponder boxes;
    open();
    ASSERT_EQ(entryRow(), 1);

    // A customer in the entry row stores a line at once, with nothing to post.
    typeInto(ClientName, 1, u"김민지"_s);
    ASSERT_EQ(lines(), 1);
    const int first = saleAt(1);
    EXPECT_GT(first, 0);
    EXPECT_EQ(entryRow(), 2);
    EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), kim);
    EXPECT_EQ(list()->GetText(SaleTime, 1), u"10:30"_s);
    EXPECT_EQ(stored(u"상품코드"_s, first).toInt(), 0);
    EXPECT_EQ(panel(u"pnlName0"_s), u"김민지"_s);
    EXPECT_EQ(balance(kim), Money());
    expectTotalsHold();

    // A product on the stored line: quantity 1, price, amount, points.
    typeInto(ProductName, 1, u"샴푸"_s);
    EXPECT_EQ(stored(u"상품코드"_s, first).toInt(), shampoo);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, first).toDouble(), 1);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, first)), Money::fromWon(15000));
    EXPECT_EQ(stored(u"포인트"_s, first).toInt(), 5);
    EXPECT_EQ(list()->GetText(Total, 1), u"15000"_s);
    EXPECT_EQ(list()->GetText(Point, 1), u"5"_s);
    EXPECT_EQ(balance(kim), Money::fromWon(15000));
    EXPECT_EQ(points(kim), 5);
    EXPECT_DOUBLE_EQ(stock(shampoo), 9);
    EXPECT_EQ(panel(u"pnlBalance"_s), u"15,000 "_s);
    // The default cursor (0): the product cell of the entry row.
    EXPECT_EQ(list()->ActiveRow(), entryRow());
    EXPECT_EQ(list()->ActiveCol(), ProductName);
    expectTotalsHold();

    // The quantity: amount and points follow (points x quantity).
    typeInto(Quantity, 1, u"3"_s);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, first)), Money::fromWon(45000));
    EXPECT_EQ(stored(u"포인트"_s, first).toInt(), 15);
    EXPECT_DOUBLE_EQ(stock(shampoo), 7);
    EXPECT_EQ(balance(kim), Money::fromWon(45000));
    // Enter after a quantity goes to the sale category.
    EXPECT_EQ(list()->ActiveCol(), SaleType);
    expectTotalsHold();

    // A product in the entry row takes the customer of the line above.
    typeInto(ProductName, entryRow(), u"린스"_s);
    ASSERT_EQ(lines(), 2);
    const int second = saleAt(2);
    EXPECT_EQ(stored(u"고객코드"_s, second).toInt(), kim);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, second)), Money::fromWon(8000));
    EXPECT_EQ(balance(kim), Money::fromWon(53000));
    EXPECT_DOUBLE_EQ(stock(rinse), 9);
    expectTotalsHold();
    expectTotalsMatchStoredLines();

    // A product change resets the quantity to 1.
    typeInto(Quantity, 1, u"5"_s);
    typeInto(ProductName, 1, u"린스"_s);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, first).toDouble(), 1);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, first)), Money::fromWon(8000));
    EXPECT_DOUBLE_EQ(stock(shampoo), 10);
    EXPECT_DOUBLE_EQ(stock(rinse), 8);
    expectTotalsHold();
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(CellEntry, ProductBeforeACustomerIsRefused)
{
    MsgResponder boxes;
    open();
    boxes.expect(u"MsgInfo"_s, u"고객명을 먼저 입력하세요."_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(list()->GetText(ProductName, 1), QString());
    EXPECT_EQ(list()->GetText(ProductCode, 1), QString()) << "no code left on screen that is not stored";
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(list()->ActiveCol(), ClientName) << "the cursor waits in the customer cell";
    EXPECT_EQ(list()->ActiveRow(), 1);
    expectTotalsHold();
}

// A name in the entry row that no look-up resolved (written there by
// anything but an accepted entry) is the row's customer: a product typed
// next never goes to the customer of the line above.
TEST_F(CellEntry, AProductWaitsForTheNameItsOwnRowShows)
{
    MsgResponder boxes;
    line(u"2026-03-15"_s, u"09:00"_s, kim, 12000);
    open();
    const int entry = list()->MaxRows();
    ASSERT_GT(entry, 1);
    const Money kimBefore = balance(kim);
    list()->SetText(ClientName, entry, u"박서연"_s);
    boxes.expect(u"MsgInfo"_s, u"고객명을 먼저 입력하세요."_s);
    typeInto(ProductName, entry, u"커트"_s);
    EXPECT_EQ(lines(), 1) << "no line under the customer above";
    EXPECT_EQ(balance(kim), kimBefore);
    EXPECT_EQ(list()->GetText(ProductName, entry), QString());
    EXPECT_EQ(list()->ActiveCol(), ClientName);
    EXPECT_EQ(list()->ActiveRow(), entry);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(CellEntry, UnknownCustomerRegisteredOnTheSpotOrNot)
{
    MsgResponder boxes;
    open();
    // No: the cell gets its old text back, nothing stored.
    boxes.expect(u"MsgYesNo"_s, u"[최유나] 고객을 등록하시겠습니까?"_s, vbNo);
    typeInto(ClientName, 1, u"최유나"_s);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(list()->GetText(ClientName, 1), QString());

    // Yes: the customer dialog opens with the name; saved, the line is stored for it.
    boxes.expect(u"MsgYesNo"_s, u"[최유나] 고객을 등록하시겠습니까?"_s, vbYes);
    OnNextModal([](QWidget *dialog) {
        auto *save = dialog->findChild<QPushButton *>(u"btnSave"_s);
        ASSERT_NE(save, nullptr);
        save->click();
    });
    typeInto(ClientName, 1, u"최유나"_s);
    ASSERT_EQ(lines(), 1);
    const int code = list()->GetText(ClientCode, 1).toInt();
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), u"최유나"_s);
    EXPECT_EQ(stored(u"고객코드"_s, saleAt(1)).toInt(), code);
    expectTotalsHold();
}

// An unknown product registered on the spot goes into the line as a picked
// product does, with its price and points: typed into the entry row below a
// customer's line (a new line of that customer) and into a stored line's
// product cell.
TEST_F(CellEntry, UnknownProductRegisteredOnTheSpotIsSoldWithItsPriceAndPoints)
{
    MsgResponder boxes;
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    ASSERT_EQ(lines(), 1);
    struct Case {
        const char *where;
        bool entryRow;
        QString name;
        QString price;
        int points;
    };
    const Case cases[] = {
        {"the entry row below the customer's line", true, u"헤어팩"_s, u"20000"_s, 7},
        {"the product cell of a stored line", false, u"두피앰플"_s, u"35000"_s, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const int row = c.entryRow ? entryRow() : 1;
        boxes.expect(u"MsgYesNo"_s, u"["_s + c.name + u"] 상품을 등록하시겠습니까?"_s, vbYes);
        OnNextModal([&c](QWidget *dialog) {
            auto *price = dialog->findChild<HCText *>(u"HCTxtPrice0"_s);
            auto *point = dialog->findChild<HCText *>(u"HCtxtPoint"_s);
            ASSERT_NE(price, nullptr);
            ASSERT_NE(point, nullptr);
            price->setText(c.price);
            point->setText(QString::number(c.points));
            QTest::keyClick(KeyTarget(dialog), Qt::Key_F2);
        });
        typeInto(ProductName, row, c.name);
        EXPECT_EQ(boxes.pending(), 0);
        const int code =
            recordtest::scalar(u"SELECT 상품코드 FROM 상품 WHERE 상품명 = ?"_s, {c.name}).toInt();
        ASSERT_GT(code, 0) << "the product is saved";
        const int sale = saleAt(row);
        ASSERT_GT(sale, 0);
        const qint64 won = c.price.toLongLong();
        EXPECT_EQ(stored(u"고객코드"_s, sale).toInt(), kim);
        EXPECT_EQ(stored(u"상품코드"_s, sale).toInt(), code);
        EXPECT_DOUBLE_EQ(stored(u"수량"_s, sale).toDouble(), 1);
        EXPECT_DOUBLE_EQ(stored(u"단가"_s, sale).toDouble(), double(won));
        EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, sale)), Money::fromWon(won));
        EXPECT_EQ(stored(u"포인트"_s, sale).toInt(), c.points);
        // The grid shows the stored line.
        EXPECT_EQ(list()->GetText(ClientCode, row).toInt(), kim);
        EXPECT_EQ(list()->GetText(ClientName, row), u"김민지"_s);
        EXPECT_EQ(list()->GetText(ProductCode, row).toInt(), code);
        EXPECT_EQ(list()->GetText(ProductName, row), c.name);
        EXPECT_EQ(list()->GetFloat(Quantity, row), 1);
        EXPECT_EQ(list()->GetFloat(Price, row), double(won));
        EXPECT_EQ(list()->GetText(Total, row), c.price);
        EXPECT_EQ(list()->GetText(Point, row).toInt(), c.points);
        expectTotalsHold();
    }
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(balance(kim), Money::fromWon(55000));
    EXPECT_EQ(points(kim), 11);
}

TEST_F(CellEntry, TwoMatchesThroughThePickerAndEsc)
{
    MsgResponder boxes;
    recordtest::insertParty(u"김민수"_s);
    open();
    OnNextModal([](QWidget *picker) { QTest::keyClick(KeyTarget(picker), Qt::Key_Escape); });
    typeInto(ClientName, 1, u"김민"_s);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(list()->GetText(ClientName, 1), QString());
    EXPECT_EQ(list()->GetText(ClientCode, 1), QString());
    expectTotalsHold();
}

TEST_F(CellEntry, PercentDiscountAndPercentPoints)
{
    MsgResponder boxes;
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    const int code = saleAt(1);
    g_lDCInputMode = 1;
    g_lPointMode = 1;
    g_dPointPercent = 5;
    typeInto(Quantity, 1, u"3"_s);          // 45,000, 5 %: 2,250 points
    EXPECT_EQ(stored(u"포인트"_s, code).toInt(), 2250);
    typeInto(Discount, 1, u"10"_s);         // 10 % of 45,000
    EXPECT_EQ(Money::fromVariant(stored(u"할인금액"_s, code)), Money::fromWon(4500));
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, code)), Money::fromWon(40500));
    EXPECT_EQ(stored(u"포인트"_s, code).toInt(), 2025);
    expectTotalsHold();
    // 12,345 at 5 %: 617.25 -> 617; 12,350 at 5 %: 617.5 -> 618 (even); 12,330: 616.5 -> 616.
    for (const auto &[price, expected] : {std::pair{u"12345"_s, 617}, {u"12350"_s, 618}, {u"12330"_s, 616}}) {
        typeInto(Discount, 1, u"0"_s);
        typeInto(Quantity, 1, u"1"_s);
        typeInto(Price, 1, price);
        EXPECT_EQ(stored(u"포인트"_s, code).toInt(), expected) << price.toStdString();
        expectTotalsHold();
    }
}

TEST_F(CellEntry, DecimalQuantityRoundsTheTotalHalfAwayFromZero)
{
    MsgResponder boxes;
    const short decimals = g_iQtyDecPlaces;
    g_iQtyDecPlaces = 2;
    open();
    g_iQtyDecPlaces = decimals;
    typeInto(ClientName, 1, u"김민지"_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    const int code = saleAt(1);
    typeInto(Price, 1, u"333"_s);
    typeInto(Quantity, 1, u"1.5"_s);        // 499.5 -> 500
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, code)), Money::fromWon(500));
    EXPECT_DOUBLE_EQ(stock(shampoo), 8.5);
    expectTotalsHold();
}

TEST_F(CellEntry, TimeFormsAndTheTimeCarriedAlongTheOrder)
{
    MsgResponder boxes;
    const int a = line(u"2026-03-15"_s, u"10:00"_s, kim, 1000);
    const int b = line(u"2026-03-15"_s, u"10:05"_s, kim, 1000);
    const int c = line(u"2026-03-15"_s, u"10:20"_s, kim, 1000);
    open();
    ASSERT_EQ(saleAt(1), a);
    typeInto(SaleTime, 1, u"1030"_s);
    EXPECT_EQ(stored(u"접수시간"_s, a).toString(), u"10:30"_s);
    EXPECT_EQ(stored(u"접수시간"_s, b).toString(), u"10:30"_s) << "within ten minutes of 10:00";
    EXPECT_EQ(stored(u"접수시간"_s, c).toString(), u"10:20"_s);

    typeInto(SaleTime, 1, u"930"_s);         // three characters: refused without a message
    EXPECT_EQ(stored(u"접수시간"_s, a).toString(), u"10:30"_s);
    EXPECT_EQ(list()->GetText(SaleTime, 1), u"10:30"_s);
    typeInto(SaleTime, 1, u"9"_s);
    EXPECT_EQ(stored(u"접수시간"_s, a).toString(), u"09:00"_s);

    boxes.expect(u"MsgYesNo"_s, u"현재시간을 자동으로 입력하시겠습니까?"_s, vbYes);
    list()->SetActiveCell(SaleTime, 3);
    list()->setFocus();
    SettleEvents();
    QTest::keyClick(FocusAfterQueue(), Qt::Key_Delete);
    QTest::keyClick(FocusAfterQueue(), Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(stored(u"접수시간"_s, c).toString(), u"10:30"_s);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(CellEntry, MultiSelectOfThreeProductsWithQuantities)
{
    MsgResponder boxes;
    product(13, u"트리트먼트"_s, 20000, 2);
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    // The picker's result, as it hands it over: the first product is taken
    // now, the others are queued.
    SalesWindowState &st = main->state();
    st.m_sProductQueue = QString(QChar(0)) + u"12"_s + QChar(0) + u"린스"_s + QChar(0) + u"1.5"_s + QChar(0)
                         + u"13"_s + QChar(0) + u"트리트먼트"_s + QChar(0) + u"1"_s;
    int code = 0;
    QString name;
    st.m_sProductQueue.remove(0, 1);
    main->cellEntry()->PopQueuedProduct(code, name);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(name, u"린스"_s);
    EXPECT_DOUBLE_EQ(st.m_dPickedQty, 1.5);
    main->cellEntry()->PopQueuedProduct(code, name);
    EXPECT_EQ(code, 13);
    EXPECT_TRUE(st.m_sProductQueue.isEmpty());
    expectTotalsHold();
}

TEST_F(CellEntry, DeleteWithAndWithoutAnswer)
{
    MsgResponder boxes;
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    list()->SetActiveCell(ProductName, 1);
    boxes.expect(u"MsgYesNo"_s, u"정말로 삭제"_s, vbNo);
    main->DeleteSale();
    EXPECT_EQ(lines(), 1);
    boxes.expect(u"MsgYesNo"_s, u"정말로 삭제"_s, vbYes);
    main->DeleteSale();
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(balance(kim), Money());
    EXPECT_DOUBLE_EQ(stock(shampoo), 10);
    expectTotalsHold();
    boxes.expect(u"MsgInfo"_s, u"삭제할 매출자료를 선택하세요."_s);
    list()->SetActiveCell(ProductName, entryRow());
    main->DeleteSale();
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(CellEntry, CallerNumberIntoTheEmptyCustomerCell)
{
    MsgResponder boxes;
    open();
    // The number runs through the customer cell's own logic: unknown, the
    // registration question names it; declined, the cell is empty again.
    boxes.expect(u"MsgYesNo"_s, u"[010-1234-5678] 고객을 등록하시겠습니까?"_s, vbNo);
    list()->SetActiveCell(ClientName, entryRow());
    EXPECT_TRUE(main->cellEntry()->EnterCallerNumber(u"010-1234-5678"_s));
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(list()->GetText(ClientName, 1), QString());
    // A known name is taken and starts the line.
    EXPECT_TRUE(main->cellEntry()->EnterCallerNumber(u"이수진"_s));
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), lee);
    // Not into a cell that holds a name.
    list()->SetActiveCell(ClientName, entryRow());
    list()->SetText(ClientName, entryRow(), u"박"_s);
    EXPECT_FALSE(main->cellEntry()->EnterCallerNumber(u"010"_s));
    EXPECT_EQ(boxes.pending(), 0);
    expectTotalsHold();
}

namespace {

// The product picker of a multi-select pick: whatever is typed, these.
class PickList : public QDialog, public IPicker, public IFilteredPicker
{
public:
    explicit PickList(QWidget *parent) : QDialog(parent) {}
    int FindRecords(const QString &) override { return 1; }
    int ResultCode() const override { return 11; }
    QString ResultName() const override
    {
        return FormatProductPicks({{11, u"샴푸"_s, u"2"_s}, {12, u"린스"_s, u"1.5"_s}, {13, u"트리트먼트"_s, u"1"_s}});
    }
    void setCFilter(short filter) override { multi = filter == 1; }
    static inline bool multi = false;
};

} // namespace

TEST_F(CellEntry, MultiSelectPickMakesOneLinePerProductInOneStep)
{
    MsgResponder boxes;
    product(13, u"트리트먼트"_s, 20000, 2);
    const short decimals = g_iQtyDecPlaces;
    g_iQtyDecPlaces = 2;
    open();
    g_iQtyDecPlaces = decimals;
    typeInto(ClientName, 1, u"김민지"_s);
    SetPickerFactory(PickerKind::Product, [](QWidget *parent) -> QDialog * { return new PickList(parent); });
    typeInto(ProductName, 1, u"아무거나"_s);
    EXPECT_TRUE(PickList::multi) << "the grid asks for multi-select";
    ASSERT_EQ(lines(), 3);
    const QStringList quantities{list()->GetText(Quantity, 1), list()->GetText(Quantity, 2), list()->GetText(Quantity, 3)};
    EXPECT_EQ(quantities, (QStringList{u"2"_s, u"1.5"_s, u"1"_s}));
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(stored(u"고객코드"_s, saleAt(row)).toInt(), kim);
        EXPECT_EQ(stored(u"접수시간"_s, saleAt(row)).toString(), u"10:30"_s);
    }
    EXPECT_EQ(list()->GetText(SaleDate, 4), u"[소 계]"_s);
    EXPECT_EQ(balance(kim), Money::fromWon(30000 + 12000 + 20000));
    EXPECT_DOUBLE_EQ(stock(11), 8);
    EXPECT_DOUBLE_EQ(stock(12), 8.5);
    EXPECT_DOUBLE_EQ(stock(13), 9);
    expectTotalsHold();
    expectTotalsMatchStoredLines();
}

// A product typed onto a stored line that holds its customer alone (made
// as the customer was typed, listed again) in the middle of his order: the
// order's "[소 계]" row and the totals row's order subtotal take the
// quantity, amount and points the product gave the line - one product, and
// a multi-select pick whose further products make lines of their own below
// (their own order, closed by their own "[소 계]" row; the edited order keeps
// one).
TEST_F(CellEntry, AProductOnACustomerOnlyLineRedoesItsOrdersSubtotal)
{
    MsgResponder boxes;
    product(13, u"트리트먼트"_s, 20000, 2);
    const struct {
        const char *what;
        int customer;
        QString time;
        bool picks;
        QStringList subtotal;   // quantity, amount, points of the edited order's "[소 계]"
        QString orderSubtotal;
        int linesBelow;         // lines the pick added below the list
    } cases[] = {
        {"one product", kim, u"09"_s, false, {u"3"_s, u"55000"_s, u"45"_s}, u"[주문소계: 55,000]"_s, 0},
        {"a multi-select pick", lee, u"10"_s, true, {u"4"_s, u"70000"_s, u"45"_s}, u"[주문소계: 70,000]"_s, 2},
    };
    // Each customer's order: two lines of 20,000 (20 points each) and the
    // line with his name alone.
    QList<int> bare;
    for (const auto &c : cases) {
        ASSERT_GT(line(u"2026-03-15"_s, c.time + u":00"_s, c.customer, 20000, 1, 0, 20), 0);
        ASSERT_GT(line(u"2026-03-15"_s, c.time + u":10"_s, c.customer, 20000, 1, 0, 20), 0);
        bare << line(u"2026-03-15"_s, c.time + u":20"_s, c.customer, 0, 0, 0, 0, 0);
        ASSERT_GT(bare.last(), 0);
    }
    open();
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.what);
        const int row = rowOf(bare[i]);
        ASSERT_GT(row, 2);
        const int below = row + 1;
        const auto subtotalRow = [&] {
            return QStringList{list()->GetText(Quantity, below), list()->GetText(Total, below),
                               list()->GetText(Point, below)};
        };
        ASSERT_EQ(list()->GetText(SaleDate, below), kSubTotalLabel);
        ASSERT_EQ(subtotalRow(), (QStringList{u"2"_s, u"40000"_s, u"40"_s}));
        const int rowsBefore = entryRow();

        if (c.picks)
            SetPickerFactory(PickerKind::Product, [](QWidget *parent) -> QDialog * { return new PickList(parent); });
        typeInto(ProductName, row, c.picks ? u"아무거나"_s : u"샴푸"_s);
        ASSERT_EQ(stored(u"상품코드"_s, bare[i]).toInt(), shampoo);

        EXPECT_EQ(list()->GetText(SaleDate, below), kSubTotalLabel);
        EXPECT_EQ(subtotalRow(), c.subtotal);
        EXPECT_EQ(total()->GetText(ProductName, 1), c.orderSubtotal);
        // No second "[소 계]" for the order; the pick's own lines below the
        // list, closed by their own.
        EXPECT_NE(list()->GetText(SaleDate, below + 1), kSubTotalLabel) << "a second [소 계] row";
        EXPECT_EQ(entryRow(), rowsBefore + c.linesBelow + (c.linesBelow >= 2 ? 1 : 0));
        if (c.linesBelow >= 2) {
            EXPECT_EQ(list()->GetText(SaleDate, entryRow() - 1), kSubTotalLabel);
        }
        expectTotalsHold();
        expectTotalsMatchStoredLines();
    }
}

TEST_F(CellEntry, RefusedCustomerSaveRestoresEveryCell)
{
    MsgResponder boxes;
    recordtest::exec(u"UPDATE 고객 SET 전화번호1 = '02-111', 주소일반 = '서울' WHERE 고객코드 = ?"_s, {kim});
    recordtest::exec(u"UPDATE 고객 SET 전화번호1 = '02-222', 주소일반 = '부산' WHERE 고객코드 = ?"_s, {lee});
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    ASSERT_EQ(lines(), 1);
    const QStringList before{list()->GetText(ClientCode, 1), list()->GetText(ClientName, 1),
                             list()->GetText(Address, 1), list()->GetText(Tel1, 1)};
    EXPECT_EQ(before.at(3), u"02-111"_s);
    // The database refuses the new customer of the line.
    ASSERT_TRUE(recordtest::exec(u"CREATE TRIGGER refuse_customer BEFORE UPDATE OF 고객코드 ON 매출 "
                                 u"WHEN NEW.고객코드 = "_s + QString::number(lee)
                                 + u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    boxes.expect(u"MsgError"_s, u"refused"_s);
    typeInto(ClientName, 1, u"이수진"_s);
    EXPECT_EQ(boxes.pending(), 0) << "the refusal is told";
    EXPECT_EQ(boxes.boxes().size(), 1) << "once";
    EXPECT_EQ(stored(u"고객코드"_s, saleAt(1)).toInt(), kim);
    const QStringList after{list()->GetText(ClientCode, 1), list()->GetText(ClientName, 1),
                            list()->GetText(Address, 1), list()->GetText(Tel1, 1)};
    EXPECT_EQ(after, before);
    EXPECT_EQ(panel(u"pnlName0"_s), u"김민지"_s);
    expectTotalsHold();
}

TEST_F(CellEntry, ProductFollowUpLandsWholeOrNotAtAll)
{
    MsgResponder boxes;
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    // The last write of the follow-up (the points) is refused.
    ASSERT_TRUE(recordtest::exec(u"CREATE TRIGGER refuse_points BEFORE UPDATE OF 포인트 ON 매출 "
                                 u"WHEN NEW.포인트 = 5 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));

    // On the stored line: product, quantity, price and amount go back too.
    boxes.expect(u"MsgError"_s, u"refused"_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    EXPECT_EQ(boxes.pending(), 0) << "the refusal is told";
    EXPECT_EQ(boxes.boxes().size(), 1) << "once";
    const int code = saleAt(1);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), 0);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, code).toDouble(), 0);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, code)), Money());
    EXPECT_EQ(balance(kim), Money());
    EXPECT_DOUBLE_EQ(stock(shampoo), 10);
    EXPECT_EQ(list()->GetText(ProductName, 1), QString());
    EXPECT_EQ(list()->GetText(ProductCode, 1), u"0"_s);
    EXPECT_EQ(list()->GetFloat(Total, 1), 0);
    expectTotalsHold();

    // From the entry row: the new line itself is not stored either, and the
    // grid is as it was.
    boxes.expect(u"MsgError"_s, u"refused"_s);
    typeInto(ProductName, entryRow(), u"샴푸"_s);
    EXPECT_EQ(boxes.boxes().size(), 2) << "once";
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(entryRow(), 2);
    EXPECT_EQ(list()->GetText(ProductName, 2), QString());
    EXPECT_EQ(list()->GetText(SaleCode, 2), QString()) << "no code of a line that is not stored";
    expectTotalsHold();
}

namespace {

// The receipt dialog as the counter opens it: what it was given, and a
// receipt of 30,000 saved for the line when it is "saved".
class ReceiptDialog : public QDialog, public IPartyDialog, public ISaleLinkedDialog
{
public:
    explicit ReceiptDialog(QWidget *parent) : QDialog(parent) {}
    void setClientID(int code) override { client = code; }
    void setSaleCode(int code) override { sale = code; }
    static inline int client = -1;
    static inline int sale = -1;
    static inline bool rowMode = false;
};

} // namespace

TEST_F(CellEntry, ReceiptEntryNewOrLinkedAndTheCompletedTick)
{
    MsgResponder boxes;
    SetWindowFactory(u"FrmRcvSub"_s, [](QWidget *parent) -> QWidget * { return new ReceiptDialog(parent); });
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    const int sale = saleAt(1);

    // F6 on the entry row: no customer, no line.
    list()->SetActiveCell(ProductName, entryRow());
    list()->setFocus();
    SettleEvents();
    ReceiptDialog::client = ReceiptDialog::sale = -1;
    OnNextModal([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
    key(Qt::Key_F6);
    EXPECT_EQ(ReceiptDialog::client, 0);
    EXPECT_EQ(ReceiptDialog::sale, -1);

    // F6 on the line: linked to it, the line marked while the dialog is open;
    // afterwards the panel and the receipt amount show what was saved.
    list()->SetActiveCell(ProductName, 1);
    list()->setFocus();
    SettleEvents();
    OnNextModal([this, sale](QWidget *d) {
        ReceiptDialog::rowMode = list()->GetOperationMode() == SpreadGrid::OperationMode::RowMode;
        linkedReceipt(kim, sale, 30000);
        static_cast<QDialog *>(d)->accept();
    });
    key(Qt::Key_F6);
    EXPECT_EQ(ReceiptDialog::client, kim);
    EXPECT_EQ(ReceiptDialog::sale, sale);
    EXPECT_TRUE(ReceiptDialog::rowMode);
    EXPECT_EQ(list()->GetOperationMode(), SpreadGrid::OperationMode::Normal);
    EXPECT_EQ(panel(u"pnlBalance"_s), u"-15,000 "_s);
    EXPECT_EQ(main->findChild<QLabel *>(u"pnlReceive"_s)->text(), u"30,000 "_s);
    expectTotalsHold();

    // The "완료" tick of a line that already has a receipt opens nothing.
    list()->SetActiveCell(Complete, 1);
    list()->setFocus();
    SettleEvents();
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(stored(u"판매완료"_s, sale).toInt(), 1);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(CellEntry, UpFromTheEntryRowLandsInTheQuantityOfTheLastLine)
{
    MsgResponder boxes;
    line(u"2026-03-15"_s, u"10:00"_s, kim, 1000);
    line(u"2026-03-15"_s, u"10:05"_s, lee, 1000);
    open();
    const int entry = entryRow();
    list()->SetActiveCell(ClientName, entry);
    list()->setFocus();
    SettleEvents();
    key(Qt::Key_Up);
    SettleEvents();
    EXPECT_EQ(list()->ActiveRow(), entry - 1);
    EXPECT_EQ(list()->ActiveCol(), Quantity);
    // The panel shows the customer of the row entered.
    EXPECT_EQ(panel(u"pnlName0"_s), u"이수진"_s);
    // Back down to the entry row (cursor option 0): the product cell.
    key(Qt::Key_Down);
    SettleEvents();
    EXPECT_EQ(list()->ActiveRow(), entry);
    EXPECT_EQ(list()->ActiveCol(), ProductName);
    EXPECT_EQ(panel(u"pnlName0"_s), u"이수진"_s) << "the entry row: the customer a line typed there takes";
    EXPECT_EQ(main->findChild<QLabel *>(u"pnlReceive"_s)->text(), u"0 "_s);
}

// Random but valid keying on a small shop: after every step the running
// totals hold, and every line the grid shows is what is stored.
TEST_F(CellEntry, RandomKeyingKeepsTotalsAndScreenInStep)
{
    MsgResponder boxes;
    boxes.setLenient(true);
    const short decimals = g_iQtyDecPlaces;
    g_iQtyDecPlaces = 1;
    open();
    g_iQtyDecPlaces = decimals;
    QRandomGenerator rng(20261214);
    const QStringList customers{u"김민지"_s, u"이수진"_s, u"박서연"_s};
    const QStringList products{u"샴푸"_s, u"린스"_s};

    auto expectGridIsStored = [this](int step) {
        for (int row = 1; row < entryRow(); ++row) {
            const int code = saleAt(row);
            if (code == 0)
                continue;
            ASSERT_EQ(stored(u"매출코드"_s, code).toInt(), code) << "step " << step << " row " << row;
            EXPECT_EQ(list()->GetText(ClientCode, row).toInt(), stored(u"고객코드"_s, code).toInt()) << step;
            EXPECT_EQ(list()->GetText(ProductCode, row).toInt(), stored(u"상품코드"_s, code).toInt()) << step;
            EXPECT_DOUBLE_EQ(list()->GetFloat(Quantity, row), stored(u"수량"_s, code).toDouble()) << step;
            // A line started from the customer shows no amount yet (stored 0).
            const QString total = list()->GetText(Total, row);
            EXPECT_EQ(total.isEmpty() ? Money() : Money::parse(total).value_or(Money::fromWon(-1)),
                      Money::fromVariant(stored(u"합계금액"_s, code)))
                << step << " row " << row;
            EXPECT_EQ(list()->GetText(Point, row).toInt(), stored(u"포인트"_s, code).toInt()) << step;
        }
    };

    const int steps = 1500;
    int most = 0;
    for (int step = 0; step < steps; ++step) {
        const int entry = entryRow();
        const int row = 1 + int(rng.bounded(entry));
        const bool stored = row < entry && saleAt(row) > 0;
        switch (rng.bounded(9)) {
        case 0:
            typeInto(ClientName, row, customers.at(rng.bounded(customers.size())));
            break;
        case 1:
        case 2:
            typeInto(ProductName, stored ? row : entry, products.at(rng.bounded(products.size())));
            break;
        case 3:
            if (stored)
                typeInto(Quantity, row, QString::number(1 + rng.bounded(4)) + (rng.bounded(2) ? u".5"_s : QString()));
            break;
        case 4:
            if (stored)
                typeInto(Price, row, QString::number(1000 * (1 + rng.bounded(20))));
            break;
        case 5:
            if (stored)
                typeInto(Discount, row, QString::number(100 * rng.bounded(10)));
            break;
        case 6:
            if (stored)
                typeInto(Point, row, QString::number(rng.bounded(50)));
            break;
        case 7:
            if (stored) {
                list()->SetActiveCell(ProductName, row);
                boxes.expect(u"MsgYesNo"_s, u"정말로 삭제"_s, rng.bounded(2) ? vbYes : vbNo);
                main->DeleteSale();
            }
            break;
        default:
            list()->SetActiveCell(ProductName, row);
            list()->setFocus();
            key(rng.bounded(2) ? Qt::Key_Up : Qt::Key_Down);
            break;
        }
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain)) << "step " << step;
        if (step % 25 == 0)
            expectGridIsStored(step);
        most = std::max(most, lines());
    }
    expectGridIsStored(steps);
    main->RefreshSheet(0);
    expectGridIsStored(steps + 1);
    EXPECT_GE(most, 5) << "the run made lines";
}

TEST_F(CellEntry, CursorAfterAProductByTheShopsOption)
{
    MsgResponder boxes;
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    struct Case {
        int option;
        int col;
        bool entryRow;
    };
    const Case cases[] = {{0, ProductName, true}, {1, ClientName, true}, {2, EmployeName, false},
                          {3, SaleType, false},   {4, Quantity, false},  {7, ProductName, true}};
    for (const Case &c : cases) {
        g_lDefaultCursor = c.option;
        const int row = entryRow();
        typeInto(ProductName, row, u"샴푸"_s);
        ASSERT_EQ(entryRow(), row + 1);
        EXPECT_EQ(list()->ActiveCol(), c.col) << "option " << c.option;
        EXPECT_EQ(list()->ActiveRow(), c.entryRow ? entryRow() : row) << "option " << c.option;
        expectTotalsHold();
    }
}

TEST_F(CellEntry, OnlyOneCustomerReloadsHisLinesAfterACustomerEntry)
{
    MsgResponder boxes;
    line(u"2026-01-05"_s, u"10:00"_s, lee, 1000);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 2000);
    open();
    child<QCheckBox>(u"chkOnlyOne"_s)->setChecked(true);
    typeInto(ClientName, entryRow(), u"이수진"_s);
    // Every line of his, the old one included, and the product cell of the new one.
    EXPECT_EQ(column(ClientCode), (QStringList{QString::number(lee), QString::number(lee), QString()}));
    EXPECT_EQ(list()->ActiveCol(), ProductName);
    EXPECT_EQ(list()->ActiveRow(), entryRow() - 1);
    expectTotalsHold();
}

TEST_F(CellEntry, CallerNumberThroughTheCallerIdSide)
{
    MsgResponder boxes;
    RegisterMessagingLinks();
    open();
    list()->SetActiveCell(ClientName, entryRow());
    list()->setFocus();
    SettleEvents();
    // A caller arrives while the cashier stands on the empty customer cell:
    // the number goes in and runs the cell's logic (here it names a customer).
    main->OnCallerNumber(u"이수진"_s);
    SettleEvents();
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), lee);
    expectTotalsHold();
    ClearMessagingLinks();
}

// F4 on a line that has a receipt: after "delete?" Yes, the receipt question
// decides whether the receipt goes too (Yes) or stays, unlinked, against the
// customer (No). Either way the line's own postings are taken back. A
// quantity typed into the deleted line but not entered lands nowhere. The
// panel then shows the customer of the line the cursor stands on.
// A customer typed over a line that carries a receipt: the question comes
// before anything is written; Yes moves the receipt with the line to the new
// customer, No leaves it the first customer's, unlinked, and Cancel leaves
// the line, the receipt and the cell as they were.
TEST_F(CellEntry, ACustomerTypedOverALineWithALinkedReceiptAsksWhereTheReceiptGoes)
{
    MsgResponder boxes;
    struct Case {
        const char *what;
        QString time;
        int answer;
        bool moved;        // the line is 김민지's afterwards
        int receiptOwner;  // 0: the first customer's, 1: the new one's
        bool linked;
        QString foot;      // "수금액:" of the line afterwards
    };
    // 이수진's lines of 40,000, each with her cash receipt of 10,000 linked;
    // ten minutes apart, each line an order of its own.
    const Case cases[] = {
        {"Yes: the receipt goes with the line", u"10:00"_s, vbYes, true, 1, true, u"10,000 "_s},
        {"No: the receipt stays, unlinked", u"10:20"_s, vbNo, true, 0, false, u"0 "_s},
        {"Cancel: nothing changes", u"10:40"_s, vbCancel, false, 0, true, u"10,000 "_s},
    };
    QList<int> sales;
    QList<int> linked;
    for (const Case &c : cases) {
        sales << line(u"2026-03-15"_s, c.time, lee, 40000, 1, 0, 40);
        linked << linkedReceipt(lee, sales.last(), 10000);
    }
    expectTotalsHold();
    open();

    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.what);
        const Money leeBefore = balance(lee);
        const Money kimBefore = balance(kim);
        const qint64 leePoints = points(lee);
        const qint64 kimPoints = points(kim);
        // The cursor onto the line as the user gets there: the foot shows
        // its receipt.
        upTo(sales[i]);
        ASSERT_EQ(list()->ActiveRow(), rowOf(sales[i]));
        EXPECT_EQ(main->findChild<QLabel *>(u"pnlReceive"_s)->text(), u"10,000 "_s);
        boxes.expect(u"MsgYesNoCancel"_s,
                     u"해당 매출에 관련된 입금자료가 있습니다.\r\n입금자료도 새 고객에게 옮기시겠습니까?"_s, c.answer);
        typeInto(ClientName, rowOf(sales[i]), u"김민지"_s);
        EXPECT_EQ(boxes.pending(), 0) << "the question came";
        EXPECT_EQ(boxes.boxes().size(), 1) << "and nothing else";
        boxes.clear();

        const int row = rowOf(sales[i]);
        ASSERT_GT(row, 0);
        const int owner = c.moved ? kim : lee;
        EXPECT_EQ(stored(u"고객코드"_s, sales[i]).toInt(), owner);
        EXPECT_EQ(list()->GetText(ClientCode, row).toInt(), owner);
        EXPECT_EQ(list()->GetText(ClientName, row), c.moved ? u"김민지"_s : u"이수진"_s);
        EXPECT_EQ(receiptColumn(u"고객코드"_s, linked[i]).toInt(), c.receiptOwner == 1 ? kim : lee);
        EXPECT_EQ(receiptColumn(u"매출코드"_s, linked[i]).toInt(), c.linked ? sales[i] : 0);
        // What moved between the two customers: the line's 40,000 and 40
        // points, less the receipt's 10,000 when it went along.
        const qint64 moved = !c.moved ? 0 : c.receiptOwner == 1 ? 30000 : 40000;
        EXPECT_EQ(balance(lee), *leeBefore.minus(Money::fromWon(moved)));
        EXPECT_EQ(balance(kim), *kimBefore.plus(Money::fromWon(moved)));
        EXPECT_EQ(points(lee), leePoints - (c.moved ? 40 : 0));
        EXPECT_EQ(points(kim), kimPoints + (c.moved ? 40 : 0));
        ASSERT_EQ(list()->ActiveRow(), row) << "the cursor stays on the line";
        EXPECT_EQ(main->findChild<QLabel *>(u"pnlReceive"_s)->text(), c.foot);
        expectTotalsHold();
        expectTotalsMatchStoredLines();
    }
}

TEST_F(CellEntry, DeleteOfALineWithALinkedReceipt)
{
    MsgResponder boxes;
    struct Case {
        int customer;
        QString time;
        int answer;
        qint64 balanceAfter;    // the customer's 현재미수금 after the delete, in won
    };
    // Each customer: a line of 15,000 (5 points, one 샴푸) and a receipt of
    // 10,000 with 1,000 discount linked to it (balance 4,000 before).
    // Different customers: two one-line orders, no "[소 계]" row.
    const Case cases[] = {
        {kim, u"10:00"_s, vbNo, 4000 - 15000},   // the receipt stays and still counts
        {lee, u"10:05"_s, vbYes, 0},             // the receipt goes with the line
    };
    int sales[2] = {};
    int linked[2] = {};
    for (int i = 0; i < 2; ++i) {
        sales[i] = line(u"2026-03-15"_s, cases[i].time, cases[i].customer, 15000, 1, 0, 5, shampoo);
        linked[i] = linkedReceipt(cases[i].customer, sales[i], 10000, 1000);
    }
    expectTotalsHold();
    open();
    ASSERT_EQ(rowOf(sales[0]), 1);
    ASSERT_EQ(rowOf(sales[1]), 2);

    for (int i = 0; i < 2; ++i) {
        const Case &c = cases[i];
        const int sale = sales[i];
        SCOPED_TRACE(c.answer == vbYes ? "receipt deleted" : "receipt kept");
        ASSERT_EQ(balance(c.customer), Money::fromWon(4000));
        upTo(sale);
        ASSERT_EQ(list()->ActiveRow(), rowOf(sale)) << "the cursor stands on the line under test";
        ASSERT_EQ(list()->ActiveCol(), Quantity);
        EXPECT_EQ(main->findChild<QLabel *>(u"pnlReceive"_s)->text(), u"10,000 "_s);
        EXPECT_EQ(panel(u"pnlBalance"_s), u"4,000 "_s);
        // A new quantity typed, not entered, before F4.
        ASSERT_TRUE(list()->IsEditing());
        QTest::keyClicks(FocusAfterQueue(), u"7"_s);

        boxes.expect(u"MsgYesNo"_s, u"정말로 삭제"_s, vbYes);
        boxes.expect(u"MsgYesNo"_s, u"해당 매출에 관련된 입금자료가 있습니다.\r\n입금자료도 삭제 하시겠습니까?"_s,
                     c.answer);
        key(Qt::Key_F4);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(boxes.floatMessages(), QStringList{u"자료를 삭제하였습니다."_s});
        boxes.clear();

        EXPECT_EQ(stored(u"매출코드"_s, sale), QVariant()) << "the line is deleted";
        EXPECT_EQ(rowOf(sale), 0) << "and gone from the grid";
        if (c.answer == vbYes) {
            EXPECT_EQ(receiptColumn(u"수금코드"_s, linked[i]), QVariant()) << "the receipt went with it";
        } else {
            EXPECT_EQ(receiptColumn(u"매출코드"_s, linked[i]).toInt(), 0) << "kept, linked to no line";
            EXPECT_EQ(Money::fromVariant(receiptColumn(u"수금액"_s, linked[i])), Money::fromWon(10000));
        }
        EXPECT_EQ(balance(c.customer), Money::fromWon(c.balanceAfter));
        EXPECT_EQ(points(c.customer), 0);
        // The panel shows the customer of the line the cursor now stands
        // on (the other customer's) with his balance as stored, or, on the
        // entry row with no line above it, nobody and no figures: not the
        // deleted line's customer, whom a line typed there would not take.
        const int onRow = list()->GetText(ClientCode, list()->ActiveRow()).toInt();
        EXPECT_EQ(onRow, i == 0 ? cases[1].customer : 0) << "the line above, else the entry row";
        EXPECT_EQ(main->findChild<QLineEdit *>(u"txtClientID"_s)->text().toInt(), onRow);
        EXPECT_EQ(panel(u"pnlBalance"_s), onRow > 0 ? FormatWholeAmount(balance(onRow)) + u' ' : QString())
            << "the panel re-read the balance";
        EXPECT_EQ(list()->GetOperationMode(), SpreadGrid::OperationMode::Normal);
        // The typed 7 went nowhere: not into the line that moved up, not
        // into the entry row.
        for (int row = 1; row <= entryRow(); ++row)
            EXPECT_NE(list()->GetText(Quantity, row), u"7"_s) << "row " << row;
        EXPECT_EQ(list()->GetText(Quantity, entryRow()), QString());
        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출 WHERE 수량 <> 1"_s, {}).toInt(), 0);
        expectTotalsHold();
        expectTotalsMatchStoredLines();
    }
    EXPECT_DOUBLE_EQ(stock(shampoo), 10) << "both lines gave their quantity back";
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(entryRow(), 1);
}

// F6 with the real receipt dialog: on a line it records a new receipt linked
// to that line; F6 again on the same line edits that receipt, never adds a
// second one. The panel and the receipt amount follow what was saved.
TEST_F(CellEntry, ReceiptThroughTheDialogLinkedToTheLineThenEdited)
{
    MsgResponder boxes;
    RegisterTransactionWindows();
    const int sale = line(u"2026-03-15"_s, u"10:00"_s, kim, 15000, 1, 0, 5, shampoo);
    open();
    upTo(sale);
    ASSERT_EQ(list()->ActiveRow(), rowOf(sale));
    ASSERT_EQ(panel(u"pnlBalance"_s), u"15,000 "_s);

    struct Step {
        qint64 won;             // typed into the amount box
        QString title;          // the dialog's caption
        QString shownAmount;    // what the amount box held when it opened
        qint64 balanceAfter;
    };
    const Step steps[] = {
        {10000, u"입금 등록(매출과 연결)"_s, u"15,000"_s, 5000},
        {15000, u"입금 수정(매출과 연결)"_s, u"10,000"_s, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.title.toStdString());
        QString title, shown;
        bool rowMode = false;
        OnNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<FrmRcvSub *>(w);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            shown = dialog->amountBox()->text();
            rowMode = list()->GetOperationMode() == SpreadGrid::OperationMode::RowMode;
            dialog->amountBox()->setFocus(Qt::OtherFocusReason);
            SettleEvents(2);
            dialog->amountBox()->selectAll();
            QTest::keyClicks(dialog->amountBox(), QString::number(s.won));
            QTest::keyClick(dialog->amountBox(), Qt::Key_F2);
        });
        // The window active again with the cursor on the line, as after the
        // user closed the dialog.
        QApplication::setActiveWindow(main);
        list()->SetActiveCell(ProductName, rowOf(sale));
        list()->setFocus();
        SettleEvents();
        key(Qt::Key_F6);
        EXPECT_EQ(title, s.title);
        EXPECT_EQ(shown, s.shownAmount);
        EXPECT_TRUE(rowMode) << "the line is marked while the dialog is open";
        EXPECT_EQ(list()->GetOperationMode(), SpreadGrid::OperationMode::Normal);

        ASSERT_EQ(receipts(), 1) << "one receipt for the line, added once and then edited";
        const int receipt = recordtest::scalar(u"SELECT 수금코드 FROM 수금"_s, {}).toInt();
        EXPECT_EQ(receiptColumn(u"매출코드"_s, receipt).toInt(), sale);
        EXPECT_EQ(receiptColumn(u"고객코드"_s, receipt).toInt(), kim);
        EXPECT_EQ(Money::fromVariant(receiptColumn(u"수금액"_s, receipt)), Money::fromWon(s.won));
        EXPECT_EQ(balance(kim), Money::fromWon(s.balanceAfter));
        EXPECT_EQ(points(kim), 5);
        EXPECT_DOUBLE_EQ(stock(shampoo), 9);
        EXPECT_EQ(panel(u"pnlBalance"_s), FormatWholeAmount(Money::fromWon(s.balanceAfter)) + u' ');
        EXPECT_EQ(main->findChild<QLabel *>(u"pnlReceive"_s)->text(),
                  FormatWholeAmount(Money::fromWon(s.won)) + u' ');
        EXPECT_EQ(list()->ActiveRow(), rowOf(sale));
        expectTotalsHold();
    }
    EXPECT_EQ(boxes.boxes().size(), 0);
    EXPECT_EQ(boxes.floatMessages().size(), 2) << "each save told with the self-closing message";
}

// A click while the last syllable of a customer's name is being composed
// looks the whole name up (not the syllables before it), in the cell it was
// typed in; the clicked cell gets nothing of it.
TEST_F(CellEntry, AClickWhileComposingLooksUpTheWholeName)
{
    MsgResponder boxes;
    recordtest::insertParty(u"김민"_s);
    open();
    list()->SetActiveCell(ClientName, 1);
    list()->setFocus();
    SettleEvents();
    ComposeHangul(FocusAfterQueue(), u"김민지"_s);
    clickCell(Memo, 1);
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), kim);
    EXPECT_EQ(list()->GetText(ClientName, 1), u"김민지"_s);
    // The input method's late copy of the last syllable goes nowhere.
    QInputMethodEvent lateCopy;
    lateCopy.setCommitString(u"지"_s);
    QApplication::sendEvent(FocusAfterQueue(), &lateCopy);
    key(Qt::Key_Return);
    EXPECT_TRUE(stored(u"메모"_s, saleAt(1)).toString().isEmpty());
    EXPECT_TRUE(list()->GetText(Memo, 1).isEmpty());
}

// The first click on the entry row's customer cell, the cursor being on a
// stored line, opens the customer cell (keys go to the shop's first cell).
TEST_F(CellEntry, AClickOnTheEntryRowOpensTheCellClicked)
{
    MsgResponder boxes;
    line(u"2026-03-15"_s, u"10:00"_s, kim, 15000);
    open();
    ASSERT_EQ(entryRow(), 2);
    list()->SetActiveCell(Memo, 1);
    list()->setFocus();
    SettleEvents();
    clickCell(ClientName, 2);
    EXPECT_EQ(list()->ActiveCol(), ClientName);
    EXPECT_EQ(list()->ActiveRow(), 2);
    EXPECT_TRUE(list()->IsEditing());
    typeInto(ClientName, 2, u"이수진"_s);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(list()->GetText(ClientCode, 2).toInt(), lee);
    // Down from the line, the cursor goes to the shop's first cell.
    list()->SetActiveCell(Memo, 2);
    SettleEvents();
    key(Qt::Key_Down);
    EXPECT_EQ(list()->ActiveCol(), ProductName);
}

// An emptied quantity left with Enter keeps the line as it is stored, with
// no box; Esc puts a typed quantity back.
TEST_F(CellEntry, AnEmptiedOrEscapedQuantityKeepsTheLine)
{
    MsgResponder boxes;
    const int sale = line(u"2026-03-15"_s, u"10:00"_s, kim, 30000, 2);
    open();
    list()->SetActiveCell(Quantity, 1);
    list()->setFocus();
    SettleEvents();
    ASSERT_TRUE(list()->IsEditing());
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, sale).toDouble(), 2);
    EXPECT_EQ(list()->GetText(Quantity, 1), u"2"_s);
    list()->SetActiveCell(Quantity, 1);
    SettleEvents();
    QTest::keyClicks(FocusAfterQueue(), u"5"_s);
    key(Qt::Key_Escape);
    EXPECT_FALSE(list()->IsEditing());
    EXPECT_EQ(list()->GetText(Quantity, 1), u"2"_s);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, sale).toDouble(), 2);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, sale)), Money::fromWon(30000));
}

// A click on a column header sorts the lines: no editor opens, and the
// entry row keeps the date of the last entry.
TEST_F(CellEntry, ASortByAHeaderOpensNoEditorAndKeepsTheEntryRowsDate)
{
    MsgResponder boxes;
    line(u"2026-03-15"_s, u"10:00"_s, lee, 15000);
    line(u"2026-03-15"_s, u"10:10"_s, kim, 8000);
    open();
    const int entry = entryRow();
    list()->SetActiveCell(ClientName, entry);
    list()->setFocus();
    SettleEvents();
    QHeaderView *header = list()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(ClientName - 1) + 5, header->height() / 2));
    SettleEvents();
    EXPECT_FALSE(list()->IsEditing());
    EXPECT_EQ(entryRow(), entry);
    EXPECT_EQ(list()->GetText(SaleDate, entryRow()), u"2026-03-15"_s);
    EXPECT_TRUE(list()->GetText(SaleCode, entryRow()).isEmpty());
    EXPECT_EQ(list()->GetText(ClientName, 1), u"김민지"_s);
}

// F6 while a product or a customer is still being typed: the edit ends
// first (the line is made or changed), then the receipt is for the line the
// cursor was on, with its customer.
TEST_F(CellEntry, F6WhileTypingEndsTheEntryThenTakesTheReceiptOfThatLine)
{
    MsgResponder boxes;
    SetWindowFactory(u"FrmRcvSub"_s, [](QWidget *parent) -> QWidget * { return new ReceiptDialog(parent); });
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    const struct {
        const char *what;
        int col;
        QString typed;
        int client;
        int product;
    } cases[] = {
        {"a product below the customer's line", ProductName, u"샴푸"_s, 0, shampoo},
        {"a customer alone", ClientName, u"이수진"_s, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int row = entryRow();
        list()->SetActiveCell(c.col, row);
        list()->setFocus();
        // After the dialog before, the window has the keyboard again.
        ASSERT_TRUE(WaitFor([this] { return list()->IsEditing(); }));
        QInputMethodEvent commit;
        commit.setCommitString(c.typed);
        QApplication::sendEvent(FocusAfterQueue(), &commit);
        ReceiptDialog::client = ReceiptDialog::sale = -1;
        OnNextModal([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
        key(Qt::Key_F6);
        const int sale = saleAt(row);
        ASSERT_GT(sale, 0);
        EXPECT_EQ(ReceiptDialog::sale, sale);
        EXPECT_EQ(ReceiptDialog::client, list()->GetText(ClientCode, row).toInt());
        EXPECT_GT(ReceiptDialog::client, 0);
        EXPECT_EQ(stored(u"상품코드"_s, sale).toInt(), c.product);
    }
    EXPECT_EQ(ReceiptDialog::client, lee);
}

// F6 while a product that does not exist yet is typed into a line's product
// cell: the question and the product dialog come first (keys typed there,
// F2 saving it, the function key's release while they are open), the line
// takes the product, and the receipt is for that line and its customer,
// wherever the cursor went after the product. In the last line (the cursor
// then goes to the entry row) and in the line above it.
TEST_F(CellEntry, F6AfterAProductRegisteredOnTheSpotTakesTheReceiptOfThatLine)
{
    MsgResponder boxes;
    SetWindowFactory(u"FrmRcvSub"_s, [](QWidget *parent) -> QWidget * { return new ReceiptDialog(parent); });
    open();
    typeInto(ClientName, 1, u"김민지"_s);
    typeInto(ProductName, 1, u"샴푸"_s);
    typeInto(ClientName, entryRow(), u"이수진"_s);
    ASSERT_EQ(entryRow(), 3);
    const struct {
        const char *what;
        int row;
        QString name;
        int client;
    } cases[] = {
        {"the last line", 2, u"헤어팩"_s, lee},
        {"a line above it", 1, u"두피앰플"_s, kim},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int sale = saleAt(c.row);
        ASSERT_GT(sale, 0);
        list()->SetActiveCell(ProductName, c.row);
        list()->setFocus();
        ASSERT_TRUE(WaitFor([this] { return list()->IsEditing(); }));
        QInputMethodEvent commit;
        commit.setCommitString(c.name);
        QApplication::sendEvent(FocusAfterQueue(), &commit);
        boxes.expect(u"MsgYesNo"_s, u"["_s + c.name + u"] 상품을 등록하시겠습니까?"_s, vbYes);
        ReceiptDialog::client = ReceiptDialog::sale = -1;
        OnNextModal([](QWidget *dialog) {
            auto *price = dialog->findChild<HCText *>(u"HCTxtPrice0"_s);
            ASSERT_NE(price, nullptr);
            price->setText(u"20000"_s);
            OnNextModal([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
            QTest::keyClick(KeyTarget(dialog), Qt::Key_F2);
        });
        key(Qt::Key_F6);
        EXPECT_EQ(boxes.pending(), 0);
        const int product = recordtest::scalar(u"SELECT 상품코드 FROM 상품 WHERE 상품명 = ?"_s, {c.name}).toInt();
        ASSERT_GT(product, 0) << "the product is saved";
        EXPECT_EQ(stored(u"상품코드"_s, sale).toInt(), product);
        EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, sale)), Money::fromWon(20000));
        EXPECT_EQ(saleAt(c.row), sale);
        EXPECT_EQ(ReceiptDialog::sale, sale);
        EXPECT_EQ(ReceiptDialog::client, c.client);
    }
}

// A quantity, price, discount or points whose amount or points leave the
// range their columns hold is refused before anything is written, with the
// overflow error; the cell gets its text back. (A 15,000 line of
// 99,999,999,999 pieces once stored an amount of 0 and moved the stock.)
TEST_F(CellEntry, FiguresPastTheRangeOfTheirColumnsAreRefusedAndTheCellPutBack)
{
    MsgResponder boxes;
    const int sale = line(u"2026-03-15"_s, u"10:00"_s, kim, 15000, 1, 0, 5, shampoo);
    open();
    const int row = rowOf(sale);
    ASSERT_GT(row, 0);
    const struct {
        const char *name;
        int col;
        QString typed;
    } cases[] = {
        {"99,999,999,999 pieces at 15,000", Quantity, u"99999999999"_s},
        {"pieces whose points pass 32 bits", Quantity, u"500000000"_s},
        {"a unit price of 1e15", Price, u"1000000000000000"_s},
        // Past what the cell itself holds: told the same way.
        {"a unit price of sixteen digits", Price, u"9999999999999999"_s},
        {"a negative unit price of sixteen digits", Price, u"-1234567890123456"_s},
        {"a quantity of seventeen digits", Quantity, u"12345678901234567"_s},
        {"a discount of thirteen digits", Discount, u"1000000000000"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = ledgertest::AllRows({u"고객"_s, u"상품"_s, u"매출"_s});
        const QString shown = list()->GetText(c.col, row);
        boxes.expect(u"MsgError"_s, u"오류번호 : 6\r\n오류내용 : 오버플로"_s);
        typeInto(c.col, row, c.typed);
        EXPECT_EQ(boxes.pending(), 0) << "the overflow is told";
        EXPECT_EQ(ledgertest::AllRows({u"고객"_s, u"상품"_s, u"매출"_s}).toStdString(), before.toStdString())
            << "nothing written";
        EXPECT_EQ(list()->GetText(c.col, row), shown) << "the cell is put back";
        EXPECT_EQ(list()->GetText(Total, row), u"15000"_s);
    }
    EXPECT_EQ(balance(kim), Money::fromWon(15000));
    EXPECT_DOUBLE_EQ(stock(shampoo), 9);
    expectTotalsHold();
}

// A name longer than the registration dialog's name box holds, typed into
// the grid and registered on the spot: the question quotes it whole, and
// before the dialog takes any input its box's message tells that the name
// is cut to the box's limit (so no box comes up later, under a click into
// another box); the dialog shows and stores the cut name; never a name cut
// without a word; a customer's short name, a copy in a shorter box,
// likewise. Customers, products and staff alike.
TEST_F(CellEntry, ANameTooLongForTheDialogIsCutOnlyWithTheMessage)
{
    MsgResponder boxes;
    const int sale = line(u"2026-03-15"_s, u"10:00"_s, kim, 15000, 1, 0, 0, 1);
    open();
    const QString latin = u"Grand Salon Premium Members Club Card Holder K"_s;   // 46 letters
    const QString hangul = u"가나다라마바사아자차카타파하거너더러머버서"_s;        // 21 syllables, 42 bytes
    ASSERT_EQ(latin.size(), 46);
    const struct {
        const char *name;
        int col;
        bool entryRow;
        QString kind;
        QString table;
        QString nameColumn;
        QString typed;
        QString kept;    // what the 40-byte name box keeps
        QString short_;  // a customer's short name, a copy in a 20-byte box
    } cases[] = {
        {"a customer in letters", ClientName, true, u"고객"_s, u"고객"_s, u"고객명"_s, latin, latin.left(40),
         latin.left(20)},
        {"a customer in Hangul", ClientName, true, u"고객"_s, u"고객"_s, u"고객명"_s, hangul, hangul.left(20),
         hangul.left(10)},
        {"a product in letters", ProductName, false, u"상품"_s, u"상품"_s, u"상품명"_s, latin, latin.left(40), {}},
        {"staff in letters", EmployeName, false, u"담당자"_s, u"직원"_s, u"직원명"_s, latin, latin.left(40), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int row = c.entryRow ? entryRow() : rowOf(sale);
        boxes.expect(u"MsgYesNo"_s, u"["_s + c.typed + u"] "_s + c.kind + u"을 등록하시겠습니까?"_s, vbYes);
        boxes.expect(u"MsgInfo"_s, u"현재입력된 길이는 "_s + QString::number(LenByAnsi(c.typed)) + u"이며,\r\n최대입력 길이는 40입니다."_s);
        if (!c.short_.isEmpty())
            boxes.expect(u"MsgInfo"_s, u"현재입력된 길이는 "_s + QString::number(LenByAnsi(c.typed)) + u"이며,\r\n최대입력 길이는 20입니다."_s);
        QString shown;
        SaveNextDialogNotingFocusedText(&shown);
        typeInto(c.col, row, c.typed);
        EXPECT_EQ(boxes.pending(), 0) << "the cut is told";
        EXPECT_EQ(shown, c.kept) << "told and cut before the dialog takes input";
        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM "_s + c.table + u" WHERE "_s + c.nameColumn + u" = ?"_s,
                                     {c.kept})
                      .toInt(),
                  1)
            << "stored as the message said";
        EXPECT_EQ(list()->GetText(c.col, row), c.kept);
        if (!c.short_.isEmpty()) {
            EXPECT_EQ(recordtest::scalar(u"SELECT 고객약명 FROM 고객 WHERE 고객명 = ?"_s, {c.kept}).toString(), c.short_);
        }
    }
}
