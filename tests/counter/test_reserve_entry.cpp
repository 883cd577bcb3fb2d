// The reservation book's grid driven through keys like a user: entry with
// the look-ups, the column writes, the cursor rules, and F4 with its three
// answers - the conversion into a sale line checked against the customers'
// balances and points and the products' stock after every step.

#include "tests/counter/CounterFixture.h"

#include "counter/CounterWindows.h"
#include "counter/ReserveCellEntry.h"
#include "counter/ReserveColumns.h"
#include "counter/frmReserve.h"
#include "masterdata/FrmClientSearch.h"
#include "masterdata/MasterDataWindows.h"
#include "records/ProgramOptions.h"
#include "shell/Globals.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/MsgResponder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kDeleteQuestion = u"선택된 예약 자료를 삭제 후 매출에 자동 등록 하시겠습니까?       \r\n\r\n"
                                u"  【   예   】: 예약삭제 후 매출 자동 등록\r\n"
                                u"  【아니오】: 예약만 삭제\r\n"
                                u"  【 취 소 】: 삭제취소"_s;

class ReserveEntry : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        RegisterMasterDataWindows();
        RegisterCounterWindows();
        shampoo = product(11, u"샴푸"_s, 15000, 5);
        rinse = product(12, u"린스"_s, 8000, 3);
        g_lPointMode = 0;
        g_dPointPercent = 0;
    }

    void TearDown() override
    {
        g_lPointMode = 0;
        g_dPointPercent = 0;
        if (book)
            book->close();
        CounterTest::TearDown();
    }

    // The main window, then the book through its menu item.
    void openBook()
    {
        open();
        openBookFromMenu();
    }
    void openBookFromMenu()
    {
        QAction *item = main->menuItem(u"mnuBasic_Reserve"_s);
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_TRUE(WaitFor([&] {
            book = main->findChild<frmReserve *>(u"frmReserve"_s);
            return book && book->isVisible() && grid()->MaxRows() >= 1;
        }));
        QApplication::setActiveWindow(book);
        SettleEvents();
    }

    SpreadGrid *grid() const { return book->spList(); }
    int entryRow() const { return grid()->MaxRows(); }
    void typeInto(int col, int row, const QString &text) { TypeIntoCell(grid(), col, row, text); }
    void key(Qt::Key k)
    {
        QWidget *w = FocusAfterQueue();
        QTest::keyClick(w ? w : grid(), k);
        SettleEvents();
    }
    // F4 on a row, as the user presses it there.
    void deleteRow(int row)
    {
        grid()->SetActiveCell(ResCol::Memo, row);
        grid()->setFocus();
        SettleEvents();
        key(Qt::Key_F4);
    }

    QVariant stored(const QString &column, int code)
    {
        return recordtest::scalar(u"SELECT "_s + column + u" FROM 예약 WHERE 예약코드 = ?"_s, {code});
    }
    QVariant sold(const QString &column)
    {
        return recordtest::scalar(u"SELECT "_s + column + u" FROM 매출 ORDER BY 매출코드 DESC"_s);
    }
    int reservations() { return recordtest::scalar(u"SELECT COUNT(*) FROM 예약"_s).toInt(); }
    int sales() { return recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(); }
    int codeAt(int row) const { return grid()->GetText(ResCol::Code, row).toInt(); }

    // A reservation typed in: the customer in the entry row, then the
    // product and the quantity on the new row. Its number.
    int typeReservation(const QString &client, const QString &productName = QString(), const QString &qty = QString())
    {
        const int row = entryRow();
        typeInto(ResCol::ClientName, row, client);
        if (!productName.isEmpty())
            typeInto(ResCol::ProductName, row, productName);
        if (!qty.isEmpty())
            typeInto(ResCol::Quantity, row, qty);
        return codeAt(row);
    }

    // The running totals agree with the stored rows, and the customer's and
    // product's totals are the ones expected.
    void expectTotals(int client, qint64 won, qint64 pts, int productCode, double onHand)
    {
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
        EXPECT_EQ(balance(client), Money::fromWon(won));
        EXPECT_EQ(points(client), pts);
        EXPECT_DOUBLE_EQ(stock(productCode), onHand);
    }

    QPointer<frmReserve> book;
    int shampoo = 0, rinse = 0;
};

} // namespace

TEST_F(ReserveEntry, EntryRowDateTimeAndCustomerMakeAReservation)
{
    MsgResponder boxes;
    openBook();
    ASSERT_EQ(entryRow(), 1);
    EXPECT_EQ(grid()->ActiveCol(), ResCol::Time);

    // A date and a time typed before any customer stay in the entry row and
    // become the defaults.
    typeInto(ResCol::Date, 1, u"20"_s);
    EXPECT_EQ(grid()->GetText(ResCol::Date, 1), u"2026-03-20"_s);
    typeInto(ResCol::Time, 1, u"14"_s);
    EXPECT_EQ(grid()->GetText(ResCol::Time, 1), u"14:00"_s);
    EXPECT_EQ(reservations(), 0);

    // A refused time: the box, and the cell as it was.
    boxes.expect(u"MsgInfo"_s, u"25:00"_s);
    typeInto(ResCol::Time, 1, u"25"_s);
    EXPECT_EQ(grid()->GetText(ResCol::Time, 1), u"14:00"_s);

    // One match: the customer is taken and the reservation stored with the
    // date and time of the row.
    typeInto(ResCol::ClientName, 1, u"김민지"_s);
    ASSERT_EQ(reservations(), 1);
    const int code = codeAt(1);
    ASSERT_GT(code, 0);
    EXPECT_EQ(stored(u"고객코드"_s, code).toInt(), kim);
    EXPECT_EQ(stored(u"예약일자"_s, code).toString(), u"2026-03-20"_s);
    EXPECT_EQ(stored(u"예약시간"_s, code).toString(), u"14:00"_s);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), 0);
    EXPECT_EQ(grid()->GetText(ResCol::ProductCode, 1), u"0"_s);
    EXPECT_EQ(grid()->ComboCurSel(ResCol::SaleType, 1), g_lDefaultSaleType);
    ASSERT_EQ(entryRow(), 2) << "a new entry row follows";
    EXPECT_EQ(grid()->GetText(ResCol::Date, 2), u"2026-03-20"_s);
    EXPECT_EQ(grid()->GetText(ResCol::Time, 2), u"14:00"_s);

    // A product in the entry row: looked up, then refused for want of a
    // customer, once; the cursor is then in the customer cell.
    boxes.expect(u"MsgInfo"_s, u"고객명을 먼저 입력하세요."_s);
    typeInto(ResCol::ProductName, 2, u"샴푸"_s);
    EXPECT_EQ(reservations(), 1);
    EXPECT_EQ(grid()->GetText(ResCol::ProductName, 2), QString());
    EXPECT_EQ(grid()->GetText(ResCol::ProductCode, 2), QString());
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(grid()->ActiveCol(), ResCol::ClientName);
    EXPECT_EQ(grid()->ActiveRow(), 2);

    // Column writes of the stored reservation.
    typeInto(ResCol::Date, 1, u"0321"_s);
    EXPECT_EQ(stored(u"예약일자"_s, code).toString(), u"2026-03-21"_s);
    typeInto(ResCol::Time, 1, u"1530"_s);
    EXPECT_EQ(stored(u"예약시간"_s, code).toString(), u"15:30"_s);
    typeInto(ResCol::Memo, 1, u"창가 자리"_s);
    EXPECT_EQ(stored(u"메모"_s, code).toString(), u"창가 자리"_s);
    typeInto(ResCol::ClientName, 1, u"이수진"_s);
    EXPECT_EQ(stored(u"고객코드"_s, code).toInt(), lee);
    // The next entry row gets the date and time entered last.
    typeInto(ResCol::ClientName, 2, u"박서연"_s);
    ASSERT_EQ(entryRow(), 3);
    EXPECT_EQ(grid()->GetText(ResCol::Date, 3), u"2026-03-21"_s);
    EXPECT_EQ(grid()->GetText(ResCol::Time, 3), u"15:30"_s);

    // Deleted on another workstation: the write is refused and its row goes.
    ASSERT_TRUE(recordtest::exec(u"DELETE FROM 예약 WHERE 예약코드 = ?"_s, {code}));
    boxes.expect(u"MsgWarn"_s, u"예약코드["_s + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    typeInto(ResCol::Memo, 1, u"없음"_s);
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_EQ(entryRow(), 2) << "the other reservation and the entry row";
    EXPECT_NE(codeAt(1), code);
    EXPECT_EQ(grid()->GetText(ResCol::ClientName, 1), u"박서연"_s);
    EXPECT_EQ(grid()->GetText(ResCol::Memo, 1), QString()) << "nothing typed reached another reservation";
}

TEST_F(ReserveEntry, AProductBringsQuantityOneAndAlwaysItsPrice)
{
    MsgResponder boxes;
    openBook();
    const int code = typeReservation(u"김민지"_s);
    typeInto(ResCol::ProductName, 1, u"샴푸"_s);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), shampoo);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, code).toDouble(), 1);
    EXPECT_DOUBLE_EQ(stored(u"단가"_s, code).toDouble(), 15000);
    EXPECT_EQ(grid()->GetText(ResCol::Quantity, 1), u"1"_s);
    EXPECT_EQ(grid()->GetText(ResCol::Price, 1), u"15000"_s);
    EXPECT_DOUBLE_EQ(grid()->GetFloat(ResCol::Amount, 1), 15000);
    // The last reservation: the cursor goes to the entry row's time.
    EXPECT_EQ(grid()->ActiveRow(), entryRow());
    EXPECT_EQ(grid()->ActiveCol(), ResCol::Time);

    // With quantity 3 the quantity stays and only the price changes.
    typeInto(ResCol::Quantity, 1, u"3"_s);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, code).toDouble(), 3);
    typeInto(ResCol::ProductName, 1, u"린스"_s);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), rinse);
    EXPECT_DOUBLE_EQ(stored(u"수량"_s, code).toDouble(), 3);
    EXPECT_DOUBLE_EQ(stored(u"단가"_s, code).toDouble(), 8000);
    EXPECT_DOUBLE_EQ(grid()->GetFloat(ResCol::Amount, 1), 24000);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, code)), Money::fromWon(24000));
    // A typed price is the reservation's own; the amount stored is always
    // the one the book shows.
    typeInto(ResCol::Price, 1, u"7000"_s);
    EXPECT_DOUBLE_EQ(stored(u"단가"_s, code).toDouble(), 7000);
    EXPECT_DOUBLE_EQ(grid()->GetFloat(ResCol::Amount, 1), 21000);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, code)), Money::fromWon(21000));
    typeInto(ResCol::Quantity, 1, u"2"_s);
    EXPECT_DOUBLE_EQ(grid()->GetFloat(ResCol::Amount, 1), 14000);
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, code)), Money::fromWon(14000));
    // Nothing posts while it is a reservation.
    expectTotals(kim, 0, 0, rinse, 10);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(ReserveEntry, LookUpsPickerAndRegistration)
{
    MsgResponder boxes;
    recordtest::insertParty(u"김민수"_s);
    openBook();

    // Nothing matches, No: the cell as it was, nothing written.
    boxes.expect(u"MsgYesNo"_s, u"[최유나]에 해당되는 자료를 찾을 수 없습니다.\r\n[최유나] 고객을 등록하시겠습니까?"_s,
                 vbNo);
    typeInto(ResCol::ClientName, 1, u"최유나"_s);
    EXPECT_EQ(reservations(), 0);
    EXPECT_EQ(grid()->GetText(ResCol::ClientName, 1), QString());

    // Yes: the customer dialog with the name; saved, the reservation is hers.
    boxes.expect(u"MsgYesNo"_s, u"[최유나] 고객을 등록하시겠습니까?"_s, vbYes);
    OnNextModal([](QWidget *dialog) {
        auto *save = dialog->findChild<QPushButton *>(u"btnSave"_s);
        ASSERT_NE(save, nullptr);
        save->click();
    });
    typeInto(ResCol::ClientName, 1, u"최유나"_s);
    ASSERT_EQ(reservations(), 1);
    const int code = codeAt(1);
    const int added = grid()->GetText(ResCol::ClientCode, 1).toInt();
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {added}).toString(), u"최유나"_s);
    EXPECT_EQ(stored(u"고객코드"_s, code).toInt(), added);
    EXPECT_EQ(book->m_lNewAddedCode, added);
    auto *clients = book->findChild<QComboBox *>(u"cmbClient"_s);
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(clients->itemText(clients->count() - 1), u"%1 최유나"_s.arg(added, 2, 10, QChar(u'0')))
        << "the customer filter offers her too";

    // Two matches: the picker; Esc restores the cell.
    OnNextModal([](QWidget *picker) { QTest::keyClick(KeyTarget(picker), Qt::Key_Escape); });
    typeInto(ResCol::ClientName, 1, u"김민"_s);
    EXPECT_EQ(grid()->GetText(ResCol::ClientName, 1), u"최유나"_s);
    EXPECT_EQ(stored(u"고객코드"_s, code).toInt(), added);

    // Enter on the emptied customer cell lists every customer; a pick
    // changes the reservation's customer.
    OnNextModal([this](QWidget *w) {
        auto *picker = qobject_cast<FrmClientSearch *>(w);
        ASSERT_NE(picker, nullptr);
        const QStringList names = ColumnTexts(*picker->spList(), 2);
        const int row = int(names.indexOf(u"박서연"_s)) + 1;
        ASSERT_GT(row, 0);
        EXPECT_GE(names.size(), 5) << "every customer";
        picker->spList()->SetActiveCell(1, row);
        QTest::keyClick(picker->spList(), Qt::Key_Return);
    });
    grid()->SetActiveCell(ResCol::Time, 1);
    grid()->setFocus();
    SettleEvents();
    key(Qt::Key_Right);
    ASSERT_EQ(grid()->ActiveCol(), ResCol::ClientName);
    key(Qt::Key_Delete);
    key(Qt::Key_Return);
    EXPECT_EQ(stored(u"고객코드"_s, code).toInt(), park);
    EXPECT_EQ(grid()->GetText(ResCol::ClientName, 1), u"박서연"_s);

    // A product nobody registered, answered No.
    boxes.expect(u"MsgYesNo"_s, u"[염색] 상품을 등록하시겠습니까?"_s, vbNo);
    typeInto(ResCol::ProductName, 1, u"염색"_s);
    EXPECT_EQ(stored(u"상품코드"_s, code).toInt(), 0);
    EXPECT_EQ(grid()->GetText(ResCol::ProductName, 1), QString());
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(ReserveEntry, CursorRules)
{
    MsgResponder boxes;
    openBook();
    typeReservation(u"김민지"_s);
    typeReservation(u"이수진"_s);
    ASSERT_EQ(entryRow(), 3);
    // Into the entry row while its time is empty: the time cell.
    grid()->SetActiveCell(ResCol::Memo, 1);
    grid()->setFocus();
    SettleEvents();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(grid()->model()->index(entryRow() - 1, ResCol::ClientName - 1)).center());
    SettleEvents();
    EXPECT_EQ(grid()->ActiveRow(), entryRow());
    EXPECT_EQ(grid()->ActiveCol(), ResCol::Time);
    // Up from the entry row: the quantity of the last reservation.
    key(Qt::Key_Escape);
    grid()->SetActiveCell(ResCol::Date, entryRow());
    SettleEvents();
    key(Qt::Key_Up);
    EXPECT_EQ(grid()->ActiveRow(), entryRow() - 1);
    EXPECT_EQ(grid()->ActiveCol(), ResCol::Quantity);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(ReserveEntry, DeleteCancelNoAndYesWithTheRunningTotals)
{
    MsgResponder boxes;
    openBook();
    const int plain = typeReservation(u"김민지"_s, u"샴푸"_s, u"2"_s);
    const int converted = typeReservation(u"김민지"_s, u"린스"_s);
    ASSERT_EQ(reservations(), 2);
    // The second category from the cell's list: its place is its code.
    grid()->SetActiveCell(ResCol::SaleType, 2);
    grid()->setFocus();
    SettleEvents();
    QTest::keyClick(FocusAfterQueue(), Qt::Key_Down, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    auto *items = popup->findChild<QAbstractItemView *>();
    ASSERT_NE(items, nullptr);
    QTest::keyClick(items, Qt::Key_Down);
    QTest::keyClick(items, Qt::Key_Return);
    SettleEvents();
    key(Qt::Key_Tab);
    EXPECT_EQ(stored(u"판매구분"_s, converted).toInt(), 1);
    expectTotals(kim, 0, 0, shampoo, 10);

    // F4 on the entry row.
    boxes.expect(u"MsgInfo"_s, u"삭제할 예약자료를 선택하세요."_s);
    deleteRow(entryRow());

    // Cancel: nothing changes.
    boxes.expect(u"MsgYesNoCancel"_s, kDeleteQuestion, vbCancel);
    deleteRow(1);
    EXPECT_EQ(boxes.calls().last().title, u"예약 삭제"_s);
    EXPECT_EQ(boxes.calls().last().style & 0x300, vbDefaultButton3) << "Cancel is the default";
    EXPECT_EQ(reservations(), 2);
    EXPECT_EQ(sales(), 0);
    EXPECT_EQ(grid()->GetOperationMode(), SpreadGrid::OperationMode::Normal);

    // No: the reservation only.
    boxes.expect(u"MsgYesNoCancel"_s, kDeleteQuestion, vbNo);
    deleteRow(1);
    EXPECT_EQ(stored(u"COUNT(*)"_s, plain).toInt(), 0);
    EXPECT_EQ(sales(), 0);
    EXPECT_FALSE(g_bRefreshSale);
    EXPECT_EQ(codeAt(1), converted);
    expectTotals(kim, 0, 0, shampoo, 10);
    EXPECT_EQ(boxes.floatMessages(), QStringList{u"자료를 삭제하였습니다."_s});

    // Yes: a sale line of today with the reservation's amounts, posted.
    boxes.expect(u"MsgYesNoCancel"_s, kDeleteQuestion, vbYes);
    deleteRow(1);
    EXPECT_EQ(reservations(), 0);
    ASSERT_EQ(sales(), 1);
    EXPECT_EQ(sold(u"매출일자"_s).toString(), u"2026-03-15"_s);
    EXPECT_EQ(sold(u"접수시간"_s).toString(), u"10:30"_s);
    EXPECT_EQ(sold(u"고객코드"_s).toInt(), kim);
    EXPECT_EQ(sold(u"상품코드"_s).toInt(), rinse);
    EXPECT_DOUBLE_EQ(sold(u"수량"_s).toDouble(), 1);
    EXPECT_EQ(Money::fromVariant(sold(u"합계금액"_s)), Money::fromWon(8000));
    EXPECT_EQ(sold(u"포인트"_s).toInt(), 3);
    EXPECT_EQ(sold(u"판매구분"_s).toInt(), 1);
    EXPECT_TRUE(g_bRefreshSale);
    expectTotals(kim, 8000, 3, rinse, 9);
    EXPECT_EQ(entryRow(), 1) << "only the entry row is left";
    EXPECT_EQ(boxes.floatMessages().size(), 2);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(ReserveEntry, ConversionsWithoutAProductAndWithPercentPoints)
{
    MsgResponder boxes;
    openBook();
    typeReservation(u"김민지"_s);                       // no product
    const int priced = typeReservation(u"이수진"_s, u"샴푸"_s);
    typeInto(ResCol::Price, 2, u"12345"_s);
    ASSERT_DOUBLE_EQ(stored(u"단가"_s, priced).toDouble(), 12345);

    // Point mode 0 without a product: the points of product 0 (none here).
    boxes.expect(u"MsgYesNoCancel"_s, QString(), vbYes);
    deleteRow(1);
    ASSERT_EQ(sales(), 1);
    EXPECT_EQ(sold(u"상품코드"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(sold(u"수량"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(sold(u"단가"_s).toDouble(), 0);
    EXPECT_EQ(Money::fromVariant(sold(u"합계금액"_s)), Money());
    EXPECT_EQ(sold(u"포인트"_s).toInt(), 0);
    expectTotals(kim, 0, 0, shampoo, 10);

    // Point mode 1 at 1 percent of 12,345: 123 points.
    g_lPointMode = 1;
    g_dPointPercent = 1;
    boxes.expect(u"MsgYesNoCancel"_s, QString(), vbYes);
    deleteRow(1);
    ASSERT_EQ(sales(), 2);
    EXPECT_EQ(Money::fromVariant(sold(u"합계금액"_s)), Money::fromWon(12345));
    EXPECT_EQ(sold(u"포인트"_s).toInt(), 123);
    expectTotals(lee, 12345, 123, shampoo, 9);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(ReserveEntry, ASaleThatCannotBeSavedKeepsTheReservationAndSaysWhy)
{
    MsgResponder boxes;
    openBook();
    const int code = typeReservation(u"김민지"_s, u"샴푸"_s);
    ASSERT_TRUE(recordtest::exec(u"CREATE TEMP TRIGGER no_sale BEFORE INSERT ON 매출 "
                                 u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    boxes.expect(u"MsgYesNoCancel"_s, kDeleteQuestion, vbYes);
    boxes.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    deleteRow(1);
    EXPECT_EQ(boxes.pending(), 0) << "the user is told why";
    EXPECT_EQ(stored(u"COUNT(*)"_s, code).toInt(), 1) << "the reservation stays";
    EXPECT_EQ(codeAt(1), code) << "and stays listed";
    EXPECT_EQ(sales(), 0);
    EXPECT_FALSE(g_bRefreshSale);
    EXPECT_TRUE(boxes.floatMessages().isEmpty()) << "no delete is reported";
    expectTotals(kim, 0, 0, shampoo, 10);
    ASSERT_TRUE(recordtest::exec(u"DROP TRIGGER no_sale"_s));

    // Once the sale can be saved, the same reservation converts.
    boxes.expect(u"MsgYesNoCancel"_s, kDeleteQuestion, vbYes);
    deleteRow(1);
    EXPECT_EQ(reservations(), 0);
    EXPECT_EQ(sales(), 1);
    expectTotals(kim, 15000, 5, shampoo, 9);
}

TEST_F(ReserveEntry, TheMainWindowReloadsOnceAfterAConversion)
{
    MsgResponder boxes;
    openBook();
    typeReservation(u"김민지"_s, u"샴푸"_s);
    EXPECT_EQ(main->findChild<SpreadGrid *>(u"spList"_s)->MaxRows(), 1) << "no sales listed yet";
    boxes.expect(u"MsgYesNoCancel"_s, kDeleteQuestion, vbYes);
    deleteRow(1);
    ASSERT_TRUE(g_bRefreshSale);

    auto activateMain = [this] {
        QApplication::setActiveWindow(book);
        book->activateWindow();
        EXPECT_TRUE(WaitFor([this] { return book->isActiveWindow(); }));
        QApplication::setActiveWindow(main);
        main->activateWindow();
        EXPECT_TRUE(WaitFor([this] { return main->isActiveWindow(); }));
        SettleEvents();
    };
    activateMain();
    EXPECT_FALSE(g_bRefreshSale);
    ASSERT_EQ(list()->MaxRows(), 2) << "the converted line and the entry row";
    EXPECT_EQ(list()->GetText(SalesCol::ClientCode, 1).toInt(), kim);
    EXPECT_EQ(list()->GetText(SalesCol::Total, 1), u"15000"_s);
    // The next activation leaves the list as it is.
    list()->SetText(SalesCol::Memo, 1, u"표시"_s);
    activateMain();
    EXPECT_EQ(list()->GetText(SalesCol::Memo, 1), u"표시"_s);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(ReserveEntry, LeavingTheCustomerOrProductBoxLooksUpWhatWasTyped)
{
    MsgResponder boxes;
    openBook();
    auto *clients = book->findChild<QComboBox *>(u"cmbClient"_s);
    auto *products = book->findChild<QComboBox *>(u"cmbProduct"_s);
    ASSERT_TRUE(clients && products);
    struct Case {
        QComboBox *box;
        QString typed;
        QString shown;     // the box's text afterwards
        QString refusal;   // the box telling of no match, or empty
    };
    const Case cases[] = {
        {clients, u"박서"_s, u"%1 박서연"_s.arg(park, 2, 10, QChar(u'0')), QString()},
        {clients, u"없는이"_s, u"없는이"_s, u"[없는이]고객은(는) 등록되어 있지 않습니다."_s},
        {products, u"린"_s, u"%1 린스"_s.arg(rinse, 2, 10, QChar(u'0')), QString()},
        {products, u"없는것"_s, u"없는것"_s, u"[없는것]상품은(는) 등록되어 있지 않습니다."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (!c.refusal.isEmpty())
            boxes.expect(u"MsgBox"_s, c.refusal);
        c.box->setFocus();
        SettleEvents();
        c.box->setEditText(c.typed);
        grid()->setFocus();
        SettleEvents();
        EXPECT_EQ(c.box->currentText(), c.shown);
        QWidget *focus = FocusAfterQueue();
        EXPECT_EQ(focus == c.box || focus == c.box->lineEdit(), !c.refusal.isEmpty())
            << "the focus stays in the box only when nothing matched";
        EXPECT_EQ(boxes.pending(), 0);
        c.box->setEditText(QString());
    }
}

// A reservation turned into a sale while the main window shows its
// customer: when the main window is active again it lists the new line and
// its customer panel shows her balance and points as stored now, not as
// they were before the sale.
TEST_F(ReserveEntry, AConversionShowsTheCustomersNewFiguresInTheMainWindow)
{
    const int perm = product(13, u"펌"_s, 50000, 500);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 15000, 1, 0, 150, shampoo);
    MsgResponder boxes;
    open();
    clickCell(SalesCol::ProductName, 1);
    auto panelText = [this](const QString &name) { return main->findChild<QLabel *>(name)->text(); };
    ASSERT_EQ(panelText(u"pnlBalance"_s), u"15,000 "_s);
    ASSERT_EQ(panelText(u"pnlPoint"_s), u"150 "_s);

    openBookFromMenu();
    typeReservation(u"김민지"_s, u"펌"_s);
    boxes.expect(u"MsgYesNoCancel"_s, kDeleteQuestion, vbYes);
    deleteRow(1);
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_TRUE(g_bRefreshSale);
    expectTotals(kim, 65000, 650, perm, 9);
    book->close();
    QApplication::setActiveWindow(main);
    main->activateWindow();
    ASSERT_TRUE(WaitFor([this] { return main->isActiveWindow() && !g_bRefreshSale; }));
    SettleEvents();

    EXPECT_EQ(list()->MaxRows(), 4) << "two lines of one order, their subtotal and the entry row";
    EXPECT_EQ(panelText(u"pnlName0"_s), u"김민지"_s);
    EXPECT_EQ(panelText(u"pnlBalance"_s), FormatWholeAmount(balance(kim)) + u' ');
    EXPECT_EQ(panelText(u"pnlPoint"_s), u"650 "_s);
    EXPECT_EQ(boxes.pending(), 0);
}

// A reservation turned into a sale is listed in the main window behind the
// book as soon as it is stored: the new line, the totals row over the lines
// as stored, and the customer panel with her new figures, while the book is
// still open and keeps the keyboard.
TEST_F(ReserveEntry, AConversionIsListedInTheMainWindowWhileTheBookIsOpen)
{
    product(13, u"펌"_s, 50000, 500);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 15000, 1, 0, 150, shampoo);
    MsgResponder boxes;
    open();
    ASSERT_EQ(list()->MaxRows(), 2) << "her line and the entry row";

    openBookFromMenu();
    typeReservation(u"김민지"_s, u"펌"_s);
    boxes.expect(u"MsgYesNoCancel"_s, kDeleteQuestion, vbYes);
    deleteRow(1);
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_EQ(sales(), 2);
    const int sale = sold(u"매출코드"_s).toInt();

    ASSERT_TRUE(book->isVisible()) << "the book is still open";
    EXPECT_EQ(QApplication::activeWindow(), book.data()) << "and keeps the keyboard";
    EXPECT_EQ(list()->MaxRows(), 4) << "two lines of one order, their subtotal and the entry row";
    EXPECT_TRUE(column(SalesCol::SaleCode).contains(QString::number(sale))) << "the sale just made";
    EXPECT_EQ(Money::parse(total()->GetText(SalesCol::Total, 1)), Money::fromWon(65000));
    expectTotalsMatchStoredLines();
    auto panelText = [this](const QString &name) { return main->findChild<QLabel *>(name)->text(); };
    EXPECT_EQ(panelText(u"pnlName0"_s), u"김민지"_s);
    EXPECT_EQ(panelText(u"pnlBalance"_s), FormatWholeAmount(balance(kim)) + u' ');
    EXPECT_EQ(panelText(u"pnlPoint"_s), u"650 "_s);
    EXPECT_EQ(boxes.pending(), 0);
}

// Names committed whole by an input method (one that composes in a window
// of its own, an on-screen keyboard): after the book, where a customer and
// a product were typed, has been closed, the customer and the product typed
// into the sales grid reach it, with no key typed there first.
TEST_F(ReserveEntry, NamesTypedAfterTheBookClosedReachTheSalesGrid)
{
    MsgResponder boxes;
    openBook();
    ASSERT_GT(typeReservation(u"이수진"_s, u"샴푸"_s), 0);
    EXPECT_EQ(sales(), 0);
    book->close();
    ASSERT_TRUE(WaitFor([this] { return !book || !book->isVisible(); }));
    QApplication::setActiveWindow(main);
    main->activateWindow();
    ASSERT_TRUE(WaitFor([this] { return main->isActiveWindow(); }));
    SettleEvents();

    const int row = list()->MaxRows();
    TypeIntoCell(list(), SalesCol::ClientName, row, u"김민지"_s);
    EXPECT_EQ(list()->GetText(SalesCol::ClientCode, row).toInt(), kim);
    TypeIntoCell(list(), SalesCol::ProductName, row, u"린스"_s);
    ASSERT_EQ(sales(), 1);
    EXPECT_EQ(sold(u"고객코드"_s).toInt(), kim);
    EXPECT_EQ(sold(u"상품코드"_s).toInt(), rinse);
    EXPECT_EQ(boxes.pending(), 0);
}

// A quantity or price whose amount leaves the range the money columns hold
// is refused before anything is written, with the overflow error; the cell
// gets its text back.
TEST_F(ReserveEntry, FiguresPastTheMoneyRangeAreRefusedAndTheCellPutBack)
{
    MsgResponder boxes;
    openBook();
    const int code = typeReservation(u"김민지"_s, u"샴푸"_s);
    ASSERT_GT(code, 0);
    int row = 0;
    for (int r = 1; r <= grid()->MaxRows(); ++r)
        if (codeAt(r) == code)
            row = r;
    ASSERT_GT(row, 0);
    const struct {
        const char *name;
        int col;
        QString typed;
    } cases[] = {
        {"99,999,999,999 pieces at 15,000", ResCol::Quantity, u"99999999999"_s},
        {"a unit price of 1e15", ResCol::Price, u"1000000000000000"_s},
        // Past what the cell itself holds: told the same way.
        {"a unit price of sixteen digits", ResCol::Price, u"9999999999999999"_s},
        {"a quantity of seventeen digits", ResCol::Quantity, u"12345678901234567"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = ledgertest::AllRows({u"예약"_s});
        const QString shown = grid()->GetText(c.col, row);
        boxes.expect(u"MsgError"_s, u"오류번호 : 6\r\n오류내용 : 오버플로"_s);
        typeInto(c.col, row, c.typed);
        EXPECT_EQ(boxes.pending(), 0) << "the overflow is told";
        EXPECT_EQ(ledgertest::AllRows({u"예약"_s}).toStdString(), before.toStdString()) << "nothing written";
        EXPECT_EQ(grid()->GetText(c.col, row), shown) << "the cell is put back";
    }
    EXPECT_EQ(Money::fromVariant(stored(u"합계금액"_s, code)), Money::fromWon(15000));
}

// A customer's name longer than the registration dialog's name box holds:
// before the dialog takes any input its box's message tells that the name
// is cut, and the dialog shows and stores the cut name; so does the short
// name, its copy.
TEST_F(ReserveEntry, ANameTooLongForTheDialogIsCutOnlyWithTheMessage)
{
    MsgResponder boxes;
    openBook();
    const QString typed = u"Grand Salon Premium Members Club Card Holder K"_s;   // 46 letters
    boxes.expect(u"MsgYesNo"_s, u"[%1] 고객을 등록하시겠습니까?"_s.arg(typed), vbYes);
    boxes.expect(u"MsgInfo"_s, u"현재입력된 길이는 46이며,\r\n최대입력 길이는 40입니다."_s);
    boxes.expect(u"MsgInfo"_s, u"현재입력된 길이는 46이며,\r\n최대입력 길이는 20입니다."_s);
    QString shown;
    SaveNextDialogNotingFocusedText(&shown);
    typeInto(ResCol::ClientName, 1, typed);
    EXPECT_EQ(boxes.pending(), 0) << "the cut is told";
    EXPECT_EQ(shown, typed.left(40)) << "told and cut before the dialog takes input";
    ASSERT_EQ(reservations(), 1);
    const int added = grid()->GetText(ResCol::ClientCode, 1).toInt();
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {added}).toString(), typed.left(40));
    EXPECT_EQ(grid()->GetText(ResCol::ClientName, 1), typed.left(40));
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객약명 FROM 고객 WHERE 고객코드 = ?"_s, {added}).toString(), typed.left(20))
        << "the short name, a copy of the name, likewise";
}
