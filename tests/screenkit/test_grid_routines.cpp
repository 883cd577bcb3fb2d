// The grid routines every window uses: subtotals and the total row, the
// standard design, the grid menu with its settings-file keys, the date and
// total grids, searching, column set-up and deleting rows.

#include "screenkit/GridMenu.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modOptionBtn.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QFontMetrics>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A list: key in column 1, amounts in 2 and 3, a running balance in 4.
void fillList(SpreadGrid &grid, const QStringList &keys, int extraRows = 0)
{
    // Column 2 takes r*1000 and column 3 takes r plus a quarter, so row 3 holds 3000 and 3.25.
    // Column 4 holds a plain text, and the extraRows rows after the keys stay blank.
    grid.SetMaxCols(4);
    grid.SetMaxRows(int(keys.size()) + extraRows);
    grid.SetCurrencyCell(2, -1);
    grid.SetNumberCell(3, -1, 2, true);
    for (int r = 1; r <= keys.size(); ++r) {
        grid.SetText(1, r, keys[r - 1]);
        grid.SetText(2, r, QString::number(r * 1000));
        grid.SetText(3, r, u"%1.25"_s.arg(r));
        grid.SetText(4, r, u"bal%1"_s.arg(r));
    }
}

// Picks an item of the next pop-up menu, as the user would with the keyboard.
void OnNextMenu(const QString &itemText)
{
    // The timer hangs off the application, not the caller, and is started before the menu opens.
    // It polls every 10 ms until a pop-up menu is active, so it works whether the menu appears at
    // once or later in the event loop.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, itemText] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // It is stopped and left for deletion before acting, so one call answers exactly one menu.
        // deleteLater is used because this runs inside the timer's own slot.
        timer->stop();
        timer->deleteLater();
        // Items are matched by their exact text, spaces included, so callers must pass labels such
        // as the widely spaced close item exactly as the menu shows them.
        for (QAction *a : menu->actions()) {
            if (a->text() == itemText) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // When no item matches, the test fails and the menu is closed, so the waiting test does
        // not hang.
        ADD_FAILURE() << "no menu item " << itemText.toStdString();
        menu->close();
    });
    timer->start();
}

// Answers the next input boxes in order; an empty answer is Cancel. Each
// box's default text is kept in shown.
void AnswerInputBoxes(QStringList answers, std::shared_ptr<QStringList> shown)
{
    // Each handler arms the next box before it answers its own. A box that is asked again right
    // after this one closes is then already awaited.
    if (answers.isEmpty())
        return;
    const QString answer = answers.takeFirst();
    OnNextModal([answer, answers, shown](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(box, nullptr);
        // The default text is read before the answer is set, so shown records what the box
        // offered, not what was typed.
        shown->append(box->textValue());
        AnswerInputBoxes(answers, shown);
        if (answer.isEmpty()) {
            box->reject();
        } else {
            box->setTextValue(answer);
            box->accept();
        }
    });
}

} // namespace

class GridRoutines : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // These are reset before every test because tests below change them. The menu boxes then
        // offer 14 and 10 as their defaults.
        g_dGridRowHeight = 14;
        g_iGridFontSize = 10;
    }
};

TEST_F(GridRoutines, SubtotalsAfterGroupsOfTwoOrMore)
{
    SpreadGrid grid;
    // Groups are A in rows 1 and 2, B alone in row 3, and C in rows 4 to 6. B gets no subtotal, so
    // nine rows result with the blank entry row last.
    fillList(grid, {u"A"_s, u"A"_s, u"B"_s, u"C"_s, u"C"_s, u"C"_s}, 1);   // row 7: the blank entry row
    InsertSubTotal(&grid, 1, {2, 3}, 1, 1, 0, 1, false, 0, false, 0, false, 0, true);

    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{u"A"_s, u"A"_s, kSubTotalLabel, u"B"_s, u"C"_s, u"C"_s, u"C"_s,
                                                 kSubTotalLabel, QString()}));
    // The C subtotal is 4000 + 5000 + 6000 from the old rows 4 to 6. Column 3 works the same way:
    // 4.25 + 5.25 + 6.25 = 15.75.
    EXPECT_EQ(grid.GetText(2, 3), u"3000"_s);      // 1000 + 2000
    EXPECT_EQ(grid.GetText(3, 3), u"3.5"_s);       // 1.25 + 2.25
    EXPECT_EQ(grid.GetText(2, 8), u"15000"_s);     // 4000 + 5000 + 6000, B not added
    EXPECT_EQ(grid.GetText(3, 8), u"15.75"_s);
    // Rows 3 and 8 are the two subtotal rows. Row 4 is a data row and must stay unlocked.
    for (int row : {3, 8}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(grid.IsLocked(2, row));
        EXPECT_TRUE(grid.IsBold(4, row));
        EXPECT_EQ(grid.BackColor(4, row), QColor(224, 255, 224));
        EXPECT_TRUE(grid.GetText(4, row).isEmpty());   // no carry column asked
    }
    EXPECT_FALSE(grid.IsLocked(2, 4));
}

TEST_F(GridRoutines, SubtotalsWithoutABlankLastRowLeaveTheLastRowOut)
{
    SpreadGrid grid;
    // There is no blank row after the data here, so the last C row ends up below the second
    // subtotal. That subtotal is only 4000 + 5000 = 9000.
    fillList(grid, {u"A"_s, u"A"_s, u"B"_s, u"C"_s, u"C"_s, u"C"_s});
    InsertSubTotal(&grid, 1, {2}, 0, 1, 0, 1, false);
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{u"A"_s, u"A"_s, kSubTotalLabel, u"B"_s, u"C"_s, u"C"_s,
                                                 kSubTotalLabel, u"C"_s}));
    EXPECT_EQ(grid.GetText(2, 7), u"9000"_s);
}

TEST_F(GridRoutines, SubtotalsWithATotalRow)
{
    struct Case {
        const char *name;
        QStringList keys;
        QStringList expectedKeys;
        QString total;
    };
    // Totals are the sums of the data rows: 1000+2000+3000 = 6000 for three rows and 10000 for
    // four.
    const Case cases[] = {
        {"one group: no subtotal", {u"A"_s, u"A"_s, u"A"_s}, {u"A"_s, u"A"_s, u"A"_s, kTotalLabel}, u"6000"_s},
        {"a single row, then a group", {u"A"_s, u"B"_s, u"B"_s},
         {u"A"_s, u"B"_s, u"B"_s, kSubTotalLabel, kTotalLabel}, u"6000"_s},
        {"two groups", {u"A"_s, u"A"_s, u"B"_s, u"B"_s},
         {u"A"_s, u"A"_s, kSubTotalLabel, u"B"_s, u"B"_s, kSubTotalLabel, kTotalLabel}, u"10000"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SpreadGrid grid;
        fillList(grid, c.keys);
        AddTotalRow(&grid, 1, true);
        SetSumFormula(&grid, 2);
        // The formula is checked before subtotalling, so the later empty Formula shows the routine
        // replaced it with its value.
        ASSERT_FALSE(grid.Formula(2, grid.MaxRows()).isEmpty());
        InsertSubTotal(&grid, 1, {2}, 0, 1, 0, 1, true, 0, false, 0, false, 0, true);
        EXPECT_EQ(ColumnTexts(grid, 1), c.expectedKeys);
        // The total keeps the sum of the data rows; its formula became that value.
        EXPECT_EQ(grid.GetText(2, grid.MaxRows()), c.total);
        EXPECT_TRUE(grid.Formula(2, grid.MaxRows()).isEmpty());
    }
}

TEST_F(GridRoutines, SubtotalsNeedThreeDataRows)
{
    // One data row and the total row: DataRowCnt is 2.
    SpreadGrid grid;
    // A single data row plus the total row makes two counted rows. That is below the three the
    // routine needs, so nothing changes.
    fillList(grid, {u"A"_s});
    AddTotalRow(&grid, 1, false);
    SetSumFormula(&grid, 2);
    ASSERT_EQ(grid.DataRowCnt(), 2);
    InsertSubTotal(&grid, 1, {2}, 0, 1, 0, 1, true);
    EXPECT_EQ(grid.MaxRows(), 2);
    EXPECT_EQ(grid.Formula(2, 2), u"SUM(R1C2:R1C2)"_s);   // not even the formulas change
}

TEST_F(GridRoutines, SubtotalsCarryColumnsAndWriteTheKey)
{
    SpreadGrid grid;
    // Groups are A in rows 1 and 2 and B in rows 3 and 4, with a blank fifth row. Column 5 holds x
    // for A and y for B, so the carried value can be checked.
    fillList(grid, {u"A"_s, u"A"_s, u"B"_s, u"B"_s}, 1);
    grid.SetMaxCols(6);
    for (int r = 1; r <= 4; ++r)
        grid.SetText(5, r, r <= 2 ? u"x"_s : u"y"_s);
    // Ledger style: key written, balance (4) carried, column 5 carried with
    // the key, the label in column 6.
    InsertSubTotal(&grid, 1, {2}, 0, 6, 4, 1, false, 0, false, 0, true, 5, false);
    // The key is written into each subtotal row instead of the label, which goes to column 6. So
    // column 1 reads A three times, then B three times.
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{u"A"_s, u"A"_s, u"A"_s, u"B"_s, u"B"_s, u"B"_s, QString()}));
    EXPECT_EQ(grid.GetText(6, 3), kSubTotalLabel);
    EXPECT_EQ(grid.GetText(4, 3), u"bal2"_s);   // the group's last row
    EXPECT_EQ(grid.GetText(4, 6), u"bal4"_s);
    EXPECT_EQ(grid.GetText(5, 6), u"y"_s);
    EXPECT_FALSE(grid.IsBold(1, 3));

    // Two keys: column 4 and column 5 together.
    SpreadGrid two;
    // Column 1 is A in all three rows and column 5 is 1 in all of them. The run still breaks after
    // row 2, where column 4 turns from k to m.
    fillList(two, {u"A"_s, u"A"_s, u"A"_s}, 1);
    two.SetText(4, 1, u"k"_s);
    two.SetText(4, 2, u"k"_s);
    two.SetText(4, 3, u"m"_s);
    two.SetMaxCols(5);
    for (int r = 1; r <= 3; ++r)
        two.SetText(5, r, u"1"_s);
    InsertSubTotal(&two, 5, {2}, 0, 1, 0, 1, false, 0, true);
    EXPECT_EQ(ColumnTexts(two, 1), (QStringList{u"A"_s, u"A"_s, kSubTotalLabel, u"A"_s, QString()}));
}

TEST_F(GridRoutines, SumListShorterThanItsLastIndexIsReported)
{
    SpreadGrid grid;
    fillList(grid, {u"A"_s, u"A"_s, u"B"_s}, 1);
    // The box is expected for an index past the one-entry sum list. The A subtotal of 3000 must
    // still be written.
    msg.expect(u"MsgBox"_s, u"in procedure InsertSubTotal of Module modMain"_s);
    InsertSubTotal(&grid, 1, {2}, 3, 1, 0, 1, false);
    EXPECT_EQ(grid.GetText(2, 3), u"3000"_s);
}

TEST_F(GridRoutines, TotalRowFollowsEditsTypedIntoTheList)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new SpreadGrid(&window);
    layout->addWidget(grid);
    // Five rows give a total in row 6 of 1000+...+5000 = 15000, shown with separators.
    fillList(*grid, {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
    CommonSpreadDesign(grid, false, false, false, false, true);
    AddTotalRow(grid, 1, true);
    SetSumFormula(grid, 2);
    EXPECT_EQ(grid->MaxRows(), 6);
    EXPECT_EQ(grid->Formula(2, 6), u"SUM(R1C2:R5C2)"_s);
    EXPECT_EQ(grid->GetText(1, 6), kTotalLabel);
    EXPECT_EQ(grid->CellText(2, 6), u"15,000"_s);
    EXPECT_TRUE(grid->IsLocked(3, 6));
    EXPECT_TRUE(grid->IsBold(1, 6));
    EXPECT_EQ(grid->BackColor(3, 6), QColor(224, 240, 224));

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->SetActiveCell(2, 3);
    grid->setFocus();
    SettleEvents();
    QSignalSpy totals(grid, &SpreadGrid::FormulaChanged);
    // Row 3 held 3000, so typing 10,500 moves the total to 15000 - 3000 + 10500 = 22500. The
    // change is reported once, for row 6.
    QTest::keyClicks(QApplication::focusWidget(), u"10,500"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(grid->GetText(2, 3), u"10500"_s);
    EXPECT_EQ(grid->GetText(2, 6), u"22500"_s);
    ASSERT_EQ(totals.count(), 1);
    EXPECT_EQ(totals.at(0).at(1).toInt(), 6);
    // The total row itself cannot be typed into.
    grid->SetActiveCell(2, 6);
    SettleEvents();
    EXPECT_FALSE(grid->IsEditing());
    QTest::keyClicks(QApplication::focusWidget(), u"1"_s);
    EXPECT_EQ(grid->GetText(2, 6), u"22500"_s);
}

TEST_F(GridRoutines, ApplyGridFontNeedsBothDefaults)
{
    SpreadGrid grid;
    grid.SetMaxCols(2);
    grid.SetMaxRows(2);
    grid.SetRowHeight(-1, 11);
    grid.SetFontSize(-1, -1, 9);
    // A font default of 0 makes ApplyGridFont change nothing, not even the row height, though that
    // default is set.
    g_dGridRowHeight = 14;
    g_iGridFontSize = 0;
    ApplyGridFont(&grid);
    EXPECT_EQ(grid.RowHeight(1), 11);
    EXPECT_EQ(grid.FontSize(1, 1), 9);

    SetGridRowHeight(14);
    SetGridFontSize(12);
    EXPECT_EQ(g_iGridFontSize, 12);
    // A cell's own size of 20 is overridden too. The header row takes 16 and font 10, not the data
    // defaults.
    grid.SetFontSize(2, 2, 20);   // a cell of its own size also takes the default
    ApplyGridFont(&grid);
    EXPECT_EQ(grid.RowHeight(1), 14);
    EXPECT_EQ(grid.RowHeight(2), 14);
    EXPECT_EQ(grid.FontSize(1, 1), 12);
    EXPECT_EQ(grid.FontSize(2, 2), 12);
    EXPECT_EQ(grid.RowHeight(0), 16);
    EXPECT_EQ(grid.FontSize(1, 0), 10);
}

TEST_F(GridRoutines, CommonSpreadDesignReadOnlyAndEditable)
{
    SpreadGrid list;
    list.SetMaxCols(3);
    list.SetMaxRows(4);
    // The read-only design empties the grid. Rows added afterwards still come out locked and
    // striped, as the checks on row 2 show.
    CommonSpreadDesign(&list, true, true, true, true, true);
    EXPECT_EQ(list.MaxRows(), 0);
    list.SetMaxRows(2);
    EXPECT_TRUE(list.IsLocked(2, 2));
    EXPECT_EQ(list.GetOperationMode(), SpreadGrid::OperationMode::RowMode);
    EXPECT_TRUE(list.UserColActionSort());
    EXPECT_FALSE(list.EditModePermanent());
    EXPECT_EQ(list.BackColor(1, 2), QColor(245, 245, 245));
    EXPECT_EQ(list.GetText(0, 0), u"No"_s);
    EXPECT_EQ(list.SelBackColor(), QColor(254, 254, 186));
    EXPECT_EQ(list.FontSize(1, 1), 10);

    SpreadGrid entry;
    entry.SetMaxCols(3);
    entry.SetMaxRows(2);
    entry.SetRowHeadersShow(false);
    // Row headers are hidden beforehand, so the corner cell shows no "No" text.
    CommonSpreadDesign(&entry, false, false, false, true, false);
    EXPECT_EQ(entry.MaxRows(), 2);
    EXPECT_FALSE(entry.IsLocked(1, 1));
    EXPECT_EQ(entry.GetOperationMode(), SpreadGrid::OperationMode::Normal);   // row mode ignored
    EXPECT_TRUE(entry.EditModePermanent());
    EXPECT_TRUE(entry.EditModeReplace());
    EXPECT_FALSE(entry.UserColActionSort());
    EXPECT_TRUE(entry.GetText(0, 0).isEmpty());
    EXPECT_EQ(entry.BackColor(1, 2), QColor(255, 255, 255));

    msg.expect(u"MsgBox"_s, u"in procedure CommonSpreadDesign of Module MduSpread"_s);
    // A null grid is reported through a message box naming the procedure, and the routine returns
    // without touching anything.
    CommonSpreadDesign(nullptr, true, true, true, true, true);
}

TEST_F(GridRoutines, DateBoxShowsTodayOrTheFirstOfTheMonth)
{
    SpreadGrid box;
    box.resize(87, 23);
    // Asked for the first of the month, the box shows the first day of the fixture's current
    // month. Otherwise it shows the fixture's today.
    InitDateSpread(&box, false);
    EXPECT_EQ(box.MaxRows(), 1);
    EXPECT_EQ(box.MaxCols(), 1);
    EXPECT_EQ(box.GetText(1, 1), u"2026-03-15"_s);
    EXPECT_TRUE(box.IsBold(1, 1));
    EXPECT_EQ(box.FontSize(1, 1), 10);
    EXPECT_EQ(box.ForeColor(1, 1), QColor(0, 0, 255));
    // The one cell fills the box; the box is at least as wide as its design
    // and wide enough for the whole date in its font.
    EXPECT_EQ(box.ColWidthPixels(1), box.width() - 2 * box.frameWidth());
    EXPECT_GE(box.width(), 87);
    QFont dateFont = box.font();
    dateFont.setPointSize(10);
    dateFont.setBold(true);
    // The 6 pixels leave room beside the bold 10-point date, so the text is never clipped.
    EXPECT_LE(QFontMetrics(dateFont).horizontalAdvance(u"2026-03-15"_s) + 6, box.ColWidthPixels(1));
    EXPECT_FALSE(box.ColHeadersShow());
    SpreadGrid from;
    InitDateSpread(&from, true);
    EXPECT_EQ(from.GetText(1, 1), u"2026-03-01"_s);
}

TEST_F(GridRoutines, TotalGridCopiesTheListsColumns)
{
    SpreadGrid list, total;
    list.SetMaxCols(5);
    list.SetColHidden(1, true);
    list.SetColWidth(2, 9.38);
    list.SetColWidth(4, 14.75);
    // The total grid copies the list's hidden columns and column widths, the row-header width
    // included. It has a single row with the label in column 2, the column given.
    InitTotalSpread(&total, &list, 2);
    EXPECT_EQ(total.MaxCols(), 5);
    EXPECT_EQ(total.MaxRows(), 1);
    EXPECT_TRUE(total.IsColHidden(1));
    EXPECT_EQ(total.ColWidthPixels(2), list.ColWidthPixels(2));
    EXPECT_EQ(total.ColWidthPixels(4), list.ColWidthPixels(4));
    EXPECT_EQ(total.GetText(2, 1), kTotalLabel);
    EXPECT_EQ(total.BackColor(3, 1), QColor(224, 240, 224));
    EXPECT_EQ(total.GrayAreaBackColor(), QColor(224, 240, 224));
    EXPECT_TRUE(total.IsLocked(3, 1));
    EXPECT_EQ(total.GetOperationMode(), SpreadGrid::OperationMode::Normal);
    EXPECT_EQ(total.ActiveCol(), 0);
    EXPECT_EQ(total.ActiveRow(), 0);
    EXPECT_EQ(total.ColWidthPixels(0), list.ColWidthPixels(0));
    EXPECT_EQ(total.GetText(0, 1), u" "_s);
}

TEST_F(GridRoutines, DeleteSpreadRowDeletesTheActiveRowAndShrinks)
{
    SpreadGrid grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(6);
    for (int r = 1; r <= 4; ++r)
        grid.SetText(1, r, u"r%1"_s.arg(r));
    grid.SetActiveCell(1, 2);
    // Row 2 is deleted through kActiveCell. Later rows move up while the grid keeps its six rows,
    // and one waiting message is shown.
    DeleteSpreadRow(&grid, kActiveCell, true, false);
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{u"r1"_s, u"r3"_s, u"r4"_s, QString(), QString(), QString()}));
    EXPECT_EQ(msg.floatMessages(), QStringList{u"자료를 삭제하였습니다."_s});
    ASSERT_EQ(msg.calls().size(), 1);
    EXPECT_EQ(msg.calls().at(0).style, 1);   // modal, it waits

    // This time the grid shrinks to its two data rows, not five, and no message is shown.
    DeleteSpreadRow(&grid, 1, false, true);
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{u"r3"_s, u"r4"_s}));
    EXPECT_EQ(msg.floatMessages().size(), 1);
    // Row 9 is past the last row, so neither the rows nor the messages change.
    DeleteSpreadRow(&grid, 9, true, true);   // no such row: nothing happens
    EXPECT_EQ(grid.MaxRows(), 2);
    EXPECT_EQ(msg.floatMessages().size(), 1);
}

TEST_F(GridRoutines, CellReadersWithTheActiveCell)
{
    SpreadGrid grid;
    grid.SetMaxCols(2);
    grid.SetMaxRows(2);
    grid.SetCurrencyCell(2, -1);
    grid.SetText(2, 2, u"1234567"_s);
    grid.SetActiveCell(2, 2);
    // GetCellText returns the kept value and GetCellTextAt the shown one. kActiveCell stands for
    // the active row and column, so a fixed column 1 reads cell (1, 2), which is empty.
    EXPECT_EQ(GetCellText(&grid, kActiveCell, kActiveCell), u"1234567"_s);
    EXPECT_EQ(GetCellTextAt(&grid, kActiveCell, kActiveCell), u"1,234,567"_s);
    EXPECT_EQ(GetCellText(&grid, 1, kActiveCell), QString());
    EXPECT_EQ(grid.ActiveCol(), 2);
    EXPECT_EQ(GetCellText(nullptr, 1, 1), QString());
}

TEST_F(GridRoutines, FindInSpreadMovesToTheNextMatch)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new SpreadGrid(&window);
    // The combo box takes the focus first, so each search can be seen moving the focus to the
    // grid.
    auto *other = new QComboBox(&window);
    layout->addWidget(other);
    layout->addWidget(grid);
    grid->SetMaxCols(3);
    grid->SetMaxRows(60);
    CommonSpreadDesign(grid, true, false, true, true, true);
    for (int r = 1; r <= 60; ++r)
        grid->SetText(2, r, r % 20 == 0 ? u"홍길동 %1"_s.arg(r) : u"고객%1"_s.arg(r));
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    SettleEvents();

    FindInSpread(grid, 1, u"홍길동"_s, 0, true);
    EXPECT_EQ(grid->ActiveRow(), 20);
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_TRUE(grid->hasFocus());
    FindInSpread(grid, 1, u"홍길동"_s, grid->ActiveRow(), true);
    EXPECT_EQ(grid->ActiveRow(), 40);
    FindInSpread(grid, 1, u"홍길동"_s, grid->ActiveRow(), true);
    EXPECT_EQ(grid->ActiveRow(), 60);
    EXPECT_GE(grid->rowViewportPosition(59), 0);   // scrolled into view
    // Below the last match there is none.
    msg.expect(u"MsgInfo"_s, u"조건에 맞는 자료를 검색하지 못했습니다."_s);
    FindInSpread(grid, 1, u"홍길동"_s, grid->ActiveRow(), true);
    EXPECT_EQ(grid->ActiveRow(), 60);
    // Exact: only the whole cell text.
    msg.expect(u"MsgInfo"_s, u"조건에 맞는 자료를 검색하지 못했습니다."_s);
    // Exact matching fails for the bare name because every matching cell has the number after it.
    FindInSpread(grid, 1, u"홍길동"_s, 0, false);
    FindInSpread(grid, 1, u"고객7"_s, 0, false);
    EXPECT_EQ(grid->ActiveRow(), 7);
    // An empty text only gives the grid the focus.
    other->setFocus();
    SettleEvents();
    FindInSpread(grid, 1, QString(), 0, true);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->ActiveRow(), 7);
}

TEST_F(GridRoutines, FillComboFromSpreadListsEveryHeader)
{
    SpreadGrid grid;
    grid.SetMaxCols(5);
    const QStringList headers{u"코드"_s, u"고객명"_s, u"전화"_s, u"주소"_s, u"메모"_s};
    for (int c = 1; c <= 5; ++c)
        grid.SetText(c, 0, headers[c - 1]);
    grid.SetColHidden(1, true);
    QComboBox combo;
    combo.addItem(u"old"_s);
    // The old item is cleared. The hidden column's header is listed all the same, and the given
    // index becomes the current item.
    FillComboFromSpread(&combo, &grid, 1);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, headers);
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(GridRoutines, SpreadColTypeByFieldTypeAndName)
{
    // Decimals come from these globals: columns 4 and 5 take 2 and column 6 takes 1, by field
    // name. A Double field that no name matches stays a text cell and shows an info box.
    g_iQtyDecPlaces = 2;
    g_iPriceDecPlaces = 1;
    SpreadGrid grid;
    grid.SetMaxCols(8);
    struct Case {
        int col;
        QString field;
        int type;
        SpreadCellType cellType;
        int decimals;
        QString box;   // routine of the expected box, if any
    };
    const Case cases[] = {
        {1, u"매출코드"_s, DaoField::Long, SpreadCellType::Number, 0, {}},
        {2, u"포인트"_s, DaoField::Integer, SpreadCellType::Number, 0, {}},
        {3, u"할인금액"_s, DaoField::Currency, SpreadCellType::Currency, 0, {}},
        {4, u"판매수량"_s, DaoField::Double, SpreadCellType::Number, 2, {}},
        {5, u"현재재고"_s, DaoField::Single, SpreadCellType::Number, 2, {}},
        {6, u"판매단가"_s, DaoField::Double, SpreadCellType::Number, 1, {}},
        {7, u"금액"_s, DaoField::Double, SpreadCellType::Edit, 0, u"MsgInfo"_s},
        {8, u"매출일자"_s, DaoField::Date, SpreadCellType::Edit, 0, u"MsgBox"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        if (c.box == u"MsgInfo"_s)
            msg.expect(c.box, u"코딩누락"_s);
        else if (c.box == u"MsgBox"_s)
            msg.expect(c.box, u"정의되지 않은 TYPE: 8"_s);
        SetSpreadColType(&grid, c.col, c.field, c.type);
        EXPECT_EQ(grid.CellType(c.col, 1), c.cellType);
        EXPECT_EQ(grid.CellFormat(c.col, 1).decimals, c.decimals);
        EXPECT_EQ(grid.ColID(c.col), c.field);
    }
    EXPECT_TRUE(grid.CellFormat(4, 1).separator);
    // Currency cells are capped at 999999999999.
    EXPECT_EQ(grid.CellFormat(3, 1).max, 999999999999.0);
    SetSpreadColType(&grid, 8, u"메모"_s, DaoField::Text);
    EXPECT_EQ(grid.ColID(8), u"메모"_s);
}

TEST_F(GridRoutines, SaleTypeColumnListsTheCategories)
{
    ASSERT_TRUE(openDatabases());
    SpreadGrid grid;
    grid.SetMaxCols(14);
    grid.SetMaxRows(2);
    // With the databases open the column becomes a two-item combo. The stored code 1 shows as the
    // second item.
    SetSaleTypeCol(&grid, 14, u"판매구분"_s);
    EXPECT_EQ(grid.ColID(14), u"판매구분"_s);
    EXPECT_EQ(grid.CellFormat(14, 2).items, (QStringList{u"매장"_s, u"출장"_s}));
    grid.SetText(14, 1, u"1"_s);   // the stored category code
    EXPECT_EQ(grid.GetText(14, 1), u"출장"_s);
    EXPECT_EQ(grid.ComboCurSel(14, 1), 1);

    // Without a connection the query box is shown and the list stays empty.
    closeDatabases();
    msg.expect(u"MsgError"_s, u"Data Base MDB가 선언되지 않았습니다."_s);
    SpreadGrid other;
    other.SetMaxCols(1);
    // Without a connection an error box is shown, and the cell is still a combo with no items.
    SetSaleTypeCol(&other, 1, u"판매구분"_s);
    EXPECT_EQ(other.CellType(1, 1), SpreadCellType::ComboBox);
    EXPECT_TRUE(other.CellFormat(1, 1).items.isEmpty());
}

TEST_F(GridRoutines, OptionButtonGroups)
{
    QRadioButton a(u"전체"_s), b(u"현금"_s), c(u"카드"_s);
    const QList<QAbstractButton *> group{&a, &b, &c};
    // With nothing checked the index is 0 and the caption is empty, so no selection and the first
    // button give the same index.
    EXPECT_EQ(GetSelOptionIdx(group), 0);
    EXPECT_EQ(GetSelOptionCaption(group), QString());
    c.setChecked(true);
    EXPECT_EQ(GetSelOptionIdx(group), 2);
    EXPECT_EQ(GetSelOptionCaption(group), u"카드"_s);
    a.setChecked(true);   // not exclusive without a parent: the first one counts
    EXPECT_EQ(GetSelOptionIdx(group), 0);
    msg.expect(u"MsgBox"_s, u"in procedure GetSelOptionIdx of Module modOptionBtn"_s);
    // A null entry is reported in a box, and the result falls back to 0.
    EXPECT_EQ(GetSelOptionIdx({nullptr, &b}), 0);
}

class GridMenu : public GridRoutines
{
protected:
    void SetUp() override
    {
        GridRoutines::SetUp();
        window = std::make_unique<QWidget>();
        // The window and grid names choose the settings-file section read back through stored().
        window->setObjectName(u"FrmTestList"_s);
        auto *layout = new QVBoxLayout(window.get());
        grid = new SpreadGrid(window.get());
        grid->setObjectName(u"spList"_s);
        layout->addWidget(grid);
        grid->SetMaxCols(3);
        grid->SetMaxRows(3);
        CommonSpreadDesign(grid, true, false, true, true, true);
        window->show();
    }
    void TearDown() override
    {
        // The window and its grid are destroyed before the base tear-down runs.
        window.reset();
        GridRoutines::TearDown();
    }
    QString stored(const QString &key) const
    {
        return ReadFormIni(u"FrmTestList"_s, u"spList_General"_s, key, u"<none>"_s);
    }
    // Right-click menu item, then the answers to its input boxes.
    QStringList runMenu(const QString &item, const QStringList &answers)
    {
        // Answers and the menu item are armed before the menu is shown. The shared list gathers
        // defaults from handlers that run later.
        auto shown = std::make_shared<QStringList>();
        AnswerInputBoxes(answers, shown);
        OnNextMenu(item);
        ShowGridMenu(window.get(), grid);
        SettleEvents();
        return *shown;
    }

    std::unique_ptr<QWidget> window;
    SpreadGrid *grid = nullptr;
};

TEST_F(GridMenu, RowHeightIsAskedAgainUntilValidAndStored)
{
    // 25 and 7 are refused and asked again, and 12 is taken. Every box offers 14, the header row
    // keeps 14, and 12 is stored.
    const QStringList defaults = runMenu(u"그리드 줄높이 변경"_s, {u"25"_s, u"7"_s, u"12"_s});
    EXPECT_EQ(defaults, (QStringList{u"14"_s, u"14"_s, u"14"_s}));
    EXPECT_EQ(grid->RowHeight(1), 12);
    EXPECT_EQ(grid->RowHeight(3), 12);
    EXPECT_EQ(grid->RowHeight(0), 14);
    EXPECT_EQ(stored(u"RowHeight"_s), u"12"_s);
    EXPECT_TRUE(QFile::exists(FormIniPath(u"FrmTestList"_s)));
}

TEST_F(GridMenu, RowHeightUnchangedOrCancelledStoresNothing)
{
    // The same value, a Cancel and the close item all store nothing, so no settings file is ever
    // created.
    runMenu(u"그리드 줄높이 변경"_s, {u"14"_s});
    EXPECT_EQ(stored(u"RowHeight"_s), u"<none>"_s);
    runMenu(u"그리드 줄높이 변경"_s, {QString()});
    EXPECT_EQ(stored(u"RowHeight"_s), u"<none>"_s);
    EXPECT_EQ(grid->RowHeight(1), 14);
    runMenu(u"메    뉴      닫    기"_s, {});
    EXPECT_FALSE(QFile::exists(FormIniPath(u"FrmTestList"_s)));
}

TEST_F(GridMenu, ZeroRestoresTheDefaultsAndIsStored)
{
    runMenu(u"그리드 줄높이 변경"_s, {u"18"_s});
    EXPECT_EQ(grid->RowHeight(2), 18);
    // Zero puts back the defaults, 14 for rows and 16 for the header, and 0 itself is stored.
    runMenu(u"그리드 줄높이 변경"_s, {u"0"_s});
    EXPECT_EQ(grid->RowHeight(2), 14);
    EXPECT_EQ(grid->RowHeight(0), 16);
    EXPECT_EQ(stored(u"RowHeight"_s), u"0"_s);
}

TEST_F(GridMenu, FontSizeBehavesTheSameWay)
{
    // 21 is refused and 15 taken, and headers stay at 10. Entering 15 again keeps 15 stored.
    const QStringList defaults = runMenu(u"글자크기        변경"_s, {u"21"_s, u"15"_s});
    EXPECT_EQ(defaults, (QStringList{u"10"_s, u"10"_s}));
    EXPECT_EQ(grid->FontSize(1, 1), 15);
    EXPECT_EQ(grid->FontSize(3, 3), 15);
    EXPECT_EQ(grid->FontSize(1, 0), 10);
    EXPECT_EQ(stored(u"FontSize"_s), u"15"_s);
    runMenu(u"글자크기        변경"_s, {u"15"_s});
    EXPECT_EQ(stored(u"FontSize"_s), u"15"_s);
    runMenu(u"글자크기        변경"_s, {u"0"_s});
    EXPECT_EQ(grid->FontSize(1, 1), 10);
    EXPECT_EQ(stored(u"FontSize"_s), u"0"_s);
}

TEST_F(GridMenu, ResetDeletesTheSettingsFileAfterAskingFirst)
{
    runMenu(u"그리드 줄높이 변경"_s, {u"20"_s});
    ASSERT_TRUE(QFile::exists(FormIniPath(u"FrmTestList"_s)));
    // Answering No leaves the file and the height of 20 in place.
    msg.expect(u"MsgYesNo"_s, u"초기화 하시겠습니까?"_s, vbNo);
    runMenu(u"폼 및 그리드 설정 초기화"_s, {});
    EXPECT_TRUE(QFile::exists(FormIniPath(u"FrmTestList"_s)));
    EXPECT_EQ(grid->RowHeight(1), 20);

    msg.expect(u"MsgYesNo"_s, u"해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"초기화를 완료하였습니다."_s);
    runMenu(u"폼 및 그리드 설정 초기화"_s, {});
    EXPECT_FALSE(QFile::exists(FormIniPath(u"FrmTestList"_s)));
    EXPECT_EQ(grid->RowHeight(1), 14);
    // Box 0 is the refused prompt and box 1 the accepted one. Its full text spans three paragraphs
    // and carries the application title.
    const QList<MsgBoxCall> boxes = msg.boxes();
    ASSERT_GE(boxes.size(), 3);
    EXPECT_EQ(boxes.at(1).text, u"해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이\r\n\r\n"
                                u", 줄높이, 글자크기등이 모두 초기화 됩니다.\r\n\r\n초기화 하시겠습니까?"_s);
    EXPECT_EQ(boxes.at(1).title, g_sAppTitle);
}
