// The function keys of the reservation book and the purchase window on the
// real display, as a user meets them: the window opened from the main
// window's left button or its menu by keys, every key and click through the
// X server, the program's own message boxes on the screen and answered
// there. Each key the window binds acts whatever state its grid is in: a
// cell's editor open, the edit ended with Esc, a dialog just closed, another
// cell clicked.

#include "tests/screen/ScreenFixture.h"

#include "counter/ReserveColumns.h"
#include "platform/MsgBoxRouting.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"
#include "transactions/PurchaseColumns.h"

#include <QAction>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Where the user left the window's grid before the key.
enum class Before {
    EditorOpen,      // the line's party cell clicked: its editor open, the name selected
    EscEndedTheEdit, // then Esc: the cell shows its text again, no editor
    DialogClosed,    // then a dialog of the window opened and closed with Esc
    GridClicked,     // then the caret moved, and a locked cell of the line clicked
};

const char *nameOf(Before before)
{
    switch (before) {
    case Before::EditorOpen:
        return "with the cell's editor open";
    case Before::EscEndedTheEdit:
        return "after Esc ended the edit";
    case Before::DialogClosed:
        return "after a dialog closed";
    case Before::GridClicked:
        return "after a click on another cell";
    }
    return "";
}

constexpr Before kStates[] = {Before::EditorOpen, Before::EscEndedTheEdit, Before::DialogClosed,
                              Before::GridClicked};

// What a modal window that came up showed.
struct Shown {
    bool seen = false;
    QString name;
    QString title;
    QString text;
};

// One thing the user does: a key typed, or something else (a click, a
// dialog's answer armed, a look at the window).
struct Step {
    Qt::Key key = Qt::Key_unknown;
    std::function<void()> act;
};

Step press(Qt::Key key)
{
    return {key, {}};
}

Step then(std::function<void()> act)
{
    return {Qt::Key_unknown, std::move(act)};
}

class WindowFunctionKeys : public CounterScreenTest
{
protected:
    void SetUp() override
    {
        CounterScreenTest::SetUp();
        // The program's own boxes, on the screen, answered there with keys.
        SetMsgBoxResponder({});
    }

    void TearDown() override
    {
        delete window.data();
        CounterScreenTest::TearDown();
    }

    // Does the steps in order. Every key of the window goes to the program
    // from this one place, as the program's event loop hands each key it
    // gets over from one place: the window meets two keys in a row as it
    // does when a user types them (the events Qt makes for them lie at the
    // same address). Keys typed into a dialog go from the dialog's own loop.
    void run(const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            if (step.key != Qt::Key_unknown) {
                // A key that opens a modal window leaves its release to a
                // window it blocks: what the key did is checked by a step.
                RealKeys::click(step.key);
            } else {
                step.act();
            }
            if (HasFatalFailure())
                return;
        }
    }

    // The main window as after start-up, then the entry window from the
    // left button (or the menu through its keys) of the main window.
    void openFromMain(EntryWindow which, const std::function<void()> &userOpens)
    {
        EntryScreen opened;
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(which, opened, 2, userOpens));
        window = opened.window;
        grid = opened.grid;
        party = window->findChild<QComboBox *>(u"cmbClient"_s);
        ASSERT_NE(party, nullptr);
        ASSERT_TRUE(WaitFor([this] { return grid->hasFocus(); }));
    }

    // The next modal window, closed with Esc once it is seen.
    Step escapeNextModal()
    {
        return then([this] {
            shown = {};
            OnNextModal(
                [this](QWidget *modal) {
                    ASSERT_TRUE(WaitExposedAndActive(modal));
                    shown.seen = true;
                    shown.name = modal->objectName();
                    shown.title = modal->windowTitle();
                    if (auto *box = qobject_cast<QMessageBox *>(modal))
                        shown.text = box->text();
                    EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
                    EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
                },
                3000);
        });
    }

    // Waits for the modal window a key opened to have come and gone.
    Step modalCameAndWent(const char *what)
    {
        return then([this, what] {
            EXPECT_TRUE(WaitFor([this] { return shown.seen; })) << what;
            ASSERT_TRUE(WaitExposedAndActive(window));
        });
    }

    // Brings the grid into the state, from the first line's party cell.
    std::vector<Step> prepare(Before before)
    {
        std::vector<Step> steps{then([this] {
            ASSERT_TRUE(WaitExposedAndActive(window));
            party->setCurrentIndex(-1);
            party->setEditText(QString());
            ASSERT_TRUE(clickCellOf(grid, partyCol, 1));
            ASSERT_TRUE(WaitFor([this] {
                return grid->ActiveCol() == partyCol && grid->ActiveRow() == 1 && grid->IsEditing();
            })) << "column " << grid->ActiveCol() << ", row " << grid->ActiveRow();
        })};
        switch (before) {
        case Before::EditorOpen:
            break;
        case Before::EscEndedTheEdit:
            steps.push_back(press(Qt::Key_Escape));
            steps.push_back(then([this] { ASSERT_TRUE(WaitFor([this] { return !grid->IsEditing(); })); }));
            break;
        case Before::DialogClosed:
            steps.push_back(escapeNextModal());
            steps.push_back(press(dialogKey));
            steps.push_back(modalCameAndWent("the dialog of the window's key"));
            break;
        case Before::GridClicked:
            steps.push_back(press(Qt::Key_End));
            steps.push_back(then([this] {
                ASSERT_TRUE(clickCellOf(grid, lockedCol, 1));
                ASSERT_TRUE(WaitFor([this] { return grid->ActiveCol() == lockedCol && !grid->IsEditing(); }));
            }));
            break;
        }
        steps.push_back(then([] { SettleEvents(); }));
        return steps;
    }

    // F3: the cursor goes into the filter bar's party box.
    std::vector<Step> expectF3()
    {
        return {press(Qt::Key_F3), then([this] {
                    EXPECT_TRUE(WaitFor([this] {
                        QWidget *focus = QApplication::focusWidget();
                        return focus && (focus == party || party->isAncestorOf(focus));
                    })) << "F3 puts the cursor into the party box";
                })};
    }

    // F4: the window's delete question, whose Esc deletes nothing.
    std::vector<Step> expectF4(const QString &title, const QString &text, const QString &table)
    {
        const QString count = u"SELECT COUNT(*) FROM "_s + table;
        return {then([this, count] { m_stored = recordtest::scalar(count).toInt(); }), escapeNextModal(),
                press(Qt::Key_F4), modalCameAndWent("F4 asks the deletion"), then([this, title, text, count] {
                    EXPECT_EQ(shown.title, title);
                    EXPECT_TRUE(shown.text.contains(text)) << shown.text.toStdString();
                    EXPECT_EQ(recordtest::scalar(count).toInt(), m_stored) << "nothing deleted";
                })};
    }

    // The next key opens a modal window: its name, and the text it shows.
    std::vector<Step> expectModal(Qt::Key key, const char *what, const QString &name, const QString &text = {})
    {
        return {escapeNextModal(), press(key), modalCameAndWent(what), then([this, name, text] {
                    if (!name.isEmpty()) {
                        EXPECT_EQ(shown.name, name);
                    }
                    EXPECT_TRUE(shown.text.contains(text)) << shown.text.toStdString();
                })};
    }

    // F5 lists again: a line stored behind the window's back comes in.
    std::vector<Step> expectF5(const std::function<void()> &storeLine, const QString &table)
    {
        const QString count = u"SELECT COUNT(*) FROM "_s + table;
        return {then([this, storeLine, count] {
                    storeLine();
                    m_stored = recordtest::scalar(count).toInt();
                }),
                press(Qt::Key_F5), then([this] {
                    EXPECT_TRUE(WaitFor([this] { return grid->MaxRows() == m_stored + 1; }))
                        << "F5 lists again: " << grid->MaxRows() << " rows for " << m_stored << " lines";
                })};
    }

    // Esc with a party in the filter bar: the box is emptied and the list
    // comes again, with a line stored meanwhile.
    std::vector<Step> expectEsc(const QString &partyName, const std::function<void()> &storeLine,
                                const QString &table)
    {
        const QString count = u"SELECT COUNT(*) FROM "_s + table;
        return {then([this, partyName, storeLine, count] {
                    party->setCurrentIndex(partyItem(partyName));
                    ASSERT_FALSE(party->currentText().isEmpty());
                    storeLine();
                    m_stored = recordtest::scalar(count).toInt();
                }),
                press(Qt::Key_Escape), then([this] {
                    EXPECT_TRUE(WaitFor([this] {
                        return party->currentText().isEmpty() && grid->MaxRows() == m_stored + 1;
                    })) << "Esc empties the party box (\"" << party->currentText().toStdString()
                        << "\") and lists again (" << grid->MaxRows() << " rows for " << m_stored << " lines)";
                })};
    }

    // The index of the party box's item that names the party.
    int partyItem(const QString &name) const
    {
        for (int i = 0; i < party->count(); ++i) {
            if (party->itemText(i).endsWith(name))
                return i;
        }
        return -1;
    }

    // Each key's steps, after the grid was brought into each state.
    void runEveryKeyInEveryState(const std::vector<std::pair<const char *, std::vector<Step>>> &keys)
    {
        for (Before before : kStates) {
            SCOPED_TRACE(nameOf(before));
            for (const auto &[name, steps] : keys) {
                SCOPED_TRACE(name);
                std::vector<Step> all = prepare(before);
                all.insert(all.end(), steps.begin(), steps.end());
                run(all);
                if (HasFatalFailure())
                    return;
            }
        }
    }

    QPointer<QWidget> window;
    SpreadGrid *grid = nullptr;
    QComboBox *party = nullptr;
    int partyCol = 0;
    int lockedCol = 0;
    Qt::Key dialogKey = Qt::Key_unknown;
    // The purchase window and its supplier's lines.
    void openPurchaseWindow();
    void storePurchase() { ASSERT_GT(ledgertest::AddPurchaseLine(supplier, 3, 1, 100), 0); }

    Shown shown;
    int m_stored = 0;
    int printed = 0;
    int supplier = 0;
};

} // namespace

// The reservation book from the main window's left button: F3, F4, F5 and
// Esc in each state of its grid.
TEST_F(WindowFunctionKeys, TheReservationBookTakesItsKeysInEveryStateOfItsGrid)
{
    const auto storeReservation = [this] { ASSERT_GT(storedReservation(jane), 0); };
    storeReservation();
    ASSERT_NO_FATAL_FAILURE(openFromMain(EntryWindow::Reservations, [this] {
        auto *button = main->findChild<QPushButton *>(u"btnShortCut8"_s);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(RealMouse::click(button, button->rect().center()));
    }));
    partyCol = ResCol::ClientName;
    lockedCol = ResCol::Amount;
    dialogKey = Qt::Key_F4;

    runEveryKeyInEveryState({
        {"F3", expectF3()},
        {"F4", expectF4(u"예약 삭제"_s, u"선택된 예약 자료를 삭제 후 매출에 자동 등록 하시겠습니까?"_s, u"예약"_s)},
        {"F5", expectF5(storeReservation, u"예약"_s)},
        {"Esc", expectEsc(u"Jane"_s, storeReservation, u"예약"_s)},
    });
}

// The purchase window from the main window's menu, opened by its keys, with
// a line of a supplier.
void WindowFunctionKeys::openPurchaseWindow()
{
    supplier = recordtest::insertParty(u"Hanbit"_s, 1);
    storePurchase();
    ASSERT_NO_FATAL_FAILURE(openFromMain(EntryWindow::Purchases, [] {
        // 자료등록(&I), 매입등록관리(&B).
        ASSERT_TRUE(RealKeys::click(Qt::Key_I, Qt::AltModifier));
        ASSERT_TRUE(RealKeys::type(u"b"_s));
    }));
    partyCol = PurchaseCol::ClientName;
    lockedCol = PurchaseCol::Amount;
    dialogKey = Qt::Key_F6;
}

// The purchase window's F3, F4, F5 and Esc in each state of its grid.
TEST_F(WindowFunctionKeys, ThePurchaseWindowTakesTheFrameKeysInEveryStateOfItsGrid)
{
    ASSERT_NO_FATAL_FAILURE(openPurchaseWindow());
    const auto store = [this] { storePurchase(); };
    runEveryKeyInEveryState({
        {"F3", expectF3()},
        {"F4", expectF4(u"매입 삭제"_s, u"선택된 매입자료를 정말로 삭제 하시겠습니까?"_s, u"매입"_s)},
        {"F5", expectF5(store, u"매입"_s)},
        {"Esc", expectEsc(u"Hanbit"_s, store, u"매입"_s)},
    });
}

// The purchase window's own keys F6, F7 and F8 in each state of its grid.
TEST_F(WindowFunctionKeys, ThePurchaseWindowTakesItsOwnKeysInEveryStateOfItsGrid)
{
    ASSERT_NO_FATAL_FAILURE(openPurchaseWindow());
    // Without a print component the list is not printed: the menu item run
    // is what F8 does.
    auto *print = window->findChild<QAction *>(u"mnutool_print"_s);
    ASSERT_NE(print, nullptr);
    QObject::connect(print, &QAction::triggered, window, [this] { ++printed; });
    runEveryKeyInEveryState({
        {"F6", expectModal(Qt::Key_F6, "F6 opens the payment dialog", u"FrmPaySub"_s)},
        {"F7", expectModal(Qt::Key_F7, "F7 asks for the spreadsheet", QString(),
                           u"엑셀로 자료를 내보내기 하시겠습니까?"_s)},
        {"F8", {then([this] { m_stored = printed; }), press(Qt::Key_F8), then([this] {
                    EXPECT_TRUE(WaitFor([this] { return printed == m_stored + 1; })) << "F8 prints the list";
                })}},
    });
}
