// The one rule for a window that came up under the typing, on the real
// display (screenkit/keys/KeysAhead.h): a key that acts or chooses reaches
// a question, a picker, a dialog or a message box only when the run of
// typing it belongs to began once the window had been on the screen with
// the keyboard for kReadingMs; a pause of kReadingMs ends a run.
//
// RunOfTyping: the rule's edge in the sales grid, the purchase grid and the
// reservation book. A name nobody has and Enter (the registration question
// comes up), letters typed on every 150 ms well past the moment the
// question could be read (they answer nothing: its buttons take no text),
// then Enter after a pause a little longer than kReadingMs - it begins a
// run of its own, and answers 예 - or a little shorter - it is one more key
// of the run that began before the question, and answers nothing.
//
// TypedOnUnderQuestion: what users typed at an ordinary pace, one run each,
// the question coming up under it: `한별 Enter 커트 Enter 2
// Enter` at 100 and 150 ms, `헤어팩 Enter 2 Enter` at 300 ms in a product
// cell, `한별 Enter Enter` and twenty digits and Enter at 30 ms, `홍길동
// Enter q w Enter a s d F2` at 150 ms: the question is up when all is read,
// nobody registered and no line made.
//
// TypedOnUnderRegistration: the question read for 1.2 s, then `Enter F2 샴푸
// Enter F2` at 100, 150 and 250 ms: the Enter (a run of its own, begun once
// the question could be read) answers 예; the rest of its run saves nothing
// in the registration that came up under it, and 샴푸 stands in its name
// box.
//
// WarningUnderTyping: a warning that comes up while a name is typed (the
// test shows it, as the program does when what was typed was not done):
// Enter or Esc after a pause a little longer than kReadingMs closes it,
// one a little shorter does not.
//
// Every case with the keys straight from the X server (Keyboard/) and
// through ibus with its Hangul engine (InputMethod/), where the names are
// typed as their 2-beolsik keys. PaperReceiptKeys: F9 F8 F9 F8 at 0.3 s on
// the run's print server prints nothing (the receipt preview came up under
// the run), and F9, a look, then F8 F9 F8 at 0.3 s prints once.

#include "tests/screen/ScreenFixture.h"

#include "counter/FrmPreviewRcv.h"
#include "masterdata/FrmClientSub.h"
#include "platform/MsgBoxRouting.h"
#include "platform/ProgramPrinter.h"
#include "platform/PrinterTarget.h"
#include "records/modOption.h"
#include "screenkit/keys/KeysAhead.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/PrintServer.h"
#include "tests/testkit/KeyReleasesRead.h"
#include "tests/testkit/RealDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

// How far from kReadingMs the pauses on either side of the edge are: far
// enough for what the X server may be late with a key it holds back on a
// busy machine.
constexpr int kEdgeMs = 150;


// A modal window noted: a box by its text, a dialog by its class.
QString noted(QWidget *modal)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    return box ? box->text() : QString::fromLatin1(modal->metaObject()->className());
}

// A modal window closed as a user who has read it closes it: Esc, or a
// click on 닫기 where Esc does not close it (the receipt preview).
bool closeRead(QWidget *modal)
{
    QPointer<QWidget> closing = modal;
    if (auto *close = modal->findChild<QPushButton *>(u"btnClose"_s))
        EXPECT_TRUE(RealMouse::click(close, close->rect().center()));
    else
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
    return WaitFor([&] { return !closing || !closing->isVisible(); });
}

// Once the keys typed have been read (ready) and a moment more has passed
// for what the last of them set off, the modal windows then up are noted
// and closed (closeOne, the last first); from a timer, as the program may
// be in the loop of any window. Given up waiting for ready after a while,
// the windows up then are noted all the same.
class ModalsOnceRead : public QObject
{
public:
    ModalsOnceRead(std::function<bool()> ready, int settleMs,
                   std::function<bool(QWidget *)> closeOne = closeRead)
        : m_ready(std::move(ready))
        , m_settleMs(settleMs)
        , m_closeOne(std::move(closeOne))
    {
        m_waited.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(50);
    }

    QStringList up;
    bool done = false;

private:
    void look()
    {
        if (!m_readySince.isValid()) {
            if (!m_ready() && m_waited.elapsed() < 30000)
                return;
            m_readySince.start();
        }
        if (m_readySince.elapsed() < m_settleMs)
            return;
        m_timer.stop();
        while (QWidget *modal = QApplication::activeModalWidget()) {
            up << noted(modal);
            if (!m_closeOne(modal))
                break;
            SettleEvents();
        }
        done = true;
    }

    std::function<bool()> m_ready;
    int m_settleMs;
    std::function<bool(QWidget *)> m_closeOne;
    QElapsedTimer m_waited;
    QElapsedTimer m_readySince;
    QTimer m_timer;
};

// Arms the modal guard for a window the test closes itself (ModalsOnceRead).
void expectModal(const std::function<void(QWidget *)> &then = {})
{
    OnNextModal([then](QWidget *modal) {
        if (then)
            then(modal);
    }, 20000, 60000);
}

int count(const QString &table)
{
    return recordtest::scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
}

struct EdgeCase {
    const char *name;
    EntryWindow window;
    int pauseMs;
    bool taken;
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

const EdgeCase kEdgeCases[] = {
    {"SalesAfterAPause", EntryWindow::Sales, kReadingMs + kEdgeMs, true},
    {"SalesTypedOn", EntryWindow::Sales, kReadingMs - kEdgeMs, false},
    {"PurchasesAfterAPause", EntryWindow::Purchases, kReadingMs + kEdgeMs, true},
    {"PurchasesTypedOn", EntryWindow::Purchases, kReadingMs - kEdgeMs, false},
    {"ReservationsAfterAPause", EntryWindow::Reservations, kReadingMs + kEdgeMs, true},
    {"ReservationsTypedOn", EntryWindow::Reservations, kReadingMs - kEdgeMs, false},
};

class RunOfTyping : public EntryWindowTest, public ::testing::WithParamInterface<EdgeCase>
{
};

} // namespace

TEST_P(RunOfTyping, AKeyActsOnTheQuestionOnlyAfterAPauseOfTheReadingTime)
{
    const EdgeCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.window, *this));
    ASSERT_TRUE(clickCellOf(grid, partyCol(), grid->MaxRows()));
    ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));
    const int parties = count(u"고객"_s);
    const int lines = count(table());

    // 한별 (a name nobody has) and Enter; twelve letters every 150 ms, the
    // question up long before the last of them; the pause; Enter. The
    // registration comes up when that Enter answers 예.
    KeyReleasesRead enters(Qt::Key_Return);
    expectModal([&](QWidget *) {
        if (c.taken)
            expectModal();
    });
    const auto registrationUp = [] {
        return qobject_cast<FrmClientSub *>(QApplication::activeModalWidget()) != nullptr;
    };
    ModalsOnceRead modals([&] { return enters.count >= 2 && (!c.taken || registrationUp()); },
                          c.taken ? 300 : 1500);
    QList<RealKeys::Chord> keys = RealKeys::chordsOf(u"gksquf\r"_s + u"asdfasdfasdf"_s, 150);
    keys << RealKeys::Chord{Qt::Key_Return, Qt::NoModifier, c.pauseMs};
    ASSERT_TRUE(RealKeys::typeTimed(keys));
    ASSERT_TRUE(WaitFor([&] { return modals.done; }, 60000));
    SettleEvents();
    const QStringList up = modals.up;
    const bool registration = !up.isEmpty() && up.first() == u"FrmClientSub"_s;

    ASSERT_EQ(up.size(), 1) << up.join(u" | "_s).toStdString();
    if (c.taken) {
        EXPECT_TRUE(registration) << "the Enter after a pause of " << c.pauseMs << " ms did not answer: "
                                  << up.first().toStdString();
        EXPECT_EQ(up.first(), u"FrmClientSub"_s);
    } else {
        EXPECT_FALSE(registration) << "the Enter typed on " << c.pauseMs << " ms after the run's last key answered";
        EXPECT_TRUE(up.first().contains(u"등록하시겠습니까"_s)) << up.first().toStdString();
    }
    EXPECT_EQ(count(u"고객"_s), parties) << "nobody registered (the registration closed with Esc)";
    EXPECT_EQ(count(table()), lines);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, RunOfTyping, ::testing::ValuesIn(kEdgeCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, RunOfTyping, ::testing::ValuesIn(kEdgeCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// Where the typing starts: the entry row's party cell, or the product cell
// of a new line of Jane's order (sales).
enum class Cell { Party, Product };

struct TypedOnCase {
    const char *name;
    EntryWindow window;
    Cell cell;
    const char16_t *keys;   // 2-beolsik keys; "\r" Enter, "\t" F2
    int paceMs;
};

void PrintTo(const TypedOnCase &c, std::ostream *os)
{
    *os << c.name;
}

const TypedOnCase kTypedOnCases[] = {
    // 한별 Enter 커트 Enter 2 Enter
    {"SalesNameProductQuantity100", EntryWindow::Sales, Cell::Party, u"gksquf\rzjxm\r2\r", 100},
    {"SalesNameProductQuantity150", EntryWindow::Sales, Cell::Party, u"gksquf\rzjxm\r2\r", 150},
    {"PurchasesNameProductQuantity150", EntryWindow::Purchases, Cell::Party, u"gksquf\rzjxm\r2\r", 150},
    {"ReservationsNameProductQuantity150", EntryWindow::Reservations, Cell::Party, u"gksquf\rzjxm\r2\r", 150},
    // 헤어팩 Enter 2 Enter, a product nobody has
    {"SalesProductQuantity300", EntryWindow::Sales, Cell::Product, u"gpdjvor\r2\r", 300},
    // 한별 Enter Enter, twenty digits, Enter
    {"SalesNameDigits30", EntryWindow::Sales, Cell::Party, u"gksquf\r\r12345678901234567890\r", 30},
    // 홍길동 Enter q w Enter a s d F2
    {"SalesNameLettersF2", EntryWindow::Sales, Cell::Party, u"ghdrlfehd\rqw\rasd\t", 150},
    {"PurchasesNameLettersF2", EntryWindow::Purchases, Cell::Party, u"ghdrlfehd\rqw\rasd\t", 150},
};

// The keys of a case, paceMs apart: "\t" stands for F2.
QList<RealKeys::Chord> keysOf(const QString &typed, int paceMs)
{
    QList<RealKeys::Chord> keys;
    for (QChar c : typed) {
        if (c == u'\t')
            keys << RealKeys::Chord{Qt::Key_F2, Qt::NoModifier, keys.isEmpty() ? 0 : paceMs};
        else
            keys << RealKeys::chordsOf(QString(c), paceMs, keys.isEmpty() ? 0 : paceMs);
    }
    return keys;
}

class TypedOnUnderQuestion : public EntryWindowTest, public ::testing::WithParamInterface<TypedOnCase>
{
};

} // namespace

TEST_P(TypedOnUnderQuestion, NothingTypedOnAnswersIt)
{
    const TypedOnCase &c = GetParam();
    if (c.cell == Cell::Product) {
        ASSERT_GT(line(u"2026-03-15"_s, u"09:00"_s, jane, 20000), 0);
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.window, *this, 2));
        ASSERT_TRUE(clickCellOf(grid, SalesCol::ProductName, grid->MaxRows()));
    } else {
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(c.window, *this));
        ASSERT_TRUE(clickCellOf(grid, partyCol(), grid->MaxRows()));
    }
    ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));
    const int parties = count(u"고객"_s);
    const int products = count(u"상품"_s);
    const int lines = count(table());

    const QString typed = QString::fromUtf16(c.keys);
    const Qt::Key last = typed.endsWith(u'\t') ? Qt::Key_F2 : Qt::Key_Return;
    const int lastTimes = typed.count(last == Qt::Key_F2 ? u'\t' : u'\r');
    KeyReleasesRead lastKeys(last);
    expectModal();
    // What the last keys set off, had they answered, up a moment after.
    ModalsOnceRead modals([&] { return lastKeys.count >= lastTimes; }, 1000);
    ASSERT_TRUE(RealKeys::typeTimed(keysOf(typed, c.paceMs)));
    ASSERT_TRUE(WaitFor([&] { return modals.done; }, 60000));
    SettleEvents();
    const QStringList up = modals.up;

    ASSERT_EQ(up.size(), 1) << up.join(u" | "_s).toStdString();
    EXPECT_TRUE(up.first().contains(u"등록하시겠습니까"_s))
        << "the question was answered by keys typed before anyone could read it: " << up.first().toStdString();
    EXPECT_EQ(count(u"고객"_s), parties) << "nobody registered";
    EXPECT_EQ(count(u"상품"_s), products) << "no product registered";
    EXPECT_EQ(count(table()), lines) << "no line made";
}

INSTANTIATE_TEST_SUITE_P(Keyboard, TypedOnUnderQuestion, ::testing::ValuesIn(kTypedOnCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, TypedOnUnderQuestion, ::testing::ValuesIn(kTypedOnCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

class TypedOnUnderRegistration : public EntryWindowTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST_P(TypedOnUnderRegistration, TheEnterThatAnswersSavesNothingOfItsRun)
{
    const int paceMs = GetParam();
    // 샴푸 through the input method, its keys as typed without one.
    const QString typedName = InputMethodRun() ? u"샴푸"_s : u"tiavn"_s;
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this));
    ASSERT_TRUE(clickCellOf(grid, SalesCol::ClientName, grid->MaxRows()));
    ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));
    const int parties = count(u"고객"_s);
    const int lines = count(u"매출"_s);
    // 홍길동, a name nobody has.
    ASSERT_TRUE(RealKeys::type(u"ghdrlfehd"_s));

    QString nameBox;
    bool dialogLeftOpen = false;
    bool sent = false;
    KeyReleasesRead f2s(Qt::Key_F2);
    OnNextModal([&](QWidget *question) {
        ASSERT_TRUE(WaitExposedAndActive(question));
        ASSERT_NE(qobject_cast<QMessageBox *>(question), nullptr) << question->metaObject()->className();
        // The question read for 1.2 s.
        ASSERT_TRUE(WaitFor([question] { return RealKeys::keyboardSinceMs(question) >= 1200; }));
        OnNextModal([&](QWidget *dialog) {
            ASSERT_NE(qobject_cast<FrmClientSub *>(dialog), nullptr) << dialog->metaObject()->className();
            QPointer<QLineEdit> box = dialog->findChild<QLineEdit *>(u"HCTxtName0"_s);
            ASSERT_NE(box, nullptr);
            // Looked at from a timer once every key was read: should an F2
            // save after all, its notice's loop runs, which a wait here would
            // hold up.
            auto *look = new QTimer(dialog);
            QObject::connect(look, &QTimer::timeout, dialog, [&, look, box, dialog] {
                if (f2s.count < 2 || !dialog->isVisible() || !box)
                    return;
                look->stop();
                QTest::qWait(kReadingMs);
                if (!dialog->isVisible() || !box)
                    return;
                WaitFor([&] { return !box || box->text() == typedName; }, 5000);
                dialogLeftOpen = dialog->isVisible();
                nameBox = box ? box->text() : QString();
                EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
            });
            look->start(50);
        }, 5000, 40000);
        // Enter F2 샴푸 Enter F2, paceMs apart.
        QList<RealKeys::Chord> keys{{Qt::Key_Return}, {Qt::Key_F2, Qt::NoModifier, paceMs}};
        keys << RealKeys::chordsOf(u"tiavn\r"_s, paceMs, paceMs);
        keys << RealKeys::Chord{Qt::Key_F2, Qt::NoModifier, paceMs};
        EXPECT_TRUE(RealKeys::typeTimed(keys));
        sent = true;
    }, 5000, 60000);
    // Enter ends the name and asks.
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return sent && f2s.count >= 2; }, 30000)) << "the keys typed were not read";
    ASSERT_TRUE(WaitFor([] { return !QApplication::activeModalWidget(); }, 30000));
    SettleEvents();

    EXPECT_TRUE(dialogLeftOpen) << "an F2 typed on saved the registration that came up under it";
    EXPECT_EQ(nameBox, typedName) << "what was typed stands in the name box";
    EXPECT_EQ(count(u"고객"_s), parties) << "nobody registered";
    EXPECT_EQ(count(u"매출"_s), lines) << "no line made";
}

INSTANTIATE_TEST_SUITE_P(Keyboard, TypedOnUnderRegistration, ::testing::Values(100, 150, 250));
INSTANTIATE_TEST_SUITE_P(InputMethod, TypedOnUnderRegistration, ::testing::Values(100, 150, 250));

namespace {

struct WarningCase {
    const char *name;
    Qt::Key key;
    int pauseMs;
    bool closes;
};

void PrintTo(const WarningCase &c, std::ostream *os)
{
    *os << c.name;
}

const WarningCase kWarningCases[] = {
    {"EnterAfterAPause", Qt::Key_Return, kReadingMs + kEdgeMs, true},
    {"EnterTypedOn", Qt::Key_Return, kReadingMs - kEdgeMs, false},
    {"EscAfterAPause", Qt::Key_Escape, kReadingMs + kEdgeMs, true},
    {"EscTypedOn", Qt::Key_Escape, kReadingMs - kEdgeMs, false},
};

class WarningUnderTyping : public EntryWindowTest, public ::testing::WithParamInterface<WarningCase>
{
protected:
    static inline const QString kWarning = u"작업을 하지 못했습니다."_s;
};

} // namespace

TEST_P(WarningUnderTyping, AKeyClosesItOnlyAfterAPauseOfTheReadingTime)
{
    const WarningCase &c = GetParam();
    const int code = line(u"2026-03-15"_s, u"09:00"_s, jane, 20000);
    ASSERT_GT(code, 0);
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 2));
    ASSERT_TRUE(clickCellOf(grid, SalesCol::Memo, rowOfLine(code)));
    ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));

    // A memo typed every 150 ms for two seconds and a half; the warning
    // comes up after the first second of it; the pause; the key. The
    // warning still up a moment after is closed by a click on 확인.
    KeyReleasesRead lastKeys(c.key);
    bool shown = false;
    expectModal([&](QWidget *) { shown = true; });
    ModalsOnceRead modals([&] { return lastKeys.count >= 1; }, kReadingMs + 300, [](QWidget *modal) {
        auto *message = qobject_cast<QMessageBox *>(modal);
        QAbstractButton *ok = message && message->text() == kWarning ? message->buttons().value(0) : nullptr;
        if (!ok)
            return closeRead(modal);
        QPointer<QWidget> closing = modal;
        EXPECT_TRUE(RealMouse::click(ok, ok->rect().center()));
        return WaitFor([&] { return !closing || !closing->isVisible(); });
    });
    QTimer::singleShot(1000, [] { MsgWarn(kWarning, u"경고"_s); });
    QList<RealKeys::Chord> keys = RealKeys::chordsOf(u"ghdrlfehdghdrlfehd"_s, 150);
    keys << RealKeys::Chord{c.key, Qt::NoModifier, c.pauseMs};
    ASSERT_TRUE(RealKeys::typeTimed(keys));
    ASSERT_TRUE(WaitFor([&] { return modals.done && !QApplication::activeModalWidget(); }, 60000));
    SettleEvents();
    ASSERT_TRUE(shown) << "the warning did not come";
    const bool closedByKey = !modals.up.contains(kWarning);
    EXPECT_EQ(modals.up.size(), closedByKey ? 0 : 1) << modals.up.join(u" | "_s).toStdString();

    if (c.closes) {
        EXPECT_TRUE(closedByKey) << "the key after a pause of " << c.pauseMs << " ms did not close the warning";
    } else {
        EXPECT_FALSE(closedByKey) << "the key typed on " << c.pauseMs << " ms after the run's last key closed it";
    }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, WarningUnderTyping, ::testing::ValuesIn(kWarningCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, WarningUnderTyping, ::testing::ValuesIn(kWarningCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// The sales grid on the run's print server, the receipt in its A4 layout
// going to the system's default printer (the A4 queue).
class PaperReceiptKeys : public EntryWindowTest
{
protected:
    void SetUp() override
    {
        EntryWindowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(PrintServer::running());
        ASSERT_TRUE(PrintServer::reset());
        ProgramPrinterTarget().setOpenPdf(false);
        ASSERT_TRUE(SetOption(u"영수증양식"_s, u"0"_s));
        ASSERT_GT(line(u"2026-03-15"_s, u"09:00"_s, jane, 20000), 0);
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 2));
        ASSERT_TRUE(clickCellOf(grid, SalesCol::ClientName, 1));
        ASSERT_TRUE(WaitFor([this] { return grid->ActiveRow() == 1; }));
        SettleEvents();
    }
    void TearDown() override
    {
        ProgramPrinterTarget().setOpenPdf(true);
        EntryWindowTest::TearDown();
    }

    // The jobs printed once whatever the keys set off has had its time.
    static int printedAfterAWhile(int atLeast)
    {
        if (atLeast > 0)
            PrintServer::waitForPrinted(PrintServer::kA4, atLeast);
        QTest::qWait(3000);
        return int(PrintServer::printed(PrintServer::kA4).size() + PrintServer::printed(PrintServer::kRoll).size());
    }
};

} // namespace

TEST_F(PaperReceiptKeys, F9F8F9F8TypedOnPrintsNothing)
{
    KeyReleasesRead f8s(Qt::Key_F8);
    expectModal();
    ModalsOnceRead modals([&] { return f8s.count >= 2; }, 1000);
    ASSERT_TRUE(RealKeys::typeTimed({{Qt::Key_F9},
                                     {Qt::Key_F8, Qt::NoModifier, 300},
                                     {Qt::Key_F9, Qt::NoModifier, 300},
                                     {Qt::Key_F8, Qt::NoModifier, 300}}));
    ASSERT_TRUE(WaitFor([&] { return modals.done; }, 60000));
    SettleEvents();

    EXPECT_EQ(modals.up, QStringList{u"FrmPreviewRcv"_s}) << "one preview, left open for the user";
    EXPECT_EQ(printedAfterAWhile(0), 0) << "an F8 typed on printed a receipt nobody had seen";
}

TEST_F(PaperReceiptKeys, F8AfterALookPrintsOnce)
{
    KeyReleasesRead f8s(Qt::Key_F8);
    std::unique_ptr<ModalsOnceRead> modals;
    expectModal([&](QWidget *preview) {
        // Read: F8, then F9 F8 typed on at 0.3 s. The F9 opens the preview
        // again once the first has printed and gone.
        ASSERT_TRUE(WaitFor([preview] { return RealKeys::keyboardSinceMs(preview) >= kReadingMs + 300; }));
        expectModal();
        modals = std::make_unique<ModalsOnceRead>([&] { return f8s.count >= 2; }, 1000);
        EXPECT_TRUE(RealKeys::typeTimed(
            {{Qt::Key_F8}, {Qt::Key_F9, Qt::NoModifier, 300}, {Qt::Key_F8, Qt::NoModifier, 300}}));
    });
    ASSERT_TRUE(RealKeys::click(Qt::Key_F9));
    ASSERT_TRUE(WaitFor([&] { return modals && modals->done; }, 60000));
    SettleEvents();

    EXPECT_EQ(printedAfterAWhile(1), 1) << "one print for the one F8 pressed on a preview that had been read";
    EXPECT_EQ(modals->up, QStringList{u"FrmPreviewRcv"_s})
        << "the F9 typed on opened the preview again, its F8 printing nothing";
}
