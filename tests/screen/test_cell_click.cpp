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
