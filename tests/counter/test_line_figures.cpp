// The figures of a sale line as the sales grid writes them, driven through
// keys: an action whose reads cannot all be made stores nothing and leaves
// the grid as it was, told once; a discount never takes a line past 0, in
// percent or as an amount, and the cell refused gets its previous value.

#include "tests/counter/CounterFixture.h"

#include "masterdata/MasterDataWindows.h"
#include "records/ProgramOptions.h"
#include "screenkit/WindowRegistry.h"
#include "tests/testkit/FoundPicker.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/MsgResponder.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class LineFigures : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        RegisterMasterDataWindows();
        dye = product(3, u"염색"_s, 30000, 30);
        g_lDefaultCursor = 0;
        g_lPointMode = 0;
        g_lDCInputMode = 0;
    }
    void TearDown() override
    {
        g_lDCInputMode = 0;
        CounterTest::TearDown();
    }

    // Every cell of every row of the grid and of its totals row (but the
    // subtotal of the order the cursor is on).
    QList<QStringList> shown() const
    {
        QList<QStringList> rows;
        for (SpreadGrid *grid : {list(), total()}) {
            for (int row = 1; row <= grid->MaxRows(); ++row) {
                QStringList cells;
                for (int col = 1; col <= grid->MaxCols(); ++col)
                    cells << (grid == total() && col == ProductName ? QString() : grid->GetText(col, row));
                rows << cells;
            }
        }
        return rows;
    }
    static QString everything() { return ledgertest::AllRows({u"매출"_s, u"고객"_s, u"상품"_s}); }

    int dye = 0;
};

} // namespace

// A product's selling price or points that cannot be read at that moment
// (another workstation renamed the column) are no price or points of 0:
// the product typed into the entry row, or a quantity typed on a line,
// stores nothing, the customer keeps his balance and points and the product
// its stock, the grid is as it was, and one box tells it as a failed write
// is told, in no words of a statement.
TEST_F(LineFigures, AnActionWhoseReadFailsStoresNothingAndLeavesTheGridAsItWas)
{
    // A line of 30,000 with its 30 points: the customer has 30 points.
    const int sold = line(u"2026-03-15"_s, u"10:00"_s, kim, 30000, 1, 0, 30, dye);
    ASSERT_EQ(points(kim), 30);
    open();
    ASSERT_EQ(list()->MaxRows(), 2);
    ASSERT_EQ(list()->GetText(SaleCode, 1).toInt(), sold);

    struct Case {
        const char *name;
        QString column;   // the product's column that cannot be read
        int col, row;     // the cell typed
        QString typed;
    };
    const Case cases[] = {
        {"a product on the entry row, its selling price unreadable", u"판매단가"_s, ProductName, 2, u"염색"_s},
        {"a product on the entry row, its points unreadable", u"포인트"_s, ProductName, 2, u"염색"_s},
        {"a quantity on the line, the product's points unreadable", u"포인트"_s, Quantity, 1, u"2"_s},
    };
    // The product is found as it was a moment before; its price or points
    // are read after.
    SetPickerFactory(PickerKind::Product,
                     [this](QWidget *parent) -> QDialog * { return new FoundPicker(parent, dye, u"염색"_s); });
    MsgResponder boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const QString before = everything();
        const QList<QStringList> grid = shown();
        ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN "_s + c.column + u" TO 읽을수없음"_s));
        boxes.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
        typeInto(c.col, c.row, c.typed);
        ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 읽을수없음 TO "_s + c.column));

        EXPECT_EQ(boxes.pending(), 0) << "told";
        ASSERT_EQ(boxes.boxes().size(), 1) << "once";
        EXPECT_FALSE(boxes.boxes().first().text.contains(u"SELECT"_s)) << boxes.boxes().first().text.toStdString();
        EXPECT_EQ(everything().toStdString(), before.toStdString()) << "nothing stored";
        EXPECT_EQ(shown(), grid) << "the grid as it was";
        EXPECT_EQ(points(kim), 30);
        EXPECT_EQ(balance(kim), Money::fromWon(30000));
        EXPECT_DOUBLE_EQ(stock(dye), 9);
    }
    RegisterMasterDataWindows();
    // Readable again, the same action lands whole.
    typeInto(Quantity, 1, u"2"_s);
    EXPECT_EQ(points(kim), 60);
    EXPECT_EQ(balance(kim), Money::fromWon(60000));
    EXPECT_EQ(boxes.boxes().size(), 1) << "nothing more was told";
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// A discount typed past the line's amount - over 100 % in percent, or an
// amount over quantity x unit price - is refused with its message and the
// cell gets its previous value, nothing stored; one that takes the line to
// 0 is stored. A return (a negative quantity) keeps its discount in its
// own direction.
TEST_F(LineFigures, ADiscountPastTheAmountIsRefusedAndTheCellPutBack)
{
    const QString kPercent = u"할인율은 100%를 넘을 수 없습니다."_s;
    const QString kAmount = u"할인금액은 금액(수량 × 단가)보다 클 수 없습니다."_s;
    struct Case {
        const char *name;
        int mode;            // g_lDCInputMode: 1 percent, 0 amount
        QString quantity;    // typed first, accepted
        QString typed;       // the discount typed
        QString refusal;     // empty: accepted
        qint64 total;        // the line's amount after it
    };
    const Case cases[] = {
        {"150 % of 20,000", 1, u"1"_s, u"150"_s, kPercent, 20000},
        {"101 % of 20,000", 1, u"1"_s, u"101"_s, kPercent, 20000},
        {"30,000 off 20,000", 0, u"1"_s, u"30000"_s, kAmount, 20000},
        {"20,001 off 20,000", 0, u"1"_s, u"20001"_s, kAmount, 20000},
        {"10 % of 20,000", 1, u"1"_s, u"10"_s, QString(), 18000},
        {"100 % of 20,000", 1, u"1"_s, u"100"_s, QString(), 0},
        {"a return: 10 % of its credit", 1, u"-1"_s, u"10"_s, QString(), -18000},
        {"a return: 150 % of its credit", 1, u"-1"_s, u"150"_s, kPercent, -20000},
        {"a return: 30,000 of its 20,000 credit", 0, u"-1"_s, u"-30000"_s, kAmount, -20000},
        {"a return: 2,000 of its credit", 0, u"-1"_s, u"-2000"_s, QString(), -18000},
    };
    const int sold = line(u"2026-03-15"_s, u"10:00"_s, kim, 20000, 1, 0, 0, dye);
    open();
    ASSERT_EQ(list()->GetText(SaleCode, 1).toInt(), sold);
    MsgResponder boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        g_lDCInputMode = 0;
        typeInto(Discount, 1, u"0"_s);
        typeInto(Quantity, 1, c.quantity);
        typeInto(Price, 1, u"20000"_s);
        ASSERT_EQ(boxes.boxes().size(), 0);
        const QString before = everything();
        const QList<QStringList> grid = shown();
        g_lDCInputMode = c.mode;
        if (!c.refusal.isEmpty())
            boxes.expect(u"MsgInfo"_s, c.refusal);
        typeInto(Discount, 1, c.typed);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(boxes.boxes().size(), c.refusal.isEmpty() ? 0 : 1);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(everything().toStdString(), before.toStdString()) << "nothing stored";
            EXPECT_EQ(shown(), grid) << "the cell and the grid as they were";
            EXPECT_EQ(list()->GetText(Discount, 1), u"0"_s);
        }
        EXPECT_EQ(Money::fromVariant(recordtest::scalar(u"SELECT 합계금액 FROM 매출 WHERE 매출코드 = ?"_s, {sold})),
                  Money::fromWon(c.total));
        EXPECT_EQ(balance(kim), Money::fromWon(c.total));
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }

    // A unit price that would leave a stored discount past the amount is
    // refused the same way; the price cell gets its previous value.
    g_lDCInputMode = 0;
    typeInto(Quantity, 1, u"1"_s);
    typeInto(Discount, 1, u"15000"_s);
    ASSERT_EQ(balance(kim), Money::fromWon(5000));
    boxes.clear();
    boxes.expect(u"MsgInfo"_s, kAmount);
    typeInto(Price, 1, u"10000"_s);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(list()->GetText(Price, 1), u"20000"_s);
    EXPECT_DOUBLE_EQ(recordtest::scalar(u"SELECT 단가 FROM 매출 WHERE 매출코드 = ?"_s, {sold}).toDouble(), 20000);
    EXPECT_EQ(balance(kim), Money::fromWon(5000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// A return never gives back more than its price, as the grid shows it: a
// quantity typed negative on a discounted line turns the discount with it
// (40,000 less 4,000 gives back 36,000, not 44,000; a line given away whole
// gives back nothing), a quantity typed positive again turns it back, a
// discount typed on a return is taken off its credit, a product chosen on a
// return brings quantity 1 and the discount as a sale's, and a sale with an
// amount added cannot become a return: refused, the cell put back. The
// discount and amount cells show what the line carries.
TEST_F(LineFigures, AReturnTakesItsDiscountInItsOwnDirection)
{
    const QString kMoreBack = u"반품은 금액(수량 × 단가)보다 많이 돌려줄 수 없습니다."_s;
    const int sold = line(u"2026-03-15"_s, u"10:00"_s, kim, 36000, 1, 4000, 30, dye);
    open();
    ASSERT_EQ(list()->GetText(SaleCode, 1).toInt(), sold);
    ASSERT_EQ(balance(kim), Money::fromWon(36000));
    const auto stored = [sold](const QString &column) {
        return Money::fromVariant(
            recordtest::scalar(u"SELECT "_s + column + u" FROM 매출 WHERE 매출코드 = ?"_s, {sold}));
    };
    MsgResponder boxes;

    struct Step {
        const char *name;
        int col;
        QString typed;
        QString quantity, discount, total;   // what the row shows after
        QString refusal;                     // empty: taken
    };
    const Step steps[] = {
        {"40,000 less 4,000 made a return", Quantity, u"-1"_s, u"-1"_s, u"-4000"_s, u"-36000"_s, QString()},
        {"made a sale again", Quantity, u"1"_s, u"1"_s, u"4000"_s, u"36000"_s, QString()},
        {"given away whole", Discount, u"40000"_s, u"1"_s, u"40000"_s, u"0"_s, QString()},
        {"given away whole, made a return", Quantity, u"-1"_s, u"-1"_s, u"-40000"_s, u"0"_s, QString()},
        {"2,000 typed on the return", Discount, u"2000"_s, u"-1"_s, u"-2000"_s, u"-38000"_s, QString()},
        {"the product chosen again on the return", ProductName, u"x"_s, u"1"_s, u"2000"_s, u"28000"_s,
         QString()},
        {"5,000 added to the sale", Discount, u"-5000"_s, u"1"_s, u"-5000"_s, u"35000"_s, QString()},
        {"the sale with 5,000 added made a return", Quantity, u"-1"_s, u"1"_s, u"-5000"_s, u"35000"_s, kMoreBack},
    };
    // The product is found as typed; its selling price is 30,000.
    SetPickerFactory(PickerKind::Product,
                     [this](QWidget *parent) -> QDialog * { return new FoundPicker(parent, dye, u"염색"_s); });
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        boxes.clear();
        const QString before = everything();
        if (!s.refusal.isEmpty())
            boxes.expect(u"MsgInfo"_s, s.refusal);
        typeInto(s.col, 1, s.typed);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(boxes.boxes().size(), s.refusal.isEmpty() ? 0 : 1);
        if (!s.refusal.isEmpty()) {
            EXPECT_EQ(everything().toStdString(), before.toStdString()) << "nothing stored";
        }

        EXPECT_EQ(list()->GetText(Quantity, 1), s.quantity);
        EXPECT_EQ(list()->GetText(Discount, 1), s.discount);
        EXPECT_EQ(list()->GetText(Total, 1), s.total);
        EXPECT_EQ(stored(u"할인금액"_s), Money::parse(s.discount).value());
        EXPECT_EQ(stored(u"합계금액"_s), Money::parse(s.total).value());
        EXPECT_EQ(balance(kim), Money::parse(s.total).value());
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}
