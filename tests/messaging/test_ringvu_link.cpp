// The caller-ID link as the main window runs it: devices opened and closed
// on the stored ports, numbers placed into the sales grid's customer cell
// or kept waiting, and the queue that the windows show.

#include "tests/messaging/FakeRingvuDevice.h"
#include "messaging/RingvuLink.h"
#include "messaging/RingvuQueue.h"
#include "messaging/FrmRingvuStanbyList.h"
#include "platform/Clock.h"
#include "screenkit/WindowContracts.h"
#include "shell/modOptions.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"

#include <QDialog>
#include <QMainWindow>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RingvuQueue, FirstInFirstOutWithStampsAndReturns)
{
    // A fixed clock makes the timestamp in each entry predictable. Entries take the form "number
    // [stamp]".
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 5)));
    RingvuQueue queue;
    EXPECT_EQ(queue.PopStandbyTel(), QString());
    queue.AddStandbyTel(u"0101"_s);
    queue.AddStandbyTel(u"0202"_s);
    EXPECT_EQ(queue.standbyEntries(),
              (QStringList{u"0101 [2026-03-15 10:30:05]"_s, u"0202 [2026-03-15 10:30:05]"_s}));
    QString entry;
    EXPECT_EQ(queue.PopStandbyTel(&entry), u"0101"_s);
    EXPECT_EQ(entry, u"0101 [2026-03-15 10:30:05]"_s);
    // The popped full entry can be put back, and it returns to the head, not the tail.
    queue.ReturnStandbyEntry(entry);
    EXPECT_EQ(queue.PopStandbyTel(), u"0101"_s) << "a returned entry is again the oldest";
    EXPECT_EQ(queue.PopStandbyTel(), u"0202"_s);
    EXPECT_EQ(queue.PopStandbyTel(), QString());

    for (const char *n : {"1", "2", "3", "4", "5"})
        queue.AddStandbyTel(QString::fromLatin1(n));
    // Indexes into "1".."5": the duplicate 3 counts once and 9 is out of range, so rows 0, 1 and 3
    // ("1", "2", "4") go, leaving "3" then "5".
    queue.RemoveStandbyRows({3, 0, 3, 1, 9});
    EXPECT_EQ(queue.standbyEntries().size(), 2);
    EXPECT_EQ(queue.PopStandbyTel(), u"3"_s);
    EXPECT_EQ(queue.PopStandbyTel(), u"5"_s);
    Clock::clearFixed();
}

namespace {

using FakeDevice = FakeRingvuDevice;

// The sales grid as the placement sees it: an active cell and the entry
// logic, which here records the number (and may open a picker).
class FakeCell : public ICallerCustomerCell
{
public:
    // The tests treat column 4 as the customer cell and column 9 as the product cell.
    int ActiveCol() const override { return col; }
    QString ActiveCellText() const override { return text; }
    // Records each number and runs the optional hook, which can stand in for the entry logic
    // opening a picker; it always reports success.
    bool EnterCallerNumber(const QString &number) override
    {
        entered << number;
        if (onEnter)
            onEnter();
        return true;
    }
    void SetActiveCol(int c) override { col = c; }

    int col = 4;
    QString text;
    QStringList entered;
    std::function<void()> onEnter;
};

class RingvuLinkTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The factory must be installed before the link is built so its devices are fakes; the
        // tests use devices[0] and devices[1] in creation order.
        RingvuLink::SetDeviceFactory([this](QObject *parent) {
            auto *device = new FakeDevice(parent);
            devices.append(device);
            return device;
        });
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // The link gets the main window, the on/off switch, and a grid provider that returns null
        // while gridReady is false. The main window is made active because a number is placed only
        // while it is active.
        link = std::make_unique<RingvuLink>(RingvuLink::Host{
            &main, [this] { return switchedOn; }, [this]() -> ICallerCustomerCell * { return gridReady ? &cell : nullptr; }});
    }
    void TearDown() override
    {
        link.reset();
        // Clears the factory so later tests do not receive fakes.
        RingvuLink::SetDeviceFactory({});
        ProgramTest::TearDown();
    }

    QMainWindow main;
    QList<FakeDevice *> devices;
    FakeCell cell;
    bool switchedOn = true;
    bool gridReady = true;
    std::unique_ptr<RingvuLink> link;
};

} // namespace

TEST_F(RingvuLinkTest, OpenAndCloseFollowThePortSettings)
{
    // A port setting n opens "COMn", and 0 leaves that device unused. The second OpenRingvu skips
    // a device that is already open.
    SaveAppSetting(u"OpenRingvuPort1"_s, u"3"_s);
    SaveAppSetting(u"OpenRingvuPort2"_s, u"0"_s);
    link->OpenRingvu();
    EXPECT_EQ(devices[0]->calls, QStringList{u"open COM3"_s});
    EXPECT_TRUE(devices[1]->calls.isEmpty()) << "port 0 means the device is not used";
    link->OpenRingvu();
    EXPECT_EQ(devices[0]->calls.size(), 1) << "an open device is not opened again";

    link->CloseRingvu();
    EXPECT_EQ(devices[0]->calls.last(), u"close COM3"_s);
    EXPECT_FALSE(devices[0]->opened);

    // Unticked: nothing opens. Both ports 0: nothing opens and nothing is said.
    switchedOn = false;
    // Switched off, no open is tried. With both ports at 0, nothing opens and, since no box is
    // expected, nothing is reported.
    link->OpenRingvu();
    EXPECT_EQ(devices[0]->calls.size(), 2);
    switchedOn = true;
    SaveAppSetting(u"OpenRingvuPort1"_s, u"0"_s);
    link->OpenRingvu();
    EXPECT_EQ(devices[0]->calls.size(), 2);
    EXPECT_TRUE(devices[1]->calls.isEmpty());
}

TEST_F(RingvuLinkTest, DefaultPortsAndFailuresAreReportedPerDevice)
{
    devices[0]->failOpen = true;
    // Without stored settings the ports are COM1 and COM2. A failure is reported per device with
    // an OK-only box and does not stop the other device.
    msg.expect(u"MsgBox"_s, u"포트 COM1으로 RINGVU OPEN에 실패했습니다."_s);
    link->OpenRingvu();
    EXPECT_EQ(devices[1]->calls, QStringList{u"open COM2"_s}) << "the other device is still opened";
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(msg.boxes()[0].style, int(vbOKOnly));
    EXPECT_EQ(msg.boxes()[0].text, u"포트 COM1으로 RINGVU OPEN에 실패했습니다."_s);

    devices[1]->failClose = true;
    msg.expect(u"MsgBox"_s, u"포트 COM2으로 RINGVU CLOSE에 실패했습니다."_s);
    link->CloseRingvu();
    // The device that failed to open gets no close call; the other device's failed close is
    // reported.
    EXPECT_EQ(devices[0]->calls, QStringList{u"open COM1"_s}) << "a device that did not open is not closed";
}

TEST_F(RingvuLinkTest, ANumberIntoTheEmptyActiveCustomerCellMovesToTheProduct)
{
    // A kind-1 number arriving with the customer cell active and empty is entered, the cursor
    // moves to the product column, and the number is logged but not queued.
    devices[0]->ring(1, u"0101234567"_s);
    EXPECT_EQ(cell.entered, QStringList{u"0101234567"_s});
    EXPECT_EQ(cell.col, 9);
    EXPECT_EQ(link->queue()->logLines(), QStringList{u"0101234567 [2026-03-15 10:30:00]"_s});
    EXPECT_TRUE(link->queue()->standbyEntries().isEmpty());

    // The entry logic took the cursor elsewhere itself: it stays there.
    cell.col = 4;
    // When the entry logic moves the cursor itself, the link leaves it there instead of moving it
    // to column 9.
    cell.onEnter = [this] { cell.col = 5; };
    devices[1]->ring(2, u"0202"_s);
    EXPECT_EQ(cell.col, 5);
}

TEST_F(RingvuLinkTest, NumbersThatCannotBePlacedWaitAndOtherKindsAreIgnored)
{
    // Kinds 3 and 0 are neither logged nor queued.
    devices[0]->ring(3, u"0303"_s);
    devices[0]->ring(0, u"0000"_s);
    EXPECT_TRUE(link->queue()->logLines().isEmpty());
    EXPECT_TRUE(link->queue()->standbyEntries().isEmpty());

    // Each case below blocks placement: the product cell is active, the customer cell is filled,
    // there is no grid, or another window is active. Every number still queues in arrival order
    // and is logged.
    cell.col = 9;
    devices[0]->ring(1, u"1"_s);                 // the product cell is active
    cell.col = 4;
    cell.text = u"홍길동"_s;
    devices[0]->ring(1, u"2"_s);                 // the customer cell holds a name
    cell.text.clear();
    gridReady = false;
    devices[0]->ring(1, u"3"_s);                 // no grid to take it
    gridReady = true;
    QWidget report;
    report.show();
    report.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    devices[0]->ring(1, u"4"_s);                 // another window is active
    EXPECT_TRUE(cell.entered.isEmpty());
    EXPECT_EQ(link->queue()->standbyEntries(),
              (QStringList{u"1 [2026-03-15 10:30:00]"_s, u"2 [2026-03-15 10:30:00]"_s,
                           u"3 [2026-03-15 10:30:00]"_s, u"4 [2026-03-15 10:30:00]"_s}));
    EXPECT_EQ(link->queue()->logLines().size(), 4) << "every number is logged";

    // Still not ready: a number taken for placement goes back to the head.
    EXPECT_FALSE(link->InsertCallerClient(QString()));
    EXPECT_EQ(link->queue()->standbyEntries().first(), u"1 [2026-03-15 10:30:00]"_s);
    EXPECT_EQ(link->queue()->standbyEntries().size(), 4);
}

TEST_F(RingvuLinkTest, WaitingNumbersArePlacedOldestFirstOnePerRequest)
{
    cell.col = 9;
    // With the product cell active, all three numbers queue.
    for (const char *n : {"01011112222", "01033334444", "01055556666"})
        link->OnCallerNumber(QString::fromLatin1(n));
    // Placing numbers from the queue adds no log lines, so the count taken here must hold at the
    // end.
    const int logged = int(link->queue()->logLines().size());
    for (const char *n : {"01011112222", "01033334444", "01055556666"}) {
        cell.col = 4;
        EXPECT_TRUE(link->InsertCallerClient(QString()));
        EXPECT_EQ(cell.entered.last(), QString::fromLatin1(n));
        EXPECT_EQ(cell.col, 9);
    }
    EXPECT_EQ(cell.entered.size(), 3);
    // An empty list: nothing placed, and no empty line in the log.
    cell.col = 4;
    EXPECT_FALSE(link->InsertCallerClient(QString()));
    EXPECT_EQ(cell.entered.size(), 3);
    EXPECT_EQ(cell.col, 4);
    EXPECT_EQ(link->queue()->logLines().size(), logged);
}

TEST_F(RingvuLinkTest, NumbersArrivingWhileAPickerIsOpenWaitAndArePlacedAfterwards)
{
    // The first number's look-up opens a picker; a second call arrives
    // while it is open.
    cell.onEnter = [this] {
        // The hook clears itself so the nested entry of the second number does not open another
        // picker.
        cell.onEnter = nullptr;
        OnNextModal([this](QWidget *picker) {
            devices[1]->ring(1, u"0109998888"_s);
            static_cast<QDialog *>(picker)->reject();
        });
        QDialog picker(&main);
        picker.setObjectName(u"FrmClientSearch"_s);
        picker.exec();
        // The picker leaves a name in the customer cell, and the second number, which arrived
        // while it was open, waits in the queue.
        cell.text = u"홍길동"_s;   // the picker filled the customer
    };
    devices[0]->ring(1, u"0101112222"_s);
    EXPECT_EQ(cell.entered, QStringList{u"0101112222"_s});
    ASSERT_EQ(link->queue()->standbyEntries().size(), 1);
    EXPECT_TRUE(link->queue()->standbyEntries().first().startsWith(u"0109998888 ["_s));

    // The cashier starts on the next line's empty customer cell.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    cell.text.clear();
    cell.col = 4;
    // Once the main window is active again with an empty customer cell, one request places the
    // waiting number and empties the queue.
    EXPECT_TRUE(link->InsertCallerClient(QString()));
    EXPECT_EQ(cell.entered, (QStringList{u"0101112222"_s, u"0109998888"_s}));
    EXPECT_TRUE(link->queue()->standbyEntries().isEmpty());
}
