// Over-long text typed into a stored line's cell of the entry grids, through
// the X server as a user types it: a free-text cell (the memo) cuts it to
// its column's size with the length message and stores the rest; a cell
// with a form of its own - a time, a date, a figure - keeps its own
// refusal, its text never cut into a value nobody typed ("142500" typed as
// a time is no 14:50).

#include "tests/screen/ScreenFixture.h"

#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/RealDisplay.h"

#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct FormCase {
    const char *name;
    EntryWindow window;
    int col;
    QString typed;
    QString told;     // the box's text, or a part of it; empty: no box
    QString field;    // the line's column the cell writes
    // What that column holds, and the cell shows, afterwards; none: the
    // entry is refused, the line stays as stored and the cell shows what
    // it showed before.
    std::optional<QString> stored;
};

void PrintTo(const FormCase &c, std::ostream *os)
{
    *os << c.name;
}

const QString kLength = u"최대입력길이를 넘었습니다."_s;

const FormCase kFormCases[] = {
    // Refused without a message, as ever: no length message, no cut.
    {"SalesTimeOfSixDigits", EntryWindow::Sales, SalesCol::SaleTime, u"142500"_s, QString(), u"접수시간"_s,
     std::nullopt},
    {"SalesTimeOfSixCharacters", EntryWindow::Sales, SalesCol::SaleTime, u"14:250"_s, QString(), u"접수시간"_s,
     std::nullopt},
    {"ReservationsTimeOfSixDigits", EntryWindow::Reservations, ResCol::Time, u"142500"_s, QString(), u"예약시간"_s,
     std::nullopt},
    // Refused with the date's own message, naming the text as typed.
    {"SalesDateOfElevenCharacters", EntryWindow::Sales, SalesCol::SaleDate, u"2026-03-150"_s,
     u"[2026-03-150]는 날짜형식이 아닙니다."_s, u"매출일자"_s, std::nullopt},
    {"PurchasesDateOfElevenCharacters", EntryWindow::Purchases, PurchaseCol::Date, u"2026-03-150"_s,
     u"[2026-03-150]는 날짜형식이 아닙니다."_s, u"매입일자"_s, std::nullopt},
    {"ReservationsDateOfElevenCharacters", EntryWindow::Reservations, ResCol::Date, u"2026-03-210"_s,
     u"[2026-03-210]는 날짜형식이 아닙니다."_s, u"예약일자"_s, std::nullopt},
    // A figure is a figure: taken as the number typed, however long.
    {"SalesPointsOfTwelveDigits", EntryWindow::Sales, SalesCol::Point, u"000000000007"_s, QString(), u"포인트"_s,
     u"7"_s},
    // Free text: told with the length message, cut and stored.
    {"SalesMemo", EntryWindow::Sales, SalesCol::Memo, QString(300, u'm'), kLength, u"메모"_s, QString(255, u'm')},
    {"PurchasesMemo", EntryWindow::Purchases, PurchaseCol::Memo, QString(300, u'm'), kLength, u"메모"_s,
     QString(255, u'm')},
};

class CellForms : public ScreenTest, public ::testing::WithParamInterface<FormCase>
{
protected:
    void TearDown() override
    {
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }
};

} // namespace

TEST_P(CellForms, AnOverLongTextIsCutOnlyInAFreeTextCell)
{
    const FormCase &c = GetParam();
    ASSERT_TRUE(recordtest::insertProduct(3, u"Shampoo"_s, true, 0, 0));
    EntryScreen screen;
    screen.which = c.window;
    int code = 0;
    switch (c.window) {
    case EntryWindow::Sales:
        code = line(u"2026-03-15"_s, u"10:00"_s, kim, 15000, 1, 0, 0, 3);
        break;
    case EntryWindow::Reservations:
        code = storedReservation(kim);
        break;
    case EntryWindow::Purchases:
        code = ledgertest::AddPurchaseLine(recordtest::insertParty(u"Hanbit"_s, 1), 3, 2, 5000);
        break;
    }
    ASSERT_GT(code, 0);
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.window, screen, 2));
    const int row = screen.rowOfLine(code);
    ASSERT_GT(row, 0);
    const auto stored = [&] {
        return recordtest::scalar(u"SELECT "_s + c.field + u" FROM "_s + screen.table() + u" WHERE "_s
                                      + screen.codeField() + u" = ?"_s,
                                  {code})
            .toString();
    };
    const QStringList line = screen.storedLine(code);
    const QString before = screen.grid->GetText(c.col, row);

    screen.grid->setFocus();
    screen.grid->SetActiveCell(c.col, row);
    SettleEvents();
    ASSERT_TRUE(screen.hasKeys());
    msg.clear();
    if (!c.told.isEmpty())
        msg.expect(u"MsgInfo"_s, c.told);

    ASSERT_TRUE(RealKeys::type(c.typed));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    // Wait for what the cell's logic does: its box, or the line written.
    ASSERT_TRUE(WaitFor([&] { return (c.told.isEmpty() || !msg.boxes().isEmpty())
                                     && (!c.stored || stored() == *c.stored); },
                        5000));
    SettleEvents();

    ASSERT_EQ(msg.boxes().size(), c.told.isEmpty() ? 0 : 1);
    EXPECT_EQ(msg.pending(), 0);
    if (!c.told.isEmpty()) {
        EXPECT_TRUE(msg.boxes().at(0).text.contains(c.told)) << msg.boxes().at(0).text.toStdString();
    }
    if (c.told != kLength) {
        for (const auto &box : msg.boxes())
            EXPECT_FALSE(box.text.contains(kLength)) << "no length message";
    }
    if (c.stored) {
        EXPECT_EQ(stored(), *c.stored);
        EXPECT_EQ(screen.grid->GetText(c.col, row), *c.stored);
    } else {
        EXPECT_EQ(screen.storedLine(code), line) << "the line as stored";
        EXPECT_EQ(screen.grid->GetText(c.col, row), before) << "the cell as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, CellForms, ::testing::ValuesIn(kFormCases),
                         [](const auto &info) { return std::string(info.param.name); });
