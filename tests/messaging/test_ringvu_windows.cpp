// The caller-ID windows: the port dialog, the waiting list and the log,
// as views of the link's queue.

#include "messaging/FrmRingvuList.h"
#include "messaging/FrmRingvuOptions.h"
#include "messaging/FrmRingvuStanbyList.h"
#include "messaging/MessagingWindows.h"
#include "messaging/RingvuQueue.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "shell/modOptions.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/WithoutAccessCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the main window as the host of the caller-ID link. Each open or close call is
// logged with the two port settings as they read at that moment, so the log shows whether a call
// came before or after the dialog stored new ports.
class FakeHost : public QMainWindow, public IRingvuHost
{
public:
    void OpenRingvu() override { calls << u"open "_s + ports(); }
    void CloseRingvu() override { calls << u"close "_s + ports(); }
    // Unset settings fall back to "1" and "2", so a fresh store gives "1/2".
    static QString ports()
    {
        return GetAppSetting(u"OpenRingvuPort1"_s, u"1"_s) + u'/' + GetAppSetting(u"OpenRingvuPort2"_s, u"2"_s);
    }
    QStringList calls;
};

// Registering the messaging windows lets CreateRegisteredWindow build them by name. TearDown
// clears the factories so no registration outlives the test.
class RingvuWindowsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        RegisterMessagingWindows();
    }
    void TearDown() override
    {
        ClearWindowFactories();
        ProgramTest::TearDown();
    }
    // The caller-ID windows keep no records: no database here to read
    // their rights from.
    WithoutAccessCheck noRights;
};

} // namespace

TEST_F(RingvuWindowsTest, PortDialogStoresTheNumberAtTheStartOfEachBox)
{
    // Each pair is typed text and the stored text. Only the digits at the start, after outer
    // blanks, are kept, and no digits gives "0": "5a" stores "5", "x9" stores "0", and the
    // full-width "０" counts as no digit.
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {{"3", "3"}, {"", "0"}, {"5a", "5"}, {" 7 ", "7"}, {"x9", "0"}, {"０", "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(FrmRingvuOptions::PortSettingText(QString::fromUtf8(c.typed)), QString::fromLatin1(c.stored))
            << c.typed;

    FakeHost host;
    std::unique_ptr<QWidget> window(CreateRegisteredWindow(u"FrmRingvuOptions"_s, &host));
    auto *dialog = qobject_cast<FrmRingvuOptions *>(window.get());
    ASSERT_TRUE(dialog);
    // Nothing is stored yet, so the boxes show FakeHost's defaults.
    EXPECT_EQ(dialog->txtPortNo(0)->text(), u"1"_s);
    EXPECT_EQ(dialog->txtPortNo(1)->text(), u"2"_s);
    // A box selects its text on entry; Enter moves to the next box.
    dialog->show();
    dialog->activateWindow();
    // Focus and selection only follow once the window is active, and both arrive through events,
    // hence the waits.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->txtPortNo(0)->setFocus();
    ASSERT_TRUE(WaitFor([dialog] { return dialog->txtPortNo(0)->hasFocus(); }));
    EXPECT_EQ(dialog->txtPortNo(0)->selectedText(), u"1"_s);
    QTest::keyClick(dialog->txtPortNo(0), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([dialog] { return dialog->txtPortNo(1)->hasFocus(); }));
    EXPECT_TRUE(dialog->isVisible()) << "Enter does not close the dialog";
    // "5a" goes through the same rule as PortSettingText and is stored as "5", which is why the
    // host then sees "open 3/5".
    dialog->txtPortNo(0)->setText(u"3"_s);
    dialog->txtPortNo(1)->setText(u"5a"_s);
    dialog->findChild<QPushButton *>(u"cmdOK"_s)->click();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    // Closed on the ports stored so far, opened on the new ones.
    EXPECT_EQ(host.calls, (QStringList{u"close 1/2"_s, u"open 3/5"_s}));

    // A new dialog reads the boxes back from the settings stored by OK.
    std::unique_ptr<QWidget> second(CreateRegisteredWindow(u"FrmRingvuOptions"_s, &host));
    auto *again = qobject_cast<FrmRingvuOptions *>(second.get());
    EXPECT_EQ(again->txtPortNo(0)->text(), u"3"_s);
    // Had Cancel stored the empty box it would read "0"; instead the setting stays "3" and the
    // host gets no third call.
    again->txtPortNo(0)->clear();
    again->findChild<QPushButton *>(u"cmdCancel"_s)->click();
    EXPECT_EQ(GetAppSetting(u"OpenRingvuPort1"_s), u"3"_s) << "cancel stores nothing";
    EXPECT_EQ(host.calls.size(), 2);
}

TEST_F(RingvuWindowsTest, WaitingListDeletesTheSelectedEntriesAndHidesOnClose)
{
    QMainWindow main;
    RingvuQueue queue;
    // Each number becomes one waiting entry; the checks below find entries by the number and a
    // following blank.
    for (const char *n : {"1", "2", "3", "4", "5"})
        queue.AddStandbyTel(QString::fromLatin1(n));
    auto *list = new FrmRingvuStanbyList(&queue, &main);
    list->show();

    // With nothing selected, Delete only shows this box and all five entries stay.
    msg.expect(u"MsgInfo"_s, u"삭제할 항목을 선택해 주세요."_s);
    list->btnDel_Click();
    EXPECT_EQ(queue.standbyEntries().size(), 5);

    QItemSelectionModel *selection = list->List1()->selectionModel();
    // Rows 0, 2 and 3 hold "1", "3" and "4", leaving "2" and "5" in order.
    for (const int row : {0, 2, 3})
        selection->select(queue.standby()->index(row), QItemSelectionModel::Select);
    list->findChild<QPushButton *>(u"btnDel"_s)->click();
    ASSERT_EQ(queue.standbyEntries().size(), 2);
    EXPECT_TRUE(queue.standbyEntries()[0].startsWith(u"2 "_s));
    EXPECT_TRUE(queue.standbyEntries()[1].startsWith(u"5 "_s));

    // close() returns false: the window hides but is not closed, and the queue is untouched.
    EXPECT_FALSE(list->close());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(queue.standbyEntries().size(), 2) << "closing only hides";

    // Delete-all still works through the hidden window and empties the queue.
    list->findChild<QPushButton *>(u"btnAllDel"_s)->click();
    EXPECT_TRUE(queue.standbyEntries().isEmpty());
}

TEST_F(RingvuWindowsTest, LogWindowKeepsItsLinesWhenClosedAndOpenedAgain)
{
    QMainWindow main;
    RingvuQueue queue;
    // This line is added before the log window exists and still shows, so the log is filled from
    // the queue's whole history, not only from lines arriving while it is open.
    queue.AddMsg(u"0101 [2026-03-15 10:30:00]"_s);
    FrmRingvuStanbyList list(&queue, &main);
    list.findChild<QPushButton *>(u"btnAllList"_s)->click();
    FrmRingvuList *log = list.logWindow();
    ASSERT_TRUE(log->isVisible());
    queue.AddMsg(u"0202 [2026-03-15 10:30:00]"_s);
    EXPECT_FALSE(log->close());
    EXPECT_FALSE(log->isVisible());
    // This line is added while the log is hidden. The reopened window is the same object and holds
    // it too, each line ending in "\n".
    queue.AddMsg(u"0303 [2026-03-15 10:30:00]"_s);
    list.findChild<QPushButton *>(u"btnAllList"_s)->click();
    EXPECT_EQ(list.logWindow(), log);
    EXPECT_EQ(log->txtMsg()->toPlainText(),
              u"0101 [2026-03-15 10:30:00]\n0202 [2026-03-15 10:30:00]\n0303 [2026-03-15 10:30:00]\n"_s);
    EXPECT_TRUE(log->txtMsg()->isReadOnly());
}

TEST_F(RingvuWindowsTest, WaitingListPositionAndHelpButton)
{
    RingvuQueue queue;
    {
        // First start: no stored position, and no help file: no "?".
        FrmRingvuStanbyList list(&queue);
        // Without the help file the "?" button is hidden.
        EXPECT_TRUE(list.findChild<QPushButton *>(u"cmdHelp"_s)->isHidden());
        list.move(40, 60);
        // Unload stores the position as 15 times the pixel value: 40 becomes 600 and 60 becomes
        // 900. The next window turns them back into (40, 60).
        list.Unload();
    }
    EXPECT_EQ(GetAppSetting(u"발신번호대기창x"_s), u"600"_s);
    EXPECT_EQ(GetAppSetting(u"발신번호대기창y"_s), u"900"_s);

    // An empty file under Doc is enough to show the button.
    ASSERT_TRUE(QDir().mkpath(folder->file(u"Doc"_s)));
    QFile help(folder->file(u"Doc/발신번호안내.txt"_s));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    FrmRingvuStanbyList list(&queue);
    EXPECT_EQ(list.pos(), QPoint(40, 60));
    auto *cmdHelp = list.findChild<QPushButton *>(u"cmdHelp"_s);
    EXPECT_FALSE(cmdHelp->isHidden());
    // Handed to the desktop, the file's place is named whatever the desktop
    // answers (the program that took it may show nothing); a box says so
    // when no program took it.
    const QString place = QDir::toNativeSeparators(QFileInfo(FrmRingvuStanbyList::HelpFilePath()).absoluteFilePath());
    auto *lblHelpPlace = list.findChild<QLabel *>(u"lblHelpPlace"_s);
    ASSERT_NE(lblHelpPlace, nullptr);
    // The place label stays hidden until the button is used.
    EXPECT_TRUE(lblHelpPlace->isHidden());
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "a program took it" : "no program took it");
        // A new recorder each round, set to report the start as taken or not, so each round sees
        // exactly one request.
        LaunchRecorder launches(taken);
        if (!taken)
            msg.expect(u"MsgInfo"_s,
                       u"도움말 파일을 열 프로그램이 없습니다.\r\n도움말 파일은 다음 위치에 있습니다.\r\n"_s + place);
        cmdHelp->click();
        ASSERT_EQ(launches.requests().size(), 1);
        EXPECT_EQ(launches.requests()[0].target, FrmRingvuStanbyList::HelpFilePath());
        EXPECT_FALSE(lblHelpPlace->isHidden());
        EXPECT_TRUE(lblHelpPlace->text().endsWith(place)) << lblHelpPlace->text().toStdString();
        // No expected box is left over, so in the failing round the box about no program was
        // shown.
        EXPECT_EQ(msg.pending(), 0) << "the box was shown";
    }

    LaunchRecorder launches;
    // With the file gone, the button, still shown, reports the path HelpFilePath gives and
    // requests no start.
    QFile::remove(FrmRingvuStanbyList::HelpFilePath());
    msg.expect(u"MsgInfo"_s, u"도움말 파일을 찾을 수 없습니다.\r\n"_s + FrmRingvuStanbyList::HelpFilePath());
    cmdHelp->click();
    EXPECT_TRUE(launches.requests().isEmpty());
}
