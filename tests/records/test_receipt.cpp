// Receipts from customers and payments to suppliers: their postings on
// insert, edit (also to another party) and delete, the sale link, and the
// write unit that keeps a row and its postings together.

#include "platform/Clock.h"
#include "engine/DbEngine.h"
#include "records/CCreditCard.h"
#include "records/CPayment.h"
#include "records/CReceive.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

// The three receipt kinds as the cases pass them to setFldType. Only kPoints moves the customer's
// points, and only a kCard receipt keeps its card code and fee when it is edited.
constexpr int kCash = 0;
constexpr int kCard = 1;
constexpr int kPoints = 2;

// Counts every box the responder has recorded since the test began. Expected boxes are included,
// so the count grows across the steps of one test.
int boxCount(const MsgResponder &msg)
{
    return int(msg.boxes().size());
}

// Lets the case tables hold plain whole-won integers that become Money only at the call.
Money won(qint64 w)
{
    return Money::fromWon(w);
}

// Reads the stored 수금 row for a code as a column map. An empty map means no row, which the delete
// checks rely on.
QVariantMap receiptRow(int code)
{
    return StoredRow(u"수금"_s, u"수금코드"_s, code);
}

// Same as receiptRow, for the 지불 table keyed by 지불코드.
QVariantMap paymentRow(int code)
{
    return StoredRow(u"지불"_s, u"지불코드"_s, code);
}

// A receipt as the dialog fills it.
struct ReceiptValues {
    int type = kCash;
    qint64 amount = 0;
    // The discount is posted together with the amount: cash of 10,000 with a 1,000 discount lowers
    // the balance by 11,000.
    qint64 dc = 0;
    // Points spent. On an edit to a kind other than kPoints, the stored value becomes 0 even if
    // the object still holds points.
    int usePoint = 0;
    // In the case tables any nonzero value is only a flag. The tests swap it for the fixture's
    // cardCode, because card codes are generated on save.
    int card = 0;
    // The card fee is stored on the row but never posted to the balance.
    qint64 charge = 0;
};

// Sets every ReceiptValues field plus a fixed receipt date. Memo, code and sale link keep whatever
// the object already held.
void fill(CReceive &r, int client, const ReceiptValues &v)
{
    r.setFldClientCode(client);
    r.setFldType(v.type);
    r.setFldAmount(won(v.amount));
    r.setFldDC(won(v.dc));
    r.setFldUsePoint(v.usePoint);
    r.setFldCardCode(v.card);
    r.setFldCharge(won(v.charge));
    r.setFldReceiveDate(u"2026-03-15"_s);
}

// SetUp adds two customers with balances and points and two suppliers without points. It also
// saves one card company, whose generated code the tests use wherever a case flags a card.
class ReceiptRecord : public LedgerTest
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // A fatal failure in the base set-up ends SetUp here, and gtest then skips the test body.
        if (HasFatalFailure())
            return;
        first = AddParty(u"이하늘"_s, won(100000), 10000);
        second = AddParty(u"최가람"_s, won(50000), 5000);
        // Unlike the customers, both suppliers are added with no points and a final 1; the payment
        // tests post only to them.
        supplier = AddParty(u"(주)미용재료"_s, won(300000), 0, 1);
        otherSupplier = AddParty(u"헤어도매"_s, won(80000), 0, 1);
        CCreditCard card;
        card.ClearField();
        card.setFldName(u"국민카드"_s);
        card.setFldCharge(2.5);
        // Saved as new so that fldCode below holds the generated code.
        ASSERT_TRUE(card.Save(true));
        cardCode = card.fldCode();
    }

    // ASSERT cannot be used in a helper that returns a value. A failed save is therefore recorded
    // as non-fatal and returns -1, so the caller's later checks fail instead.
    int addReceipt(int client, const ReceiptValues &v, int saleCode = 0)
    {
        CReceive r;
        fill(r, client, v);
        r.setFldSaleCode(saleCode);
        if (!r.Save(true)) {
            ADD_FAILURE() << "receipt not saved";
            return -1;
        }
        return r.fldCode();
    }

    // Each code stays -1 until SetUp assigns it.
    int first = -1;
    int second = -1;
    int supplier = -1;
    int otherSupplier = -1;
    int cardCode = -1;
};

} // namespace

// ---- receipts -------------------------------------------------------------

TEST_F(ReceiptRecord, NewReceiptsPostTheirSumAndPoints)
{
    // balance and points are expected changes measured around one save, not absolute values.
    struct Case {
        const char *label;
        ReceiptValues values;
        qint64 balance;
        int points;
    };
    // The cases run in order on the same customer. Points of 5,000 lower both the balance and the
    // points by 5,000. A card receipt of 20,000 with a 500 fee lowers only the balance, by 20,000.
    const Case cases[] = {
        {"cash with a discount", {kCash, 10000, 1000, 0, 0, 0}, -11000, 0},
        {"points", {kPoints, 5000, 0, 5000, 0, 0}, -5000, -5000},
        {"card: the fee is recorded, not posted", {kCard, 20000, 0, 0, 1, 500}, -20000, 0},
        {"all zero posts nothing", {kCash, 0, 0, 0, 0, 0}, 0, 0},
    };
    // The row's 등록자리 must carry this terminal number.
    g_sTerminalNo = u"2"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ReceiptValues v = c.values;
        if (v.card)
            v.card = cardCode;
        // The snapshot is taken before each save, because every case posts on top of the previous
        // ones.
        const Money balance = BalanceOf(first);
        const int points = PointsOf(first);
        CReceive r;
        r.setFldCode(77);   // an insert ignores whatever code the object held
        fill(r, first, v);
        r.setFldMemo(u"메모"_s);
        ASSERT_TRUE(r.Save(true));
        ASSERT_GT(r.fldCode(), 0);
        EXPECT_NE(r.fldCode(), 77);

        const QVariantMap row = receiptRow(r.fldCode());
        EXPECT_EQ(row[u"수금등록일자"_s].toString(), u"2026-03-15"_s);
        EXPECT_EQ(row[u"등록자리"_s].toString(), u"2"_s);
        EXPECT_EQ(row[u"최종수정일"_s].toString(), u"2026-03-15 10:30:00"_s);
        EXPECT_EQ(row[u"수금일자"_s].toString(), u"2026-03-15"_s);
        EXPECT_EQ(row[u"수금구분"_s].toInt(), v.type);
        EXPECT_EQ(Money::fromVariant(row[u"수금액"_s]), won(v.amount));
        EXPECT_EQ(Money::fromVariant(row[u"할인금액"_s]), won(v.dc));
        EXPECT_EQ(Money::fromVariant(row[u"수수료"_s]), won(v.charge));
        EXPECT_EQ(row[u"카드코드"_s].toInt(), v.card);
        EXPECT_EQ(row[u"사용포인트"_s].toInt(), v.usePoint);
        // A fresh object never given a sale code stores 0 there.
        EXPECT_EQ(row[u"매출코드"_s].toInt(), 0);
        EXPECT_EQ(BalanceOf(first) - balance, won(c.balance));
        EXPECT_EQ(PointsOf(first) - points, c.points);
    }
    // The totals invariant is checked once, after all four inserts have posted.
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(ReceiptRecord, EditOfTheSameCustomerPostsTheDifference)
{
    // storedUsePoint and storedCard describe what the row holds after the edit, which can differ
    // from the edited values.
    struct Case {
        const char *label;
        ReceiptValues stored;
        ReceiptValues edited;
        qint64 balance;
        int points;
        int storedUsePoint;
        bool storedCard;        // card code and fee still stored
    };
    // In "amount lowered", 10,000 with a 500 discount becomes 8,000 with the same discount, so the
    // balance rises by 2,000. In "cash to points", 2,000 points are spent, so points fall by 2,000
    // while the amount is unchanged.
    const Case cases[] = {
        {"nothing changed", {kCash, 10000, 0, 0, 0, 0}, {kCash, 10000, 0, 0, 0, 0}, 0, 0, 0, false},
        {"amount raised", {kCash, 10000, 0, 0, 0, 0}, {kCash, 12000, 0, 0, 0, 0}, -2000, 0, 0, false},
        {"amount lowered", {kCash, 10000, 500, 0, 0, 0}, {kCash, 8000, 500, 0, 0, 0}, 2000, 0, 0, false},
        // The object still holds the 3,000 points; leaving the points kind drops them.
        {"points to cash", {kPoints, 3000, 0, 3000, 0, 0}, {kCash, 3000, 0, 3000, 0, 0}, 0, 3000, 0, false},
        {"card to cash", {kCard, 20000, 0, 0, 1, 500}, {kCash, 20000, 0, 0, 1, 500}, 0, 0, 0, false},
        {"card stays card", {kCard, 20000, 0, 0, 1, 500}, {kCard, 21000, 0, 0, 1, 500}, -1000, 0, 0, true},
        {"cash to points", {kCash, 10000, 0, 0, 0, 0}, {kPoints, 10000, 0, 2000, 0, 0}, 0, -2000, 2000, false},
        {"points spent raised", {kPoints, 4000, 0, 4000, 0, 0}, {kPoints, 6000, 0, 6000, 0, 0}, -2000, -2000, 6000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The clock is set for the insert here and moved later at the edit, so the test can show
        // 최종수정일 changing while 수금등록일자 stays.
        Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)));
        ReceiptValues storedValues = c.stored;
        ReceiptValues edited = c.edited;
        if (storedValues.card)
            storedValues.card = cardCode;
        if (edited.card)
            edited.card = cardCode;
        const int code = addReceipt(first, storedValues);
        const Money balance = BalanceOf(first);
        const int points = PointsOf(first);

        Clock::setFixed(QDateTime(QDate(2026, 3, 18), QTime(8, 1, 2)));
        CReceive r;
        r.setFldCode(code);
        // Find loads the stored values, and fill then overwrites every field it sets.
        ASSERT_TRUE(r.Find());
        fill(r, first, edited);
        // Save(false) rewrites the row under its own code and posts only the difference from the
        // stored values.
        ASSERT_TRUE(r.Save(false));
        EXPECT_EQ(r.fldCode(), code);

        const QVariantMap row = receiptRow(code);
        EXPECT_EQ(row[u"최종수정일"_s].toString(), u"2026-03-18 08:01:02"_s);
        EXPECT_EQ(row[u"수금등록일자"_s].toString(), u"2026-03-15"_s);
        EXPECT_EQ(row[u"수금구분"_s].toInt(), edited.type);
        EXPECT_EQ(row[u"사용포인트"_s].toInt(), c.storedUsePoint);
        EXPECT_EQ(row[u"카드코드"_s].toInt(), c.storedCard ? cardCode : 0);
        EXPECT_EQ(Money::fromVariant(row[u"수수료"_s]), c.storedCard ? won(500) : Money());
        EXPECT_EQ(BalanceOf(first) - balance, won(c.balance));
        EXPECT_EQ(PointsOf(first) - points, c.points);
        // ASSERT stops the loop, so a broken total does not compound into the later cases.
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}

TEST_F(ReceiptRecord, MovingAReceiptToAnotherCustomerMovesItsSumAndPoints)
{
    struct Case {
        const char *label;
        ReceiptValues values;
        qint64 newAmount;
    };
    // For card: the first customer gets back the stored 30,000, and the second customer is charged
    // the new 25,000. For cash: 11,000 goes back and 11,000 is charged, discount included.
    const Case cases[] = {
        {"cash", {kCash, 10000, 1000, 0, 0, 0}, 10000},
        {"card", {kCard, 30000, 0, 0, 1, 750}, 25000},
        {"points", {kPoints, 4000, 0, 4000, 0, 0}, 4000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ReceiptValues v = c.values;
        if (v.card)
            v.card = cardCode;
        const int code = addReceipt(first, v);
        const Money firstBalance = BalanceOf(first);
        const int firstPoints = PointsOf(first);
        const Money secondBalance = BalanceOf(second);
        const int secondPoints = PointsOf(second);

        CReceive r;
        r.setFldCode(code);
        ASSERT_TRUE(r.Find());
        // The client and the amount change in one save. The give-back uses the stored values, and
        // the new posting uses the edited ones.
        r.setFldClientCode(second);
        r.setFldAmount(won(c.newAmount));
        ASSERT_TRUE(r.Save(false));

        EXPECT_EQ(BalanceOf(first) - firstBalance, won(v.amount + v.dc));
        EXPECT_EQ(PointsOf(first) - firstPoints, v.usePoint);
        EXPECT_EQ(BalanceOf(second) - secondBalance, -won(c.newAmount + v.dc));
        EXPECT_EQ(PointsOf(second) - secondPoints, -v.usePoint);
        EXPECT_EQ(receiptRow(code)[u"고객코드"_s].toInt(), second);
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
}

TEST_F(ReceiptRecord, DeleteGivesTheSumAndPointsBack)
{
    // This posts 7,000 plus 300 (7,300) off the balance and spends 7,000 points.
    const int code = addReceipt(first, {kPoints, 7000, 300, 7000, 0, 0});
    EXPECT_EQ(BalanceOf(first), won(100000 - 7300));
    EXPECT_EQ(PointsOf(first), 10000 - 7000);

    CReceive r;
    r.setFldCode(code);
    // Delete needs only the code; it reads the stored row to know what to give back.
    ASSERT_TRUE(r.Delete());
    EXPECT_TRUE(receiptRow(code).isEmpty());
    EXPECT_EQ(BalanceOf(first), won(100000));
    EXPECT_EQ(PointsOf(first), 10000);

    // A code of zero or below is refused with a warning before any read.
    for (int bad : {0, -1}) {
        msg.expect(u"MsgWarn"_s, u"수금코드 정의 오류입니다."_s);
        r.setFldCode(bad);
        EXPECT_FALSE(r.Delete());
    }
    // A second delete of the same code finds no row, warns, and posts nothing.
    msg.expect(u"MsgWarn"_s, u"수금코드["_s + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    r.setFldCode(code);
    EXPECT_FALSE(r.Delete());
    EXPECT_EQ(BalanceOf(first), won(100000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(ReceiptRecord, SaleLinkLookUpAndUnlink)
{
    // Two sale lines of the first customer. Only the first ever gets receipts.
    const int line = AddSale(first, 0, 0, won(20000), 0);
    const int unlinkedLine = AddSale(first, 0, 0, won(1000), 0);
    const int firstLinked = addReceipt(first, {kCash, 5000}, line);
    // A file of an older release may carry a second receipt of the line.
    ASSERT_TRUE(Exec(g_cnMain, u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 매출코드) VALUES ('2026-03-15', ?, ?, ?)"_s,
                     {first, won(6000).toVariant(), line}));
    // The raw insert was the last one made, so the maximum code is its own.
    const int secondLinked = Scalar(u"SELECT MAX(수금코드) FROM 수금"_s).toInt();
    ASSERT_LT(firstLinked, secondLinked);

    CReceive r;
    EXPECT_EQ(r.GetRevCodeBySaleCode(unlinkedLine), 0);
    EXPECT_EQ(r.GetRevCodeBySaleCode(line), firstLinked);   // the lowest number when several carry the line

    // 0 is answered without reading: with no connection object, a read
    // would show the recordset routine's box.
    const QSqlDatabase kept = g_cnMain;
    // An empty QSqlDatabase stands in for the connection and is restored right after, so the later
    // reads work.
    g_cnMain = QSqlDatabase();
    EXPECT_EQ(r.GetRevCodeBySaleCode(0), 0);
    g_cnMain = kept;

    // A whole-row snapshot, used to show that ClearSaleCode changes only 매출코드.
    const QVariantMap before = receiptRow(firstLinked);
    const Money balance = BalanceOf(first);
    // The clock is moved so that any rewrite of 최종수정일 would show.
    Clock::setFixed(QDateTime(QDate(2026, 4, 1), QTime(9, 0, 0)));
    r.setFldCode(firstLinked);
    ASSERT_TRUE(r.ClearSaleCode());
    QVariantMap after = receiptRow(firstLinked);
    EXPECT_EQ(after[u"매출코드"_s].toInt(), 0);
    after[u"매출코드"_s] = before[u"매출코드"_s];
    EXPECT_EQ(after, before);   // amounts and 최종수정일 as they were
    EXPECT_EQ(BalanceOf(first), balance);
    // With the lower receipt unlinked, the lookup falls to the one inserted directly.
    EXPECT_EQ(r.GetRevCodeBySaleCode(line), secondLinked);

    // The same code checks as Delete: a warning for codes of zero or below, and not-found for an
    // absent row.
    for (int bad : {0, -5}) {
        msg.expect(u"MsgWarn"_s, u"수금코드 정의 오류입니다."_s);
        r.setFldCode(bad);
        EXPECT_FALSE(r.ClearSaleCode());
    }
    msg.expect(u"MsgWarn"_s, u"수금코드[99999]에 해당하는 자료를 찾을 수 없습니다."_s);
    r.setFldCode(99999);
    EXPECT_FALSE(r.ClearSaleCode());
}

// A receipt links only to a sale line that is there and is its own
// customer's, and a line has at most one receipt; all are read inside the
// save's unit, so a receipt another workstation saved for the line since
// the dialog looked wins.
TEST_F(ReceiptRecord, SaleLinkIsCheckedInsideTheSave)
{
    // Both lines belong to the first customer. A receipt whose client is second is what makes
    // otherLine "another customer's".
    const int line = AddSale(first, 0, 0, won(20000), 0);
    const int otherLine = AddSale(first, 0, 0, won(3000), 0);
    const Money balance = BalanceOf(first);
    // Every refused case must leave exactly one receipt more than this count, the one linked
    // below.
    const int receipts = Scalar(u"SELECT COUNT(*) FROM 수금"_s).toInt();
    const QString taken = u"해당 매출에 관련된 입금자료가 이미 있습니다."_s;
    const QString missing = u"매출코드[99999]에 해당하는 자료를 찾을 수 없습니다."_s;
    const QString anotherCustomers = u"해당 매출자료의 고객과 입금 고객이 다릅니다."_s;

    CReceive linked;
    fill(linked, first, {kCash, 5000});
    linked.setFldSaleCode(line);
    ASSERT_TRUE(linked.Save(true));
    // Rewriting the line's own receipt is no second receipt.
    linked.setFldAmount(won(7000));
    ASSERT_TRUE(linked.Save(false));
    // The edit posts only the 2,000 difference, so the total taken is 7,000 and not 12,000.
    EXPECT_EQ(BalanceOf(first), balance.minus(won(7000)));

    struct Case {
        const char *what;
        // Chooses between a new receipt and a rewrite of the linked one.
        bool bNew;
        int saleCode;
        QString warning;
        int client;
    };
    const Case cases[] = {
        {"a second receipt of the line", true, line, taken, first},
        {"a receipt of a line that is not there", true, 99999, missing, first},
        {"the receipt moved to a line that is not there", false, 99999, missing, first},
        {"a receipt linked to another customer's line", true, otherLine, anotherCustomers, second},
        {"the receipt moved to another customer, still linked", false, line, anotherCustomers, second},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CReceive r;
        if (c.bNew) {
            // New receipts spend 40 points, so a posting that was not rolled back would show in
            // the points as well as the balance.
            fill(r, first, {kPoints, 4000, 0, 40});
        } else {
            r.setFldCode(linked.fldCode());
            ASSERT_TRUE(r.Find());
            r.setFldAmount(won(9000));
        }
        r.setFldSaleCode(c.saleCode);
        r.setFldClientCode(c.client);
        const Money before = BalanceOf(first);
        const int points = PointsOf(first);
        const Money secondBefore = BalanceOf(second);
        const int secondPoints = PointsOf(second);
        msg.expect(u"MsgWarn"_s, c.warning);
        EXPECT_FALSE(r.Save(c.bNew));
        // One warning box per refused save; clear() resets the count for the next case.
        EXPECT_EQ(boxCount(msg), 1);
        msg.clear();
        EXPECT_EQ(BalanceOf(first), before) << "nothing posted";
        EXPECT_EQ(PointsOf(first), points);
        EXPECT_EQ(BalanceOf(second), secondBefore);
        EXPECT_EQ(PointsOf(second), secondPoints);
        // After each refusal the linked receipt keeps its client, link and 7,000, so the rewrite
        // was dropped whole.
        EXPECT_EQ(receiptRow(linked.fldCode())[u"고객코드"_s].toInt(), first);
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금"_s).toInt(), receipts + 1);
        EXPECT_EQ(receiptRow(linked.fldCode())[u"매출코드"_s].toInt(), line);
        EXPECT_EQ(Money::fromVariant(receiptRow(linked.fldCode())[u"수금액"_s]), won(7000));
    }

    // Two workstations press F6 on the same line: both found no receipt
    // for it, the other one saved first.
    CReceive late;
    // This lookup outside any save sees no receipt. The other workstation inserts afterwards, so
    // only the check inside Save can catch it.
    ASSERT_EQ(late.GetRevCodeBySaleCode(otherLine), 0);
    {
        QSqlDatabase other = otherWorkstation();
        ASSERT_TRUE(Exec(other, u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 매출코드) VALUES ('2026-03-15', ?, ?, ?)"_s,
                         {first, won(3000).toVariant(), otherLine}));
    }
    fill(late, first, {kCash, 3000});
    late.setFldSaleCode(otherLine);
    msg.expect(u"MsgWarn"_s, taken);
    EXPECT_FALSE(late.Save(true));
    // Only the other workstation's receipt carries otherLine.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 = ?"_s, {otherLine}).toInt(), 1);

    // Unlinked receipts are not checked against any line.
    CReceive plain;
    fill(plain, first, {kCash, 1000});
    EXPECT_TRUE(plain.Save(true));
    // No expected warning is left waiting to be shown.
    EXPECT_EQ(msg.pending(), 0);
}

TEST_F(ReceiptRecord, FindLoadsTheTenColumns)
{
    // Each column gets a value other than its default, so every field check after Find is
    // meaningful.
    const int line = AddSale(first, 0, 0, won(20000), 0);
    CReceive w;
    fill(w, first, {kCard, 12345, 55, 0, 1, 310});
    w.setFldCardCode(cardCode);
    w.setFldAmount(Money::fromUnits(123455000));   // 12,345.5
    w.setFldSaleCode(line);
    w.setFldMemo(u"카드 결제"_s);
    w.setFldReceiveDate(u"2026-03-14"_s);
    ASSERT_TRUE(w.Save(true));

    CReceive r;
    r.setFldCode(w.fldCode());
    ASSERT_TRUE(r.Find());
    EXPECT_EQ(r.fldReceiveDate(), u"2026-03-14"_s);
    EXPECT_EQ(r.fldClientCode(), first);
    EXPECT_EQ(r.fldType(), kCard);
    EXPECT_EQ(r.fldAmount(), Money::fromUnits(123455000));
    EXPECT_EQ(r.fldDC(), won(55));
    EXPECT_EQ(r.fldCharge(), won(310));
    EXPECT_EQ(r.fldCardCode(), cardCode);
    EXPECT_EQ(r.fldSaleCode(), line);
    EXPECT_EQ(r.fldUsePoint(), 0);
    EXPECT_EQ(r.fldMemo(), u"카드 결제"_s);
    // Opening 100,000 plus the 20,000 sale line, less the amount and the 55 discount. The 310 fee
    // is not in the balance.
    EXPECT_EQ(BalanceOf(first), won(100000 + 20000) - Money::fromUnits(123455000) - won(55));

    // A Find that finds no row returns false and leaves the loaded fields as they were.
    r.setFldCode(w.fldCode() + 100);
    EXPECT_FALSE(r.Find());
    EXPECT_EQ(r.fldClientCode(), first);

    // A Null memo is the empty text; a kind that is no number is an error.
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 수금 SET 메모 = NULL WHERE 수금코드 = ?"_s, {w.fldCode()}));
    r.setFldCode(w.fldCode());
    ASSERT_TRUE(r.Find());
    EXPECT_EQ(r.fldMemo(), QString());
    // Only the SQLite file can hold text in a number column; the server
    // refuses it when it is written.
    if (!DbEngine::isServer(g_cnMain)) {
        ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 수금 SET 수금구분 = 'x' WHERE 수금코드 = ?"_s, {w.fldCode()}));
        // Text in the kind column makes Find fail with an error box instead of reading a kind of
        // 0.
        msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
        EXPECT_FALSE(r.Find());
    }

    CReceive cleared;
    // A fresh object holds code 0, and ClearField sets -1 with an empty amount.
    EXPECT_EQ(cleared.fldCode(), 0);
    cleared.ClearField();
    EXPECT_EQ(cleared.fldCode(), -1);
    EXPECT_EQ(cleared.fldAmount(), Money());
}

TEST_F(ReceiptRecord, EditIsTakenAgainstTheRowAsStoredNow)
{
    const int code = addReceipt(first, {kCash, 10000});
    CReceive r;
    r.setFldCode(code);
    ASSERT_TRUE(r.Find());

    // Another workstation raises the receipt to 15,000 with its posting.
    QSqlDatabase otherDb = otherWorkstation();
    // The other connection changes the row and the balance in one committed unit, as a save would.
    ASSERT_TRUE(Exec(otherDb, u"BEGIN IMMEDIATE"_s));
    ASSERT_TRUE(Exec(otherDb, u"UPDATE 수금 SET 수금액 = ? WHERE 수금코드 = ?"_s, {won(15000).toVariant(), code}));
    ASSERT_TRUE(Exec(otherDb, u"UPDATE 고객 SET 현재미수금 = 현재미수금 - ? WHERE 고객코드 = ?"_s, {won(5000).toVariant(), first}));
    ASSERT_TRUE(Exec(otherDb, u"COMMIT"_s));

    r.setFldAmount(won(12000));
    ASSERT_TRUE(r.Save(false));
    // The stored 15,000 is given back and 12,000 is posted, leaving 88,000. Working from the
    // loaded 10,000 would have left 83,000.
    EXPECT_EQ(BalanceOf(first), won(100000 - 12000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(ReceiptRecord, FailedSavesLeaveNoPosting)
{
    // A rewrite of a receipt that is gone fails before posting anything.
    CReceive missing;
    fill(missing, first, {kPoints, 1000, 0, 1000});
    // No receipt was ever saved under this code, so the rewrite has no stored row to give back
    // from.
    missing.setFldCode(4242);
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(missing.Save(false));
    EXPECT_EQ(BalanceOf(first), won(100000));
    EXPECT_EQ(PointsOf(first), 10000);

    // Moved to a customer that another workstation deleted: the first
    // customer's give-back must not stay behind.
    const int code = addReceipt(first, {kPoints, 3000, 0, 3000});
    // The party is deleted through the other connection after the fixture has its code.
    const int gone = AddParty(u"탈퇴고객"_s);
    ASSERT_TRUE(Exec(otherWorkstation(), u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {gone}));
    const QVariantMap before = receiptRow(code);
    CReceive r;
    r.setFldCode(code);
    ASSERT_TRUE(r.Find());
    r.setFldClientCode(gone);
    msg.expect(u"MsgWarn"_s, u"고객코드["_s + QString::number(gone) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    EXPECT_FALSE(r.Save(false));
    // Two boxes in all since the test began: the error for code 4242 and this warning.
    EXPECT_EQ(boxCount(msg), 2);
    EXPECT_EQ(BalanceOf(first), won(100000 - 3000));
    EXPECT_EQ(PointsOf(first), 10000 - 3000);
    // Every column is unchanged, and the first customer's give-back was undone with the refused
    // save.
    EXPECT_EQ(receiptRow(code), before);

    // The row write itself refused after the postings.
    ASSERT_TRUE(Exec(g_cnMain, u"CREATE TRIGGER 수금_잠금 BEFORE UPDATE ON 수금 "
                               u"BEGIN SELECT RAISE(ABORT, 'locked receipt'); END"_s));
    r.setFldClientCode(second);
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(r.Save(false));
    // The first customer is still charged, and the second customer is untouched.
    EXPECT_EQ(BalanceOf(first), won(100000 - 3000));
    EXPECT_EQ(BalanceOf(second), won(50000));
    EXPECT_EQ(PointsOf(second), 5000);

    // A new receipt whose row cannot be stored (no such card company).
    const int receipts = Scalar(u"SELECT COUNT(*) FROM 수금"_s).toInt();
    CReceive bad;
    fill(bad, second, {kCard, 9000, 0, 0, 0, 0});
    bad.setFldCardCode(555);
    // No card company has code 555, so the new row is refused with a warning.
    msg.expect(u"MsgWarn"_s, u"카드코드[555]에 해당하는 자료를 찾을 수 없습니다."_s);
    EXPECT_FALSE(bad.Save(true));
    // A refused insert leaves the object's code at -1 and adds no row.
    EXPECT_EQ(bad.fldCode(), -1);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 수금"_s).toInt(), receipts);
    EXPECT_EQ(BalanceOf(second), won(50000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// ---- payments -------------------------------------------------------------

TEST_F(ReceiptRecord, PaymentsPostTheirSumToTheSupplier)
{
    // The payment row's 등록자리 must carry this terminal number.
    g_sTerminalNo = u"4"_s;
    CPayment p;
    p.ClearField();
    p.setFldClientCode(supplier);
    p.setFldType(kCard);
    p.setFldCardCode(cardCode);
    p.setFldAmount(won(50000));
    p.setFldDC(won(500));
    p.setFldPaymentDate(u"2026-03-15"_s);
    ASSERT_TRUE(p.Save(true));
    ASSERT_GT(p.fldCode(), 0);
    // The 50,000 amount plus the 500 discount lowers the supplier by 50,500.
    EXPECT_EQ(BalanceOf(supplier), won(300000 - 50500));
    QVariantMap row = paymentRow(p.fldCode());
    EXPECT_EQ(row[u"자료등록일자"_s].toString(), u"2026-03-15"_s);
    EXPECT_EQ(row[u"등록자리"_s].toString(), u"4"_s);
    EXPECT_EQ(row[u"카드코드"_s].toInt(), cardCode);
    // A memo never set is stored as empty text, not as NULL.
    EXPECT_EQ(row[u"메모"_s].toString(), u""_s);
    EXPECT_FALSE(row[u"메모"_s].isNull());

    // Moved to another supplier and turned into cash in the same save.
    CPayment edit;
    edit.setFldCode(p.fldCode());
    ASSERT_TRUE(edit.Find());
    EXPECT_EQ(edit.fldAmount(), won(50000));
    EXPECT_EQ(edit.fldDC(), won(500));
    EXPECT_EQ(edit.fldCardCode(), cardCode);
    // The supplier and the kind change in one save. supplier gets 50,500 back, otherSupplier is
    // charged 50,500, and leaving the card kind stores card code 0.
    edit.setFldClientCode(otherSupplier);
    edit.setFldType(kCash);
    ASSERT_TRUE(edit.Save(false));
    EXPECT_EQ(BalanceOf(supplier), won(300000));
    EXPECT_EQ(BalanceOf(otherSupplier), won(80000 - 50500));
    row = paymentRow(p.fldCode());
    EXPECT_EQ(row[u"카드코드"_s].toInt(), 0);
    EXPECT_EQ(row[u"고객코드"_s].toInt(), otherSupplier);

    // Same supplier, smaller amount.
    edit.setFldAmount(won(40000));
    ASSERT_TRUE(edit.Save(false));
    EXPECT_EQ(BalanceOf(otherSupplier), won(80000 - 40500));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));

    // Delete gives back the stored 40,500.
    ASSERT_TRUE(edit.Delete());
    EXPECT_EQ(BalanceOf(otherSupplier), won(80000));
    EXPECT_TRUE(paymentRow(p.fldCode()).isEmpty());

    for (int bad : {0, -1}) {
        msg.expect(u"MsgWarn"_s, u"지불코드 정의 오류입니다."_s);
        edit.setFldCode(bad);
        EXPECT_FALSE(edit.Delete());
    }
    msg.expect(u"MsgWarn"_s, u"지불코드["_s + QString::number(p.fldCode()) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    edit.setFldCode(p.fldCode());
    EXPECT_FALSE(edit.Delete());
    // Once the row is gone, a rewrite fails with an error box and Find finds nothing.
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(edit.Save(false));
    EXPECT_FALSE(edit.Find());
    EXPECT_EQ(BalanceOf(otherSupplier), won(80000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(ReceiptRecord, PaymentDeleteRefusedLeavesTheSupplierAsItWas)
{
    // Saved as new from a fresh object whose code is 0.
    CPayment p;
    p.setFldClientCode(supplier);
    p.setFldAmount(won(1000));
    ASSERT_TRUE(p.Save(true));
    // The trigger aborts any delete of 지불, so the give-back must be undone and the balance stays
    // at 299,000.
    ASSERT_TRUE(Exec(g_cnMain, u"CREATE TRIGGER 지불_잠금 BEFORE DELETE ON 지불 "
                               u"BEGIN SELECT RAISE(ABORT, 'locked payment'); END"_s));
    msg.expect(u"MsgError"_s, u"자료를 삭제하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(p.Delete());
    EXPECT_EQ(BalanceOf(supplier), won(299000));
    EXPECT_FALSE(paymentRow(p.fldCode()).isEmpty());
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}
