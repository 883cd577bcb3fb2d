// Where the cursor of an entry grid stands, and what the window shows for
// it, after clicks and keys through the X server: a click on a column
// header sorts the lines and leaves the cursor on the line it was on (a
// customer typed next into the entry row makes a new line, it does not move
// a stored sale); the totals row shows the order of the line clicked after
// F5, and that of a new line started after a sort; F6 typed while a new
// product is still in the last line's cell takes the receipt of that line,
// after the product was registered; after F4 the customer panel shows the
// customer of the line the cursor then stands on.

#include "tests/screen/ScreenFixture.h"

#include "counter/ReserveColumns.h"
#include "records/CReserve.h"
#include "screenkit/HCText.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/FrmRcvSub.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class GridCursor : public CounterScreenTest
{
protected:
    // A click on a cell through the X server; true once the cursor is there.
    static bool clickCell(SpreadGrid *grid, int col, int row)
    {
        return clickCellOf(grid, col, row)
               && WaitFor([&] { return grid->ActiveCol() == col && grid->ActiveRow() == row; });
    }
    // A click on a column's header through the X server.
    static bool clickHeader(SpreadGrid *grid, int col)
    {
        grid->ShowCell(col, 1, -1);
        QApplication::processEvents();
        QHeaderView *header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2,
                        header->height() / 2);
        return RealMouse::click(header->viewport(), at);
    }
    static QStringList column(SpreadGrid *grid, int col)
    {
        QStringList texts;
        for (int row = 1; row <= grid->MaxRows(); ++row)
            texts << grid->GetText(col, row);
        return texts;
    }
    static QVariant stored(const QString &sql, const QVariantList &values)
    {
        return recordtest::scalar(sql, values);
    }
};

} // namespace

// The cursor in the entry row's customer cell, a click on the header
// "판매금액", then on "고객명": the lines are sorted, the cursor stays in the
// entry row, and the customer typed there with Enter makes a new line;
// every stored line keeps its customer. A line clicked before a sort keeps
// the cursor after it.
TEST_F(GridCursor, AHeaderSortInTheSalesGridKeepsTheCursorOnItsLine)
{
    const QString today = u"2026-03-15"_s;
    const struct {
        int client;
        qint64 won;
        int sale;
    } lines[] = {{kim, 30000, line(today, u"09:00"_s, kim, 30000)},
                 {lee, 8000, line(today, u"09:10"_s, lee, 8000)},
                 {park, 12000, line(today, u"09:20"_s, park, 12000)}};
    openMain();
    SpreadGrid *grid = list();
    ASSERT_EQ(grid->MaxRows(), 4) << "three lines of three customers and the entry row";
    ASSERT_TRUE(clickCell(grid, ClientName, 4));
    ASSERT_TRUE(WaitFor([grid] { return grid->IsEditing(); })) << "the entry row's customer cell is open";

    ASSERT_TRUE(clickHeader(grid, Total));
    ASSERT_TRUE(WaitFor([&] {
        return column(grid, Total) == QStringList{u"8000"_s, u"12000"_s, u"30000"_s, QString()};
    })) << column(grid, Total).join(u' ').toStdString();
    EXPECT_EQ(grid->ActiveRow(), 4) << "the entry row";
    EXPECT_EQ(grid->ActiveCol(), ClientName);
    ASSERT_TRUE(clickHeader(grid, ClientName));
    SettleEvents();
    EXPECT_EQ(grid->ActiveRow(), grid->MaxRows()) << "the entry row";
    EXPECT_EQ(grid->ActiveCol(), ClientName);

    ASSERT_TRUE(WaitExposedAndActive(main));
    ASSERT_TRUE(RealKeys::type(u"Jane"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_TRUE(msg.boxes().isEmpty()) << "no question: a new line";
    for (const auto &l : lines) {
        EXPECT_EQ(stored(u"SELECT 고객코드 FROM 매출 WHERE 매출코드 = ?"_s, {l.sale}).toInt(), l.client);
        EXPECT_EQ(Money::fromVariant(stored(u"SELECT 합계금액 FROM 매출 WHERE 매출코드 = ?"_s, {l.sale})),
                  Money::fromWon(l.won));
        EXPECT_EQ(balance(l.client), Money::fromWon(l.won));
    }
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 매출 WHERE 고객코드 = ?"_s, {jane}).toInt(), 1);
    const int janeRow = grid->MaxRows() - 1;
    EXPECT_EQ(grid->GetText(ClientCode, janeRow).toInt(), jane);

    // A stored line clicked, then a sort that moves it: the cursor goes with
    // it (kim's line: first by name, after the smaller amounts).
    auto kimRow = [&] { return int(column(grid, SaleCode).indexOf(QString::number(lines[0].sale))) + 1; };
    ASSERT_EQ(kimRow(), 1);
    ASSERT_TRUE(clickCell(grid, ProductName, 1));
    ASSERT_TRUE(clickHeader(grid, Total));
    ASSERT_TRUE(WaitFor([&] { return kimRow() >= 3; })) << column(grid, Total).join(u' ').toStdString();
    EXPECT_EQ(grid->ActiveRow(), kimRow());
    EXPECT_EQ(grid->ActiveCol(), ProductName);
}

// The reservation book sorts by a header click too: the entry row stays the
// last row, and the cursor in it; the customer typed there makes a new
// reservation.
TEST_F(GridCursor, AHeaderSortInTheReservationBookKeepsTheEntryRowAndTheCursor)
{
    const struct {
        int client;
        const char16_t *date;
        const char16_t *time;
    } reservations[] = {{kim, u"2026-03-20", u"09:00"}, {lee, u"2026-03-16", u"10:00"}, {park, u"2026-03-18", u"11:00"}};
    QList<int> codes;
    for (const auto &r : reservations) {
        int code = 0;
        ASSERT_TRUE(CReserve::AddReserve(r.client, QString::fromUtf16(r.date), QString::fromUtf16(r.time), code));
        codes << code;
    }
    EntryScreen opened;
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Reservations, opened));
    QWidget *book = opened.window;
    SpreadGrid *grid = opened.grid;
    ASSERT_TRUE(WaitFor([grid] { return grid->MaxRows() == 4 && grid->hasFocus(); }));
    ASSERT_EQ(grid->ActiveRow(), 4) << "the entry row, dated today";
    ASSERT_EQ(grid->GetText(ResCol::Date, 4), u"2026-03-15"_s);

    ASSERT_TRUE(clickHeader(grid, ResCol::Date));
    ASSERT_TRUE(WaitFor([&] {
        return column(grid, ResCol::Date)
               == QStringList{u"2026-03-16"_s, u"2026-03-18"_s, u"2026-03-20"_s, u"2026-03-15"_s};
    })) << column(grid, ResCol::Date).join(u' ').toStdString();
    EXPECT_TRUE(grid->GetText(ResCol::Code, 4).isEmpty()) << "the entry row is last";
    EXPECT_EQ(grid->ActiveRow(), 4);
    EXPECT_EQ(grid->ActiveCol(), ResCol::Time);

    ASSERT_TRUE(WaitExposedAndActive(book));
    ASSERT_TRUE(RealKeys::type(u"10:30"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(RealKeys::type(u"Jane"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored(u"SELECT 고객코드 FROM 예약 WHERE 예약코드 = ?"_s, {codes[i]}).toInt(),
                  reservations[i].client);
        EXPECT_EQ(stored(u"SELECT 예약시간 FROM 예약 WHERE 예약코드 = ?"_s, {codes[i]}).toString(),
                  QString::fromUtf16(reservations[i].time));
    }
    EXPECT_EQ(stored(u"SELECT 예약일자 || ' ' || 예약시간 FROM 예약 WHERE 고객코드 = ?"_s, {jane}).toString(),
              u"2026-03-15 10:30"_s);
    EXPECT_EQ(grid->GetText(ResCol::ClientName, 4), u"Jane"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

// After F5 the totals row shows the order of the line clicked, whatever it
// showed before the reload.
TEST_F(GridCursor, TheOrderSubtotalOfTheLineClickedAfterF5)
{
    const QString today = u"2026-03-15"_s;
    line(today, u"09:00"_s, kim, 12000);
    line(today, u"09:00"_s, kim, 15000);
    line(today, u"09:10"_s, lee, 8000);
    openMain();
    SpreadGrid *grid = list();
    ASSERT_EQ(grid->MaxRows(), 5) << "kim's two lines, their [소 계], lee's line, the entry row";
    auto shown = [this] { return total()->GetText(ProductName, 1); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "after the window's first load" : "after F5");
        if (round == 1) {
            ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
            ASSERT_TRUE(WaitFor([grid] { return grid->ActiveRow() == grid->MaxRows(); }));
        }
        ASSERT_TRUE(clickCell(grid, ProductName, 2));
        EXPECT_EQ(shown(), u"[주문소계: 27,000]"_s);
        ASSERT_TRUE(clickCell(grid, ProductName, 4));
        EXPECT_EQ(shown(), u"[주문소계: 8,000]"_s);
        ASSERT_TRUE(RealKeys::click(Qt::Key_Up));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Up));
        ASSERT_TRUE(WaitFor([grid] { return grid->ActiveRow() == 2; }));
        EXPECT_EQ(shown(), u"[주문소계: 27,000]"_s);
    }
}

// The product cell of the last line open on a product that does not exist
// yet, F6: the product is registered (the question, the dialog, its F2), the
// line saved with it, and the receipt dialog is for that line: its
// customer, the customer's balance offered, saved linked to the line.
TEST_F(GridCursor, F6WithANewProductOnTheLastLineTakesTheReceiptOfThatLine)
{
    const int sale = line(u"2026-03-15"_s, u"09:00"_s, jane, 0, 0, 0, 0, 3);
    openMain();
    SpreadGrid *grid = list();
    ASSERT_EQ(grid->MaxRows(), 2);
    ASSERT_TRUE(clickCell(grid, ProductName, 1));
    ASSERT_TRUE(WaitFor([grid] { return grid->IsEditing(); }));
    ASSERT_TRUE(RealKeys::type(u"Conditioner"_s));

    msg.expect(u"MsgYesNo"_s, u"[Conditioner] 상품을 등록하시겠습니까?"_s, vbYes);
    bool registered = false;
    bool receiptSeen = false;
    QString title, client, amount;
    OnNextModal([&](QWidget *dialog) {
        ASSERT_TRUE(WaitExposedAndActive(dialog));
        registered = true;
        auto *price = dialog->findChild<HCText *>(u"HCTxtPrice0"_s);
        ASSERT_NE(price, nullptr);
        price->setText(u"18000"_s);
        // The receipt dialog comes once the registration is done.
        OnNextModal([&](QWidget *w) {
            auto *receipt = qobject_cast<FrmRcvSub *>(w);
            ASSERT_NE(receipt, nullptr);
            ASSERT_TRUE(WaitExposedAndActive(receipt));
            receiptSeen = true;
            title = receipt->windowTitle();
            client = receipt->cmbClient()->currentText();
            amount = receipt->amountBox()->text();
            EXPECT_TRUE(RealKeys::click(Qt::Key_F2));
            if (receipt->isVisible())
                receipt->reject();
        });
        EXPECT_TRUE(RealKeys::click(Qt::Key_F2));
    });
    // The key's release comes while the question and the dialog are open.
    RealKeys::click(Qt::Key_F6);
    ASSERT_TRUE(WaitFor([&] { return receiptSeen; }, 10000));
    EXPECT_TRUE(registered);
    EXPECT_EQ(msg.pending(), 0);
    const int product = stored(u"SELECT 상품코드 FROM 상품 WHERE 상품명 = ?"_s, {u"Conditioner"_s}).toInt();
    ASSERT_GT(product, 0);
    EXPECT_EQ(stored(u"SELECT 상품코드 FROM 매출 WHERE 매출코드 = ?"_s, {sale}).toInt(), product);

    EXPECT_EQ(title, u"입금 등록(매출과 연결)"_s);
    EXPECT_TRUE(client.contains(u"Jane"_s)) << client.toStdString();
    EXPECT_EQ(amount, u"18,000"_s);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 수금 WHERE 고객코드 = ? AND 매출코드 = ?"_s, {jane, sale}).toInt(), 1);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 = 0"_s, {}).toInt(), 0);
    EXPECT_EQ(balance(jane), Money()) << "the receipt took the line's amount";
}

// A new line started for a customer in the entry row is an order of its
// own: the totals row shows its subtotal, not that of the order the cursor
// stood on before, also after a header click has sorted the lines (the sort
// takes the entry row out and puts it back, which once left the figure of
// the line above it).
TEST_F(GridCursor, ANewLineAfterASortShowsItsOwnOrderSubtotal)
{
    const QString today = u"2026-03-15"_s;
    line(today, u"09:00"_s, kim, 20000);
    line(today, u"09:00"_s, kim, 30000);
    line(today, u"09:10"_s, lee, 8000);
    openMain();
    SpreadGrid *grid = list();
    ASSERT_EQ(grid->MaxRows(), 5) << "kim's two lines, their [소 계], lee's line, the entry row";
    auto shown = [this] { return total()->GetText(ProductName, 1); };
    ASSERT_TRUE(clickCell(grid, ProductName, 1));
    ASSERT_EQ(shown(), u"[주문소계: 50,000]"_s);
    ASSERT_TRUE(clickCell(grid, ClientName, grid->MaxRows()));
    ASSERT_TRUE(clickHeader(grid, Total));
    ASSERT_TRUE(WaitFor([&] { return column(grid, Total).value(0) == u"8000"_s; }))
        << column(grid, Total).join(u' ').toStdString();
    ASSERT_TRUE(WaitFor([grid] { return grid->ActiveRow() == grid->MaxRows(); })) << "the entry row";

    ASSERT_TRUE(WaitExposedAndActive(main));
    ASSERT_TRUE(clickCell(grid, ClientName, grid->MaxRows()));
    ASSERT_TRUE(RealKeys::type(u"Jane"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    const int janeRow = grid->MaxRows() - 1;
    ASSERT_TRUE(WaitFor([&] { return grid->GetText(ClientCode, janeRow).toInt() == jane; }));
    SettleEvents();
    EXPECT_EQ(grid->ActiveRow(), janeRow) << "the cursor is on the new line";
    EXPECT_EQ(shown(), u"[주문소계: 0]"_s) << "the new line's order, not kim's";
    EXPECT_TRUE(msg.boxes().isEmpty());
}

// F4 deletes a line together with its receipt; the cursor then stands on
// the line above, another customer's, and the customer panel shows that
// customer with her stored figures, not the deleted line's customer.
TEST_F(GridCursor, AfterF4ThePanelShowsTheCustomerOfTheLineTheCursorIsOn)
{
    const QString today = u"2026-03-15"_s;
    line(today, u"09:00"_s, lee, 8000, 1, 0, 4);
    const int kimSale = line(today, u"09:10"_s, kim, 12000, 1, 0, 5);
    ASSERT_GT(linkedReceipt(kim, kimSale, 12000), 0);
    openMain();
    SpreadGrid *grid = list();
    ASSERT_EQ(grid->MaxRows(), 3);
    auto panel = [this](const QString &name) { return main->findChild<QLabel *>(name)->text(); };
    ASSERT_TRUE(clickCell(grid, ProductName, 2));
    ASSERT_EQ(panel(u"pnlName0"_s), u"김민지"_s);

    msg.expect(u"MsgYesNo"_s, u"선택된 매출자료를 정말로 삭제 하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgYesNo"_s, u"입금자료도 삭제 하시겠습니까?"_s, vbYes);
    ASSERT_TRUE(RealKeys::click(Qt::Key_F4));
    ASSERT_TRUE(WaitFor([grid] { return grid->MaxRows() == 2; })) << "the line is gone";
    SettleEvents();
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 매출 WHERE 매출코드 = ?"_s, {kimSale}).toInt(), 0);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 수금 WHERE 고객코드 = ?"_s, {kim}).toInt(), 0);
    ASSERT_EQ(grid->ActiveRow(), 1);
    ASSERT_EQ(grid->GetText(ClientCode, 1).toInt(), lee);
    EXPECT_EQ(panel(u"pnlName0"_s), u"이수진"_s);
    EXPECT_EQ(main->findChild<QLineEdit *>(u"txtClientID"_s)->text().toInt(), lee);
    EXPECT_EQ(panel(u"pnlBalance"_s), u"8,000 "_s);
    EXPECT_EQ(panel(u"pnlPoint"_s), u"4 "_s);
    EXPECT_EQ(panel(u"pnlReceive"_s), u"0 "_s);
}
