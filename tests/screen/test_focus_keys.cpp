// Keys on the real display, typed through the X server as a user types them:
// a window that opens takes the first key in its first input (or where it
// puts the cursor), the grid has the keys again when a modal list closes, a
// save takes what leaving the focused box gives, and Esc closes the windows
// whose 닫기 or cancel button answers it.

#include "tests/screen/ScreenFixture.h"

#include "counter/CounterWindows.h"
#include "counter/ReserveColumns.h"
#include "masterdata/MasterDataWindows.h"
#include "reports/ReportWindows.h"
#include "screenkit/HCText.h"
#include "screenkit/modDateBoxes.h"
#include "transactions/TransactionWindows.h"
#include "tests/testkit/RealDisplay.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class FocusKeys : public CounterScreenTest
{
protected:
    // Runs the main menu's item as the user picks it.
    void menu(const QString &item)
    {
        QAction *action = main->menuItem(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
    }

    // The window of that name the program has open.
    static QWidget *openWindow(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        return nullptr;
    }

    // The main window, then the reservation book from its menu: active, its
    // grid holding the keys.
    void openReservationBook(QWidget *&book, SpreadGrid *&grid)
    {
        EntryScreen opened;
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Reservations, opened));
        book = opened.window;
        grid = opened.grid;
        ASSERT_TRUE(WaitFor([grid] { return grid->hasFocus(); }));
    }
};

} // namespace

// A date typed into the main window's from-box and F5 pressed at once,
// through the X server: the list is that of the typed date, which the box
// shows.
TEST_F(FocusKeys, F5RightAfterTypingADateListsTheTypedPeriod)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1000);
    openMain();
    ASSERT_EQ(list()->MaxRows(), 2) << "the line of the 15th and the entry row";
    auto *from = main->findChild<SpreadGrid *>(u"spDate0"_s);
    ASSERT_NE(from, nullptr);
    from->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([from] {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == from || from->isAncestorOf(focus));
    }));
    SettleEvents();
    ASSERT_TRUE(RealKeys::type(u"2026-03-16"_s));
    ASSERT_TRUE(from->IsEditing()) << "the date is still being typed";
    ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
    SettleEvents();
    EXPECT_EQ(DateBoxText(from), u"2026-03-16"_s);
    EXPECT_EQ(list()->MaxRows(), 1) << "only the entry row: the 15th is before the period";
    EXPECT_TRUE(list()->GetText(SalesCol::SaleCode, 1).isEmpty());
}

// The product list's F2 opens the new-product dialog: the first word typed
// is the product's name, not keys lost on the continue-adding box.
TEST_F(FocusKeys, TheFirstWordTypedIntoANewProductDialogIsItsName)
{
    openMain();
    QString typedName;
    QString focusName;
    OnNextModal([&](QWidget *list) {
        ASSERT_TRUE(WaitExposedAndActive(list));
        OnNextModal([&](QWidget *dialog) {
            ASSERT_TRUE(WaitExposedAndActive(dialog));
            focusName = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            EXPECT_TRUE(RealKeys::type(u"Conditioner"_s));
            typedName = dialog->findChild<HCText *>(u"HCTxtName"_s)->text();
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
            EXPECT_FALSE(dialog->isVisible()) << "Esc closes the dialog";
        });
        // The key that opens a modal window has its release taken by the
        // window it blocks: the button does the same as F2.
        list->findChild<QPushButton *>(u"btnAdd"_s)->click();
        ASSERT_TRUE(WaitExposedAndActive(list)) << "the list has the keys again";
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        EXPECT_FALSE(list->isVisible()) << "Esc closes the list";
    });
    menu(u"mnuBasic_Product"_s);
    EXPECT_EQ(focusName, u"HCTxtName"_s);
    EXPECT_EQ(typedName, u"Conditioner"_s);
}

// F2 right after typing the name in the new-customer dialog saves: the short
// name follows the name, as leaving the box makes it.
TEST_F(FocusKeys, F2RightAfterTheNameSavesTheNewCustomerWithItsShortName)
{
    openMain();
    OnNextModal([&](QWidget *list) {
        ASSERT_TRUE(WaitExposedAndActive(list));
        OnNextModal([&](QWidget *dialog) {
            ASSERT_TRUE(WaitExposedAndActive(dialog));
            EXPECT_TRUE(RealKeys::type(u"Mina Park"_s));
            EXPECT_TRUE(RealKeys::click(Qt::Key_F2));
            EXPECT_EQ(msg.pending(), 0);
            // Continue-adding: the dialog stays for the next one.
            EXPECT_TRUE(dialog->findChild<HCText *>(u"HCTxtName0"_s)->text().isEmpty());
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        });
        EXPECT_TRUE(RealKeys::click(Qt::Key_F2));
        ASSERT_TRUE(WaitExposedAndActive(list)) << "the list has the keys again";
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
    });
    menu(u"mnuBasic_Client"_s);
    EXPECT_TRUE(msg.boxes().isEmpty()) << "no required-input refusal";
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객약명 FROM 고객 WHERE 고객명 = ?"_s, {u"Mina Park"_s}).toString(),
              u"Mina Park"_s);
}

// A modal list opened from the menu and closed with Esc gives the keys back
// to the sales grid: a customer typed next is the entry row's customer.
TEST_F(FocusKeys, TheSalesGridTakesTheKeysAfterTheCardListCloses)
{
    openMain();
    ASSERT_TRUE(list()->isAncestorOf(QApplication::focusWidget())) << "the entry row's cell is open for typing";
    bool listSeen = false;
    OnNextModal([&](QWidget *cards) {
        listSeen = true;
        ASSERT_TRUE(WaitExposedAndActive(cards));
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
    });
    menu(u"mnuBasic_CreditCard"_s);
    ASSERT_TRUE(listSeen);
    ASSERT_TRUE(WaitExposedAndActive(main));
    EXPECT_TRUE(RealKeys::type(u"Jane"_s));
    EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
    const int entry = list()->MaxRows() - 1;
    EXPECT_EQ(list()->GetText(SalesCol::ClientName, entry), u"Jane"_s);
    EXPECT_EQ(list()->GetText(SalesCol::ClientCode, entry).toInt(), jane);
}

// In the reservation book a customer and right after it a product are typed
// into the entry row: both land in the reservation.
TEST_F(FocusKeys, TheProductTypedRightAfterTheCustomerInTheReservationBook)
{
    QWidget *book = nullptr;
    SpreadGrid *grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(openReservationBook(book, grid));
    const int row = grid->MaxRows();
    EXPECT_TRUE(RealKeys::type(u"10:30"_s));
    EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
    // Two customers match: the picker opens, Enter takes its first row.
    recordtest::insertParty(u"Janet"_s);
    EXPECT_TRUE(RealKeys::type(u"Jan"_s));
    bool picked = false;
    OnNextModal([&](QWidget *picker) {
        ASSERT_TRUE(WaitExposedAndActive(picker));
        picked = true;
        // The picker takes its row on the press and closes, so the release
        // may reach the book instead: what counts is the customer taken,
        // checked below.
        RealKeys::click(Qt::Key_Return);
    });
    // Its release goes to the window the picker blocks: the picker's own
    // Enter is the one seen.
    RealKeys::click(Qt::Key_Return);
    ASSERT_TRUE(picked);
    ASSERT_TRUE(WaitFor([&] { return grid->GetText(ResCol::ClientName, row) == u"Jane"_s; }));
    ASSERT_TRUE(WaitExposedAndActive(book));
    EXPECT_TRUE(RealKeys::type(u"Shampoo"_s));
    EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_EQ(grid->GetText(ResCol::ClientName, row), u"Jane"_s);
    EXPECT_EQ(grid->GetText(ResCol::ProductName, row), u"Shampoo"_s);
    EXPECT_EQ(recordtest::scalar(u"SELECT 상품코드 FROM 예약 WHERE 고객코드 = ?"_s, {jane}).toInt(), 3);
}

// The reservation grid as the sales grid: the telephone of a customer typed
// into the entry row shows at once, and Tab passes it to the product; after
// the last reservation's product is changed with Tab, a click on its memo
// opens the memo (not the quantity); Esc puts an edited cell's text back and
// ends the edit, so the next click stores nothing of it.
TEST_F(FocusKeys, TheReservationGridTakesTabClicksAndEscAsTheSalesGrid)
{
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = ? WHERE 고객코드 = ?"_s, {u"010-2345-6789"_s, jane}));
    ASSERT_TRUE(recordtest::exec(u"UPDATE 상품 SET 판매단가 = ? WHERE 상품코드 = ?"_s, {20000, 3}));
    QWidget *book = nullptr;
    SpreadGrid *grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(openReservationBook(book, grid));
    const int row = grid->MaxRows();
    const auto at = [grid](int col, int row) {
        return grid->ActiveCol() == col && grid->ActiveRow() == row && grid->IsEditing();
    };
    const auto clickCell = [grid](int col, int row) { return clickCellOf(grid, col, row); };
    const auto stored = [&](const QString &column) {
        return recordtest::scalar(u"SELECT "_s + column + u" FROM 예약 WHERE 예약코드 = ?"_s,
                                  {grid->GetText(ResCol::Code, row)});
    };

    EXPECT_TRUE(RealKeys::type(u"10:30"_s));
    EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return at(ResCol::ClientName, row); }));
    EXPECT_TRUE(RealKeys::type(u"Jane"_s));
    EXPECT_TRUE(RealKeys::click(Qt::Key_Tab));
    ASSERT_TRUE(WaitFor([&] { return grid->GetText(ResCol::Code, row).toInt() > 0; }));
    EXPECT_EQ(grid->GetText(ResCol::Tel, row), u"010-2345-6789"_s);
    ASSERT_TRUE(WaitFor([&] { return at(ResCol::ProductName, row); }))
        << "column " << grid->ActiveCol() << ", editing " << grid->IsEditing();

    // The product left with Tab: the cursor goes on to the entry row.
    EXPECT_TRUE(RealKeys::type(u"Shampoo"_s));
    EXPECT_TRUE(RealKeys::click(Qt::Key_Tab));
    ASSERT_TRUE(WaitFor([&] { return stored(u"상품코드"_s).toInt() == 3 && grid->ActiveRow() == row + 1; }));
    ASSERT_TRUE(clickCell(ResCol::Memo, row));
    ASSERT_TRUE(WaitFor([&] { return at(ResCol::Memo, row); }))
        << "row " << grid->ActiveRow() << ", column " << grid->ActiveCol();
    EXPECT_TRUE(RealKeys::type(u"3 pm"_s));
    EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] { return stored(u"메모"_s).toString() == u"3 pm"_s; }));
    EXPECT_DOUBLE_EQ(stored(u"수량"_s).toDouble(), 1);

    // Esc in an edited unit price: the cell shows its price again, and the
    // click that follows stores nothing.
    ASSERT_TRUE(clickCell(ResCol::Price, row));
    ASSERT_TRUE(WaitFor([&] { return at(ResCol::Price, row); }))
        << "row " << grid->ActiveRow() << ", column " << grid->ActiveCol();
    EXPECT_TRUE(RealKeys::type(u"60000"_s));
    EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
    EXPECT_TRUE(WaitFor([&] { return !grid->IsEditing(); }));
    EXPECT_DOUBLE_EQ(grid->GetFloat(ResCol::Price, row), 20000);
    ASSERT_TRUE(clickCell(ResCol::Memo, row));
    ASSERT_TRUE(WaitFor([&] { return at(ResCol::Memo, row); }));
    EXPECT_DOUBLE_EQ(grid->GetFloat(ResCol::Price, row), 20000);
    EXPECT_DOUBLE_EQ(stored(u"단가"_s).toDouble(), 20000);
    delete book;
}

// Esc, typed wherever the window puts the cursor, closes every window whose
// "닫기" or cancel button answers it: the daily closing sheet as the list
// reports, the master-data lists. The purchase window keeps Esc for its
// supplier filter (an empty filter leaves the window as it is).
TEST_F(FocusKeys, EscClosesTheWindowsWhoseCloseButtonAnswersIt)
{
    openMain();
    const struct {
        const char *item;
        const char *window;
    } modal[] = {
        {"mnuList_Settle", "FrmList일일결산"},
        {"mnuBasic_Client", "FrmClient"},
        {"mnuBasic_Product", "FrmProduct"},
        {"mnuBasic_Employe", "FrmEmploye"},
        {"mnuBasic_CreditCard", "FrmCreditCard"},
    };
    for (const auto &c : modal) {
        SCOPED_TRACE(c.item);
        bool closed = false;
        QString name;
        OnNextModal([&](QWidget *w) {
            name = w->objectName();
            ASSERT_TRUE(WaitExposedAndActive(w));
            RealKeys::click(Qt::Key_Escape);
            closed = WaitFor([w] { return !w->isVisible(); });
        });
        menu(QString::fromLatin1(c.item));
        EXPECT_EQ(name, QString::fromUtf8(c.window));
        EXPECT_TRUE(closed);
        ASSERT_TRUE(WaitExposedAndActive(main));
    }

    const struct {
        const char *item;
        const char *window;
        bool closes;
    } modeless[] = {
        {"mnuList_SalebyDate", "FrmList기간매출", true},
        {"mnuList_SaleSum", "FrmList매출집계", true},
        {"mnuETC_ClientBirthDay", "FrmList고객기념일", true},
        {"mnuBasic_Purchase", "frmPurchase", false},
    };
    for (const auto &c : modeless) {
        SCOPED_TRACE(c.item);
        menu(QString::fromLatin1(c.item));
        QPointer<QWidget> w = openWindow(QString::fromUtf8(c.window));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(WaitExposedAndActive(w));
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        if (c.closes)
            EXPECT_TRUE(WaitFor([w] { return !w || !w->isVisible(); }));
        else
            EXPECT_TRUE(w && w->isVisible()) << "the key has been handled, and the window stays";
        if (w && w->isVisible())
            w->close();
        ASSERT_TRUE(WaitExposedAndActive(main));
    }
}

// A window opened from the left short-cut buttons or the menu and closed
// with its "닫기" button or Esc, the buttons clicked through the X server as
// a user clicks them: the sales grid has the keys again (the button clicked
// keeps none, so Space or Enter cannot open the window again), and a
// customer typed next is the entry row's customer.
TEST_F(FocusKeys, TheSalesGridTakesTheKeysAfterAWindowClosedWithItsCloseButton)
{
    openMain();
    const struct {
        const char *what;
        const char *button;   // a left button, or nullptr for the menu item
        const char *item;
        const char *modeless; // the window a modeless item opens, else nullptr
        bool esc;             // closed with Esc, else with its 닫기 button
    } cases[] = {
        {"상품관리 from its button, 닫기", "btnShortCut1", nullptr, nullptr, false},
        {"고객관리 from its button, 닫기", "btnShortCut0", nullptr, nullptr, false},
        {"고객관리 from its button, Esc", "btnShortCut0", nullptr, nullptr, true},
        {"상품관리 from its button, Esc", "btnShortCut1", nullptr, nullptr, true},
        {"예약관리 from its button, 닫기", "btnShortCut8", nullptr, "frmReserve", false},
        {"the card companies from the menu, 닫기", nullptr, "mnuBasic_CreditCard", nullptr, false},
    };
    int typed = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WaitExposedAndActive(main));
        const auto closeWindow = [&](QWidget *shown) -> bool {
            // A window that deletes itself once closed may be gone by the
            // time it is looked at again.
            const QPointer<QWidget> window(shown);
            EXPECT_TRUE(WaitExposedAndActive(window));
            if (c.esc) {
                EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
            } else {
                auto *close = window->findChild<QPushButton *>(u"btnClose"_s);
                if (!close) {
                    ADD_FAILURE() << "no 닫기 button";
                    return false;
                }
                EXPECT_TRUE(RealMouse::click(close, close->rect().center()));
            }
            return WaitFor([window] { return !window || !window->isVisible(); });
        };
        bool closed = false;
        if (!c.modeless)
            OnNextModal([&](QWidget *window) { closed = closeWindow(window); });
        if (c.button) {
            auto *button = main->findChild<QPushButton *>(QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(RealMouse::click(button, button->rect().center()));
        } else {
            menu(QString::fromLatin1(c.item));
        }
        if (c.modeless) {
            QWidget *window = nullptr;
            ASSERT_TRUE(WaitFor([&] { return (window = openWindow(QString::fromLatin1(c.modeless))) != nullptr; }));
            closed = closeWindow(window);
        }
        ASSERT_TRUE(closed);
        // The main window and its grid have the keyboard again, as the user
        // sees them before typing on.
        ASSERT_TRUE(WaitExposedAndActive(main));
        ASSERT_TRUE(WaitFor([this] { return list()->isAncestorOf(QApplication::focusWidget()); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        const int entry = list()->MaxRows();
        // Where the keys go is what is checked: the cursor is put on the
        // entry row's customer cell without touching the keyboard focus.
        list()->SetActiveCell(SalesCol::ClientName, entry);
        EXPECT_TRUE(RealKeys::type(u"Jane"_s));
        EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
        EXPECT_TRUE(WaitFor([&] { return list()->GetText(SalesCol::ClientCode, entry).toInt() == jane; }))
            << list()->EditText(SalesCol::ClientName, entry).toStdString();
        ++typed;
        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출 WHERE 고객코드 = ?"_s, {jane}).toInt(), typed);
    }
}
