// One key, one action: a window's function key pressed twice as fast as a
// keyboard sends it (both presses within the same millisecond, through the
// X server) while the cursor is in a line's cell. The first press opens its
// question or dialog; the second reaches the program while that window is
// being opened, and must not open a second one over it nor act on the line
// again. Every case runs twice: with the keys straight from the X server
// (Keyboard/) and through ibus with its Hangul engine (InputMethod/, run on
// the input-method fixture), which hands each key back to the program on
// its own time.

#include "tests/screen/ScreenFixture.h"

#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct DoublePressCase {
    const char *name;
    EntryWindow window;
    Qt::Key key;
    // The title of the one dialog the key opens.
    QString title;
};

void PrintTo(const DoublePressCase &c, std::ostream *os)
{
    *os << c.name;
}

const DoublePressCase kCases[] = {
    // F4: "예약 삭제", answered 예: the first of two reservations becomes a
    // sale, once.
    {"ReservationBookF4", EntryWindow::Reservations, Qt::Key_F4, u"예약 삭제"_s},
    // F6: "출금 등록" with the supplier's 미지불액, closed: no payment (a
    // second dialog behind it would still show the old 미지불액).
    {"PurchaseWindowF6", EntryWindow::Purchases, Qt::Key_F6, u"출금 등록"_s},
    // F4: "매출 삭제", answered 예: one line deleted, the next one kept.
    {"SalesGridF4", EntryWindow::Sales, Qt::Key_F4, u"매출 삭제"_s},
};

class DoublePress : public EntryWindowTest, public ::testing::WithParamInterface<DoublePressCase>
{
protected:
    // The window of the case with its lines, active, the cursor in the first
    // line's party cell with its editor open (a text box: with an input
    // method the keys go through it).
    void openWindow()
    {
        std::function<void()> userOpens;
        switch (GetParam().window) {
        case EntryWindow::Reservations:
            for (const QString &time : {u"18:00"_s, u"19:00"_s})
                ASSERT_GT(storedReservation(jane, 3, time), 0);
            // From the main window's left button.
            userOpens = [this] {
                auto *button = main->findChild<QPushButton *>(u"btnShortCut8"_s);
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(RealMouse::click(button, button->rect().center()));
            };
            break;
        case EntryWindow::Purchases: {
            const int supplier = recordtest::insertParty(u"Hanbit"_s, 1);
            for (int i = 0; i < 2; ++i)
                ASSERT_GT(ledgertest::AddPurchaseLine(supplier, 3, 2, 5000, u"2026-03-15"_s), 0);
            break;
        }
        case EntryWindow::Sales:
            line(u"2026-03-15"_s, u"09:00"_s, jane, 1000, 1, 0, 0, 3);
            line(u"2026-03-15"_s, u"09:30"_s, jane, 2000, 1, 0, 0, 3);
            break;
        }
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(GetParam().window, *this, 3, userOpens));
        ASSERT_TRUE(clickCellOf(grid, partyCol(), 1));
        ASSERT_TRUE(WaitFor([this] {
            return grid->ActiveCol() == partyCol() && grid->ActiveRow() == 1 && grid->IsEditing();
        })) << "column " << grid->ActiveCol() << ", row " << grid->ActiveRow();
        SettleEvents();
    }

    // The one dialog's answer: 예 clicked on a question; the payment dialog
    // closed with Esc.
    static void answer(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            ASSERT_NE(yes, nullptr);
            ASSERT_TRUE(RealMouse::click(yes, yes->rect().center()));
        } else {
            ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        }
        EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
    }

    // What the window's lines hold, as the case counts them.
    static int count(const QString &table)
    {
        return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }

};

} // namespace

TEST_P(DoublePress, OpensOneDialogAndActsOnce)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const int sales = count(u"매출"_s);

    DialogsShown dialogs;
    KeyPressWatch presses(GetParam().key);
    int dialogsWhenAnswered = 0;
    QString answered;
    OnNextModal([&](QWidget *modal) {
        ASSERT_TRUE(WaitExposedAndActive(modal));
        // The second press has reached the program too, and has done what
        // it does, before the dialog is answered.
        ASSERT_TRUE(WaitFor([&] { return presses.arrived() == 2; }));
        SettleEvents();
        dialogsWhenAnswered = dialogs.count;
        answered = modal->windowTitle();
        answer(modal);
    });
    ASSERT_TRUE(RealKeys::clickTwice(GetParam().key));
    ASSERT_TRUE(WaitFor([&] { return !answered.isEmpty(); })) << "the key opened nothing";
    ASSERT_TRUE(WaitExposedAndActive(window));
    SettleEvents();

    EXPECT_EQ(answered, GetParam().title);
    EXPECT_EQ(dialogsWhenAnswered, 1) << dialogs.titles.join(u", "_s).toStdString();
    EXPECT_EQ(dialogs.count, 1) << dialogs.titles.join(u", "_s).toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    if (InputMethodRun())
        EXPECT_EQ(presses.throughInputMethod(), 2) << "both presses came back from the input method";
    else
        EXPECT_EQ(presses.throughInputMethod(), 0);

    switch (GetParam().window) {
    case EntryWindow::Reservations:
        EXPECT_EQ(count(u"예약"_s), 1) << "one reservation converted, the other kept";
        EXPECT_EQ(count(u"매출"_s), sales + 1) << "into one sale";
        break;
    case EntryWindow::Purchases:
        EXPECT_EQ(count(u"지불"_s), 0) << "no payment: the one dialog was closed";
        break;
    case EntryWindow::Sales:
        EXPECT_EQ(count(u"매출"_s), sales - 1) << "one line deleted";
        EXPECT_EQ(grid->MaxRows(), 2) << "the other line and the entry row";
        break;
    }

    // A press after the dialog closed is a key of its own: its dialog comes
    // again (for the next line), and Esc closes it.
    QString again;
    OnNextModal([&](QWidget *modal) {
        ASSERT_TRUE(WaitExposedAndActive(modal));
        again = modal->windowTitle();
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
    });
    ASSERT_TRUE(RealKeys::click(GetParam().key));
    EXPECT_TRUE(WaitFor([&] { return !again.isEmpty(); }));
    EXPECT_EQ(again, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, DoublePress, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, DoublePress, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
