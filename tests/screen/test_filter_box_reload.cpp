// A party's name typed into the filter bar's party box and the list asked
// for at once, on the real display with keys and clicks through the X
// server: the main window, the reservation book and the purchase window list
// that party's lines only, with F5 and with "조회(F5)", and after a choice in
// the picker when the name fits several. The Hangul name reaches the box as
// an input method commits it; Esc then lists every party again.

#include "tests/screen/ScreenFixture.h"

#include "counter/ReserveColumns.h"
#include "counter/SalesColumns.h"
#include "screenkit/modComboBox.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QAction>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// How the list is asked for.
enum class Route { F5, ViewButton };

class FilterBoxReload : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        seojun = recordtest::insertParty(u"박서준"_s);
        hanbit = recordtest::insertParty(u"한빛상사"_s, 1);
        hanbitToo = recordtest::insertParty(u"한빛유통"_s, 1);
        ASSERT_TRUE(recordtest::insertProduct(3, u"샴푸"_s, false, 10, 10));
        // Lines of two parties in every window's period (today's date).
        for (int customer : {seojun, kim, park}) {
            line(u"2026-03-15"_s, u"09:00"_s, customer, 1000);
            ASSERT_TRUE(recordtest::exec(u"INSERT INTO 예약 (예약일자, 예약시간, 고객코드, 상품코드, 수량, 단가, "
                                         u"판매구분, 최종수정일) VALUES ('2026-03-15', '18:00', ?, 1, 1, 1000, 0, "
                                         u"'2026-03-15 10:00:00')"_s,
                                         {customer}));
        }
        for (int supplier : {hanbit, hanbitToo})
            ASSERT_GT(ledgertest::AddPurchaseLine(supplier, 3, 1, 100), 0);
        open();
        ASSERT_TRUE(ShowAndActivate(main));
    }

    void TearDown() override
    {
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }

    // The window, shown and active: the main window, or one opened from its menu.
    QWidget *windowNamed(const QString &name, const QString &menuItem)
    {
        if (menuItem.isEmpty())
            return main;
        QAction *item = main->menuItem(menuItem);
        if (!item)
            return nullptr;
        item->trigger();
        QWidget *window = nullptr;
        WaitFor([&] { return (window = shownWindow(name)) != nullptr; });
        return window && WaitExposedAndActive(window) ? window : nullptr;
    }

    // The party codes of the stored lines the grid lists.
    static QSet<int> listedParties(SpreadGrid *grid, int codeCol, int partyCol)
    {
        QSet<int> parties;
        for (int row = 1; row <= grid->MaxRows(); ++row) {
            if (grid->GetText(codeCol, row).toInt() > 0)
                parties.insert(grid->GetText(partyCol, row).toInt());
        }
        return parties;
    }

    // A word committed into the control with the keyboard focus, as an
    // input method hands over the syllables it composed.
    static void commitIntoFocus(const QString &text)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(focus, &commit);
    }

    // The picker that several matches open: the row of the name chosen with
    // Enter.
    static void chooseInPicker(const QString &name)
    {
        OnNextModal([name](QWidget *picker) {
            ASSERT_TRUE(WaitExposedAndActive(picker));
            auto *rows = picker->findChild<SpreadGrid *>(u"spList"_s);
            ASSERT_NE(rows, nullptr);
            int row = 0;
            for (int r = 1; r <= rows->MaxRows(); ++r) {
                if (rows->GetText(2, r) == name)
                    row = r;
            }
            ASSERT_GT(row, 0) << name.toStdString() << " is offered";
            EXPECT_GT(rows->MaxRows(), 1) << "the picker offers several";
            rows->SetActiveCell(1, row);
            ASSERT_TRUE(WaitFor([rows] { return rows->hasFocus(); }));
            EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
        });
    }

    int seojun = 0;
    int hanbit = 0;
    int hanbitToo = 0;
};

} // namespace

// The name (or the start of several names) typed into the party box and the
// list asked for before the box is left: the box names the party and the
// list holds its lines only. Esc before each case lists every party again.
TEST_F(FilterBoxReload, ANameTypedIntoThePartyBoxListsThatPartyAtOnce)
{
    struct Window {
        QString name;
        QString menuItem;
        int codeCol;
        int partyCol;
    };
    const Window mainWindow{u"FrmMain"_s, QString(), SalesCol::SaleCode, SalesCol::ClientCode};
    const Window book{u"frmReserve"_s, u"mnuBasic_Reserve"_s, ResCol::Code, ResCol::ClientCode};
    const Window purchase{u"frmPurchase"_s, u"mnuBasic_Purchase"_s, PurchaseCol::Code, PurchaseCol::ClientCode};
    const struct {
        const Window &window;
        QString typed;
        Route route;
        QString party;   // the name of the party listed; several fit when it differs from typed
        QSet<int> everyParty;
    } cases[] = {
        {mainWindow, u"박서준"_s, Route::F5, u"박서준"_s, {seojun, kim, park}},
        {mainWindow, u"박서"_s, Route::F5, u"박서준"_s, {seojun, kim, park}},
        {mainWindow, u"김민지"_s, Route::ViewButton, u"김민지"_s, {seojun, kim, park}},
        {book, u"박서준"_s, Route::F5, u"박서준"_s, {seojun, kim, park}},
        {book, u"박서"_s, Route::F5, u"박서준"_s, {seojun, kim, park}},
        {book, u"김민지"_s, Route::ViewButton, u"김민지"_s, {seojun, kim, park}},
        {purchase, u"한빛상사"_s, Route::F5, u"한빛상사"_s, {hanbit, hanbitToo}},
        {purchase, u"한빛"_s, Route::F5, u"한빛유통"_s, {hanbit, hanbitToo}},
        {purchase, u"한빛상사"_s, Route::ViewButton, u"한빛상사"_s, {hanbit, hanbitToo}},
    };
    const QHash<QString, int> codes{{u"박서준"_s, seojun}, {u"김민지"_s, kim}, {u"한빛상사"_s, hanbit},
                                    {u"한빛유통"_s, hanbitToo}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window.name.toStdString() + ", \"" + c.typed.toStdString() + "\" and "
                     + (c.route == Route::F5 ? "F5" : "the view button"));
        QWidget *window = shownWindow(c.window.name);
        if (!window)
            window = windowNamed(c.window.name, c.window.menuItem);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitExposedAndActive(window));
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        auto *box = window->findChild<QComboBox *>(u"cmbClient"_s);
        auto *view = window->findChild<QPushButton *>(u"btnView"_s);
        ASSERT_TRUE(grid && box && view);
        auto inBox = [box] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == box || box->isAncestorOf(focus));
        };

        // F3 into the box, Esc: every party's lines.
        ASSERT_TRUE(RealKeys::click(Qt::Key_F3));
        ASSERT_TRUE(WaitFor(inBox));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([&] {
            return box->currentText().isEmpty()
                   && listedParties(grid, c.window.codeCol, c.window.partyCol) == c.everyParty;
        })) << "Esc lists every party: box \"" << box->currentText().toStdString() << "\"";

        // The name typed, and the list asked for at once.
        ASSERT_TRUE(RealKeys::click(Qt::Key_F3));
        ASSERT_TRUE(WaitFor(inBox));
        ASSERT_NO_FATAL_FAILURE(commitIntoFocus(c.typed));
        ASSERT_EQ(box->currentText(), c.typed);
        if (c.party != c.typed)
            chooseInPicker(c.party);
        if (c.route == Route::F5)
            ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        else
            ASSERT_TRUE(RealMouse::click(view, view->rect().center()));
        const int code = codes.value(c.party);
        EXPECT_TRUE(WaitFor([&] { return box->currentText() == CodeNameText(code, c.party); }))
            << "the box shows \"" << box->currentText().toStdString() << "\"";
        SettleEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no picker left open";
        EXPECT_EQ(listedParties(grid, c.window.codeCol, c.window.partyCol), QSet<int>{code})
            << "the list holds the lines of " << c.party.toStdString() << " only";
    }
}
