// Sale lines: insert, column edits with their postings, delete with a
// linked receipt, and the write unit that keeps a line and its postings
// together.

#include "platform/Clock.h"
#include "engine/DbEngine.h"
#include "records/CPurchase.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "platform/ProgramTitle.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"
#include "records/SaleEditBatch.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

// Every column of a stored line, for "nothing else changed" checks.
QVariantMap lineRow(int code)
{
    return StoredRow(u"매출"_s, u"매출코드"_s, code);
}

int lineCount()
{
    return Scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt();
}

// Boxes other than the self-closing messages.
int boxCount(const MsgResponder &msg)
{
    return int(msg.boxes().size());
}

class SaleLine : public LedgerTest
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        if (HasFatalFailure())
            return;
        customer = AddParty(u"김민지"_s, Money::fromWon(10000), 100);
        other = AddParty(u"박서준"_s, Money::fromWon(3000), 7);
        productA = AddProduct(u"샴푸"_s, 10);
        productB = AddProduct(u"트리트먼트"_s, 20);
        service = AddProduct(u"커트"_s, 0, true);
    }

    int customer = -1;
    int other = -1;
    int productA = -1;
    int productB = -1;
    int service = -1;
};

} // namespace

// ---- insert ---------------------------------------------------------------

TEST_F(SaleLine, GridInsertPostsNothingAndStampsTheLine)
{
    g_sTerminalNo = u"3"_s;
    CSale sale;
    sale.ClearField();
    sale.setFldCCode(customer);
    sale.setFldPCode(0);
    sale.setFldSaleType(g_lDefaultSaleType);
    sale.setFldSaleDay(u"2026-03-14"_s);
    sale.setFldSaleTime(QString());
    ASSERT_TRUE(sale.Save(true));

    EXPECT_GT(sale.fldCode(), 0);
    EXPECT_EQ(sale.fldSaleTime(), u"10:30"_s);
    const QVariantMap row = lineRow(sale.fldCode());
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row[u"매출일자"_s].toString(), u"2026-03-14"_s);
    EXPECT_EQ(row[u"접수시간"_s].toString(), u"10:30"_s);
    EXPECT_EQ(row[u"매출등록일자"_s].toString(), u"2026-03-15"_s);
    EXPECT_EQ(row[u"등록자리"_s].toString(), u"3"_s);
    EXPECT_EQ(row[u"최종수정일"_s].toString(), u"2026-03-15 10:30:00"_s);
    EXPECT_EQ(row[u"상품코드"_s].toInt(), 0);
    EXPECT_EQ(row[u"메모"_s].toString(), u""_s);
    EXPECT_FALSE(row[u"메모"_s].isNull());

    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000));
    EXPECT_EQ(PointsOf(customer), 100);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));

    // A given time is kept.
    sale.setFldSaleTime(u"09:05"_s);
    ASSERT_TRUE(sale.Save(true));
    EXPECT_EQ(lineRow(sale.fldCode())[u"접수시간"_s].toString(), u"09:05"_s);
}

TEST_F(SaleLine, ReservationInsertPostsPointsBalanceAndStock)
{
    CSale sale;
    sale.setFldSaleDay(u"2026-03-15"_s);
    sale.setFldCCode(customer);
    sale.setFldPCode(productA);
    sale.setFldPoint(150);
    sale.setFldQuantity(1);
    sale.setFldPrice(15000);
    sale.setFldDC(Money());
    sale.setFldTotal(Money::fromWon(15000));
    sale.setFldSaleType(1);
    ASSERT_TRUE(sale.Save(true));

    EXPECT_EQ(PointsOf(customer), 250);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(25000));
    EXPECT_DOUBLE_EQ(StockOf(productA), 9);
    const QVariantMap row = lineRow(sale.fldCode());
    EXPECT_EQ(Money::fromVariant(row[u"합계금액"_s]), Money::fromWon(15000));
    EXPECT_EQ(row[u"판매구분"_s].toInt(), 1);

    // A service keeps no stock; a fractional quantity moves stock exactly.
    AddSale(customer, service, 2, Money::fromWon(30000), 0);
    EXPECT_DOUBLE_EQ(StockOf(service), 0);
    AddSale(customer, productB, 0.25, Money::fromWon(1000), 0);
    EXPECT_DOUBLE_EQ(StockOf(productB), 19.75);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, PropertySettersAndClearedState)
{
    struct TotalCase {
        Money in;
        Money out;
    };
    const TotalCase totals[] = {
        {Money::fromUnits(123455000), Money::fromWon(12346)},    // 12,345.5
        {Money::fromUnits(-123455000), Money::fromWon(-12346)},  // -12,345.5
        {Money::fromUnits(123454999), Money::fromWon(12345)},
        {Money::fromWon(7), Money::fromWon(7)},
        {Money::fromUnits(-4999), Money()},
    };
    CSale sale;
    for (const TotalCase &c : totals) {
        sale.setFldTotal(c.in);
        EXPECT_EQ(sale.fldTotal(), c.out) << c.in.toString().toStdString();
    }

    const std::pair<QString, QString> days[] = {
        {u"20260315"_s, u"2026-03-15"_s},
        {u"2026-03-15"_s, u"2026-03-15"_s},
        {u""_s, u""_s},
        {u"2026031"_s, u"2026031"_s},
    };
    for (const auto &[in, out] : days) {
        sale.setFldSaleDay(in);
        EXPECT_EQ(sale.fldSaleDay(), out) << in.toStdString();
    }

    // A new object holds zeros; ClearField gives -1 codes.
    const CSale fresh;
    EXPECT_EQ(fresh.fldCode(), 0);
    EXPECT_EQ(fresh.fldCCode(), 0);
    sale.setFldQuantity(3);
    sale.setFldComplete(true);
    sale.ClearField();
    EXPECT_EQ(sale.fldCode(), -1);
    EXPECT_EQ(sale.fldCCode(), -1);
    EXPECT_EQ(sale.fldPCode(), -1);
    EXPECT_EQ(sale.fldQuantity(), 0);
    EXPECT_EQ(sale.fldTotal(), Money());
    EXPECT_FALSE(sale.fldComplete());
    EXPECT_TRUE(sale.fldSaleDay().isEmpty());
}

// ---- column edits ---------------------------------------------------------

TEST_F(SaleLine, EditColPostsExactlyWhatTheColumnMoves)
{
    struct Start {
        int product;   // 0 none, 1 A, 2 B, 3 service
        double quantity;
        qint64 total;
        int points;
    };
    struct Case {
        const char *label;
        Start start;
        QString column;
        std::function<QVariant()> value;
        QString stored;          // the column's text afterwards (money in ten-thousandths)
        qint64 balance;          // change of the customer's balance
        int points;              // change of the customer's points
        double stockA;
        double stockB;
        qint64 otherBalance = 0;
        int otherPoints = 0;
    };
    const auto code = [this](int which) { return which == 1 ? productA : which == 2 ? productB : which == 3 ? service : 0; };
    const Case cases[] = {
        {"quantity up on a stocked product", {1, 2, 20000, 0}, u"수량"_s, [] { return QVariant(5); }, u"5"_s, 0, 0, -3, 0},
        {"quantity down as text", {1, 2, 20000, 0}, u"수량"_s, [] { return QVariant(u"1.5"_s); }, u"1.5"_s, 0, 0, 0.5, 0},
        {"quantity on product 0", {0, 2, 20000, 0}, u"수량"_s, [] { return QVariant(5); }, u"5"_s, 0, 0, 0, 0},
        {"quantity on a service", {3, 2, 20000, 0}, u"수량"_s, [] { return QVariant(5); }, u"5"_s, 0, 0, 0, 0},
        {"total from a grouped text", {1, 2, 20000, 0}, u"합계금액"_s, [] { return QVariant(u"25,000.4"_s); }, u"250000000"_s, 5000, 0, 0, 0},
        {"total rounds half away from zero", {1, 2, 20000, 0}, u"합계금액"_s, [] { return QVariant(19999.5); }, u"200000000"_s, 0, 0, 0, 0},
        {"total negative", {1, 2, 20000, 0}, u"합계금액"_s, [] { return QVariant(-100.5); }, u"-1010000"_s, -20101, 0, 0, 0},
        {"points up", {1, 2, 20000, 50}, u"포인트"_s, [] { return QVariant(80); }, u"80"_s, 0, 30, 0, 0},
        {"points down as text", {1, 2, 20000, 50}, u"포인트"_s, [] { return QVariant(u"20"_s); }, u"20"_s, 0, -30, 0, 0},
        {"product A to B", {1, 2, 20000, 0}, u"상품코드"_s, [&] { return QVariant(productB); }, QString::number(productB), 0, 0, 2, -2},
        {"product A to 0", {1, 2, 20000, 0}, u"상품코드"_s, [] { return QVariant(0); }, u"0"_s, 0, 0, 2, 0},
        {"product 0 to A", {0, 2, 20000, 0}, u"상품코드"_s, [&] { return QVariant(productA); }, QString::number(productA), 0, 0, -2, 0},
        {"product change on quantity 0", {1, 0, 20000, 0}, u"상품코드"_s, [&] { return QVariant(productB); }, QString::number(productB), 0, 0, 0, 0},
        {"customer change moves total and points", {1, 2, 20000, 50}, u"고객코드"_s, [&] { return QVariant(other); }, QString::number(other), -20000, -50, 0, 0, 20000, 50},
        {"unit price", {1, 2, 20000, 50}, u"단가"_s, [] { return QVariant(12000.5); }, u"12000.5"_s, 0, 0, 0, 0},
        {"discount", {1, 2, 20000, 50}, u"할인금액"_s, [] { return QVariant(u"1,000.5"_s); }, u"10005000"_s, 0, 0, 0, 0},
        {"sale category", {1, 2, 20000, 50}, u"판매구분"_s, [] { return QVariant(1); }, u"1"_s, 0, 0, 0, 0},
        {"staff", {1, 2, 20000, 50}, u"담당자"_s, [] { return QVariant(0); }, u"0"_s, 0, 0, 0, 0},
        {"completed", {1, 2, 20000, 50}, u"판매완료"_s, [] { return QVariant(true); }, u"1"_s, 0, 0, 0, 0},
        {"date", {1, 2, 20000, 50}, u"매출일자"_s, [] { return QVariant(u"2026-03-16"_s); }, u"2026-03-16"_s, 0, 0, 0, 0},
        {"time", {1, 2, 20000, 50}, u"접수시간"_s, [] { return QVariant(u"11:05"_s); }, u"11:05"_s, 0, 0, 0, 0},
        {"memo with a quote", {1, 2, 20000, 50}, u"메모"_s, [] { return QVariant(u"파마' OR 1=1 --"_s); }, u"파마' OR 1=1 --"_s, 0, 0, 0, 0},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)));
        const int line = AddSale(customer, code(c.start.product), c.start.quantity, Money::fromWon(c.start.total),
                                 c.start.points);
        ASSERT_GT(line, 0);
        const QVariantMap before = lineRow(line);
        const Money balance = BalanceOf(customer);
        const int points = PointsOf(customer);
        const Money otherBalance = BalanceOf(other);
        const int otherPoints = PointsOf(other);
        const double stockA = StockOf(productA);
        const double stockB = StockOf(productB);

        Clock::setFixed(QDateTime(QDate(2026, 3, 16), QTime(11, 45, 9)));
        CSale sale;
        QVariant value = c.value();
        ASSERT_TRUE(sale.EditCol(line, c.column, value));
        EXPECT_EQ(sale.fldCode(), line);
        EXPECT_EQ(boxCount(msg), 0);

        const QVariantMap after = lineRow(line);
        EXPECT_EQ(after[c.column].toString(), c.stored);
        EXPECT_EQ(after[u"최종수정일"_s].toString(), u"2026-03-16 11:45:09"_s);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key() != c.column && it.key() != u"최종수정일"_s) {
                EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
            }
        }
        EXPECT_EQ(BalanceOf(customer) - balance, Money::fromWon(c.balance));
        EXPECT_EQ(PointsOf(customer) - points, c.points);
        EXPECT_EQ(BalanceOf(other) - otherBalance, Money::fromWon(c.otherBalance));
        EXPECT_EQ(PointsOf(other) - otherPoints, c.otherPoints);
        EXPECT_DOUBLE_EQ(StockOf(productA) - stockA, c.stockA);
        EXPECT_DOUBLE_EQ(StockOf(productB) - stockB, c.stockB);
        EXPECT_DOUBLE_EQ(StockOf(service), 0);
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}

TEST_F(SaleLine, EditColOfTotalHandsTheRoundedValueBack)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 0);
    CSale sale;
    QVariant value = u"25,000.4"_s;
    ASSERT_TRUE(sale.EditCol(line, u"합계금액"_s, value));
    EXPECT_EQ(value.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(value.toDouble(), 25000.0);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000 + 25000));
}

TEST_F(SaleLine, EditColRefusesBadCodesColumnsAndValuesWithoutWriting)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 50);
    const QVariantMap before = lineRow(line);
    const Money balance = BalanceOf(customer);
    const double stock = StockOf(productA);
    CSale sale;
    QVariant value = 5;

    msg.expect(u"MsgWarn"_s, u"매출코드 정의 오류입니다."_s);
    EXPECT_FALSE(sale.EditCol(-1, u"수량"_s, value));

    msg.expect(u"MsgWarn"_s, u"매출코드[987654]에 해당하는 자료를 찾을 수 없습니다."_s);
    EXPECT_FALSE(sale.EditCol(987654, u"수량"_s, value));
    EXPECT_EQ(sale.fldCode(), 987654);

    // Not a writable column: the key, a stamp, or text meant to reach the SQL.
    for (const QString &column : {u"매출코드"_s, u"매출등록일자"_s, u"등록자리"_s, u"없는열"_s,
                                  u"메모 = '', 합계금액 = 0 --"_s}) {
        SCOPED_TRACE(column.toStdString());
        msg.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
        QVariant v = 1;
        EXPECT_FALSE(sale.EditCol(line, column, v));
    }

    // A value that is not a number for a number column.
    for (const QString &column : {u"수량"_s, u"합계금액"_s, u"포인트"_s, u"상품코드"_s}) {
        SCOPED_TRACE(column.toStdString());
        msg.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
        QVariant v = u"다섯"_s;
        EXPECT_FALSE(sale.EditCol(line, column, v));
    }
    // Points beyond 32 bits.
    msg.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
    QVariant huge = 1e12;
    EXPECT_FALSE(sale.EditCol(line, u"포인트"_s, huge));

    EXPECT_EQ(lineRow(line), before);
    EXPECT_EQ(BalanceOf(customer), balance);
    EXPECT_DOUBLE_EQ(StockOf(productA), stock);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, EditColTakesItsDifferenceAgainstTheRowAsStoredNow)
{
    // The grid loaded the line at 20,000; another workstation then raised it
    // to 22,000 with its posting. Our edit to 25,000 posts only 3,000 more.
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 10);
    QSqlDatabase otherDb = otherWorkstation();
    ASSERT_TRUE(Exec(otherDb, u"BEGIN IMMEDIATE"_s));
    ASSERT_TRUE(Exec(otherDb, u"UPDATE 매출 SET 합계금액 = ? WHERE 매출코드 = ?"_s, {Money::fromWon(22000).toVariant(), line}));
    ASSERT_TRUE(Exec(otherDb, u"UPDATE 고객 SET 현재미수금 = 현재미수금 + ? WHERE 고객코드 = ?"_s,
                     {Money::fromWon(2000).toVariant(), customer}));
    ASSERT_TRUE(Exec(otherDb, u"COMMIT"_s));

    CSale sale;
    QVariant value = 25000;
    ASSERT_TRUE(sale.EditCol(line, u"합계금액"_s, value));
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000 + 25000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// ---- find and memo --------------------------------------------------------

TEST_F(SaleLine, FindLoadsTheStoredLineAndGetMemoFallsBackToZero)
{
    const int line = AddSale(customer, productA, 1.5, Money::fromWon(7000), 12);
    CSale writer;
    QVariant memo = u"염색 예약"_s;
    ASSERT_TRUE(writer.EditCol(line, u"메모"_s, memo));
    QVariant dc = u"0.5"_s;
    ASSERT_TRUE(writer.EditCol(line, u"할인금액"_s, dc));

    CSale sale;
    sale.setFldCode(line);
    ASSERT_TRUE(sale.Find());
    EXPECT_EQ(sale.fldCCode(), customer);
    EXPECT_EQ(sale.fldPCode(), productA);
    EXPECT_DOUBLE_EQ(sale.fldQuantity(), 1.5);
    EXPECT_EQ(sale.fldTotal(), Money::fromWon(7000));
    EXPECT_EQ(sale.fldDC(), Money::fromUnits(5000));
    EXPECT_EQ(sale.fldPoint(), 12);
    EXPECT_EQ(sale.fldSaleDay(), u"2026-03-15"_s);
    EXPECT_EQ(sale.fldMemo(), u"염색 예약"_s);
    EXPECT_EQ(sale.GetMemo(-1), u"염색 예약"_s);
    EXPECT_EQ(sale.GetMemo(line), u"염색 예약"_s);
    EXPECT_EQ(sale.GetMemo(line + 1000), u"0"_s);

    sale.setFldCode(line + 1000);
    EXPECT_FALSE(sale.Find());
    EXPECT_EQ(sale.fldCCode(), customer);   // the fields keep what they held

    // A Null memo reads as "0" through GetMemo and as the empty text
    // through Find; a number column that holds no number is an error.
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 매출 SET 메모 = NULL WHERE 매출코드 = ?"_s, {line}));
    EXPECT_EQ(sale.GetMemo(line), u"0"_s);
    sale.setFldCode(line);
    ASSERT_TRUE(sale.Find());
    EXPECT_EQ(sale.fldMemo(), QString());
    // Only the SQLite file can hold text in a number column; the server
    // refuses it when it is written.
    if (!DbEngine::isServer(g_cnMain)) {
        ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 매출 SET 수량 = 'x' WHERE 매출코드 = ?"_s, {line}));
        msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
        EXPECT_FALSE(sale.Find());
    }
}

// ---- a line given another customer, with its linked receipt ---------------

namespace {

const QString kMoveQuestion = u"해당 매출에 관련된 입금자료가 있습니다.\r\n입금자료도 새 고객에게 옮기시겠습니까?"_s;

// One customer's line of 40,000 and 40 points, with that customer's points
// receipt of 10,000, a discount of 500 and 20 points spent linked to it.
struct LinkedLine {
    int first = -1;
    int second = -1;
    int line = -1;
    int receipt = -1;
};

LinkedLine addLinkedLine(const QString &tag, int product)
{
    LinkedLine l;
    l.first = AddParty(u"이수진"_s + tag, Money::fromWon(1000), 100);
    l.second = AddParty(u"김하늘"_s + tag, Money::fromWon(2000), 200);
    l.line = AddSale(l.first, product, 1, Money::fromWon(40000), 40);
    CReceive receipt;
    receipt.setFldClientCode(l.first);
    receipt.setFldType(2);
    receipt.setFldAmount(Money::fromWon(10000));
    receipt.setFldDC(Money::fromWon(500));
    receipt.setFldUsePoint(20);
    receipt.setFldSaleCode(l.line);
    receipt.setFldReceiveDate(u"2026-03-15"_s);
    if (receipt.Save(true))
        l.receipt = receipt.fldCode();
    return l;
}

QVariantMap receiptRow(int code)
{
    return StoredRow(u"수금"_s, u"수금코드"_s, code);
}

} // namespace

// Asked before the unit, then written in one unit with the line: Yes moves
// the receipt with its sum and points to the new customer, still linked;
// No leaves it the first customer's, unlinked.
TEST_F(SaleLine, CustomerChangeTakesTheLinkedReceiptAlongOrLeavesItUnlinked)
{
    struct Case {
        const char *what;
        int answer;
        CSale::LinkedReceipt expected;
    };
    const Case cases[] = {
        {"Yes: the receipt goes with the line", vbYes, CSale::LinkedReceipt::Follows},
        {"No: the receipt stays, unlinked", vbNo, CSale::LinkedReceipt::Stays},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        msg.clear();
        const LinkedLine l = addLinkedLine(QString::number(++n), productA);
        ASSERT_GT(l.receipt, 0);
        ASSERT_EQ(BalanceOf(l.first), Money::fromWon(1000 + 40000 - 10500));
        const double stock = StockOf(productA);

        msg.expect(u"MsgYesNoCancel"_s, kMoveQuestion, c.answer);
        const std::optional<CSale::ReceiptAnswer> answer = CSale::AskLinkedReceipt(l.line, l.second);
        ASSERT_EQ(boxCount(msg), 1);
        EXPECT_EQ(msg.boxes().first().style & (vbDefaultButton2 | vbDefaultButton3), 0) << "Yes is the default";
        ASSERT_TRUE(answer.has_value());
        ASSERT_EQ(answer->way, c.expected);
        EXPECT_EQ(answer->asked, QList<int>{l.receipt}) << "the receipt the question is about";

        CSale sale;
        QVariant value = l.second;
        ASSERT_TRUE(sale.EditCol(l.line, u"고객코드"_s, value, *answer));
        EXPECT_EQ(lineRow(l.line)[u"고객코드"_s].toInt(), l.second);
        const QVariantMap receipt = receiptRow(l.receipt);
        if (c.expected == CSale::LinkedReceipt::Follows) {
            EXPECT_EQ(receipt[u"고객코드"_s].toInt(), l.second);
            EXPECT_EQ(receipt[u"매출코드"_s].toInt(), l.line);
            EXPECT_EQ(BalanceOf(l.first), Money::fromWon(1000));
            EXPECT_EQ(PointsOf(l.first), 100);
            EXPECT_EQ(BalanceOf(l.second), Money::fromWon(2000 + 40000 - 10500));
            EXPECT_EQ(PointsOf(l.second), 200 + 40 - 20);
        } else {
            EXPECT_EQ(receipt[u"고객코드"_s].toInt(), l.first);
            EXPECT_EQ(receipt[u"매출코드"_s].toInt(), 0);
            EXPECT_EQ(BalanceOf(l.first), Money::fromWon(1000 - 10500));
            EXPECT_EQ(PointsOf(l.first), 100 - 20);
            EXPECT_EQ(BalanceOf(l.second), Money::fromWon(2000 + 40000));
            EXPECT_EQ(PointsOf(l.second), 200 + 40);
        }
        EXPECT_DOUBLE_EQ(StockOf(productA), stock);
        EXPECT_EQ(boxCount(msg), 1);
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}

// Cancel changes nothing; no question when there is nothing to ask about;
// and whoever changes a line's customer without asking (no answer given)
// leaves no receipt linked to another customer's line.
TEST_F(SaleLine, CustomerChangeAsksOnlyAboutAReceiptOfAnotherCustomer)
{
    const LinkedLine l = addLinkedLine(QString(), productA);
    ASSERT_GT(l.receipt, 0);
    const QString before = AllRows({u"매출"_s, u"수금"_s, u"고객"_s});

    msg.expect(u"MsgYesNoCancel"_s, kMoveQuestion, vbCancel);
    EXPECT_FALSE(CSale::AskLinkedReceipt(l.line, l.second).has_value());
    EXPECT_EQ(AllRows({u"매출"_s, u"수금"_s, u"고객"_s}), before);

    // The receipt's own customer, a line without a receipt, no line: no box.
    const int plainLine = AddSale(l.first, productB, 1, Money::fromWon(5000), 0);
    CReceive unlinked;
    unlinked.setFldClientCode(l.first);
    unlinked.setFldAmount(Money::fromWon(100));
    ASSERT_TRUE(unlinked.Save(true));
    msg.clear();
    const std::pair<int, int> unasked[] = {{l.line, l.first}, {plainLine, l.second}, {0, l.second}};
    for (const auto &[line, client] : unasked) {
        const std::optional<CSale::ReceiptAnswer> nothingAsked = CSale::AskLinkedReceipt(line, client);
        ASSERT_TRUE(nothingAsked.has_value());
        EXPECT_EQ(nothingAsked->way, CSale::LinkedReceipt::Stays);
        EXPECT_TRUE(nothingAsked->asked.isEmpty());
    }
    EXPECT_EQ(boxCount(msg), 0);

    // Without an answer the receipt stays, unlinked.
    CSale sale;
    QVariant value = l.second;
    ASSERT_TRUE(sale.EditCol(l.line, u"고객코드"_s, value));
    EXPECT_EQ(receiptRow(l.receipt)[u"고객코드"_s].toInt(), l.first);
    EXPECT_EQ(receiptRow(l.receipt)[u"매출코드"_s].toInt(), 0);
    // Back to the first customer: nothing is linked any more, nothing asked.
    const std::optional<CSale::ReceiptAnswer> back = CSale::AskLinkedReceipt(l.line, l.first);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->asked.isEmpty());
    value = l.first;
    ASSERT_TRUE(sale.EditCol(l.line, u"고객코드"_s, value, {CSale::LinkedReceipt::Follows, {l.receipt}}));
    EXPECT_EQ(receiptRow(l.receipt)[u"매출코드"_s].toInt(), 0);
    EXPECT_EQ(boxCount(msg), 0);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// The question is about the receipts linked when it is asked: Yes moves
// those. One another workstation links to the line while the question is
// open (money taken there for the first customer) was not asked about: it
// is unlinked and stays the first customer's with its posting, whatever
// the answer, as a delete keeps it; no receipt is left linked to another
// customer's line.
TEST_F(SaleLine, CustomerChangeMovesOnlyTheReceiptsItAskedAbout)
{
    struct Case {
        const char *what;
        int answer;
    };
    const Case cases[] = {
        {"Yes: the receipt asked about goes, the one linked meanwhile stays", vbYes},
        {"No: both stay, unlinked", vbNo},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        msg.clear();
        const LinkedLine l = addLinkedLine(u"m"_s + QString::number(++n), productA);
        ASSERT_GT(l.receipt, 0);
        QSqlDatabase other = otherWorkstation();
        int meanwhile = 0;
        msg.setWhileShown([&other, &meanwhile, &l](const MsgBoxCall &) {
            Exec(other, u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 매출코드) VALUES ('2026-03-15', ?, ?, ?)"_s,
                 {l.first, Money::fromWon(3000).toVariant(), l.line});
            Exec(other, u"UPDATE 고객 SET 현재미수금 = 현재미수금 - ? WHERE 고객코드 = ?"_s,
                 {Money::fromWon(3000).toVariant(), l.first});
            meanwhile = Scalar(u"SELECT MAX(수금코드) FROM 수금"_s, {}, other).toInt();
        });
        msg.expect(u"MsgYesNoCancel"_s, kMoveQuestion, c.answer);
        const std::optional<CSale::ReceiptAnswer> answer = CSale::AskLinkedReceipt(l.line, l.second);
        msg.setWhileShown({});
        ASSERT_TRUE(answer.has_value());
        ASSERT_GT(meanwhile, l.receipt);

        CSale sale;
        QVariant value = l.second;
        ASSERT_TRUE(sale.EditCol(l.line, u"고객코드"_s, value, *answer));
        EXPECT_EQ(boxCount(msg), 1) << "one question";
        const QVariantMap kept = receiptRow(meanwhile);
        EXPECT_EQ(kept[u"고객코드"_s].toInt(), l.first) << "the receipt nobody was asked about stays";
        EXPECT_EQ(kept[u"매출코드"_s].toInt(), 0) << "unlinked from the other customer's line";
        const QVariantMap asked = receiptRow(l.receipt);
        if (c.answer == vbYes) {
            EXPECT_EQ(asked[u"고객코드"_s].toInt(), l.second);
            EXPECT_EQ(asked[u"매출코드"_s].toInt(), l.line);
            EXPECT_EQ(BalanceOf(l.first), Money::fromWon(1000 - 3000));
            EXPECT_EQ(BalanceOf(l.second), Money::fromWon(2000 + 40000 - 10500));
            EXPECT_EQ(PointsOf(l.first), 100);
            EXPECT_EQ(PointsOf(l.second), 200 + 40 - 20);
        } else {
            EXPECT_EQ(asked[u"고객코드"_s].toInt(), l.first);
            EXPECT_EQ(asked[u"매출코드"_s].toInt(), 0);
            EXPECT_EQ(BalanceOf(l.first), Money::fromWon(1000 - 10500 - 3000));
            EXPECT_EQ(BalanceOf(l.second), Money::fromWon(2000 + 40000));
            EXPECT_EQ(PointsOf(l.first), 100 - 20);
            EXPECT_EQ(PointsOf(l.second), 200 + 40);
        }
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 = ? AND 고객코드 <> ?"_s, {l.line, l.second})
                      .toInt(),
                  0)
            << "no receipt linked to another customer's line";
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}

// The line, its postings and the receipt's are one unit: a refusal of any
// of its writes leaves every row as it was.
TEST_F(SaleLine, CustomerChangeWithItsReceiptIsOneUnit)
{
    struct Case {
        const char *what;
        QString trigger;
        CSale::LinkedReceipt receipts;
    };
    const Case cases[] = {
        {"the line's write", u"BEFORE UPDATE OF 고객코드 ON 매출"_s, CSale::LinkedReceipt::Follows},
        {"the receipt's move", u"BEFORE UPDATE OF 고객코드 ON 수금"_s, CSale::LinkedReceipt::Follows},
        {"the receipt's unlink", u"BEFORE UPDATE OF 매출코드 ON 수금"_s, CSale::LinkedReceipt::Stays},
    };
    const LinkedLine l = addLinkedLine(QString(), productA);
    ASSERT_GT(l.receipt, 0);
    const QStringList tables = {u"매출"_s, u"수금"_s, u"고객"_s, u"상품"_s};
    const QString before = AllRows(tables);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        msg.clear();
        ASSERT_TRUE(Exec(g_cnMain, u"CREATE TRIGGER 잠금 "_s + c.trigger + u" BEGIN SELECT RAISE(ABORT, 'locked'); END"_s));
        msg.expect(u"MsgError"_s, u"오류가 발생했습니다."_s);
        CSale sale;
        QVariant value = l.second;
        EXPECT_FALSE(sale.EditCol(l.line, u"고객코드"_s, value, {c.receipts, {l.receipt}}));
        EXPECT_EQ(boxCount(msg), 1) << "told once";
        EXPECT_EQ(AllRows(tables), before);
        ASSERT_TRUE(Exec(g_cnMain, u"DROP TRIGGER 잠금"_s));
    }
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// ---- delete ---------------------------------------------------------------

TEST_F(SaleLine, DeleteWithLinkedReceiptAnsweredYesDeletesTheReceiptToo)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 50);
    CReceive receipt;
    receipt.setFldClientCode(customer);
    receipt.setFldType(2);
    receipt.setFldAmount(Money::fromWon(15000));
    receipt.setFldDC(Money::fromWon(500));
    receipt.setFldUsePoint(30);
    receipt.setFldSaleCode(line);
    receipt.setFldReceiveDate(u"2026-03-15"_s);
    ASSERT_TRUE(receipt.Save(true));
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000 + 20000 - 15500));
    EXPECT_EQ(PointsOf(customer), 100 + 50 - 30);

    msg.expect(u"MsgYesNo"_s, u"해당 매출에 관련된 입금자료가 있습니다.\r\n입금자료도 삭제 하시겠습니까?"_s, vbYes);
    CSale sale;
    sale.setFldCode(line);
    ASSERT_TRUE(sale.Delete());
    ASSERT_EQ(boxCount(msg), 1);
    const MsgBoxCall question = msg.boxes().first();
    EXPECT_EQ(question.title, g_sAppTitle);
    EXPECT_EQ(question.style & vbDefaultButton2, 0) << "Yes is the default";

    EXPECT_TRUE(lineRow(line).isEmpty());
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금 WHERE 수금코드 = ?"_s, {receipt.fldCode()}).toInt(), 0);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000));
    EXPECT_EQ(PointsOf(customer), 100);
    EXPECT_DOUBLE_EQ(StockOf(productA), 10);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, DeleteWithLinkedReceiptAnsweredNoKeepsTheReceiptUnlinked)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 50);
    CReceive receipt;
    receipt.setFldClientCode(customer);
    receipt.setFldAmount(Money::fromWon(15000));
    receipt.setFldSaleCode(line);
    ASSERT_TRUE(receipt.Save(true));
    const QString stamp = Scalar(u"SELECT 최종수정일 FROM 수금 WHERE 수금코드 = ?"_s, {receipt.fldCode()}).toString();

    Clock::setFixed(QDateTime(QDate(2026, 3, 17), QTime(9, 0, 0)));
    msg.expect(u"MsgYesNo"_s, u"입금자료도 삭제 하시겠습니까?"_s, vbNo);
    CSale sale;
    sale.setFldCode(line);
    ASSERT_TRUE(sale.Delete());

    EXPECT_TRUE(lineRow(line).isEmpty());
    EXPECT_EQ(Scalar(u"SELECT 매출코드 FROM 수금 WHERE 수금코드 = ?"_s, {receipt.fldCode()}).toInt(), 0);
    EXPECT_EQ(Scalar(u"SELECT 최종수정일 FROM 수금 WHERE 수금코드 = ?"_s, {receipt.fldCode()}).toString(), stamp);
    // The line's postings are taken back; the receipt's stay.
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000 - 15000));
    EXPECT_EQ(PointsOf(customer), 100);
    EXPECT_DOUBLE_EQ(StockOf(productA), 10);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// Every receipt that carries the line when it is deleted is settled: the
// first as the question says, and with it a second one (a file of an older
// release) that the question was about as well. One another workstation
// saved for the line while the question was open - money taken there - was
// not asked about: it is only unlinked and kept, whatever the answer. None
// is left pointing at the line.
TEST_F(SaleLine, DeleteSettlesEveryReceiptOfTheLine)
{
    for (const int answer : {int(vbYes), int(vbNo)}) {
        SCOPED_TRACE(answer == vbYes ? "Yes" : "No");
        msg.clear();
        const Money balanceBefore = BalanceOf(customer);
        const int pointsBefore = PointsOf(customer);
        const int line = AddSale(customer, productA, 1, Money::fromWon(9000), 90);
        CReceive receipt;
        receipt.setFldClientCode(customer);
        receipt.setFldAmount(Money::fromWon(4000));
        receipt.setFldSaleCode(line);
        receipt.setFldReceiveDate(u"2026-03-15"_s);
        ASSERT_TRUE(receipt.Save(true));
        // Written past the record, as another release did: they post nothing.
        ASSERT_TRUE(Exec(g_cnMain, u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 매출코드) VALUES ('2026-03-15', ?, ?, ?)"_s,
                         {customer, Money().toVariant(), line}));
        const int older = Scalar(u"SELECT MAX(수금코드) FROM 수금"_s).toInt();
        // Another workstation takes 3,000 for the line while the question
        // is open, posted as its save posts it.
        QSqlDatabase other = otherWorkstation();
        int meanwhile = 0;
        msg.setWhileShown([&other, &meanwhile, line, this](const MsgBoxCall &) {
            Exec(other, u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 매출코드) VALUES ('2026-03-15', ?, ?, ?)"_s,
                 {customer, Money::fromWon(3000).toVariant(), line});
            Exec(other, u"UPDATE 고객 SET 현재미수금 = 현재미수금 - ? WHERE 고객코드 = ?"_s,
                 {Money::fromWon(3000).toVariant(), customer});
            meanwhile = Scalar(u"SELECT MAX(수금코드) FROM 수금"_s, {}, other).toInt();
        });
        msg.expect(u"MsgYesNo"_s, u"입금자료도 삭제 하시겠습니까?"_s, answer);
        CSale sale;
        sale.setFldCode(line);
        ASSERT_TRUE(sale.Delete());
        msg.setWhileShown({});
        EXPECT_EQ(boxCount(msg), 1) << "one question for all of them";
        ASSERT_GT(meanwhile, older);

        EXPECT_TRUE(lineRow(line).isEmpty());
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 = ?"_s, {line}).toInt(), 0);
        const int kept = Scalar(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 = 0 AND 고객코드 = ?"_s, {customer}).toInt();
        EXPECT_EQ(Scalar(u"SELECT 매출코드 FROM 수금 WHERE 수금코드 = ?"_s, {meanwhile}), QVariant(0))
            << "the receipt nobody was asked about is kept, unlinked";
        if (answer == vbYes) {
            EXPECT_EQ(kept, 1);
            EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금 WHERE 수금코드 IN (?, ?)"_s, {receipt.fldCode(), older}).toInt(),
                      0)
                << "the receipts asked about go with the answer";
            EXPECT_EQ(BalanceOf(customer), *balanceBefore.minus(Money::fromWon(3000)));
        } else {
            EXPECT_EQ(kept, 3);
            EXPECT_EQ(BalanceOf(customer), *balanceBefore.minus(Money::fromWon(4000 + 3000)));
        }
        EXPECT_EQ(PointsOf(customer), pointsBefore);
        EXPECT_DOUBLE_EQ(StockOf(productA), 10);
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
        // The next answer starts from the same customer.
        ASSERT_TRUE(Exec(g_cnMain, u"DELETE FROM 수금"_s));
        ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 고객 SET 현재미수금 = ? WHERE 고객코드 = ?"_s,
                         {balanceBefore.toVariant(), customer}));
    }
}

TEST_F(SaleLine, DeleteWithoutReceiptAsksNothingAndBadCodesWarn)
{
    const int line = AddSale(customer, productB, 3, Money::fromWon(9000), 9);
    CSale sale;
    sale.setFldCode(line);
    ASSERT_TRUE(sale.Delete());
    EXPECT_EQ(boxCount(msg), 0);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000));
    EXPECT_EQ(PointsOf(customer), 100);
    EXPECT_DOUBLE_EQ(StockOf(productB), 20);

    for (int code : {0, -1}) {
        msg.expect(u"MsgWarn"_s, u"매출코드 정의 오류입니다."_s);
        sale.setFldCode(code);
        EXPECT_FALSE(sale.Delete());
    }
    msg.expect(u"MsgWarn"_s, u"매출코드["_s + QString::number(line) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    sale.setFldCode(line);
    EXPECT_FALSE(sale.Delete());
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// Whether the line has a receipt must be known before the question: a
// look-up that cannot be read ends the delete, told once in the program's
// words, with the line, its receipt and every total as they were - also
// when the look-up could be read again by the time the delete would run
// (the column named otherwise for a moment, back while the box is up).
TEST_F(SaleLine, DeleteEndsWhenTheReceiptLookUpCannotBeRead)
{
    for (const bool backWhileTold : {true, false}) {
        SCOPED_TRACE(backWhileTold ? "readable again while told" : "unreadable throughout");
        msg.clear();
        const int line = AddSale(customer, productA, 1, Money::fromWon(12000), 20);
        CReceive receipt;
        receipt.setFldClientCode(customer);
        receipt.setFldAmount(Money::fromWon(5000));
        receipt.setFldSaleCode(line);
        receipt.setFldReceiveDate(u"2026-03-15"_s);
        ASSERT_TRUE(receipt.Save(true));
        const QVariantMap lineBefore = lineRow(line);
        const QVariantMap receiptBefore = StoredRow(u"수금"_s, u"수금코드"_s, receipt.fldCode());
        const Money balance = BalanceOf(customer);
        const int points = PointsOf(customer);

        ASSERT_TRUE(Exec(g_cnMain, u"ALTER TABLE 수금 RENAME COLUMN 매출코드 TO 매출번호"_s));
        msg.setWhileShown([backWhileTold](const MsgBoxCall &) {
            if (backWhileTold)
                Exec(g_cnMain, u"ALTER TABLE 수금 RENAME COLUMN 매출번호 TO 매출코드"_s);
        });
        msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
        CSale sale;
        sale.setFldCode(line);
        EXPECT_FALSE(sale.Delete());
        msg.setWhileShown({});
        if (!backWhileTold) {
            ASSERT_TRUE(Exec(g_cnMain, u"ALTER TABLE 수금 RENAME COLUMN 매출번호 TO 매출코드"_s));
        }

        ASSERT_EQ(boxCount(msg), 1) << "told once, and no question";
        const QString told = msg.boxes().first().text;
        EXPECT_TRUE(told.contains(u"매출코드"_s)) << told.toStdString();
        EXPECT_FALSE(told.contains(u"SELECT"_s)) << "no statement in the box: " << told.toStdString();
        EXPECT_EQ(lineRow(line), lineBefore);
        EXPECT_EQ(StoredRow(u"수금"_s, u"수금코드"_s, receipt.fldCode()), receiptBefore) << "still linked";
        EXPECT_EQ(BalanceOf(customer), balance);
        EXPECT_EQ(PointsOf(customer), points);
        EXPECT_DOUBLE_EQ(StockOf(productA), 9);
        ASSERT_TRUE(Exec(g_cnMain, u"DELETE FROM 수금"_s));
        ASSERT_TRUE(Exec(g_cnMain, u"DELETE FROM 매출"_s));
        ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 고객 SET 현재미수금 = 초기미수금, 현재포인트 = 초기포인트"_s));
        ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 상품 SET 현재재고 = 초기재고"_s));
    }
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// The writes of one action whose unit could not take the lock (another
// workstation held it past the wait) land nowhere: what the action goes on
// to write joins the failed unit and runs nothing, even once the lock is
// free again, so the box that tells the failure tells what happened.
TEST_F(SaleLine, AnActionWhoseUnitCouldNotBeginWritesNothing)
{
    const int line = AddSale(customer, productA, 1, Money::fromWon(12000), 12);
    const QVariantMap before = lineRow(line);
    const Money balance = BalanceOf(customer);
    const int points = PointsOf(customer);
    const double stock = StockOf(productA);

    QSqlDatabase otherDb = otherWorkstation();
    // This workstation gives up on the lock at once instead of after the
    // busy wait; the other holds it.
    ASSERT_TRUE(Exec(g_cnMain, u"PRAGMA busy_timeout = 0"_s));
    ASSERT_TRUE(Exec(otherDb, u"BEGIN IMMEDIATE"_s));

    msg.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
    {
        SaleEditBatch batch;   // the quantity typed, with its amount and points
        // The other workstation is done while the action goes on.
        ASSERT_TRUE(Exec(otherDb, u"ROLLBACK"_s));
        CSale sale;
        QVariant quantity = 2;
        EXPECT_FALSE(sale.EditCol(line, u"수량"_s, quantity));
        Money total;
        EXPECT_FALSE(sale.EditAmount(line, 2, 12000, total));
        QVariant linePoints = 24;
        EXPECT_FALSE(sale.EditCol(line, u"포인트"_s, linePoints));
        EXPECT_FALSE(batch.finish());
    }
    EXPECT_EQ(boxCount(msg), 1) << "told once";
    EXPECT_EQ(lineRow(line), before);
    EXPECT_EQ(BalanceOf(customer), balance);
    EXPECT_EQ(PointsOf(customer), points);
    EXPECT_DOUBLE_EQ(StockOf(productA), stock);

    // The next action takes the free lock as usual.
    CSale sale;
    QVariant quantity = 2;
    ASSERT_TRUE(sale.EditCol(line, u"수량"_s, quantity));
    EXPECT_DOUBLE_EQ(StockOf(productA), stock - 1);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, DeleteTakesBackWhatTheLineHoldsWhenItIsDeleted)
{
    // While the question is open another workstation edits the line; the
    // take-back follows the line as it stands when the delete runs.
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 50);
    CReceive receipt;
    receipt.setFldClientCode(customer);
    receipt.setFldAmount(Money::fromWon(1000));
    receipt.setFldSaleCode(line);
    ASSERT_TRUE(receipt.Save(true));

    StrictResponderOnExit strict;
    QSqlDatabase otherDb = otherWorkstation();
    ASSERT_TRUE(Exec(otherDb, u"PRAGMA busy_timeout = 0"_s));
    bool otherWrote = false;
    SetMsgBoxResponder([&](const MsgBoxCall &call) {
        EXPECT_EQ(call.routine, u"MsgYesNo"_s);
        // No lock is held while the user is asked.
        otherWrote = TryExec(otherDb, u"BEGIN IMMEDIATE"_s)
                     && TryExec(otherDb, u"UPDATE 매출 SET 수량 = 5 WHERE 매출코드 = ?"_s, {line})
                     && TryExec(otherDb, u"UPDATE 상품 SET 현재재고 = 현재재고 - 3 WHERE 상품코드 = ?"_s, {productA})
                     && TryExec(otherDb, u"COMMIT"_s);
        return int(vbYes);
    });
    CSale sale;
    sale.setFldCode(line);
    ASSERT_TRUE(sale.Delete());
    EXPECT_TRUE(otherWrote);
    EXPECT_DOUBLE_EQ(StockOf(productA), 10);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// ---- one write unit -------------------------------------------------------

TEST_F(SaleLine, ProductDeletedElsewhereRollsTheWholeEditBack)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 0);
    const int gone = AddProduct(u"단종상품"_s, 5);
    QSqlDatabase otherDb = otherWorkstation();
    ASSERT_TRUE(Exec(otherDb, u"DELETE FROM 상품 WHERE 상품코드 = ?"_s, {gone}));
    const QVariantMap before = lineRow(line);

    // Product A gets its 2 back first; the line then cannot name a product
    // that no longer exists, and the give-back must not stay behind.
    msg.expect(u"MsgWarn"_s, u"상품코드["_s + QString::number(gone) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    CSale sale;
    QVariant value = gone;
    EXPECT_FALSE(sale.EditCol(line, u"상품코드"_s, value));
    EXPECT_EQ(boxCount(msg), 1);
    EXPECT_DOUBLE_EQ(StockOf(productA), 8);
    EXPECT_EQ(lineRow(line), before);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, CustomerRefusedByItsOwnerRollsTheMoveBack)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 50);
    const int gone = AddParty(u"탈퇴고객"_s);
    QSqlDatabase otherDb = otherWorkstation();
    ASSERT_TRUE(Exec(otherDb, u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {gone}));

    // The old customer's points are taken off first, then the owner refuses
    // the new one: the first posting must be undone with the rest.
    msg.expect(u"MsgWarn"_s, u"고객코드["_s + QString::number(gone) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    CSale sale;
    QVariant value = gone;
    EXPECT_FALSE(sale.EditCol(line, u"고객코드"_s, value));
    EXPECT_EQ(boxCount(msg), 1);
    EXPECT_EQ(PointsOf(customer), 150);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(30000));
    EXPECT_EQ(lineRow(line)[u"고객코드"_s].toInt(), customer);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, InsertThatCannotBeStoredLeavesNoPosting)
{
    const int gone = AddProduct(u"단종상품"_s, 5);
    ASSERT_TRUE(Exec(otherWorkstation(), u"DELETE FROM 상품 WHERE 상품코드 = ?"_s, {gone}));
    const int lines = lineCount();

    // The points and the total are posted first; the line then cannot name
    // a product that no longer exists, and the postings must not stay.
    msg.expect(u"MsgWarn"_s, u"상품코드["_s + QString::number(gone) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    CSale sale;
    sale.setFldCCode(customer);
    sale.setFldPCode(gone);
    sale.setFldQuantity(1);
    sale.setFldTotal(Money::fromWon(15000));
    sale.setFldPoint(150);
    EXPECT_FALSE(sale.Save(true));
    EXPECT_EQ(sale.fldCode(), -1);
    EXPECT_EQ(lineCount(), lines);
    EXPECT_EQ(PointsOf(customer), 100);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000));

    // A customer that its owner does not know: told once, nothing stored.
    msg.expect(u"MsgWarn"_s, u"고객코드[424242]에 해당하는 자료를 찾을 수 없습니다."_s);
    sale.setFldCCode(424242);
    sale.setFldPCode(productA);
    EXPECT_FALSE(sale.Save(true));
    EXPECT_EQ(boxCount(msg), 2);
    EXPECT_EQ(lineCount(), lines);
    EXPECT_DOUBLE_EQ(StockOf(productA), 10);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, DeleteThatCannotRemoveTheLineLeavesReceiptAndTotals)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 50);
    CReceive receipt;
    receipt.setFldClientCode(customer);
    receipt.setFldAmount(Money::fromWon(5000));
    receipt.setFldSaleCode(line);
    ASSERT_TRUE(receipt.Save(true));
    const Money balance = BalanceOf(customer);
    ASSERT_TRUE(Exec(g_cnMain, u"CREATE TRIGGER 매출_잠금 BEFORE DELETE ON 매출 "
                               u"BEGIN SELECT RAISE(ABORT, 'locked line'); END"_s));

    msg.expect(u"MsgYesNo"_s, u"입금자료도 삭제"_s, vbYes);
    msg.expect(u"MsgError"_s, u"자료를 삭제하는 중 오류가 발생했습니다."_s);
    CSale sale;
    sale.setFldCode(line);
    EXPECT_FALSE(sale.Delete());
    EXPECT_EQ(boxCount(msg), 2);
    EXPECT_FALSE(lineRow(line).isEmpty());
    EXPECT_EQ(Scalar(u"SELECT 매출코드 FROM 수금 WHERE 수금코드 = ?"_s, {receipt.fldCode()}).toInt(), line);
    EXPECT_EQ(BalanceOf(customer), balance);
    EXPECT_EQ(PointsOf(customer), 150);
    EXPECT_DOUBLE_EQ(StockOf(productA), 8);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, ColumnWriteRefusedAfterThePostingRollsThePostingBack)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 50);
    ASSERT_TRUE(Exec(g_cnMain, u"CREATE TRIGGER 매출_합계잠금 BEFORE UPDATE OF 합계금액 ON 매출 "
                               u"BEGIN SELECT RAISE(ABORT, 'locked total'); END"_s));
    msg.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
    CSale sale;
    QVariant value = 90000;
    EXPECT_FALSE(sale.EditCol(line, u"합계금액"_s, value));
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(30000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(SaleLine, FailuresAreToldAfterTheLockIsReleased)
{
    const int line = AddSale(customer, productA, 2, Money::fromWon(20000), 0);
    const int gone = AddProduct(u"단종상품"_s, 5);
    StrictResponderOnExit strict;
    QSqlDatabase otherDb = otherWorkstation();
    ASSERT_TRUE(Exec(otherDb, u"DELETE FROM 상품 WHERE 상품코드 = ?"_s, {gone}));
    ASSERT_TRUE(Exec(otherDb, u"PRAGMA busy_timeout = 0"_s));

    QStringList shown;
    int writesWhileShown = 0;
    SetMsgBoxResponder([&](const MsgBoxCall &call) {
        shown << call.text;
        if (TryExec(otherDb, u"UPDATE 고객 SET 메모 = ? WHERE 고객코드 = ?"_s, {call.routine, other}))
            ++writesWhileShown;
        return int(vbOK);
    });
    CSale sale;
    QVariant missingLine = 3;
    EXPECT_FALSE(sale.EditCol(line + 500, u"수량"_s, missingLine));
    QVariant product = gone;
    EXPECT_FALSE(sale.EditCol(line, u"상품코드"_s, product));
    sale.setFldCode(line + 500);
    EXPECT_FALSE(sale.Delete());

    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].contains(u"에 해당하는 자료를 찾을 수 없습니다."_s));
    EXPECT_EQ(shown[1], u"상품코드["_s + QString::number(gone) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    EXPECT_EQ(writesWhileShown, 3);
}

// A discount takes a line's amount (quantity x unit price) at most to 0,
// never past it: a sale never becomes a credit, a return (a negative
// quantity) never a sale; an amount added to a sale (a negative discount)
// stays as given, and a return takes its discount in its own direction. The
// amount each action ends with checks the line's figures, on sale and
// purchase lines alike, so a discount typed, and a quantity or a price that
// leaves a stored discount past the amount, are refused whole with the
// message, everything as it was.
TEST_F(SaleLine, ADiscountNeverTakesALinePastZero)
{
    const QString kPastAmount = u"할인금액은 금액(수량 × 단가)보다 클 수 없습니다."_s;
    struct Case {
        const char *name;
        bool purchase;
        double quantity, price;   // the line before the action
        Money discount;
        QString column;           // the cell the action writes
        QVariant typed;
        std::optional<qint64> total;   // nullopt: refused
    };
    const auto won = [](qint64 w) { return Money::fromWon(w); };
    const Case cases[] = {
        {"30,000 off 20,000", false, 1, 20000, Money(), u"할인금액"_s, 30000, std::nullopt},
        {"20,000 off 20,000", false, 1, 20000, Money(), u"할인금액"_s, 20000, 0},
        {"20,001 off 20,000", false, 1, 20000, Money(), u"할인금액"_s, 20001, std::nullopt},
        {"an amount added to a sale", false, 1, 20000, Money(), u"할인금액"_s, -5000, 25000},
        {"anything off a line without an amount", false, 0, 20000, Money(), u"할인금액"_s, 1, std::nullopt},
        {"a return: 2,000 of its credit off", false, -1, 20000, Money(), u"할인금액"_s, -2000, -18000},
        {"a return: all of its credit off", false, -1, 20000, Money(), u"할인금액"_s, -20000, 0},
        {"a return: more than its credit off", false, -1, 20000, Money(), u"할인금액"_s, -30000, std::nullopt},
        {"a return: 2,000 typed without its sign, taken off its credit", false, -1, 20000, Money(), u"할인금액"_s,
         2000, -18000},
        {"a quantity that leaves the discount past the amount", false, 2, 20000, won(30000), u"수량"_s, 1,
         std::nullopt},
        {"a quantity that keeps it within", false, 2, 20000, won(30000), u"수량"_s, 3, 30000},
        {"a unit price that leaves it past the amount", false, 1, 20000, won(15000), u"단가"_s, 10000,
         std::nullopt},
        {"a return made of a discounted sale", false, 1, 20000, won(2000), u"수량"_s, -1, -18000},
        {"purchase: 30,000 off 20,000", true, 1, 20000, Money(), u"할인금액"_s, 30000, std::nullopt},
        {"purchase: 5,000 off 20,000", true, 1, 20000, Money(), u"할인금액"_s, 5000, 15000},
        {"purchase: a quantity that leaves the discount past the amount", true, 2, 20000, won(30000), u"수량"_s,
         1, std::nullopt},
        {"purchase: a return of more than its credit off", true, -1, 20000, Money(), u"할인금액"_s, -30000,
         std::nullopt},
    };

    const int supplier = AddParty(u"한빛상사"_s, Money(), 0, 1);
    const QStringList tables = {u"매출"_s, u"매입"_s, u"고객"_s, u"상품"_s};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The line as it stands before the action.
        int line = 0;
        if (c.purchase) {
            line = AddPurchaseLine(supplier, productA, c.quantity, c.price);
        } else {
            const std::optional<Money> gross = Money::fromDouble(c.quantity * c.price);
            ASSERT_TRUE(gross);
            line = AddSale(customer, productA, c.quantity, gross->minus(c.discount).value(), 0);
            QVariant price = c.price;
            ASSERT_TRUE(CSale().EditCol(line, u"단가"_s, price));
        }
        const auto edit = [&](const QString &column, const QVariant &value) {
            QVariant v = value;
            return c.purchase ? CPurchase::EditCol(line, column, v) : CSale().EditCol(line, column, v);
        };
        if (c.purchase && c.discount != Money()) {
            Money total;
            ASSERT_TRUE(edit(u"할인금액"_s, c.discount.toDouble()));
            ASSERT_TRUE(CPurchase::EditAmount(line, c.quantity, c.price, total));
        } else if (c.discount != Money()) {
            ASSERT_TRUE(edit(u"할인금액"_s, c.discount.toDouble()));
        }
        const QString before = AllRows(tables);
        const qsizetype boxes = msg.boxes().size();
        if (!c.total)
            msg.expect(u"MsgInfo"_s, kPastAmount);

        // One action: the typed cell and the amount it makes (of the
        // discount the line carries once the cell is written).
        double quantity = c.quantity, price = c.price;
        if (c.column == u"수량"_s)
            quantity = c.typed.toDouble();
        else if (c.column == u"단가"_s)
            price = c.typed.toDouble();
        bool landed = false;
        Money total;
        {
            SaleEditBatch batch;
            edit(c.column, c.typed)
                && (c.purchase ? CPurchase::EditAmount(line, quantity, price, total)
                               : CSale().EditAmount(line, quantity, price, total));
            landed = batch.finish();
        }

        EXPECT_EQ(landed, c.total.has_value());
        EXPECT_EQ(msg.boxes().size(), boxes + (c.total ? 0 : 1)) << "told once";
        EXPECT_EQ(msg.pending(), 0);
        if (c.total) {
            EXPECT_EQ(total, won(*c.total));
            EXPECT_EQ(Money::fromVariant(StoredRow(c.purchase ? u"매입"_s : u"매출"_s,
                                                   c.purchase ? u"매입코드"_s : u"매출코드"_s, line)
                                             .value(u"합계금액"_s)),
                      won(*c.total));
        } else {
            EXPECT_EQ(AllRows(tables).toStdString(), before.toStdString()) << "nothing written";
        }
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}

// A return never gives back more than its price: a discount always lowers
// what a line moves, in the line's own direction. When an action turns a
// line's direction - a quantity or a unit price made negative, a return
// made a sale again, a product that brings quantity 1 to a return - the
// discount turns with it, in the same unit as the figure and the amount,
// and |합계금액| stays within |수량 x 단가|. A discount typed on a return is
// taken off its credit whichever sign it is typed with; one typed on a sale
// is taken as typed (a negative one adds to the sale). A sale to which an
// amount was added cannot become a return that gives back more than its
// price: refused whole, told once.
TEST_F(SaleLine, AReturnNeverGivesBackMoreThanItsPrice)
{
    const QString kMoreBack = u"반품은 금액(수량 × 단가)보다 많이 돌려줄 수 없습니다."_s;
    const auto won = [](qint64 w) { return Money::fromWon(w); };
    struct Case {
        const char *name;
        bool purchase;
        double quantity, price;   // the line before the action
        qint64 discount;          // the discount it carries before
        QString column;           // the cell the action writes
        QVariant typed;
        std::optional<qint64> total;   // nullopt: refused
        qint64 discountAfter;          // what the line carries after
    };
    const Case cases[] = {
        {"40,000 less 4,000 made a return", false, 1, 40000, 4000, u"수량"_s, -1, -36000, -4000},
        {"20,000 less 2,000 made a return", false, 1, 20000, 2000, u"수량"_s, -1, -18000, -2000},
        {"a line given away whole made a return", false, 1, 40000, 40000, u"수량"_s, -1, 0, -40000},
        {"two of 40,000 less 4,000 made one returned", false, 2, 40000, 4000, u"수량"_s, -1, -36000, -4000},
        {"a return made a sale again", false, -1, 40000, -4000, u"수량"_s, 1, 36000, 4000},
        {"a return of two made a sale of three", false, -2, 20000, -4000, u"수량"_s, 3, 56000, 4000},
        {"a unit price made negative", false, 1, 40000, 4000, u"단가"_s, -40000, -36000, -4000},
        {"a quantity that keeps its direction", false, 1, 40000, 4000, u"수량"_s, 3, 116000, 4000},
        {"a return's quantity that keeps its direction", false, -1, 40000, -4000, u"수량"_s, -2, -76000, -4000},
        {"4,000 typed on a return", false, -1, 40000, 0, u"할인금액"_s, 4000, -36000, -4000},
        {"-4,000 typed on a return", false, -1, 40000, 0, u"할인금액"_s, -4000, -36000, -4000},
        {"4,000 typed on a sale, as ever", false, 1, 40000, 0, u"할인금액"_s, 4000, 36000, 4000},
        {"-5,000 typed on a sale, as ever", false, 1, 20000, 0, u"할인금액"_s, -5000, 25000, -5000},
        {"a sale with 5,000 added made a return", false, 1, 20000, -5000, u"수량"_s, -1, std::nullopt, -5000},
        {"purchase: 40,000 less 4,000 made a return", true, 1, 40000, 4000, u"수량"_s, -1, -36000, -4000},
        {"purchase: a return made a purchase again", true, -1, 40000, -4000, u"수량"_s, 1, 36000, 4000},
        {"purchase: a line given away whole made a return", true, 1, 40000, 40000, u"수량"_s, -1, 0, -40000},
        {"purchase: 4,000 typed on a return", true, -1, 40000, 0, u"할인금액"_s, 4000, -36000, -4000},
    };

    const int supplier = AddParty(u"한빛상사"_s, Money(), 0, 1);
    const QStringList tables = {u"매출"_s, u"매입"_s, u"고객"_s, u"상품"_s};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.purchase ? u"매입"_s : u"매출"_s;
        const QString key = c.purchase ? u"매입코드"_s : u"매출코드"_s;
        const int party = c.purchase ? supplier : customer;
        int line = 0;
        const auto edit = [&](const QString &column, QVariant &value) {
            return c.purchase ? CPurchase::EditCol(line, column, value) : CSale().EditCol(line, column, value);
        };
        const auto amount = [&](double quantity, double price, Money &total, Money *discount) {
            return c.purchase ? CPurchase::EditAmount(line, quantity, price, total, discount)
                              : CSale().EditAmount(line, quantity, price, total, discount);
        };
        // The line as it stands before the action, its amount made of its
        // figures, stored in one unit.
        {
            SaleEditBatch setUp;
            if (c.purchase) {
                line = AddPurchaseLine(supplier, productA, c.quantity, c.price);
            } else {
                line = AddSale(customer, productA, c.quantity, won(qint64(c.quantity * c.price)), 0);
                QVariant price = c.price;
                ASSERT_TRUE(CSale().EditCol(line, u"단가"_s, price));
            }
            if (c.discount != 0) {
                QVariant discount = double(c.discount);
                Money total;
                ASSERT_TRUE(edit(u"할인금액"_s, discount));
                ASSERT_TRUE(amount(c.quantity, c.price, total, nullptr));
            }
            ASSERT_TRUE(setUp.finish());
        }
        ASSERT_EQ(Money::fromVariant(StoredRow(table, key, line).value(u"할인금액"_s)), won(c.discount));
        const Money totalBefore = Money::fromVariant(StoredRow(table, key, line).value(u"합계금액"_s));
        const Money balanceBefore = BalanceOf(party);
        const QString before = c.total ? QString() : AllRows(tables);
        msg.clear();
        if (!c.total)
            msg.expect(u"MsgInfo"_s, kMoreBack);

        // One action, as the grids make it: the typed cell, then the amount.
        double quantity = c.quantity, price = c.price;
        if (c.column == u"수량"_s)
            quantity = c.typed.toDouble();
        else if (c.column == u"단가"_s)
            price = c.typed.toDouble();
        QVariant typed = c.typed;
        Money total;
        Money discount;
        bool landed = false;
        {
            SaleEditBatch batch;
            edit(c.column, typed) && amount(quantity, price, total, &discount);
            landed = batch.finish();
        }

        EXPECT_EQ(landed, c.total.has_value());
        EXPECT_EQ(msg.boxes().size(), c.total ? 0 : 1) << "told once";
        EXPECT_EQ(msg.pending(), 0);
        const QVariantMap stored = StoredRow(table, key, line);
        EXPECT_EQ(Money::fromVariant(stored.value(u"할인금액"_s)), won(c.discountAfter));
        if (!c.total) {
            EXPECT_EQ(AllRows(tables).toStdString(), before.toStdString()) << "nothing written";
        } else {
            EXPECT_EQ(total, won(*c.total));
            EXPECT_EQ(discount, won(c.discountAfter)) << "the caller is given the discount the line carries";
            EXPECT_EQ(Money::fromVariant(stored.value(u"합계금액"_s)), won(*c.total));
            EXPECT_DOUBLE_EQ(stored.value(u"수량"_s).toDouble(), quantity);
            EXPECT_DOUBLE_EQ(stored.value(u"단가"_s).toDouble(), price);
            EXPECT_EQ(BalanceOf(party), balanceBefore + won(*c.total) - totalBefore);
            if (c.column == u"할인금액"_s) {
                EXPECT_EQ(typed.toDouble(), double(c.discountAfter)) << "the discount taken is handed back";
            }
        }
        // Never more back than the line's price, nor more taken than it
        // unless an amount was added to a sale.
        const double gross = stored.value(u"수량"_s).toDouble() * stored.value(u"단가"_s).toDouble();
        const double lineTotal = Money::fromVariant(stored.value(u"합계금액"_s)).toDouble();
        if (gross < 0) {
            EXPECT_TRUE(lineTotal <= 0 && lineTotal >= gross) << lineTotal << " of " << gross;
        }
    }
    // Every balance and stock in step with the lines the actions left.
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// A line's total never exceeds its quantity x unit price, zero included:
// when quantity x unit price becomes 0 the discount goes to 0 with it, in
// the same write, so the total is 0 and a return's credit never comes back
// as a surcharge on a sale when the line is given an amount again. Each
// case is a series of actions as the grids make them (the cell, then the
// amount); the balance, points and stock follow the line. An amount added
// to a sale on purpose stays.
TEST_F(SaleLine, ALineOfNoAmountCarriesNoDiscount)
{
    struct Step {
        QString column;
        double value;
        qint64 discount, total;   // what the line carries after the action
    };
    struct Case {
        const char *name;
        bool purchase;
        double quantity, price;   // the line before the actions
        qint64 discount;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"a free service returned, given quantity 0 and then 1", false, -1, 20000, -20000,
         {{u"수량"_s, 0, 0, 0}, {u"수량"_s, 1, 0, 20000}}},
        {"a -18,000 return given unit price 0, then 20,000 again", false, -1, 20000, -2000,
         {{u"단가"_s, 0, 0, 0}, {u"단가"_s, 20000, 0, -20000}}},
        {"a discounted sale given quantity 0", false, 1, 20000, 2000, {{u"수량"_s, 0, 0, 0}}},
        {"an amount added to a sale stays", false, 1, 20000, -2000, {{u"수량"_s, 2, -2000, 42000}}},
        {"an amount added to a sale goes with quantity 0", false, 1, 20000, -2000,
         {{u"수량"_s, 0, 0, 0}, {u"수량"_s, 1, 0, 20000}}},
        {"a return turned straight into a sale keeps its turned discount", false, -1, 20000, -2000,
         {{u"수량"_s, 1, 2000, 18000}}},
        {"purchase: a -10,800 return given unit price 0", true, -1, 12000, -1200, {{u"단가"_s, 0, 0, 0}}},
        {"purchase: a return given quantity 0 and then 1", true, -1, 12000, -1200,
         {{u"수량"_s, 0, 0, 0}, {u"수량"_s, 1, 0, 12000}}},
    };

    const int supplier = AddParty(u"한빛상사"_s, Money(), 0, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.purchase ? u"매입"_s : u"매출"_s;
        const QString key = c.purchase ? u"매입코드"_s : u"매출코드"_s;
        const int party = c.purchase ? supplier : customer;
        int line = 0;
        const auto edit = [&](const QString &column, QVariant &value) {
            return c.purchase ? CPurchase::EditCol(line, column, value) : CSale().EditCol(line, column, value);
        };
        const auto amount = [&](double quantity, double price, Money &total) {
            return c.purchase ? CPurchase::EditAmount(line, quantity, price, total)
                              : CSale().EditAmount(line, quantity, price, total);
        };
        {
            SaleEditBatch setUp;
            if (c.purchase) {
                line = AddPurchaseLine(supplier, productA, c.quantity, c.price);
            } else {
                line = AddSale(customer, productA, c.quantity, Money::fromWon(qint64(c.quantity * c.price)), 0);
                QVariant price = c.price;
                ASSERT_TRUE(CSale().EditCol(line, u"단가"_s, price));
            }
            QVariant discount = double(c.discount);
            Money total;
            ASSERT_TRUE(edit(u"할인금액"_s, discount));
            ASSERT_TRUE(amount(c.quantity, c.price, total));
            ASSERT_TRUE(setUp.finish());
        }
        double quantity = c.quantity, price = c.price;
        for (const Step &step : c.steps) {
            SCOPED_TRACE(step.column.toStdString() + " " + std::to_string(step.value));
            const QVariantMap before = StoredRow(table, key, line);
            const Money balance = BalanceOf(party);
            const double stock = StockOf(productA);
            if (step.column == u"수량"_s)
                quantity = step.value;
            else
                price = step.value;
            QVariant typed = step.value;
            Money total;
            bool landed = false;
            {
                SaleEditBatch batch;
                edit(step.column, typed) && amount(quantity, price, total);
                landed = batch.finish();
            }
            ASSERT_TRUE(landed);
            EXPECT_EQ(msg.boxes().size(), 0);
            const QVariantMap stored = StoredRow(table, key, line);
            EXPECT_EQ(Money::fromVariant(stored.value(u"할인금액"_s)), Money::fromWon(step.discount));
            EXPECT_EQ(Money::fromVariant(stored.value(u"합계금액"_s)), Money::fromWon(step.total));
            EXPECT_EQ(total, Money::fromWon(step.total));
            // The balance moves by the change of the total; the stock by the
            // change of the quantity.
            EXPECT_EQ(BalanceOf(party),
                      balance + Money::fromWon(step.total) - Money::fromVariant(before.value(u"합계금액"_s)));
            const double moved = stored.value(u"수량"_s).toDouble() - before.value(u"수량"_s).toDouble();
            EXPECT_DOUBLE_EQ(StockOf(productA), stock + (c.purchase ? moved : -moved));
            // Never more than quantity x unit price, but for an amount added
            // to a sale on purpose.
            const double gross = quantity * price;
            if (gross == 0) {
                EXPECT_EQ(Money::fromVariant(stored.value(u"합계금액"_s)), Money());
            }
        }
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
    // Points follow the lines too.
    EXPECT_EQ(PointsOf(customer), 100);
}
