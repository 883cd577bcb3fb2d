// Report rows bound into the grid: every cell as the text ReportCellText
// makes of its value would put it there, whether the grid keeps the value
// as a number or as a text; subtotal runs by the key's text.

#include "frames/ReportGridBinder.h"
#include "records/Connections.h"
#include "records/Money.h"
#include "records/modAdoDB.h"
#include "reportdata/ReportCellText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"
#include "tests/testkit/RecordFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const ReportColumns kColumns{
    {u"Code"_s, u"Code"_s, ReportColType::Whole, 5, false},
    {u"Name"_s, u"Name"_s, ReportColType::Text, 10, false},
    {u"Amount"_s, u"Amount"_s, ReportColType::Money, 10, true},
    {u"Quantity"_s, u"Quantity"_s, ReportColType::Quantity, 10, true},
    {u"Price"_s, u"Price"_s, ReportColType::Price, 10, false},
    {u"Ratio"_s, u"Ratio"_s, ReportColType::Percent, 10, false},
};

QVariant won(qint64 units)
{
    return Money::fromUnits(units).toVariant();
}

}

TEST(ReportGridBinder, TypedCellsEqualTheTextsOfTheValues)
{
    // The key column mixes the forms one code can come in; the other
    // columns hold whole, fractional, huge, negative-zero, textual and
    // missing values.
    const QList<QVariantList> rows{
        {qlonglong(7), u"김"_s, won(15000000), 2.0, 1500.0, 0.25},
        {u"7"_s, u"김"_s, won(15005000), 2.5, 0.125, 1.0 / 3},
        {7.0, u"007"_s, won(-10000), -0.0, qlonglong(3), QVariant()},
        {qlonglong(8), u"이"_s, won(9000000000000000000), u"4"_s, 1e15, -0.5},
        {qlonglong(8), QVariant(), 1500.5, qlonglong(-3), 123456.789, 0.0},
        {QVariant(), u"박"_s, u"15000000"_s, 1e-7, -2.0, 2.0},
        {QVariant(), u"박"_s, QVariant(), QVariant(), QVariant(), QVariant()},
        {qlonglong(1000000000000000), u"최"_s, won(0), 10.0, 1.0, 0.0},
    };
    SpreadGrid bound, byText;
    for (SpreadGrid *g : {&bound, &byText})
        SetReportColumns(g, kColumns, false);
    EXPECT_EQ(BindReportRows(&bound, kColumns, rows, {1, 2, true, 0}), int(rows.size()));

    // Runs of 7, 8 and the empty code get subtotals; the last code, alone, none.
    const QList<int> subtotalRows{4, 7, 10};
    ASSERT_EQ(bound.MaxRows(), int(rows.size()) + 4);
    EXPECT_EQ(bound.GetText(2, bound.MaxRows()), kTotalLabel);
    QList<int> dataRows;
    for (int r = 1; r < bound.MaxRows(); ++r) {
        if (subtotalRows.contains(r))
            EXPECT_EQ(bound.GetText(2, r), kSubTotalLabel) << r;
        else
            dataRows << r;
    }
    ASSERT_EQ(dataRows.size(), rows.size());

    byText.SetMaxRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < kColumns.size(); ++c)
            byText.SetText(c + 1, i + 1, ReportCellText(rows[i].value(c), kColumns[c].type));
    }
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 1; c <= kColumns.size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(i + 1) + ", column " + std::to_string(c));
            EXPECT_EQ(bound.GetText(c, dataRows[i]), byText.GetText(c, i + 1));
            EXPECT_EQ(bound.CellText(c, dataRows[i]), byText.CellText(c, i + 1));
            EXPECT_EQ(bound.GetFloat(c, dataRows[i]), byText.GetFloat(c, i + 1));
        }
    }
    // The sums of the run of 7, money exact.
    EXPECT_EQ(bound.GetText(3, 4), u"2999.5"_s);
    EXPECT_EQ(bound.GetText(4, 4), u"4.5"_s);
}

TEST(ReportGridBinder, WholeValuesOnlyWhereTheirTextIsAWholeNumber)
{
    struct Case {
        QVariant value;
        ReportColType type;
        std::optional<double> whole;
    };
    const Case cases[] = {
        {won(15000000), ReportColType::Money, 1500},
        {won(15000001), ReportColType::Money, std::nullopt},
        {u"15000000"_s, ReportColType::Money, 1500},
        {qlonglong(-42), ReportColType::Whole, -42},
        {qlonglong(1000000000000000), ReportColType::Whole, std::nullopt},
        {u"12"_s, ReportColType::Whole, 12},
        {2.0, ReportColType::Quantity, 2},
        {-0.0, ReportColType::Quantity, 0},
        {2.5, ReportColType::Price, std::nullopt},
        {qlonglong(3), ReportColType::Price, 3},
        {u"3"_s, ReportColType::Quantity, std::nullopt},
        {std::numeric_limits<double>::infinity(), ReportColType::Quantity, std::nullopt},
        {0.5, ReportColType::Percent, std::nullopt},
        {u"1"_s, ReportColType::Text, std::nullopt},
        {QVariant(), ReportColType::Money, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const std::optional<double> whole = ReportCellWhole(c.value, c.type);
        EXPECT_EQ(whole, c.whole);
        if (whole) {
            EXPECT_EQ(ReportCellText(c.value, c.type), QString::number(qint64(*whole)));
        }
    }
}

namespace {

class ReportGridBinderRead : public RecordTest
{
};

}

// Rows that stop coming part-way are no list: the grid is left empty (no
// rows read so far, no total row made of them) and the read is told once.
TEST_F(ReportGridBinderRead, RowsThatStopComingPartWayAreNotShownAsWhole)
{
    for (const QString &name : {u"가"_s, u"나"_s, u"다"_s})
        ASSERT_TRUE(recordtest::exec(u"INSERT INTO 고객 (고객구분, 고객명) VALUES (0, ?)"_s, {name}));
    const ReportColumns columns{{u"Code"_s, u"Code"_s, ReportColType::Whole, 5, false},
                                {u"Amount"_s, u"Amount"_s, ReportColType::Money, 10, true}};
    const QString sql = u"SELECT 고객코드, CASE WHEN 고객코드 > (SELECT MIN(고객코드) FROM 고객) "
                        u"THEN ABS(고객코드 - 고객코드 - 9223372036854775807 - 1) ELSE 10 END FROM 고객 ORDER BY 고객코드"_s;
    SpreadGrid grid;
    SetReportColumns(&grid, columns, false);
    RecordsetPtr rs;
    msg.expect(u"MsgError"_s, kReadFailedText);
    ASSERT_TRUE(OpenAdoRecordset(g_cnMain, rs, sql));
    EXPECT_EQ(BindReportRows(&grid, columns, *rs, {0, 1, true, 0}), 0);
    CloseAdoObject(rs);
    EXPECT_EQ(grid.MaxRows(), 0) << "rows read in part, and their total, are not shown";
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1);
}

// A day with the largest line a sale can hold beside other sales: the run's
// "[소 계]" and the "[합 계]" of the amounts cannot be held, so they show no
// figure (never one wrapped round to a negative amount) and the user is told
// once for the list; sums that can be held show them. The same for the
// total row made again after a sort.
TEST_F(ReportGridBinderRead, ASumPastTheMoneyRangeShowsNoFigureAndIsToldOnce)
{
    const ReportColumns columns{{u"Code"_s, u"Code"_s, ReportColType::Whole, 5, false},
                                {u"Name"_s, u"Name"_s, ReportColType::Text, 10, false},
                                {u"Amount"_s, u"Amount"_s, ReportColType::Money, 10, true}};
    const qint64 largest = 922337203685477;
    const QList<QVariantList> rows{
        {qlonglong(1), u"김"_s, Money::fromWon(largest).toVariant()},
        {qlonglong(1), u"김"_s, Money::fromWon(33000).toVariant()},
        {qlonglong(2), u"이"_s, Money::fromWon(1125041000).toVariant()},
        {qlonglong(2), u"이"_s, Money::fromWon(-45000).toVariant()},
    };
    SpreadGrid grid;
    SetReportColumns(&grid, columns, false);
    msg.expect(u"MsgWarn"_s, SumPastRangeText());
    EXPECT_EQ(BindReportRows(&grid, columns, rows, {1, 2, true, 0}), 4);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1) << "told once for the list";
    // 1, 1, [소 계], 2, 2, [소 계], [합 계]
    ASSERT_EQ(grid.MaxRows(), 7);
    const struct {
        int row;
        QString label, amount;
    } expected[] = {
        {1, u"김"_s, u"922,337,203,685,477"_s},
        {3, kSubTotalLabel, QString()},
        {6, kSubTotalLabel, u"1,124,996,000"_s},
        {7, kTotalLabel, QString()},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(grid.GetText(2, e.row), e.label);
        EXPECT_EQ(grid.CellText(3, e.row), e.amount);
    }

    // The total row made again (after a sort) over the rows as they stand.
    grid.SetMaxRows(5);
    msg.clear();
    msg.expect(u"MsgWarn"_s, SumPastRangeText());
    AppendReportTotalRow(&grid, columns, 2);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(grid.GetText(2, 6), kTotalLabel);
    EXPECT_EQ(grid.CellText(3, 6), QString());

    // Without the largest line every sum is a figure, and nothing is told.
    msg.clear();
    BindReportRows(&grid, columns, rows.mid(1), {1, 2, true, 0});
    EXPECT_TRUE(msg.boxes().isEmpty());
    EXPECT_EQ(grid.CellText(3, grid.MaxRows()), u"1,125,029,000"_s);
}
