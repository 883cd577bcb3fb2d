// An entry grid while the server is away (the test's own cluster, halted
// and started again). A name typed into the entry row stays there
// unresolved, also through a header sort; once the server is back the
// row's next action looks it up first, so the line is stored under the
// party the row shows, never under the line above. A stored line's cells
// show what is stored: a name or a product typed into a stored line while
// the server is away gets the stored text back at once, the cursor staying
// in that cell, and what other rows do next - a product typed into the
// entry row below, F4 on a line above and the row's quantity changed, Esc
// and the save of another line - leaves every line as stored and every row
// showing it. The sales grid, the reservation book and the purchase window,
// keys through the X server.

#include "tests/screen/ServerAwayScreen.h"

#include "counter/ReserveColumns.h"
#include "engine/ServerOutage.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QHeaderView>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// One entry grid: where it is opened, its columns and its stored table.
struct EntryGrid {
    EntryWindow window;
    const char *table;
    int clientCode;
    int clientName;
    int productName;
    int timeCol;              // a time the entry row asks first, 0 for none
    const char *partyFirst;   // a party typed and stored before ("Bob")
    const char *party;        // the party typed while the server is away
    int partyKind;            // 0 a customer, 1 a supplier
    const char *partyAbove;   // the party of a line above, deleted with F4
    int quantity;
    const char *deleteRoutine;
    const char *deleteQuestion;
    int deleteAnswer;         // the answer that deletes the line
    int code;                 // the line's code, empty in the entry row
};

const EntryGrid kSales{EntryWindow::Sales, "매출", SalesCol::ClientCode, SalesCol::ClientName,
                       SalesCol::ProductName, 0, "Bob", "Jane", 0, "Tom", SalesCol::Quantity, "MsgYesNo", "정말로 삭제", vbYes,
                       SalesCol::SaleCode};
// "아니오" deletes the reservation only, without a sale line.
const EntryGrid kReserve{EntryWindow::Reservations, "예약", ResCol::ClientCode, ResCol::ClientName,
                         ResCol::ProductName, ResCol::Time, "Bob", "Jane", 0, "Tom", ResCol::Quantity,
                         "MsgYesNoCancel", "선택된 예약 자료를 삭제", vbNo, ResCol::Code};
const EntryGrid kPurchase{EntryWindow::Purchases, "매입", PurchaseCol::ClientCode,
                          PurchaseCol::ClientName, PurchaseCol::ProductName, 0, "Bolt", "Acme", 1, "Zeta",
                          PurchaseCol::Quantity, "MsgYesNo", "선택된 매입자료를 정말로 삭제 하시겠습니까?", vbYes,
                          PurchaseCol::Code};

enum class Kept {
    NameInEntryRow,     // a new line's name, then its product after the outage
    NameOnStoredLine,   // a stored line's name changed, then a product below
    NameThenDeleteAbove,// a stored line's name changed, F4 above, its quantity
    ProductOnLine,      // a stored line's product, then Esc and another line
    NameThenSort,       // a new line's name, a header sort while the server
                        // is away, then its product after the outage
};

// The cases whose kept text is a new line's name in the entry row.
bool inEntryRow(Kept kept)
{
    return kept == Kept::NameInEntryRow || kept == Kept::NameThenSort;
}

struct Case {
    const char *label;
    const EntryGrid *grid;
    Kept kept;
};

const Case kCases[] = {
    {"SalesNewLine", &kSales, Kept::NameInEntryRow},
    {"SalesStoredLine", &kSales, Kept::NameOnStoredLine},
    {"SalesDeleteAbove", &kSales, Kept::NameThenDeleteAbove},
    {"SalesProduct", &kSales, Kept::ProductOnLine},
    {"SalesSortedNewLine", &kSales, Kept::NameThenSort},
    {"ReserveNewLine", &kReserve, Kept::NameInEntryRow},
    {"ReserveStoredLine", &kReserve, Kept::NameOnStoredLine},
    {"ReserveDeleteAbove", &kReserve, Kept::NameThenDeleteAbove},
    {"ReserveProduct", &kReserve, Kept::ProductOnLine},
    {"ReserveSortedNewLine", &kReserve, Kept::NameThenSort},
    {"PurchaseNewLine", &kPurchase, Kept::NameInEntryRow},
    {"PurchaseDeleteAbove", &kPurchase, Kept::NameThenDeleteAbove},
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
        above = recordtest::insertParty(QString::fromUtf8(g.partyAbove), g.partyKind);
        ASSERT_TRUE(recordtest::insertProduct(kCut, u"Cut"_s, true, 0, 0));
    }

    // The grid of the case's window, opened as the user opens it.
    SpreadGrid *openGrid()
    {
        const EntryGrid &g = *GetParam().grid;
        return ServerAwayScreenTest::openGrid(g.window);
    }

    int stored(int client, int product) const
    {
        return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(GetParam().grid->table)
                                      + u" WHERE 고객코드 = ? AND 상품코드 = ?"_s,
                                  {client, product})
            .toInt();
    }
    int lines() const
    {
        return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(GetParam().grid->table)).toInt();
    }

    // Every row with a line shows the line's party and product as stored,
    // and every line has its row.
    void expectEveryRowShowsWhatIsStored(SpreadGrid *grid) const
    {
        const EntryGrid &g = *GetParam().grid;
        const QString table = QString::fromUtf8(g.table);
        // Read by another workstation: this one's connection opens again
        // with its next action.
        const QSqlDatabase other = const_cast<KeptAcrossOutage *>(this)->otherWorkstation(u"other-read"_s);
        int shown = 0;
        for (int row = 1; row < grid->MaxRows(); ++row) {
            const int code = grid->GetText(g.code, row).toInt();
            if (code <= 0)
                continue;   // a "[소 계]" row
            ++shown;
            SCOPED_TRACE(row);
            const QString where = u" FROM "_s + table + u" WHERE "_s + table + u"코드 = ?"_s;
            const QVariant party = recordtest::scalar(other, u"SELECT 고객코드"_s + where, {code});
            ASSERT_TRUE(party.isValid()) << "the row's line is stored";
            const int product = recordtest::scalar(other, u"SELECT 상품코드"_s + where, {code}).toInt();
            EXPECT_EQ(grid->GetText(g.clientCode, row).toInt(), party.toInt());
            EXPECT_EQ(grid->GetText(g.clientName, row),
                      recordtest::scalar(other, u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {party}).toString());
            EXPECT_EQ(grid->GetText(g.productName, row),
                      product == 0
                          ? QString()
                          : recordtest::scalar(other, u"SELECT 상품명 FROM 상품 WHERE 상품코드 = ?"_s, {product}).toString());
        }
        EXPECT_EQ(shown, recordtest::scalar(other, u"SELECT COUNT(*) FROM "_s + table).toInt())
            << "every line has its row";
    }

    void keepText(SpreadGrid *&grid, int &row);

    int first = 0;
    int party = 0;
    int above = 0;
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

    // A line above for a party of its own when F4 deletes it, then a first
    // line, for the other party, typed as the user types it.
    if (g.timeCol) {
        ASSERT_TRUE(placeCursor(grid, g.timeCol, grid->MaxRows()));
        ASSERT_TRUE(typeEnter(u"10:30"_s));
    }
    if (c.kept == Kept::NameThenDeleteAbove) {
        const int aboveRow = grid->MaxRows();
        ASSERT_TRUE(placeCursor(grid, g.clientName, aboveRow));
        ASSERT_TRUE(typeEnter(QString::fromUtf8(g.partyAbove)));
        ASSERT_TRUE(WaitFor([&] { return grid->GetText(g.clientCode, aboveRow).toInt() == above; }));
    }
    const int firstRow = grid->MaxRows();
    ASSERT_TRUE(placeCursor(grid, g.clientName, firstRow));
    ASSERT_TRUE(typeEnter(QString::fromUtf8(g.partyFirst)));
    ASSERT_TRUE(WaitFor([&] { return grid->GetText(g.clientCode, firstRow).toInt() == first; }))
        << grid->GetText(g.clientName, firstRow).toStdString();
    ASSERT_EQ(grid->MaxRows(), firstRow + 1) << "a new entry row";
    row = inEntryRow(c.kept) ? grid->MaxRows() : firstRow;
    if (inEntryRow(c.kept) && g.timeCol && grid->GetText(g.timeCol, row).isEmpty()) {
        ASSERT_TRUE(placeCursor(grid, g.timeCol, row));
        ASSERT_TRUE(typeEnter(u"11:00"_s));
    }
    const QString codeBefore = grid->GetText(g.clientCode, row);
    const int keptCol = c.kept == Kept::ProductOnLine ? g.productName : g.clientName;
    const QString keptText = c.kept == Kept::ProductOnLine ? u"Cut"_s : QString::fromUtf8(g.party);
    ASSERT_TRUE(placeCursor(grid, keptCol, row));

    const QString textBefore = grid->GetText(keptCol, row);

    // The server goes while the text is typed: the one notice (no short
    // message after it), nothing is stored for it; the entry row keeps what
    // was typed, a stored line shows what it stores at once, the cursor in
    // that cell.
    halt();
    msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
    ASSERT_TRUE(typeEnter(keptText));
    EXPECT_EQ(msg.pending(), 0) << "the one notice of the outage";
    EXPECT_TRUE(msg.floatMessages().isEmpty()) << msg.floatMessages().join(u'|').toStdString();
    EXPECT_EQ(grid->GetText(keptCol, row), inEntryRow(c.kept) ? keptText : textBefore);
    EXPECT_EQ(grid->GetText(g.clientCode, row), codeBefore);
    if (!inEntryRow(c.kept)) {
        EXPECT_TRUE(WaitFor([&] { return grid->ActiveRow() == row && grid->ActiveCol() == keptCol; }))
            << "the cursor stays in the cell: " << grid->ActiveCol() << "," << grid->ActiveRow();
    }
    if (c.kept == Kept::NameThenSort) {
        // A click on the party's header sorts the lines while the server is
        // still away: the entry row stays last, keeping the name and the
        // cursor.
        const int activeCol = grid->ActiveCol();
        QHeaderView *header = grid->horizontalHeader();
        const int section = g.clientName - 1;
        const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                            header->height() / 2);
        ASSERT_TRUE(RealMouse::click(header->viewport(), middle));
        SettleEvents();
        ASSERT_TRUE(grid->horizontalHeader()->isSortIndicatorShown()) << "the lines were sorted";
        EXPECT_EQ(grid->MaxRows(), row) << "the entry row stays the last row";
        EXPECT_EQ(grid->GetText(keptCol, grid->MaxRows()), keptText) << "the kept name stays";
        EXPECT_EQ(grid->ActiveRow(), grid->MaxRows());
        EXPECT_EQ(grid->ActiveCol(), activeCol);
        row = grid->MaxRows();
    }
    resume();
}

TEST_P(KeptAcrossOutage, EveryLineIsStoredAsItsRowShowsIt)
{
    const Case &c = GetParam();
    const EntryGrid &g = *c.grid;
    SpreadGrid *grid = nullptr;
    int row = 0;
    keepText(grid, row);
    ASSERT_FALSE(HasFatalFailure());
    expectEveryRowShowsWhatIsStored(grid);

    switch (c.kept) {
    case Kept::NameInEntryRow:
    case Kept::NameThenSort:
        // The cursor went on to the product, as the user saw it; the product
        // typed there once the server is back is the row's next action: the
        // kept name is looked up first.
        ASSERT_TRUE(WaitFor([&] { return grid->ActiveRow() == row && grid->ActiveCol() == g.productName; }))
            << grid->ActiveCol() << "," << grid->ActiveRow();
        ASSERT_TRUE(typeEnter(u"Cut"_s));
        EXPECT_TRUE(WaitFor([&] { return stored(party, kCut) == 1; })) << "the line under the name the row shows";
        EXPECT_EQ(stored(first, kCut), 0) << "nothing under the line above";
        EXPECT_EQ(grid->GetText(g.clientCode, row).toInt(), party);
        EXPECT_EQ(grid->GetText(g.clientName, row), QString::fromUtf8(g.party));
        break;
    case Kept::NameOnStoredLine: {
        // A product typed into the entry row below: in the sales grid the
        // order above continues, under the customer that row shows and
        // stores; the other grids ask for the row's own party first.
        const int entry = grid->MaxRows();
        ASSERT_TRUE(placeCursor(grid, g.productName, entry));
        if (&g == &kSales) {
            ASSERT_TRUE(typeEnter(u"Cut"_s));
            EXPECT_TRUE(WaitFor([&] { return stored(first, kCut) == 1; }))
                << "under the customer the row above shows and stores";
        } else {
            msg.expect(u"MsgInfo"_s, g.partyKind == 1 ? u"상호명을 먼저 입력하세요."_s : u"고객명을 먼저 입력하세요."_s);
            ASSERT_TRUE(typeEnter(u"Cut"_s));
            EXPECT_EQ(msg.pending(), 0);
        }
        EXPECT_EQ(stored(party, kCut), 0) << "nothing under the name typed while the server was away";
        break;
    }
    case Kept::NameThenDeleteAbove: {
        // F4 on the line above, then the quantity of the row whose name was
        // typed: written on the line the row shows.
        ASSERT_TRUE(placeCursor(grid, g.quantity, row - 1));
        msg.expect(QString::fromUtf8(g.deleteRoutine), QString::fromUtf8(g.deleteQuestion), g.deleteAnswer);
        ASSERT_TRUE(RealKeys::click(Qt::Key_F4));
        SettleEvents();
        ASSERT_TRUE(WaitFor([&] { return stored(above, 0) == 0; })) << "the line above deleted";
        EXPECT_EQ(msg.pending(), 0);
        expectEveryRowShowsWhatIsStored(grid);
        row -= 1;
        ASSERT_TRUE(placeCursor(grid, g.quantity, row));
        ASSERT_TRUE(typeEnter(u"3"_s));
        const QString table = QString::fromUtf8(g.table);
        EXPECT_TRUE(WaitFor([&] {
            return recordtest::scalar(u"SELECT 수량 FROM "_s + table + u" WHERE 고객코드 = ?"_s, {first}).toDouble() == 3;
        })) << "the quantity on the line the row shows";
        EXPECT_EQ(grid->GetText(g.clientName, row), QString::fromUtf8(g.partyFirst));
        EXPECT_EQ(stored(party, 0), 0);
        break;
    }
    case Kept::ProductOnLine:
        // Esc in the cell, then another line saved: the line's product cell
        // stays as stored (none).
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        SettleEvents();
        EXPECT_EQ(grid->GetText(g.productName, row), QString());
        // Another line: in the sales grid a product continuing the order,
        // elsewhere a party of its own.
        if (&g == &kSales) {
            ASSERT_TRUE(placeCursor(grid, g.productName, grid->MaxRows()));
            ASSERT_TRUE(typeEnter(u"Cut"_s));
        } else {
            ASSERT_TRUE(placeCursor(grid, g.clientName, grid->MaxRows()));
            ASSERT_TRUE(typeEnter(QString::fromUtf8(g.partyFirst)));
        }
        EXPECT_TRUE(WaitFor([&] { return lines() == 2; })) << "another line saved";
        EXPECT_EQ(grid->GetText(g.productName, row), QString());
        EXPECT_EQ(stored(first, 0), &g == &kSales ? 1 : 2) << "the line still without a product";
        break;
    }
    expectEveryRowShowsWhatIsStored(grid);
    // The one notice, and the question or the refusal the path brings.
    const bool asked = c.kept == Kept::NameThenDeleteAbove || (c.kept == Kept::NameOnStoredLine && &g != &kSales);
    EXPECT_EQ(msg.boxes().size(), asked ? 2 : 1) << "nothing more than the one notice";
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
