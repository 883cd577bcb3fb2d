// The cell events of the grid as the entry windows receive them: driven by
// keys and the mouse, checked for their order, their answers (cancel,
// swallowed keys) and their behaviour when a handler opens a modal window.

#include "screenkit/SpreadGrid.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Every event of a grid as one line of text.
class EventLog
{
public:
    explicit EventLog(SpreadGrid *g)
    {
        QObject::connect(g, &SpreadGrid::KeyDown, g, [this](int &key, Qt::KeyboardModifiers) {
            add(u"KeyDown "_s + QKeySequence(key).toString());
        });
        QObject::connect(g, &SpreadGrid::KeyPress, g, [this](int &ascii) { add(u"KeyPress %1"_s.arg(ascii)); });
        QObject::connect(g, &SpreadGrid::EditMode, g, [this](int c, int r, int mode, bool changed) {
            add(u"EditMode %1,%2 %3%4"_s.arg(c).arg(r).arg(mode ? u"on"_s : u"off"_s,
                                                             changed ? u" changed"_s : QString()));
        });
        QObject::connect(g, &SpreadGrid::Change, g, [this](int c, int r) { add(u"Change %1,%2"_s.arg(c).arg(r)); });
        QObject::connect(g, &SpreadGrid::LeaveCell, g, [this](int c, int r, int nc, int nr, bool &) {
            add(u"Leave %1,%2>%3,%4"_s.arg(c).arg(r).arg(nc).arg(nr));
        });
        QObject::connect(g, &SpreadGrid::ButtonClicked, g, [this](int c, int r, int down) {
            add(u"Button %1,%2 %3"_s.arg(c).arg(r).arg(down));
        });
        QObject::connect(g, &SpreadGrid::ComboSelChange, g, [this](int c, int r) {
            add(u"ComboSel %1,%2"_s.arg(c).arg(r));
        });
        QObject::connect(g, &SpreadGrid::ComboCloseUp, g, [this](int c, int r, bool sel) {
            add(u"CloseUp %1,%2 %3"_s.arg(c).arg(r).arg(int(sel)));
        });
        QObject::connect(g, &SpreadGrid::Click, g, [this](int c, int r) { add(u"Click %1,%2"_s.arg(c).arg(r)); });
        QObject::connect(g, &SpreadGrid::DblClick, g, [this](int c, int r) { add(u"DblClick %1,%2"_s.arg(c).arg(r)); });
        QObject::connect(g, &SpreadGrid::RightClick, g, [this](int c, int r) {
            add(u"RightClick %1,%2"_s.arg(c).arg(r));
        });
        QObject::connect(g, &SpreadGrid::ColWidthChange, g, [this](int c1, int c2) {
            add(u"Width %1-%2"_s.arg(c1).arg(c2));
        });
    }
    void add(const QString &line) { lines << line; }
    QStringList take()
    {
        QStringList out = lines;
        lines.clear();
        return out;
    }
    QStringList lines;
};

} // namespace

class GridEvents : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());
        other->setObjectName(u"other"_s);
        grid = new SpreadGrid(window.get());
        grid->setObjectName(u"spList"_s);
        layout->addWidget(other);
        layout->addWidget(grid);
        grid->SetMaxCols(4);
        grid->SetMaxRows(3);
        grid->SetEditModePermanent(true);
        grid->SetEditEnterAction(SpreadGrid::EnterAction::Next);
        window->resize(520, 320);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        log = std::make_unique<EventLog>(grid);
    }
    void TearDown() override
    {
        log.reset();
        window.reset();
        ProgramTest::TearDown();
    }

    void focusGrid()
    {
        grid->setFocus();
        SettleEvents();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        SettleEvents();
    }
    void type(const QString &ascii)
    {
        QTest::keyClicks(QApplication::focusWidget(), ascii);
        SettleEvents();
    }
    QPoint cellCenter(int col, int row) const
    {
        return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
    }
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid->viewport(), button, Qt::NoModifier, cellCenter(col, row));
        SettleEvents();
    }
    // Moves the cursor from code and forgets the events that caused.
    void placeAt(int col, int row)
    {
        grid->SetActiveCell(col, row);
        SettleEvents();
        log->take();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *other = nullptr;
    SpreadGrid *grid = nullptr;
    std::unique_ptr<EventLog> log;
};

TEST_F(GridEvents, EnterIsSeenBeforeTheEditEndsAndTheEditEndsBeforeTheMove)
{
    QString textInHandler;
    bool enterSeenInHandler = false;
    bool enterFlag = false;
    QObject::connect(grid, &SpreadGrid::KeyPress, grid, [&](int &ascii) {
        if (ascii == 13)
            enterFlag = true;
    });
    QObject::connect(grid, &SpreadGrid::EditMode, grid, [&](int c, int r, int mode, bool) {
        if (mode == 0) {
            textInHandler = grid->GetText(c, r);
            enterSeenInHandler = enterFlag;
        }
    });
    focusGrid();
    EXPECT_EQ(log->take(), QStringList{u"EditMode 1,1 on"_s});
    type(u"abc"_s);
    log->take();

    press(Qt::Key_Return);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Return"_s, u"KeyPress 13"_s, u"Change 1,1"_s,
                                        u"EditMode 1,1 off changed"_s, u"Leave 1,1>2,1"_s, u"EditMode 2,1 on"_s}));
    EXPECT_EQ(textInHandler, u"abc"_s);
    EXPECT_TRUE(enterSeenInHandler);
    EXPECT_EQ(grid->GetText(1, 1), u"abc"_s);
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->ActiveRow(), 1);

    // Leaving without a change reports no change and no Change event.
    press(Qt::Key_Tab);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Tab"_s, u"EditMode 2,1 off"_s, u"Leave 2,1>3,1"_s,
                                        u"EditMode 3,1 on"_s}));
}

TEST_F(GridEvents, KeysMoveTheCursorAsAnEntryGridExpects)
{
    grid->SetColHidden(3, true);
    grid->SetText(2, 2, u"xy"_s);
    focusGrid();
    struct Case {
        const char *name;
        int col, row;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toCol, toRow;
    };
    const Case cases[] = {
        {"Tab skips a hidden column", 2, 1, Qt::Key_Tab, Qt::NoModifier, 4, 1},
        {"Shift+Tab skips it backwards", 4, 1, Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
        {"Tab at the last column wraps", 4, 1, Qt::Key_Tab, Qt::NoModifier, 1, 2},
        {"Down", 2, 1, Qt::Key_Down, Qt::NoModifier, 2, 2},
        {"Up at the first row stays", 2, 1, Qt::Key_Up, Qt::NoModifier, 2, 1},
        {"Down at the last row stays", 2, 3, Qt::Key_Down, Qt::NoModifier, 2, 3},
        {"Right from an empty cell", 1, 1, Qt::Key_Right, Qt::NoModifier, 2, 1},
        {"Left inside a text moves the caret only", 2, 2, Qt::Key_Left, Qt::NoModifier, 2, 2},
        {"Ctrl+End", 1, 1, Qt::Key_End, Qt::ControlModifier, 4, 3},
        {"Enter goes to the next cell", 2, 1, Qt::Key_Return, Qt::NoModifier, 4, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        placeAt(c.col, c.row);
        press(c.key, c.mods);
        EXPECT_EQ(grid->ActiveCol(), c.toCol);
        EXPECT_EQ(grid->ActiveRow(), c.toRow);
        const QStringList events = log->take();
        const bool moved = c.toCol != c.col || c.toRow != c.row;
        EXPECT_EQ(events.filter(u"Leave"_s).size(), moved ? 1 : 0) << events.join(u" | "_s).toStdString();
    }
}

TEST_F(GridEvents, CancelledLeaveKeepsTheCellAndEditsItAgain)
{
    QObject::connect(grid, &SpreadGrid::LeaveCell, grid, [](int, int, int newCol, int, bool &cancel) {
        cancel = newCol == 3;
    });
    focusGrid();
    placeAt(2, 1);
    type(u"9"_s);
    log->take();
    press(Qt::Key_Tab);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Tab"_s, u"Change 2,1"_s, u"EditMode 2,1 off changed"_s,
                                        u"Leave 2,1>3,1"_s, u"EditMode 2,1 on"_s}));
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->GetText(2, 1), u"9"_s);
    // Another direction is not refused.
    press(Qt::Key_Down);
    EXPECT_EQ(grid->ActiveRow(), 2);
}

TEST_F(GridEvents, HandlerPlacementWinsOverTheGridsMove)
{
    // As the sales grid does: Enter after a quantity jumps elsewhere.
    QObject::connect(grid, &SpreadGrid::LeaveCell, grid, [this](int col, int row, int, int, bool &cancel) {
        if (col == 2) {
            cancel = true;
            grid->SetActiveCell(4, row + 1);
        }
    });
    focusGrid();
    placeAt(2, 1);
    press(Qt::Key_Return);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Return"_s, u"KeyPress 13"_s, u"EditMode 2,1 off"_s,
                                        u"Leave 2,1>3,1"_s, u"EditMode 4,2 on"_s}));
    EXPECT_EQ(grid->ActiveCol(), 4);
    EXPECT_EQ(grid->ActiveRow(), 2);
}

TEST_F(GridEvents, ModalDialogDuringLeaveDefersKeysAndFiresNothingTwice)
{
    int dialogs = 0;
    QObject::connect(grid, &SpreadGrid::LeaveCell, grid, [&](int col, int, int, int, bool &) {
        if (col != 2)
            return;
        ++dialogs;
        log->add(u"Dialog"_s);
        QDialog picker(window.get());
        picker.exec();
    });
    focusGrid();
    placeAt(2, 1);
    OnNextModal([this](QWidget *modal) {
        // Typed ahead while the picker is open: must wait, then act once.
        grid->SendKey(Qt::Key_Tab);
        QApplication::processEvents();
        static_cast<QDialog *>(modal)->accept();
    });
    press(Qt::Key_Tab);
    SettleEvents();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Tab"_s, u"EditMode 2,1 off"_s, u"Leave 2,1>3,1"_s, u"Dialog"_s,
                                        u"EditMode 3,1 on"_s, u"KeyDown Tab"_s, u"EditMode 3,1 off"_s,
                                        u"Leave 3,1>4,1"_s, u"EditMode 4,1 on"_s}));
    EXPECT_EQ(grid->ActiveCol(), 4);
}

TEST_F(GridEvents, PickerClosedWithoutChoiceRestoresTheCellAndKeepsTheCursor)
{
    // The cell logic of an entry grid: a name is looked up when the cell
    // ends editing; the picker is closed without a choice, so the old text
    // comes back and the cursor stays.
    grid->SetText(2, 1, u"홍길동"_s);
    QString oldText;
    QObject::connect(grid, &SpreadGrid::EditMode, grid, [&](int c, int r, int mode, bool changed) {
        if (mode == 1) {
            oldText = grid->GetText(c, r);
            return;
        }
        if (!changed)
            return;
        QDialog picker(window.get());
        if (picker.exec() != QDialog::Accepted) {
            grid->SetText(c, r, oldText);
            grid->SetActiveCell(c, r);
        }
    });
    focusGrid();
    placeAt(2, 1);
    type(u"kim"_s);
    log->take();
    OnNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    press(Qt::Key_Return);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Return"_s, u"KeyPress 13"_s, u"Change 2,1"_s,
                                        u"EditMode 2,1 off changed"_s, u"EditMode 2,1 on"_s}));
    EXPECT_EQ(grid->GetText(2, 1), u"홍길동"_s);
    EXPECT_EQ(grid->ActiveCol(), 2);
    // The editor shows the restored text, so leaving now changes nothing.
    press(Qt::Key_Tab);
    EXPECT_EQ(log->take().filter(u"EditMode 2,1"_s), QStringList{u"EditMode 2,1 off"_s});
}

TEST_F(GridEvents, CodeInsideTheEditHandlersActsOnce)
{
    // Column 2: a number waiting elsewhere is written into the empty cell
    // as it starts editing; column 3: the cell is left at once (Enter sent).
    QObject::connect(grid, &SpreadGrid::EditMode, grid, [this](int c, int r, int mode, bool) {
        if (mode != 1)
            return;
        if (c == 2 && grid->GetText(c, r).isEmpty())
            grid->SetText(c, r, u"010-1234-5678"_s);
        if (c == 3)
            grid->SendKey(Qt::Key_Return);
    });
    focusGrid();
    placeAt(1, 1);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->GetText(2, 1), u"010-1234-5678"_s);
    EXPECT_EQ(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), u"010-1234-5678"_s);
    log->take();
    press(Qt::Key_Tab);   // written by code, not typed: no change to report
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Tab"_s, u"EditMode 2,1 off"_s, u"Leave 2,1>3,1"_s,
                                        u"EditMode 3,1 on"_s, u"KeyDown Return"_s, u"KeyPress 13"_s,
                                        u"EditMode 3,1 off"_s, u"Leave 3,1>4,1"_s, u"EditMode 4,1 on"_s}));
    EXPECT_EQ(grid->ActiveCol(), 4);
}

TEST_F(GridEvents, ReloadInsideTheEditHandlerIsSafe)
{
    QObject::connect(grid, &SpreadGrid::EditMode, grid, [this](int c, int, int mode, bool changed) {
        if (mode != 0 || !changed || c != 1)
            return;
        // As a list reload does: empty, refill, place the cursor.
        grid->SetMaxRows(0);
        grid->SetBlock(1, 1, {{u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s}, {u"e"_s}});
        grid->SetActiveCell(2, 5);
    });
    focusGrid();
    type(u"new"_s);
    log->take();
    press(Qt::Key_Return);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Return"_s, u"KeyPress 13"_s, u"Change 1,1"_s,
                                        u"EditMode 1,1 off changed"_s, u"EditMode 2,5 on"_s}));
    EXPECT_EQ(grid->MaxRows(), 5);
    EXPECT_EQ(grid->GetText(1, 1), u"a"_s);
    EXPECT_EQ(grid->ActiveRow(), 5);
}

TEST_F(GridEvents, ComboCellChoosesFromItsList)
{
    grid->SetComboCell(3, -1, {u"매장"_s, u"출장"_s});
    grid->SetText(3, 1, u"0"_s);
    EXPECT_EQ(grid->GetText(3, 1), u"매장"_s);
    focusGrid();
    placeAt(2, 1);
    press(Qt::Key_Tab);
    EXPECT_EQ(log->take().last(), u"EditMode 3,1 on"_s);
    press(Qt::Key_Down, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    auto *list = popup->findChild<QAbstractItemView *>();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    SettleEvents();
    QStringList events = log->take();
    events.removeAll(u"KeyDown Alt"_s);   // the modifier's own key-down
    EXPECT_EQ(events, (QStringList{u"KeyDown Down"_s, u"Change 3,1"_s, u"ComboSel 3,1"_s, u"CloseUp 3,1 1"_s}));
    EXPECT_EQ(grid->ComboCurSel(3, 1), 1);
    EXPECT_EQ(grid->GetText(3, 1), u"출장"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(log->take().filter(u"EditMode 3,1"_s), QStringList{u"EditMode 3,1 off changed"_s});
}

TEST_F(GridEvents, CheckCellTicksWithClickAndSpaceInEditMode)
{
    grid->SetCheckCell(4, -1);
    bool editingAtClick = false;
    QObject::connect(grid, &SpreadGrid::ButtonClicked, grid, [&](int, int, int) {
        editingAtClick = grid->IsEditing();
    });
    focusGrid();
    placeAt(1, 1);
    click(4, 2);
    // The tick ends the cell's edit at once (reported as changed), before
    // the button event, so whoever stores the tick does so as it is ticked.
    EXPECT_EQ(log->take(), (QStringList{u"EditMode 1,1 off"_s, u"Leave 1,1>4,2"_s, u"EditMode 4,2 on"_s,
                                        u"Change 4,2"_s, u"EditMode 4,2 off changed"_s, u"Button 4,2 1"_s,
                                        u"Click 4,2"_s}));
    EXPECT_FALSE(editingAtClick);
    EXPECT_TRUE(grid->IsChecked(4, 2));
    EXPECT_EQ(grid->GetText(4, 2), u"1"_s);

    // Space on the framed cell opens its edit, ticks and ends it again.
    press(Qt::Key_Space);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Space"_s, u"KeyPress 32"_s, u"EditMode 4,2 on"_s,
                                        u"Change 4,2"_s, u"EditMode 4,2 off changed"_s, u"Button 4,2 0"_s}));
    EXPECT_FALSE(grid->IsChecked(4, 2));
    // Each tick ended its own edit: leaving ends none.
    press(Qt::Key_Down);
    EXPECT_EQ(log->take().filter(u"EditMode 4,2"_s), QStringList{});

    // A locked check cell does not tick.
    grid->Lock(4, 1, true);
    click(4, 1);
    EXPECT_FALSE(grid->IsChecked(4, 1));
    EXPECT_TRUE(log->take().filter(u"Button"_s).isEmpty());
}

TEST_F(GridEvents, HangulThroughTheInputMethodStartsTheEdit)
{
    grid->SetEditModePermanent(false);
    focusGrid();
    placeAt(2, 1);
    EXPECT_FALSE(grid->IsEditing());
    QInputMethodEvent commit;
    commit.setCommitString(u"홍길동"_s);
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    SettleEvents();
    EXPECT_TRUE(grid->IsEditing());
    press(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 1), u"홍길동"_s);
    EXPECT_EQ(log->take(), (QStringList{u"EditMode 2,1 on"_s, u"KeyDown Return"_s, u"KeyPress 13"_s,
                                        u"Change 2,1"_s, u"EditMode 2,1 off changed"_s, u"Leave 2,1>3,1"_s}));
    EXPECT_FALSE(grid->IsEditing());
}

// An input method hands the grid text on its own time: while a handler of
// the cell before still runs (a save, a dialog's end), the text composed
// for what comes next waits, with the keys, and goes into the cell the
// handler leaves the cursor on, whole and in order.
TEST_F(GridEvents, TextComposedWhileAHandlerRunsGoesToTheCellThatComesNext)
{
    QObject::connect(grid, &SpreadGrid::EditMode, grid, [&](int c, int r, int mode, bool) {
        if (c != 1 || r != 1 || mode != 0)
            return;
        QInputMethodEvent first(u"파"_s, {});
        QApplication::sendEvent(grid, &first);
        QInputMethodEvent second(u"마"_s, {});
        second.setCommitString(u"파"_s);
        QApplication::sendEvent(grid, &second);
        QInputMethodEvent third;
        third.setCommitString(u"마"_s);
        QApplication::sendEvent(grid, &third);
    });
    focusGrid();
    type(u"abc"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(1, 1), u"abc"_s);
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->EditText(2, 1), u"파마"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 1), u"파마"_s);
    EXPECT_TRUE(grid->GetText(1, 1) == u"abc"_s && grid->GetText(3, 1).isEmpty());
}

TEST_F(GridEvents, KeyHandlersSwallowAndReplaceKeys)
{
    QObject::connect(grid, &SpreadGrid::KeyDown, grid, [](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_X || key == Qt::Key_Return)
            key = 0;
    });
    QObject::connect(grid, &SpreadGrid::KeyPress, grid, [](int &ascii) {
        if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    focusGrid();
    type(u"axb"_s);
    press(Qt::Key_Return);   // swallowed: no move, the edit goes on
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->ActiveCol(), 1);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->GetText(1, 1), u"AB"_s);
}

TEST_F(GridEvents, FocusLeavingEndsTheEditWithoutALeave)
{
    focusGrid();
    type(u"12"_s);
    log->take();
    other->setFocus();
    SettleEvents();
    EXPECT_EQ(log->take(), (QStringList{u"Change 1,1"_s, u"EditMode 1,1 off changed"_s}));
    EXPECT_EQ(grid->GetText(1, 1), u"12"_s);
    grid->setFocus();
    SettleEvents();
    EXPECT_EQ(log->take(), QStringList{u"EditMode 1,1 on"_s});
}

TEST_F(GridEvents, CursorPlacedByCodeEndsTheEditWithoutALeave)
{
    focusGrid();
    type(u"7"_s);
    log->take();
    grid->SetActiveCell(3, 2);
    SettleEvents();
    EXPECT_EQ(log->take(), (QStringList{u"Change 1,1"_s, u"EditMode 1,1 off changed"_s, u"EditMode 3,2 on"_s}));
    // Enter with nowhere to go still ends the edit and starts it again.
    placeAt(4, 3);
    press(Qt::Key_Return);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Return"_s, u"KeyPress 13"_s, u"EditMode 4,3 off"_s,
                                        u"EditMode 4,3 on"_s}));
}

TEST_F(GridEvents, NumberCellsKeepThePlainValueAndRefuseWrongInput)
{
    grid->SetNumberCell(2, -1, 2, true);
    grid->SetCurrencyCell(3, -1);
    grid->SetText(3, 1, u"500"_s);
    focusGrid();
    placeAt(2, 1);
    type(u"1,234.5x"_s);   // the letter never gets in
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->GetText(2, 1), u"1234.5"_s);
    EXPECT_EQ(grid->CellText(2, 1), u"1,234.50"_s);
    log->take();
    // Beyond the money range: refused with the overflow error, the old
    // amount stays, no change.
    msg.expect(u"MsgError"_s, u"오류번호 : 6\r\n오류내용 : 오버플로"_s);
    type(u"9999999999999"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(msg.pending(), 0) << "the refusal is told";
    EXPECT_EQ(grid->GetText(3, 1), u"500"_s);
    EXPECT_EQ(log->take().filter(u"EditMode 3,1"_s), QStringList{u"EditMode 3,1 off"_s});
    // A lone sign is no number: refused, and told so.
    placeAt(3, 1);
    msg.expect(u"MsgError"_s, u"오류번호 : 13\r\n오류내용 : 형식이 일치하지 않습니다."_s);
    type(u"-"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(msg.pending(), 0) << "the refusal is told";
    EXPECT_EQ(grid->GetText(3, 1), u"500"_s);
    EXPECT_EQ(log->take().filter(u"EditMode 3,1"_s), QStringList{u"EditMode 3,1 off"_s});
    // The same amount typed with separators is no change.
    placeAt(3, 1);
    type(u"5,00"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(log->take().filter(u"EditMode 3,1"_s), QStringList{u"EditMode 3,1 off"_s});
}

TEST_F(GridEvents, ReadOnlyGridNavigatesWithoutEditing)
{
    grid->SetEditModePermanent(false);
    grid->SetEditEnterAction(SpreadGrid::EnterAction::None);
    grid->Lock(-1, -1, true);
    grid->SetOperationMode(SpreadGrid::OperationMode::RowMode);
    focusGrid();
    placeAt(1, 1);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    type(u"q"_s);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Down"_s, u"Leave 1,1>1,2"_s, u"KeyDown Return"_s,
                                        u"KeyPress 13"_s, u"KeyDown Q"_s, u"KeyPress 113"_s}));
    EXPECT_TRUE(grid->GetText(1, 2).isEmpty());
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, QModelIndex()));
}

TEST_F(GridEvents, MouseClicksReportTheirCell)
{
    grid->Lock(-1, -1, true);
    focusGrid();
    placeAt(1, 1);
    click(2, 2);
    EXPECT_EQ(log->take(), (QStringList{u"Leave 1,1>2,2"_s, u"Click 2,2"_s}));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(2, 2));
    SettleEvents();
    EXPECT_TRUE(log->take().contains(u"DblClick 2,2"_s));
    click(3, 1, Qt::RightButton);
    EXPECT_EQ(log->take(), QStringList{u"RightClick 3,1"_s});
    EXPECT_EQ(grid->ActiveCol(), 2);   // the right button does not move the cursor
    EXPECT_EQ(grid->ActiveRow(), 2);
}

TEST_F(GridEvents, DraggingAColumnEdgeReportsOneWidthChange)
{
    grid->SetColWidth(2, 10);
    const int before = grid->ColWidthPixels(2);
    DragColumnEdge(grid, 2, 30);
    SettleEvents();
    EXPECT_EQ(log->take().filter(u"Width"_s), QStringList{u"Width 2-2"_s});
    EXPECT_EQ(grid->ColWidthPixels(2), before + 30);
    // Widths set by code report nothing.
    grid->SetColWidth(3, 5);
    SettleEvents();
    EXPECT_TRUE(log->take().filter(u"Width"_s).isEmpty());
}

TEST_F(GridEvents, HeaderClickSortsAndKeepsTheEntryRowLast)
{
    grid->SetMaxRows(5);
    grid->SetNumberCell(2, -1, 0, true);
    const QStringList names{u"다"_s, u"가"_s, u"마"_s, u"나"_s};
    const QStringList amounts{u"30"_s, u"1000"_s, u"5"_s, u"200"_s};
    for (int r = 1; r <= 4; ++r) {
        grid->SetText(1, r, names[r - 1]);
        grid->SetText(2, r, amounts[r - 1]);
    }
    grid->SetText(1, 5, u"2026-03-15"_s);   // the entry row
    grid->SetUserColActionSort(true);
    // As the windows do: the entry row leaves before the sort and comes back.
    QObject::connect(grid, &SpreadGrid::BeforeUserSort, grid, [this](int, bool &) {
        grid->DeleteRows(grid->MaxRows(), 1);
        grid->SetMaxRows(grid->DataRowCnt());
    });
    QObject::connect(grid, &SpreadGrid::AfterUserSort, grid, [this](int) {
        grid->SetMaxRows(grid->MaxRows() + 1);
        grid->SetText(1, grid->MaxRows(), u"2026-03-15"_s);
    });
    QHeaderView *header = grid->horizontalHeader();
    auto clickHeader = [&](int col) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(col - 1) + 5, header->height() / 2));
        SettleEvents();
    };
    auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r <= grid->MaxRows(); ++r)
            out << grid->GetText(col, r);
        return out;
    };
    // The cursor in the entry row, with the focus: the sort opens no editor.
    focusGrid();
    placeAt(1, 5);
    type(u"x"_s);
    press(Qt::Key_Escape);
    ASSERT_FALSE(grid->IsEditing());
    clickHeader(2);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(column(2), (QStringList{u"5"_s, u"30"_s, u"200"_s, u"1000"_s, QString()}));   // by value, not by text
    EXPECT_EQ(column(1).last(), u"2026-03-15"_s);
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{u"가"_s, u"나"_s, u"다"_s, u"마"_s, u"2026-03-15"_s}));
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{u"마"_s, u"다"_s, u"나"_s, u"가"_s, u"2026-03-15"_s}));
    EXPECT_EQ(grid->GetText(2, 1), u"5"_s);   // rows move whole
}

// A header sort keeps the cursor on the row it was on, wherever the sort
// takes it. A row the sort handlers take out and make anew (the entry row,
// a subtotal row) leaves it on the last row, the entry row put back there;
// a handler that places the cursor itself decides.
TEST_F(GridEvents, AHeaderSortKeepsTheCursorOnItsRow)
{
    // Three lines, a subtotal row, the entry row; sorted by column 2 the
    // lines come in the order 10, 20, 30.
    const QList<QStringList> rows{{u"다"_s, u"30"_s}, {u"가"_s, u"10"_s}, {u"소계"_s, u"40"_s}, {u"나"_s, u"20"_s}};
    int placeRow = 0;
    QObject::connect(grid, &SpreadGrid::BeforeUserSort, grid, [this](int, bool &) {
        QList<int> gone{grid->MaxRows()};
        for (int r = 1; r < grid->MaxRows(); ++r) {
            if (grid->GetText(1, r) == u"소계"_s)
                gone.prepend(r);
        }
        grid->spreadModel()->removeRows(gone);
    });
    QObject::connect(grid, &SpreadGrid::AfterUserSort, grid, [&](int) {
        grid->SetMaxRows(grid->MaxRows() + 1);
        grid->SetText(1, grid->MaxRows(), u"2026-03-15"_s);
        if (placeRow > 0)
            grid->SetActiveCell(3, placeRow);
    });
    grid->SetUserColActionSort(true);
    grid->SetNumberCell(2, -1, 0, true);
    QHeaderView *header = grid->horizontalHeader();
    const struct {
        const char *what;
        int row;        // the cursor before the sort
        int placeRow;   // where the handler puts it (0: it does not)
        QString text;   // column 1 of the row the cursor is on after it
        int after;
    } cases[] = {
        {"a line that goes down", 1, 0, u"다"_s, 3},
        {"a line that goes up", 4, 0, u"나"_s, 2},
        {"the entry row", 5, 0, u"2026-03-15"_s, 4},
        {"a subtotal row, made anew by none", 3, 0, u"2026-03-15"_s, 4},
        {"placed by the handler", 1, 1, u"가"_s, 1},
    };
    auto clickHeader = [&](int col) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(col - 1) + 5, header->height() / 2));
        SettleEvents();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Another column first, so that column 2 sorts ascending again.
        clickHeader(1);
        grid->SetMaxRows(0);
        grid->SetBlock(1, 1, rows);
        grid->SetMaxRows(5);
        grid->SetText(1, 5, u"2026-03-15"_s);
        placeRow = c.placeRow;
        focusGrid();
        placeAt(3, c.row);
        clickHeader(2);
        ASSERT_EQ(grid->GetText(2, 1), u"10"_s) << "sorted ascending";
        EXPECT_EQ(grid->ActiveRow(), c.after);
        EXPECT_EQ(grid->ActiveCol(), 3);
        EXPECT_EQ(grid->GetText(1, grid->ActiveRow()), c.text);
        EXPECT_FALSE(grid->IsEditing()) << "a sort opens no editor";
    }
}

// A click while a syllable is being composed: the syllable is committed in
// the cell it was typed in before the cursor moves, and the copy the input
// method sends of it afterwards does not reach the clicked cell.
TEST_F(GridEvents, AClickWhileComposingCommitsTheSyllableWhereItWasTyped)
{
    focusGrid();
    placeAt(2, 1);
    ComposeHangul(QApplication::focusWidget(), u"박서준"_s);
    EXPECT_EQ(grid->EditText(2, 1), u"박서준"_s);
    click(3, 2);
    EXPECT_EQ(grid->GetText(2, 1), u"박서준"_s);
    EXPECT_EQ(log->take(), (QStringList{u"Change 2,1"_s, u"EditMode 2,1 off changed"_s, u"Leave 2,1>3,2"_s,
                                        u"EditMode 3,2 on"_s, u"Click 3,2"_s}));
    QInputMethodEvent lateCopy;
    lateCopy.setCommitString(u"준"_s);
    QApplication::sendEvent(QApplication::focusWidget(), &lateCopy);
    SettleEvents();
    EXPECT_TRUE(grid->EditText(3, 2).isEmpty());
    // What is typed next is the user's, the same syllable included.
    ComposeHangul(QApplication::focusWidget(), u"준"_s);
    EXPECT_EQ(grid->EditText(3, 2), u"준"_s);
    lateCopy.setCommitString(u"준"_s);
    QApplication::sendEvent(QApplication::focusWidget(), &lateCopy);
    press(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(3, 2), u"준"_s);
}

TEST_F(GridEvents, EscPutsTheTextBackAndEndsTheEdit)
{
    grid->SetText(1, 1, u"old"_s);
    focusGrid();
    placeAt(1, 1);
    type(u"new"_s);
    log->take();
    press(Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetText(1, 1), u"old"_s);
    EXPECT_EQ(log->take(), (QStringList{u"KeyDown Esc"_s, u"KeyPress 27"_s, u"EditMode 1,1 off"_s}));
    // Typing opens the cell again.
    type(u"x"_s);
    EXPECT_TRUE(grid->IsEditing());
    press(Qt::Key_Tab);
    EXPECT_EQ(grid->GetText(1, 1), u"x"_s);
}

// A number cell takes no composed text, and emptied it keeps its number.
TEST_F(GridEvents, NumberCellsTakeNoInputMethodAndKeepTheirNumberWhenEmptied)
{
    grid->SetNumberCell(2, -1, 0, true);
    grid->SetText(2, 1, u"3"_s);
    focusGrid();
    // Asked as the input method asks the widget with the focus.
    auto inputMethodOn = [] {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(QGuiApplication::focusObject(), &query);
        return query.value(Qt::ImEnabled).toBool();
    };
    placeAt(1, 1);
    EXPECT_TRUE(inputMethodOn());
    placeAt(2, 1);
    EXPECT_FALSE(inputMethodOn());
    press(Qt::Key_Backspace);
    EXPECT_TRUE(grid->EditText(2, 1).isEmpty());
    press(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 1), u"3"_s);
    EXPECT_EQ(log->take().filter(u"EditMode 2,1"_s), QStringList{u"EditMode 2,1 off"_s});
    // Not editing, the grid itself refuses composed text in a number cell.
    grid->SetEditModePermanent(false);
    placeAt(2, 2);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_FALSE(inputMethodOn());
    QInputMethodEvent commit;
    commit.setCommitString(u"ㄱ"_s);
    QApplication::sendEvent(grid, &commit);
    SettleEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_TRUE(grid->GetText(2, 2).isEmpty());
}
