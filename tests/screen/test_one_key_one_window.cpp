// A window opened by a key has the keyboard, and one key acts once, on the
// real display with keys through the X server.
//
// Alt+S, 1 on a framed customer cell of the sales grid opens 기간 매출현황;
// a customer's name and Enter typed 10 to 300 ms after the 1 are typed for
// that report. The report is on top with the keyboard, and every key typed
// after the 1 reaches it, none the main window beneath (where the name
// would be typed over the framed cell and move the sale to that customer,
// or ask to register a customer). The same after the input method was
// restarted while the program ran (InputMethod/). Keyboard/ types the keys
// straight from the X server, InputMethod/ through ibus (the input-method
// fixture).
//
// 데이터 오류검사 및 복구 opened by its keys (Alt+F, V) and run: the
// verification window closes as the run ends, before its last box ("모든
// 자료가 정상입니다."), so Enter on the box closes that box alone and acts
// nowhere else - the main window's grid comes back as it was, a framed cell
// framed and an open one open, and a key typed next with Alt (닫기's Alt+C,
// for a window the user may think still up) types nothing into it.

#include "tests/screen/ScreenFixture.h"

#include "counter/SalesColumns.h"
#include "tests/testkit/KitApplication.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

class OneKeyOneWindow : public EntryWindowTest
{
};

// Notes the window each key typed after the key that opens a window is
// handed to (its press, with the key code of one of the letters typed),
// and each text an input method composes or commits.
class TypedKeysSeen : public QObject
{
public:
    explicit TypedKeysSeen(const QString &letters)
    {
        for (QChar c : letters) {
            const Qt::Key key = c == u'\r' ? Qt::Key_Return : Qt::Key(c.toUpper().unicode());
            codes << RealKeys::keyCode(key);
        }
        // Before the program's rules, which drop a key typed ahead of the
        // report that would act in it (Enter): where a key is handed is
        // seen all the same.
        KitApplication::watchFirst(this);
    }
    ~TypedKeysSeen() override { KitApplication::stopWatching(this); }

    // The windows (their object names) that got a key or a text, in order.
    QStringList windows;
    // The last key typed (Enter, which an input method hands back) has been
    // handed to a widget.
    bool lastHanded = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        bool typed = false;
        if (event->type() == QEvent::KeyPress) {
            // Not the key with Alt that opens the menu.
            const auto *key = static_cast<QKeyEvent *>(event);
            typed = codes.contains(key->nativeScanCode()) && !key->modifiers().testFlag(Qt::AltModifier);
            if (typed && key->nativeScanCode() == codes.constLast())
                lastHanded = true;
        } else if (event->type() == QEvent::InputMethod) {
            typed = !static_cast<QInputMethodEvent *>(event)->commitString().isEmpty()
                    || !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
        }
        const QString name = widget->window()->objectName();
        if (typed && (windows.isEmpty() || windows.constLast() != name))
            windows << name;
        return false;
    }

private:
    QList<unsigned> codes;
};

struct ReportCase {
    const char *name;
    bool restartInputMethod;
};

void PrintTo(const ReportCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReportByKeys : public OneKeyOneWindow, public ::testing::WithParamInterface<ReportCase>
{
};

const ReportCase kReportCases[] = {{"Report", false}};
const ReportCase kReportCasesInputMethod[] = {{"Report", false}, {"ReportAfterInputMethodRestart", true}};

} // namespace

TEST_P(ReportByKeys, TheWindowOpenedHasTheKeyboardAndTheKeysTypedAfter)
{
    const int code = line(u"2026-03-15"_s, u"09:00"_s, kim, 8000);
    ASSERT_GT(code, 0);
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 2));
    if (GetParam().restartInputMethod) {
        ASSERT_TRUE(RealKeys::RestartInputMethod());
    }
    const QStringList stored = storedLine(code);
    // A customer of the shop, typed for the report's customer box: 이수진
    // through the input method, Jane straight from the X server.
    const QString keys = InputMethodRun() ? u"dltnwls\r"_s : u"Jane\r"_s;

    for (int afterMs : {10, 30, 80, 150, 300}) {
        SCOPED_TRACE(afterMs);
        const int row = rowOfLine(code);
        ASSERT_GT(row, 0);
        ASSERT_NO_FATAL_FAILURE(frameCell(*this, SalesCol::ClientName, row));
        const QString shown = grid->GetText(SalesCol::ClientName, row);

        DialogsShown dialogs;
        TypedKeysSeen seen(keys);
        // 판매현황, then 기간 매출현황, by their keys; the name after it.
        RealKeys::TypedAhead typed({{Qt::Key_S, Qt::AltModifier}, {Qt::Key_1, Qt::NoModifier, 100}}, keys, afterMs,
                                   QString());
        ASSERT_TRUE(typed.sent());
        QWidget *report = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (report = shownWindow(u"FrmList기간매출"_s)) != nullptr; }, 10000))
            << "the report did not open";
        EXPECT_TRUE(WaitExposedAndActive(report)) << "the report has not the keyboard";
        ASSERT_TRUE(WaitFor([&] { return typed.arrived() && seen.lastHanded; }, 10000))
            << "the keys typed did not arrive";
        SettleEvents();

        EXPECT_TRUE(report->isActiveWindow());
        EXPECT_FALSE(window->isActiveWindow());
        EXPECT_TRUE(StackedAbove(report, window)) << "the report is beneath the main window";
        EXPECT_FALSE(seen.windows.isEmpty()) << "nothing typed reached the program";
        EXPECT_EQ(seen.windows, QStringList{report->objectName()}) << "the keys typed went to "
                                                                    << seen.windows.join(u", "_s).toStdString();
        EXPECT_EQ(dialogs.count, 0) << dialogs.titles.join(u", "_s).toStdString();
        EXPECT_EQ(storedLine(code), stored) << "the sale beneath the report";
        EXPECT_EQ(grid->GetText(SalesCol::ClientName, row), shown);
        EXPECT_FALSE(grid->IsEditing()) << "typed into the cell: "
                                        << grid->EditText(SalesCol::ClientName, row).toStdString();

        // Back to the main window, the report closed.
        closeWindowsBut(main.data());
        ASSERT_TRUE(ShowAndActivate(window));
        ASSERT_TRUE(WaitFor([this] { return hasKeys(); }));
        SettleEvents();
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, ReportByKeys, ::testing::ValuesIn(kReportCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, ReportByKeys, ::testing::ValuesIn(kReportCasesInputMethod),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// The customer cell of the entry row as the verification is opened: framed
// (the user left it with Esc), or open as after start-up.
class VerificationByKeys : public OneKeyOneWindow, public ::testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(VerificationByKeys, EnterOnItsLastBoxClosesTheBoxAndActsNowhereElse)
{
    const bool framed = GetParam();
    ASSERT_GT(line(u"2026-03-15"_s, u"09:00"_s, jane, 8000), 0);
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 2));
    const int entryRow = grid->MaxRows();
    ASSERT_EQ(grid->ActiveRow(), entryRow);
    ASSERT_EQ(grid->ActiveCol(), SalesCol::ClientName);
    if (framed) {
        ASSERT_NO_FATAL_FAILURE(frameCell(*this, SalesCol::ClientName, entryRow));
    }
    ASSERT_EQ(grid->IsEditing(), !framed);
    const QString before = grid->GetText(SalesCol::ClientName, entryRow);

    QString told;
    bool verificationUnderTheBox = true;
    bool done = false;
    OnNextModal([&](QWidget *verify) {
        ASSERT_TRUE(WaitExposedAndActive(verify));
        EXPECT_EQ(verify->objectName(), u"FrmVerify"_s);
        auto *start = verify->findChild<QPushButton *>(u"btnStart"_s);
        ASSERT_NE(start, nullptr);
        OnNextModal([&](QWidget *modal) {
            ASSERT_TRUE(WaitExposedAndActive(modal));
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                told = box->text();
            // The run is over: its window went with it, and the box is the
            // one window Enter closes.
            verificationUnderTheBox = verify->isVisible();
            // Read: the box counts keys a moment after it came.
            EXPECT_FALSE(WaitFor([modal] { return !modal->isVisible(); }, 600));
            EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
            EXPECT_TRUE(WaitFor([modal] { return !modal->isVisible(); }));
        });
        EXPECT_TRUE(RealMouse::click(start, start->rect().center()));
        EXPECT_TRUE(WaitFor([verify] { return !verify->isVisible(); }, 10000));
        done = true;
    }, 10000, 20000);
    // 파일, then 데이터 오류검사 및 복구, by their keys.
    ASSERT_TRUE(RealKeys::click(Qt::Key_F, Qt::AltModifier));
    RealKeys::click(Qt::Key_V);
    ASSERT_TRUE(WaitFor([&] { return done; }, 30000)) << "the verification did not run";
    EXPECT_EQ(told, u"모든 자료가 정상입니다."_s);
    EXPECT_FALSE(verificationUnderTheBox) << "one Enter closed the box and the verification window";
    ASSERT_TRUE(WaitExposedAndActive(window));
    ASSERT_TRUE(WaitFor([this] { return hasKeys(); })) << "the grid has the keys back";
    SettleEvents();

    // The grid as it was: the cell framed or open as the user left it.
    EXPECT_EQ(grid->ActiveRow(), entryRow);
    EXPECT_EQ(grid->ActiveCol(), SalesCol::ClientName);
    EXPECT_EQ(grid->IsEditing(), !framed) << (framed ? "the framed cell came back open" : "the cell was closed");
    // Alt+C: 닫기 of a window the user may think still up types nothing.
    ASSERT_TRUE(RealKeys::click(Qt::Key_C, Qt::AltModifier));
    SettleEvents();
    EXPECT_EQ(grid->GetText(SalesCol::ClientName, entryRow), before);
    EXPECT_EQ(grid->IsEditing(), !framed);
    if (grid->IsEditing()) {
        EXPECT_EQ(grid->EditText(SalesCol::ClientName, entryRow), before) << "Alt+C typed into the cell";
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cell, VerificationByKeys, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Framed" : "Open"); });
