// The customer panel of the main window after the sales list is loaded
// again: it shows the customer of the line the cursor stands on (on the
// entry row, the customer it showed while the list holds a line of his),
// or nobody; never a customer the list no longer holds.

#include "tests/counter/CounterFixture.h"

#include "screenkit/modComboBox.h"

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
};

} // namespace

// 김민지's line clicked, then the list filtered to 이수진, loaded again by
// the view button and by F5: the panel shows nobody while the cursor is in
// the entry row (not 김민지 with her 65,000), and 이수진 once the cursor is
// on her line.
TEST_F(ClientPanel, AfterAReloadThePanelShowsTheCustomerOfTheActiveLineOrNobody)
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
        EXPECT_TRUE(shownName().isEmpty()) << shownName().toStdString();
        EXPECT_EQ(shownCode(), 0);
        EXPECT_NE(shownBalance(), u"65,000 "_s);

        clickCell(SalesCol::ProductName, 1);
        EXPECT_EQ(shownName(), u"이수진"_s);
        EXPECT_EQ(shownCode(), lee);
        EXPECT_EQ(shownBalance(), u"8,000 "_s);
    }
}
