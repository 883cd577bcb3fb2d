// The real launcher: a program started detached runs in the working folder it
// was given; a document is opened when the desktop's opener says it is.

#include "platform/Shell.h"
#include "tests/testkit/OutsidePrograms.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Shell, AProgramStartsInTheWorkingFolderItIsGiven)
{
    const QString touch = QStandardPaths::findExecutable(u"touch"_s);
    ASSERT_FALSE(touch.isEmpty()) << "touch (coreutils) is needed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A relative name lands in the working folder of the started program.
    const QString mark = u"started-here"_s;
    ASSERT_TRUE(StartProgram(touch, {mark}, folder.path()));
    QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(folder.filePath(mark)) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(mark)));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(mark)));
}

// The desktop's opener answers whether some program took the address; a
// file is handed over by its path. An opener still at work when the wait is
// over is a viewer showing the file (a bare desktop's opener runs it itself).
TEST(Shell, AFileIsOpenedOnlyWhenTheDesktopsOpenerSaysSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(u"설명서.htm"_s);
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    const struct {
        int exitStatus;
        int staySeconds;
        bool opened;
    } cases[] = {
        {0, 0, true},
        {3, 0, false},   // no program takes the file
        {4, 0, false},   // the program failed
        {1, 0, false},   // a wrong call
        {0, 5, true},    // still showing it when the wait is over
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "exit " << c.exitStatus << ", stays " << c.staySeconds << " s");
        StubDesktopOpener opener(c.exitStatus, c.staySeconds);
        EXPECT_EQ(ShellOpen(file), c.opened);
        EXPECT_EQ(opener.addresses(), QStringList{file});
    }
}
