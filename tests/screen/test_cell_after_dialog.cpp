// An entry grid's framed cell (the cursor on it, no editor open: Esc has
// ended its edit) after a window's key has opened a dialog and the dialog
// has gone, on the real display: the keys through the X server, the
// program's own boxes on the screen and answered there. The cell the grid
// comes back to is framed as the cell was before - no editor, its text not
// held up selected - also where the window moved the cursor meanwhile (the
// line deleted, the receipt's lines chosen from the entry row); the next
// key types over it as on any framed cell, and Esc puts its text back.
// F5, which loads the list again under an open edit, leaves the entry row's
// cell open after an open cell and framed after a framed one. A rest the
// code asks for after a reload has dropped an open edit holds while the
// keys are in another window, but the cell placed next with the keys in the
// grid opens: the cell was open, not framed by the user.

#include "tests/screen/ScreenFixture.h"

#include "counter/ReserveColumns.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/RealDisplay.h"
#include "tests/testkit/ScreenHelpers.h"
#include "transactions/PurchaseColumns.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

using Window = EntryWindow;

// What the user does once the cell is framed.
enum class Dialog {
    PreviewClosed,    // F9, the receipt preview closed with its 닫기 button
    PreviewPrinted,   // F9, the receipt printed with F8 (no printer: kept as a PDF, told)
    DeletedYesYes,    // F4, 예 to deleting the line and 예 to deleting its receipt
    DeleteRefused,    // F4, 아니요 (Esc) to the window's delete question
    ExportRefused,    // F7, 아니요 (Esc) to the export question
};

// Where the framed cell is: a stored line (the last one) or the entry row.
enum class Row { LastLine, EntryRow };

struct Case {
    const char *label;
    Window window;
    Row row;
    Dialog dialog;
    int rowAfter;   // the row the cursor is on after the dialog, -1: the entry row
};

const Case kCases[] = {
    {"SalesPreviewClosed", Window::Sales, Row::LastLine, Dialog::PreviewClosed, 2},
    {"SalesPreviewClosedFromTheEntryRow", Window::Sales, Row::EntryRow, Dialog::PreviewClosed, -1},
    {"SalesPreviewPrinted", Window::Sales, Row::LastLine, Dialog::PreviewPrinted, 2},
    {"SalesLineAndReceiptDeleted", Window::Sales, Row::LastLine, Dialog::DeletedYesYes, 1},
    {"ReservationDeleteRefused", Window::Reservations, Row::LastLine, Dialog::DeleteRefused, 1},
    {"PurchaseExportRefused", Window::Purchases, Row::LastLine, Dialog::ExportRefused, 1},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

class CellAfterDialog : public EntryWindowTest, public ::testing::WithParamInterface<Case>
{
protected:
    // The case's window with its lines, opened as the user opens it, its
    // grid holding the keys.
    void openWindow()
    {
        const Case &c = GetParam();
        switch (c.window) {
        case Window::Sales:
            // Two orders: 이수진's line, then 김민지's, paid by a receipt
            // linked to it.
            line(u"2026-03-15"_s, u"09:00"_s, lee, 8000);
            sale = line(u"2026-03-15"_s, u"09:10"_s, kim, 12000);
            ASSERT_GT(linkedReceipt(kim, sale, 12000), 0);
            col = SalesCol::ProductName;
            break;
        case Window::Reservations:
            ASSERT_GT(storedReservation(jane), 0);
            col = ResCol::ProductName;
            break;
        case Window::Purchases:
            ASSERT_GT(ledgertest::AddPurchaseLine(recordtest::insertParty(u"Hanbit"_s, 1), 3, 1, 100), 0);
            col = PurchaseCol::ProductName;
            break;
        }
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.window, *this, 2));
    }

    // Arms the answer to the next modal window: the keys typed in it, or a
    // click on its button of that name; the window is expected to close.
    void answerNext(const QString &what, std::function<void(QWidget *)> answer)
    {
        OnNextModal(
            [this, what, answer = std::move(answer)](QWidget *modal) {
                ASSERT_TRUE(WaitExposedAndActive(modal)) << what.toStdString();
                seen << what;
                answer(modal);
                EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); })) << what.toStdString();
            },
            5000, 10000);
    }
    static std::function<void(QWidget *)> keys(Qt::Key key)
    {
        return [key](QWidget *) { RealKeys::click(key); };
    }
    // The dialogs of the case, in the order they come, and the key that
    // opens the first.
    Qt::Key armDialogs()
    {
        switch (GetParam().dialog) {
        case Dialog::PreviewClosed:
            answerNext(u"the receipt preview"_s, [](QWidget *preview) {
                auto *close = preview->findChild<QPushButton *>(u"btnClose"_s);
                ASSERT_NE(close, nullptr);
                EXPECT_TRUE(RealMouse::click(close, close->rect().center()));
            });
            return Qt::Key_F9;
        case Dialog::PreviewPrinted:
            answerNext(u"the receipt preview"_s, [this](QWidget *preview) {
                // The receipt, with no printer to reach, is kept as a PDF:
                // the user is told where, and the preview stays to print
                // again; then it is closed.
                answerNext(u"the printed receipt's message"_s, keys(Qt::Key_Return));
                RealKeys::click(Qt::Key_F8);
                ASSERT_TRUE(WaitFor([this, preview] {
                    return seen.contains(u"the printed receipt's message"_s)
                           && QApplication::activeModalWidget() == preview;
                }));
                EXPECT_TRUE(preview->isVisible()) << "not printed: the preview stays";
                auto *close = preview->findChild<QPushButton *>(u"btnClose"_s);
                ASSERT_NE(close, nullptr);
                EXPECT_TRUE(RealMouse::click(close, close->rect().center()));
            });
            return Qt::Key_F9;
        case Dialog::DeletedYesYes:
            answerNext(u"the delete question"_s, [this](QWidget *) {
                answerNext(u"the receipt's delete question"_s, keys(Qt::Key_Return));
                RealKeys::click(Qt::Key_Return);
            });
            return Qt::Key_F4;
        case Dialog::DeleteRefused:
            answerNext(u"the delete question"_s, keys(Qt::Key_Escape));
            return Qt::Key_F4;
        case Dialog::ExportRefused:
            answerNext(u"the export question"_s, keys(Qt::Key_Escape));
            return Qt::Key_F7;
        }
        return Qt::Key_unknown;
    }

    int dialogsOf(Dialog dialog) const
    {
        return dialog == Dialog::PreviewPrinted || dialog == Dialog::DeletedYesYes ? 2 : 1;
    }

    int col = 0;        // the cell framed on a line
    int sale = 0;
    QStringList seen;
    LaunchRecorder launches;
};

} // namespace

TEST_P(CellAfterDialog, TheFramedCellComesBackFramed)
{
    const Case &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const int entryRow = grid->MaxRows();
    // In the entry row, its party cell.
    const int framedCol = c.row == Row::EntryRow ? partyCol() : col;
    ASSERT_NO_FATAL_FAILURE(frameCell(*this, framedCol, c.row == Row::EntryRow ? entryRow : entryRow - 1));

    // The key opens the dialog; its release goes to the window it blocks.
    RealKeys::click(armDialogs());
    ASSERT_TRUE(WaitFor([&] { return seen.size() == dialogsOf(c.dialog); }, 15000)) << seen.join(u", "_s).toStdString();
    ASSERT_TRUE(WaitExposedAndActive(window));
    ASSERT_TRUE(WaitFor([this] { return hasKeys(); })) << "the grid has the keys back";
    SettleEvents();
    if (c.dialog == Dialog::DeletedYesYes) {
        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출 WHERE 매출코드 = ?"_s, {sale}).toInt(), 0);
        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 = ?"_s, {sale}).toInt(), 0);
    }
    const int row = c.rowAfter < 0 ? grid->MaxRows() : c.rowAfter;
    EXPECT_EQ(grid->ActiveCol(), framedCol);
    EXPECT_EQ(grid->ActiveRow(), row);
    EXPECT_FALSE(grid->IsEditing()) << "the cell came back open, its text \"" << grid->EditText(framedCol, row).toStdString()
                                    << "\" held up for replacing";

    // The cell is framed as any: a key types over it, Esc puts it back.
    const QString before = grid->GetText(framedCol, row);
    ASSERT_TRUE(RealKeys::type(u"z"_s));
    ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));
    EXPECT_EQ(grid->EditText(framedCol, row), u"z"_s) << "the key replaced the text";
    ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
    ASSERT_TRUE(WaitFor([this] { return !grid->IsEditing(); }));
    EXPECT_EQ(grid->GetText(framedCol, row), before);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CellAfterDialog, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.label);
                         });

namespace {

class CellAfterReload : public CounterScreenTest
{
};

} // namespace

// F5 loads the sales grid again and puts the cursor into the entry row's
// customer cell: framed when the cell the user left was framed, open when
// an edit was open on it (the reload drops that edit; the cell was not
// framed for it).
TEST_F(CellAfterReload, F5PutsTheCursorInTheEntryRowAsTheCellWasLeft)
{
    line(u"2026-03-15"_s, u"09:00"_s, lee, 8000);
    line(u"2026-03-15"_s, u"09:10"_s, kim, 12000);
    ASSERT_NO_FATAL_FAILURE(openMain());
    SpreadGrid *grid = list();
    const struct {
        const char *what;
        bool framed;
    } cases[] = {{"a framed cell", true}, {"a cell being typed", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(clickCellOf(grid, SalesCol::ProductName, 2));
        ASSERT_TRUE(WaitFor([grid] { return grid->ActiveRow() == 2 && grid->IsEditing(); }));
        if (c.framed) {
            ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
            ASSERT_TRUE(WaitFor([grid] { return !grid->IsEditing(); }));
        }
        SettleEvents();
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        ASSERT_TRUE(WaitFor([grid] { return grid->ActiveRow() == grid->MaxRows(); })) << "the entry row";
        SettleEvents();
        EXPECT_EQ(grid->ActiveCol(), SalesCol::ClientName);
        EXPECT_EQ(grid->IsEditing(), !c.framed);
        // Either way the next key types over the cell.
        ASSERT_TRUE(RealKeys::type(u"z"_s));
        ASSERT_TRUE(WaitFor([grid] { return grid->IsEditing(); }));
        EXPECT_EQ(grid->EditText(SalesCol::ClientName, grid->MaxRows()), u"z"_s);
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([grid] { return !grid->IsEditing(); }));
        EXPECT_TRUE(grid->GetText(SalesCol::ClientName, grid->MaxRows()).isEmpty());
    }
}

namespace {

// A bare entry grid on the screen, with a box beside it and a second window
// the keys can go to.
class RestAfterReload : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(new QLineEdit);
        grid = new SpreadGrid;
        layout->addWidget(grid);
        fill();
        grid->SetEditModePermanent(true);
        grid->SetEditModeReplace(true);
        grid->SetEditEnterAction(SpreadGrid::EnterAction::Next);
        window->resize(520, 320);
        ASSERT_TRUE(ShowAndActivate(window.get()));
    }
    void TearDown() override
    {
        other.reset();
        window.reset();
        ProgramTest::TearDown();
    }

    // The list as a reload leaves it: three rows of four text cells.
    void fill()
    {
        grid->SetMaxCols(4);
        grid->SetBlock(1, 1, {{u"a1"_s, u"b1"_s, u"c1"_s, u"d1"_s},
                              {u"a2"_s, u"b2"_s, u"c2"_s, u"d2"_s},
                              {u"a3"_s, u"b3"_s, u"c3"_s, u"d3"_s}});
    }
    bool gridHasKeys() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == grid || grid->isAncestorOf(focus));
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<QLineEdit> other;
    SpreadGrid *grid = nullptr;
};

} // namespace

// The cell open with the keys in the grid; then the code asks for a rest,
// after a reload that dropped the edit or without one, and places the
// cursor on another cell, the keys in the grid or in another window that
// then gives them back. A rest without a drop frames the cell placed; after
// a drop the rest holds only while the keys are away: a placement with the
// keys in the grid opens its cell, as any placement after a reload does.
TEST_F(RestAfterReload, ARestAfterADroppedEditHoldsOnlyUntilTheGridPlacesWithTheKeys)
{
    const struct {
        const char *what;
        bool reload;        // the list loaded again under the open edit
        bool keysAway;      // the cursor placed while another window has the keys
        bool openAfter;     // the cell placed has an editor open
    } cases[] = {
        {"a rest, placed in the grid", false, false, false},
        {"a rest, placed while away", false, true, false},
        {"a reload, a rest, placed in the grid", true, false, true},
        {"a reload, a rest, placed while away", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ShowAndActivate(window.get()));
        // The user clicks the cell: it opens.
        ASSERT_TRUE(RealMouse::click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center()));
        ASSERT_TRUE(WaitFor([this] {
            return gridHasKeys() && grid->ActiveCol() == 1 && grid->ActiveRow() == 2 && grid->IsEditing();
        })) << "the cell opens";
        SettleEvents();
        if (c.reload) {
            grid->SetMaxRows(0);
            fill();
            ASSERT_FALSE(grid->IsEditing()) << "the reload dropped the edit";
        }
        grid->RestCell();
        ASSERT_FALSE(grid->IsEditing());
        SettleEvents();
        ASSERT_FALSE(grid->IsEditing()) << "the rest holds with the keys in the grid";

        if (c.keysAway) {
            other = std::make_unique<QLineEdit>();
            ASSERT_TRUE(ShowAndActivate(other.get()));
            ASSERT_TRUE(WaitFor([this] { return !gridHasKeys(); }));
            grid->SetActiveCell(3, 3);
            SettleEvents();
            other.reset();
            ASSERT_TRUE(ShowAndActivate(window.get()));
            ASSERT_TRUE(WaitFor([this] { return gridHasKeys(); })) << "the grid has the keys back";
        } else {
            grid->SetActiveCell(3, 3);
        }
        SettleEvents();
        EXPECT_EQ(grid->ActiveCol(), 3);
        EXPECT_EQ(grid->ActiveRow(), 3);
        EXPECT_EQ(grid->IsEditing(), c.openAfter);

        // Open or framed, the next key types over the cell, and Esc puts
        // its text back.
        ASSERT_TRUE(RealKeys::type(u"z"_s));
        ASSERT_TRUE(WaitFor([this] { return grid->IsEditing() && grid->EditText(3, 3) == u"z"_s; }))
            << grid->EditText(3, 3).toStdString();
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        ASSERT_TRUE(WaitFor([this] { return !grid->IsEditing(); }));
        EXPECT_EQ(grid->GetText(3, 3), u"c3"_s);
    }
}
