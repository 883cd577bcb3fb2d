// A line deleted at another workstation while this one still shows it, on
// the real display: a figure typed into its row is told ("...코드[n]에
// 해당하는 자료를 찾을 수 없습니다."), its row goes, and after 확인 the cursor
// rests where typing writes on no stored line: the entry row's party cell,
// framed. What is typed next is a name to look up there (a registration
// question nobody wants, answered 아니요), never a figure on the line that
// took the gone one's place (300 stored as a discount on another
// customer's sale, his balance moved). The sales grid, the purchase grid
// and the reservation book.

#include "tests/screen/ScreenFixture.h"

#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"

#include <QMessageBox>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct GoneCase {
    const char *label;
    EntryWindow which;
    int col;   // the figure typed into on the gone line's row
};

const GoneCase kGoneCases[] = {
    {"SalesDiscount", EntryWindow::Sales, SalesCol::Discount},
    {"SalesQuantity", EntryWindow::Sales, SalesCol::Quantity},
    {"PurchaseDiscount", EntryWindow::Purchases, PurchaseCol::Discount},
    {"ReservationPrice", EntryWindow::Reservations, ResCol::Price},
};

void PrintTo(const GoneCase &c, std::ostream *os)
{
    *os << c.label;
}

class GoneLineTyping : public EntryWindowTest, public ::testing::WithParamInterface<GoneCase>
{
protected:
    // Arms the answer to the next modal window, a message box: its text
    // noted into *text, then the key typed there; the box is expected to
    // close.
    static void answerBox(QString *text, Qt::Key key)
    {
        OnNextModal(
            [text, key](QWidget *modal) {
                ASSERT_TRUE(WaitExposedAndActive(modal));
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    *text = box->text();
                RealKeys::click(key);
                EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
            },
            10000, 10000);
    }
};

} // namespace

TEST_P(GoneLineTyping, WhatIsTypedAfterItLandsOnNoOtherLine)
{
    const GoneCase &c = GetParam();
    // Three lines, each of a party of its own.
    QList<int> parties;
    QList<int> codes;
    const QString times[] = {u"09:00"_s, u"09:10"_s, u"09:20"_s};
    switch (c.which) {
    case EntryWindow::Sales:
        parties = {kim, lee, park};
        for (int i = 0; i < 3; ++i)
            codes << line(u"2026-03-15"_s, times[i], parties[i], 20000, 1, 0, 0, 3);
        break;
    case EntryWindow::Purchases:
        for (const QString &name : {u"Hanbit"_s, u"Daehan"_s, u"Woori"_s}) {
            parties << recordtest::insertParty(name, 1);
            codes << ledgertest::AddPurchaseLine(parties.last(), 3, 2, 9000);
        }
        break;
    case EntryWindow::Reservations:
        parties = {kim, lee, park};
        for (int i = 0; i < 3; ++i)
            codes << storedReservation(parties[i], 3, times[i]);
        break;
    }
    ASSERT_FALSE(codes.contains(0));
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.which, *this, 4));
    ASSERT_EQ(grid->MaxRows(), 4) << "three lines and the entry row";
    // The line of the second row goes; the others stay as they are stored.
    int gone = 0;
    int goneParty = 0;
    QList<int> others;
    for (int i = 0; i < codes.size(); ++i) {
        if (rowOfLine(codes[i]) == 2) {
            gone = codes[i];
            goneParty = parties[i];
        } else {
            others << codes[i];
        }
    }
    ASSERT_GT(gone, 0);
    ASSERT_EQ(others.size(), 2);
    QList<QStringList> othersStored;
    for (int code : others)
        othersStored << storedLine(code);
    QList<Money> balances;
    for (int party : parties)
        balances << ledgertest::BalanceOf(party);
    const auto lineCount = [this] {
        return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table()).toInt();
    };
    const auto partyCount = [] { return recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt(); };
    const int partiesBefore = partyCount();

    // Deleted behind the grid, as another workstation does.
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(ledgertest::Exec(other, u"DELETE FROM "_s + table() + u" WHERE "_s + codeField() + u" = ?"_s, {gone}));

    // A figure typed into its row: told once, 확인.
    QString told;
    answerBox(&told, Qt::Key_Return);
    ASSERT_TRUE(clickCellOf(grid, c.col, 2));
    ASSERT_TRUE(WaitFor([&] { return grid->ActiveCol() == c.col && grid->ActiveRow() == 2 && grid->IsEditing(); }));
    ASSERT_TRUE(RealKeys::type(u"700"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return !told.isEmpty(); }, 10000));
    EXPECT_EQ(told, codeField() + u'[' + QString::number(gone) + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    ASSERT_TRUE(WaitExposedAndActive(window));
    ASSERT_TRUE(WaitFor([this] { return hasKeys() && grid->MaxRows() == 3; })) << grid->MaxRows() << " rows";
    SettleEvents();
    EXPECT_EQ(rowOfLine(gone), 0) << "the gone line's row goes";

    // The cursor rests in the entry row's party cell, no editor open.
    EXPECT_EQ(grid->ActiveRow(), grid->MaxRows()) << "the entry row";
    EXPECT_EQ(grid->ActiveCol(), partyCol());
    EXPECT_FALSE(grid->IsEditing());

    // What is typed next is a name looked up there: nobody of that name,
    // and no registration.
    QString asked;
    answerBox(&asked, Qt::Key_Escape);
    ASSERT_TRUE(RealKeys::type(u"300"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    EXPECT_TRUE(WaitFor([&] { return !asked.isEmpty(); }, 10000)) << "no question: the figure went elsewhere";
    EXPECT_TRUE(asked.startsWith(u"[300]"_s)) << asked.toStdString();
    ASSERT_TRUE(WaitFor([this] { return hasKeys(); }));
    SettleEvents();

    // No other line took a figure, nor its party's balance a change.
    for (int i = 0; i < others.size(); ++i)
        EXPECT_EQ(storedLine(others[i]), othersStored[i]) << "line " << others[i];
    EXPECT_EQ(lineCount(), 2) << "no line made of what was typed";
    EXPECT_EQ(partyCount(), partiesBefore);
    for (int i = 0; i < parties.size(); ++i) {
        if (parties[i] != goneParty) {
            EXPECT_EQ(ledgertest::BalanceOf(parties[i]).toDouble(), balances[i].toDouble()) << "party " << parties[i];
        }
    }
    closeWindowsBut(main.data());
}

INSTANTIATE_TEST_SUITE_P(Grids, GoneLineTyping, ::testing::ValuesIn(kGoneCases),
                         [](const ::testing::TestParamInfo<GoneCase> &info) {
                             return std::string(info.param.label);
                         });
