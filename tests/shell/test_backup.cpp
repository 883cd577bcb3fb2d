// Starting the backup program from the menu and at exit, and the exit-time
// backup choice.

#include "platform/ProgramFolder.h"
#include "records/modAdoDB.h"
#include "records/modReportDB.h"
#include "shell/Globals.h"
#include "shell/frmMsgBackUp.h"
#include "shell/modBackUp.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What a box looked like and how the report database stood when it came up.
struct BoxSeen {
    // Tests how the program starts its backup tool: the argument each backup or restore kind adds,
    // the yes/no question before a menu backup or restore, the four-button choice window at exit,
    // and what happens to the report database on each path. AnswersInOrder installs a message-box
    // responder that answers from a queue and notes, at each box, whether the report database is
    // open and whether its copy file exists; ChoiceWindowGuard polls for the choice window and
    // closes it. SetUp opens the databases, writes an executable script at the tool path and adds
    // a marker row, so an empty work table later shows the report database was made anew. A
    // started backup sets a flag that makes later requests do nothing, so it is cleared in both
    // SetUp and TearDown.
    MsgBoxCall call;
    // True only when g_cnReport was valid and open as the box came up.
    bool reportOpen = false;
    bool reportFileExists = false;
};

// Answers the boxes in order and notes the report database's state at each.
class AnswersInOrder
{
public:
    explicit AnswersInOrder(QList<int> answers)
        : m_answers(std::move(answers))
    {
        // The responder captures this, so the destructor must remove it before the object goes
        // away.
        SetMsgBoxResponder([this](const MsgBoxCall &c) {
            seen.append({c, g_cnReport.isValid() && g_cnReport.isOpen(), QFile::exists(ReportCopyPath())});
            // Once the queue is empty, every further box is answered OK.
            return m_answers.isEmpty() ? int(vbOK) : m_answers.takeFirst();
        });
    }
    ~AnswersInOrder() { SetMsgBoxResponder({}); }

    QList<BoxSeen> seen;

private:
    QList<int> m_answers;
};

// Closes any backup-choice window that shows up, and says whether one did.
class ChoiceWindowGuard
{
public:
    ChoiceWindowGuard()
    {
        // Polls every 10 ms, since the choice window opens inside a modal loop the test cannot
        // step into.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                // Only the backup-choice window is closed; other modal windows are left to other
                // handlers.
                if (w->objectName() == u"frmMsgBackUp"_s) {
                    appeared = true;
                    w->close();
                }
            }
        });
        m_timer.start();
    }
    bool appeared = false;

private:
    QTimer m_timer;
};

}

class BackUpLauncherTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Cleared first: a flag left set by an earlier test would make every request here refuse.
        ResetBackUpStarted();
        ASSERT_TRUE(openDatabases());
        placeTool();
        markReportDatabase();
    }
    void TearDown() override
    {
        ResetBackUpStarted();
        ProgramTest::TearDown();
    }

    void placeTool()
    {
        QFile tool(BackUpToolPath());
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nexit 0\n");
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A row in a work table: gone when the report database was made anew.
    void markReportDatabase()
    {
        // Customer code 1 in a work table; this row is the marker that a rebuild removes.
        ASSERT_TRUE(QSqlQuery(g_cnReport).exec(u"INSERT INTO 고객별미수금 (고객코드, 고객명) VALUES (1, 'x')"_s));
    }
    // Fresh means open with an empty work table, that is, rebuilt after the marker was added.
    bool reportIsFresh() const
    {
        if (!g_cnReport.isValid() || !g_cnReport.isOpen())
            return false;
        QSqlQuery q(g_cnReport);
        return q.exec(u"SELECT COUNT(*) FROM 고객별미수금"_s) && q.next() && q.value(0).toInt() == 0;
    }
    // Untouched means exactly the one marker row is still there.
    bool reportIsUntouched() const
    {
        if (!g_cnReport.isValid() || !g_cnReport.isOpen())
            return false;
        QSqlQuery q(g_cnReport);
        return q.exec(u"SELECT COUNT(*) FROM 고객별미수금"_s) && q.next() && q.value(0).toInt() == 1;
    }
    // Closed means the connection is not open and the copy file has been removed.
    bool reportIsClosed() const
    {
        return !(g_cnReport.isValid() && g_cnReport.isOpen()) && !QFile::exists(ReportCopyPath());
    }

    void chooseOnExit(int button)
    {
        // Queues a click on the given button of the choice window the next time it shows modally.
        OnNextModal([button](QWidget *w) {
            EXPECT_EQ(w->objectName(), u"frmMsgBackUp"_s);
            auto *choice = qobject_cast<frmMsgBackUp *>(w);
            ASSERT_NE(choice, nullptr);
            QTest::mouseClick(choice->btnResult(button), Qt::LeftButton);
        });
    }
};

TEST_F(BackUpLauncherTest, ArgumentsOfEachKind)
{
    const struct {
        int kind;
        QString backup;
        QString restore;
    } cases[] = {
        {0, QString(), QString()},
        {1, u" SERVERUP"_s, u" UNZIP"_s},
        {2, u" AS"_s, QString()},
        {3, QString(), QString()},
        {-1, QString(), QString()},
    };
    // Kind 1 gives " SERVERUP" for backup and " UNZIP" for restore, kind 2 gives " AS" for backup
    // only, and 0, 3 and -1 give nothing; each non-empty argument begins with a space.
    for (const auto &c : cases) {
        EXPECT_EQ(GetBackUpArg(c.kind), c.backup) << c.kind;
        EXPECT_EQ(GetRestoreArg(c.kind), c.restore) << c.kind;
    }
    // The tool is located through ProgramPath under its fixed name.
    EXPECT_EQ(BackUpToolPath(), ProgramPath(u"데이터압축"_s));
}

TEST_F(BackUpLauncherTest, MenuBackupAnsweredYesStartsTheToolWithItsArgument)
{
    const struct {
        int kind;
        QString title;
        QStringList arguments;
    } cases[] = {
        {BackUpHardDisk, u"데이터 백업(하드)"_s, {}},
        {BackUpAS, u"데이터 백업(AS)"_s, {u"AS"_s}},
        {BackUpServer, u"데이터 백업(서버)"_s, {u"SERVERUP"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ResetBackUpStarted();
        // A successful start leaves the report database closed, so the next case recreates it and
        // its marker first.
        if (!g_cnReport.isOpen()) {
            ASSERT_TRUE(CreateRPTFile());
            markReportDatabase();
        }
        LaunchRecorder launches;
        AnswersInOrder answers({vbYes});
        EXPECT_TRUE(ExecBackUp(c.kind, false));

        ASSERT_EQ(answers.seen.size(), 1);
        const MsgBoxCall &q = answers.seen[0].call;
        EXPECT_EQ(q.routine, u"MsgYesNo"_s);
        EXPECT_EQ(q.title, c.title);
        EXPECT_EQ(q.text, u"안전한 백업을 위하여 현재 사용중인 누리빗 프로그램을 종료합니다.\r\n계속하시겠습니까?"_s);
        // Yes/No buttons with the question icon; with no default flag set, the first button, Yes,
        // is the default.
        EXPECT_EQ(q.style, vbYesNo | vbQuestion) << "question icon, Yes the default";
        // The snapshot is taken while the box is up, so the database is already closed when the
        // question is asked.
        EXPECT_FALSE(answers.seen[0].reportOpen) << "the report database is closed before the question";
        EXPECT_FALSE(answers.seen[0].reportFileExists);

        ASSERT_EQ(launches.requests().size(), 1);
        EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Program);
        EXPECT_EQ(launches.requests()[0].target, ProgramPath(u"데이터압축"_s));
        // The launch gets the argument as a list item without the leading space; a hard-disk
        // backup gets none.
        EXPECT_EQ(launches.requests()[0].arguments, c.arguments);
        EXPECT_TRUE(IsBackUpStarted());
        // A start means the program ends next, so the report database is neither reopened nor
        // rebuilt.
        EXPECT_TRUE(reportIsClosed()) << "the program ends next; nothing is rebuilt";
    }
}

TEST_F(BackUpLauncherTest, ReportDatabaseIsGoneWhenTheToolStarts)
{
    bool closedAtStart = false;
    // A custom launcher sees the state at the moment of launch; it is removed right after the
    // call.
    SetLauncher([&](const LaunchRequest &) {
        closedAtStart = reportIsClosed();
        return true;
    });
    AnswersInOrder answers({});
    // A true second argument skips the question, so no box appears at all.
    EXPECT_TRUE(ExecBackUp(BackUpServer, true));
    SetLauncher({});
    EXPECT_TRUE(closedAtStart);
    EXPECT_TRUE(answers.seen.isEmpty()) << "no question when the caller skips it";
}

TEST_F(BackUpLauncherTest, AnsweredNoStartsNothingAndRebuildsTheReportDatabase)
{
    LaunchRecorder launches;
    {
        AnswersInOrder answers({vbNo});
        // No returns false and the report database is rebuilt so work can go on.
        EXPECT_FALSE(ExecBackUp(BackUpHardDisk, false));
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_FALSE(answers.seen[0].reportOpen);
    }
    EXPECT_TRUE(reportIsFresh());
    // The marker is put back so the restore's own rebuild can be seen.
    markReportDatabase();
    {
        AnswersInOrder answers({vbNo});
        EXPECT_FALSE(ExecRestore(1));
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_EQ(answers.seen[0].call.title, u"데이터 내려받기"_s);
        EXPECT_EQ(answers.seen[0].call.text,
                  u"안전한 복구를 위하여 현재 사용중인 누리빗 프로그램을 종료합니다.\r\n계속하시겠습니까?"_s);
        EXPECT_EQ(answers.seen[0].call.style, vbYesNo | vbQuestion);
        EXPECT_FALSE(answers.seen[0].reportOpen);
    }
    EXPECT_TRUE(reportIsFresh());
    EXPECT_TRUE(launches.requests().isEmpty());
    EXPECT_FALSE(IsBackUpStarted());
}

TEST_F(BackUpLauncherTest, RestoreAnsweredYesStartsTheToolToUnpack)
{
    const struct {
        int kind;
        QStringList arguments;
    } cases[] = {{1, {u"UNZIP"_s}}, {0, {}}, {2, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ResetBackUpStarted();
        LaunchRecorder launches;
        AnswersInOrder answers({vbYes});
        EXPECT_TRUE(ExecRestore(c.kind));
        ASSERT_EQ(launches.requests().size(), 1);
        EXPECT_EQ(launches.requests()[0].target, ProgramPath(u"데이터압축"_s));
        EXPECT_EQ(launches.requests()[0].arguments, c.arguments);
        EXPECT_TRUE(IsBackUpStarted());
        EXPECT_TRUE(reportIsClosed());
    }
}

TEST_F(BackUpLauncherTest, ToolThatCannotStartIsReportedAndWorkGoesOn)
{
    // Missing file, then a file that will not start.
    const struct {
        // A missing tool yields error 53 and a tool that fails to start yields error 5, each
        // followed by the procedure and module names.
        bool fileThere;
        QString error;
    } failures[] = {
        {false, u"Error 53 (파일을 찾을 수 없습니다.) in procedure "_s},
        {true, u"Error 5 (프로시저 호출 또는 인수가 잘못되었습니다.) in procedure "_s},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.fileThere);
        if (f.fileThere) {
            placeTool();
        } else {
            ASSERT_TRUE(QFile::remove(BackUpToolPath()));
        }
        // Built with false, so every launch request fails.
        LaunchRecorder launches(false);

        // Answers in order: Yes to the backup question, OK to its error, Yes to the restore
        // question, OK to its error.
        AnswersInOrder answers({vbYes, vbOK, vbYes, vbOK});
        EXPECT_FALSE(ExecBackUp(BackUpAS, false));
        EXPECT_TRUE(reportIsFresh()) << "rebuilt so that work goes on";
        markReportDatabase();
        EXPECT_FALSE(ExecRestore(1));
        EXPECT_TRUE(reportIsFresh());
        markReportDatabase();

        ASSERT_EQ(answers.seen.size(), 4);
        EXPECT_EQ(answers.seen[1].call.routine, u"MsgBox"_s);
        EXPECT_EQ(answers.seen[1].call.text, f.error + u"ExecBackUp of Module mdlBackUp"_s);
        // The error box uses the OK-only button set.
        EXPECT_EQ(answers.seen[1].call.style & 0x0F, vbOKOnly);
        EXPECT_EQ(answers.seen[3].call.text, f.error + u"ExecRestore of Module mdlBackUp"_s);
        EXPECT_FALSE(IsBackUpStarted());
        // A missing file is caught before any launch is tried, so only the failing-start case
        // records the two requests.
        EXPECT_EQ(launches.requests().size(), f.fileThere ? 2 : 0);
    }
}

TEST_F(BackUpLauncherTest, OnceStartedNothingMoreHappens)
{
    LaunchRecorder launches;
    AnswersInOrder answers({vbYes});
    ASSERT_TRUE(ExecBackUp(BackUpHardDisk, false));
    // The report database is recreated and marked so a later refusal can be shown to leave it
    // alone.
    ASSERT_TRUE(CreateRPTFile());
    markReportDatabase();

    // With the flag set every request returns false at once, asking nothing and launching nothing.
    EXPECT_FALSE(ExecBackUp(BackUpHardDisk, false));
    EXPECT_FALSE(ExecBackUp(BackUpServer, true));
    EXPECT_FALSE(ExecRestore(1));
    {
        ChoiceWindowGuard guard;
        // ExecBackUpAuto returns true without showing the choice window.
        EXPECT_TRUE(ExecBackUpAuto()) << "the program may close without asking";
        EXPECT_FALSE(guard.appeared);
    }
    EXPECT_EQ(answers.seen.size(), 1) << "no further question";
    EXPECT_EQ(launches.requests().size(), 1);
    EXPECT_TRUE(reportIsUntouched()) << "a refused request leaves the report database alone";
}

TEST_F(BackUpLauncherTest, ExitTimeChoices)
{
    // Buttons left to right: server backup, hard-disk backup, close without backup and cancel.
    const struct {
        int button;
        bool mayClose;
        bool starts;
        QStringList arguments;
    } cases[] = {
        {0, true, true, {u"SERVERUP"_s}},   // 서버백업
        {1, true, true, {}},                 // 하드백업
        {2, true, false, {}},                // 종료
        {3, false, false, {}},               // 취소
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        ResetBackUpStarted();
        if (!g_cnReport.isOpen()) {
            ASSERT_TRUE(CreateRPTFile());
        }
        LaunchRecorder launches;
        AnswersInOrder answers({});
        chooseOnExit(c.button);
        // ExecBackUpAuto returns whether the program may close; only cancel keeps it open.
        EXPECT_EQ(ExecBackUpAuto(), c.mayClose);
        EXPECT_TRUE(answers.seen.isEmpty()) << "no further question";
        EXPECT_EQ(IsBackUpStarted(), c.starts);
        ASSERT_EQ(launches.requests().size(), c.starts ? 1 : 0);
        if (c.starts) {
            EXPECT_EQ(launches.requests()[0].arguments, c.arguments);
            EXPECT_TRUE(reportIsClosed());
        } else {
            // When nothing starts the report database stays open for further work.
            EXPECT_TRUE(g_cnReport.isOpen()) << "without a start the report database stays usable";
        }
    }
}

// Run only as the child process of ExitTimeBackupStartsTheInstalledTool, from
// a copy of this test program that has a backup program beside it, as the
// installed counter program has.
TEST_F(BackUpLauncherTest, DISABLED_InstalledToolChild)
{
    const QString installed = QCoreApplication::applicationDirPath() + u"/데이터압축"_s;
    // The child runs from the temporary copy, beside which the parent placed a tool.
    ASSERT_TRUE(QFileInfo(installed).isExecutable());
    EXPECT_EQ(BackUpToolPath(), installed);
    LaunchRecorder launches;
    AnswersInOrder answers({});
    chooseOnExit(0);
    EXPECT_TRUE(ExecBackUpAuto());
    ASSERT_EQ(launches.requests().size(), 1);
    // The tool beside the running program is chosen over the one in the program folder.
    EXPECT_EQ(launches.requests()[0].target, installed) << "not the program folder's copy";
    EXPECT_EQ(launches.requests()[0].arguments, QStringList{u"SERVERUP"_s});
}

TEST(BackUpLauncher, ExitTimeBackupStartsTheInstalledTool)
{
    // The programs lie together (lib/nuribit, or the build folder): a copy
    // of this test program with a backup program beside it.
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + u"/installed-XXXXXX"_s);
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // A hard link avoids copying the test program; when linking fails, for instance across file
    // systems, it is copied instead.
    if (::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
               QFile::encodeName(program).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    }
    // The tool sits beside the copied program, where the child expects it.
    QFile tool(dir.filePath(u"데이터압축"_s));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n");
    tool.close();
    ASSERT_TRUE(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs only the disabled child test inside the copy; the second flag is needed because a
    // DISABLED_ test is otherwise skipped.
    child.start(program, {u"--gtest_filter=BackUpLauncherTest.DISABLED_InstalledToolChild"_s,
                          u"--gtest_also_run_disabled_tests"_s});
    ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    // Waits up to 60 seconds for the child to finish.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 also comes when the filter matches no test, so the single passed test is
    // checked too.
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}

TEST_F(BackUpLauncherTest, ClosingTheChoiceWindowCancels)
{
    LaunchRecorder launches;
    // Closing the window and pressing Escape both count as cancel, so the program may not close.
    OnNextModal([](QWidget *w) { w->close(); });
    EXPECT_FALSE(ExecBackUpAuto());
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(ExecBackUpAuto());
    EXPECT_TRUE(launches.requests().isEmpty());
    EXPECT_FALSE(IsBackUpStarted());
    EXPECT_TRUE(reportIsUntouched());
}

TEST_F(BackUpLauncherTest, ExitTimeBackupWithoutTheToolStillLetsTheProgramClose)
{
    // With the tool removed, the exit-time server backup shows error 53 but still lets the program
    // close.
    ASSERT_TRUE(QFile::remove(BackUpToolPath()));
    AnswersInOrder answers({});
    chooseOnExit(0);
    EXPECT_TRUE(ExecBackUpAuto());
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen[0].call.text,
              u"Error 53 (파일을 찾을 수 없습니다.) in procedure ExecBackUp of Module mdlBackUp"_s);
    EXPECT_FALSE(IsBackUpStarted());
}

TEST(frmMsgBackUpTest, ShowsTheNoticeAndFourChoices)
{
    frmMsgBackUp window;
    EXPECT_EQ(window.objectName(), u"frmMsgBackUp"_s);
    EXPECT_EQ(window.windowTitle(), u"데이터 백업"_s);
    // Before any button is pressed the result is already 3.
    EXPECT_EQ(window.result(), 3) << "closing without a button counts as 취소";

    auto *text = window.findChild<QPlainTextEdit *>(u"Text1"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    // Expected text: two blank lines, then the heading indented by 29 spaces, then the notice
    // lines.
    const QStringList lines = text->toPlainText().split(u'\n');
    const QStringList expected = {
        QString(),
        QString(),
        QString(29, u' ') + u"[데이터 백업]"_s,
        QString(),
        u"    ※프로그램의 안전한 사용을 위하여 현재까지 작업한"_s,
        u"    데이터를 보관하세요."_s,
        QString(),
        u"    데이터 문제 발생시 보관한 파일로 복구가 가능합니다."_s,
    };
    EXPECT_EQ(lines, expected);

    const QStringList captions = {u"서버백업"_s, u"하드백업"_s, u"종료"_s, u"취소"_s};
    int previousX = -1;
    for (int i = 0; i < 4; ++i) {
        // btnResult maps indexes 0 to 3 to the buttons in left-to-right order, all the same size;
        // index 4 gives null.
        QPushButton *b = window.btnResult(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b, window.findChild<QPushButton *>(u"btnResult_"_s + QString::number(i)));
        EXPECT_EQ(b->text(), captions[i]);
        EXPECT_GT(b->x(), previousX) << "left to right";
        EXPECT_EQ(b->size(), window.btnResult(0)->size());
        previousX = b->x();
    }
    EXPECT_EQ(window.btnResult(4), nullptr);
}

TEST(frmMsgBackUpTest, EachWindowAnswersOnce)
{
    for (int button = 0; button < 4; ++button) {
        frmMsgBackUp window;
        // The click on button i ends exec and leaves i as the window's result.
        OnNextModal([&window, button](QWidget *) { QTest::mouseClick(window.btnResult(button), Qt::LeftButton); });
        window.exec();
        EXPECT_EQ(window.result(), button);
        EXPECT_FALSE(window.isVisible());
    }
}
