// The caller-ID link and the outside programs as the main window offers
// them: the switch, the test key, the port dialog from the menu and the
// sibling-program items.

#include "app/MessagingLinks.h"
#include "masterdata/MasterDataWindows.h"
#include "messaging/FrmRingvuOptions.h"
#include "messaging/FrmRingvuStanbyList.h"
#include "messaging/MessagingWindows.h"
#include "messaging/RingvuLink.h"
#include "messaging/RingvuQueue.h"
#include "messaging/SerialRingvuDevice.h"
#include "shell/modOptions.h"
#include "tests/counter/CounterFixture.h"
#include "tests/messaging/FakeRingvuDevice.h"
#include "tests/messaging/PseudoTerminal.h"
#include "tests/testkit/MsgResponder.h"
#include "tests/testkit/LaunchRecorder.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class CallerIdLinkTest : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        RegisterMessagingWindows();
        RegisterMessagingLinks();
        RingvuLink::SetDeviceFactory([this](QObject *parent) {
            auto *device = new FakeRingvuDevice(parent);
            devices.append(device);
            return device;
        });
    }
    void TearDown() override
    {
        CounterTest::TearDown();
        RingvuLink::SetDeviceFactory({});
        ClearMessagingLinks();
    }
    RingvuLink *link() const { return main->findChild<RingvuLink *>(); }

    // The cashier waits on the empty customer cell of the entry row.
    void waitOnEntryRow()
    {
        list()->setFocus();
        list()->SetActiveCell(SalesCol::ClientName, list()->MaxRows());
        SettleEvents();
        ASSERT_TRUE(QApplication::activeWindow() == main.data());
        ASSERT_EQ(list()->ActiveCol(), SalesCol::ClientName);
    }
    int lines() const { return recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s, {}).toInt(); }
    int customers() const { return recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s, {}).toInt(); }

    QList<FakeRingvuDevice *> devices;
};

} // namespace

TEST_F(CallerIdLinkTest, SwitchOpensTheStoredPortsAtFirstActivationAndOnTick)
{
    SaveAppSetting(u"RingvuUse"_s, u"1"_s, u"Registration"_s);
    SaveAppSetting(u"OpenRingvuPort1"_s, u"3"_s);
    SaveAppSetting(u"OpenRingvuPort2"_s, u"0"_s);
    open();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0]->calls, QStringList{u"open COM3"_s});
    EXPECT_TRUE(devices[1]->calls.isEmpty());

    QAction *item = main->menuItem(u"mnu_RingvuEnabled"_s);
    ASSERT_TRUE(item && item->isChecked());
    item->trigger();
    EXPECT_EQ(devices[0]->calls.last(), u"close COM3"_s);
    EXPECT_EQ(GetAppSetting(u"RingvuUse"_s, {}, u"Registration"_s), u"0"_s);
    item->trigger();
    EXPECT_EQ(devices[0]->calls.last(), u"open COM3"_s);
    EXPECT_EQ(GetAppSetting(u"RingvuUse"_s, {}, u"Registration"_s), u"1"_s);

    // The port dialog from the menu: closed on the old port, opened on the new.
    OnNextModal([](QWidget *dialog) {
        auto *options = qobject_cast<FrmRingvuOptions *>(dialog);
        ASSERT_TRUE(options);
        options->txtPortNo(0)->setText(u"5a"_s);
        options->findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    main->menuItem(u"mnu_RingvuComPort"_s)->trigger();
    EXPECT_EQ(devices[0]->calls.mid(devices[0]->calls.size() - 2), (QStringList{u"close COM3"_s, u"open COM5"_s}));
    EXPECT_EQ(GetAppSetting(u"OpenRingvuPort1"_s), u"5"_s);
}

TEST_F(CallerIdLinkTest, TestKeyHandsTheNumberOnAndAnEmptyAnswerDoesNothing)
{
    open();
    ASSERT_TRUE(link());
    // The grid's cursor is not on a customer cell.
    list()->SetActiveCell(SalesCol::ProductName, list()->MaxRows());
    auto *client = child<QComboBox>(u"cmbClient"_s);
    client->setFocus();
    ASSERT_TRUE(WaitFor([client] { return client->hasFocus(); }));
    OnNextModal([](QWidget *box) {
        auto *input = qobject_cast<QInputDialog *>(box);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->windowTitle(), u"발신번호 테스트"_s);
        input->reject();
    });
    QTest::keyClick(client, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(link()->queue()->logLines().isEmpty());

    OnNextModal([](QWidget *box) {
        auto *input = qobject_cast<QInputDialog *>(box);
        ASSERT_TRUE(input);
        input->setTextValue(u"0101234567"_s);
        input->accept();
    });
    QTest::keyClick(client, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    // The box closed, the cashier is back in the window.
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(WaitFor([this] { return main->isActiveWindow(); }));
    SettleEvents();
    EXPECT_EQ(link()->queue()->logLines(), QStringList{u"0101234567 [2026-03-15 10:30:00]"_s});
    // The cursor is in the customer box and the grid's on its product cell,
    // not on the grid's empty customer cell (the only place that takes a
    // number): the number waits.
    EXPECT_EQ(link()->queue()->standbyEntries(), QStringList{u"0101234567 [2026-03-15 10:30:00]"_s});
    EXPECT_FALSE(main->InsertCallerClient(QString()));
    EXPECT_EQ(link()->queue()->standbyEntries().size(), 1) << "a number that cannot be placed keeps its place";

    // The hidden item shows the waiting list; the window's unload stores
    // its place and unloads it.
    QAction *standby = main->menuItem(u"mnu_RingvuStanbyList"_s);
    ASSERT_TRUE(standby);
    EXPECT_FALSE(standby->isVisible());
    standby->trigger();
    QPointer<FrmRingvuStanbyList> list = link()->standbyList();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(list->List1()->model()->rowCount(), 1);
    list->move(40, 60);
    g_iCSType = 1;
    msg.expect(u"MsgYesNo"_s, u"프로그램을 종료하시겠습니까?"_s, vbYes);
    main->close();
    EXPECT_TRUE(WaitFor([this] { return main.isNull(); }));
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(GetAppSetting(u"발신번호대기창x"_s), u"600"_s);
}

TEST_F(CallerIdLinkTest, SiblingProgramItemsStartTheirPrograms)
{
    open();
    QAction *schedule = main->menuItem(u"mnuSchedule"_s);
    ASSERT_TRUE(schedule);
    EXPECT_TRUE(schedule->isEnabled());
    EXPECT_TRUE(main->menuItem(u"mnuETC_SMS"_s)->isEnabled());
    msg.expect(u"MsgInfo"_s, u"한결일정 실행파일을 찾을 수 없습니다."_s);
    schedule->trigger();

    QFile program(folder->file(u"Moneylog"_s));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    LaunchRecorder launches;
    main->menuItem(u"mnuMoneylog"_s)->trigger();
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].target, folder->file(u"Moneylog"_s));
    EXPECT_EQ(launches.requests()[0].arguments, QStringList{g_sDBPath.endsWith(u'/') ? g_sDBPath.chopped(1) : g_sDBPath});
}

TEST_F(CallerIdLinkTest, ACallForAStoredCustomerStartsALineForThem)
{
    MsgResponder boxes;
    RegisterMasterDataWindows();
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = ? WHERE 고객코드 = ?"_s, {u"010-1234-5678"_s, lee}));
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = ? WHERE 고객코드 = ?"_s, {u"010-1234-5679"_s, park}));
    open();
    ASSERT_TRUE(link());
    waitOnEntryRow();
    const int row = list()->MaxRows();
    ASSERT_EQ(lines(), 0);

    main->OnCallerNumber(u"01012345678"_s);
    SettleEvents();

    ASSERT_EQ(lines(), 1);
    const QVariant stored = recordtest::scalar(u"SELECT 고객코드 FROM 매출"_s, {});
    EXPECT_EQ(stored.toInt(), lee);
    EXPECT_EQ(list()->GetText(SalesCol::ClientName, row), u"이수진"_s);
    EXPECT_EQ(list()->GetText(SalesCol::ClientCode, row).toInt(), lee);
    EXPECT_EQ(list()->GetText(SalesCol::SaleCode, row).toInt(),
              recordtest::scalar(u"SELECT 매출코드 FROM 매출"_s, {}).toInt());
    EXPECT_EQ(list()->ActiveRow(), row);
    EXPECT_EQ(list()->ActiveCol(), SalesCol::ProductName);
    EXPECT_TRUE(link()->queue()->standbyEntries().isEmpty()) << "a placed number does not wait";
    EXPECT_EQ(link()->queue()->logLines(), QStringList{u"01012345678 [2026-03-15 10:30:00]"_s});
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(CallerIdLinkTest, ACallFromAnUnknownNumberOffersRegistration)
{
    MsgResponder boxes;
    RegisterMasterDataWindows();
    open();
    waitOnEntryRow();
    const int before = customers();

    // No: nothing is written and the cell is empty again.
    boxes.expect(u"MsgYesNo"_s, u"[01098765432] 고객을 등록하시겠습니까?"_s, vbNo);
    main->OnCallerNumber(u"01098765432"_s);
    SettleEvents();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(customers(), before);
    EXPECT_EQ(list()->GetText(SalesCol::ClientName, list()->MaxRows()), QString());

    // Yes: the customer dialog opens with the number as its telephone; once
    // saved, the line is stored for the new customer.
    waitOnEntryRow();
    boxes.expect(u"MsgYesNo"_s, u"[01098765432] 고객을 등록하시겠습니까?"_s, vbYes);
    QString shownTel;
    OnNextModal([&shownTel](QWidget *dialog) {
        auto *tel = dialog->findChild<QLineEdit *>(u"HCTxtTel0"_s);
        if (tel)
            shownTel = tel->text();
        auto *save = dialog->findChild<QPushButton *>(u"btnSave"_s);
        ASSERT_NE(save, nullptr);
        save->click();
    });
    main->OnCallerNumber(u"01098765432"_s);
    SettleEvents();
    EXPECT_EQ(boxes.pending(), 0);
    ASSERT_EQ(customers(), before + 1);
    ASSERT_EQ(lines(), 1);
    const int added = recordtest::scalar(u"SELECT MAX(고객코드) FROM 고객"_s, {}).toInt();
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객코드 FROM 매출"_s, {}).toInt(), added);
    EXPECT_EQ(recordtest::scalar(u"SELECT 전화번호1 FROM 고객 WHERE 고객코드 = ?"_s, {added}).toString(), shownTel);
    EXPECT_EQ(QString(shownTel).remove(u'-'), u"01098765432"_s) << shownTel.toStdString();
    EXPECT_EQ(list()->ActiveCol(), SalesCol::ProductName);
}

namespace {

// The link with a real serial device on a pseudo-terminal as its element 0,
// the way a caller-ID device talks to the program.
class CallerIdOnPtyTest : public CallerIdLinkTest
{
protected:
    void SetUp() override
    {
        CallerIdLinkTest::SetUp();
        RegisterMasterDataWindows();
        RingvuLink::SetDeviceFactory([](QObject *parent) -> RingvuDevice * { return new SerialRingvuDevice(parent); });
    }
    // After open(): the first device on the pseudo-terminal.
    void plugIn()
    {
        ASSERT_TRUE(link());
        ASSERT_EQ(link()->device(0)->OpenPort(pty.path()), 0);
        pty.releaseSlave();
    }
    void call(const QByteArray &number) { pty.write("1," + number + "\r\n"); }
    void setTel(int client, const QString &tel)
    {
        ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = ? WHERE 고객코드 = ?"_s, {tel, client}));
    }
    QStringList numbersOf(const QStringList &entries) const
    {
        QStringList numbers;
        for (const QString &entry : entries)
            numbers << entry.section(u' ', 0, 0);
        return numbers;
    }

    PseudoTerminal pty;
};

} // namespace

// A call that comes while the placement of the previous one has the
// customer picker open is logged and queued at once, and placed when the
// cashier next starts on an empty customer cell.
TEST_F(CallerIdOnPtyTest, ACallDuringAnOpenPickerIsLoggedQueuedAndPlacedLater)
{
    MsgResponder boxes;
    setTel(lee, u"010-1234-5678"_s);
    setTel(park, u"031-1234-5678"_s);   // the same last digits: the picker asks
    setTel(kim, u"010-7777-8888"_s);
    open();
    plugIn();
    waitOnEntryRow();

    QStringList loggedWhileOpen, waitingWhileOpen;
    OnNextModal([&](QWidget *picker) {
        EXPECT_EQ(picker->objectName(), u"FrmClientSearch"_s);
        call("01077778888");
        WaitFor([&] { return link()->queue()->logLines().size() >= 2; });
        loggedWhileOpen = numbersOf(link()->queue()->logLines());
        waitingWhileOpen = numbersOf(link()->queue()->standbyEntries());
        QTest::keyClick(KeyTarget(picker), Qt::Key_Escape);
    });
    call("01012345678");
    ASSERT_TRUE(WaitFor([&] { return !loggedWhileOpen.isEmpty() && !QApplication::activeModalWidget(); }));
    SettleEvents();
    EXPECT_EQ(loggedWhileOpen, (QStringList{u"01012345678"_s, u"01077778888"_s}));
    EXPECT_EQ(waitingWhileOpen, QStringList{u"01077778888"_s});
    EXPECT_EQ(lines(), 0) << "the picker was closed without a choice";

    // Back in the window, the cashier starts on the empty customer cell: the
    // waiting call is placed and its customer found.
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(WaitFor([this] { return main->isActiveWindow(); }));
    list()->setFocus();
    clickCell(SalesCol::ClientName, list()->MaxRows());
    ASSERT_TRUE(WaitFor([&] { return lines() == 1; }));
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객코드 FROM 매출"_s, {}).toInt(), kim);
    EXPECT_TRUE(link()->queue()->standbyEntries().isEmpty());
    EXPECT_EQ(boxes.pending(), 0);
}

// A customer cell the cashier is typing into is not empty: the call waits
// and the typed text stays.
TEST_F(CallerIdOnPtyTest, ACallWaitsWhileTheCashierTypesIntoTheCustomerCell)
{
    MsgResponder boxes;
    setTel(kim, u"010-7777-8888"_s);
    open();
    plugIn();
    waitOnEntryRow();
    const int row = list()->MaxRows();
    QInputMethodEvent typed;
    typed.setCommitString(u"이수"_s);
    QApplication::sendEvent(FocusAfterQueue(), &typed);
    ASSERT_TRUE(list()->IsEditing());

    call("01077778888");
    ASSERT_TRUE(WaitFor([&] { return link()->queue()->logLines().size() == 1; }));
    SettleEvents();
    EXPECT_EQ(numbersOf(link()->queue()->standbyEntries()), QStringList{u"01077778888"_s});
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(list()->IsEditing());
    EXPECT_EQ(list()->EditText(SalesCol::ClientName, row), u"이수"_s);

    // Enter ends the cashier's own entry: her customer, not the caller.
    QTest::keyClick(FocusAfterQueue(), Qt::Key_Return);
    SettleEvents();
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객코드 FROM 매출"_s, {}).toInt(), lee);
    EXPECT_EQ(numbersOf(link()->queue()->standbyEntries()), QStringList{u"01077778888"_s});
    EXPECT_EQ(boxes.pending(), 0);
}

// The test key's number is placed once the main window is active again
// after its box, not sent to the waiting list.
TEST_F(CallerIdLinkTest, TheTestKeysNumberIsPlacedOnceTheWindowIsActiveAgain)
{
    MsgResponder boxes;
    RegisterMasterDataWindows();
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = ? WHERE 고객코드 = ?"_s, {u"010-1234-5678"_s, lee}));
    open();
    waitOnEntryRow();
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    OnNextModal([&elsewhere](QWidget *box) {
        auto *input = qobject_cast<QInputDialog *>(box);
        ASSERT_TRUE(input);
        input->setTextValue(u"01012345678"_s);
        input->accept();
        // The box is gone; the window under it is not yet active again.
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
    });
    QTest::keyClick(FocusAfterQueue(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    SettleEvents();
    ASSERT_NE(QApplication::activeWindow(), main.data());
    EXPECT_TRUE(link()->queue()->standbyEntries().isEmpty()) << "not sent to the waiting list";
    EXPECT_EQ(lines(), 0);

    elsewhere.hide();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(WaitFor([this] { return main->isActiveWindow() && lines() == 1; }));
    SettleEvents();
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객코드 FROM 매출"_s, {}).toInt(), lee);
    EXPECT_TRUE(link()->queue()->standbyEntries().isEmpty());
    EXPECT_EQ(link()->queue()->logLines(), QStringList{u"01012345678 [2026-03-15 10:30:00]"_s});
    EXPECT_EQ(list()->ActiveCol(), SalesCol::ProductName);
    EXPECT_EQ(boxes.pending(), 0);
}
