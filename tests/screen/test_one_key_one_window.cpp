// One key acts once, on the real display with keys through the X server.
//
// 데이터 오류검사 및 복구 opened by its keys (Alt+F, V) and run: the
// verification window closes as the run ends, before its last box ("모든
// 자료가 정상입니다."), so Enter on the box closes that box alone and acts
// nowhere else - the main window's grid comes back as it was, a framed cell
// framed and an open one open, and a key typed next with Alt (닫기's Alt+C,
// for a window the user may think still up) types nothing into it.

#include "tests/screen/ScreenFixture.h"

#include "counter/SalesColumns.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class OneKeyOneWindow : public EntryWindowTest
{
};

} // namespace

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
