// The reservation book: the list query's conditions (without a window) and
// the window's filter bar, keys, delete and registration.

#include "tests/counter/CounterFixture.h"

#include "counter/CounterWindows.h"
#include "counter/frmReserve.h"
#include "records/ReserveListQuery.h"
#include "shell/Globals.h"
#include "screenkit/modDateBoxes.h"
#include "tests/testkit/MsgResponder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the reservation book tests: it adds helpers that store reservations directly and
// read back which codes the list query returns.
class Reserve : public CounterTest
{
protected:
    // Stores a reservation for product 1 with an empty memo and returns its code, taken as the
    // highest code in the table, so it relies on each new row getting a larger code.
    int reserve(const QString &date, const QString &time, int customer, int saleType = 0)
    {
        EXPECT_TRUE(recordtest::exec(u"INSERT INTO 예약 (예약일자, 예약시간, 고객코드, 상품코드, 판매구분, 메모, 최종수정일) "
                                     "VALUES (?, ?, ?, 1, ?, '', '2026-03-15 10:00:00')"_s,
                                     {date, time, customer, saleType}));
        return recordtest::scalar(u"SELECT MAX(예약코드) FROM 예약"_s).toInt();
    }

    // Runs the list query on the main connection and keeps each row's first column as a code; if
    // loading fails the expectation fails and an empty list is returned.
    QList<int> codes(const ReserveListFilter &filter)
    {
        QList<int> result;
        const auto rows = LoadListRows(g_cnMain, ReserveListQuery::query(filter));
        EXPECT_TRUE(rows.has_value());
        if (rows) {
            for (const QStringList &row : *rows)
                result << row.at(0).toInt();
        }
        return result;
    }
};

} // namespace

TEST_F(Reserve, ListQueryConditions)
{
    // A third category that no reservation uses.
    ASSERT_TRUE(recordtest::exec(u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (2, '예비', 0)"_s));
    const int early = reserve(u"2026-03-15"_s, u"08:00"_s, kim);
    const int nine = reserve(u"2026-03-15"_s, u"09:00"_s, lee, 1);
    const int noTime = reserve(u"2026-03-16"_s, QString(), kim);
    const int evening = reserve(u"2026-03-16"_s, u"19:00"_s, lee);
    // 2026-05-01 lies past every filter's to-date of 2026-04-14, so this reservation is never
    // listed.
    const int later = reserve(u"2026-05-01"_s, u"10:00"_s, kim);
    Q_UNUSED(later);

    // A customer of 0 and a category of -1 leave that condition out. Once any time condition
    // applies, the reservation with no time drops out: from 09:00 keeps only nine and evening, and
    // to 18:00 keeps only early and nine.
    const struct {
        const char *what;
        QString fromTime, toTime;
        int customer, saleType;
        QList<int> expected;
    } cases[] = {
        {"both time boxes at their defaults: no time condition", u"00:00"_s, u"23:59"_s, 0, -1,
         {early, nine, noTime, evening}},
        {"from 09:00, to emptied: only the from condition", u"09:00"_s, QString(), 0, -1, {nine, evening}},
        {"to 18:00 with the from box at its default: both, from 00:00", u"00:00"_s, u"18:00"_s, 0, -1,
         {early, nine}},
        {"both emptied: no time condition", QString(), QString(), 0, -1, {early, nine, noTime, evening}},
        {"one customer", u"00:00"_s, u"23:59"_s, kim, -1, {early, noTime}},
        {"category code 0", u"00:00"_s, u"23:59"_s, 0, 0, {early, noTime, evening}},
        {"category code 1 and a quote in nothing", u"00:00"_s, u"23:59"_s, 0, 1, {nine}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ReserveListFilter filter;
        filter.fromDate = u"2026-03-15"_s;
        filter.toDate = u"2026-04-14"_s;
        filter.fromTime = c.fromTime;
        filter.toTime = c.toTime;
        filter.customer = c.customer;
        filter.saleType = c.saleType;
        EXPECT_EQ(codes(filter), c.expected);
    }

    // Values are bound, never spliced into the text.
    ReserveListFilter odd;
    odd.fromDate = u"2026-01-01"_s;
    // The quote and its tail are compared as part of the to-date string, and every stored date
    // starts 2026-03 or later, so nothing falls inside the range.
    odd.toDate = u"2026-01-01' OR '1'='1"_s;
    EXPECT_TRUE(codes(odd).isEmpty());
    // The query's SQL text must not contain the bound value.
    EXPECT_FALSE(ReserveListQuery::query(odd).sql.contains(u"OR '1'"_s));
}

// The book is centred at the top of the screen with the size it opens in
// while it is being made, so that nothing has to move it once the window
// manager frames it (a move then could leave its title bar above the
// screen).
TEST_F(Reserve, MadeCentredAtTheTopForTheSizeItOpensIn)
{
    open();
    frmReserve book(main);
    ASSERT_FALSE(book.isVisible());
    const QRect area = book.screen()->geometry();
    // x is the screen's left edge plus half the spare width, clamped to 0 when the book is wider
    // than the screen; for example a 1920-wide screen and an 800-wide book give an offset of 560.
    // y is the screen's top edge.
    EXPECT_EQ(book.pos(), QPoint(area.x() + std::max(0, (area.width() - book.width()) / 2), area.y()));
}

TEST_F(Reserve, WindowListsFiltersAndDeletes)
{
    RegisterCounterWindows();
    const int first = reserve(u"2026-03-15"_s, u"09:00"_s, kim);
    const int second = reserve(u"2026-03-20"_s, u"11:00"_s, lee);
    reserve(u"2026-05-01"_s, u"10:00"_s, kim);
    // Set beforehand so the test can check that loading the book clears it.
    g_bRefreshSale = true;
    open();
    QAction *item = main->menuItem(u"mnuBasic_Reserve"_s);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    frmReserve *book = nullptr;
    // Polls until the book exists, is visible and has filled its grid.
    ASSERT_TRUE(WaitFor([&] {
        book = main->findChild<frmReserve *>(u"frmReserve"_s);
        return book && book->isVisible() && book->spList()->MaxRows() >= 1;
    }));
    EXPECT_FALSE(g_bRefreshSale) << "cleared when the book loads";
    EXPECT_EQ(book->windowTitle(), u"예약관리"_s);
    SpreadGrid *grid = book->spList();
    // The 2026-05-01 reservation falls after this to-date, which leaves two reservations plus the
    // entry row.
    EXPECT_EQ(DateBoxText(book->findChild<QWidget *>(u"spDate1"_s)), u"2026-04-14"_s);
    ASSERT_EQ(grid->MaxRows(), 3) << "two reservations and the entry row";
    EXPECT_EQ(grid->GetText(1, 1).toInt(), first);
    EXPECT_EQ(grid->GetText(5, 2), u"이수진"_s);
    EXPECT_EQ(grid->GetText(2, 3), u"2026-03-15"_s) << "the entry row's default date";
    EXPECT_EQ(grid->GetText(3, 3), QString());
    EXPECT_EQ(grid->ActiveRow(), 3);
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_TRUE(grid->IsColHidden(1) && grid->IsColHidden(4) && grid->IsColHidden(7));
    EXPECT_EQ(grid->ColID(6), u"전화번호1"_s);

    // A customer filter, then Esc empties it and lists everyone again.
    auto *client = book->findChild<QComboBox *>(u"cmbClient"_s);
    // The customer code is zero-padded to two digits, so code 1 gives "01 김민지".
    client->setEditText(u"%1 김민지"_s.arg(kim, 2, 10, QChar(u'0')));
    QTest::keyClick(client, Qt::Key_F5);
    EXPECT_EQ(grid->MaxRows(), 2);
    QTest::keyClick(client, Qt::Key_Escape);
    EXPECT_TRUE(client->currentText().isEmpty());
    EXPECT_EQ(grid->MaxRows(), 3);

    // A refused time keeps the focus in its box.
    auto *fromTime = book->findChild<QLineEdit *>(u"txtTime0"_s);
    // "0930" becomes "09:30" once the focus moves to the other time box.
    fromTime->setText(u"0930"_s);
    fromTime->setFocus();
    SettleEvents();
    book->findChild<QLineEdit *>(u"txtTime1"_s)->setFocus();
    SettleEvents();
    EXPECT_EQ(fromTime->text(), u"09:30"_s);
    QTest::keyClick(fromTime, Qt::Key_F5);
    // From 09:30, the 09:00 reservation drops out.
    EXPECT_EQ(grid->MaxRows(), 2) << "the 11:00 reservation only";
    EXPECT_EQ(grid->GetText(1, 1).toInt(), second);
    // Resetting the time makes the next F5 list both reservations again.
    fromTime->setText(u"00:00"_s);

    // F4 on the entry row, then on a reservation.
    MsgResponder msg;
    msg.expect(u"MsgInfo"_s, u"삭제할 예약자료를 선택하세요."_s);
    QTest::keyClick(client, Qt::Key_F5);
    // The last row is the entry row, so F4 there only shows the selection message.
    grid->SetActiveCell(5, grid->MaxRows());
    QTest::keyClick(client, Qt::Key_F4);
    grid->SetActiveCell(5, 1);
    // Cancel keeps the reservation; the No that follows deletes it without recording a sale.
    msg.expect(u"MsgYesNoCancel"_s, QString(), vbCancel);
    QTest::keyClick(client, Qt::Key_F4);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 예약"_s).toInt(), 3) << "Cancel keeps it";
    msg.expect(u"MsgYesNoCancel"_s, QString(), vbNo);
    QTest::keyClick(client, Qt::Key_F4);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 예약 WHERE 예약코드 = ?"_s, {first}).toInt(), 0);
    EXPECT_EQ(grid->MaxRows(), 2);
    EXPECT_EQ(msg.pending(), 0);

    // Narrowed below 5000 twips it springs back.
    book->resize(100, 100);
    SettleEvents();
    EXPECT_GE(book->width(), 5000 / 15);
    EXPECT_GE(book->height(), 5000 / 15);
    book->close();
}
