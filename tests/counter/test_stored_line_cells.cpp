// Outside an open editor a stored line's cells show what is stored, in the
// sales grid, the reservation book and the purchase window alike. A cell of
// a stored line whose look-up could not read the records gets its stored
// text back at once, the cursor staying in it; then the paths on which a
// text the line does not have was read or moved by other rows - a product
// typed into the entry row below (the order continued from the row above),
// a line above deleted with F4 and the row's quantity changed, a sort by a
// column header, Esc and the save of another line - leave every line as
// stored and every row showing it. Only the entry row keeps a name it could
// not look up, and the customer panel shows the row it is on once that
// name is refused.

#include "tests/counter/CounterFixture.h"

#include "counter/CounterWindows.h"
#include "counter/ReserveColumns.h"
#include "engine/DbEngine.h"
#include "masterdata/MasterDataWindows.h"
#include "records/CPurchase.h"
#include "records/CReserve.h"
#include "records/writeunit/FailedReads.h"
#include "records/ProgramOptions.h"
#include "records/writeunit/ShownLine.h"
#include "screenkit/WindowContracts.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/MsgResponder.h"
#include "tests/testkit/UnreadablePicker.h"
#include "transactions/PurchaseColumns.h"
#include "transactions/TransactionWindows.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// One entry grid: where it is opened, its columns, its stored table and
// what F4 asks there.
struct EntryGrid {
    const char *menuItem;     // nullptr: the main window's sales grid
    const char *window;
    const char *table;
    const char *codeField;
    int code;
    int clientCode;
    int clientName;
    int productCode;
    int productName;
    int quantity;
    int partyKind;            // 0 customers, 1 suppliers
    const char *deleteRoutine;
    const char *deleteQuestion;
    int deleteAnswer;         // the answer that deletes the line
    int discount;             // the discount column, 0 for none
};

const EntryGrid kSales{nullptr, "FrmMain", "매출", "매출코드", SalesCol::SaleCode, SalesCol::ClientCode,
                       SalesCol::ClientName, SalesCol::ProductCode, SalesCol::ProductName, SalesCol::Quantity, 0,
                       "MsgYesNo", "정말로 삭제", vbYes, SalesCol::Discount};
// "아니오" deletes the reservation only, without a sale line.
const EntryGrid kReserve{"mnuBasic_Reserve", "frmReserve", "예약", "예약코드", ResCol::Code, ResCol::ClientCode,
                         ResCol::ClientName, ResCol::ProductCode, ResCol::ProductName, ResCol::Quantity, 0,
                         "MsgYesNoCancel", "선택된 예약 자료를 삭제", vbNo, 0};
const EntryGrid kPurchase{"mnuBasic_Purchase", "frmPurchase", "매입", "매입코드", PurchaseCol::Code,
                          PurchaseCol::ClientCode, PurchaseCol::ClientName, PurchaseCol::ProductCode,
                          PurchaseCol::ProductName, PurchaseCol::Quantity, 1,
                          "MsgYesNo", "선택된 매입자료를 정말로 삭제 하시겠습니까?", vbYes, PurchaseCol::Discount};

// What is done after the failed look-up.
enum class Path {
    EntryRowBelow,   // a product typed into the entry row below the line
    DeleteAbove,     // F4 on the line above, then the line's quantity
    SortByHeader,    // a click on the name column's header, then the quantity
    ProductThenEsc,  // a product on a line without one; Esc; another line saved
};

struct Case {
    const char *label;
    const EntryGrid *grid;
    Path path;
};

const Case kCases[] = {
    {"SalesEntryRowBelow", &kSales, Path::EntryRowBelow},
    {"SalesDeleteAbove", &kSales, Path::DeleteAbove},
    {"SalesSortByHeader", &kSales, Path::SortByHeader},
    {"SalesProductThenEsc", &kSales, Path::ProductThenEsc},
    {"ReserveEntryRowBelow", &kReserve, Path::EntryRowBelow},
    {"ReserveDeleteAbove", &kReserve, Path::DeleteAbove},
    {"ReserveSortByHeader", &kReserve, Path::SortByHeader},
    {"ReserveProductThenEsc", &kReserve, Path::ProductThenEsc},
    {"PurchaseDeleteAbove", &kPurchase, Path::DeleteAbove},
    {"PurchaseSortByHeader", &kPurchase, Path::SortByHeader},
    {"PurchaseProductThenEsc", &kPurchase, Path::ProductThenEsc},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

class StoredLineCells : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        RegisterMasterDataWindows();
        RegisterCounterWindows();
        RegisterTransactionWindows();
    }
    void TearDown() override
    {
        g_lDefaultCursor = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != main.data() && w->isVisible() && !qobject_cast<QDialog *>(w))
                w->close();
        CounterTest::TearDown();
    }

    // The grid's window opened as the user opens it.
    SpreadGrid *openGrid(const EntryGrid &g)
    {
        open();
        if (!g.menuItem)
            return list();
        QAction *item = main->menuItem(QString::fromUtf8(g.menuItem));
        if (!item)
            return nullptr;
        item->trigger();
        QWidget *window = nullptr;
        WaitFor([&] {
            for (QWidget *w : QApplication::allWidgets())
                if (w->objectName() == QString::fromUtf8(g.window) && w->isVisible())
                    window = w;
            return window != nullptr;
        });
        if (!window)
            return nullptr;
        QApplication::setActiveWindow(window->window());
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        if (grid)
            WaitFor([grid] { return grid->MaxRows() >= 1; });
        SettleEvents();
        return grid;
    }

    // Two parties of the grid's kind: the first one's lines, and another.
    struct Parties {
        int mine = 0;
        int other = 0;
        QString mineName;
        QString otherName;
    };
    Parties twoParties(const EntryGrid &g) const
    {
        if (g.partyKind == 0)
            return {kim, park, u"김민지"_s, u"박서연"_s};
        return {recordtest::insertParty(u"한빛상사"_s, 1), recordtest::insertParty(u"대한상사"_s, 1), u"한빛상사"_s,
                u"대한상사"_s};
    }

    // A line of the day for a party, with no product; its code.
    int addLine(const EntryGrid &g, int party, const QString &time)
    {
        int code = 0;
        if (&g == &kSales)
            code = line(u"2026-03-15"_s, time, party, 0, 0, 0, 0, 0);
        else if (&g == &kReserve)
            EXPECT_TRUE(CReserve::AddReserve(party, u"2026-03-15"_s, time, code));
        else
            EXPECT_TRUE(CPurchase::AddPurchase(party, u"2026-03-15"_s, code));
        return code;
    }
    // A line of the day for a party: one 커트 at 30,000; its code.
    int addPricedLine(const EntryGrid &g, int party, const QString &time)
    {
        if (&g == &kSales)
            return line(u"2026-03-15"_s, time, party, 30000, 1, 0, 0, 1);
        const int code = addLine(g, party, time);
        if (&g == &kReserve) {
            EXPECT_TRUE(CReserve::EditReserveProduct(code, 1, true, 30000));
        } else {
            QVariant product = 1, quantity = 1, price = 30000;
            Money total;
            EXPECT_TRUE(CPurchase::EditCol(code, u"상품코드"_s, product) && CPurchase::EditCol(code, u"수량"_s, quantity)
                        && CPurchase::EditCol(code, u"단가"_s, price)
                        && CPurchase::EditAmount(code, 1, 30000, total));
        }
        return code;
    }

    QVariant storedOf(const EntryGrid &g, const QString &field, int code) const
    {
        return recordtest::scalar(u"SELECT "_s + field + u" FROM "_s + QString::fromUtf8(g.table) + u" WHERE "_s
                                      + QString::fromUtf8(g.codeField) + u" = ?"_s,
                                  {code});
    }
    int linesOf(const EntryGrid &g, int party, int product) const
    {
        return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(g.table)
                                      + u" WHERE 고객코드 = ? AND 상품코드 = ?"_s,
                                  {party, product})
            .toInt();
    }

    // Every row with a line shows that line's party and product as stored.
    void expectEveryRowShowsWhatIsStored(const EntryGrid &g, SpreadGrid *grid) const
    {
        for (int row = 1; row < grid->MaxRows(); ++row) {
            const int code = grid->GetText(g.code, row).toInt();
            if (code <= 0)
                continue;   // a "[소 계]" row
            SCOPED_TRACE(row);
            const int party = storedOf(g, u"고객코드"_s, code).toInt();
            const int product = storedOf(g, u"상품코드"_s, code).toInt();
            EXPECT_EQ(grid->GetText(g.clientCode, row).toInt(), party);
            EXPECT_EQ(grid->GetText(g.clientName, row),
                      recordtest::scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {party}).toString());
            EXPECT_EQ(grid->GetText(g.productCode, row).toInt(), product);
            EXPECT_EQ(grid->GetText(g.productName, row),
                      product == 0
                          ? QString()
                          : recordtest::scalar(u"SELECT 상품명 FROM 상품 WHERE 상품코드 = ?"_s, {product}).toString());
        }
    }

    // The row of a line, 0 when it is not listed.
    static int rowOf(const EntryGrid &g, SpreadGrid *grid, int code)
    {
        for (int row = 1; row <= grid->MaxRows(); ++row)
            if (grid->GetText(g.code, row).toInt() == code)
                return row;
        return 0;
    }

    static void press(SpreadGrid *grid, Qt::Key k)
    {
        QWidget *w = FocusAfterQueue();
        QTest::keyClick(w ? w : grid, k);
        SettleEvents();
    }
};

} // namespace

class StoredLineAfterAFailedRead : public StoredLineCells, public ::testing::WithParamInterface<Case>
{
};

TEST_P(StoredLineAfterAFailedRead, EveryRowShowsWhatIsStored)
{
    const Case &c = GetParam();
    const EntryGrid &g = *c.grid;
    MsgResponder boxes;
    // The line's party, the party of the line above, the party typed.
    int mine = kim, above = lee, typed = park;
    QString mineName = u"김민지"_s, aboveName = u"이수진"_s, typedName = u"박서연"_s;
    if (g.partyKind == 1) {
        mineName = u"한빛상사"_s;
        aboveName = u"누리유통"_s;
        typedName = u"대한상사"_s;
        mine = recordtest::insertParty(mineName, 1);
        above = recordtest::insertParty(aboveName, 1);
        typed = recordtest::insertParty(typedName, 1);
    }
    // Two lines of the day without a product, as the entry row makes them:
    // the line above, then the line.
    const int aboveLine = addLine(g, above, u"09:00"_s);
    const int line = addLine(g, mine, u"09:10"_s);
    SpreadGrid *grid = openGrid(g);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->MaxRows(), 3) << "two lines and the entry row";
    ASSERT_EQ(grid->GetText(g.code, 1).toInt(), aboveLine);
    ASSERT_EQ(grid->GetText(g.code, 2).toInt(), line);
    ASSERT_EQ(grid->GetText(g.clientName, 2), mineName);
    ASSERT_EQ(boxes.boxes().size(), 0);

    // The look-up cannot read: the cell shows what is stored at once, and
    // the cursor stays in it.
    const bool product = c.path == Path::ProductThenEsc;
    const int col = product ? g.productName : g.clientName;
    SetPickerFactory(product ? PickerKind::Product : PickerKind::Client,
                     [](QWidget *parent) -> QDialog * { return new UnreadablePicker(parent); });
    TypeIntoCell(grid, col, 2, product ? u"파마"_s : typedName);
    RegisterMasterDataWindows();
    EXPECT_EQ(grid->GetText(g.clientName, 2), mineName) << "the stored name back";
    EXPECT_EQ(grid->GetText(g.clientCode, 2).toInt(), mine);
    EXPECT_EQ(grid->GetText(g.productName, 2), QString()) << "no product the line does not have";
    EXPECT_EQ(grid->ActiveCol(), col);
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(storedOf(g, u"고객코드"_s, line).toInt(), mine);
    EXPECT_EQ(storedOf(g, u"상품코드"_s, line).toInt(), 0);
    expectEveryRowShowsWhatIsStored(g, grid);

    switch (c.path) {
    case Path::EntryRowBelow: {
        const int entry = grid->MaxRows();
        if (&g == &kSales) {
            // The order above continues: its stored customer, the one the
            // row above shows.
            TypeIntoCell(grid, g.productName, entry, u"커트"_s);
            EXPECT_EQ(linesOf(g, mine, 1), 1) << "under the customer the row above shows and stores";
            EXPECT_EQ(linesOf(g, typed, 1), 0);
            EXPECT_EQ(grid->GetText(g.clientName, entry), mineName);
        } else {
            // A reservation starts with its own customer.
            boxes.expect(u"MsgInfo"_s, u"고객명을 먼저 입력하세요."_s);
            TypeIntoCell(grid, g.productName, entry, u"커트"_s);
            EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 예약 WHERE 상품코드 = 1"_s).toInt(), 0);
        }
        break;
    }
    case Path::DeleteAbove:
    case Path::SortByHeader:
        if (c.path == Path::DeleteAbove) {
            grid->SetActiveCell(g.quantity, 1);
            grid->setFocus();
            SettleEvents();
            boxes.expect(QString::fromUtf8(g.deleteRoutine), QString::fromUtf8(g.deleteQuestion), g.deleteAnswer);
            press(grid, Qt::Key_F4);
            ASSERT_EQ(boxes.pending(), 0);
            ASSERT_TRUE(storedOf(g, QString::fromUtf8(g.codeField), aboveLine).isNull()) << "the line above deleted";
        } else {
            QHeaderView *header = grid->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(g.clientName - 1) + 5, header->height() / 2));
            SettleEvents();
        }
        expectEveryRowShowsWhatIsStored(g, grid);
        {
            const int row = rowOf(g, grid, line);
            ASSERT_GT(row, 0);
            TypeIntoCell(grid, g.quantity, row, u"3"_s);
            EXPECT_DOUBLE_EQ(storedOf(g, u"수량"_s, line).toDouble(), 3) << "the line the row shows";
            EXPECT_EQ(storedOf(g, u"고객코드"_s, line).toInt(), mine);
            EXPECT_EQ(grid->GetText(g.clientName, row), mineName);
        }
        EXPECT_EQ(linesOf(g, typed, 0), 0);
        break;
    case Path::ProductThenEsc:
        press(grid, Qt::Key_Escape);
        EXPECT_EQ(grid->GetText(g.productName, 2), QString());
        TypeIntoCell(grid, g.quantity, 1, u"2"_s);
        EXPECT_DOUBLE_EQ(storedOf(g, u"수량"_s, aboveLine).toDouble(), 2);
        EXPECT_EQ(grid->GetText(g.productName, 2), QString()) << "after another line was saved";
        EXPECT_EQ(storedOf(g, u"상품코드"_s, line).toInt(), 0);
        break;
    }
    expectEveryRowShowsWhatIsStored(g, grid);
    EXPECT_EQ(boxes.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Grids, StoredLineAfterAFailedRead, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.label); });

// The entry row keeps a name it could not look up; once the records can be
// read again and the name matches several customers, the picker closed
// without a choice refuses it: the panel shows nobody while the row holds
// the name, and once the refusal has emptied the name cell, the customer
// the row then stands for - the line above's, whom a product typed there
// now is sold to.
TEST_F(StoredLineCells, ARefusedKeptNameLeavesThePanelShowingTheRowItIsOn)
{
    MsgResponder boxes;
    // The cursor goes to a new line's customer first.
    g_lDefaultCursor = 1;
    recordtest::insertParty(u"김민수"_s);
    line(u"2026-03-15"_s, u"09:00"_s, kim, 0, 0, 0, 0, 0);
    SpreadGrid *grid = openGrid(kSales);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->MaxRows(), 2);
    // Up to the line, then down to the entry row: the panel shows the
    // line's customer until the entry row has one.
    grid->setFocus();
    SettleEvents();
    press(grid, Qt::Key_Up);
    ASSERT_EQ(grid->ActiveRow(), 1);
    press(grid, Qt::Key_Down);
    ASSERT_EQ(grid->ActiveRow(), 2);
    ASSERT_EQ(grid->ActiveCol(), SalesCol::ClientName);
    auto *name = main->findChild<QLabel *>(u"pnlName0"_s);
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->text(), u"김민지"_s);

    SetPickerFactory(PickerKind::Client, [](QWidget *parent) -> QDialog * { return new UnreadablePicker(parent); });
    TypeIntoCell(grid, SalesCol::ClientName, 2, u"김민"_s);
    RegisterMasterDataWindows();
    EXPECT_EQ(grid->GetText(SalesCol::ClientName, 2), u"김민"_s) << "the entry row keeps what was typed";
    EXPECT_EQ(name->text(), QString()) << "a row holding a name of its own stands for nobody else";
    EXPECT_EQ(main->findChild<QLineEdit *>(u"txtClientID"_s)->text(), QString());

    OnNextModal([](QWidget *picker) { static_cast<QDialog *>(picker)->reject(); });
    boxes.expect(u"MsgInfo"_s, u"고객명을 먼저 입력하세요."_s);
    TypeIntoCell(grid, SalesCol::ProductName, 2, u"커트"_s);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(linesOf(kSales, kim, 1), 0) << "nothing under the line above";
    EXPECT_EQ(grid->MaxRows(), 2);
    EXPECT_EQ(grid->ActiveCol(), SalesCol::ClientName);
    EXPECT_EQ(grid->ActiveRow(), 2);
    ASSERT_EQ(grid->GetText(SalesCol::ClientName, 2), QString()) << "the name refused";
    EXPECT_EQ(name->text(), u"김민지"_s) << "the customer a product typed there now takes";
    EXPECT_EQ(main->findChild<QLineEdit *>(u"txtClientID"_s)->text().toInt(), kim);
    g_lDefaultCursor = 0;
}

// A refused or rolled-back action leaves the grid as it was before it,
// whatever the list meets afterwards. The line is inserted and the unit then
// fails - a write after the insert refused (the product typed into the
// sales entry row, whose quantity, price and points follow), or the unit's
// commit refused (a full disk, a server lost) - with the list readable,
// unreadable at that moment, or a word in the party filter box that
// matches nobody: one box, every row as it was (no code of a line that is
// not stored, no row added), and afterwards the next party's line and an
// edit of every row land on the line of the party the row shows.
namespace {

enum class Failure {
    FollowUp,   // an update of the line after its insert is refused
    Commit,     // the unit's commit is refused
};

enum class ListAfter {
    Readable,
    Unreadable,          // the list cannot be read while the box is up
    FilterWordOfNobody,  // the party box holds a word that names no record
};

struct RefusalCase {
    const char *label;
    const EntryGrid *grid;
    Failure failure;
    ListAfter list;
};

const RefusalCase kRefusals[] = {
    {"SalesFollowUp", &kSales, Failure::FollowUp, ListAfter::Readable},
    {"SalesFollowUpListUnreadable", &kSales, Failure::FollowUp, ListAfter::Unreadable},
    {"SalesFollowUpFilterWord", &kSales, Failure::FollowUp, ListAfter::FilterWordOfNobody},
    {"SalesCommit", &kSales, Failure::Commit, ListAfter::Readable},
    {"SalesCommitListUnreadable", &kSales, Failure::Commit, ListAfter::Unreadable},
    {"SalesCommitFilterWord", &kSales, Failure::Commit, ListAfter::FilterWordOfNobody},
    {"PurchaseCommit", &kPurchase, Failure::Commit, ListAfter::Readable},
    {"PurchaseCommitListUnreadable", &kPurchase, Failure::Commit, ListAfter::Unreadable},
    {"PurchaseCommitFilterWord", &kPurchase, Failure::Commit, ListAfter::FilterWordOfNobody},
    {"ReserveCommit", &kReserve, Failure::Commit, ListAfter::Readable},
    {"ReserveCommitListUnreadable", &kReserve, Failure::Commit, ListAfter::Unreadable},
    {"ReserveCommitFilterWord", &kReserve, Failure::Commit, ListAfter::FilterWordOfNobody},
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.label;
}

std::string BoxList(const MsgResponder &boxes)
{
    QStringList told;
    for (const MsgBoxCall &box : boxes.boxes())
        told << box.routine + u' ' + box.text;
    return told.join(u" | "_s).toStdString();
}

// Every cell of every row.
QList<QStringList> GridCells(SpreadGrid *grid)
{
    QList<QStringList> rows;
    for (int row = 1; row <= grid->MaxRows(); ++row) {
        QStringList cells;
        for (int col = 1; col <= grid->MaxCols(); ++col)
            cells << grid->GetText(col, row);
        rows << cells;
    }
    return rows;
}

// A unit that inserts into the table is refused at its commit, as a full
// disk or a server lost before the commit refuses it: the insert itself
// goes through.
void RefuseCommitsAfterInsertsInto(const QString &table)
{
    if (DbEngine::isServer(g_cnMain)) {
        recordtest::exec(u"CREATE FUNCTION refuse_at_commit() RETURNS trigger LANGUAGE plpgsql AS "
                         u"$$BEGIN RAISE EXCEPTION 'refused at commit'; END$$"_s);
        recordtest::exec(u"CREATE CONSTRAINT TRIGGER refuse_commit AFTER INSERT ON "_s + table
                         + u" DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_at_commit()"_s);
        return;
    }
    // A relation checked at the commit, broken by every insert.
    recordtest::exec(u"CREATE TEMP TABLE commit_parent (code INTEGER PRIMARY KEY)"_s);
    recordtest::exec(u"CREATE TEMP TABLE commit_child (code INTEGER REFERENCES commit_parent (code) "
                     u"DEFERRABLE INITIALLY DEFERRED)"_s);
    recordtest::exec(u"CREATE TEMP TRIGGER refuse_commit AFTER INSERT ON "_s + table
                     + u" BEGIN INSERT INTO commit_child VALUES (1); END"_s);
}

void AllowCommits(const QString &table)
{
    if (DbEngine::isServer(g_cnMain)) {
        recordtest::exec(u"DROP TRIGGER refuse_commit ON "_s + table);
        return;
    }
    recordtest::exec(u"DROP TRIGGER refuse_commit"_s);
}

} // namespace

class RefusedAction : public StoredLineCells, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RefusedAction, LeavesTheGridAsItWasAndOneBox)
{
    const RefusalCase &c = GetParam();
    const EntryGrid &g = *c.grid;
    const QString table = QString::fromUtf8(g.table);
    MsgResponder boxes;
    boxes.setLenient(true);
    // The party of the line above and of the action; the next party.
    const auto [mine, next, mineName, nextName] = twoParties(g);
    const int firstLine = addLine(g, mine, u"09:00"_s);
    SpreadGrid *grid = openGrid(g);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->MaxRows(), 2) << "the line and the entry row";
    ASSERT_EQ(grid->GetText(g.code, 1).toInt(), firstLine);
    ASSERT_EQ(boxes.boxes().size(), 0);
    const int entry = grid->MaxRows();
    const QList<QStringList> before = GridCells(grid);
    const int linesBefore = recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();

    if (c.failure == Failure::FollowUp) {
        ASSERT_TRUE(recordtest::exec(u"CREATE TEMP TRIGGER refuse_line BEFORE UPDATE ON "_s + table
                                     + u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    } else {
        RefuseCommitsAfterInsertsInto(table);
    }
    bool unreadable = false;
    if (c.list == ListAfter::Unreadable) {
        // The list cannot be read from the moment the failure is told.
        boxes.setWhileShown([&unreadable](const MsgBoxCall &) {
            if (!unreadable)
                unreadable = recordtest::exec(u"CREATE TEMP TABLE 상품 (없음 INTEGER)"_s);
        });
    }
    QComboBox *filter = grid->window()->findChild<QComboBox *>(u"cmbClient"_s);
    ASSERT_NE(filter, nullptr);
    if (c.list == ListAfter::FilterWordOfNobody)
        filter->setEditText(u"없는이름"_s);

    // The product continues the order of the line above; a party starts a
    // line of its own.
    if (c.failure == Failure::FollowUp)
        TypeIntoCell(grid, g.productName, entry, u"커트"_s);
    else
        TypeIntoCell(grid, g.clientName, entry, mineName);

    EXPECT_EQ(boxes.boxes().size(), 1) << "one failed action, one box: " << BoxList(boxes);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(), linesBefore) << "nothing stored";
    EXPECT_EQ(GridCells(grid), before) << "the grid as it was";
    EXPECT_EQ(grid->ActiveRow(), entry);

    boxes.setWhileShown({});
    if (unreadable) {
        ASSERT_TRUE(recordtest::exec(u"DROP TABLE 상품"_s));
    }
    ASSERT_GT(recordtest::scalar(u"SELECT COUNT(*) FROM 상품"_s).toInt(), 0) << "the products are read again";
    if (c.failure == Failure::FollowUp) {
        ASSERT_TRUE(recordtest::exec(u"DROP TRIGGER refuse_line"_s));
    } else {
        AllowCommits(table);
    }

    // The next party's line.
    TypeIntoCell(grid, g.clientName, grid->MaxRows(), nextName);
    ASSERT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(), linesBefore + 1);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE 고객코드 = ?"_s, {next}).toInt(), 1);
    expectEveryRowShowsWhatIsStored(g, grid);

    // An edit of every row with a line lands on the line of the party the
    // row shows.
    for (int row = 1; row < grid->MaxRows(); ++row) {
        const int code = grid->GetText(g.code, row).toInt();
        if (code <= 0)
            continue;
        SCOPED_TRACE(row);
        const QString shown = grid->GetText(g.clientName, row);
        TypeIntoCell(grid, g.quantity, row, QString::number(row + 1));
        EXPECT_DOUBLE_EQ(storedOf(g, u"수량"_s, code).toDouble(), row + 1);
        EXPECT_EQ(recordtest::scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s,
                                     {storedOf(g, u"고객코드"_s, code)})
                      .toString(),
                  shown);
    }
    expectEveryRowShowsWhatIsStored(g, grid);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE 고객코드 = ?"_s, {mine}).toInt(), 1);
    EXPECT_EQ(boxes.boxes().size(), 1) << "nothing more was told";
}

INSTANTIATE_TEST_SUITE_P(Grids, RefusedAction, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.label); });

// A row older than its line never writes. The list is loaded; another
// workstation then gives the row's line to another party or product,
// changes its quantity, or deletes it - before the user acts on the row, or
// while the action's question is up - or gives the order's next line, which
// a time typed on the row goes on to, to another party. A quantity, a
// discount or a time typed on the row, F4 (a delete, or a reservation
// turned into a sale), F6 (the receipt or payment dialog) and F8 (the
// customer dialog) write nothing and open nothing then: one box says why,
// the rows show the lines as they are stored now, or are gone, and a cell
// typed into keeps the cursor.
namespace {

enum class RowAction { Quantity, Discount, Time, Delete, Convert, PartyDialog, ClientEdit };
enum class Elsewhere {
    OtherParty,
    Deleted,
    OtherProduct,       // the line's product (커트 -> 파마)
    OtherQuantity,      // 5 x 30,000 instead of 1
    NextLineOtherParty, // the order's next line given to another party
};
enum class When { BeforeTheAction, WhileAsked };

struct OlderRowCase {
    const char *label;
    const EntryGrid *grid;
    RowAction action;
    Elsewhere elsewhere;
    When when;
};

const OlderRowCase kOlderRows[] = {
    {"SalesQuantityOtherCustomer", &kSales, RowAction::Quantity, Elsewhere::OtherParty, When::BeforeTheAction},
    {"SalesQuantityDeleted", &kSales, RowAction::Quantity, Elsewhere::Deleted, When::BeforeTheAction},
    {"SalesDiscountOtherQuantity", &kSales, RowAction::Discount, Elsewhere::OtherQuantity, When::BeforeTheAction},
    {"SalesQuantityOtherProduct", &kSales, RowAction::Quantity, Elsewhere::OtherProduct, When::BeforeTheAction},
    {"SalesTimeNextLineOtherCustomer", &kSales, RowAction::Time, Elsewhere::NextLineOtherParty,
     When::BeforeTheAction},
    {"SalesDeleteOtherCustomer", &kSales, RowAction::Delete, Elsewhere::OtherParty, When::BeforeTheAction},
    {"SalesDeleteOtherCustomerWhileAsked", &kSales, RowAction::Delete, Elsewhere::OtherParty, When::WhileAsked},
    {"SalesDeleteDeletedWhileAsked", &kSales, RowAction::Delete, Elsewhere::Deleted, When::WhileAsked},
    {"SalesDeleteOtherProduct", &kSales, RowAction::Delete, Elsewhere::OtherProduct, When::BeforeTheAction},
    {"SalesDeleteOtherProductWhileAsked", &kSales, RowAction::Delete, Elsewhere::OtherProduct, When::WhileAsked},
    {"SalesDeleteOtherQuantityWhileAsked", &kSales, RowAction::Delete, Elsewhere::OtherQuantity, When::WhileAsked},
    {"SalesReceiptOtherCustomer", &kSales, RowAction::PartyDialog, Elsewhere::OtherParty, When::BeforeTheAction},
    {"SalesReceiptDeleted", &kSales, RowAction::PartyDialog, Elsewhere::Deleted, When::BeforeTheAction},
    {"SalesClientEditOtherCustomer", &kSales, RowAction::ClientEdit, Elsewhere::OtherParty, When::BeforeTheAction},
    {"ReserveQuantityOtherCustomer", &kReserve, RowAction::Quantity, Elsewhere::OtherParty, When::BeforeTheAction},
    {"ReserveQuantityDeleted", &kReserve, RowAction::Quantity, Elsewhere::Deleted, When::BeforeTheAction},
    {"ReserveDeleteOtherCustomer", &kReserve, RowAction::Delete, Elsewhere::OtherParty, When::BeforeTheAction},
    {"ReserveDeleteOtherQuantityWhileAsked", &kReserve, RowAction::Delete, Elsewhere::OtherQuantity,
     When::WhileAsked},
    {"ReserveConvertOtherCustomerWhileAsked", &kReserve, RowAction::Convert, Elsewhere::OtherParty,
     When::WhileAsked},
    {"ReserveConvertDeletedWhileAsked", &kReserve, RowAction::Convert, Elsewhere::Deleted, When::WhileAsked},
    {"PurchaseQuantityOtherSupplier", &kPurchase, RowAction::Quantity, Elsewhere::OtherParty,
     When::BeforeTheAction},
    {"PurchaseQuantityDeleted", &kPurchase, RowAction::Quantity, Elsewhere::Deleted, When::BeforeTheAction},
    {"PurchaseDiscountOtherQuantity", &kPurchase, RowAction::Discount, Elsewhere::OtherQuantity,
     When::BeforeTheAction},
    {"PurchaseDeleteOtherSupplierWhileAsked", &kPurchase, RowAction::Delete, Elsewhere::OtherParty,
     When::WhileAsked},
    {"PurchaseDeleteOtherProduct", &kPurchase, RowAction::Delete, Elsewhere::OtherProduct, When::BeforeTheAction},
    {"PurchasePaymentOtherSupplier", &kPurchase, RowAction::PartyDialog, Elsewhere::OtherParty,
     When::BeforeTheAction},
};

void PrintTo(const OlderRowCase &c, std::ostream *os)
{
    *os << c.label;
}

} // namespace

class RowOlderThanItsLine : public StoredLineCells, public ::testing::WithParamInterface<OlderRowCase>
{
};

TEST_P(RowOlderThanItsLine, WritesNothingAndShowsTheLineAsStored)
{
    const OlderRowCase &c = GetParam();
    const EntryGrid &g = *c.grid;
    const QString table = QString::fromUtf8(g.table);
    const QString key = QString::fromUtf8(g.codeField);
    MsgResponder boxes;
    const auto [mine, theirs, mineName, theirName] = twoParties(g);
    // A line of one 커트 at 30,000 where the case changes its figures or
    // product; the order's next line, five minutes later, where the case
    // changes that one.
    const bool priced = c.elsewhere == Elsewhere::OtherProduct || c.elsewhere == Elsewhere::OtherQuantity;
    const bool nextLine = c.elsewhere == Elsewhere::NextLineOtherParty;
    const int code = priced ? addPricedLine(g, mine, u"09:00"_s) : addLine(g, mine, u"09:00"_s);
    const int next = nextLine ? addLine(g, mine, u"09:05"_s) : 0;
    // The line the other workstation changes.
    const int changed = nextLine ? next : code;
    SpreadGrid *grid = openGrid(g);
    ASSERT_NE(grid, nullptr);
    // An order of two lines has its "[소 계]" row.
    ASSERT_EQ(grid->MaxRows(), nextLine ? 4 : 2) << "the lines and the entry row";
    ASSERT_EQ(grid->GetText(g.code, 1).toInt(), code);
    ASSERT_EQ(grid->GetText(g.clientName, 1), mineName);
    ASSERT_EQ(boxes.boxes().size(), 0);

    // What another workstation does, and what is stored once it has.
    const bool deleted = c.elsewhere == Elsewhere::Deleted;
    QSqlDatabase other = otherWorkstation();
    const QStringList tables = {u"매출"_s, u"매입"_s, u"예약"_s, u"고객"_s, u"상품"_s, u"수금"_s, u"지불"_s};
    const QString where = u" WHERE "_s + key + u" = ?"_s;
    QString stored;
    const auto elsewhere = [&] {
        switch (c.elsewhere) {
        case Elsewhere::Deleted:
            ledgertest::Exec(other, u"DELETE FROM "_s + table + where, {code});
            break;
        case Elsewhere::OtherParty:
        case Elsewhere::NextLineOtherParty:
            ledgertest::Exec(other, u"UPDATE "_s + table + u" SET 고객코드 = ?"_s + where, {theirs, changed});
            break;
        case Elsewhere::OtherProduct:
            ledgertest::Exec(other, u"UPDATE "_s + table + u" SET 상품코드 = 2"_s + where, {code});
            break;
        case Elsewhere::OtherQuantity:
            ledgertest::Exec(other, u"UPDATE "_s + table + u" SET 수량 = 5, 합계금액 = ?"_s + where,
                             {Money::fromWon(150000).toVariant(), code});
            break;
        }
        stored = ledgertest::AllRows(tables);
    };
    if (c.when == When::BeforeTheAction) {
        elsewhere();
    } else {
        const QString question = c.action == RowAction::Convert ? u"MsgYesNoCancel"_s
                                                                 : QString::fromUtf8(g.deleteRoutine);
        boxes.expect(question, QString::fromUtf8(g.deleteQuestion),
                     c.action == RowAction::Convert ? int(vbYes) : g.deleteAnswer);
        boxes.setWhileShown([&, question](const MsgBoxCall &call) {
            if (stored.isEmpty() && call.routine == question)
                elsewhere();
        });
    }
    boxes.expect(u"MsgWarn"_s, deleted ? key + u'[' + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s
                                       : ShownLineScope::ChangedText());

    // The cell typed into, for an action typed on the row.
    int typedCol = 0;
    switch (c.action) {
    case RowAction::Quantity:
        typedCol = g.quantity;
        TypeIntoCell(grid, g.quantity, 1, u"2"_s);
        break;
    case RowAction::Discount:
        typedCol = g.discount;
        TypeIntoCell(grid, g.discount, 1, u"1000"_s);
        break;
    case RowAction::Time:
        typedCol = SalesCol::SaleTime;
        TypeIntoCell(grid, SalesCol::SaleTime, 1, u"10:00"_s);
        break;
    case RowAction::Delete:
    case RowAction::Convert:
    case RowAction::PartyDialog:
    case RowAction::ClientEdit:
        // Up from the entry row to the line, as the user goes there.
        grid->setFocus();
        SettleEvents();
        press(grid, Qt::Key_Up);
        ASSERT_EQ(grid->ActiveRow(), nextLine ? 3 : 1);
        press(grid, c.action == RowAction::PartyDialog  ? Qt::Key_F6
                    : c.action == RowAction::ClientEdit ? Qt::Key_F8
                                                        : Qt::Key_F4);
        break;
    }
    boxes.setWhileShown({});

    EXPECT_EQ(boxes.pending(), 0) << BoxList(boxes);
    EXPECT_EQ(boxes.boxes().size(), c.when == When::WhileAsked ? 2 : 1) << "told once: " << BoxList(boxes);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(ledgertest::AllRows(tables), stored) << "nothing written";
    if (deleted) {
        EXPECT_EQ(rowOf(g, grid, code), 0) << "the row of a deleted line goes";
        EXPECT_EQ(grid->MaxRows(), 1) << "the entry row alone";
    } else {
        // The row of the line changed shows it as stored now.
        const int row = rowOf(g, grid, changed);
        ASSERT_GT(row, 0);
        const int party = storedOf(g, u"고객코드"_s, changed).toInt();
        EXPECT_EQ(party, c.elsewhere == Elsewhere::OtherParty || nextLine ? theirs : mine);
        EXPECT_EQ(grid->GetText(g.clientName, row), party == theirs ? theirName : mineName) << "the line as stored now";
        EXPECT_EQ(grid->GetText(g.clientCode, row).toInt(), party);
        EXPECT_EQ(grid->GetText(g.productCode, row).toInt(), storedOf(g, u"상품코드"_s, changed).toInt());
        EXPECT_EQ(grid->GetText(g.quantity, row).toDouble(), storedOf(g, u"수량"_s, changed).toDouble());
    }
    if (typedCol > 0 && !deleted) {
        // The cell refused keeps the cursor, showing what is stored.
        const int row = rowOf(g, grid, code);
        EXPECT_EQ(grid->ActiveRow(), row);
        EXPECT_EQ(grid->ActiveCol(), typedCol);
        const QVariant value = storedOf(g, grid->ColID(typedCol), code);
        if (c.action == RowAction::Time) {
            EXPECT_EQ(grid->GetText(typedCol, row), value.toString());
            EXPECT_EQ(grid->GetText(SalesCol::SaleTime, rowOf(g, grid, next)), u"09:05"_s);
        } else if (c.action == RowAction::Discount) {
            EXPECT_DOUBLE_EQ(grid->GetFloat(typedCol, row), Money::fromVariant(value).toDouble());
        } else {
            EXPECT_DOUBLE_EQ(grid->GetFloat(typedCol, row), value.toDouble());
        }
    }
    expectEveryRowShowsWhatIsStored(g, grid);

    // The row as it stands now takes the quantity.
    if (!deleted) {
        TypeIntoCell(grid, g.quantity, rowOf(g, grid, code), u"3"_s);
        EXPECT_DOUBLE_EQ(storedOf(g, u"수량"_s, code).toDouble(), 3);
        EXPECT_EQ(storedOf(g, u"고객코드"_s, code).toInt(), c.elsewhere == Elsewhere::OtherParty ? theirs : mine);
        EXPECT_EQ(boxes.boxes().size(), c.when == When::WhileAsked ? 2 : 1) << "nothing more told";
        if (priced) {
            // Its amount is made of what is stored: 3 at 30,000.
            EXPECT_EQ(Money::fromVariant(storedOf(g, u"합계금액"_s, code)), Money::fromWon(90000));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, RowOlderThanItsLine, ::testing::ValuesIn(kOlderRows),
                         [](const ::testing::TestParamInfo<OlderRowCase> &info) {
                             return std::string(info.param.label);
                         });

// The cell typed into is compared with its line as stored, whatever column
// it shows: a date, a time, a memo, points, the person, the category or the
// tick changed at another workstation since the list was loaded is not
// overwritten unseen.
// The cell's edit writes nothing, says so once in the words of a row older
// than its line, and the cell keeps the cursor, showing what is stored.
namespace {

enum class CellInput { Typed, ComboItem, Tick };

struct TypedCellCase {
    const char *label;
    const EntryGrid *grid;
    int col;
    const char16_t *field;      // the line's column behind the cell
    const char16_t *theirs;     // what the other workstation stored there
    CellInput input;
    const char16_t *typed;      // for a typed cell
    const char16_t *landed;     // stored by the same input made again on the row as it is now
};

const TypedCellCase kTypedCells[] = {
    {"SalesMemo", &kSales, SalesCol::Memo, u"메모", u"theirs", CellInput::Typed, u"mine", u"mine"},
    {"SalesPoints", &kSales, SalesCol::Point, u"포인트", u"7", CellInput::Typed, u"9", u"9"},
    {"SalesPerson", &kSales, SalesCol::EmployeName, u"담당자", u"2", CellInput::Typed, u"Hong", u"1"},
    {"SalesCategory", &kSales, SalesCol::SaleType, u"판매구분", u"1", CellInput::ComboItem, nullptr, u"0"},
    {"SalesCompleted", &kSales, SalesCol::Complete, u"판매완료", u"1", CellInput::Tick, nullptr, u"0"},
    {"ReserveMemo", &kReserve, ResCol::Memo, u"메모", u"theirs", CellInput::Typed, u"mine", u"mine"},
    {"ReserveCategory", &kReserve, ResCol::SaleType, u"판매구분", u"1", CellInput::ComboItem, nullptr, u"0"},
    {"PurchaseMemo", &kPurchase, PurchaseCol::Memo, u"메모", u"theirs", CellInput::Typed, u"mine", u"mine"},
    {"SalesDate", &kSales, SalesCol::SaleDate, u"매출일자", u"2026-03-14", CellInput::Typed, u"20260316",
     u"2026-03-16"},
    {"ReserveDate", &kReserve, ResCol::Date, u"예약일자", u"2026-03-14", CellInput::Typed, u"20260316",
     u"2026-03-16"},
    {"ReserveTime", &kReserve, ResCol::Time, u"예약시간", u"09:30", CellInput::Typed, u"1000", u"10:00"},
    {"PurchaseDate", &kPurchase, PurchaseCol::Date, u"매입일자", u"2026-03-14", CellInput::Typed, u"20260316",
     u"2026-03-16"},
};

void PrintTo(const TypedCellCase &c, std::ostream *os)
{
    *os << c.label;
}

} // namespace

class TypedCellOlderThanItsLine : public StoredLineCells, public ::testing::WithParamInterface<TypedCellCase>
{
};

TEST_P(TypedCellOlderThanItsLine, WritesNothingAndKeepsTheCursor)
{
    const TypedCellCase &c = GetParam();
    const EntryGrid &g = *c.grid;
    const QString table = QString::fromUtf8(g.table);
    const QString field = QString::fromUtf16(c.field);
    MsgResponder boxes;
    ASSERT_TRUE(recordtest::exec(u"INSERT INTO 직원 (직원코드, 직원명, 직원구분) VALUES (1, 'Hong', 0), (2, 'Park', 0)"_s));
    const auto [mine, theirs, mineName, theirName] = twoParties(g);
    const int code = addLine(g, mine, u"09:00"_s);
    SpreadGrid *grid = openGrid(g);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->MaxRows(), 2) << "the line and the entry row";
    ASSERT_EQ(grid->GetText(g.code, 1).toInt(), code);

    // Another workstation changes that column of the line.
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(ledgertest::Exec(other,
                                 u"UPDATE "_s + table + u" SET "_s + field + u" = ? WHERE "_s
                                     + QString::fromUtf8(g.codeField) + u" = ?"_s,
                                 {QString::fromUtf16(c.theirs), code}));
    const QStringList tables = {u"매출"_s, u"매입"_s, u"예약"_s, u"고객"_s, u"상품"_s, u"수금"_s};
    const QString stored = ledgertest::AllRows(tables);

    // The cell's input: typed, the combo's item below (then above) the one
    // shown, or the tick turned.
    const auto input = [&](Qt::Key item) {
        switch (c.input) {
        case CellInput::Typed:
            TypeIntoCell(grid, c.col, 1, QString::fromUtf16(c.typed));
            break;
        case CellInput::ComboItem: {
            // The window has the keys back after the box of a refusal.
            QApplication::setActiveWindow(grid->window());
            grid->SetActiveCell(c.col, 1);
            grid->setFocus();
            SettleEvents();
            QWidget *focus = FocusAfterQueue();
            QTest::keyClick(focus ? focus : grid, Qt::Key_Down, Qt::AltModifier);
            QWidget *popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            auto *items = popup->findChild<QAbstractItemView *>();
            ASSERT_NE(items, nullptr);
            QTest::keyClick(items, item);
            QTest::keyClick(items, Qt::Key_Return);
            SettleEvents();
            press(grid, Qt::Key_Return);
            break;
        }
        case CellInput::Tick:
            // The tick is the whole edit: it is stored (or refused) as it
            // is ticked, no key after it needed.
            QApplication::setActiveWindow(grid->window());
            grid->SetActiveCell(c.col, 1);
            grid->setFocus();
            SettleEvents();
            press(grid, Qt::Key_Space);
            break;
        }
    };
    boxes.expect(u"MsgWarn"_s, ShownLineScope::ChangedText());
    ASSERT_NO_FATAL_FAILURE(input(Qt::Key_Down));
    EXPECT_EQ(boxes.pending(), 0) << BoxList(boxes);
    EXPECT_EQ(boxes.boxes().size(), 1) << "told once: " << BoxList(boxes);
    EXPECT_EQ(ledgertest::AllRows(tables), stored) << "nothing written";
    EXPECT_EQ(storedOf(g, field, code).toString(), QString::fromUtf16(c.theirs));
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->ActiveCol(), c.col) << "the cell refused keeps the cursor";
    if (c.input == CellInput::Typed && c.col != SalesCol::EmployeName) {
        EXPECT_EQ(grid->GetText(c.col, 1), QString::fromUtf16(c.theirs)) << "showing what is stored";
    }

    // Made again on the row as it shows the line now, the input lands.
    ASSERT_NO_FATAL_FAILURE(input(Qt::Key_Up));
    EXPECT_EQ(storedOf(g, field, code).toString(), QString::fromUtf16(c.landed));
    EXPECT_EQ(boxes.boxes().size(), 1) << "nothing more told: " << BoxList(boxes);
}

INSTANTIATE_TEST_SUITE_P(Grids, TypedCellOlderThanItsLine, ::testing::ValuesIn(kTypedCells),
                         [](const ::testing::TestParamInfo<TypedCellCase> &info) {
                             return std::string(info.param.label);
                         });

// A line deleted at another workstation, then edited here: the edit is told
// ("...에 해당하는 자료를 찾을 수 없습니다."), its row goes, and the cursor
// rests where typing writes on no stored line: the entry row's party cell,
// framed, no editor open there. Every line near the gap is another
// customer's, and what is typed next must not be written into one of them
// (tests/screen types it on).
namespace {

struct GoneLineCase {
    const char *label;
    const EntryGrid *grid;
    int row;        // the row of the line deleted, of three lines
    int col;        // the cell typed into
};

const GoneLineCase kGoneLines[] = {
    {"SalesDiscountOfTheMiddleLine", &kSales, 2, SalesCol::Discount},
    {"SalesQuantityOfTheMiddleLine", &kSales, 2, SalesCol::Quantity},
    {"SalesDiscountOfTheFirstLine", &kSales, 1, SalesCol::Discount},
    {"SalesDiscountOfTheLastLine", &kSales, 3, SalesCol::Discount},
    {"ReservePriceOfTheMiddleLine", &kReserve, 2, ResCol::Price},
    {"PurchaseDiscountOfTheMiddleLine", &kPurchase, 2, PurchaseCol::Discount},
};

void PrintTo(const GoneLineCase &c, std::ostream *os)
{
    *os << c.label;
}

} // namespace

class EditOnAGoneLine : public StoredLineCells, public ::testing::WithParamInterface<GoneLineCase>
{
};

TEST_P(EditOnAGoneLine, LeavesTheCursorFramed)
{
    const GoneLineCase &c = GetParam();
    const EntryGrid &g = *c.grid;
    MsgResponder boxes;
    QList<int> parties;
    if (g.partyKind == 0) {
        parties = {kim, park, lee};
    } else {
        for (const QString &name : {u"한빛상사"_s, u"대한상사"_s, u"우리상사"_s})
            parties << recordtest::insertParty(name, 1);
    }
    QList<int> codes;
    const QString times[] = {u"09:00"_s, u"09:10"_s, u"09:20"_s};
    for (int i = 0; i < 3; ++i)
        codes << addPricedLine(g, parties[i], times[i]);
    SpreadGrid *grid = openGrid(g);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->MaxRows(), 4) << "three lines and the entry row";
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(rowOf(g, grid, codes[i]), i + 1);
    const int gone = codes[c.row - 1];

    // Deleted behind the grid, as another workstation does.
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(ledgertest::Exec(other,
                                 u"DELETE FROM "_s + QString::fromUtf8(g.table) + u" WHERE "_s
                                     + QString::fromUtf8(g.codeField) + u" = ?"_s,
                                 {gone}));
    boxes.expect(u"MsgWarn"_s, QString::fromUtf8(g.codeField) + u'[' + QString::number(gone)
                                   + u"]에 해당하는 자료를 찾을 수 없습니다."_s);
    TypeIntoCell(grid, c.col, c.row, u"500"_s);
    SettleEvents();
    EXPECT_EQ(boxes.pending(), 0) << BoxList(boxes);
    EXPECT_EQ(rowOf(g, grid, gone), 0) << "the row of the deleted line goes";
    ASSERT_EQ(grid->MaxRows(), 3);
    EXPECT_EQ(grid->ActiveRow(), grid->MaxRows()) << "the entry row, not the line of "
                                                  << grid->GetText(g.clientName, grid->ActiveRow()).toStdString();
    EXPECT_EQ(grid->ActiveCol(), g.clientName);
    EXPECT_FALSE(grid->IsEditing()) << "framed: no editor open on column " << grid->ActiveCol() << " of row "
                                    << grid->ActiveRow();
    // Nor does one open once the grid has settled.
    SettleEvents();
    EXPECT_FALSE(grid->IsEditing());
    expectEveryRowShowsWhatIsStored(g, grid);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Grids, EditOnAGoneLine, ::testing::ValuesIn(kGoneLines),
                         [](const ::testing::TestParamInfo<GoneLineCase> &info) {
                             return std::string(info.param.label);
                         });
