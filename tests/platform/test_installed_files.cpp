// Where the programs find each other and their shipped files: from their own
// place, in a build folder and in an installed prefix alike.

#include "platform/InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(InstalledFiles, ShippedFilesAreFoundFromTheProgramsFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const struct {
        const char *name;
        QStringList folders;   // made below root
        QString programs;      // the programs' folder, below root
        QString expected;      // below root; empty: none
        QString plainFile = {}; // a file, not a folder, made below root
    } cases[] = {
        {"installed prefix", {u"usr/lib/nuribit"_s, u"usr/share/nuribit/Doc"_s}, u"usr/lib/nuribit"_s,
         u"usr/share/nuribit"_s},
        {"build folder", {u"build/share/nuribit/DBS"_s}, u"build"_s, u"build/share/nuribit"_s},
        {"staged files beside the programs come first",
         {u"p/lib/nuribit/share/nuribit"_s, u"p/share/nuribit"_s}, u"p/lib/nuribit"_s,
         u"p/lib/nuribit/share/nuribit"_s},
        {"programs without shipped files", {u"bare/lib/nuribit"_s}, u"bare/lib/nuribit"_s, QString()},
        {"a file of that name is no folder", {u"f/lib/nuribit"_s, u"f/share"_s}, u"f/lib/nuribit"_s, QString(),
         u"f/share/nuribit"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &folder : c.folders)
            ASSERT_TRUE(QDir().mkpath(root + u'/' + folder));
        if (!c.plainFile.isEmpty()) {
            QFile plain(root + u'/' + c.plainFile);
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        }
        const QString found = ShippedFilesFolderOf(root + u'/' + c.programs);
        EXPECT_EQ(found, c.expected.isEmpty() ? QString() : QDir::cleanPath(root + u'/' + c.expected));
    }
    EXPECT_TRUE(ShippedFilesFolderOf(QString()).isEmpty());
}

TEST(InstalledFiles, CompanionProgramsLieBesideTheRunningOne)
{
    // The test program itself is a program beside the running one.
    const QFileInfo self(QCoreApplication::applicationFilePath());
    EXPECT_EQ(CompanionProgram(self.fileName()), self.absoluteFilePath());
    EXPECT_TRUE(CompanionProgram(u"없는 프로그램"_s).isEmpty());
    // A folder of that name is no program.
    EXPECT_TRUE(CompanionProgram(u"."_s).isEmpty());
}
