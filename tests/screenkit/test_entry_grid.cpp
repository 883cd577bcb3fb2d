// The entry-grid controller on a small grid: a refused cell and every cell
// its logic changed get their old texts back, an accepted one keeps what it
// shows, a modal window opened by the logic starts no second run, and the
// look-up takes one match, shows the picker for several and asks before
// registering a text that matches nothing.

#include "screenkit/EntryGridController.h"
#include "records/writeunit/FailedReads.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/MsgResponder.h"
#include "tests/testkit/UnreadablePicker.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Column 1 the code, column 2 a name that is looked up, column 3 an amount.
class Columns : public IEntryGridColumns
{
public:
    SpreadGrid *grid = nullptr;
    QStringList written;          // what was "stored"
    int runs = 0;
    bool openModal = false;
    bool lookUpNames = false;     // column 2 is the party, looked up
    QWidget *caller = nullptr;

    // When set, the whole logic of a cell left (what a window's columns do).
    std::function<CellVerdict(int col, int row, const QString &text)> logic;
    int restored = 0;

    bool IsSearchColumn(int col) const override { return col == 2; }
    int PartyColumn() const override { return lookUpNames ? 2 : 0; }
    void CellRestored(int, int) override { ++restored; }
    CellVerdict CellLeft(int col, int row, const QString &text) override
    {
        ++runs;
        if (logic)
            return logic(col, row, text);
        if (lookUpNames && col == 2) {
            QString typed = text;
            int code = 0;
            QString name;
            if (!LookUpRecord({PickerKind::Client, u"고객"_s}, typed, caller, code, name))
                return CellVerdict::Refused;
            grid->SetText(1, row, QString::number(code));
            grid->SetText(2, row, name);
            written << u"%1,%2=%3"_s.arg(col).arg(row).arg(name);
            return CellVerdict::Accepted;
        }
        if (openModal) {
            // A dialog inside the logic: its event loop takes the focus.
            QDialog box(QApplication::activeWindow());
            OnNextModal([](QWidget *d) { static_cast<QDialog *>(d)->accept(); });
            box.exec();
        }
        if (col == 2) {
            // The look-up resolves the code first, then the store refuses it.
            grid->SetText(1, row, u"77"_s);
            grid->SetText(3, row, u"500"_s);
            if (text == u"refused"_s)
                return CellVerdict::Refused;
        }
        if (col == 3 && text.toDouble() <= 0)
            return CellVerdict::Refused;
        if (col == 3 && text == u"9"_s)
            return CellVerdict::Kept;
        written << u"%1,%2=%3"_s.arg(col).arg(row).arg(text);
        return CellVerdict::Accepted;
    }
};

class EntryGrid : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        grid = new SpreadGrid(window.get());
        layout->addWidget(grid);
        grid->SetMaxCols(3);
        grid->SetMaxRows(2);
        grid->SetEditModePermanent(true);
        grid->SetEditEnterAction(SpreadGrid::EnterAction::Next);
        grid->SetText(1, 1, u"5"_s);
        grid->SetText(2, 1, u"old name"_s);
        grid->SetText(3, 1, u"100"_s);
        ctl = std::make_unique<EntryGridController>(grid, &columns);
        columns.grid = grid;
        window->resize(520, 320);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        ctl.reset();
        window.reset();
        ClearWindowFactories();
        ProgramTest::TearDown();
    }

    void typeInto(int col, int row, const QString &text) { TypeIntoCell(grid, col, row, text); }

    std::unique_ptr<QWidget> window;
    SpreadGrid *grid = nullptr;
    Columns columns;
    std::unique_ptr<EntryGridController> ctl;
};

TEST_F(EntryGrid, VerdictsOnTheCellAndTheCellsChangedOnTheWay)
{
    struct Case {
        int row;                 // 1 a stored line, 2 the entry row (the last)
        int col;
        QString typed;
        QStringList after;       // columns 1 to 3 of the row
        bool written;
    };
    const Case cases[] = {
        {1, 3, u"250"_s, {u"5"_s, u"old name"_s, u"250"_s}, true},
        {1, 3, u"-1"_s, {u"5"_s, u"old name"_s, u"100"_s}, false},            // refused: old text back
        {1, 3, u"9"_s, {u"5"_s, u"old name"_s, u"100"_s}, false},             // a stored line keeps nothing
        {2, 3, u"9"_s, {u"5"_s, u"old name"_s, u"9"_s}, false},               // the entry row keeps it
        {1, 2, u"refused"_s, {u"5"_s, u"old name"_s, u"100"_s}, false},       // code and amount back too
        {1, 2, u"new"_s, {u"77"_s, u"new"_s, u"500"_s}, true},
    };
    for (const Case &c : cases) {
        for (int row = 1; row <= 2; ++row) {
            grid->SetText(1, row, u"5"_s);
            grid->SetText(2, row, u"old name"_s);
            grid->SetText(3, row, u"100"_s);
        }
        columns.written.clear();
        typeInto(c.col, c.row, c.typed);
        EXPECT_EQ((QStringList{grid->GetText(1, c.row), grid->GetText(2, c.row), grid->GetText(3, c.row)}), c.after)
            << c.row << " " << c.typed.toStdString();
        EXPECT_EQ(!columns.written.isEmpty(), c.written) << c.typed.toStdString();
    }
}

TEST_F(EntryGrid, UnchangedCellRunsNothingUnlessAnEmptySearchCellIsLeftWithEnter)
{
    grid->SetText(2, 2, QString());
    typeInto(3, 1, QString());                 // Enter on an unchanged amount
    EXPECT_EQ(columns.runs, 0);
    typeInto(2, 2, QString());                 // Enter on an empty name: a search
    EXPECT_EQ(columns.runs, 1);
}

TEST_F(EntryGrid, AModalWindowInsideTheLogicStartsNoSecondRun)
{
    columns.openModal = true;
    typeInto(3, 1, u"-5"_s);
    EXPECT_EQ(columns.runs, 1);
    EXPECT_EQ(grid->GetText(3, 1), u"100"_s) << "the old text is the one the user began with";
    EXPECT_FALSE(ctl->InCellLogic());
}

// A picker over a fixed list of names.
class ListPicker : public QDialog, public IPicker
{
public:
    explicit ListPicker(QWidget *parent) : QDialog(parent) {}
    int FindRecords(const QString &text) override
    {
        m_matches.clear();
        const QStringList names = {u"김민지"_s, u"김민수"_s, u"이수진"_s};
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].contains(text))
                m_matches << i + 1;
        }
        m_code = m_matches.size() == 1 ? m_matches.first() : -1;
        return int(m_matches.size());
    }
    int ResultCode() const override { return m_code; }
    QString ResultName() const override { return m_code > 0 ? u"name%1"_s.arg(m_code) : QString(); }

private:
    QList<int> m_matches;
    int m_code = -1;
};

TEST_F(EntryGrid, LookUpTakesOneMatchShowsThePickerForSeveralAndAsksForNone)
{
    SetPickerFactory(PickerKind::Client, [](QWidget *parent) -> QDialog * { return new ListPicker(parent); });
    MsgResponder boxes;
    const RecordLookUp lookUp{PickerKind::Client, u"고객"_s};
    int code = 0;
    QString name;

    QString text = u"이수"_s;
    EXPECT_TRUE(LookUpRecord(lookUp, text, window.get(), code, name));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(name, u"name3"_s);

    text = u"김민"_s;
    OnNextModal([](QWidget *picker) { static_cast<QDialog *>(picker)->reject(); });
    EXPECT_FALSE(LookUpRecord(lookUp, text, window.get(), code, name));
    EXPECT_EQ(boxes.boxes().size(), 0) << "several matches and no choice: no question";

    text = u"박"_s;
    boxes.expect(u"MsgYesNo"_s, u"[박]에 해당되는 자료를 찾을 수 없습니다.\r\n[박] 고객을 등록하시겠습니까?"_s, vbNo);
    EXPECT_FALSE(LookUpRecord(lookUp, text, window.get(), code, name));
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().title, u"매출등록"_s);
}

// A name whose look-up cannot read: on a stored line the cell gets its old
// text back at once and keeps the cursor; the entry row (the last) keeps
// it, held for the entry row and not for a row number: a row inserted above
// and the rows rebuilt in one step leave it to be looked up before the
// row's next cell is written.
TEST_F(EntryGrid, AFailedLookUpKeepsANameOnlyInTheEntryRow)
{
    columns.lookUpNames = true;
    columns.caller = window.get();
    grid->SetText(2, 2, QString());
    SetPickerFactory(PickerKind::Client, [](QWidget *parent) -> QDialog * { return new UnreadablePicker(parent); });

    typeInto(2, 1, u"김"_s);
    EXPECT_EQ(grid->GetText(2, 1), u"old name"_s) << "a stored line shows what it stores";
    EXPECT_EQ(grid->GetText(1, 1), u"5"_s);
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->ActiveRow(), 1);

    typeInto(2, 2, u"이수"_s);
    EXPECT_EQ(grid->GetText(2, 2), u"이수"_s) << "the entry row keeps what was typed";
    EXPECT_TRUE(columns.written.isEmpty());

    // A row inserted above as the grids insert one (a row more, then the
    // rows from 1 moved down), and the rows rebuilt in one step.
    grid->SetMaxRows(grid->MaxRows() + 1);
    grid->InsertRows(1, 1);
    grid->SetReDraw(false);
    grid->SetReDraw(true);
    ASSERT_EQ(grid->MaxRows(), 3);
    ASSERT_EQ(grid->GetText(2, 3), u"이수"_s);

    SetPickerFactory(PickerKind::Client, [](QWidget *parent) -> QDialog * { return new ListPicker(parent); });
    typeInto(3, 3, u"700"_s);
    EXPECT_EQ(columns.written, (QStringList{u"2,3=name3"_s, u"3,3=700"_s})) << "the name first, then the amount";
    EXPECT_EQ(grid->GetText(1, 3), u"3"_s);
    EXPECT_EQ(grid->GetText(2, 3), u"name3"_s);
}


// A refusal takes back everything the action did to the grid, also what the
// window's code wrote straight into it and the rows it added or removed;
// the entry row's cell that is kept keeps the text the logic left in it.
TEST_F(EntryGrid, ARefusalTakesBackEveryWriteAndEveryRowOfTheAction)
{
    struct Case {
        const char *label;
        int row;                                   // 1 a stored line, 2 the entry row
        CellVerdict verdict;
        std::function<void(SpreadGrid *, int)> writes;
        QString shownAfter;                        // the cell left, after the answer
    };
    const Case cases[] = {
        {"cells of other rows", 1, CellVerdict::Refused,
         [](SpreadGrid *g, int) { g->SetText(1, 2, u"8"_s); g->SetText(2, 2, u"other"_s); }, u"100"_s},
        {"a new entry row", 2, CellVerdict::Refused,
         [](SpreadGrid *g, int row) {
             g->SetText(1, row, u"2"_s);
             g->SetMaxRows(g->MaxRows() + 1);
             g->SetText(3, g->MaxRows(), u"0"_s);
         }, u"100"_s},
        {"a row removed and one inserted", 1, CellVerdict::Refused,
         [](SpreadGrid *g, int) { g->DeleteRows(2, 1); g->InsertRows(1, 1); g->SetText(2, 1, u"inserted"_s); },
         u"100"_s},
        {"a line stored then refused keeps nothing", 1, CellVerdict::Kept,
         [](SpreadGrid *g, int row) { g->SetText(1, row, u"9"_s); }, u"100"_s},
        {"the entry row keeps the text left in its cell", 2, CellVerdict::Kept,
         [](SpreadGrid *g, int row) { g->SetText(3, row, u"2,000"_s); g->SetText(1, row, u"3"_s); }, u"2000"_s},
    };
    grid->SetNumberCell(3, -1, 0, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        grid->SetMaxRows(2);
        for (int row = 1; row <= 2; ++row) {
            grid->SetText(1, row, u"5"_s);
            grid->SetText(2, row, u"name %1"_s.arg(row));
            grid->SetText(3, row, u"100"_s);
        }
        QList<QStringList> before;
        for (int row = 1; row <= grid->MaxRows(); ++row)
            before << QStringList{grid->GetText(1, row), grid->GetText(2, row), grid->GetText(3, row)};
        columns.restored = 0;
        columns.logic = [&c, this](int, int row, const QString &) {
            c.writes(grid, row);
            return c.verdict;
        };
        typeInto(3, c.row, u"2000"_s);
        columns.logic = nullptr;
        ASSERT_EQ(grid->MaxRows(), 2) << "no row added or lost";
        EXPECT_EQ(grid->GetText(3, c.row), c.shownAfter);
        for (int row = 1; row <= 2; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(grid->GetText(1, row), before[row - 1][0]);
            EXPECT_EQ(grid->GetText(2, row), before[row - 1][1]);
            if (row != c.row) {
                EXPECT_EQ(grid->GetText(3, row), before[row - 1][2]);
            }
        }
        EXPECT_EQ(columns.restored, c.shownAfter == u"100"_s ? 1 : 0) << "the window told once of a refusal";
    }
}

} // namespace
