// A program folder laid out from the shipped files: the databases copied
// where missing, the manual brought up to date on every run, the shop's own
// pictures and data never replaced.

#include "platform/InstalledFiles.h"
#include "records/modSchema.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tools/ProgramFolderSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Shipped files of our own: the real databases, the postal one with an entry
// so that a copy is told from a database made on the spot.
void makeShipped(const QString &shipped)
{
    ASSERT_TRUE(QDir().mkpath(shipped + u"/DBS"_s));
    QString error;
    ASSERT_TRUE(Schema::createReportTemplate(shipped + u"/DBS/dbReport_SRC.db"_s, &error)) << error.toStdString();
    ASSERT_TRUE(Schema::createPostDatabase(shipped + u"/DBS/dbPost.db"_s, &error)) << error.toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"shipped-post"_s);
        db.setDatabaseName(shipped + u"/DBS/dbPost.db"_s);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"INSERT INTO Post VALUES ('135080', '서울', '강남구', '역삼동', '1~100')"_s));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"shipped-post"_s);
    write(shipped + u"/Doc/설명서.htm"_s, "<html>첫 설명서</html>");
    write(shipped + u"/Image/loginbg.jpg"_s, "shipped picture");
}

// The set-up of a folder below dir from shipped files of our own there.
ProgramFolderSetup setupFromShipped(const QTemporaryDir &dir, const QString &folder)
{
    ProgramFolderSetup setup;
    setup.shippedFiles = dir.path() + u"/share/nuribit"_s;
    makeShipped(setup.shippedFiles);
    setup.folder = dir.path() + u'/' + folder;
    return setup;
}

}

TEST(ShippedFiles, FolderIsLaidOutFromThemAndKeptUpToDate)
{
    QTemporaryDir dir;
    ProgramFolderSetup setup = setupFromShipped(dir, u"home/nuribit"_s);
    const QString shipped = setup.shippedFiles;
    QString error;
    ASSERT_TRUE(setup.run(&error)) << error.toStdString();

    const QString folder = setup.folder;
    for (const QString &file :
         {u"DBS/dbReport_SRC.db"_s, u"DBS/dbPost.db"_s, u"Doc/설명서.htm"_s, u"Image/loginbg.jpg"_s}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(contents(folder + u'/' + file), contents(shipped + u'/' + file));
        EXPECT_EQ(QFile::permissions(folder + u'/' + file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                                  | QFile::WriteUser);
    }
    EXPECT_TRUE(setup.createdMainDatabase);
    EXPECT_FALSE(QFile::exists(folder + u"/Doc/설명서.htm.new"_s));

    // A new release ships a new manual; the shop has its own login picture
    // and postal list, and its data.
    const QByteArray shop = contents(folder + u"/DBS/dbMain.db"_s);
    write(shipped + u"/Doc/설명서.htm"_s, "<html>새 설명서</html>");
    write(shipped + u"/Image/loginbg.jpg"_s, "new shipped picture");
    write(folder + u"/Image/loginbg.jpg"_s, "the shop's picture");
    write(folder + u"/DBS/dbPost.db"_s, "the shop's postal list");
    ProgramFolderSetup again;
    again.folder = folder;
    again.shippedFiles = shipped;
    ASSERT_TRUE(again.run(&error)) << error.toStdString();
    EXPECT_FALSE(again.createdMainDatabase);
    EXPECT_EQ(contents(folder + u"/Doc/설명서.htm"_s), QByteArray("<html>새 설명서</html>"));
    EXPECT_EQ(contents(folder + u"/Image/loginbg.jpg"_s), QByteArray("the shop's picture"));
    EXPECT_EQ(contents(folder + u"/DBS/dbPost.db"_s), QByteArray("the shop's postal list"));
    EXPECT_EQ(contents(folder + u"/DBS/dbMain.db"_s), shop);
}

TEST(ShippedFiles, WithoutThemTheDatabasesAreMadeAndNoManualIsInvented)
{
    QTemporaryDir dir;
    ProgramFolderSetup setup;
    setup.folder = dir.path() + u"/nuribit"_s;
    setup.shippedFiles = dir.path() + u"/none"_s;
    QString error;
    ASSERT_TRUE(setup.run(&error)) << error.toStdString();
    EXPECT_TRUE(Schema::reportTemplateIsCurrent(setup.folder + u"/DBS/dbReport_SRC.db"_s));
    EXPECT_TRUE(QFile::exists(setup.folder + u"/DBS/dbPost.db"_s));
    EXPECT_TRUE(QDir(setup.folder + u"/Doc"_s).isEmpty());
}

TEST(ShippedFiles, ACopyThatCannotBeWrittenIsTold)
{
    QTemporaryDir dir;
    ProgramFolderSetup setup = setupFromShipped(dir, u"nuribit"_s);
    // Something that is no file stands where the manual goes.
    const QString manual = setup.folder + u"/Doc/설명서.htm"_s;
    ASSERT_TRUE(QDir().mkpath(manual + u"/내용"_s));
    QString error;
    EXPECT_FALSE(setup.run(&error));
    EXPECT_EQ(error, u"설치된 파일을 복사할 수 없습니다: "_s + manual);
    EXPECT_TRUE(QFileInfo(manual + u"/내용"_s).isDir());
    EXPECT_FALSE(QFile::exists(manual + u".new"_s));
}

// The build stages the shipped files beside its programs, as the package
// installs them; the set-up tool lays the manual into a new folder and into
// one made before there was a manual.
TEST(ShippedFiles, TheBuiltSetUpToolLaysOutTheBuildsManual)
{
    const QString setupTool = BuiltProgram(u"nuribit-setup"_s);
    ASSERT_FALSE(setupTool.isEmpty());
    const QString staged = ShippedFilesFolderOf(QFileInfo(setupTool).absolutePath());
    ASSERT_FALSE(staged.isEmpty());
    const QByteArray manual = contents(staged + u"/Doc/설명서.htm"_s);
    ASSERT_TRUE(manual.contains("누리빗 사용 설명서"));
    EXPECT_EQ(contents(staged + u"/DBS/dbReport_SRC.db"_s).left(15), QByteArray("SQLite format 3"));

    QTemporaryDir dir;
    const QString folder = dir.path() + u"/prog"_s;
    ProgramFolderSetup older;   // as made before any manual shipped
    older.folder = folder;
    older.shippedFiles.clear();
    ASSERT_TRUE(older.run());
    ASSERT_FALSE(QFile::exists(folder + u"/Doc/설명서.htm"_s));

    QProcess tool;
    tool.start(setupTool, {folder});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(contents(folder + u"/Doc/설명서.htm"_s), manual);
}
