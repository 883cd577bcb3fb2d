// Reservations: the insert, the column writes, the delete, the sale line a
// reservation becomes, and its conversion, which takes the sale line with
// its postings and the reservation's delete as one unit.

#include "records/CReserve.h"
#include "records/CSale.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/RecordFixture.h"


using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

// Reads the 예약 row whose 예약코드 is code as a map of column to value, so a whole row can be compared
// before and after a refused write.
QVariantMap reserveRow(int code)
{
    return StoredRow(u"예약"_s, u"예약코드"_s, code);
}

// The table name is joined into the SQL text as is, so it is called only with fixed table names.
int count(const QString &table)
{
    return Scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

// Each test starts with one customer holding a balance of 10,000 and 100 points, and one product
// with stock 10, a price of 15,000 and 5 points. The expected balances, points and stock below are
// counted from these figures.
class Reservation : public LedgerTest
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // If the base setup failed fatally, the party and product inserts are skipped because they
        // would run against an unready database.
        if (HasFatalFailure())
            return;
        customer = AddParty(u"김민지"_s, Money::fromWon(10000), 100);
        product = AddProduct(u"샴푸"_s, 10);
        ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 상품 SET 판매단가 = 15000, 포인트 = 5 WHERE 상품코드 = ?"_s, {product}));
        // Product 0 is given 2 points. The no-product cases still expect 0 points, which shows a
        // line without a product does not take product 0's points.
        ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 상품 SET 포인트 = 2 WHERE 상품코드 = 0"_s));
    }

    void TearDown() override
    {
        // The globals that tests change are reset here, so the point mode, point percent, sale
        // type and terminal number do not carry into the next test.
        g_lPointMode = 0;
        g_dPointPercent = 0;
        g_lDefaultSaleType = 0;
        g_sTerminalNo = u"0"_s;
        LedgerTest::TearDown();
    }

    // EXPECT rather than ASSERT, because the helper must return a value. A failed insert returns
    // 0, and the caller's later checks then fail on that code.
    int add(const QString &date = u"2026-03-20"_s, const QString &time = u"14:00"_s)
    {
        int code = 0;
        EXPECT_TRUE(CReserve::AddReserve(customer, date, time, code));
        return code;
    }

    int customer = 0;
    int product = 0;
};

} // namespace

TEST_F(Reservation, AddStampsTheRowWithNothingToPay)
{
    // Sale type 2 is inserted first, so the default sale type the reservation takes is one the
    // table knows.
    ASSERT_TRUE(Exec(g_cnMain, u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (2, '예비', 0)"_s));
    g_lDefaultSaleType = 2;
    g_sTerminalNo = u"3"_s;
    const int code = add(u"2026-03-20"_s, QString());
    ASSERT_GT(code, 0);
    const QVariantMap row = reserveRow(code);
    EXPECT_EQ(row.value(u"예약일자"_s).toString(), u"2026-03-20"_s);
    EXPECT_EQ(row.value(u"예약시간"_s).toString(), QString()) << "no time entered";
    EXPECT_FALSE(row.value(u"예약시간"_s).isNull());
    EXPECT_EQ(row.value(u"고객코드"_s).toInt(), customer);
    EXPECT_EQ(row.value(u"상품코드"_s).toInt(), 0);
    EXPECT_EQ(row.value(u"수량"_s).toDouble(), 0);
    EXPECT_EQ(Money::fromVariant(row.value(u"합계금액"_s)), Money());
    EXPECT_EQ(row.value(u"판매구분"_s).toInt(), 2);
    EXPECT_EQ(row.value(u"메모"_s).toString(), QString());
    // Both stamps carry the test's current day, 2026-03-15, not the reserved day 2026-03-20, and
    // the terminal number set above.
    EXPECT_EQ(row.value(u"자료등록일자"_s).toString(), u"2026-03-15"_s);
    EXPECT_EQ(row.value(u"등록자리"_s).toString(), u"3"_s);
    EXPECT_EQ(row.value(u"최종수정일"_s).toString(), u"2026-03-15 10:30:00"_s);
    EXPECT_GT(add(), code) << "numbered by the database";

    // A customer deleted on another workstation: told as not found.
    const int gone = AddParty(u"지운 고객"_s);
    // The customer row is removed directly, so AddReserve finds no such customer. It must then
    // insert nothing, leaving only the two reservations added above.
    ASSERT_TRUE(Exec(g_cnMain, u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {gone}));
    msg.expect(u"MsgWarn"_s, u"고객코드["_s + QString::number(gone) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    int none = 0;
    EXPECT_FALSE(CReserve::AddReserve(gone, u"2026-03-20"_s, QString(), none));
    EXPECT_EQ(count(u"예약"_s), 2);
}

TEST_F(Reservation, ColumnWritesAndTheirRefusals)
{
    const int code = add();
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 예약 SET 최종수정일 = '2020-01-01 00:00:00' WHERE 예약코드 = ?"_s, {code}));
    const struct {
        const char *column;
        QVariant value;
        QVariant stored;
    } writes[] = {
        {"예약일자", u"2026-04-01"_s, u"2026-04-01"_s},
        {"예약시간", u"09:30"_s, u"09:30"_s},
        {"상품코드", u"0"_s, 0},
        {"수량", u"2.5"_s, 2.5},
        {"단가", u"1,200"_s, 1200.0},
        {"판매구분", 1, 1},
        {"메모", u"it's 'quoted'"_s, u"it's 'quoted'"_s},
        {"메모", QVariant(), u""_s},
    };
    // Each write must store the parsed value. "1,200" becomes 1200.0, "0" becomes 0, and an empty
    // QVariant memo becomes the empty text.
    for (const auto &w : writes) {
        const QString column = QString::fromUtf8(w.column);
        SCOPED_TRACE(w.column);
        EXPECT_TRUE(CReserve::EditReserveCol(code, column, w.value));
        EXPECT_EQ(reserveRow(code).value(column), w.stored);
    }
    EXPECT_EQ(reserveRow(code).value(u"최종수정일"_s).toString(), u"2026-03-15 10:30:00"_s);

    // Every refusal must leave this exact row and consume its one expected box (pending 0). The
    // column name "메모 = '', 고객코드" checks that a name is never spliced into the SQL as a column.
    const QVariantMap before = reserveRow(code);
    const struct {
        const char *what;
        int code;
        QString column;
        QVariant value;
        QString routine, text;
    } refusals[] = {
        {"code -1", -1, u"메모"_s, u"x"_s, u"MsgWarn"_s, u"예약코드 정의 오류입니다."_s},
        {"a reservation that is gone", 987654, u"메모"_s, u"x"_s, u"MsgWarn"_s,
         u"예약코드[987654]에 해당하는 자료를 찾을 수 없습니다."_s},
        {"a quantity that is no number", code, u"수량"_s, u"셋"_s, u"MsgError"_s,
         u"자료를 수정하는 중 오류가 발생했습니다."_s},
        {"a column the book does not write", code, u"합계금액"_s, 5, u"MsgError"_s,
         u"자료를 수정하는 중 오류가 발생했습니다."_s},
        {"a name that is no column", code, u"메모 = '', 고객코드"_s, 1, u"MsgError"_s,
         u"자료를 수정하는 중 오류가 발생했습니다."_s},
        {"a product that does not exist", code, u"상품코드"_s, 999, u"MsgWarn"_s,
         u"상품코드[999]에 해당하는 자료를 찾을 수 없습니다."_s},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.what);
        msg.expect(r.routine, r.text);
        EXPECT_FALSE(CReserve::EditReserveCol(r.code, r.column, r.value));
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_EQ(reserveRow(code), before);
    }
}

TEST_F(Reservation, AProductComesWithQuantityAndPriceOrNotAtAll)
{
    const int code = add();
    // Setting the product stores quantity 1 and unit price 15,000 with it, so the amount is 1 x
    // 15,000 = 15,000.
    EXPECT_TRUE(CReserve::EditReserveProduct(code, product, true, 15000));
    QVariantMap row = reserveRow(code);
    EXPECT_EQ(row.value(u"상품코드"_s).toInt(), product);
    EXPECT_EQ(row.value(u"수량"_s).toDouble(), 1);
    EXPECT_EQ(row.value(u"단가"_s).toDouble(), 15000);
    // The amount stored is quantity x unit price, as the book shows it.
    EXPECT_EQ(Money::fromVariant(row.value(u"합계금액"_s)), Money::fromWon(15000));

    ASSERT_TRUE(CReserve::EditReserveCol(code, u"수량"_s, 3));
    EXPECT_EQ(Money::fromVariant(reserveRow(code).value(u"합계금액"_s)), Money::fromWon(45000));
    // 3 x 1,234.5 = 3,703.5, kept to the fraction and not rounded to won.
    ASSERT_TRUE(CReserve::EditReserveCol(code, u"단가"_s, 1234.5));
    EXPECT_EQ(Money::fromVariant(reserveRow(code).value(u"합계금액"_s)), Money::fromDouble(3703.5).value());
    ASSERT_TRUE(CReserve::EditReserveCol(code, u"단가"_s, 15000));
    // Clearing the product sets the price and amount to 0 but keeps the quantity 3 given earlier.
    EXPECT_TRUE(CReserve::EditReserveProduct(code, 0, false, 0));
    row = reserveRow(code);
    EXPECT_EQ(row.value(u"상품코드"_s).toInt(), 0);
    EXPECT_EQ(row.value(u"수량"_s).toDouble(), 3) << "a quantity given stays";
    EXPECT_EQ(row.value(u"단가"_s).toDouble(), 0);
    EXPECT_EQ(Money::fromVariant(row.value(u"합계금액"_s)), Money());

    // The price refused: the product and the quantity are not written either.
    ASSERT_TRUE(Exec(g_cnMain, u"UPDATE 예약 SET 수량 = 0 WHERE 예약코드 = ?"_s, {code}));
    const QVariantMap before = reserveRow(code);
    // The temporary trigger aborts any write to 단가. The row staying equal to before then shows the
    // product and quantity writes were undone with the refused price.
    ASSERT_TRUE(Exec(g_cnMain, u"CREATE TEMP TRIGGER no_price BEFORE UPDATE OF 단가 ON 예약 "
                               u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    msg.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(CReserve::EditReserveProduct(code, product, true, 15000));
    EXPECT_EQ(reserveRow(code), before);
    ASSERT_TRUE(Exec(g_cnMain, u"DROP TRIGGER no_price"_s));
}

TEST_F(Reservation, Delete)
{
    const int code = add();
    msg.expect(u"MsgWarn"_s, u"예약코드 정의 오류입니다."_s);
    // Code 0 is refused as a bad code, before any lookup. An absent code such as 987654 is refused
    // as not found.
    EXPECT_FALSE(CReserve::DeleteReserve(0));
    msg.expect(u"MsgWarn"_s, u"예약코드[987654]에 해당하는 자료를 찾을 수 없습니다."_s);
    EXPECT_FALSE(CReserve::DeleteReserve(987654));
    EXPECT_TRUE(CReserve::DeleteReserve(code));
    EXPECT_EQ(count(u"예약"_s), 0);
}

TEST_F(Reservation, TheSaleLineOfAReservation)
{
    const struct {
        const char *what;
        int pointMode;
        double percent;
        ReserveLine line;
        qint64 total;
        int points;
        const char *box;
    } cases[] = {
        {"product points as they stand, not times the quantity", 0, 0, {0, 0, 3, 15000, 1}, 45000, 5, nullptr},
        {"a return takes the product's points back, once", 0, 0, {0, 0, -1, 40000, 0}, -40000, -5, nullptr},
        {"a return of three takes them back once", 0, 0, {0, 0, -3, 15000, 0}, -45000, -5, nullptr},
        {"a return at 1 percent", 1, 1, {0, 0, -1, 40000, 0}, -40000, -400, nullptr},
        {"no product and nothing sold, point mode 0: no points", 0, 0, {0, 0, 0, 0, 0}, 0, 0, nullptr},
        {"no product, point mode 1: none", 1, 1, {0, 0, 0, 0, 0}, 0, 0, nullptr},
        {"12,345 at 1 percent", 1, 1, {0, 0, 1, 12345, 0}, 12345, 123, nullptr},
        {"617.5 goes to the even neighbour", 1, 5, {0, 0, 1, 12350, 0}, 12350, 618, nullptr},
        {"616.5 goes to the even neighbour", 1, 5, {0, 0, 1, 12330, 0}, 12330, 616, nullptr},
        {"the amount whole, a half away from zero", 1, 0, {0, 0, 1.5, 333, 0}, 500, 0, nullptr},
        {"a point mode nobody wrote", 7, 0, {0, 0, 1, 1000, 0}, 1000, 0, "코딩누락"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        g_lPointMode = c.pointMode;
        g_dPointPercent = c.percent;
        // A copy is taken so the fixture's customer, and the product for mode 0 lines with a
        // quantity, can be filled in. The mode 1 and zero-quantity cases stay without a product.
        ReserveLine line = c.line;
        line.client = customer;
        if (line.quantity != 0 && c.pointMode == 0)
            line.product = product;
        if (c.box)
            msg.expect(u"MsgInfo"_s, QString::fromUtf8(c.box));
        CSale sale;
        ASSERT_TRUE(CReserve::SaleOf(line, sale));
        // Every expected box must have been shown. In the mode 7 case that is the info box, and in
        // the others no box at all.
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_EQ(sale.fldSaleDay(), u"2026-03-15"_s);
        EXPECT_EQ(sale.fldSaleTime(), QString()) << "stamped when saved";
        EXPECT_EQ(sale.fldCCode(), customer);
        EXPECT_EQ(sale.fldPCode(), line.product);
        EXPECT_EQ(sale.fldQuantity(), line.quantity);
        EXPECT_EQ(sale.fldPrice(), line.price);
        EXPECT_EQ(sale.fldTotal(), Money::fromWon(c.total));
        EXPECT_EQ(sale.fldDC(), Money());
        EXPECT_EQ(sale.fldPoint(), c.points);
        EXPECT_EQ(sale.fldECode(), 0);
        EXPECT_FALSE(sale.fldComplete());
    }
}

// The product's points that cannot be read when a reservation is turned
// into a sale are no points of 0: the sale is not made, the reservation
// stays.
TEST_F(Reservation, ConversionWhosePointsCannotBeReadMakesNoSale)
{
    const int code = add();
    ASSERT_TRUE(CReserve::EditReserveProduct(code, product, true, 15000));
    const QString before = AllRows({u"예약"_s, u"매출"_s, u"고객"_s, u"상품"_s});
    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 포인트 TO 읽을수없음"_s));
    msg.expect(u"MsgError"_s, u"포인트"_s);   // the read's own box
    CSale sale;
    // With &&, ConvertToSale runs only if SaleOf succeeded. Either way made must be false, and
    // only one box is shown.
    const bool made = CReserve::SaleOf({customer, product, 1, 15000, 0}, sale) && CReserve::ConvertToSale(code, sale);
    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 읽을수없음 TO 포인트"_s));
    EXPECT_FALSE(made);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(AllRows({u"예약"_s, u"매출"_s, u"고객"_s, u"상품"_s}).toStdString(), before.toStdString());
}

TEST_F(Reservation, ConversionPostsTheSaleAndDeletesTheReservationTogether)
{
    const int code = add();
    ASSERT_TRUE(CReserve::EditReserveProduct(code, product, true, 15000));
    // Quantity 2 at 15,000 gives 30,000 added to the balance and stock 10 - 2 = 8. The points rise
    // by only the product's 5, not 5 x 2.
    ASSERT_TRUE(CReserve::EditReserveCol(code, u"수량"_s, 2));
    ASSERT_TRUE(CReserve::EditReserveCol(code, u"판매구분"_s, 1));
    CSale sale;
    ASSERT_TRUE(CReserve::SaleOf({customer, product, 2, 15000, 1}, sale));
    ASSERT_TRUE(CReserve::ConvertToSale(code, sale));
    EXPECT_EQ(count(u"예약"_s), 0);
    ASSERT_EQ(count(u"매출"_s), 1);
    const int line = sale.fldCode();
    EXPECT_EQ(Scalar(u"SELECT 매출일자 || ' ' || 접수시간 FROM 매출 WHERE 매출코드 = ?"_s, {line}).toString(),
              u"2026-03-15 10:30"_s);
    EXPECT_EQ(Scalar(u"SELECT 판매구분 FROM 매출 WHERE 매출코드 = ?"_s, {line}).toInt(), 1);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000 + 30000));
    EXPECT_EQ(PointsOf(customer), 100 + 5);
    EXPECT_DOUBLE_EQ(StockOf(product), 8);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));

    // Converted elsewhere meanwhile: not found, and no second sale.
    msg.expect(u"MsgWarn"_s, u"예약코드["_s + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    // The reservation was deleted by the first conversion, so a second one finds nothing. The sale
    // count and balance stay as they were.
    EXPECT_FALSE(CReserve::ConvertToSale(code, sale));
    EXPECT_EQ(count(u"매출"_s), 1);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(40000));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// A reservation of a negative quantity turned into a sale is a return: the
// customer's points go down by the product's points, his balance by the
// line's amount, and the product's stock up.
TEST_F(Reservation, AReturnReservedTakesItsPointsBack)
{
    const int code = add();
    // Price 40,000 at quantity -1 makes a return: the balance goes to 10,000 - 40,000, the points
    // to 100 - 5, and the stock up by 1.
    ASSERT_TRUE(CReserve::EditReserveProduct(code, product, true, 40000));
    ASSERT_TRUE(CReserve::EditReserveCol(code, u"수량"_s, -1));
    const double stock = StockOf(product);
    CSale sale;
    ASSERT_TRUE(CReserve::SaleOf({customer, product, -1, 40000, 0}, sale));
    ASSERT_TRUE(CReserve::ConvertToSale(code, sale));
    EXPECT_EQ(count(u"예약"_s), 0);
    EXPECT_EQ(Scalar(u"SELECT 포인트 FROM 매출 WHERE 매출코드 = ?"_s, {sale.fldCode()}).toInt(), -5);
    EXPECT_EQ(PointsOf(customer), 100 - 5);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000 - 40000));
    EXPECT_DOUBLE_EQ(StockOf(product), stock + 1);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// A reservation of quantity 0 turned into a sale is a line of nothing
// sold: it earns no points, in either point mode, whatever the product's
// points are; its customer's points and balance and the stock stay.
TEST_F(Reservation, AReservationOfNothingEarnsNoPoints)
{
    for (const int pointMode : {0, 1}) {
        SCOPED_TRACE(pointMode);
        g_lPointMode = pointMode;
        // At 10% a quantity of 0 still earns no points, because its amount is 0 and mode 0's
        // product points are not taken either. The loop runs both modes and neither may show a
        // box.
        g_dPointPercent = 10;
        const int code = add();
        ASSERT_TRUE(CReserve::EditReserveProduct(code, product, true, 15000));
        ASSERT_TRUE(CReserve::EditReserveCol(code, u"수량"_s, 0));
        const int points = PointsOf(customer);
        const Money balance = BalanceOf(customer);
        const double stock = StockOf(product);
        CSale sale;
        ASSERT_TRUE(CReserve::SaleOf({customer, product, 0, 15000, 0}, sale));
        ASSERT_TRUE(CReserve::ConvertToSale(code, sale));
        EXPECT_EQ(Scalar(u"SELECT 포인트 FROM 매출 WHERE 매출코드 = ?"_s, {sale.fldCode()}).toInt(), 0);
        EXPECT_EQ(Money::fromVariant(Scalar(u"SELECT 합계금액 FROM 매출 WHERE 매출코드 = ?"_s, {sale.fldCode()})),
                  Money());
        EXPECT_EQ(PointsOf(customer), points);
        EXPECT_EQ(BalanceOf(customer), balance);
        EXPECT_DOUBLE_EQ(StockOf(product), stock);
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
    EXPECT_EQ(msg.boxes().size(), 0);
}

TEST_F(Reservation, ASaleThatCannotBeSavedKeepsTheReservation)
{
    const int code = add();
    ASSERT_TRUE(CReserve::EditReserveProduct(code, product, true, 15000));
    const QVariantMap before = reserveRow(code);
    // The temporary trigger aborts every insert into 매출. The conversion must then show one
    // save-error box and leave the reservation row, balance, points and stock at the fixture's
    // figures.
    ASSERT_TRUE(Exec(g_cnMain, u"CREATE TEMP TRIGGER no_sale BEFORE INSERT ON 매출 "
                               u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    CSale sale;
    ASSERT_TRUE(CReserve::SaleOf({customer, product, 1, 15000, 0}, sale));
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(CReserve::ConvertToSale(code, sale));
    EXPECT_EQ(msg.boxes().size(), 1) << "told once, why";
    EXPECT_EQ(reserveRow(code), before);
    EXPECT_EQ(count(u"매출"_s), 0);
    EXPECT_EQ(BalanceOf(customer), Money::fromWon(10000));
    EXPECT_EQ(PointsOf(customer), 100);
    EXPECT_DOUBLE_EQ(StockOf(product), 10);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    // The trigger is dropped so later writes to 매출 on this connection are not refused.
    ASSERT_TRUE(Exec(g_cnMain, u"DROP TRIGGER no_sale"_s));
}
