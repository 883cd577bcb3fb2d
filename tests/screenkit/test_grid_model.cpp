// What the grid keeps: raw values apart from shown text, formulas that stay
// right when rows come and go, attributes at their levels, merged cells,
// search and bulk loading.

#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

TEST(GridValues, RawValueAndShownTextByCellType)
{
    SpreadGrid grid;
    grid.SetMaxCols(6);
    grid.SetMaxRows(1);
    grid.SetNumberCell(1, -1, 0, false);
    grid.SetCurrencyCell(2, -1);
    grid.SetNumberCell(3, -1, 2, true);
    grid.SetCheckCell(4, -1);
    grid.SetComboCell(5, -1, {u"매장"_s, u"출장"_s});
    struct Case {
        int col;
        QString input, raw, shown;
    };
    const Case cases[] = {
        {1, u"1,234"_s, u"1234"_s, u"1234"_s},
        {1, u"abc"_s, QString(), QString()},
        {1, u"-0.5"_s, u"-0.5"_s, u"-1"_s},          // shown rounded half away from zero
        {1, QString(), QString(), QString()},
        {2, u"1234567.5"_s, u"1234567.5"_s, u"1,234,568"_s},
        {2, u"-1,000"_s, u"-1000"_s, u"-1,000"_s},
        {3, u"1234.5"_s, u"1234.5"_s, u"1,234.50"_s},
        {3, u"0.125"_s, u"0.125"_s, u"0.13"_s},
        {4, u"True"_s, u"1"_s, QString()},
        {4, u"-1"_s, u"1"_s, QString()},
        {4, u"False"_s, u"0"_s, QString()},
        {5, u"1"_s, u"출장"_s, u"출장"_s},             // an item position
        {5, u"매장"_s, u"매장"_s, u"매장"_s},
        {5, u"7"_s, u"7"_s, u"7"_s},                   // no such item: kept as typed
        {6, u" a b "_s, u" a b "_s, u" a b "_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString() + " in column " + std::to_string(c.col));
        grid.SetText(c.col, 1, c.input);
        EXPECT_EQ(grid.GetText(c.col, 1), c.raw);
        EXPECT_EQ(grid.CellText(c.col, 1), c.shown);
    }
    grid.SetText(5, 1, u"출장"_s);
    EXPECT_EQ(grid.ComboCurSel(5, 1), 1);
    grid.SetText(5, 1, u"없음"_s);
    EXPECT_EQ(grid.ComboCurSel(5, 1), -1);
    // A type given later turns the values already there into its form.
    grid.SetText(6, 1, u"2,500"_s);
    grid.SetCurrencyCell(6, -1);
    EXPECT_EQ(grid.GetText(6, 1), u"2500"_s);
}

TEST(GridValues, NumberCellsReadTextsAsTheLocaleFreeParserDoes)
{
    // Plain decimals take a short way in; every form must read as before.
    const QString inputs[] = {
        u"0.1"_s, u"123456789012.3456"_s, u"-0"_s, u"-0.0"_s, u"007"_s, u"1e5"_s, u"+5"_s, u"1."_s, u".5"_s,
        u"-.5"_s, u"12345678901234567890"_s, u"0.30000000000000004"_s, u"999999999999999"_s, u"1000000000000000"_s,
        u"1.2.3"_s, u"-"_s, u"--1"_s, u"1-2"_s, u" 42 "_s, u"4 2"_s, u"1,234.5"_s, u"nan"_s, u"inf"_s,
        u"0.000001"_s, u"-2.5"_s, u"١٢"_s,
    };
    SpreadGrid grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(1);
    grid.SetNumberCell(1, -1, 2, true);
    for (const QString &input : inputs) {
        SCOPED_TRACE(input.toStdString());
        QString plain = input.trimmed();
        plain.remove(u',').remove(u' ');
        bool ok = false;
        const double expected = plain.toDouble(&ok);
        const bool number = ok && std::isfinite(expected);
        grid.SetText(1, 1, input);
        // The cell keeps the plain form (15 digits) and reads its number from it.
        const QString kept = number ? SpreadModel::plainNumber(expected) : QString();
        EXPECT_EQ(grid.GetText(1, 1), kept);
        EXPECT_EQ(grid.GetFloat(1, 1), number ? kept.toDouble() : 0.0);
        EXPECT_FALSE(std::signbit(grid.GetFloat(1, 1)) && grid.GetFloat(1, 1) == 0);
    }
}

TEST(GridFormulas, ColumnFormulaAndSumsFollowTheRows)
{
    SpreadGrid grid;
    grid.SetMaxCols(4);
    grid.SetMaxRows(3);
    for (int r = 1; r <= 3; ++r) {
        grid.SetText(1, r, QString::number(r));          // quantity
        grid.SetText(2, r, u"1000"_s);                    // unit price
        grid.SetText(3, r, QString::number(r * 100));    // discount
    }
    ASSERT_TRUE(grid.SetFormula(4, -1, u"RC1*RC2-RC3"_s));
    EXPECT_EQ(ColumnTexts(grid, 4), (QStringList{u"900"_s, u"1800"_s, u"2700"_s}));
    // Rows added later get the column formula as well.
    grid.SetMaxRows(4);
    grid.SetText(1, 4, u"0.5"_s);
    grid.SetText(2, 4, u"3"_s);
    EXPECT_EQ(grid.GetText(4, 4), u"1.5"_s);
    EXPECT_EQ(grid.Formula(4, 4), u"RC1*RC2-RC3"_s);
    // A value written into one cell replaces the formula there only.
    grid.SetText(4, 2, u"7"_s);
    EXPECT_EQ(grid.GetText(4, 2), u"7"_s);
    EXPECT_TRUE(grid.Formula(4, 2).isEmpty());
    EXPECT_EQ(grid.GetText(4, 3), u"2700"_s);

    // A total row below, summing every row above it.
    grid.SetMaxRows(5);
    ASSERT_TRUE(grid.SetFormula(3, 5, u"SUM(R1C3:R4C3)"_s));
    EXPECT_EQ(grid.GetText(3, 5), u"600"_s);
    // Rows inserted inside the range are counted, the formula follows.
    grid.SetMaxRows(6);
    grid.InsertRows(2, 1);
    grid.SetText(3, 2, u"50"_s);
    EXPECT_EQ(grid.Formula(3, 6), u"SUM(R1C3:R5C3)"_s);
    EXPECT_EQ(grid.GetText(3, 6), u"650"_s);
    // Deleted rows leave it.
    grid.DeleteRows(1, 2);
    EXPECT_EQ(grid.Formula(3, 4), u"SUM(R1C3:R3C3)"_s);
    EXPECT_EQ(grid.GetText(3, 4), u"500"_s);
    // Removing a formula keeps the value it showed.
    grid.SetFormula(3, 4, QString());
    EXPECT_TRUE(grid.Formula(3, 4).isEmpty());
    EXPECT_EQ(grid.GetText(3, 4), u"500"_s);
    grid.SetText(3, 1, u"1"_s);
    EXPECT_EQ(grid.GetText(3, 4), u"500"_s);

    EXPECT_FALSE(grid.SetFormula(1, 1, u"SUM(R1C1:"_s));
    EXPECT_FALSE(grid.SetFormula(1, 1, u"hello"_s));
}

TEST(GridFormulas, SumsAmountsExactlyAndReportsChangesOnce)
{
    SpreadGrid grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(4);
    grid.SetText(1, 1, u"0.1"_s);
    grid.SetText(1, 2, u"0.2"_s);
    grid.SetText(1, 3, u"1000000000.07"_s);
    grid.SetFormula(1, 4, u"SUM(R1C1:R3C1)"_s);
    EXPECT_EQ(grid.GetText(1, 4), u"1000000000.37"_s);

    SettleEvents(4);
    QSignalSpy changed(&grid, &SpreadGrid::FormulaChanged);
    grid.SetText(1, 1, u"1"_s);
    grid.SetText(1, 2, u"2"_s);   // two changes, one report when the event loop runs
    EXPECT_EQ(changed.count(), 0);
    SettleEvents(4);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(0).at(1).toInt(), 4);
    grid.SetText(1, 2, u"2"_s);   // same value: nothing to report
    SettleEvents(4);
    EXPECT_EQ(changed.count(), 1);
    // Recalc reports at once.
    grid.SetText(1, 3, u"0"_s);
    grid.Recalc();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(grid.GetText(1, 4), u"3"_s);
}

// A SUM that money cannot hold (past ±922,337,203,685,477), or one of a cell
// that holds no figure, is no figure: no text, shown or kept, never 0 nor a
// figure wrapped round, and so is every formula worked out from it. A sum
// that can be held keeps its figure, to the last won of the range.
TEST(GridFormulas, ASumPastTheMoneyRangeIsNoFigure)
{
    const QString largest = u"922337203685477"_s;
    struct Case {
        const char *what;
        QStringList cells;   // rows 1 to 3 of column 1
        QString sum;         // SUM(R1C1:R3C1) in row 4, as kept
        QString shown;       // as the currency cell shows it
    };
    const Case cases[] = {
        {"the largest amount alone", {largest, QString(), QString()}, largest, u"922,337,203,685,477"_s},
        {"the largest amount and one won less", {largest, u"-1"_s, QString()}, u"922337203685476"_s,
         u"922,337,203,685,476"_s},
        {"the largest amount beside another", {largest, u"200"_s, QString()}, QString(), QString()},
        {"two of the largest amounts", {largest, largest, QString()}, QString(), QString()},
        {"below the range", {u"-"_s + largest, u"-1"_s, QString()}, QString(), QString()},
        {"a line no amount holds", {u"1000000000000000"_s, QString(), QString()}, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SpreadGrid grid;
        grid.SetMaxCols(2);
        grid.SetMaxRows(5);
        grid.SetCurrencyCell(1, -1);
        grid.SetCurrencyCell(2, -1);
        for (int row = 1; row <= 3; ++row)
            grid.SetText(1, row, c.cells.at(row - 1));
        grid.SetFormula(1, 4, u"SUM(R1C1:R3C1)"_s);
        // Worked out from the sum: the same figure or none.
        grid.SetFormula(2, 4, u"R4C1*1"_s);
        grid.SetFormula(2, 5, u"SUM(R4C1,R1C2)"_s);
        EXPECT_EQ(grid.GetText(1, 4), c.sum);
        EXPECT_EQ(grid.CellText(1, 4), c.shown);
        EXPECT_EQ(grid.GetText(2, 4), c.sum);
        EXPECT_EQ(grid.CellText(2, 4), c.shown);
        EXPECT_EQ(grid.GetText(2, 5), c.sum);
        EXPECT_EQ(grid.CellText(2, 5), c.shown);
    }
}

// A formula that shows no figure is reported once when it comes to show
// none, not at every recalc, and again when it shows a figure once more.
TEST(GridFormulas, ASumPastTheMoneyRangeIsReportedOnce)
{
    SpreadGrid grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(3);
    grid.SetText(1, 1, u"922337203685477"_s);
    grid.SetFormula(1, 3, u"SUM(R1C1:R2C1)"_s);
    SettleEvents(4);
    QSignalSpy changed(&grid, &SpreadGrid::FormulaChanged);
    grid.SetText(1, 2, u"200"_s);
    SettleEvents(4);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.GetText(1, 3), QString());
    for (int i = 0; i < 3; ++i)
        grid.Recalc();
    grid.SetText(1, 2, u"300"_s);   // still past the range
    SettleEvents(4);
    EXPECT_EQ(changed.count(), 1) << "no figure then is no figure now";
    grid.SetText(1, 2, QString());
    SettleEvents(4);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(grid.GetText(1, 3), u"922337203685477"_s);
}

TEST(GridRows, InsertAndDeleteKeepMaxRows)
{
    SpreadGrid grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(4);
    for (int r = 1; r <= 4; ++r)
        grid.SetText(1, r, u"r%1"_s.arg(r));
    grid.InsertRows(2, 1);
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{u"r1"_s, QString(), u"r2"_s, u"r3"_s}));   // r4 pushed out
    grid.DeleteRows(1, 2);
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{u"r2"_s, u"r3"_s, QString(), QString()}));
    EXPECT_EQ(grid.DataRowCnt(), 2);
    // A column formula is not data; a formula of its own is.
    grid.SetFormula(1, -1, u"RC1+0"_s);
    grid.SetMaxCols(2);
    grid.SetFormula(2, 3, u"1+1"_s);
    EXPECT_EQ(grid.DataRowCnt(), 3);
}

TEST(GridAttributes, CellOverRowOverColumnOverSheet)
{
    SpreadGrid grid;
    grid.SetMaxCols(3);
    grid.SetMaxRows(4);
    const QColor sheet(10, 10, 10), column(20, 20, 20), row(30, 30, 30), cell(40, 40, 40);
    grid.SetOddEvenRowColor(Qt::white, Qt::black, QColor(245, 245, 245), Qt::black);
    EXPECT_EQ(grid.BackColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(grid.BackColor(1, 2), QColor(245, 245, 245));
    grid.SetBackColor(2, 2, cell);
    grid.SetBackColor(-1, 2, row);
    EXPECT_EQ(grid.BackColor(2, 2), row);     // setting the row replaces the cell's own
    grid.SetBackColor(2, 2, cell);
    grid.SetBackColor(2, -1, column);
    EXPECT_EQ(grid.BackColor(2, 2), row);     // the row goes before the column
    EXPECT_EQ(grid.BackColor(2, 3), column);
    EXPECT_EQ(grid.BackColor(1, 3), QColor(Qt::white));
    grid.SetBackColor(-1, -1, sheet);
    EXPECT_EQ(grid.BackColor(2, 2), sheet);   // the sheet replaces everything

    grid.Lock(-1, -1, true);
    grid.Lock(3, -1, false);
    EXPECT_TRUE(grid.IsLocked(1, 1));
    EXPECT_FALSE(grid.IsLocked(3, 4));
    grid.Lock(-1, 4, true);
    EXPECT_TRUE(grid.IsLocked(3, 4));

    grid.SetBlockBackColor(1, 1, 2, 2, cell);
    EXPECT_EQ(grid.BackColor(1, 1), cell);
    EXPECT_EQ(grid.BackColor(2, 2), cell);
    EXPECT_EQ(grid.BackColor(3, 1), sheet);
}

TEST(GridMerge, EqualNeighboursMergeAndRestrictedFollowsTheLeftColumn)
{
    SpreadGrid grid;
    grid.SetMaxCols(3);
    grid.SetMaxRows(5);
    const QStringList dates{u"2026-03-01"_s, u"2026-03-01"_s, u"2026-03-02"_s, u"2026-03-02"_s, QString()};
    const QStringList names{u"김"_s, u"김"_s, u"김"_s, u"이"_s, QString()};
    for (int r = 1; r <= 5; ++r) {
        grid.SetText(1, r, dates[r - 1]);
        grid.SetText(2, r, names[r - 1]);
        grid.SetText(3, r, names[r - 1]);
    }
    grid.SetColMerge(1, SpreadMerge::Always);
    grid.SetColMerge(2, SpreadMerge::Restricted);
    EXPECT_FALSE(grid.IsMergedWithAbove(1, 1));
    EXPECT_TRUE(grid.IsMergedWithAbove(1, 2));
    EXPECT_TRUE(grid.IsMergedWithBelow(1, 1));
    EXPECT_FALSE(grid.IsMergedWithAbove(1, 3));
    EXPECT_TRUE(grid.IsMergedWithAbove(2, 2));
    // Same name, but the date cell to its left starts a new run.
    EXPECT_FALSE(grid.IsMergedWithAbove(2, 3));
    EXPECT_FALSE(grid.IsMergedWithAbove(1, 5));   // empty cells never merge
    EXPECT_FALSE(grid.IsMergedWithAbove(3, 2));   // no merge flag
}

TEST(GridMerge, MergedCellShowsItsTextOnceAndNoLineInside)
{
    SpreadGrid grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(4);
    grid.SetColWidth(1, 20);
    for (int r = 1; r <= 3; ++r)
        grid.SetText(1, r, u"WWWWWWWW"_s);
    grid.SetActiveCell(1, 4);   // the cursor's frame elsewhere
    grid.resize(300, 200);
    auto render = [&grid] {
        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        grid.viewport()->render(&image);
        return image;
    };
    auto hasInk = [](const QImage &image, const QRect &r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    return true;
        return false;
    };
    const QRect row1 = grid.visualRect(grid.model()->index(0, 0));
    const QRect row2 = grid.visualRect(grid.model()->index(1, 0));
    const QRect inside2 = row2.adjusted(4, 3, -4, -3);

    const QImage plain = render();
    EXPECT_TRUE(hasInk(plain, inside2));
    EXPECT_NE(plain.pixel(row1.center().x(), row1.bottom()), qRgb(255, 255, 255));   // a line under row 1

    grid.SetColMerge(1, SpreadMerge::Always);
    const QImage merged = render();
    EXPECT_TRUE(hasInk(merged, row1.adjusted(4, 3, -4, -3)));
    EXPECT_FALSE(hasInk(merged, inside2));
    EXPECT_EQ(merged.pixel(row1.center().x(), row1.bottom()), qRgb(255, 255, 255));
}

TEST(GridSearch, ExactPartialAndShownText)
{
    SpreadGrid grid;
    grid.SetMaxCols(2);
    grid.SetMaxRows(5);
    grid.SetCurrencyCell(2, -1);
    const QStringList names{u"홍길동"_s, u"Kim Minsu"_s, u"홍길순"_s, u"kim"_s, u"이영희"_s};
    for (int r = 1; r <= 5; ++r) {
        grid.SetText(1, r, names[r - 1]);
        grid.SetText(2, r, QString::number(r * 1000));
    }
    EXPECT_EQ(grid.SearchCol(1, 0, -1, u"홍길"_s, true), 1);
    EXPECT_EQ(grid.SearchCol(1, 1, -1, u"홍길"_s, true), 3);
    EXPECT_EQ(grid.SearchCol(1, 3, -1, u"홍길"_s, true), -1);
    EXPECT_EQ(grid.SearchCol(1, 0, -1, u"홍길"_s, false), -1);
    EXPECT_EQ(grid.SearchCol(1, 0, -1, u"KIM"_s, false), 4);          // letter case ignored
    EXPECT_EQ(grid.SearchCol(1, 0, -1, u"KIM"_s, false, true), -1);
    EXPECT_EQ(grid.SearchCol(2, 0, -1, u"3,000"_s, false), 3);        // as shown
    EXPECT_EQ(grid.SearchCol(2, 0, -1, u"3000"_s, false), 3);         // as kept
    EXPECT_EQ(grid.SearchCol(1, 0, 2, u"이영희"_s, false), -1);       // beyond the last row asked
}

TEST(GridBulk, BlockFillAndSortOfText)
{
    SpreadGrid grid;
    grid.SetBlock(2, 1, {{u"다"_s, u"3"_s}, {QString(), u"9"_s}, {u"가"_s, u"1"_s}});
    EXPECT_EQ(grid.MaxRows(), 3);
    EXPECT_EQ(grid.MaxCols(), 3);
    EXPECT_EQ(grid.GetText(3, 2), u"9"_s);
    grid.spreadModel()->sortRows(2, 1, 3, true);
    EXPECT_EQ(ColumnTexts(grid, 2), (QStringList{u"가"_s, u"다"_s, QString()}));   // empty last
    EXPECT_EQ(ColumnTexts(grid, 3), (QStringList{u"1"_s, u"3"_s, u"9"_s}));
    // A text column sorts by text: "10" before "9".
    grid.SetText(3, 1, u"10"_s);
    grid.spreadModel()->sortRows(3, 1, 3, true);
    EXPECT_EQ(ColumnTexts(grid, 3), (QStringList{u"10"_s, u"3"_s, u"9"_s}));
}

namespace {

// The look both grids of a comparison share.
void designForComparison(SpreadGrid &grid)
{
    grid.SetMaxCols(7);
    grid.SetNumberCell(1, -1, 0, false);
    grid.SetCurrencyCell(2, -1);
    grid.SetNumberCell(3, -1, 2, true);
    grid.SetCheckCell(5, -1);
    grid.SetComboCell(6, -1, {u"매장"_s, u"출장"_s});
    grid.SetNumberCell(7, -1, 0, true);
    grid.SetFormula(7, -1, u"RC1*2"_s);
    grid.SetColMerge(4, SpreadMerge::Always);
    grid.SetColMerge(2, SpreadMerge::Restricted);
}

// Every cell as a reader sees it.
void expectSameCells(const SpreadGrid &a, const SpreadGrid &b)
{
    ASSERT_EQ(a.MaxRows(), b.MaxRows());
    ASSERT_EQ(a.MaxCols(), b.MaxCols());
    EXPECT_EQ(a.DataRowCnt(), b.DataRowCnt());
    for (int r = 1; r <= a.MaxRows(); ++r) {
        for (int c = 1; c <= a.MaxCols(); ++c) {
            SCOPED_TRACE("cell " + std::to_string(c) + ", " + std::to_string(r));
            EXPECT_EQ(a.GetText(c, r), b.GetText(c, r));
            EXPECT_EQ(a.CellText(c, r), b.CellText(c, r));
            EXPECT_EQ(a.GetFloat(c, r), b.GetFloat(c, r));
            EXPECT_EQ(a.Formula(c, r), b.Formula(c, r));
            EXPECT_EQ(a.IsChecked(c, r), b.IsChecked(c, r));
            EXPECT_EQ(a.IsMergedWithAbove(c, r), b.IsMergedWithAbove(c, r));
            EXPECT_EQ(a.IsMergedWithBelow(c, r), b.IsMergedWithBelow(c, r));
            EXPECT_EQ(a.BackColor(c, r), b.BackColor(c, r));
            EXPECT_EQ(a.IsBold(c, r), b.IsBold(c, r));
        }
    }
}

}

TEST(GridBulk, AppendedRowsEqualRowsSetCellByCell)
{
    // Numbers as a report hands them (whole, fractional, past the whole
    // range, a negative zero), texts that look like numbers, empty cells.
    struct Row {
        std::optional<double> quantity, amount, price;
        QString name, check, combo;
        std::optional<double> ownValue;   // over the column formula
    };
    const Row rows[] = {
        {1500, 15000, 0.125, u"김민준"_s, u"1"_s, u"1"_s, {}},
        {1500, -0.0, 1234.5, u"김민준"_s, u"True"_s, u"매장"_s, 7},
        {1e15, 1234567.5, 0.1 + 0.2, u"007"_s, u"0"_s, u"없음"_s, {}},
        {-3, 999999999999.0, -2.5, u"007"_s, QString(), QString(), 1e16},
        {{}, {}, {}, QString(), QString(), QString(), {}},
        {-3, 12, 1e-7, u"1,234"_s, u"-1"_s, u"0"_s, -0.5},
    };
    const int n = int(std::size(rows));
    SpreadGrid byCell, appended;
    designForComparison(byCell);
    designForComparison(appended);

    byCell.SetMaxRows(n);
    auto numberText = [](std::optional<double> v) { return v ? SpreadModel::plainNumber(*v) : QString(); };
    for (int i = 0; i < n; ++i) {
        const Row &row = rows[i];
        byCell.SetText(1, i + 1, numberText(row.quantity));
        byCell.SetText(2, i + 1, numberText(row.amount));
        byCell.SetText(3, i + 1, numberText(row.price));
        byCell.SetText(4, i + 1, row.name);
        byCell.SetText(5, i + 1, row.check);
        byCell.SetText(6, i + 1, row.combo);
        if (row.ownValue)
            byCell.SetText(7, i + 1, numberText(row.ownValue));
    }

    SpreadModel *model = appended.spreadModel();
    model->beginAppend(n);
    for (const Row &row : rows) {
        const int r = model->appendRow();
        EXPECT_EQ(r, int(&row - rows) + 1);
        for (auto [col, value] : {std::pair{1, row.quantity}, {2, row.amount}, {3, row.price}}) {
            if (value)
                model->appendNumber(col, *value);
            else
                model->appendText(col, QString());
        }
        model->appendText(4, row.name);
        model->appendText(5, row.check);
        model->appendText(6, row.combo);
        if (row.ownValue)
            model->appendNumber(7, *row.ownValue);
    }
    model->endAppend();
    expectSameCells(byCell, appended);
    EXPECT_EQ(appended.GetText(2, 2), u"0"_s);          // no "-0"
    EXPECT_EQ(appended.CellText(1, 3), u"1000000000000000"_s);
    EXPECT_EQ(appended.GetText(4, 3), u"007"_s);        // a text cell keeps its text

    // Colours, and sorts by number and by text.
    for (SpreadGrid *g : {&byCell, &appended})
        g->SetBackColor(-1, 2, QColor(224, 255, 224));
    expectSameCells(byCell, appended);
    for (auto [col, ascending] : {std::pair{1, true}, {2, false}, {4, true}, {3, true}}) {
        byCell.spreadModel()->sortRows(col, 1, n, ascending);
        appended.spreadModel()->sortRows(col, 1, n, ascending);
        expectSameCells(byCell, appended);
    }
    // Another type turns the kept values into its form alike.
    for (SpreadGrid *g : {&byCell, &appended}) {
        g->SetCheckCell(1, -1);
        g->SetTextCell(2, -1);
        g->SetComboCell(3, -1, {u"1500"_s, u"0"_s});
    }
    expectSameCells(byCell, appended);
}

TEST(GridRows, RowsInsertedAndRemovedTogetherEqualOneAtATime)
{
    auto make = [](SpreadGrid &grid) {
        grid.SetMaxCols(3);
        grid.SetMaxRows(8);
        grid.SetNumberCell(2, -1, 0, false);
        for (int r = 1; r <= 7; ++r) {
            grid.SetText(1, r, u"r%1"_s.arg(r));
            grid.SetText(2, r, QString::number(r * 10));
            grid.SetRowHeight(r, 10 + r);
        }
        grid.SetFormula(2, 8, u"SUM(R1C2:R7C2)"_s);
        grid.SetFormula(3, 8, u"R3C2+R7C2"_s);
        grid.SetFormula(3, 1, u"R8C2"_s);
    };
    SpreadGrid oneByOne, together;
    make(oneByOne);
    make(together);
    const QList<int> before{2, 5, 5, 9};   // 9: after the last row
    int shift = 0;
    for (int row : before) {
        oneByOne.SetMaxRows(oneByOne.MaxRows() + 1);
        oneByOne.InsertRows(row + shift++, 1);
    }
    const QList<int> placed = together.spreadModel()->insertRowsBefore(before);
    EXPECT_EQ(placed, (QList<int>{2, 6, 7, 12}));
    expectSameCells(oneByOne, together);
    EXPECT_EQ(together.Formula(2, 11), u"SUM(R1C2:R10C2)"_s);
    EXPECT_EQ(together.GetFloat(3, 11), 100.0);
    for (int r = 1; r <= together.MaxRows(); ++r)
        EXPECT_EQ(together.RowHeight(r), oneByOne.RowHeight(r)) << r;

    // Removed again, from the bottom up as a caller deletes them one at a time.
    for (qsizetype i = placed.size() - 1; i >= 0; --i) {
        oneByOne.DeleteRows(placed[i], 1);
        oneByOne.SetMaxRows(oneByOne.MaxRows() - 1);
    }
    together.spreadModel()->removeRows(placed);
    expectSameCells(oneByOne, together);
    SpreadGrid original;
    make(original);
    expectSameCells(original, together);
    EXPECT_EQ(together.Formula(3, 8), u"R3C2+R7C2"_s);
}


namespace {

// Everything a row of the grid holds, and which row it is.
QStringList RowDump(SpreadGrid &grid, int row, bool withId)
{
    QStringList dump{withId ? QString::number(grid.spreadModel()->rowId(row)) : QString(),
                     QString::number(grid.RowHeight(row))};
    for (int col = 1; col <= grid.MaxCols(); ++col)
        dump << grid.GetText(col, row) << grid.Formula(col, row) << grid.BackColor(col, row).name()
             << QString::number(grid.IsBold(col, row));
    return dump;
}

QList<QStringList> GridDump(SpreadGrid &grid, bool withIds = true)
{
    QList<QStringList> rows;
    for (int row = 0; row <= grid.MaxRows(); ++row)
        rows << RowDump(grid, row, withIds);
    return rows;
}

} // namespace

// The journal of an action puts every row back as it was when it opened,
// whatever changed it meanwhile: cells and attributes written, formulas
// set or moved by rows inserted above them, rows added, inserted, deleted,
// cut off, sorted, removed and reloaded. Closed, it keeps the changes.
TEST(GridJournal, UndoPutsEveryRowBackAsItWas)
{
    struct Case {
        const char *label;
        std::function<void(SpreadGrid &)> change;
    };
    const Case cases[] = {
        {"cells", [](SpreadGrid &g) { g.SetText(1, 2, u"x"_s); g.SetText(2, 2, u"99"_s); g.SetText(1, 2, u"y"_s); }},
        {"a header", [](SpreadGrid &g) { g.SetText(1, 0, u"새 제목"_s); }},
        {"a whole row and column", [](SpreadGrid &g) { g.SetText(-1, 3, u"7"_s); g.SetText(2, -1, u"1"_s); }},
        {"attributes", [](SpreadGrid &g) { g.SetBackColor(1, 1, Qt::red); g.SetBold(-1, 2, true);
                                            g.SetBlockBackColor(1, 1, 2, 3, Qt::blue); g.SetRowHeight(2, 30); }},
        {"a row added at the end", [](SpreadGrid &g) { g.SetMaxRows(g.MaxRows() + 1);
                                                        g.SetText(1, g.MaxRows(), u"new"_s); }},
        {"rows inserted above the total", [](SpreadGrid &g) { g.SetMaxRows(g.MaxRows() + 2); g.InsertRows(2, 2);
                                                               g.SetText(2, 2, u"500"_s); }},
        {"rows deleted and cut off", [](SpreadGrid &g) { g.DeleteRows(1, 2); g.SetMaxRows(2); }},
        {"rows inserted and removed in one pass", [](SpreadGrid &g) {
             g.spreadModel()->insertRowsBefore({1, 3});
             g.spreadModel()->removeRows({2, 5});
         }},
        {"a sort", [](SpreadGrid &g) { g.spreadModel()->sortRows(1, 1, 3, false); }},
        {"formulas", [](SpreadGrid &g) { g.SetFormula(3, 2, u"RC2*2"_s); g.SetFormula(2, 4, QString()); }},
        {"a reload", [](SpreadGrid &g) {
             g.SetReDraw(false);
             g.SetMaxRows(0);
             g.SetBlock(1, 1, {{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}});
             g.SetReDraw(true);
         }},
    };
    auto make = [](SpreadGrid &grid) {
        grid.SetMaxCols(3);
        grid.SetMaxRows(4);
        grid.SetNumberCell(2, -1, 0, false);
        grid.SetText(1, 0, u"이름"_s);
        for (int r = 1; r <= 3; ++r) {
            grid.SetText(1, r, u"r%1"_s.arg(r));
            grid.SetText(2, r, QString::number(r * 10));
        }
        grid.SetBackColor(1, 3, Qt::green);
        grid.SetFormula(2, 4, u"SUM(R1C2:R3C2)"_s);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SpreadGrid grid;
        make(grid);
        const QList<QStringList> before = GridDump(grid);
        const QList<QStringList> shownBefore = GridDump(grid, false);
        grid.OpenJournal();
        c.change(grid);
        const QList<QStringList> changed = GridDump(grid, false);
        ASSERT_NE(changed, shownBefore) << "the change changes the grid";
        grid.UndoJournal();
        EXPECT_EQ(GridDump(grid), before);
        EXPECT_EQ(grid.GetText(2, 4), u"60"_s) << "the total adds up the rows above it";
        // The rows go on as before: the total follows a row inserted now.
        grid.SetMaxRows(5);
        grid.InsertRows(2, 1);
        grid.SetText(2, 2, u"5"_s);
        EXPECT_EQ(grid.GetText(2, 5), u"65"_s);

        // Closed, the journal keeps the change.
        SpreadGrid kept;
        make(kept);
        kept.OpenJournal();
        c.change(kept);
        kept.CloseJournal();
        kept.UndoJournal();
        EXPECT_EQ(GridDump(kept, false), changed);
    }
}

// A formula's value reported while the journal was open is reported again
// once the rows are put back, so what shows it elsewhere shows it again.
TEST(GridJournal, FormulasReportTheirValuesAgainAfterAnUndo)
{
    SpreadGrid grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(3);
    grid.SetText(1, 1, u"1"_s);
    grid.SetText(1, 2, u"2"_s);
    grid.SetFormula(1, 3, u"SUM(R1C1:R2C1)"_s);
    SettleEvents(4);
    QSignalSpy changed(&grid, &SpreadGrid::FormulaChanged);
    grid.OpenJournal();
    grid.SetText(1, 1, u"10"_s);
    grid.Recalc();
    ASSERT_EQ(changed.count(), 1);
    grid.UndoJournal();
    grid.Recalc();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(1).toInt(), 3);
    EXPECT_EQ(grid.GetText(1, 3), u"3"_s);
}

// A total or subtotal row is known by its label, in whichever column it
// stands and however the row was made; no other row is one.
TEST(GridTotals, ARowWithATotalLabelIsATotalRow)
{
    SpreadGrid grid;
    grid.SetMaxCols(4);
    grid.SetMaxRows(6);
    grid.SetNumberCell(3, -1, 0, true);
    grid.SetBlock(1, 1,
                  {{u"2026-03-15"_s, u"커트"_s, u"1"_s, u"15,000"_s},
                   {u"[소 계]"_s, QString(), u"12661"_s, u"1,500,000"_s},
                   {QString(), u"[합 계]"_s, u"12661"_s, u"100,000,000"_s},
                   {u"[합계]"_s, u"합 계"_s, u"3"_s, u"[소 계] 메모"_s}});
    const auto totalRow = [&grid](int row) {
        bool every = true, none = true;
        for (int col = 1; col <= grid.MaxCols(); ++col) {
            const bool flag = grid.model()->index(row - 1, col - 1).data(GridCellRole::TotalRow).toBool();
            every = every && flag;
            none = none && !flag;
        }
        EXPECT_TRUE(every || none) << "row " << row << ": the whole row or none of it";
        return every;
    };
    EXPECT_FALSE(totalRow(1));
    EXPECT_TRUE(totalRow(2));
    EXPECT_TRUE(totalRow(3));
    EXPECT_FALSE(totalRow(4)) << "only the labels themselves";
    EXPECT_FALSE(totalRow(5));

    // The rows a grid routine appends and the label taken away again.
    AddTotalRow(&grid, 1, true);
    EXPECT_TRUE(totalRow(grid.MaxRows()));
    grid.SetText(2, 3, QString());
    EXPECT_FALSE(totalRow(3));
}
