// The real launcher: a program started detached runs in the working folder it
// was given.

#include "platform/Shell.h"

#include <QDeadlineTimer>
#include <QDir>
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
