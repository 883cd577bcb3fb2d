// A text typed into an entry grid while the server is away (the test's own
// cluster, halted and started again) stays in its cell unresolved. Once the
// server is back the row's next action looks a kept name up first, so the
// line is stored under the party the row shows, never under the line above
// nor the party the line had; a product kept that way keeps the cursor in
// its cell, and is looked up again when the cell is left again. The sales
// grid, the reservation book and the purchase window, keys through the X
// server.

#include "tests/screen/ServerAwayScreen.h"

#include "counter/ReserveColumns.h"
#include "engine/ServerOutage.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// One entry grid: where it is opened, its columns and its stored table.
struct EntryGrid {
    const char *menuItem;     // nullptr: the main window's sales grid
    const char *window;
    const char *table;
    int clientCode;
    int clientName;
    int productName;
    int timeCol;              // a time the entry row asks first, 0 for none
    const char *partyFirst;   // a party typed and stored before ("Bob")
    const char *party;        // the party typed while the server is away
    int partyKind;            // 0 a customer, 1 a supplier
};

const EntryGrid kSales{nullptr, "FrmMain", "매출", SalesCol::ClientCode, SalesCol::ClientName,
                       SalesCol::ProductName, 0, "Bob", "Jane", 0};
const EntryGrid kReserve{"mnuBasic_Reserve", "frmReserve", "예약", ResCol::ClientCode, ResCol::ClientName,
                         ResCol::ProductName, ResCol::Time, "Bob", "Jane", 0};
const EntryGrid kPurchase{"mnuBasic_Purchase", "frmPurchase", "매입", PurchaseCol::ClientCode,
                          PurchaseCol::ClientName, PurchaseCol::ProductName, 0, "Bolt", "Acme", 1};

enum class Kept {
    NameInEntryRow,     // a new line's name, then its product after the outage
    NameOnStoredLine,   // a stored line's name changed, then its product
    ProductOnLine,      // a stored line's product
};

struct Case {
    const char *label;
    const EntryGrid *grid;
    Kept kept;
};

const Case kCases[] = {
    {"SalesNewLine", &kSales, Kept::NameInEntryRow},
    {"SalesStoredLine", &kSales, Kept::NameOnStoredLine},
    {"SalesProduct", &kSales, Kept::ProductOnLine},
    {"ReserveNewLine", &kReserve, Kept::NameInEntryRow},
    {"ReserveStoredLine", &kReserve, Kept::NameOnStoredLine},
    {"ReserveProduct", &kReserve, Kept::ProductOnLine},
    {"PurchaseNewLine", &kPurchase, Kept::NameInEntryRow},
    {"PurchaseStoredLine", &kPurchase, Kept::NameOnStoredLine},
    {"PurchaseProduct", &kPurchase, Kept::ProductOnLine},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

constexpr int kCut = 5;

class KeptAcrossOutage : public ServerAwayScreenTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        ServerAwayScreenTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const EntryGrid &g = *GetParam().grid;
        first = recordtest::insertParty(QString::fromUtf8(g.partyFirst), g.partyKind);
        party = g.partyKind == 0 ? jane : recordtest::insertParty(QString::fromUtf8(g.party), g.partyKind);
        ASSERT_TRUE(recordtest::insertProduct(kCut, u"Cut"_s, true, 0, 0));
    }

    // The grid of the case's window, opened as the user opens it.
    SpreadGrid *openGrid()
    {
        open();
        if (!ShowAndActivate(main))
            return nullptr;
        const EntryGrid &g = *GetParam().grid;
        QWidget *window = main;
        if (g.menuItem) {
            QAction *action = main->menuItem(QString::fromUtf8(g.menuItem));
            if (!action)
                return nullptr;
            action->trigger();
            window = nullptr;
            WaitFor([&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QString::fromUtf8(g.window) && w->isVisible())
                        window = w;
                return window != nullptr;
            });
            if (!window || !WaitExposedAndActive(window))
                return nullptr;
        }
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        if (grid)
            WaitFor([grid] { return grid->MaxRows() >= 1; });
        return grid;
    }

    // The cursor into a cell, the grid holding the focus.
    static bool placeCursor(SpreadGrid *grid, int col, int row)
    {
        grid->SetActiveCell(col, row);
        grid->setFocus(Qt::MouseFocusReason);
        const bool focused = WaitFor([grid] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == grid || grid->isAncestorOf(focus));
        });
        SettleEvents();
        return focused && grid->ActiveCol() == col && grid->ActiveRow() == row;
    }

    // Text typed into the active cell and left with Enter, through the X
    // server.
    static bool typeEnter(const QString &text)
    {
        const bool typed = (text.isEmpty() || RealKeys::type(text)) && RealKeys::click(Qt::Key_Return);
        SettleEvents();
        return typed;
    }

    int stored(int client, int product) const
    {
        return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(GetParam().grid->table)
                                      + u" WHERE 고객코드 = ? AND 상품코드 = ?"_s,
                                  {client, product})
            .toInt();
    }

    void keepText(SpreadGrid *&grid, int &row);

    int first = 0;
    int party = 0;
};

} // namespace

// The case's kept text on its row, typed through the X server while the
// server is away, after a first line typed for the other party; the
// server is back when this returns. The grid and the row.
void KeptAcrossOutage::keepText(SpreadGrid *&grid, int &row)
{
    const Case &c = GetParam();
    const EntryGrid &g = *c.grid;
    grid = openGrid();
    ASSERT_NE(grid, nullptr);

    // A first line, for the other party, typed as the user types it.
    const int firstRow = grid->MaxRows();
    if (g.timeCol) {
        ASSERT_TRUE(placeCursor(grid, g.timeCol, firstRow));
        ASSERT_TRUE(typeEnter(u"10:30"_s));
    }
    ASSERT_TRUE(placeCursor(grid, g.clientName, firstRow));
    ASSERT_TRUE(typeEnter(QString::fromUtf8(g.partyFirst)));
    ASSERT_TRUE(WaitFor([&] { return grid->GetText(g.clientCode, firstRow).toInt() == first; }))
        << grid->GetText(g.clientName, firstRow).toStdString();
    ASSERT_EQ(grid->MaxRows(), firstRow + 1) << "a new entry row";
    if (c.kept == Kept::ProductOnLine) {
        // That line's customer is the party.
        ASSERT_TRUE(placeCursor(grid, g.clientName, firstRow));
        ASSERT_TRUE(typeEnter(QString::fromUtf8(g.party)));
        ASSERT_TRUE(WaitFor([&] { return grid->GetText(g.clientCode, firstRow).toInt() == party; }));
    }
    row = c.kept == Kept::NameInEntryRow ? grid->MaxRows() : firstRow;
    if (c.kept == Kept::NameInEntryRow && g.timeCol && grid->GetText(g.timeCol, row).isEmpty()) {
        ASSERT_TRUE(placeCursor(grid, g.timeCol, row));
        ASSERT_TRUE(typeEnter(u"11:00"_s));
    }
    const QString codeBefore = grid->GetText(g.clientCode, row);
    const int keptCol = c.kept == Kept::ProductOnLine ? g.productName : g.clientName;
    const QString keptText = c.kept == Kept::ProductOnLine ? u"Cut"_s : QString::fromUtf8(g.party);
    ASSERT_TRUE(placeCursor(grid, keptCol, row));

    // The server goes while the text is typed: the one notice, the text stays
    // where it was typed, nothing is stored for it.
    halt();
    msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
    ASSERT_TRUE(typeEnter(keptText));
    EXPECT_EQ(msg.pending(), 0) << "the one notice of the outage";
    EXPECT_EQ(grid->GetText(keptCol, row), keptText);
    EXPECT_EQ(grid->GetText(g.clientCode, row), codeBefore);
    resume();
}

TEST_P(KeptAcrossOutage, TheStoredLineFollowsWhatTheRowShows)
{
    const Case &c = GetParam();
    const EntryGrid &g = *c.grid;
    SpreadGrid *grid = nullptr;
    int row = 0;
    keepText(grid, row);
    ASSERT_FALSE(HasFatalFailure());

    if (c.kept == Kept::ProductOnLine) {
        // The line has no product: the cursor stays in the cell not saved,
        // and leaving it again looks it up.
        EXPECT_EQ(grid->ActiveCol(), g.productName);
        EXPECT_EQ(grid->ActiveRow(), row);
        EXPECT_EQ(stored(party, kCut), 0);
        ASSERT_TRUE(placeCursor(grid, g.productName, row));
        ASSERT_TRUE(typeEnter(QString()));
    } else {
        // The cursor went on to the product, as the user saw it; the product
        // typed there once the server is back is the row's next action.
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveRow() == row && grid->ActiveCol() == g.productName; }))
            << grid->ActiveCol() << "," << grid->ActiveRow();
        ASSERT_TRUE(typeEnter(u"Cut"_s));
    }

    EXPECT_TRUE(WaitFor([&] { return stored(party, kCut) == 1; }))
        << "the line under the name the row shows";
    EXPECT_EQ(stored(first, kCut), 0) << "nothing under the line above or the line's former party";
    EXPECT_EQ(grid->GetText(g.clientCode, row).toInt(), party);
    EXPECT_EQ(grid->GetText(g.clientName, row), QString::fromUtf8(g.party));
    EXPECT_EQ(grid->GetText(g.productName, row), u"Cut"_s);
    EXPECT_EQ(msg.boxes().size(), 1) << "nothing more than the one notice";
}

INSTANTIATE_TEST_SUITE_P(Grids, KeptAcrossOutage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.label); });

namespace {

class KeptNameGone : public KeptAcrossOutage
{
};

const Case kGoneCases[] = {
    {"Sales", &kSales, Kept::NameInEntryRow},
    {"Reserve", &kReserve, Kept::NameInEntryRow},
    {"Purchase", &kPurchase, Kept::NameInEntryRow},
};

} // namespace

// The kept name matches nothing once the server is back (another
// workstation removed the record): the registration is offered as when
// the name was typed; declined, the product is refused, the cursor goes to
// the name and nothing is stored.
TEST_P(KeptNameGone, TheProductIsRefusedAndTheCursorGoesToTheName)
{
    const EntryGrid &g = *GetParam().grid;
    SpreadGrid *grid = nullptr;
    int row = 0;
    keepText(grid, row);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(recordtest::exec(otherWorkstation(), u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {party}));
    ASSERT_TRUE(WaitFor([&] { return grid->ActiveRow() == row && grid->ActiveCol() == g.productName; }));

    const QString name = QString::fromUtf8(g.party);
    msg.expect(u"MsgYesNo"_s, u"["_s + name + u"]에 해당되는 자료를 찾을 수 없습니다"_s, vbNo);
    msg.expect(u"MsgInfo"_s, g.partyKind == 1 ? u"상호명을 먼저 입력하세요."_s : u"고객명을 먼저 입력하세요."_s);
    ASSERT_TRUE(typeEnter(u"Cut"_s));
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(stored(first, kCut), 0) << "nothing under the line above";
    EXPECT_EQ(grid->GetText(g.productName, row), QString());
    EXPECT_EQ(grid->GetText(g.clientName, row), QString()) << "the name declined is gone from the cell";
    EXPECT_EQ(grid->MaxRows(), row) << "no line made of the row";
    EXPECT_TRUE(WaitFor([&] { return grid->ActiveRow() == row && grid->ActiveCol() == g.clientName; }))
        << grid->ActiveCol() << "," << grid->ActiveRow();
}

INSTANTIATE_TEST_SUITE_P(Grids, KeptNameGone, ::testing::ValuesIn(kGoneCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.label); });
