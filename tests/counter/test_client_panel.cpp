// The customer panel of the main window: it shows the customer the row the
// cursor stands on stands for - a line's own customer; on the entry row the
// customer a line typed there is sold to (the one of the line above it) -
// or nobody, with no figures; never a customer the list no longer holds,
// nor one whom the next line would not take.

#include "tests/counter/CounterFixture.h"

#include "masterdata/MasterDataWindows.h"
#include "records/Money.h"
#include "screenkit/modComboBox.h"
#include "tests/testkit/MsgResponder.h"

#include <functional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class ClientPanel : public CounterTest
{
protected:
    QString shownName() const { return child<QLabel>(u"pnlName0"_s)->text(); }
    int shownCode() const { return child<QLineEdit>(u"txtClientID"_s)->text().toInt(); }
    QString shownBalance() const { return child<QLabel>(u"pnlBalance"_s)->text(); }
    QString shownPoints() const { return child<QLabel>(u"pnlPoint"_s)->text(); }
    // The panel's name, code and figures as it would show the customer's
    // stored ones.
    QStringList shown() const
    {
        return {shownName(), QString::number(shownCode()), shownBalance(), shownPoints()};
    }
    QStringList asStored(int client, const QString &name) const
    {
        return {name, QString::number(client), FormatWholeAmount(balance(client)) + u' ',
                FormatWholeAmount(Money::fromWon(points(client))) + u' '};
    }
};

} // namespace

// 김민지's line clicked, then the list filtered to 이수진, loaded again by
// the view button and by F5: the cursor is in the entry row under 이수진's
// line, so the panel shows her, whom a line typed there takes (not 김민지
// with her 65,000); on her line it shows her as well.
TEST_F(ClientPanel, AfterAReloadThePanelShowsTheCustomerTheActiveRowStandsFor)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 65000, 1, 0, 650);
    line(u"2026-03-15"_s, u"09:10"_s, lee, 8000, 1, 0, 80);
    open();
    ASSERT_EQ(list()->MaxRows(), 3);
    auto *client = child<QComboBox>(u"cmbClient"_s);

    const struct {
        const char *what;
        std::function<void()> reload;
    } cases[] = {
        {"the view button", [this] { child<QPushButton>(u"btnView"_s)->click(); }},
        {"F5", [this] { key(Qt::Key_F5); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        client->setEditText(QString());
        child<QPushButton>(u"btnView"_s)->click();
        SettleEvents();
        ASSERT_EQ(list()->MaxRows(), 3) << "both customers' lines";
        clickCell(SalesCol::ProductName, 1);
        ASSERT_EQ(list()->GetText(SalesCol::ClientCode, 1).toInt(), kim);
        ASSERT_EQ(shownName(), u"김민지"_s);
        ASSERT_EQ(shownBalance(), u"65,000 "_s);

        client->setEditText(CodeNameText(lee, u"이수진"_s));
        c.reload();
        SettleEvents();
        ASSERT_EQ(list()->MaxRows(), 2) << "이수진's line and the entry row";
        ASSERT_EQ(list()->ActiveRow(), 2) << "the entry row";
        EXPECT_EQ(shown(), asStored(lee, u"이수진"_s)) << "the customer a line typed there takes";

        clickCell(SalesCol::ProductName, 1);
        EXPECT_EQ(shown(), asStored(lee, u"이수진"_s));
    }
}

// After F5 on 김민지's line (or from her line straight to the entry row),
// the entry row is under 이수진's line: the panel shows 이수진 with her
// figures, and the product typed there is stored for her - the customer
// shown. Once her order has a "[소 계]" row above the entry row, the same.
TEST_F(ClientPanel, OnTheEntryRowThePanelShowsTheCustomerTheNextLineTakes)
{
    RegisterMasterDataWindows();
    const int perm = product(13, u"펌"_s, 50000, 500);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 0, 1, 0, 500);
    line(u"2026-03-15"_s, u"09:10"_s, lee, 8000, 1, 0, 80);
    MsgResponder boxes;
    open();
    ASSERT_EQ(list()->MaxRows(), 3);

    const struct {
        const char *what;
        std::function<void()> toEntryRow;
    } cases[] = {
        {"F5", [this] { key(Qt::Key_F5); }},
        {"the view button", [this] { child<QPushButton>(u"btnView"_s)->click(); }},
        {"a click on the entry row", [this] { clickCell(SalesCol::ProductName, list()->MaxRows()); }},
    };
    int lines = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clickCell(SalesCol::ProductName, 1);
        ASSERT_EQ(list()->GetText(SalesCol::ClientCode, 1).toInt(), kim);
        ASSERT_EQ(shown(), asStored(kim, u"김민지"_s));

        c.toEntryRow();
        SettleEvents();
        const int entry = list()->MaxRows();
        ASSERT_EQ(list()->ActiveRow(), entry) << "the entry row";
        ASSERT_EQ(list()->GetText(SalesCol::ClientCode, entry - 1).toInt() == lee
                      || list()->GetText(SalesCol::SaleDate, entry - 1) == kSubTotalLabel,
                  true)
            << "under 이수진's order";
        EXPECT_EQ(shown(), asStored(lee, u"이수진"_s)) << "the customer a line typed here takes";

        typeInto(SalesCol::ProductName, entry, u"펌"_s);
        ++lines;
        ASSERT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(), lines);
        const QVariant newest = recordtest::scalar(u"SELECT MAX(매출코드) FROM 매출"_s);
        EXPECT_EQ(recordtest::scalar(u"SELECT 고객코드 FROM 매출 WHERE 매출코드 = ?"_s, {newest}).toInt(), lee)
            << "stored for the customer shown";
        EXPECT_EQ(recordtest::scalar(u"SELECT 상품코드 FROM 매출 WHERE 매출코드 = ?"_s, {newest}).toInt(), perm);
        EXPECT_EQ(shown(), asStored(lee, u"이수진"_s)) << "her figures with the new line";
    }
    EXPECT_EQ(balance(kim), Money()) << "nothing for 김민지";
    EXPECT_EQ(boxes.pending(), 0);
}

// A panel with no customer shows no figures: no "0" balance or points
// beside an empty name - on a list without lines, and after a filter to a
// customer without lines while another customer was shown.
TEST_F(ClientPanel, WithoutACustomerThePanelShowsNoFigures)
{
    const QStringList nobody{QString(), u"0"_s, QString(), QString()};
    open();
    ASSERT_EQ(list()->MaxRows(), 1) << "the entry row alone";
    EXPECT_EQ(shown(), nobody) << "opened on a list without lines";

    line(u"2026-03-15"_s, u"09:00"_s, kim, 65000, 1, 0, 650);
    key(Qt::Key_F5);
    ASSERT_EQ(list()->MaxRows(), 2);
    clickCell(SalesCol::ProductName, 1);
    ASSERT_EQ(shown(), asStored(kim, u"김민지"_s));
    child<QComboBox>(u"cmbClient"_s)->setEditText(CodeNameText(park, u"박서연"_s));
    key(Qt::Key_F5);
    ASSERT_EQ(list()->MaxRows(), 1) << "the entry row alone";
    EXPECT_EQ(shown(), nobody) << "filtered to a customer without lines";
}
