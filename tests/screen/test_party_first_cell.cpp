// The entry row of the three entry grids before its party (customer or
// supplier) is known, on the real display with clicks and keys through the
// X server and the program's own boxes on the screen: a click or a key that
// would put the cursor into a cell the row cannot take yet is refused at
// once with the message typing there gives ("상호명을 먼저 입력하세요.",
// "고객명을 먼저 입력하세요."), and the cursor is then in the party cell -
// no editor open anywhere else, what is typed next goes there in plain
// sight. Nothing is offered for registration and nothing is stored. The
// cells the row takes first (a date, the reservation's time, a product
// sold to the customer of the line above) open as clicked. After a name
// whose registration was refused (아니요 to the question, or the
// registration dialog closed with Esc) the cursor stays in the party cell,
// in the entry row as on a stored line (which keeps its party); after the
// product picker closed with Esc on the line the party has just made, in
// its product cell.

#include "tests/screen/ScreenFixture.h"

#include "counter/ReserveColumns.h"
#include "counter/SalesColumns.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

using Window = EntryWindow;

// Where the cursor is before the move: the entry row's cell the window put
// it in, or a cell of the stored line above, clicked first.
enum class From { EntryRow, LineAbove };

struct Case {
    const char *label;
    Window window;
    From from;
    int fromCol;       // the line's cell clicked first (From::LineAbove)
    Qt::Key key;       // the key that moves the cursor, or Key_unknown for a click
    int target;        // the entry row's cell clicked (or where the key goes)
    bool refused;      // the move is refused with the party-first message
};

const Case kCases[] = {
    {"PurchaseProductClickedFromTheLine", Window::Purchases, From::LineAbove, PurchaseCol::Memo, Qt::Key_unknown,
     PurchaseCol::ProductName, true},
    {"PurchaseQuantityClickedInTheRow", Window::Purchases, From::EntryRow, 0, Qt::Key_unknown,
     PurchaseCol::Quantity, true},
    {"PurchaseTabOutOfTheEmptySupplier", Window::Purchases, From::EntryRow, 0, Qt::Key_Tab,
     PurchaseCol::ProductName, true},
    {"PurchaseDownFromTheLinesProduct", Window::Purchases, From::LineAbove, PurchaseCol::ProductName, Qt::Key_Down,
     PurchaseCol::ProductName, true},
    {"PurchaseDateClickedFromTheLine", Window::Purchases, From::LineAbove, PurchaseCol::Memo, Qt::Key_unknown,
     PurchaseCol::Date, false},
    {"ReservationProductClickedInTheRow", Window::Reservations, From::EntryRow, 0, Qt::Key_unknown,
     ResCol::ProductName, true},
    {"SalesQuantityClickedInTheRow", Window::Sales, From::EntryRow, 0, Qt::Key_unknown, SalesCol::Quantity, true},
    {"SalesProductClickedInTheRow", Window::Sales, From::EntryRow, 0, Qt::Key_unknown, SalesCol::ProductName,
     false},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

// One of the three entry windows with one stored line above its entry row,
// opened as the user opens it, its grid holding the keys.
class OneLineEntryTest : public EntryWindowTest
{
protected:
    void openWithOneLine(Window window)
    {
        switch (window) {
        case Window::Sales:
            ASSERT_GT(line(u"2026-03-15"_s, u"09:00"_s, jane, 8000), 0);
            partyFirst = u"고객명을 먼저 입력하세요."_s;
            break;
        case Window::Reservations:
            ASSERT_GT(storedReservation(jane), 0);
            partyFirst = u"고객명을 먼저 입력하세요."_s;
            break;
        case Window::Purchases:
            ASSERT_GT(ledgertest::AddPurchaseLine(recordtest::insertParty(u"Hanbit"_s, 1), 3, 1, 100), 0);
            partyFirst = u"상호명을 먼저 입력하세요."_s;
            break;
        }
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(window, *this, 2));
    }

    // The stored rows of the window.
    int storedRows() const { return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table()).toInt(); }

    // What is typed next goes into the cell col of row (the entry row
    // unless given), where the cursor is seen; Esc puts it back, and
    // nothing was registered or stored meanwhile.
    void expectTypedInto(int col, int entryRow, int parties, int stored, int row = 0)
    {
        if (row == 0)
            row = entryRow;
        ASSERT_TRUE(RealKeys::type(u"7"_s));
        ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));
        EXPECT_EQ(grid->ActiveCol(), col);
        EXPECT_EQ(grid->ActiveRow(), row);
        EXPECT_EQ(grid->EditText(col, row), u"7"_s);
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([this] { return !grid->IsEditing(); }));
        SettleEvents();

        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt(), parties);
        EXPECT_EQ(storedRows(), stored);
        EXPECT_EQ(grid->MaxRows(), entryRow);
    }

    QString partyFirst;   // what a move before the party is refused with
};

class PartyFirstCell : public OneLineEntryTest, public ::testing::WithParamInterface<Case>
{
protected:
    void openWindow() { openWithOneLine(GetParam().window); }
};

} // namespace

TEST_P(PartyFirstCell, AMoveIntoACellThatWaitsForTheRowsPartyIsRefusedAtOnce)
{
    const Case &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const int entryRow = grid->MaxRows();
    const int parties = recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt();
    const int stored = storedRows();
    if (c.from == From::LineAbove) {
        ASSERT_TRUE(clickCellOf(grid, c.fromCol, entryRow - 1));
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.fromCol && grid->ActiveRow() == entryRow - 1; }));
    }
    SettleEvents();
    ASSERT_TRUE(grid->GetText(partyCol(), entryRow).isEmpty());

    // The one box the move may bring: read, and answered with Enter.
    QString told;
    bool seen = false;
    if (c.refused) {
        OnNextModal([&](QWidget *modal) {
            ASSERT_TRUE(WaitExposedAndActive(modal));
            seen = true;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                told = box->text();
            EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
            EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
        });
    }
    // A box opened by the press takes the keyboard and the pointer: the
    // release then goes to the window it blocks, unseen.
    const bool released = c.key == Qt::Key_unknown ? clickCellOf(grid, c.target, entryRow) : RealKeys::click(c.key);
    EXPECT_TRUE(released || c.refused);
    if (c.refused) {
        EXPECT_TRUE(WaitFor([&] { return seen; })) << "the move was let through without a word: column "
                                                   << grid->ActiveCol() << ", row " << grid->ActiveRow();
        EXPECT_EQ(told, partyFirst);
        ASSERT_TRUE(WaitExposedAndActive(window));
        ASSERT_TRUE(WaitFor([this] { return hasKeys(); })) << "the grid has the keys back";
    }
    SettleEvents();

    // The cursor: in the party cell after a refusal, in the cell clicked
    // otherwise; an editor, if any, only there.
    const int expectedCol = c.refused ? partyCol() : c.target;
    EXPECT_EQ(grid->ActiveRow(), entryRow);
    EXPECT_EQ(grid->ActiveCol(), expectedCol);

    ASSERT_NO_FATAL_FAILURE(expectTypedInto(expectedCol, entryRow, parties, stored));
}

INSTANTIATE_TEST_SUITE_P(Cells, PartyFirstCell, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.label);
                         });

namespace {

// How the registration of an unknown name typed into a party cell is
// refused: 아니요 clicked on the question, or 예 and then Esc in the
// registration dialog.
enum class Refusal { Declined, Closed };

// The row the name is typed into: the entry row, or the stored line above
// it (typed over its party).
enum class NameRow { Entry, Line };

struct RefusedCase {
    const char *label;
    Window window;
    Refusal refusal;
    NameRow row = NameRow::Entry;
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.label;
}

const RefusedCase kRefusedCases[] = {
    {"SalesDeclined", Window::Sales, Refusal::Declined},
    {"SalesClosed", Window::Sales, Refusal::Closed},
    {"ReservationDeclined", Window::Reservations, Refusal::Declined},
    {"ReservationClosed", Window::Reservations, Refusal::Closed},
    {"PurchaseDeclined", Window::Purchases, Refusal::Declined},
    {"PurchaseClosed", Window::Purchases, Refusal::Closed},
    {"SalesLineDeclined", Window::Sales, Refusal::Declined, NameRow::Line},
    {"SalesLineClosed", Window::Sales, Refusal::Closed, NameRow::Line},
    {"ReservationLineDeclined", Window::Reservations, Refusal::Declined, NameRow::Line},
    {"PurchaseLineDeclined", Window::Purchases, Refusal::Declined, NameRow::Line},
    {"PurchaseLineClosed", Window::Purchases, Refusal::Closed, NameRow::Line},
};

class RefusedParty : public OneLineEntryTest, public ::testing::WithParamInterface<RefusedCase>
{
protected:
    void openWindow() { openWithOneLine(GetParam().window); }
};

} // namespace

TEST_P(RefusedParty, TheCursorStaysInThePartyCellAfterTheRegistrationIsRefused)
{
    const RefusedCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const int entryRow = grid->MaxRows();
    const int parties = recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt();
    const int stored = storedRows();
    const int row = c.row == NameRow::Entry ? entryRow : entryRow - 1;
    const int code = grid->GetText(codeCol(), row).toInt();
    ASSERT_EQ(code > 0, c.row == NameRow::Line);
    const QString shown = grid->GetText(partyCol(), row);
    const QStringList line = code > 0 ? storedLine(code) : QStringList();

    // An unknown name typed into the row's party cell (over the line's
    // party, its text selected as the click opened it).
    ASSERT_TRUE(clickCellOf(grid, partyCol(), row));
    ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == partyCol() && grid->ActiveRow() == row && grid->IsEditing(); }));
    ASSERT_TRUE(RealKeys::type(u"Nobody"_s));
    ASSERT_EQ(grid->EditText(partyCol(), row), u"Nobody"_s);

    QString asked;
    bool refused = false;
    OnNextModal([&](QWidget *modal) {
        ASSERT_TRUE(WaitExposedAndActive(modal));
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr) << modal->metaObject()->className();
        asked = box->text();
        if (c.refusal == Refusal::Declined) {
            QAbstractButton *no = box->button(QMessageBox::No);
            ASSERT_NE(no, nullptr);
            EXPECT_TRUE(RealMouse::click(no, no->rect().center()));
            refused = true;
        } else {
            // 예: the registration dialog, closed with Esc.
            OnNextModal([&](QWidget *dialog) {
                ASSERT_TRUE(WaitExposedAndActive(dialog));
                EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
                EXPECT_TRUE(WaitFor([dialog] { return !dialog->isVisible(); }));
                refused = true;
            });
            EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
        }
        EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
    });
    // Enter ends the typing and opens the question; its release goes to the
    // window the question blocks, unseen.
    RealKeys::click(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return refused; }, 10000)) << "no registration was offered";
    EXPECT_TRUE(asked.contains(u"[Nobody]"_s)) << asked.toStdString();
    ASSERT_TRUE(WaitExposedAndActive(window));
    ASSERT_TRUE(WaitFor([this] { return hasKeys(); })) << "the grid has the keys back";
    SettleEvents();

    // The cursor in the party cell, showing what it showed (empty in the
    // entry row, the line's party on a line): what is typed next goes
    // there.
    EXPECT_EQ(grid->ActiveRow(), row);
    EXPECT_EQ(grid->ActiveCol(), partyCol());
    EXPECT_EQ(grid->GetText(partyCol(), row), shown);
    ASSERT_NO_FATAL_FAILURE(expectTypedInto(partyCol(), entryRow, parties, stored, row));
    if (code > 0) {
        EXPECT_EQ(storedLine(code), line);
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, RefusedParty, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase> &info) {
                             return std::string(info.param.label);
                         });

namespace {

struct PickerCase {
    const char *label;
    Window window;
};

void PrintTo(const PickerCase &c, std::ostream *os)
{
    *os << c.label;
}

const PickerCase kPickerCases[] = {
    {"Sales", Window::Sales},
    {"Reservation", Window::Reservations},
    {"Purchase", Window::Purchases},
};

class ProductPickerClosed : public EntryWindowTest, public ::testing::WithParamInterface<PickerCase>
{
protected:
    int productCol() const
    {
        switch (which) {
        case Window::Sales:
            return SalesCol::ProductName;
        case Window::Reservations:
            return ResCol::ProductName;
        case Window::Purchases:
            break;
        }
        return PurchaseCol::ProductName;
    }
};

} // namespace

// The party typed into the entry row makes its line at once and the cursor
// goes on to the line's product; a name two products match opens 상품 검색,
// and Esc closes it choosing nothing: the cursor stays in the product cell
// (not the quantity beside it, where the product typed again was dropped
// and its figures stored on a line without one), and what is typed next
// goes there.
TEST_P(ProductPickerClosed, TheCursorStaysInTheProductCellOfTheLine)
{
    const PickerCase &c = GetParam();
    ASSERT_TRUE(recordtest::insertProduct(4, u"Shampoo Rinse"_s, true, 0, 0));
    QString party = u"Jane"_s;
    if (c.window == Window::Purchases) {
        ASSERT_GT(recordtest::insertParty(u"Hanbit"_s, 1), 0);
        party = u"Hanbit"_s;
    }
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.window, *this));
    const int row = grid->MaxRows();
    if (c.window == Window::Reservations) {
        ASSERT_TRUE(RealKeys::type(u"10:30"_s));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == partyCol() && grid->IsEditing(); }));
    }
    ASSERT_EQ(grid->ActiveCol(), partyCol());
    ASSERT_TRUE(RealKeys::type(party));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return grid->GetText(codeCol(), row).toInt() > 0; })) << "the line was made";
    const int code = grid->GetText(codeCol(), row).toInt();
    ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == productCol() && grid->ActiveRow() == row && grid->IsEditing(); }))
        << "column " << grid->ActiveCol() << ", row " << grid->ActiveRow();
    const QStringList line = storedLine(code);

    ASSERT_TRUE(RealKeys::type(u"Shampoo"_s));
    bool closed = false;
    OnNextModal([&](QWidget *picker) {
        ASSERT_TRUE(WaitExposedAndActive(picker));
        EXPECT_EQ(picker->objectName(), u"FrmProductSearch"_s);
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        EXPECT_TRUE(WaitFor([picker] { return !picker->isVisible(); }));
        closed = true;
    });
    // Enter ends the typing and opens the picker; its release goes to the
    // window the picker blocks, unseen.
    RealKeys::click(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return closed; }, 10000)) << "the picker did not come";
    ASSERT_TRUE(WaitExposedAndActive(window));
    ASSERT_TRUE(WaitFor([this] { return hasKeys(); })) << "the grid has the keys back";
    SettleEvents();

    EXPECT_EQ(grid->ActiveRow(), row);
    EXPECT_EQ(grid->ActiveCol(), productCol());
    EXPECT_EQ(storedLine(code), line) << "nothing stored";

    // The product typed again goes into the product cell: the line has it.
    ASSERT_TRUE(RealKeys::type(u"Shampoo Rinse"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] {
        return recordtest::scalar(u"SELECT 상품코드 FROM "_s + table() + u" WHERE "_s + codeField() + u" = ?"_s, {code})
                   .toInt()
               == 4;
    })) << grid->GetText(productCol(), row).toStdString();
    EXPECT_EQ(grid->GetText(productCol(), row), u"Shampoo Rinse"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Grids, ProductPickerClosed, ::testing::ValuesIn(kPickerCases),
                         [](const ::testing::TestParamInfo<PickerCase> &info) {
                             return std::string(info.param.label);
                         });
