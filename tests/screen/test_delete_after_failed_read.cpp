// F4 on a line that carries a receipt, through the X server, while the
// look-up of that receipt cannot be read (its column named otherwise for
// the moment): nobody knows whether to ask about the receipt, so the delete
// ends there - one box in the program's words, no question about the
// receipt, the line and its linked receipt as they were, the cursor on the
// line. Also when the look-up could be read again by the time the delete
// would have run, and when it stays unreadable (nothing read again after
// the failure tells it again).

#include "tests/screen/ScreenFixture.h"

#include "tests/testkit/RealDisplay.h"

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class DeleteAfterFailedRead : public CounterScreenTest, public ::testing::WithParamInterface<bool>
{
protected:
    static bool clickCell(SpreadGrid *grid, int col, int row)
    {
        return clickCellOf(grid, col, row)
               && WaitFor([&] { return grid->ActiveCol() == col && grid->ActiveRow() == row; });
    }
    static QVariant stored(const QString &sql, const QVariantList &values)
    {
        return recordtest::scalar(sql, values);
    }
};

} // namespace

TEST_P(DeleteAfterFailedRead, F4EndsWithOneBoxAndLeavesLineAndReceipt)
{
    const bool readableAgainWhileTold = GetParam();
    const QString today = u"2026-03-15"_s;
    line(today, u"09:00"_s, lee, 8000, 1, 0, 4);
    const int kimSale = line(today, u"09:10"_s, kim, 12000, 1, 0, 5);
    const int receipt = linkedReceipt(kim, kimSale, 12000);
    ASSERT_GT(receipt, 0);
    const Money kimBalance = balance(kim);
    openMain();
    SpreadGrid *grid = list();
    ASSERT_EQ(grid->MaxRows(), 3);
    ASSERT_TRUE(clickCell(grid, ProductName, 2));

    // The look-up's column goes while the first question is up; it comes
    // back while the failure is told, or after the test has looked.
    bool renamed = false;
    msg.setWhileShown([&renamed, readableAgainWhileTold](const MsgBoxCall &call) {
        if (call.routine == u"MsgYesNo"_s && !renamed)
            renamed = recordtest::exec(u"ALTER TABLE 수금 RENAME COLUMN 매출코드 TO 매출번호"_s);
        else if (call.routine == u"MsgError"_s && readableAgainWhileTold && renamed)
            renamed = !recordtest::exec(u"ALTER TABLE 수금 RENAME COLUMN 매출번호 TO 매출코드"_s);
    });
    msg.expect(u"MsgYesNo"_s, u"선택된 매출자료를 정말로 삭제 하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    ASSERT_TRUE(RealKeys::click(Qt::Key_F4));
    ASSERT_TRUE(WaitFor([this] { return msg.boxes().size() >= 2; }));
    SettleEvents();
    msg.setWhileShown({});
    if (renamed) {
        ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 수금 RENAME COLUMN 매출번호 TO 매출코드"_s));
    }

    EXPECT_EQ(msg.pending(), 0);
    ASSERT_EQ(msg.boxes().size(), 2) << "the question and one box";
    const QString told = msg.boxes().at(1).text;
    EXPECT_FALSE(told.contains(u"SELECT"_s)) << told.toStdString();
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM 매출 WHERE 매출코드 = ?"_s, {kimSale}).toInt(), 1) << "the line stays";
    EXPECT_EQ(stored(u"SELECT 매출코드 FROM 수금 WHERE 수금코드 = ?"_s, {receipt}).toInt(), kimSale)
        << "the receipt stays linked";
    EXPECT_EQ(balance(kim), kimBalance);
    EXPECT_EQ(grid->MaxRows(), 3);
    EXPECT_EQ(grid->GetText(SaleCode, 2).toInt(), kimSale);
    EXPECT_EQ(grid->ActiveRow(), 2);
}

INSTANTIATE_TEST_SUITE_P(Sales, DeleteAfterFailedRead, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "ReadableAgainWhileTold" : "UnreadableThroughout");
                         });
