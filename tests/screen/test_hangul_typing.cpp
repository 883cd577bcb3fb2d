// Hangul typed as a Korean user types it: keys through the X server into
// ibus with its Hangul engine (2-beolsik, in Hangul mode; started by
// tests/screen/inputmethod.sh), each syllable composed before it is
// committed, into the sales grid, a dialog, the reservation book and a
// picker, finished with Enter, Tab, a function key, Backspace, Esc or a
// click while the last syllable is still being composed. Checked: what is
// stored and what is shown. These tests run only with the input method
// (NURIBIT_INPUT_METHOD=ibus); without it they fail, as the first name
// typed would stay Latin letters.

#include "tests/screen/ScreenFixture.h"

#include "counter/ReserveColumns.h"
#include "counter/SalesColumns.h"
#include "transactions/PurchaseColumns.h"
#include "screenkit/HCText.h"
#include "tests/testkit/RealDisplay.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class HangulTyping : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        seojun = recordtest::insertParty(u"박서준"_s);
        ASSERT_TRUE(recordtest::insertProduct(3, u"샴푸"_s, true, 0, 0));
        open();
        ASSERT_TRUE(ShowAndActivate(main));
    }
    void TearDown() override
    {
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }

    int entryRow() const { return list()->MaxRows(); }
    // The centre of a cell, scrolled into view first.
    QPoint cellCenter(SpreadGrid *grid, int col, int row) const
    {
        grid->ShowCell(col, row, -1);
        QApplication::processEvents();
        return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
    }
    // Puts the cursor on a cell of the sales grid as a click does.
    bool clickCell(SpreadGrid *grid, int col, int row)
    {
        return RealMouse::click(grid->viewport(), cellCenter(grid, col, row))
               && WaitFor([&] { return grid->ActiveCol() == col && grid->ActiveRow() == row && grid->IsEditing(); });
    }
    QVariant stored(const QString &sql, const QVariantList &values)
    {
        return recordtest::scalar(sql, values);
    }
    void menu(const QString &item)
    {
        QAction *action = main->menuItem(item);
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    // Keys typed onto the active cell of a grid that has the keyboard with
    // no editor open, then Enter.
    static void typeOnClosedCell(SpreadGrid *grid, const QString &keys)
    {
        ASSERT_TRUE(WaitFor([grid] { return grid->hasFocus() && !grid->IsEditing(); }))
            << "focus " << grid->hasFocus() << ", editing " << grid->IsEditing();
        ASSERT_TRUE(RealKeys::type(keys));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    }
    // Puts the party box of a window on the party named.
    static void chooseParty(QWidget *window, const QString &name)
    {
        auto *box = window->findChild<QComboBox *>(u"cmbClient"_s);
        ASSERT_NE(box, nullptr);
        const int index = box->findText(name, Qt::MatchEndsWith);
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
    }
    static bool partyBoxEmpty(QWidget *window)
    {
        return window->findChild<QComboBox *>(u"cmbClient"_s)->currentText().isEmpty();
    }

    int seojun = 0;
};

} // namespace

// The sales grid's entry row: a customer's name finished with Enter, with
// Tab and with a click on another cell while its last syllable is still
// being composed; then a product below it; Backspace inside a syllable; Esc.
TEST_F(HangulTyping, NamesIntoTheSalesGrid)
{
    const struct {
        const char *what;
        const char *keys;
        int finish;   // a key, or 0 for a click on the product cell of the new line
    } customers[] = {
        {"Enter", "rlaalswl", Qt::Key_Return},
        {"Tab", "qkrtjwns", Qt::Key_Tab},
        {"a click while composing", "rlaalswl", 0},
    };
    for (const auto &c : customers) {
        SCOPED_TRACE(c.what);
        const int row = entryRow();
        ASSERT_TRUE(clickCell(list(), ClientName, row)) << "click 1";
        ASSERT_TRUE(RealKeys::type(QString::fromLatin1(c.keys)));
        if (c.finish)
            ASSERT_TRUE(RealKeys::click(Qt::Key(c.finish)));
        else
            ASSERT_TRUE(RealMouse::click(list()->viewport(), cellCenter(list(), ProductName, row)));
        ASSERT_TRUE(WaitFor([&] { return list()->GetText(SaleCode, row).toInt() > 0; }))
            << list()->EditText(ClientName, row).toStdString();
        const int expected = QString::fromLatin1(c.keys) == u"rlaalswl"_s ? kim : seojun;
        EXPECT_EQ(list()->GetText(ClientCode, row).toInt(), expected);
        EXPECT_EQ(stored(u"SELECT 고객코드 FROM 매출 WHERE 매출코드 = ?"_s, {list()->GetText(SaleCode, row)}).toInt(),
                  expected);
        // The clicked cell got nothing of the name.
        EXPECT_TRUE(list()->EditText(ProductName, row).isEmpty());
        EXPECT_TRUE(list()->EditText(Memo, row).isEmpty());
        if (!c.finish) {
            ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        }
    }
    EXPECT_EQ(msg.boxes().size(), 0) << "no picker, no registration question";

    // A product into the entry row: the line above's customer buys it.
    const int row = entryRow();
    ASSERT_TRUE(clickCell(list(), ProductName, row)) << "click 2";
    ASSERT_TRUE(RealKeys::type(u"tiavn"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return list()->GetText(SaleCode, row).toInt() > 0; }));
    EXPECT_EQ(list()->GetText(ProductName, row), u"샴푸"_s);
    const QString sale = list()->GetText(SaleCode, row);
    EXPECT_EQ(stored(u"SELECT 상품코드 FROM 매출 WHERE 매출코드 = ?"_s, {sale}).toInt(), 3);

    // Backspace takes back the last letter of the syllable being composed.
    ASSERT_TRUE(clickCell(list(), Memo, row)) << "click 3";
    ASSERT_TRUE(RealKeys::type(u"tiavn"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Backspace));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] { return list()->GetText(Memo, row) == u"샴ㅍ"_s; })) << list()->GetText(Memo, row).toStdString();
    EXPECT_EQ(stored(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {sale}).toString(), u"샴ㅍ"_s);

    // Esc while composing: the cell gets its text back and nothing is saved.
    // The same spot clicked again soon after: a double click on a cell the
    // cursor has left opens it as a click does.
    ASSERT_TRUE(clickCell(list(), Memo, row)) << "click 4";
    ASSERT_TRUE(RealKeys::type(u"rlaalswl"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
    EXPECT_TRUE(WaitFor([&] { return !list()->IsEditing(); }));
    EXPECT_EQ(list()->GetText(Memo, row), u"샴ㅍ"_s);
    EXPECT_EQ(stored(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {sale}).toString(), u"샴ㅍ"_s);

    // A number cell takes the digit keys, not the input method.
    ASSERT_TRUE(clickCell(list(), Quantity, row)) << "click 5";
    ASSERT_TRUE(RealKeys::type(u"r2"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] { return list()->GetText(Quantity, row) == u"2"_s; }));
    EXPECT_DOUBLE_EQ(stored(u"SELECT 수량 FROM 매출 WHERE 매출코드 = ?"_s, {sale}).toDouble(), 2);
    EXPECT_EQ(msg.boxes().size(), 0);
}

// The new-customer dialog: the name, then a click into the memo while its
// last syllable is being composed, then F2 (a function key) right after the
// memo's last syllable: both stored whole, none doubled.
TEST_F(HangulTyping, ANewCustomersNameAndMemoInTheDialog)
{
    QString nameShown;
    OnNextModal([&](QWidget *list) {
        ASSERT_TRUE(WaitExposedAndActive(list));
        OnNextModal([&](QWidget *dialog) {
            ASSERT_TRUE(WaitExposedAndActive(dialog));
            auto *name = dialog->findChild<HCText *>(u"HCTxtName0"_s);
            auto *memo = dialog->findChild<HCText *>(u"HCTxtMemo"_s);
            ASSERT_TRUE(WaitFor([name] { return name->hasFocus(); }));
            EXPECT_TRUE(RealKeys::type(u"dlatndus"_s));
            EXPECT_TRUE(RealMouse::click(memo, memo->rect().center()));
            EXPECT_TRUE(WaitFor([memo] { return memo->hasFocus(); }));
            EXPECT_TRUE(RealKeys::type(u"tiavn"_s));
            nameShown = name->text();
            EXPECT_TRUE(RealKeys::click(Qt::Key_F2));
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        });
        EXPECT_TRUE(RealKeys::click(Qt::Key_F2));
        ASSERT_TRUE(WaitExposedAndActive(list));
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
    });
    menu(u"mnuBasic_Client"_s);
    EXPECT_EQ(nameShown, u"임수연"_s);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 고객 WHERE 고객명 = ? AND 메모 = ?"_s, {u"임수연"_s, u"샴푸"_s}).toInt(), 1);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 고객 WHERE 메모 LIKE ?"_s, {u"연%"_s}).toInt(), 0);
}

// The reservation book: a time, then a customer composed and finished with
// Enter; the picker for two matching customers, searched with a composed name.
TEST_F(HangulTyping, ACustomerIntoTheReservationBookAndThroughThePicker)
{
    EntryScreen book;
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Reservations, book));
    SpreadGrid *grid = book.grid;
    ASSERT_TRUE(WaitFor([grid] { return grid->hasFocus(); }));
    const int row = grid->MaxRows();
    ASSERT_TRUE(RealKeys::type(u"10:30"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(RealKeys::type(u"qkrtjwns"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return grid->GetText(ResCol::ClientName, row) == u"박서준"_s; }))
        << grid->EditText(ResCol::ClientName, row).toStdString();
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 예약 WHERE 고객코드 = ?"_s, {seojun}).toInt(), 1);

    // Two customers begin with 박: the picker opens; its search box takes a
    // composed name, and Enter takes the customer it finds.
    const int next = grid->MaxRows();
    ASSERT_TRUE(clickCell(grid, ResCol::Time, next)) << "click 6";
    ASSERT_TRUE(RealKeys::type(u"11:00"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(RealKeys::type(u"qkr"_s));
    bool picked = false;
    OnNextModal([&](QWidget *picker) {
        ASSERT_TRUE(WaitExposedAndActive(picker));
        auto *pickerList = picker->findChild<SpreadGrid *>();
        ASSERT_TRUE(WaitFor([pickerList] { return pickerList->MaxRows() == 2; }));
        auto *find = picker->findChild<QLineEdit *>();
        ASSERT_NE(find, nullptr);
        EXPECT_TRUE(RealMouse::click(find, find->rect().center()));
        EXPECT_TRUE(WaitFor([find] { return find->hasFocus(); }));
        find->selectAll();
        EXPECT_TRUE(RealKeys::type(u"qkrtjdus"_s));
        EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
        EXPECT_TRUE(WaitFor([pickerList] { return pickerList->MaxRows() == 1; }));
        EXPECT_EQ(find->text(), u"박서연"_s);
        picked = true;
        RealKeys::click(Qt::Key_Return);
    });
    RealKeys::click(Qt::Key_Return);
    ASSERT_TRUE(picked);
    EXPECT_TRUE(WaitFor([&] { return grid->GetText(ResCol::ClientName, next) == u"박서연"_s; }))
        << grid->GetText(ResCol::ClientName, next).toStdString();
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 예약 WHERE 고객코드 = ?"_s, {park}).toInt(), 1);
}

// A saved cell opened (its text shown selected), F6, the receipt dialog
// closed: the cell editor still shows the cell's text, and leaving it with
// Enter neither opens a picker nor tells a fault.
TEST_F(HangulTyping, ASavedCellKeepsItsTextAfterTheReceiptDialog)
{
    const int row = entryRow();
    ASSERT_TRUE(clickCell(list(), ClientName, row));
    ASSERT_TRUE(RealKeys::type(u"rlaalswl"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return list()->GetText(SaleCode, row).toInt() > 0; }));
    const struct {
        const char *what;
        int col;
    } cells[] = {
        {"the customer", ClientName},
        {"the quantity", Quantity},
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(clickCell(list(), c.col, row));
        const QString before = list()->EditText(c.col, row);
        bool shown = false;
        OnNextModal([&](QWidget *dialog) {
            ASSERT_TRUE(WaitExposedAndActive(dialog));
            shown = true;
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        });
        ASSERT_TRUE(RealKeys::click(Qt::Key_F6));
        ASSERT_TRUE(WaitFor([&] { return shown; }));
        ASSERT_TRUE(WaitExposedAndActive(main));
        ASSERT_TRUE(WaitFor([&] { return list()->IsEditing(); }));
        EXPECT_EQ(list()->EditText(c.col, row), before);
        EXPECT_EQ(list()->GetText(c.col, row), before);
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
        EXPECT_EQ(list()->GetText(c.col, row), before);
    }
    EXPECT_EQ(list()->GetText(ClientCode, row).toInt(), kim);
    EXPECT_EQ(msg.boxes().size(), 0) << "no picker, no fault";
}

// The first key on a cell whose editor is closed - Esc has ended the cell's
// edit, Esc has emptied the window's customer box and listed again, F5 has
// listed again - goes through the input method as in an open editor: the
// first syllable is composed whole, not a Latin letter and a lone vowel.
// In the sales, reservation and purchase grids.
TEST_F(HangulTyping, TheFirstSyllableOnACellWithNoEditorOpenIsComposedWhole)
{
    const int supplier = recordtest::insertParty(u"대한상사"_s, 1);
    const int sale = line(u"2026-03-15"_s, u"10:00"_s, kim, 15000);
    main->RefreshSheet(0);
    const auto saleRow = [&] {
        for (int row = 1; row < entryRow(); ++row)
            if (list()->GetText(SaleCode, row).toInt() == sale)
                return row;
        return 0;
    };
    ASSERT_GT(saleRow(), 0);
    // The entry row's customer typed: the new line is that customer's.
    const auto expectNewSaleOf = [&](int row, int customer) {
        EXPECT_TRUE(WaitFor([&] { return list()->GetText(SaleCode, row).toInt() > 0; }))
            << list()->EditText(ClientName, row).toStdString();
        EXPECT_EQ(list()->GetText(ClientName, row), u"박서준"_s);
        EXPECT_EQ(stored(u"SELECT 고객코드 FROM 매출 WHERE 매출코드 = ?"_s, {list()->GetText(SaleCode, row)}).toInt(),
                  customer);
    };
    {
        SCOPED_TRACE("sales grid: Esc has ended the memo's edit");
        ASSERT_TRUE(clickCell(list(), Memo, saleRow()));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        typeOnClosedCell(list(), u"ekdmawn"_s);
        EXPECT_TRUE(WaitFor([&] { return list()->GetText(Memo, saleRow()) == u"다음주"_s; }))
            << list()->EditText(Memo, saleRow()).toStdString();
        EXPECT_EQ(stored(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {sale}).toString(), u"다음주"_s);
    }
    {
        SCOPED_TRACE("sales grid: Esc has emptied the customer box");
        chooseParty(main, u"김민지"_s);
        main->RefreshSheet(0);
        ASSERT_TRUE(clickCell(list(), ClientName, entryRow()));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([&] { return partyBoxEmpty(main); }));
        const int row = entryRow();
        ASSERT_EQ(list()->ActiveRow(), row);
        typeOnClosedCell(list(), u"qkrtjwns"_s);
        expectNewSaleOf(row, seojun);
    }
    {
        SCOPED_TRACE("sales grid: F5 with no editor open");
        // On the locked total no editor opens, nor on the cell F5 puts the
        // cursor on.
        ASSERT_TRUE(RealMouse::click(list()->viewport(), cellCenter(list(), Total, saleRow())));
        ASSERT_TRUE(WaitFor([&] { return list()->ActiveCol() == Total && !list()->IsEditing(); }));
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        const int row = entryRow();
        ASSERT_TRUE(WaitFor([&] { return list()->ActiveRow() == row && list()->ActiveCol() == ClientName; }));
        typeOnClosedCell(list(), u"qkrtjwns"_s);
        expectNewSaleOf(row, seojun);
    }

    EntryScreen book;
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Reservations, book));
    SpreadGrid *reserve = book.grid;
    ASSERT_TRUE(WaitFor([reserve] { return reserve->IsEditing(); }));
    const int booked = reserve->MaxRows();
    {
        SCOPED_TRACE("reservation grid: Esc has ended the customer's edit");
        ASSERT_TRUE(RealKeys::type(u"10:30"_s));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
        ASSERT_TRUE(WaitFor([&] { return reserve->ActiveCol() == ResCol::ClientName && reserve->IsEditing(); }));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        typeOnClosedCell(reserve, u"qkrtjwns"_s);
        EXPECT_TRUE(WaitFor([&] { return reserve->GetText(ResCol::Code, booked).toInt() > 0; }))
            << reserve->EditText(ResCol::ClientName, booked).toStdString();
        EXPECT_EQ(reserve->GetText(ResCol::ClientName, booked), u"박서준"_s);
        EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 예약 WHERE 고객코드 = ?"_s, {seojun}).toInt(), 1);
    }
    {
        SCOPED_TRACE("reservation grid: Esc has ended the memo's edit");
        ASSERT_TRUE(clickCell(reserve, ResCol::Memo, booked));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        typeOnClosedCell(reserve, u"ekdmawn"_s);
        EXPECT_TRUE(WaitFor([&] { return reserve->GetText(ResCol::Memo, booked) == u"다음주"_s; }))
            << reserve->EditText(ResCol::Memo, booked).toStdString();
        EXPECT_EQ(stored(u"SELECT 메모 FROM 예약 WHERE 예약코드 = ?"_s, {reserve->GetText(ResCol::Code, booked)})
                      .toString(),
                  u"다음주"_s);
    }
    delete book.window.data();

    ASSERT_TRUE(WaitExposedAndActive(main));
    EntryScreen purchase;
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Purchases, purchase));
    SpreadGrid *bought = purchase.grid;
    ASSERT_TRUE(WaitFor([bought] { return bought->IsEditing(); }));
    const auto expectSupplierLine = [&](int row, int lines) {
        EXPECT_TRUE(WaitFor([&] { return bought->GetText(PurchaseCol::Code, row).toInt() > 0; }))
            << bought->EditText(PurchaseCol::ClientName, row).toStdString();
        EXPECT_EQ(bought->GetText(PurchaseCol::ClientName, row), u"대한상사"_s);
        EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 매입 WHERE 고객코드 = ?"_s, {supplier}).toInt(), lines);
    };
    {
        SCOPED_TRACE("purchase grid: Esc has ended the supplier's edit");
        const int row = bought->MaxRows();
        ASSERT_TRUE(WaitFor([&] { return bought->ActiveRow() == row && bought->ActiveCol() == PurchaseCol::ClientName; }));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        typeOnClosedCell(bought, u"eogkstkdtk"_s);
        expectSupplierLine(row, 1);
    }
    {
        SCOPED_TRACE("purchase grid: Esc has emptied the supplier box");
        chooseParty(purchase.window, u"대한상사"_s);
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        ASSERT_TRUE(WaitFor([&] { return bought->MaxRows() == 2; })) << "the supplier's line and the entry row";
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([&] { return partyBoxEmpty(purchase.window); }));
        const int row = bought->MaxRows();
        ASSERT_EQ(bought->ActiveRow(), row);
        typeOnClosedCell(bought, u"eogkstkdtk"_s);
        expectSupplierLine(row, 2);
    }
    delete purchase.window.data();
    EXPECT_EQ(msg.boxes().size(), 0) << "no picker, no registration question";
}

// A memo typed through the input method at machine speed (every key sent at
// once), and a click on another line's memo straight behind the last key,
// while the input method is still answering the keys before it (held, as a
// busy input method answers late, until the program has read the click):
// the composition ends in its own cell before the click moves the cursor.
// The memo is stored whole, no syllable doubled, and the clicked cell gets
// nothing of it. The same with the click a moment later, the keys all
// answered; and with a name typed on straight after the click (sent with
// it, read behind it), which goes to the cell clicked and to no other.
TEST_F(HangulTyping, ABurstOfTypingThenAClickAtOnceKeepsTheMemoWholeInItsCell)
{
    const QString memo = u"다음 주 재방문 희망"_s;
    const QString keys = u"ekdma wn woqkdans gmlakd"_s;
    const struct {
        const char *what;
        bool answeringLate;
        int clickAfterMs;
        const char16_t *typedAfter;   // keys typed straight after the click
        const char16_t *shownAfter;   // what the clicked cell has of them
    } cases[] = {
        {"the input method answering late", true, 0, u"", u""},
        {"the click a moment later", false, 600, u"", u""},
        {"a name typed on straight after the click", true, 0, u"rlaalswl", u"김민지"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int typed = line(u"2026-03-15"_s, u"10:00"_s, seojun, 15000);
        const int clicked = line(u"2026-03-15"_s, u"10:05"_s, kim, 15000);
        ASSERT_GT(typed, 0);
        ASSERT_GT(clicked, 0);
        main->RefreshSheet(0);
        const auto rowOf = [&](int sale) {
            for (int row = 1; row < entryRow(); ++row)
                if (list()->GetText(SaleCode, row).toInt() == sale)
                    return row;
            return 0;
        };
        ASSERT_GT(rowOf(typed), 0);
        ASSERT_GT(rowOf(clicked), 0);
        ASSERT_TRUE(clickCell(list(), Memo, rowOf(typed)));
        const QPoint target = cellCenter(list(), Memo, rowOf(clicked));
        // The memo's editor open and settled before the typing begins.
        SettleEvents();
        QTest::qWait(300);

        std::unique_ptr<RealKeys::InputMethodHeld> held;
        if (c.answeringLate) {
            held = std::make_unique<RealKeys::InputMethodHeld>();
            ASSERT_TRUE(held->held());
        }
        ASSERT_TRUE(RealKeys::typeAtPace({keys}, 0));
        ASSERT_TRUE(RealMouse::clickBehind(list()->viewport(), target, c.clickAfterMs));
        const QString typedAfter = QString::fromUtf16(c.typedAfter);
        const QString shownAfter = QString::fromUtf16(c.shownAfter);
        // Typed a moment after the click, as the hand goes from the mouse to
        // the keys (keys made in the same millisecond as the click may reach
        // the program before it).
        if (!typedAfter.isEmpty()) {
            ASSERT_TRUE(RealKeys::typeTimed(RealKeys::chordsOf(typedAfter, 0, 30)));
        }
        if (held) {
            // The program reads the keys and the click meanwhile.
            QTest::qWait(250);
            held->letGo();
        }
        EXPECT_TRUE(WaitFor([&] {
            return list()->ActiveRow() == rowOf(clicked)
                   && stored(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {typed}).toString() == memo
                   && list()->EditText(Memo, rowOf(clicked)) == shownAfter;
        })) << "stored \"" << stored(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {typed}).toString().toStdString()
            << "\", the clicked cell \"" << list()->EditText(Memo, rowOf(clicked)).toStdString() << '"';
        SettleEvents(20);
        EXPECT_EQ(list()->GetText(Memo, rowOf(typed)), memo);
        EXPECT_EQ(list()->EditText(Memo, rowOf(clicked)), shownAfter) << "the clicked cell took some of the memo";
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        EXPECT_EQ(stored(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {clicked}).toString(), QString());
    }
    EXPECT_EQ(msg.boxes().size(), 0);
}
