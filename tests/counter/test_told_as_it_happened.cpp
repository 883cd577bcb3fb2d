// What the sales grid tells of an action is what happened to it: an action
// told as failed stored nothing of itself, whatever the lock it waited for
// did meanwhile; a look-up that could not be read is told once, in the
// program's words, never with the statement or what a server adds to it.

#include "tests/counter/CounterFixture.h"

#include "masterdata/MasterDataWindows.h"
#include "records/ProgramOptions.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/MsgResponder.h"

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class ToldAsItHappened : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        RegisterMasterDataWindows();
        dye = product(3, u"염색"_s, 12000, 12);
        g_lDefaultCursor = 0;
        g_lPointMode = 0;
        g_lDCInputMode = 0;
    }

    // Every cell of every row of the grid.
    QList<QStringList> shown() const
    {
        QList<QStringList> rows;
        for (int row = 1; row <= list()->MaxRows(); ++row) {
            QStringList cells;
            for (int col = 1; col <= list()->MaxCols(); ++col)
                cells << list()->GetText(col, row);
            rows << cells;
        }
        return rows;
    }
    static QString everything() { return ledgertest::AllRows({u"매출"_s, u"고객"_s, u"상품"_s}); }
    static std::string boxList(const MsgResponder &boxes)
    {
        QStringList told;
        for (const MsgBoxCall &box : boxes.boxes())
            told << box.routine + u' ' + box.title + u' ' + box.text;
        return told.join(u" | "_s).toStdString();
    }

    int dye = 0;
};

} // namespace

// Another workstation holds the write lock past this one's wait while a
// quantity 1 -> 2 is typed on a stored line: the quantity, its amount and
// its points are one action, refused whole - one box, the line as stored
// (quantity 1, 12,000) and shown so, the customer's balance and points as
// they were. Once the lock is free the same quantity lands whole.
TEST_F(ToldAsItHappened, AQuantityTypedWhileAnotherHoldsTheLockStoresNothingAndIsToldOnce)
{
    const int sold = line(u"2026-03-15"_s, u"10:00"_s, kim, 12000, 1, 0, 12, dye);
    open();
    ASSERT_EQ(list()->GetText(SaleCode, 1).toInt(), sold);
    const QString before = everything();
    const QList<QStringList> grid = shown();

    QSqlDatabase other = otherWorkstation();
    // This workstation gives up at once instead of after its busy wait.
    ASSERT_TRUE(recordtest::waitForNoLock(g_cnMain));
    ASSERT_TRUE(ledgertest::Exec(other, u"BEGIN IMMEDIATE"_s));

    MsgResponder boxes;
    boxes.expect(u"MsgError"_s, u"자료를 수정하는 중 오류가 발생했습니다."_s);
    typeInto(Quantity, 1, u"2"_s);
    ASSERT_TRUE(ledgertest::Exec(other, u"ROLLBACK"_s));

    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.boxes().size(), 1) << "told once: " << boxList(boxes);
    EXPECT_EQ(everything().toStdString(), before.toStdString()) << "nothing stored";
    EXPECT_EQ(shown(), grid) << "the grid shows what is stored";

    typeInto(Quantity, 1, u"2"_s);
    EXPECT_EQ(boxes.boxes().size(), 1) << "nothing more was told: " << boxList(boxes);
    EXPECT_DOUBLE_EQ(recordtest::scalar(u"SELECT 수량 FROM 매출 WHERE 매출코드 = ?"_s, {sold}).toDouble(), 2);
    EXPECT_EQ(balance(kim), Money::fromWon(24000));
    EXPECT_EQ(points(kim), 24);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

// A product typed into the entry row is looked up with its price: while
// the price cannot be read (the column named otherwise for the moment) the
// look-up is told once, as every failure is - the program's words, the
// engine's message in one line - and nothing is stored.
TEST_F(ToldAsItHappened, AProductWhosePriceCannotBeReadIsToldInTheProgramsWords)
{
    const int sold = line(u"2026-03-15"_s, u"10:00"_s, kim, 12000, 1, 0, 12, dye);
    open();
    ASSERT_EQ(list()->GetText(SaleCode, 1).toInt(), sold);
    const QString before = everything();

    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 판매단가 TO 판매가격"_s));
    MsgResponder boxes;
    boxes.setLenient(true);
    typeInto(ProductName, list()->MaxRows(), u"염색"_s);
    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 판매가격 TO 판매단가"_s));

    ASSERT_EQ(boxes.boxes().size(), 1) << boxList(boxes);
    const MsgBoxCall told = boxes.boxes().first();
    EXPECT_EQ(told.routine, u"MsgError"_s) << boxList(boxes);
    EXPECT_TRUE(told.text.contains(u"판매단가"_s)) << told.text.toStdString();
    EXPECT_FALSE(told.text.contains(u"SELECT"_s)) << told.text.toStdString();
    // The engine's message is its one line, after 오류내용.
    const QString description = told.text.section(u"오류내용 : "_s, 1).section(u"\r\n"_s, 0, 0);
    EXPECT_TRUE(description.contains(u"판매단가"_s)) << told.text.toStdString();
    for (const QString &added : {u"ERROR"_s, u"HINT"_s, u"Perhaps"_s, u"\n"_s})
        EXPECT_FALSE(description.contains(added)) << told.text.toStdString();
    EXPECT_EQ(everything().toStdString(), before.toStdString()) << "nothing stored";
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}
