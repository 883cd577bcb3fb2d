// A click on a cell takes its figure as a whole, on the real display with
// clicks and keys through the X server: after Enter the cursor moves on and
// the program opens the next cell's editor with its figure selected; a
// click on that cell keeps the figure selected, so the digits typed next
// replace it (they went in front of it: 9000 became 70009000). Once the
// user has typed there, a click places the caret as usual. The sales grid,
// the purchase grid and the reservation book.

#include "tests/screen/ScreenFixture.h"

#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/RealDisplay.h"

#include <QLineEdit>
#include <QtTest/QTest>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

class CellClick : public EntryWindowTest
{
protected:
    // The grid's open line editor; null when none is shown.
    QLineEdit *openEditor() const
    {
        for (QLineEdit *editor : grid->viewport()->findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
};

} // namespace

// The line's cell `from` clicked and left with Enter: the program opens the
// next cell, `to`, its figure selected; a click on it, then `typed` and
// Enter store `typed`, not the digits before the old figure.
TEST_F(CellClick, AClickOnTheCellTheProgramOpenedTakesItsFigureWhole)
{
    const struct {
        EntryWindow which;
        const char *name;
        int from;
        int to;
        const char16_t *field;
        const char16_t *shownBefore;
        const char16_t *typed;
        double stored;
    } cases[] = {
        {EntryWindow::Sales, "sales grid: 할인금액 0, click, 500", SalesCol::Price, SalesCol::Discount, u"할인금액", u"0",
         u"500", 500},
        {EntryWindow::Purchases, "purchase grid: 단가 9000, click, 7000", PurchaseCol::Quantity, PurchaseCol::Price,
         u"단가", u"9000", u"7000", 7000},
        {EntryWindow::Reservations, "reservation book: 단가 20000, click, 7000", ResCol::Quantity, ResCol::Price,
         u"단가", u"20000", u"7000", 7000},
    };
    const int supplier = recordtest::insertParty(u"Hanbit"_s, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int code = 0;
        switch (c.which) {
        case EntryWindow::Sales:
            code = line(u"2026-03-15"_s, u"09:00"_s, jane, 20000, 1, 0, 0, 3);
            break;
        case EntryWindow::Purchases:
            code = ledgertest::AddPurchaseLine(supplier, 3, 5, 9000);
            break;
        case EntryWindow::Reservations:
            code = storedReservation(jane);
            break;
        }
        ASSERT_GT(code, 0);
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.which, *this, 2));
        const int row = rowOfLine(code);
        ASSERT_GT(row, 0);
        // A money column as money, a figure as a number.
        auto storedFigure = [&] {
            const QVariant value = recordtest::scalar(u"SELECT "_s + QString::fromUtf16(c.field) + u" FROM "_s + table()
                                                          + u" WHERE "_s + codeField() + u" = ?"_s,
                                                      {code});
            return c.which == EntryWindow::Sales ? Money::fromVariant(value).toDouble() : value.toDouble();
        };
        // Clicks apart, as a user's are: never taken for a double click.
        const auto pause = [] { QTest::qWait(QApplication::doubleClickInterval() + 100); };
        const double before = storedFigure();

        // The cell before, clicked and left with Enter unchanged: the
        // program opens the next one, its figure selected.
        ASSERT_TRUE(clickCellOf(grid, c.from, row));
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.from && grid->IsEditing(); }));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.to && grid->ActiveRow() == row && grid->IsEditing(); }))
            << "column " << grid->ActiveCol() << ", row " << grid->ActiveRow();
        SettleEvents();
        QLineEdit *editor = openEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->text().remove(u','), QString::fromUtf16(c.shownBefore));
        ASSERT_EQ(editor->selectedText(), editor->text()) << "opened with its figure selected";

        // A click on it keeps the figure whole and selected.
        pause();
        ASSERT_TRUE(clickCellOf(grid, c.to, row));
        SettleEvents();
        ASSERT_EQ(openEditor(), editor);
        EXPECT_EQ(editor->selectedText(), editor->text()) << "caret at " << editor->cursorPosition();

        // What is typed replaces it. Once typed, a click places the caret.
        ASSERT_TRUE(RealKeys::type(QString::fromUtf16(c.typed)));
        ASSERT_TRUE(WaitFor([&] { return editor->text().remove(u',') == QString::fromUtf16(c.typed); }))
            << editor->text().toStdString();
        pause();
        ASSERT_TRUE(clickCellOf(grid, c.to, row));
        SettleEvents();
        EXPECT_FALSE(editor->hasSelectedText()) << "the caret placed, nothing selected";
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
        EXPECT_TRUE(WaitFor([&] { return storedFigure() != before; }));
        EXPECT_DOUBLE_EQ(storedFigure(), c.stored);
        EXPECT_TRUE(msg.boxes().isEmpty());
        closeWindowsBut(main.data());
    }
}

// Every way a click opens a cell's editor shows its figure selected whole,
// as the program's own opening does: a click on the cell the cursor frames
// after Esc (the digits typed went after the figure: 12,000 and `0` made
// 120,000, 할인금액 0 and `-2000` made "02000", the minus refused), a
// double click there, a click from another cell. F2 keeps the figure to
// edit it in place, the digits going after it; once the user has typed or
// moved the caret with a key, a click places the caret and what is typed
// goes in there. The figure stored is the one typed, and the party's
// balance moves by the line's change alone.
namespace {

// How the cell's editor is opened before the figure is typed.
enum class Way {
    ClickAfterEsc,         // opened (by the program, or by a click), Esc, a click on it
    DoubleClickAfterEsc,   // opened, Esc, a double click on it
    ClickFromAnother,      // the cell before opened, Esc there, a click on this one
    F2AfterEsc,            // opened, Esc, F2: the figure kept to edit in place
    TypedThenClick,        // opened, something typed, a click: the caret placed there
    KeyThenClick,          // opened, Home, a click: the caret placed there
};

struct FigureCase {
    const char *label;
    EntryWindow which;
    int from;                  // the cell left with Enter, which makes the program open `col`; 0: `col` clicked
    int col;
    const char16_t *field;
    const char16_t *shown;     // the figure the cell shows, without separators
    Way way;
    const char16_t *typed;     // after the click (TypedThenClick: before it as well)
    const char16_t *stored;    // the figure stored; empty: where the caret was put
};

const FigureCase kFigureCases[] = {
    {"PurchaseReturnPriceClickedAfterEsc", EntryWindow::Purchases, PurchaseCol::Quantity, PurchaseCol::Price, u"단가",
     u"12000", Way::ClickAfterEsc, u"0", u"0"},
    {"SalesDiscountClickedAfterEsc", EntryWindow::Sales, SalesCol::Price, SalesCol::Discount, u"할인금액", u"0",
     Way::ClickAfterEsc, u"-2000", u"-2000"},
    {"SalesPriceClickedAfterEsc", EntryWindow::Sales, 0, SalesCol::Price, u"단가", u"20000", Way::ClickAfterEsc,
     u"15000", u"15000"},
    {"ReservationPriceClickedAfterEsc", EntryWindow::Reservations, ResCol::Quantity, ResCol::Price, u"단가", u"20000",
     Way::ClickAfterEsc, u"7000", u"7000"},
    {"PurchaseReturnQuantityDoubleClickedAfterEsc", EntryWindow::Purchases, 0, PurchaseCol::Quantity, u"수량", u"-1",
     Way::DoubleClickAfterEsc, u"2", u"2"},
    {"ReservationPriceDoubleClickedAfterEsc", EntryWindow::Reservations, ResCol::Quantity, ResCol::Price, u"단가",
     u"20000", Way::DoubleClickAfterEsc, u"7000", u"7000"},
    {"PurchasePriceClickedFromAnotherCell", EntryWindow::Purchases, PurchaseCol::Quantity, PurchaseCol::Price, u"단가",
     u"12000", Way::ClickFromAnother, u"9000", u"9000"},
    {"SalesPriceF2InPlace", EntryWindow::Sales, 0, SalesCol::Price, u"단가", u"20000", Way::F2AfterEsc, u"5",
     u"200005"},
    {"PurchasePriceF2InPlace", EntryWindow::Purchases, PurchaseCol::Quantity, PurchaseCol::Price, u"단가", u"12000",
     Way::F2AfterEsc, u"0", u"120000"},
    {"ReservationPriceTypedThenClicked", EntryWindow::Reservations, ResCol::Quantity, ResCol::Price, u"단가",
     u"20000", Way::TypedThenClick, u"7000", u""},
    {"SalesPriceCaretMovedThenClicked", EntryWindow::Sales, 0, SalesCol::Price, u"단가", u"20000",
     Way::KeyThenClick, u"1", u""},
    {"SalesDiscountTypedThenClicked", EntryWindow::Sales, SalesCol::Price, SalesCol::Discount, u"할인금액", u"0",
     Way::TypedThenClick, u"5", u""},
    {"PurchasePriceCaretMovedThenClicked", EntryWindow::Purchases, PurchaseCol::Quantity, PurchaseCol::Price, u"단가",
     u"12000", Way::KeyThenClick, u"5", u""},
};

void PrintTo(const FigureCase &c, std::ostream *os)
{
    *os << c.label;
}

class FigureClick : public CellClick, public ::testing::WithParamInterface<FigureCase>
{
};

} // namespace

TEST_P(FigureClick, TypingReplacesTheFigureHoweverAClickOpenedIt)
{
    const FigureCase &c = GetParam();
    int code = 0;
    int party = 0;
    switch (c.which) {
    case EntryWindow::Sales:
        party = jane;
        code = line(u"2026-03-15"_s, u"09:00"_s, jane, 20000, 1, 0, 0, 3);
        break;
    case EntryWindow::Purchases:
        // A return: -1 x 12,000.
        party = recordtest::insertParty(u"Hanbit"_s, 1);
        code = ledgertest::AddPurchaseLine(party, 3, -1, 12000);
        break;
    case EntryWindow::Reservations:
        code = storedReservation(jane);
        break;
    }
    ASSERT_GT(code, 0);
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.which, *this, 2));
    const int row = rowOfLine(code);
    ASSERT_GT(row, 0);
    const QString field = QString::fromUtf16(c.field);
    // The column's figure: money (the line's discount and total) as money,
    // a quantity or a unit price as the number it is stored as.
    const auto stored = [&](const QString &column) {
        const QVariant value = recordtest::scalar(u"SELECT "_s + column + u" FROM "_s + table() + u" WHERE "_s
                                                      + codeField() + u" = ?"_s,
                                                  {code});
        return column == u"단가"_s || column == u"수량"_s ? value.toDouble() : Money::fromVariant(value).toDouble();
    };
    const QString totalField = c.which == EntryWindow::Reservations ? QString() : u"합계금액"_s;
    const double totalBefore = totalField.isEmpty() ? 0 : stored(totalField);
    const Money balanceBefore = party ? ledgertest::BalanceOf(party) : Money();
    // Clicks apart, as a user's are: never taken for a double click.
    const auto pause = [] { QTest::qWait(QApplication::doubleClickInterval() + 100); };
    const auto shownFigure = [](QLineEdit *editor) { return editor->text().remove(u','); };

    // The cell opened: by the program after Enter in the cell before, or
    // by a click on it.
    ASSERT_TRUE(clickCellOf(grid, c.from ? c.from : c.col, row));
    if (c.from) {
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.from && grid->IsEditing(); }));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    }
    ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.col && grid->ActiveRow() == row && grid->IsEditing(); }))
        << "column " << grid->ActiveCol() << ", row " << grid->ActiveRow();
    SettleEvents();
    QLineEdit *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(shownFigure(editor), QString::fromUtf16(c.shown));
    ASSERT_EQ(editor->selectedText(), editor->text()) << "opened with its figure selected";
    pause();

    QString expected = QString::fromUtf16(c.stored);
    switch (c.way) {
    case Way::ClickAfterEsc:
    case Way::DoubleClickAfterEsc:
    case Way::F2AfterEsc:
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([&] { return !grid->IsEditing(); }));
        SettleEvents();
        ASSERT_FALSE(grid->IsEditing()) << "framed after Esc";
        if (c.way == Way::F2AfterEsc) {
            ASSERT_TRUE(RealKeys::click(Qt::Key_F2));
        } else {
            ASSERT_TRUE(clickCellOf(grid, c.col, row));
            if (c.way == Way::DoubleClickAfterEsc) {
                ASSERT_TRUE(clickCellOf(grid, c.col, row));
            }
        }
        break;
    case Way::ClickFromAnother:
        // Back to the cell before, left framed; then a click here.
        ASSERT_TRUE(clickCellOf(grid, c.from, row));
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.from && grid->IsEditing(); }));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([&] { return !grid->IsEditing(); }));
        pause();
        ASSERT_TRUE(clickCellOf(grid, c.col, row));
        break;
    case Way::TypedThenClick:
    case Way::KeyThenClick:
        if (c.way == Way::TypedThenClick) {
            ASSERT_TRUE(RealKeys::type(QString::fromUtf16(c.typed)));
            ASSERT_TRUE(WaitFor([&] { return shownFigure(editor) == QString::fromUtf16(c.typed); }))
                << editor->text().toStdString();
        } else {
            ASSERT_TRUE(RealKeys::click(Qt::Key_Home));
            ASSERT_TRUE(WaitFor([&] { return !editor->hasSelectedText(); }));
        }
        pause();
        ASSERT_TRUE(clickCellOf(grid, c.col, row));
        break;
    }
    ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.col && grid->ActiveRow() == row && grid->IsEditing(); }))
        << "column " << grid->ActiveCol() << ", row " << grid->ActiveRow();
    SettleEvents();
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    switch (c.way) {
    case Way::ClickAfterEsc:
    case Way::DoubleClickAfterEsc:
    case Way::ClickFromAnother:
        EXPECT_EQ(shownFigure(editor), QString::fromUtf16(c.shown));
        EXPECT_EQ(editor->selectedText(), editor->text()) << "caret at " << editor->cursorPosition();
        break;
    case Way::F2AfterEsc:
        EXPECT_FALSE(editor->hasSelectedText()) << "kept to edit in place";
        EXPECT_EQ(editor->cursorPosition(), editor->text().size()) << "the caret after the figure";
        break;
    case Way::TypedThenClick:
    case Way::KeyThenClick: {
        EXPECT_FALSE(editor->hasSelectedText()) << "the caret placed, nothing selected";
        // What is typed next goes in where the click put the caret.
        QString text = editor->text();
        expected = text.insert(editor->cursorPosition(), QString::fromUtf16(c.typed)).remove(u',');
        break;
    }
    }

    ASSERT_TRUE(RealKeys::type(QString::fromUtf16(c.typed)));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return !grid->IsEditing() || grid->ActiveCol() != c.col; }));
    SettleEvents();
    EXPECT_TRUE(msg.boxes().isEmpty());
    EXPECT_EQ(stored(field), expected.toDouble()) << "typed to " << expected.toStdString();
    if (party) {
        // The party's balance moves by the line's change, whatever it is.
        const double totalAfter = stored(totalField);
        EXPECT_EQ(ledgertest::BalanceOf(party).toDouble(), balanceBefore.toDouble() + totalAfter - totalBefore)
            << "line total " << totalBefore << " -> " << totalAfter;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, FigureClick, ::testing::ValuesIn(kFigureCases),
                         [](const ::testing::TestParamInfo<FigureCase> &info) {
                             return std::string(info.param.label);
                         });
