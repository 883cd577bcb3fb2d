// What is typed straight after a window's key that opens a dialog, on the
// real display: a line's cell framed (clicked, then Esc), then F4 or F6 and
// a name typed 0, 10 and 30 ms after the key, all through the X server. The
// key opens its one question or dialog; the name reaches the program while
// that window is being opened, and must not be written into the framed
// cell beneath it (the line would become another customer's, or its memo
// be overwritten) nor open a second window over it. Every case runs twice:
// with the keys straight from the X server (Keyboard/) and through ibus with
// its Hangul engine (InputMethod/, on the input-method fixture), where the
// name is composed syllable by syllable: 이수진, a customer of the shop, or
// 다음, nobody's name.

#include "tests/screen/ScreenFixture.h"

#include "platform/MsgBoxRouting.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"

#include <QApplication>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

using Window = EntryWindow;
enum class Cell { Party, Memo };

// What is typed: 2-beolsik keys and the name the input method makes of
// them; without an input method, Latin letters that name nobody (they
// would ask to register a customer).
struct Typed {
    const char *keys;
    const char *composed;
};
// 이수진, a customer of the shop: the line would become hers.
constexpr Typed kCustomer{"dltnwls", "이수진"};
// 다음, nobody: typed into a party cell it asks to register a customer, a
// second window over the first.
constexpr Typed kNobody{"ekdma", "다음"};
// 요금, whose keys hold y: typed ahead into a question, the letter of its
// 예 (Yes) button.
constexpr Typed kFee{"dyrma", "요금"};

struct Case {
    const char *name;
    Window window;
    Qt::Key key;
    Cell cell;
    Typed typed = kCustomer;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// F4 asks whether to delete the line; F6 opens the receipt (sales) or the
// payment (purchases) dialog. The reservation book has no F6.
const Case kCases[] = {
    {"SalesF4Party", Window::Sales, Qt::Key_F4, Cell::Party},
    {"SalesF4Memo", Window::Sales, Qt::Key_F4, Cell::Memo},
    {"SalesF6Party", Window::Sales, Qt::Key_F6, Cell::Party},
    {"SalesF6Memo", Window::Sales, Qt::Key_F6, Cell::Memo},
    {"ReservationsF4Party", Window::Reservations, Qt::Key_F4, Cell::Party},
    {"ReservationsF4Nobody", Window::Reservations, Qt::Key_F4, Cell::Party, kNobody},
    {"ReservationsF4Memo", Window::Reservations, Qt::Key_F4, Cell::Memo},
    {"PurchasesF4Party", Window::Purchases, Qt::Key_F4, Cell::Party},
    {"PurchasesF4Memo", Window::Purchases, Qt::Key_F4, Cell::Memo},
    {"PurchasesF6Party", Window::Purchases, Qt::Key_F6, Cell::Party},
    {"PurchasesF6Memo", Window::Purchases, Qt::Key_F6, Cell::Memo},
    {"SalesF4Fee", Window::Sales, Qt::Key_F4, Cell::Party, kFee},
    {"ReservationsF4Fee", Window::Reservations, Qt::Key_F4, Cell::Party, kFee},
};

class TypedUnderDialog : public CounterScreenTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        CounterScreenTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The program's own boxes, on the screen, answered there.
        SetMsgBoxResponder({});
    }

    // The window of the case with its line (김민지's, or Hanbit's, with a
    // memo) and the line's code, active, its grid holding the keys.
    void openWindow()
    {
        switch (GetParam().window) {
        case Window::Sales:
            code = line(u"2026-03-15"_s, u"09:00"_s, kim, 8000);
            break;
        case Window::Reservations:
            code = storedReservation(kim, 1);
            break;
        case Window::Purchases:
            code = ledgertest::AddPurchaseLine(recordtest::insertParty(u"Hanbit"_s, 1), 3, 2, 5000);
            break;
        }
        ASSERT_GT(code, 0);
        screen.which = GetParam().window;
        ASSERT_TRUE(recordtest::exec(u"UPDATE "_s + screen.table() + u" SET 메모 = ? WHERE "_s + screen.codeField()
                                         + u" = ?"_s,
                                     {u"단골"_s, code}));
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(GetParam().window, screen, 2));
        ASSERT_TRUE(WaitFor([this] { return screen.rowOfLine(code) > 0; }));
    }

    int col() const { return GetParam().cell == Cell::Party ? screen.partyCol() : screen.memoCol(); }

    static int rows(const QString &table) { return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

    EntryScreen screen;
    int code = 0;
};

} // namespace

TEST_P(TypedUnderDialog, NothingTypedActsBeneathTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const QStringList line = screen.storedLine(code);
    ASSERT_FALSE(line.isEmpty());
    const int lines = rows(screen.table());
    const int parties = rows(u"고객"_s);
    const int receipts = rows(u"수금"_s) + rows(u"지불"_s);

    for (int afterMs : {0, 10, 30}) {
        SCOPED_TRACE(afterMs);
        const int lineRow = screen.rowOfLine(code);
        ASSERT_GT(lineRow, 0);
        ASSERT_NO_FATAL_FAILURE(frameCell(screen, col(), lineRow));
        const int row = screen.grid->ActiveRow();
        const QString shown = screen.grid->GetText(col(), row);

        DialogsShown dialogs;
        const Typed &text = GetParam().typed;
        RealKeys::TypedAhead typed(GetParam().key, QString::fromLatin1(text.keys), afterMs,
                                   QString::fromUtf8(text.composed));
        QString answered;
        int dialogsWhenAnswered = 0;
        OnNextModal([&](QWidget *modal) {
            ASSERT_TRUE(WaitExposedAndActive(modal));
            // Everything typed has reached the program, and done what it
            // does, before the window is closed.
            ASSERT_TRUE(WaitFor([&] { return typed.arrived(); })) << "the keys typed did not arrive";
            SettleEvents();
            // Nothing typed on straight after the key answers the window:
            // it is still up once a button's click, set off by a letter of
            // its shortcut (n, y), would have come.
            EXPECT_FALSE(WaitFor([modal] { return !modal->isVisible(); }, 400))
                << "the keys typed on answered " << modal->windowTitle().toStdString();
            dialogsWhenAnswered = dialogs.count;
            answered = modal->windowTitle();
            // 아니요 to the question, the dialog closed: nothing done.
            ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
            EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
        });
        ASSERT_TRUE(typed.sent());
        ASSERT_TRUE(WaitFor([&] { return !answered.isEmpty(); })) << "the key opened nothing";
        ASSERT_TRUE(WaitExposedAndActive(screen.window));
        SettleEvents();

        EXPECT_EQ(dialogsWhenAnswered, 1) << dialogs.titles.join(u", "_s).toStdString();
        EXPECT_EQ(dialogs.count, 1) << dialogs.titles.join(u", "_s).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(screen.storedLine(code), line) << "the line beneath the dialog";
        EXPECT_EQ(rows(screen.table()), lines);
        EXPECT_EQ(rows(u"고객"_s), parties) << "nobody registered";
        EXPECT_EQ(rows(u"수금"_s) + rows(u"지불"_s), receipts);
        EXPECT_EQ(screen.grid->GetText(col(), row), shown) << "the cell shows the line as stored";
        EXPECT_FALSE(screen.grid->IsEditing())
            << "nothing typed into the cell: " << screen.grid->EditText(col(), row).toStdString();
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, TypedUnderDialog, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, TypedUnderDialog, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// The question after F4 on a framed cell, a name typed straight after the
// key through the input method, and the input method slow: the syllable it
// was composing when the question took the focus is committed only after
// the question has been closed with Esc, addressed to the cell behind it.
class LateSyllable : public TypedUnderDialog
{
};

const Case kLateCases[] = {kCases[0], kCases[1], kCases[4], kCases[6], kCases[7], kCases[8]};

} // namespace

TEST_P(LateSyllable, ASyllableCommittedAfterTheQuestionClosedIsNotWrittenBehindIt)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const QStringList line = screen.storedLine(code);
    ASSERT_FALSE(line.isEmpty());
    bool everHeld = false;
    // The input method must be held after it has composed the name and
    // before it drops the composition: tried again should the question take
    // the focus before the name has arrived (then nothing is held).
    for (int attempt = 0; attempt < 5 && !everHeld; ++attempt) {
        SCOPED_TRACE(attempt);
        const int lineRow = screen.rowOfLine(code);
        ASSERT_GT(lineRow, 0);
        ASSERT_NO_FATAL_FAILURE(frameCell(screen, col(), lineRow));
        const int row = screen.grid->ActiveRow();
        const QString shown = screen.grid->GetText(col(), row);

        const Typed &text = GetParam().typed;
        RealKeys::TypedAhead typed(GetParam().key, QString::fromLatin1(text.keys), 0, QString::fromUtf8(text.composed));
        std::unique_ptr<RealKeys::InputMethodHeld> held;
        // The moment the question takes the focus, the program asks the
        // input method to drop what it composed: held from then on (the
        // keys typed after F4 reach the input method only once the question
        // has the focus, whatever it makes of them then).
        const QMetaObject::Connection watch = QObject::connect(
            qApp, &QApplication::focusChanged, qApp, [&](QWidget *, QWidget *now) {
                QWidget *modal = QApplication::activeModalWidget();
                if (!held && now && modal && now->window() == modal)
                    held = std::make_unique<RealKeys::InputMethodHeld>();
            });
        bool answered = false;
        OnNextModal([&](QWidget *modal) {
            ASSERT_TRUE(WaitExposedAndActive(modal));
            ASSERT_TRUE(WaitFor([&] { return typed.arrived(); })) << "the keys typed did not arrive";
            // Esc goes straight to the question's button, past the input
            // method.
            ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
            EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
            answered = true;
        });
        ASSERT_TRUE(typed.sent());
        ASSERT_TRUE(WaitFor([&] { return answered; })) << "the key opened nothing";
        QObject::disconnect(watch);
        ASSERT_TRUE(WaitExposedAndActive(screen.window));
        SettleEvents();
        if (held) {
            ASSERT_TRUE(held->held());
            everHeld = true;
            held->letGo();
        }
        // A key through the input method: once it is back, everything the
        // input method had been asked before has reached the program.
        ASSERT_TRUE(RealKeys::click(Qt::Key_Shift));
        SettleEvents();

        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(screen.grid->IsEditing())
            << "written into the cell: " << screen.grid->EditText(col(), row).toStdString();
        EXPECT_EQ(screen.grid->GetText(col(), row), shown);
        EXPECT_EQ(screen.storedLine(code), line) << "the line behind the question";
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(everHeld) << "the input method was never held between the name and the question";
}

INSTANTIATE_TEST_SUITE_P(InputMethod, LateSyllable, ::testing::ValuesIn(kLateCases),
                         [](const auto &info) { return std::string(info.param.name); });
