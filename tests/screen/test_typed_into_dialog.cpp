// What is typed straight after a key that brings up a text box, on the real
// display: a word typed 0 to 30 ms after the key, all through the X server,
// reaches the box the key brought up whole, as typed, or not at all - never
// split into jamo, with a syllable doubled or with Latin letters of a Hangul
// word - and without an input method it reaches the box as typed. The keys:
// F8 on a framed cell of the sales grid (the line's customer opens for
// editing, the name box taking the word), Enter on the question that offers
// to register a name typed into the entry row (the registration opens, its
// name box taking the word), and F6 in 상품 관리 (the cursor goes into the
// find box). Every case runs with the keys straight from the X server
// (Keyboard/) and through ibus with its Hangul engine (InputMethod/, on the
// input-method fixture). A word typed in the moment after the question has
// closed and before the registration has the keyboard is read by the
// program all the same: the keyboard never leaves its windows.
//
// Typed on further, 10 to 60 ms after the Enter that answers the question:
// F2 (save), a product's name and Enter, as for the line's next cell. They
// belong to the run of typing of that Enter, which began before the
// registration came up: the F2 and the Enter save and move nothing there
// (screenkit/keys/KeysAhead.h), and the product's name reaches the
// registration's name box whole, never lost; nobody is registered.

#include "tests/screen/ScreenFixture.h"

#include "counter/SalesColumns.h"
#include "masterdata/FrmClientSub.h"
#include "platform/MsgBoxRouting.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

enum class Path { CustomerEdit, Registration, ProductFind };

struct Case {
    const char *name;
    Path path;
    int afterMs;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

const Case kCases[] = {
    {"CustomerEdit0", Path::CustomerEdit, 0},     {"CustomerEdit5", Path::CustomerEdit, 5},
    {"CustomerEdit10", Path::CustomerEdit, 10},   {"CustomerEdit20", Path::CustomerEdit, 20},
    {"CustomerEdit30", Path::CustomerEdit, 30},   {"Registration0", Path::Registration, 0},
    {"Registration5", Path::Registration, 5},     {"Registration10", Path::Registration, 10},
    {"Registration20", Path::Registration, 20},   {"Registration30", Path::Registration, 30},
    {"ProductFind0", Path::ProductFind, 0},       {"ProductFind5", Path::ProductFind, 5},
    {"ProductFind10", Path::ProductFind, 10},     {"ProductFind20", Path::ProductFind, 20},
    {"ProductFind30", Path::ProductFind, 30},
};

// The word of each path: its 2-beolsik keys and what the input method makes
// of them.
struct Word {
    const char *keys;
    const char *composed;
};

Word wordOf(Path path)
{
    switch (path) {
    case Path::CustomerEdit:
        return {"dltnwls", "이수진"};
    case Path::Registration:
        return {"ekdma", "다음"};
    case Path::ProductFind:
        return {"dhdlf", "오일"};
    }
    return {};
}

class TypedIntoDialog : public CounterScreenTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        CounterScreenTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The program's own boxes, on the screen, answered there.
        SetMsgBoxResponder({});
    }

    // The word as the box must show it once typed: composed through the
    // input method, the keys themselves without one.
    static QString typedWord(Path path)
    {
        const Word word = wordOf(path);
        return InputMethodRun() ? QString::fromUtf8(word.composed) : QString::fromLatin1(word.keys);
    }

    // The key typed with the word afterMs after it, the keys all sent at
    // once.
    static std::unique_ptr<RealKeys::TypedAhead> typeAfter(Qt::Key key, Path path, int afterMs)
    {
        const Word word = wordOf(path);
        auto typed = std::make_unique<RealKeys::TypedAhead>(key, QString::fromLatin1(word.keys), afterMs,
                                                            QString::fromUtf8(word.composed));
        EXPECT_TRUE(typed->sent());
        return typed;
    }

    // Once the box is up and everything typed has arrived, the text of the
    // box that has the keyboard, the word finished with Tab (the input
    // method commits what it composes, and the cursor leaves the box).
    // A word the X server gave to none of the program's windows (as once in
    // the moment between the question's closing and the dialog's having
    // the keyboard) is noted in lost.
    static QString typedInto(const RealKeys::TypedAhead &typed, const std::function<bool()> &boxUp, bool &lost)
    {
        EXPECT_TRUE(WaitFor(boxUp, 10000)) << "the box did not come";
        // The keys may still be on their way through the X server and the
        // input method, which a busy machine keeps waiting.
        WaitFor([&] { return typed.arrived(); }, 20000);
        lost = !typed.read();
        EXPECT_TRUE(lost || typed.arrived()) << "the keys typed were read but did not arrive";
        SettleEvents();
        QPointer<QLineEdit> box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!box)
            return u"(no box has the keyboard)"_s;
        EXPECT_TRUE(RealKeys::click(Qt::Key_Tab));
        EXPECT_TRUE(WaitFor([&] { return !box || !box->hasFocus(); }));
        SettleEvents();
        return box ? box->text() : u"(the box is gone)"_s;
    }

    // The same in the customer dialog a key brought up (F8, or 예 to the
    // registration), its name box taking the word; then the dialog closed
    // with Esc, nobody saved or registered.
    static QString typedIntoCustomerDialog(QWidget *dialog, const RealKeys::TypedAhead &typed, bool &lost)
    {
        EXPECT_NE(qobject_cast<FrmClientSub *>(dialog), nullptr) << dialog->metaObject()->className();
        const QString shown = typedInto(typed, [dialog] {
            return dialog->isActiveWindow() && dialog->isAncestorOf(QApplication::focusWidget());
        }, lost);
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        EXPECT_TRUE(WaitFor([dialog] { return !dialog->isVisible(); }));
        return shown;
    }
};

} // namespace

TEST_P(TypedIntoDialog, TheWordReachesTheBoxWholeOrNotAtAll)
{
    const Case &c = GetParam();
    const QString word = typedWord(c.path);
    // What the box shows when nothing of the word reached it.
    QString untouched;
    QString shown;
    bool lost = false;

    switch (c.path) {
    case Path::CustomerEdit: {
        const int code = line(u"2026-03-15"_s, u"09:00"_s, kim, 8000);
        ASSERT_GT(code, 0);
        EntryScreen screen;
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, screen, 2));
        ASSERT_NO_FATAL_FAILURE(frameCell(screen, SalesCol::ClientName, screen.rowOfLine(code)));
        untouched = u"김민지"_s;
        bool closed = false;
        std::unique_ptr<RealKeys::TypedAhead> typed;
        OnNextModal([&](QWidget *dialog) {
            shown = typedIntoCustomerDialog(dialog, *typed, lost);
            closed = true;
        });
        typed = typeAfter(Qt::Key_F8, c.path, c.afterMs);
        ASSERT_TRUE(WaitFor([&] { return closed; }, 20000)) << "F8 opened nothing";
        break;
    }
    case Path::Registration: {
        openMain();
        SpreadGrid *grid = list();
        const int entryRow = grid->MaxRows();
        ASSERT_TRUE(clickCellOf(grid, SalesCol::ClientName, entryRow));
        ASSERT_TRUE(WaitFor([grid] { return grid->IsEditing(); }));
        // A name nobody has: 정호, or Latin letters without an input method.
        ASSERT_TRUE(RealKeys::type(u"wjdgh"_s));
        untouched = InputMethodRun() ? u"정호"_s : u"wjdgh"_s;
        bool closed = false;
        std::unique_ptr<RealKeys::TypedAhead> typed;
        OnNextModal([&](QWidget *question) {
            ASSERT_TRUE(WaitExposedAndActive(question));
            ASSERT_NE(qobject_cast<QMessageBox *>(question), nullptr) << question->metaObject()->className();
            OnNextModal([&](QWidget *dialog) {
                shown = typedIntoCustomerDialog(dialog, *typed, lost);
                closed = true;
            });
            // 예, the word typed straight after it.
            typed = typeAfter(Qt::Key_Return, c.path, c.afterMs);
        });
        // Enter ends the name and asks.
        RealKeys::click(Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return closed; }, 20000)) << "no registration was offered";
        break;
    }
    case Path::ProductFind: {
        openMain();
        QAction *action = main->menuItem(u"mnuBasic_Product"_s);
        ASSERT_NE(action, nullptr);
        bool closed = false;
        OnNextModal([&](QWidget *window) {
            ASSERT_TRUE(WaitExposedAndActive(window));
            auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
            ASSERT_NE(grid, nullptr);
            ASSERT_TRUE(WaitFor([grid] { return grid->hasFocus(); })) << "the list has the keys";
            auto *find = window->findChild<QLineEdit *>(u"TxtFind"_s);
            ASSERT_NE(find, nullptr);
            untouched = find->text();
            SettleEvents();
            const auto typed = typeAfter(Qt::Key_F6, c.path, c.afterMs);
            EXPECT_TRUE(WaitFor([find] { return find->hasFocus(); })) << "F6 did not go to the find box";
            shown = typedInto(*typed, [find] { return find->hasFocus(); }, lost);
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
            EXPECT_TRUE(WaitFor([window] { return !window->isVisible(); }));
            closed = true;
        }, 10000, 30000);
        action->trigger();
        ASSERT_TRUE(WaitFor([&] { return closed; }, 30000)) << "상품 관리 did not open";
        break;
    }
    }

    // The keyboard is never in no window of the program, also while the
    // question closes and before the registration has it.
    EXPECT_FALSE(lost) << "the X server gave the keys to no window of the program";
    if (InputMethodRun()) {
        EXPECT_TRUE(shown == word || shown == untouched)
            << "the box shows " << shown.toStdString() << ", typed " << word.toStdString();
    } else {
        EXPECT_EQ(shown, word) << "keys typed ahead reach the box they were typed for";
    }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, TypedIntoDialog, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, TypedIntoDialog, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

class TypedAfterRegistration : public TypedIntoDialog
{
};

const Case kAfterRegistrationCases[] = {
    {"Save10", Path::Registration, 10}, {"Save20", Path::Registration, 20}, {"Save30", Path::Registration, 30},
    {"Save45", Path::Registration, 45}, {"Save60", Path::Registration, 60},
};

} // namespace

TEST_P(TypedAfterRegistration, TheProductTypedAfterF2ReachesABoxWhole)
{
    const Case &c = GetParam();
    // A product of the shop: 파마 through the input method, Shampoo straight
    // from the X server.
    const QString productKeys = InputMethodRun() ? u"vkak"_s : u"Shampoo"_s;
    const QString product = InputMethodRun() ? u"파마"_s : u"Shampoo"_s;
    const int productCode = InputMethodRun() ? 2 : 3;
    openMain();
    SpreadGrid *grid = list();
    const int entryRow = grid->MaxRows();
    const int parties = recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt();
    const int lines = recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt();
    ASSERT_TRUE(clickCellOf(grid, SalesCol::ClientName, entryRow));
    ASSERT_TRUE(WaitFor([grid] { return grid->IsEditing(); }));
    // A name nobody has: 정호, or Latin letters without an input method.
    ASSERT_TRUE(RealKeys::type(u"wjdgh"_s));

    // The registration's name box as the keys left it; the dialog then
    // closed with Esc.
    QString nameBox;
    bool dialogLeftOpen = false;
    bool answered = false;
    std::unique_ptr<RealKeys::TypedAhead> typed;
    OnNextModal([&](QWidget *question) {
        ASSERT_TRUE(WaitExposedAndActive(question));
        ASSERT_NE(qobject_cast<QMessageBox *>(question), nullptr) << question->metaObject()->className();
        OnNextModal([&](QWidget *dialog) {
            EXPECT_NE(qobject_cast<FrmClientSub *>(dialog), nullptr) << dialog->metaObject()->className();
            QPointer<QLineEdit> box = dialog->findChild<QLineEdit *>(u"HCTxtName0"_s);
            ASSERT_NE(box, nullptr);
            // The product's name ends in its name box. Looked at from a
            // timer, never waited for here: should the F2 save after all,
            // its notice's own loop would be running, and a wait here would
            // hold that loop up.
            auto *look = new QTimer(dialog);
            auto since = std::make_shared<QElapsedTimer>();
            since->start();
            QObject::connect(look, &QTimer::timeout, dialog, [&, look, box, since, dialog] {
                if (!dialog->isVisible() || !box)
                    return;
                if ((box->text() != product || !typed->arrived()) && since->elapsed() < 20000)
                    return;
                look->stop();
                SettleEvents();
                if (!dialog->isVisible() || !box)
                    return;
                dialogLeftOpen = true;
                nameBox = box->text();
                EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
            });
            look->start(50);
        }, 5000, 40000);
        // 예; F2, the product and Enter straight after it.
        typed = std::make_unique<RealKeys::TypedAhead>(
            QList<RealKeys::Chord>{{Qt::Key_Return}, {Qt::Key_F2, Qt::NoModifier, c.afterMs}}, productKeys + u"\r"_s,
            0, QString());
        EXPECT_TRUE(typed->sent());
        answered = true;
    });
    // Enter ends the name and asks.
    RealKeys::click(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return answered && typed->read(); }, 20000)) << "the keys typed were not read";
    ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }, 20000));
    ASSERT_TRUE(WaitExposedAndActive(main));
    SettleEvents();

    EXPECT_TRUE(dialogLeftOpen) << "the F2 typed on saved the registration nobody had seen";
    EXPECT_EQ(nameBox, product) << "the product typed after F2 reached no box whole";
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt(), parties);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(), lines);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출 WHERE 상품코드 = ?"_s, {productCode}).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, TypedAfterRegistration, ::testing::ValuesIn(kAfterRegistrationCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, TypedAfterRegistration, ::testing::ValuesIn(kAfterRegistrationCases),
                         [](const auto &info) { return std::string(info.param.name); });
