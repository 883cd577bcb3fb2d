// The first start from the desktop's menu: a user without a program folder
// gets one laid out by the set-up code; a folder already there is left as it
// is.

#include "app/FirstStart.h"
#include "platform/ProgramFolder.h"
#include "tests/testkit/MsgResponder.h"
#include "tests/testkit/NoPermissionOverride.h"
#include "tests/testkit/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Empty bytes when the file cannot be opened, so a missing file never equals the content written
// before.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

TEST(FirstStart, AUserWithoutAFolderGetsOneLaidOut)
{
    // A missing folder and an empty folder must both be laid out the same way, with no box shown.
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists ? "empty folder" : "no folder");
        TempProgramFolder home(false);   // NURIBIT_HOME, the settings
        const QString folder = home.path() + u"/nuribit"_s;
        if (folderExists) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        // Points the program folder at a path under the temporary home, so the set-up lays it out
        // there.
        qputenv("NURIBIT_HOME", folder.toUtf8());
        MsgResponder msg;
        EXPECT_TRUE(PrepareProgramFolderOnFirstStart());
        EXPECT_TRUE(msg.boxes().isEmpty());
        for (const QString &file : {u"install.ini"_s, u"DBS/dbMain.db"_s, u"DBS/dbReport_SRC.db"_s, u"DBS/dbPost.db"_s})
            EXPECT_TRUE(QFile::exists(ProgramPath(file))) << file.toStdString();
        for (const QString &sub : {u"RPT"_s, u"FormIni"_s, u"ExpExcel"_s, u"Image"_s, u"Doc"_s})
            EXPECT_TRUE(QFileInfo(ProgramPath(sub)).isDir()) << sub.toStdString();
        // The laid-out folder must not be readable by its group or by others.
        EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
}

TEST(FirstStart, AFolderAlreadyThereIsLeftAsItIs)
{
    const struct {
        const char *name;
        QStringList keep;   // what the folder holds before
    } cases[] = {
        {"a laid-out folder", {u"install.ini"_s, u"DBS/dbMain.db"_s, u"DBS/dbReport_SRC.db"_s, u"DBS/dbPost.db"_s}},
        // The start tells what is missing; nothing is made in its place.
        {"settings without a database", {u"install.ini"_s}},
        {"a database without settings", {u"DBS/dbMain.db"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder home(false);
        QHash<QString, QByteArray> before;
        for (const QString &file : c.keep) {
            // Parent folders such as DBS are made first, so that the file can be written.
            QDir().mkpath(QFileInfo(home.file(file)).absolutePath());
            QFile f(home.file(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file.toUtf8() + " of the shop");
            before.insert(file, file.toUtf8() + " of the shop");
        }
        MsgResponder msg;
        EXPECT_TRUE(PrepareProgramFolderOnFirstStart());
        for (const QString &file : c.keep)
            EXPECT_EQ(contents(home.file(file)), before.value(file)) << file.toStdString();
        for (const QString &file : {u"install.ini"_s, u"DBS/dbMain.db"_s, u"RPT"_s, u"Doc"_s}) {
            // Whatever from this list the case did not hold must still be absent: for "settings
            // without a database", DBS/dbMain.db, RPT and Doc are not made.
            if (!c.keep.contains(file)) {
                EXPECT_FALSE(QFile::exists(home.file(file))) << file.toStdString();
            }
        }
    }
}

TEST(FirstStart, AFolderThatCannotBeMadeIsToldAndTheStartEnds)
{
    TempProgramFolder home(false);
    const QString parent = home.path() + u"/잠긴 곳"_s;
    ASSERT_TRUE(QDir().mkpath(parent));
    // The owner may read and enter the parent but not write in it, so the program folder cannot be
    // made inside it.
    ASSERT_TRUE(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner));
    const QString folder = parent + u"/nuribit"_s;
    qputenv("NURIBIT_HOME", folder.toUtf8());
    MsgResponder msg;
    msg.expect(u"MsgWarn"_s, u"프로그램 폴더를 만들 수 없어 프로그램을 시작할 수 없습니다."_s);
    bool started = true;
    {
        // The permission bits bind only while this override is taken away, as they would for a
        // superuser run.
        NoPermissionOverride asUser;
        ASSERT_TRUE(asUser.ok());
        started = PrepareProgramFolderOnFirstStart();
    }
    // Write permission is given back before the checks, so the temporary home can still be removed
    // if one of them fails.
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(started);
    ASSERT_EQ(msg.boxes().size(), 1);
    // The box text is the message's first line, then the folder that could not be made.
    EXPECT_EQ(msg.boxes()[0].text, u"프로그램 폴더를 만들 수 없어 프로그램을 시작할 수 없습니다.\r\n"_s
                                       u"폴더를 만들 수 없습니다: "_s + folder);
    // The failed start leaves no partial folder behind.
    EXPECT_FALSE(QFile::exists(folder));
}
