// Function keys of the list windows and pickers, the first placement of a
// window and the key-help line.

#include "screenkit/WindowContracts.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modFormKeys.h"
#include "tests/testkit/ScreenHelpers.h"
#include "tests/testkit/ProgramFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A list window or picker as the program has them: it hands its keys to the
// dispatcher from its own key handler and records what was asked of it.
class RecordingListWindow : public QWidget, public IListWindow, public IFindBox, public INextFind
{
public:
    // The kind and find-box flag are passed unchanged to DoFormFuncKey on every key, so one class
    // can play a list window, a list without a find box, or a picker.
    RecordingListWindow(int kind, bool hasFindBox)
        : m_kind(kind), m_hasFindBox(hasFindBox)
    {
        auto *layout = new QVBoxLayout(this);
        m_grid = new QLineEdit(this); // stands in for the list
        m_find = new QLineEdit(this);
        m_find->setObjectName(u"TxtFind"_s);
        layout->addWidget(m_grid);
        layout->addWidget(m_find);
    }

    // Each contract method only records its own name, so a test can check that a key led to
    // exactly one action and which one.
    void ActionAdd() override { calls << u"ActionAdd"_s; }
    void ActionEdit() override { calls << u"ActionEdit"_s; }
    void ActionDelete() override { calls << u"ActionDelete"_s; }
    void RefreshSheet() override { calls << u"RefreshSheet"_s; }
    QWidget *TxtFind() const override { return m_find; }
    void ActionNextFind() override { calls << u"ActionNextFind"_s; }

    // Calls are recorded in order; results hold DoFormFuncKey's answer for each key press except
    // lone modifiers, where true means the dispatcher took the key.
    QStringList calls;
    QList<bool> results;
    QLineEdit *grid() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Pressing Shift, Ctrl or Alt alone is a key of its own; only the
        // key they accompany is of interest here.
        static const QList<int> modifierKeys{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta};
        // QTest::keyClick with modifiers also presses the modifier keys themselves; without this
        // skip, Shift+F2 would add two results and the {true} check per case would fail.
        if (modifierKeys.contains(event->key()))
            return;
        results << DoFormFuncKey(this, event->key(), m_kind, m_hasFindBox);
    }

private:
    int m_kind;
    bool m_hasFindBox;
    QLineEdit *m_grid = nullptr;
    QLineEdit *m_find = nullptr;
};

// A window that offers none of the contracts.
class PlainWindow : public QWidget
{
public:
    QList<bool> results;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // This window implements none of the contracts, yet passes formList with a find box; the
        // test below shows F2 to F7 still come back true and F8 false.
        results << DoFormFuncKey(this, event->key(), formList, true);
    }
};

class FunctionKeys : public ProgramTest
{
protected:
    // Shows the window with the focus on its list, presses the key there.
    static void press(RecordingListWindow &w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // keyClick sends the event to the window itself, so its keyPressEvent runs whichever child
        // has the focus.
        QTest::keyClick(&w, key, mods);
    }
};

}

TEST_F(FunctionKeys, ListWindowWithFindBox)
{
    RecordingListWindow w(formList, true);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.grid()->setFocus();

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString call;
    };
    // The modifier held with a key does not change which action it runs: Shift+F2 adds just as F2
    // does.
    const Case cases[] = {
        {Qt::Key_F2, Qt::NoModifier, u"ActionAdd"_s},
        {Qt::Key_F2, Qt::ShiftModifier, u"ActionAdd"_s},
        {Qt::Key_F3, Qt::ControlModifier, u"ActionEdit"_s},
        {Qt::Key_F4, Qt::AltModifier, u"ActionDelete"_s},
        {Qt::Key_F5, Qt::NoModifier, u"RefreshSheet"_s},
        {Qt::Key_F7, Qt::NoModifier, u"ActionNextFind"_s},
    };
    for (const Case &c : cases) {
        w.calls.clear();
        w.results.clear();
        press(w, c.key, c.mods);
        EXPECT_EQ(w.calls, QStringList{c.call}) << c.call.toStdString();
        EXPECT_EQ(w.results, QList<bool>{true});
    }

    w.calls.clear();
    // F6 moves the focus instead of calling a method, so calls must stay empty.
    press(w, Qt::Key_F6);
    EXPECT_TRUE(w.TxtFind()->hasFocus()) << "F6 puts the cursor into the find box";
    EXPECT_TRUE(w.calls.isEmpty());

    w.results.clear();
    // Keys with no meaning here return false so the window can handle them itself.
    press(w, Qt::Key_F8);
    press(w, Qt::Key_F1);
    press(w, Qt::Key_F12);
    EXPECT_EQ(w.results, (QList<bool>{false, false, false})) << "left to the window";
    EXPECT_TRUE(w.calls.isEmpty());
}

TEST_F(FunctionKeys, PickerAndListWithoutFindBox)
{
    // A picker with a find box: F6 finds, F7 is for list windows only.
    RecordingListWindow picker(formPicker, true);
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    picker.grid()->setFocus();
    press(picker, Qt::Key_F6);
    EXPECT_TRUE(picker.TxtFind()->hasFocus());
    // In a picker F7 is still reported as handled but calls nothing, so it cannot fall through to
    // the window.
    press(picker, Qt::Key_F7);
    EXPECT_TRUE(picker.calls.isEmpty());
    EXPECT_EQ(picker.results, (QList<bool>{true, true}));
    picker.close();

    // The card-company list has no find box: F6 and F7 do nothing.
    RecordingListWindow cards(formList, false);
    cards.show();
    cards.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cards));
    cards.grid()->setFocus();
    // Without a find box F6 and F7 are taken (true) but do nothing: the focus stays on the list.
    press(cards, Qt::Key_F6);
    press(cards, Qt::Key_F7);
    EXPECT_TRUE(cards.grid()->hasFocus());
    EXPECT_TRUE(cards.calls.isEmpty());
    EXPECT_EQ(cards.results, (QList<bool>{true, true}));
    press(cards, Qt::Key_F4);
    EXPECT_EQ(cards.calls, QStringList{u"ActionDelete"_s});
}

TEST_F(FunctionKeys, WindowWithoutContractsIsLeftAlone)
{
    PlainWindow w;
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        QTest::keyClick(&w, key);
    EXPECT_EQ(w.results, (QList<bool>{true, true, true, true, true, true, false}));
    // With no window at all, F8 is refused while F5 is still reported as taken.
    EXPECT_FALSE(DoFormFuncKey(nullptr, Qt::Key_F8, formList, false));
    EXPECT_TRUE(DoFormFuncKey(nullptr, Qt::Key_F5, formList, false));
}

TEST_F(FunctionKeys, CenterFormPutsWindowsAtTheTopCentre)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    QWidget fresh;
    fresh.setObjectName(u"FrmCenterTest"_s);
    fresh.resize(400, 300);
    // An odd starting offset makes sure the centred position comes from CenterForm, not from where
    // the window already was.
    fresh.move(screen.x() + 37, screen.y() + 111);
    CenterForm(&fresh, false);
    EXPECT_EQ(fresh.frameGeometry().top(), screen.y());
    // Left is the screen's left plus half the spare width: on a 1920-wide screen a 400-wide frame
    // starts 760 pixels in.
    EXPECT_EQ(fresh.frameGeometry().left(), screen.x() + (screen.width() - fresh.frameGeometry().width()) / 2);

    // Shown, the window stays centred at the top, its frame (title bar
    // included) on the screen.
    const int centre = fresh.frameGeometry().center().x();
    fresh.show();
    SettleEvents();
    EXPECT_GE(fresh.frameGeometry().top(), screen.y());
    // Once shown, the window manager may add a frame, so the top and centre are allowed two pixels
    // of slack.
    EXPECT_LE(fresh.frameGeometry().top(), screen.y() + 2);
    EXPECT_NEAR(fresh.frameGeometry().center().x(), centre, 2);
    fresh.close();

    // A window wider than the screen starts at its left edge.
    QWidget wide;
    wide.setObjectName(u"FrmWideTest"_s);
    // Here screen.width() minus the frame width is negative, so centring would put the window off
    // the left edge; the test expects it clamped to screen.x().
    wide.resize(screen.width() + 200, 100);
    CenterForm(&wide, false);
    EXPECT_EQ(wide.frameGeometry().left(), screen.x());

    // A saved placement or the window's own placement goes first.
    QWidget saved;
    saved.setObjectName(u"FrmSavedTest"_s);
    saved.resize(300, 200);
    saved.move(screen.x() + 20, screen.y() + 40);
    // The saved values (300, 600) are not where the window is expected to end up: with a saved
    // entry CenterForm leaves the window at the place it was moved to.
    ASSERT_TRUE(WriteFormIni(u"FrmSavedTest"_s, u"FormPosition"_s, u"Left"_s, u"300"_s));
    ASSERT_TRUE(WriteFormIni(u"FrmSavedTest"_s, u"FormPosition"_s, u"Top"_s, u"600"_s));
    CenterForm(&saved, false);
    EXPECT_EQ(saved.pos(), QPoint(screen.x() + 20, screen.y() + 40));

    QWidget own;
    own.setObjectName(u"FrmOwnTest"_s);
    own.resize(300, 200);
    own.move(screen.x() + 20, screen.y() + 40);
    SetKeepPlacement(&own);
    CenterForm(&own, false);
    EXPECT_EQ(own.pos(), QPoint(screen.x() + 20, screen.y() + 40));
}

TEST_F(FunctionKeys, CenterFormGivesTheMainIconOnRequest)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    const QIcon mainIcon(pixmap);
    SetMainWindowIcon(mainIcon);

    QWidget asks;
    CenterForm(&asks, true);
    // Comparing cache keys checks that the very icon given to SetMainWindowIcon was set, not just
    // an equal-looking one.
    EXPECT_EQ(asks.windowIcon().cacheKey(), mainIcon.cacheKey());

    QWidget keeps;
    QPixmap other(16, 16);
    other.fill(Qt::blue);
    const QIcon ownIcon(other);
    keeps.setWindowIcon(ownIcon);
    CenterForm(&keeps, false);
    EXPECT_EQ(keeps.windowIcon().cacheKey(), ownIcon.cacheKey());
    // The main icon is cleared again so later tests do not inherit it.
    SetMainWindowIcon(QIcon());
}

TEST_F(FunctionKeys, KeyHelpTexts)
{
    struct Case {
        int kind;
        bool flag;
        QString text;
    };
    // Only the picker's text depends on the flag; the unknown kinds 3 and -1 leave the label's
    // text as it was.
    const Case cases[] = {
        {formList, false, u"[수정:더블클릭,Enter] [새로고침:F5] [검색:F6] [다음찾기:F7]"_s},
        {formList, true, u"[수정:더블클릭,Enter] [새로고침:F5] [검색:F6] [다음찾기:F7]"_s},
        {formEdit, false, u"[닫기:ESC]"_s},
        {formEdit, true, u"[닫기:ESC]"_s},
        {formPicker, false, u"[선택: 더블클릭,Enter] [수정:F3] [삭제:F4] [검색:F6]"_s},
        {formPicker, true, u"[추가:F2][수정:F3][삭제:F4]"_s},
        {3, false, u"before"_s},
        {-1, true, u"before"_s},
    };
    for (const Case &c : cases) {
        // A fresh label reading "before" each time shows whether SetKeyHelp changed the text at
        // all.
        QLabel panel(u"before"_s);
        SetKeyHelp(&panel, c.kind, c.flag);
        EXPECT_EQ(panel.text(), c.text) << c.kind << " " << c.flag;
        // The colours are checked for every case, so they are set even for kinds whose text is
        // left alone.
        EXPECT_EQ(panel.palette().color(QPalette::WindowText), QColor(0, 128, 0));
        EXPECT_EQ(panel.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    }
}
