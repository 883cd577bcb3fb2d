// The backup program 데이터압축 on the real display beside the counter
// program: its windows come above the program's, which the user may have
// started again meanwhile and be working in.

#include "tests/screen/ScreenFixture.h"

#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tests/testkit/RealDisplay.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace {

class BackupWindows : public CounterScreenTest
{
protected:
    void TearDown() override
    {
        // The backup program this test started, with the box it shows.
        if (m_backup.state() != QProcess::NotRunning) {
            m_backup.kill();
            m_backup.waitForFinished(10000);
        }
        CounterScreenTest::TearDown();
    }

    // The window of the backup program with that title; 0 while there is none.
    unsigned long backupWindow(const QString &title) const
    {
        for (const OtherWindow &w : WindowsOfProcess(m_backup.processId())) {
            if (w.title == title)
                return w.id;
        }
        return 0;
    }

    QProcess m_backup;
};

} // namespace

// The program closed with a backup and started again at once: the new start
// holds the program's lock before the backup program gets it, and the user
// works on in the main window, clicking in it. The backup program waits for
// the program to close (here a few seconds, not its minute), then says that
// it still runs. Its waiting window and then its box stay above the main
// window, where a click into the main window put it over them and the box,
// behind it, was never seen.
TEST_F(BackupWindows, TheBackupProgramsBoxComesAboveTheProgramStartedAgain)
{
    openMain();
    QLockFile running(SingleCopyLockPath());
    ASSERT_TRUE(running.tryLock(0)) << "the program started again holds its lock";
    // Where the backup program finds the database, as a start writes it.
    ASSERT_TRUE(SaveSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s, folder->file(u"DBS/"_s)));
    const QString program = BuiltProgram(u"데이터압축"_s);
    ASSERT_FALSE(program.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"NURIBIT_BACKUP_WAIT_MS"_s, u"4000"_s);
    m_backup.setProcessEnvironment(environment);
    m_backup.setProcessChannelMode(QProcess::ForwardedChannels);
    m_backup.start(program, {u"SERVERUP"_s});
    ASSERT_TRUE(m_backup.waitForStarted());

    // The user at work in the main window while the backup program waits:
    // clicking into its customer box, one click after another, as the box
    // comes (a window manager gives no window the keyboard that comes
    // straight after a click into another program's window).
    unsigned long waiting = 0;
    ASSERT_TRUE(WaitFor([&] { return (waiting = backupWindow(u"데이터압축"_s)) != 0; }, 20000))
        << "the backup program shows that it waits";
    auto *customer = main->findChild<QComboBox *>(u"cmbClient"_s);
    ASSERT_NE(customer, nullptr);
    auto workOn = [customer] {
        return RealMouse::click(customer->lineEdit(), customer->lineEdit()->rect().center());
    };
    ASSERT_TRUE(workOn());
    ASSERT_TRUE(WaitExposedAndActive(main));
    ASSERT_TRUE(workOn());
    EXPECT_TRUE(backupWindow(u"데이터압축"_s) == 0 || StackedAbove(waiting, main))
        << "the waiting window lies behind the main window";

    // The wait is over: the box that says the program still runs.
    unsigned long box = 0;
    QElapsedTimer clicking;
    clicking.start();
    while ((box = backupWindow(u"데이터 백업"_s)) == 0 && clicking.elapsed() < 30000)
        ASSERT_TRUE(workOn());
    ASSERT_NE(box, 0u) << "the backup program's box came";
    // It stays above the main window the user goes on clicking in.
    for (int click = 0; click < 3; ++click) {
        ASSERT_TRUE(workOn());
        SettleEvents();
        EXPECT_TRUE(WaitPlacementSettled(main));
        EXPECT_TRUE(StackedAbove(box, main)) << "the box lies behind the main window after click " << click + 1;
    }
    EXPECT_EQ(m_backup.state(), QProcess::Running) << "the box waits for its answer";
}
