// Laying out a program folder, by the setup code and by the setup tool.

#include "platform/InstallSettings.h"
#include "platform/PasswordRecord.h"
#include "records/AdoConnection.h"
#include "records/modSchema.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tests/testkit/ProgramFixture.h"
#include "tools/ProgramFolderSetup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A file is owner-only when its permissions ANDed with this mask, which holds every group and
// other bit, come out empty. For example, 0600 gives no bits, while 0644 leaves ReadGroup and
// ReadOther.
QFile::Permissions ownerOnlyMask()
{
    return QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
           | QFile::ExeOther;
}

}

TEST(ProgramFolderSetupTest, LaysOutEverythingOwnerOnly)
{
    QTemporaryDir dir;
    ProgramFolderSetup setup;
    // The target folder does not exist yet and its name has a space and non-ASCII letters, so run
    // must create it and cope with such a path.
    setup.folder = dir.path() + u"/새 폴더"_s;
    QString error;
    // On failure, run fills error, and streaming it makes the reason appear in the test output.
    ASSERT_TRUE(setup.run(&error)) << error.toStdString();
    EXPECT_TRUE(setup.createdMainDatabase);

    for (const QString &sub : {u"RPT"_s, u"DBS"_s, u"FormIni"_s, u"ExpExcel"_s, u"Image"_s, u"Doc"_s})
        EXPECT_TRUE(QFileInfo(setup.folder + u'/' + sub).isDir()) << sub.toStdString();
    for (const QString &file : {u"DBS/dbMain.db"_s, u"DBS/dbReport_SRC.db"_s, u"DBS/dbPost.db"_s, u"install.ini"_s}) {
        const QString path = setup.folder + u'/' + file;
        ASSERT_TRUE(QFile::exists(path)) << file.toStdString();
        // Each of the three databases and install.ini must carry no group or other permission bit.
        EXPECT_EQ(QFile::permissions(path) & ownerOnlyMask(), QFile::Permissions()) << file.toStdString();
    }

    // The generated password is in install.ini, only a record of it in the
    // database, and it opens the database.
    QSettings ini(setup.folder + u"/install.ini"_s, QSettings::IniFormat);
    // No dataBasePassword was set, so setup generates one and writes it to the ini; the test
    // requires at least 16 characters.
    const QString password = ini.value(u"Install/DataBasePassword"_s).toString();
    EXPECT_GE(password.size(), 16);
    EXPECT_FALSE(ini.value(u"Install/DataAccessDownloadPage"_s).toString().isEmpty());
    QFile raw(setup.folder + u"/DBS/dbMain.db"_s);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The database file's raw bytes must not hold the password's UTF-8 bytes anywhere, so only
    // something derived from it can be stored.
    EXPECT_FALSE(raw.readAll().contains(password.toUtf8())) << "the password is never stored in the clear";

    QSqlDatabase cn = NewConnection(u"setup-check"_s);
    // Any message box raised while opening counts as a test failure and is answered vbNo, so a
    // prompt cannot stall the test.
    SetMsgBoxResponder([](const MsgBoxCall &c) {
        ADD_FAILURE() << c.text.toStdString();
        return int(vbNo);
    });
    EXPECT_TRUE(OpenAdoConnection(cn, setup.folder + u"/DBS/dbMain.db"_s, password));
    CloseAdoObject(cn);
    // The responder is cleared so it does not carry over into later tests.
    SetMsgBoxResponder({});
}

TEST(ProgramFolderSetupTest, NeverOverwritesAnExistingDatabase)
{
    QTemporaryDir dir;
    ProgramFolderSetup setup;
    setup.folder = dir.path();
    // A fixed password lets the second run be checked for keeping it.
    setup.dataBasePassword = u"첫 암호"_s;
    ASSERT_TRUE(setup.run());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"direct"_s);
        db.setDatabaseName(dir.path() + u"/DBS/dbMain.db"_s);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(u"INSERT INTO 고객 (고객명) VALUES ('남아야 할 고객')"_s));
    }
    QSqlDatabase::removeDatabase(u"direct"_s);
    // Deleting the template checks that a second run recreates a missing file while leaving the
    // main database alone.
    ASSERT_TRUE(QFile::remove(dir.path() + u"/DBS/dbReport_SRC.db"_s));

    ProgramFolderSetup again;
    again.folder = dir.path();
    // The second run offers a different password, but the ini must still hold the first one, which
    // matches the existing main database.
    again.dataBasePassword = u"다른 암호"_s;
    ASSERT_TRUE(again.run());
    EXPECT_FALSE(again.createdMainDatabase);
    EXPECT_TRUE(QFile::exists(dir.path() + u"/DBS/dbReport_SRC.db"_s)) << "a missing template is made again";
    QSettings ini(dir.path() + u"/install.ini"_s, QSettings::IniFormat);
    EXPECT_EQ(ini.value(u"Install/DataBasePassword"_s).toString(), u"첫 암호"_s);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"direct"_s);
        db.setDatabaseName(dir.path() + u"/DBS/dbMain.db"_s);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM 고객"_s) && q.next());
        // A count of exactly 1 means the row inserted after the first run survived and the second
        // run added nothing.
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(u"direct"_s);
}

TEST(ProgramFolderSetupTest, RemakesATemplateWhoseStockTablesAreOld)
{
    QTemporaryDir dir;
    ProgramFolderSetup setup;
    setup.folder = dir.path();
    ASSERT_TRUE(setup.run());
    const QString reportTemplate = dir.path() + u"/DBS/dbReport_SRC.db"_s;
    // Each call opens the template on its own short-lived connection and returns its column names
    // in table order.
    const auto columnsOf = [&reportTemplate](const QString &table) {
        QStringList columns;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"template"_s);
            db.setDatabaseName(reportTemplate);
            EXPECT_TRUE(db.open());
            const QSqlRecord record = db.record(table);
            for (int i = 0; i < record.count(); ++i)
                columns << record.fieldName(i);
        }
        QSqlDatabase::removeDatabase(u"template"_s);
        return columns;
    };
    // These column lists, taken from a freshly made template, are the shape every remade table
    // must match.
    const QStringList ledgerColumns = columnsOf(u"상품수불현황"_s);
    const QStringList stockColumns = columnsOf(u"기간재고현황"_s);
    ASSERT_TRUE(ledgerColumns.contains(u"정렬"_s));

    // Templates of older setups: the ledger table without its ordering
    // key, one without the stock-by-period table, one with neither.
    const QStringList olderForms[] = {
        {u"DROP TABLE 상품수불현황"_s,
         u"CREATE TABLE 상품수불현황 (상품코드 INTEGER, 상품명 TEXT, 일자 TEXT, 거래처명 TEXT, 입고수량 REAL, "
         u"매입단가 REAL, 출고수량 REAL, 매출단가 REAL, 현재고 REAL, 순번 INTEGER PRIMARY KEY AUTOINCREMENT)"_s},
        {u"DROP TABLE 기간재고현황"_s},
        {u"DROP TABLE 상품수불현황"_s, u"DROP TABLE 기간재고현황"_s},
    };
    // Each older form is applied to the template the previous iteration remade, so every case
    // starts from a current template.
    for (const QStringList &older : olderForms) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"older"_s);
            db.setDatabaseName(reportTemplate);
            ASSERT_TRUE(db.open());
            for (const QString &sql : older)
                ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(u"older"_s);
        // This checks that the damage is detectable before run is asked to repair it.
        ASSERT_FALSE(Schema::reportTemplateIsCurrent(reportTemplate)) << older.join(u"; "_s).toStdString();

        ProgramFolderSetup again;
        again.folder = dir.path();
        ASSERT_TRUE(again.run());
        EXPECT_TRUE(Schema::reportTemplateIsCurrent(reportTemplate)) << older.join(u"; "_s).toStdString();
        // The lists are compared whole, so column order must also match.
        EXPECT_EQ(columnsOf(u"상품수불현황"_s), ledgerColumns);
        EXPECT_EQ(columnsOf(u"기간재고현황"_s), stockColumns);
    }
}

TEST(ProgramFolderSetupTest, PasswordRecordsVerifyOnlyTheirPassword)
{
    // The quote and semicolon check that characters special to SQL or INI text survive in the
    // record.
    const QString record = PasswordRecord::make(u"비밀'번호;"_s, 1000);
    EXPECT_TRUE(PasswordRecord::isRecord(record));
    EXPECT_FALSE(record.contains(u"비밀"_s));
    EXPECT_TRUE(PasswordRecord::verify(u"비밀'번호;"_s, record));
    // Dropping only the trailing semicolon must fail, as must an empty password or text that is
    // not a record.
    EXPECT_FALSE(PasswordRecord::verify(u"비밀'번호"_s, record));
    EXPECT_FALSE(PasswordRecord::verify(QString(), record));
    EXPECT_FALSE(PasswordRecord::verify(u"x"_s, u"plain text"_s));
    // Two records of the same password differ, so each make draws its own salt.
    EXPECT_NE(PasswordRecord::make(u"같은"_s, 1000), PasswordRecord::make(u"같은"_s, 1000)) << "salted";
}

TEST(ProgramFolderSetupTest, ToolMakesAFolderAndReportsUsage)
{
    // An empty path means the built tool could not be found.
    const QString setupTool = BuiltProgram(u"nuribit-setup"_s);
    ASSERT_FALSE(setupTool.isEmpty());
    QTemporaryDir dir;
    const QString target = dir.path() + u"/prog"_s;
    QProcess tool;
    tool.start(setupTool, {target});
    // The wait is capped at 60000 ms so a hung tool fails the test instead of blocking it.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(target + u"/DBS/dbMain.db"_s));

    // An unknown option must end with exit code 2. Code 0 is success, and the postal-list test
    // uses 1 for refused input.
    tool.start(setupTool, {u"-x"_s});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 2);
}

// Every option of nuribit-setup that the manual uses, and that the README
// shows in a command of the tool, is one that --help prints and the manual
// page describes.
TEST(ProgramFolderSetupTest, HelpAndTheManualPageListEveryOptionTheManualUses)
{
    // Paths are relative to NB_SOURCE_ROOT; a file that cannot be opened is reported and yields
    // empty text.
    const auto read = [](const QString &relative) {
        QFile f(QStringLiteral(NB_SOURCE_ROOT) + u'/' + relative);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    // The pattern needs at least two letters after the dashes and must end on a letter. In
    // "--server=host" it takes "--server"; "--x" and "--" do not match.
    static const QRegularExpression option(u"--[a-z][a-z-]*[a-z]"_s);
    QSet<QString> used;
    const auto collect = [&](const QString &text) {
        for (const QRegularExpressionMatch &m : option.globalMatch(text))
            used.insert(m.captured());
    };
    // The manual names no other program's options.
    collect(read(u"shipped/Doc/설명서.htm"_s));
    // The README's commands of the tool, continued lines included.
    const QString readme = read(u"README.md"_s).replace(u"\\\n"_s, u" "_s);
    // Only the text from "nuribit-setup " onward is scanned, so options of other commands earlier
    // on the same line are ignored.
    for (const QString &line : readme.split(u'\n')) {
        const qsizetype at = line.indexOf(u"nuribit-setup "_s);
        if (at >= 0)
            collect(line.mid(at));
    }
    // These must be found, or an empty set would let the checks below pass without testing
    // anything.
    for (const char *named : {"--client", "--terminal", "--move-shop", "--make-server", "--network", "--server",
                              "--password-stdin"})
        EXPECT_TRUE(used.contains(QString::fromLatin1(named))) << named;

    QProcess tool;
    tool.start(BuiltProgram(u"nuribit-setup"_s), {u"--help"_s});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QString help = QString::fromUtf8(tool.readAllStandardOutput());
    // Backslashes are stripped because roff escapes hyphens as \- in option names.
    const QString manPage = read(u"packaging/nuribit-setup.1"_s).remove(u'\\');
    for (const QString &name : used) {
        // The name must be followed by a space, newline or ] so that, for example, "--network"
        // alone in the help does not satisfy "--net".
        EXPECT_TRUE(help.contains(name + u' ') || help.contains(name + u'\n') || help.contains(name + u']'))
            << name.toStdString() << "\n" << help.toStdString();
        EXPECT_TRUE(manPage.contains(name)) << name.toStdString();
    }

    // A wrong call prints the same help as its usage.
    tool.start(BuiltProgram(u"nuribit-setup"_s), {u"--client"_s, u"--network"_s, u"10.0.0.0/8"_s});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 2);
    // The rejected combination must exit 2 and print to stderr exactly the text --help prints to
    // stdout.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardError()), help);
}

TEST(ProgramFolderSetupTest, ToolLoadsAPostalListOrRefusesItWithTheLine)
{
    const QString setupTool = BuiltProgram(u"nuribit-setup"_s);
    ASSERT_FALSE(setupTool.isEmpty());
    QTemporaryDir dir;
    const QString target = dir.path() + u"/prog"_s;
    const auto writeList = [&dir](const QString &name, const QByteArray &text) {
        QFile f(dir.path() + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // This returns the row count of Post in the target's postal database, or -1 if it cannot be
    // opened or queried. The query, connection and handle are all released before removeDatabase.
    const auto entries = [&target]() {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"postcount"_s);
        db.setDatabaseName(target + u"/DBS/dbPost.db"_s);
        int n = -1;
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(u"SELECT COUNT(*) FROM Post"_s) && q.next())
                n = q.value(0).toInt();
            q.finish();
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"postcount"_s);
        return n;
    };

    QProcess tool;
    // Two tab-separated lines, the second with an empty last field, are both accepted, giving 2
    // entries.
    tool.start(setupTool,
               {u"--post-list"_s, writeList(u"good.txt"_s, u"135080\t서울\t강남구\t역삼동\t1~100\n612020\t부산\t해운대구\t우동\t\n"_s.toUtf8()),
                target});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(entries(), 2);

    tool.start(setupTool,
               {u"--post-list"_s, writeList(u"bad.txt"_s, "100011\tA\tB\tC\tD\n100012\tA\tB\n"), target});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardError()).contains(u"2번째 줄"_s));
    EXPECT_EQ(entries(), 2) << "a refused list changes nothing";
}
