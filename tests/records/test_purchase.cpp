// Purchase lines: the insert from the grid's entry row, the column edits
// with the supplier's balance and the product's stock, the delete, and the
// list the purchase window shows.

#include "platform/Clock.h"
#include "records/CPurchase.h"
#include "records/PurchaseListQuery.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

// The purchase row with the given code, as a map from column name to value. It is empty when the
// row is missing, as the delete test checks.
QVariantMap purchaseRow(int code)
{
    return StoredRow(u"매입"_s, u"매입코드"_s, code);
}

class PurchaseLine : public LedgerTest
{
protected:
    // SetUp returns early when the base fixture failed fatally, so nothing is added to an unusable
    // database. The supplier starts with a balance of 5000 and the other party with 1000. Product
    // A has a stock of 10, product B 20, and the service is unmanaged with 0.
    void SetUp() override
    {
        LedgerTest::SetUp();
        if (HasFatalFailure())
            return;
        supplier = AddParty(u"한빛상사"_s, Money::fromWon(5000), 0, 1);
        other = AddParty(u"누리유통"_s, Money::fromWon(1000), 0, 1);
        productA = AddProduct(u"샴푸"_s, 10);
        productB = AddProduct(u"린스"_s, 20);
        service = AddProduct(u"커트"_s, 0, true);
    }


    // Each stays -1 until SetUp stores the code that was added.
    int supplier = -1;
    int other = -1;
    int productA = -1;
    int productB = -1;
    int service = -1;
};

} // namespace

TEST_F(PurchaseLine, AddPurchaseStoresAnEmptyLineAndPostsNothing)
{
    g_sTerminalNo = u"4"_s;
    int code = 0;
    // AddPurchase stores an all-empty line for the supplier on the given date and hands the new
    // code back through the third argument. With no amounts nothing is posted, so the balance
    // stays 5000.
    ASSERT_TRUE(CPurchase::AddPurchase(supplier, u"2026-03-14"_s, code));
    EXPECT_GT(code, 0);
    const QVariantMap row = purchaseRow(code);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row[u"매입일자"_s].toString(), u"2026-03-14"_s);
    EXPECT_EQ(row[u"고객코드"_s].toInt(), supplier);
    EXPECT_EQ(row[u"상품코드"_s].toInt(), 0);
    EXPECT_EQ(row[u"수량"_s].toDouble(), 0);
    EXPECT_EQ(row[u"단가"_s].toDouble(), 0);
    EXPECT_EQ(Money::fromVariant(row[u"할인금액"_s]), Money());
    EXPECT_EQ(Money::fromVariant(row[u"합계금액"_s]), Money());
    EXPECT_EQ(row[u"메모"_s].toString(), u""_s);
    // The memo is stored as an empty text, not as NULL.
    EXPECT_FALSE(row[u"메모"_s].isNull());
    EXPECT_EQ(row[u"자료등록일자"_s].toString(), u"2026-03-15"_s);
    EXPECT_EQ(row[u"등록자리"_s].toString(), u"4"_s);
    EXPECT_EQ(row[u"최종수정일"_s].toString(), u"2026-03-15 10:30:00"_s);
    EXPECT_EQ(BalanceOf(supplier), Money::fromWon(5000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    EXPECT_TRUE(msg.boxes().isEmpty());

    // A supplier that is not there: refused with its not-found text, once.
    msg.expect(u"MsgWarn"_s, u"고객코드[987654]에 해당하는 자료를 찾을 수 없습니다."_s);
    // The -7 marker shows that a refused call leaves the out argument untouched, and the count of
    // 1 shows no row was added.
    int none = -7;
    EXPECT_FALSE(CPurchase::AddPurchase(987654, u"2026-03-14"_s, none));
    EXPECT_EQ(none, -7);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 매입"_s).toInt(), 1);
}

TEST_F(PurchaseLine, EditColPostsWhatTheColumnMovesOntoTheSupplierAndTheStock)
{
    // Describes the line before the edit. The price times the quantity gives the line's starting
    // total.
    struct Start {
        int product;   // 0 none, 1 A, 2 B, 3 service
        double quantity;
        double price;
    };
    struct Case {
        const char *label;
        Start start;
        QString column;
        std::function<QVariant()> value;
        QString stored;          // the column's text afterwards (money in ten-thousandths)
        qint64 balance;          // change of the supplier's balance
        double stockA;
        double stockB;
        // Defaults to 0, so most cases leave it out.
        qint64 otherBalance = 0;
    };
    // Maps 1, 2 and 3 to the fixture's products and anything else to 0, a line without a product.
    const auto code = [this](int which) { return which == 1 ? productA : which == 2 ? productB : which == 3 ? service : 0; };
    // Worked numbers. Quantity 1→3 on A moves A's stock by +2 and not the balance. The total
    // 400→1500 moves the balance by +1100 and is stored as 15000000. Total 1.5 gives 2, which
    // equals the starting 3×0.5 rounded, so the change is 0. Total -0.5 gives -1, so 2 → -1 moves
    // the balance by -3. Changing the supplier on 2×250 moves 500 from one party to the other.
    const Case cases[] = {
        {"quantity up adds to stock", {1, 1, 200}, u"수량"_s, [] { return QVariant(3); }, u"3"_s, 0, 2, 0},
        {"quantity down as text", {1, 2, 200}, u"수량"_s, [] { return QVariant(u"0.5"_s); }, u"0.5"_s, 0, -1.5, 0},
        {"quantity without product", {0, 2, 200}, u"수량"_s, [] { return QVariant(5); }, u"5"_s, 0, 0, 0},
        {"quantity of a service", {3, 2, 200}, u"수량"_s, [] { return QVariant(5); }, u"5"_s, 0, 0, 0},
        {"total from a grouped text", {1, 2, 200}, u"합계금액"_s, [] { return QVariant(u"1,500"_s); }, u"15000000"_s, 1100, 0, 0},
        {"total 1.5 rounds to 2", {1, 3, 0.5}, u"합계금액"_s, [] { return QVariant(1.5); }, u"20000"_s, 0, 0, 0},
        {"total -0.5 rounds to -1", {1, 3, 0.5}, u"합계금액"_s, [] { return QVariant(-0.5); }, u"-10000"_s, -3, 0, 0},
        {"product A to B", {1, 4, 200}, u"상품코드"_s, [&] { return QVariant(productB); }, QString::number(productB), 0, -4, 4},
        {"product A to none", {1, 4, 200}, u"상품코드"_s, [] { return QVariant(0); }, u"0"_s, 0, -4, 0},
        {"product none to A", {0, 2, 200}, u"상품코드"_s, [&] { return QVariant(productA); }, QString::number(productA), 0, 2, 0},
        {"product change on quantity 0", {1, 0, 200}, u"상품코드"_s, [&] { return QVariant(productB); }, QString::number(productB), 0, 0, 0},
        {"supplier change moves the total", {1, 2, 250}, u"고객코드"_s, [&] { return QVariant(other); }, QString::number(other), -500, 0, 0, 500},
        {"supplier change of a line of total 0", {1, 0, 250}, u"고객코드"_s, [&] { return QVariant(other); }, QString::number(other), 0, 0, 0, 0},
        {"unit price", {1, 2, 200}, u"단가"_s, [] { return QVariant(150.5); }, u"150.5"_s, 0, 0, 0},
        {"discount", {1, 2, 200}, u"할인금액"_s, [] { return QVariant(u"30"_s); }, u"300000"_s, 0, 0, 0},
        {"date", {1, 2, 200}, u"매입일자"_s, [] { return QVariant(u"2026-03-16"_s); }, u"2026-03-16"_s, 0, 0, 0},
        {"memo with a quote", {1, 2, 200}, u"메모"_s, [] { return QVariant(u"반품' OR 1=1 --"_s); }, u"반품' OR 1=1 --"_s, 0, 0, 0},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The insert and the edit get different fixed times, so a changed 최종수정일 proves that the
        // edit restamped the line.
        Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)));
        const int line = AddPurchaseLine(supplier, code(c.start.product), c.start.quantity, c.start.price);
        ASSERT_GT(line, 0);
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
        const QVariantMap before = purchaseRow(line);
        const Money balance = BalanceOf(supplier);
        const Money otherBalance = BalanceOf(other);
        const double stockA = StockOf(productA);
        const double stockB = StockOf(productB);

        Clock::setFixed(QDateTime(QDate(2026, 3, 16), QTime(11, 45, 9)));
        QVariant value = c.value();
        // The value is passed as a modifiable QVariant because EditCol may rewrite it; see the
        // rounded total in the next test.
        ASSERT_TRUE(CPurchase::EditCol(line, c.column, value));
        EXPECT_TRUE(msg.boxes().isEmpty());

        const QVariantMap after = purchaseRow(line);
        EXPECT_EQ(after[c.column].toString(), c.stored);
        EXPECT_EQ(after[u"최종수정일"_s].toString(), u"2026-03-16 11:45:09"_s);
        // No column other than the edited one and the stamp may change.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key() != c.column && it.key() != u"최종수정일"_s) {
                EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
            }
        }
        EXPECT_EQ(BalanceOf(supplier) - balance, Money::fromWon(c.balance));
        EXPECT_EQ(BalanceOf(other) - otherBalance, Money::fromWon(c.otherBalance));
        EXPECT_DOUBLE_EQ(StockOf(productA) - stockA, c.stockA);
        EXPECT_DOUBLE_EQ(StockOf(productB) - stockB, c.stockB);
        // The service is unmanaged, so no case may move its stock.
        EXPECT_DOUBLE_EQ(StockOf(service), 0);
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}

TEST_F(PurchaseLine, EditColHandsTheRoundedTotalBackAndRefusesWhatItCannotWrite)
{
    const int line = AddPurchaseLine(supplier, productA, 2, 150);
    // The line starts at 2×150=300. The text 270.5 is rounded to 271 and handed back as a double,
    // and the balance becomes 5000 - 300 + 300 + 271.
    QVariant total = u"270.5"_s;
    ASSERT_TRUE(CPurchase::EditCol(line, u"합계금액"_s, total));
    EXPECT_EQ(total.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(total.toDouble(), 271.0);
    EXPECT_EQ(BalanceOf(supplier), Money::fromWon(5000 + 271));

    const QVariantMap before = purchaseRow(line);
    const Money balance = BalanceOf(supplier);
    const double stock = StockOf(productA);
    QVariant value = 5;
    // An invalid code gets the definition warning and a missing code gets the not-found warning,
    // each once.
    msg.expect(u"MsgWarn"_s, u"매입코드 정의 오류입니다."_s);
    EXPECT_FALSE(CPurchase::EditCol(-1, u"수량"_s, value));
    msg.expect(u"MsgWarn"_s, u"매입코드[987654]에 해당하는 자료를 찾을 수 없습니다."_s);
    EXPECT_FALSE(CPurchase::EditCol(987654, u"수량"_s, value));
    // Not a column of a purchase line (the sale line's points among them),
    // the key, a stamp, or text meant to reach the SQL.
    for (const QString &column : {u"포인트"_s, u"매입코드"_s, u"자료등록일자"_s, u"등록자리"_s,
                                  u"메모 = '', 합계금액 = 0 --"_s}) {
        SCOPED_TRACE(column.toStdString());
        msg.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
        QVariant v = 1;
        EXPECT_FALSE(CPurchase::EditCol(line, column, v));
    }
    // A non-numeric text for a numeric or code column is refused the same way.
    for (const QString &column : {u"수량"_s, u"합계금액"_s, u"상품코드"_s, u"고객코드"_s}) {
        SCOPED_TRACE(column.toStdString());
        msg.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
        QVariant v = u"다섯"_s;
        EXPECT_FALSE(CPurchase::EditCol(line, column, v));
    }
    // After all the refusals, the line, the balance and the stock are exactly as before.
    EXPECT_EQ(purchaseRow(line), before);
    EXPECT_EQ(BalanceOf(supplier), balance);
    EXPECT_DOUBLE_EQ(StockOf(productA), stock);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(PurchaseLine, RefusedPostingLeavesTheLineAndEveryTotalAsTheyWere)
{
    const int line = AddPurchaseLine(supplier, productA, 2, 150);
    // The trigger aborts every update of the stock column, so every stock posting fails.
    ASSERT_TRUE(Exec(g_cnMain, u"CREATE TRIGGER refuse_stock BEFORE UPDATE OF 현재재고 ON 상품 "
                               u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    const QVariantMap before = purchaseRow(line);
    const Money balance = BalanceOf(supplier);
    const Money otherBalance = BalanceOf(other);
    const double stockA = StockOf(productA);
    const double stockB = StockOf(productB);
    msg.setLenient(true);

    // The product change: the old product's stock is moved, the new one's refused.
    QVariant product = productB;
    EXPECT_FALSE(CPurchase::EditCol(line, u"상품코드"_s, product));
    QVariant quantity = 7;
    EXPECT_FALSE(CPurchase::EditCol(line, u"수량"_s, quantity));
    // The delete takes the balance back first, then the stock is refused.
    EXPECT_FALSE(CPurchase::DeletePurchase(line));
    EXPECT_FALSE(msg.boxes().isEmpty()) << "each refusal is told";

    // Each failed edit and the failed delete are undone as a whole: the line, both balances and
    // both stocks are unchanged, even though the balance had already moved before the stock was
    // refused.
    EXPECT_EQ(purchaseRow(line), before);
    EXPECT_EQ(BalanceOf(supplier), balance);
    EXPECT_EQ(BalanceOf(other), otherBalance);
    EXPECT_DOUBLE_EQ(StockOf(productA), stockA);
    EXPECT_DOUBLE_EQ(StockOf(productB), stockB);
    // The trigger is dropped before the invariant check.
    ASSERT_TRUE(Exec(g_cnMain, u"DROP TRIGGER refuse_stock"_s));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(PurchaseLine, DeleteTakesBackTheBalanceAndTheStock)
{
    // Balance 5000 + 4×250 + 2×100 = 6200. Only the line with a product moves stock: A goes from
    // 10 to 14.
    const int withProduct = AddPurchaseLine(supplier, productA, 4, 250);
    const int withoutProduct = AddPurchaseLine(supplier, 0, 2, 100);
    EXPECT_EQ(BalanceOf(supplier), Money::fromWon(5000 + 1000 + 200));
    EXPECT_DOUBLE_EQ(StockOf(productA), 14);

    ASSERT_TRUE(CPurchase::DeletePurchase(withoutProduct));
    EXPECT_EQ(BalanceOf(supplier), Money::fromWon(6000));
    EXPECT_DOUBLE_EQ(StockOf(productA), 14);
    ASSERT_TRUE(CPurchase::DeletePurchase(withProduct));
    EXPECT_EQ(BalanceOf(supplier), Money::fromWon(5000));
    EXPECT_DOUBLE_EQ(StockOf(productA), 10);
    EXPECT_TRUE(purchaseRow(withProduct).isEmpty());
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));

    // Code 0 gets the definition warning. Deleting the same line twice gets the not-found warning
    // and leaves the balance unchanged.
    msg.expect(u"MsgWarn"_s, u"매입코드 정의 오류입니다."_s);
    EXPECT_FALSE(CPurchase::DeletePurchase(0));
    msg.expect(u"MsgWarn"_s, u"매입코드["_s + QString::number(withProduct) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    EXPECT_FALSE(CPurchase::DeletePurchase(withProduct));
    EXPECT_EQ(BalanceOf(supplier), Money::fromWon(5000));
}

TEST_F(PurchaseLine, ListOfAPeriodAndOneSupplierInDateAndNumberOrder)
{
    // Three lines fall inside the period and the fourth is dated after it. The list orders by date
    // and then by code, so the line with the same date as late but a higher code comes after it.
    const int late = AddPurchaseLine(supplier, productA, 1, 1500, u"2026-03-20"_s);
    const int early = AddPurchaseLine(other, 0, 2, 100, u"2026-03-01"_s);
    const int sameDay = AddPurchaseLine(supplier, productB, 3, 0.5, u"2026-03-20"_s);
    AddPurchaseLine(supplier, productA, 1, 100, u"2026-04-01"_s);
    QVariant memo = u"월말"_s;
    ASSERT_TRUE(CPurchase::EditCol(late, u"메모"_s, memo));
    // The grouped discount text is stored and listed as 1000.5, and the line total of 1500 stays
    // as it was.
    QVariant dc = u"1,000.5"_s;
    ASSERT_TRUE(CPurchase::EditCol(late, u"할인금액"_s, dc));

    // A supplier of -1 lists every supplier.
    const auto all = LoadListRows(g_cnMain, PurchaseListQuery::query({u"2026-03-01"_s, u"2026-03-31"_s, -1}));
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 3);
    EXPECT_EQ(all->at(0).at(0).toInt(), early);
    EXPECT_EQ(all->at(1).at(0).toInt(), late);
    EXPECT_EQ(all->at(2).at(0).toInt(), sameDay);
    EXPECT_EQ(all->at(1),
              (QStringList{QString::number(late), u"2026-03-20"_s, QString::number(supplier), u"한빛상사"_s,
                           QString::number(productA), u"샴푸"_s, u"1"_s, u"1500"_s, u"1000.5"_s, u"1500"_s, u"월말"_s}));
    // early has no product, so its product name column is empty.
    EXPECT_EQ(all->at(0).at(5), QString()) << "a line without product shows no name";
    // 3×0.5 = 1.5 is stored rounded as 2.
    EXPECT_EQ(all->at(2).at(9), u"2"_s) << "3 x 0.5 stored as 2";
    EXPECT_EQ(PurchaseListQuery::fieldNames().size(), all->at(0).size());

    // The third filter value limits the list to that supplier's lines.
    const auto one = LoadListRows(g_cnMain, PurchaseListQuery::query({u"2026-03-01"_s, u"2026-03-31"_s, other}));
    ASSERT_TRUE(one.has_value());
    ASSERT_EQ(one->size(), 1);
    EXPECT_EQ(one->at(0).at(0).toInt(), early);

    // A filter text with a quote is a value, never SQL.
    const auto none = LoadListRows(g_cnMain, PurchaseListQuery::query({u"2026-04-01' OR '1'='1"_s, u"2026-03-31"_s, 0}));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
}
