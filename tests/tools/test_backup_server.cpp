// The backup program on the server workstation of a network installation:
// the shop's database on the server dumped into the backup file and put
// back from it (on the test run's private cluster), the checks that refuse
// a bad backup before the shop's data is touched, a restore that fails half
// way leaving the data as it was, and the client programs started without
// the role's password anywhere in their arguments or environment.

#include "platform/InstallSettings.h"
#include "platform/Registry.h"
#include "engine/DbEngine.h"
#include "records/ServerPlace.h"
#include "records/Money.h"
#include "records/AdoConnection.h"
#include "records/modSchema.h"
#include "tests/testkit/FileBytes.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ServerTestCluster.h"
#include "tests/tools/BackupToolFixture.h"
#include "tools/ServerSetup.h"
#include "tools/backup/BackupArchive.h"
#include "tools/backup/BackupLocations.h"
#include "tools/backup/BackupTool.h"
#include "tools/backup/PgClient.h"
#include "tools/backup/ServerDump.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Every refusal and every failed restore must end its message with this sentence; expectRefused
// and the half-way failure test check the last box for it.
const QString kUnchanged = u"현재 데이터는 바뀌지 않았습니다."_s;



// The cluster's superuser password, from its owner-only password file.
bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    // With values, the statement is prepared and each value bound by position in list order. Any
    // failure is reported as a non-fatal test failure naming the statement and the driver's text,
    // and the false return lets callers wrap the call in ASSERT_TRUE.
    QSqlQuery q(db);
    // Definitions cannot be prepared on the server: they run as they stand.
    if (params.isEmpty()) {
        if (!q.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return false;
        }
        return true;
    }
    if (!q.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return false;
    }
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return false;
    }
    return true;
}

// Every row of every table of the program, in key order, as text: two
// databases hold the same data exactly when their contents are equal.
QStringList contents(const QSqlDatabase &db)
{
    QStringList out;
    // Tables are taken from the current schema version's list, so the comparison covers exactly
    // the program's tables and ignores anything else in the database.
    for (const QString &table : Schema::mainTablesAt(kCurrentSchemaVersion)) {
        const QStringList columns = DbEngine::columnNames(db, table);
        QStringList order;
        // Ordering by every column position, for three columns "ORDER BY 1, 2, 3", makes the row
        // order independent of how the server happens to store rows after a restore.
        for (int i = 1; i <= columns.size(); ++i)
            order << QString::number(i);
        QSqlQuery q(db);
        if (!q.exec(u"SELECT * FROM "_s + table + u" ORDER BY "_s + order.join(u", "_s))) {
            ADD_FAILURE() << table.toStdString() << ": " << q.lastError().text().toStdString();
            // A table whose query fails is reported and skipped, so the remaining tables are still
            // compared.
            continue;
        }
        int rows = 0;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? u"<null>"_s : q.value(i).toString());
            out << table + u": "_s + values.join(u'|');
            ++rows;
        }
        // The count line records an empty table too, so a table that loses all its rows still
        // changes the result.
        out << table + u" rows "_s + QString::number(rows);
    }
    return out;
}

// The running totals, for the messages of a failed comparison.
QString totals(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Five scalar subqueries give one row: customer count, summed balance, summed points, summed
    // stock and sale count. If the query fails, the error text is returned in their place so a
    // failed comparison still prints something.
    if (!q.exec(u"SELECT (SELECT COUNT(*) FROM 고객), (SELECT SUM(현재미수금) FROM 고객), "_s
                u"(SELECT SUM(현재포인트) FROM 고객), (SELECT SUM(현재재고) FROM 상품), (SELECT COUNT(*) FROM 매출)"_s)
        || !q.next())
        return q.lastError().text();
    QStringList v;
    for (int i = 0; i < 5; ++i)
        v << q.value(i).toString();
    return v.join(u' ');
}

}

// ---- the client programs' command lines ----------------------------------------

TEST(PgClient, ThePasswordIsInNoArgumentAndOnlyThePasswordFileInTheEnvironment)
{
    QTemporaryDir work;
    const QString passFile = work.filePath(u"server.pgpass"_s);
    const QString password = u"가게암호-xyz-9"_s;
    // A password file line with wildcard host, port, database and user fields, so it matches any
    // connection made with it.
    ASSERT_TRUE(writeBytes(passFile, (u"*:*:*:*:"_s + password + u'\n').toUtf8()));
    // Values that would end a quoted value or start another setting.
    const DbEngine::ServerAddress a{u"db.example"_s, 5433, u"shop' host=evil \\x"_s, u"nuri bit"_s, passFile};

    // Each value is put in single quotes with its quotes and backslashes escaped by a backslash,
    // so "host=evil" stays inside the database name; the time-out, SSL mode and channel binding
    // settings follow the quoted address.
    const QString expected = u"host='db.example' port='5433' dbname='shop\\' host=evil \\\\x' connect_timeout=10 "_s
                             u"sslmode=require channel_binding=require user='nuri bit'"_s;
    EXPECT_EQ(PgClient::connectionString(a), expected);
    // A second argument appends an application name after the same settings.
    EXPECT_EQ(PgClient::connectionString(a, u"nuribit-restore-1"_s),
              expected + u" application_name='nuribit-restore-1'"_s);

    // The third argument becomes the lock wait time-out, and the whole quoted address travels as
    // the single --dbname argument.
    const QStringList dump = PgClient::dumpArguments(a, u"/tmp/x.dump"_s, 250);
    EXPECT_EQ(dump, (QStringList{u"--format=custom"_s, u"--compress=0"_s, u"--no-password"_s,
                                 u"--lock-wait-timeout=250"_s, u"--file=/tmp/x.dump"_s, u"--dbname="_s + expected}));
    const QStringList restore = PgClient::restoreArguments(a, u"-x.dump"_s, u"nuribit-restore-1"_s);
    // The restore runs in one transaction, stops at the first error and drops objects before
    // making them again, without restoring ownership or grants.
    EXPECT_EQ(restore.mid(0, 7), (QStringList{u"--single-transaction"_s, u"--exit-on-error"_s, u"--clean"_s,
                                              u"--if-exists"_s, u"--no-owner"_s, u"--no-privileges"_s,
                                              u"--no-password"_s}));
    // A file name is never read as an option.
    EXPECT_EQ(restore.mid(restore.size() - 2), (QStringList{u"--"_s, u"-x.dump"_s}));
    // Every argument of all four builders is scanned, including the list and table-data ones, and
    // none may carry the password or a password setting.
    for (const QString &arg : dump + restore + PgClient::listArguments(u"f"_s)
                                  + PgClient::tableDataArguments(u"f"_s, u"환경설정"_s)) {
        EXPECT_FALSE(arg.contains(password)) << arg.toStdString();
        EXPECT_FALSE(arg.contains(u"password="_s)) << arg.toStdString();
    }

    // Whatever the caller's environment says about PostgreSQL is dropped.
    qputenv("PGPASSWORD", password.toUtf8());
    qputenv("PGHOST", "elsewhere.example");
    qputenv("PGOPTIONS", "-c default_transaction_read_only=on");
    // The environment is built while the planted variables are set; they are removed right after
    // so no later test inherits them.
    const QProcessEnvironment env = PgClient::environment(a);
    qunsetenv("PGPASSWORD");
    qunsetenv("PGHOST");
    qunsetenv("PGOPTIONS");
    QStringList pg;
    // Only PG-prefixed entries are collected: the caller's other variables may stay, but the
    // single PostgreSQL one must be the password file.
    for (const QString &key : env.keys()) {
        if (key.startsWith(u"PG"_s))
            pg << key + u'=' + env.value(key);
    }
    EXPECT_EQ(pg, QStringList{u"PGPASSFILE="_s + passFile});
    for (const QString &entry : env.toStringList())
        EXPECT_FALSE(entry.contains(password)) << entry.toStdString();

    // Without a file named, libpq's own default serves.
    DbEngine::ServerAddress noFile = a;
    noFile.passwordFile.clear();
    EXPECT_FALSE(PgClient::environment(noFile).contains(u"PGPASSFILE"_s));
}

// Builds fake version folders under a temporary root to check the search order, then checks the
// default search list on the test machine.
TEST(PgClient, ProgramsAreFoundInTheVersionFoldersNewestFirstThenOnThePath)
{
    QTemporaryDir root;
    // Three version folders hold an executable pg_dump; 9.6 exists but is not in the search list,
    // so only listed folders count.
    for (const QString &v : {u"9.6"_s, u"15"_s, u"13"_s}) {
        ASSERT_TRUE(QDir().mkpath(root.filePath(v + u"/bin"_s)));
        const QString tool = root.filePath(v + u"/bin/pg_dump"_s);
        ASSERT_TRUE(writeBytes(tool, "#!/bin/sh\n"));
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    }
    // Not executable: not a program.
    ASSERT_TRUE(QDir().mkpath(root.filePath(u"16/bin"_s)));
    ASSERT_TRUE(writeBytes(root.filePath(u"16/bin/pg_dump"_s), "#!/bin/sh\n"));
    QFile::setPermissions(root.filePath(u"16/bin/pg_dump"_s), QFile::ReadOwner);
    const QStringList folders = {root.filePath(u"16/bin"_s), root.filePath(u"15/bin"_s), root.filePath(u"13/bin"_s)};
    // The list is searched in the given order: 16 comes first but its file lacks the execute bit,
    // so 15 wins over 13.
    EXPECT_EQ(PgClient::locate(u"pg_dump"_s, folders), root.filePath(u"15/bin/pg_dump"_s));
    // A program found in no listed folder gives an empty path.
    EXPECT_EQ(PgClient::locate(u"pg_restore"_s, folders), QString());

    // The defaults start with the installed server version folders and end with every PATH entry
    // in PATH's own order.
    const QStringList defaults = PgClient::defaultSearchFolders();
    const QStringList installed = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(installed.isEmpty()) << "scripts/install-deps installs postgresql-client-15";
    EXPECT_TRUE(defaults.first().startsWith(u"/usr/lib/postgresql/"_s)) << defaults.first().toStdString();
    const QStringList path = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    EXPECT_EQ(defaults.mid(defaults.size() - path.size()), path);
    EXPECT_TRUE(PgClient::missingText(u"pg_dump"_s).contains(u"postgresql-client-15"_s));
}

// Checks the two text readers the restore uses on a dump: the table list and a value read from the
// copy text of 환경설정.
TEST(ServerDumpText, TablesOfTheContentsAndAnOptionOfTheCopyText)
{
    const QByteArray list = "; Archive created at 2026-03-15 10:30:00\n"
                            ";     dbname: nuribit\n"
                            "215; 1259 16390 TABLE public 고객 nuribit\n"
                            "216; 1259 16391 SEQUENCE public 고객_고객코드_seq nuribit\n"
                            "217; 1259 16400 TABLE public 환경설정 nuribit\n"
                            "218; 1259 16401 TABLE other 매출 nuribit\n"
                            ";219; 1259 16402 TABLE public 매입 nuribit\n"
                            "3401; 0 16390 TABLE DATA public 고객 nuribit\n"
                            "3402; 0 16400 TABLE DATA public 환경설정 nuribit\n"
                            "3500; 2606 16500 CONSTRAINT public 고객 고객_pkey nuribit\n";
    QStringList defined;
    QStringList withRows;
    // Only TABLE entries of the public schema are defined tables, and TABLE DATA entries mark
    // tables with rows; the sequence, the constraint, the table in schema other and the line
    // commented out with a leading semicolon are all left out.
    ServerDump::tablesOfList(list, &defined, &withRows);
    EXPECT_EQ(defined, (QStringList{u"고객"_s, u"환경설정"_s}));
    EXPECT_EQ(withRows, (QStringList{u"고객"_s, u"환경설정"_s}));

    const QByteArray copy = "SET client_encoding = 'UTF8';\n"
                            "COPY public.\"환경설정\" (\"설정값\", \"구분\") FROM stdin;\n"
                            "탭\\t있음\t메모\n"
                            "\\N\t빈값\n"
                            "3\tDBVer\n"
                            "\\.\n"
                            "4\tDBVer\n";
    bool found = false;
    // The COPY header names the columns, here with the value column first, so the row whose key
    // column is DBVer gives 3; the row after the \. end marker is not taken, so 4 is not returned.
    EXPECT_EQ(ServerDump::optionOfCopy(copy, u"DBVer"_s, &found), u"3"_s);
    EXPECT_TRUE(found);
    // Copy-text escapes are decoded: \t becomes a real tab.
    EXPECT_EQ(ServerDump::optionOfCopy(copy, u"메모"_s, &found), u"탭\t있음"_s);
    EXPECT_TRUE(found);
    // \N is a null: the text is empty but found is still set, unlike a key with no row at all.
    EXPECT_EQ(ServerDump::optionOfCopy(copy, u"빈값"_s, &found), QString());
    EXPECT_TRUE(found);
    EXPECT_EQ(ServerDump::optionOfCopy(copy, u"없음"_s, &found), QString());
    EXPECT_FALSE(found);
    // Rows of a COPY into another table are not searched, even when its column names match.
    EXPECT_EQ(ServerDump::optionOfCopy("COPY public.\"고객\" (\"구분\", \"설정값\") FROM stdin;\nDBVer\t3\n\\.\n",
                                       u"DBVer"_s, &found),
              QString());
    EXPECT_FALSE(found) << "rows of another table";
}

// ---- on the server ------------------------------------------------------------

class ServerBackup : public BackupToolFixture
{
protected:
    void SetUp() override
    {
        BackupToolFixture::SetUp();
        // Both the engine and the installation's server settings must point at the test cluster
        // before any data is written.
        ASSERT_TRUE(ServerTestCluster::engineIsServer()) << "runs only with the main database on the server";
        ASSERT_TRUE(InstalledServer().isSet());
        // Not named "other…": the fixture's closing of the databases leaves it.
        db = otherWorkstation(kView);
        ASSERT_TRUE(db.isOpen());
        // The shop is filled through this second connection, so the data sits on the server the
        // tool dumps.
        fillShop();
    }
    void TearDown() override
    {
        db.close();
        // The handle is reset first because Qt's removeDatabase warns while a QSqlDatabase copy of
        // that connection is still alive.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kView);
        ProgramTest::TearDown();
    }

    static inline const QString kView = u"server-view"_s;


    // A small shop: a product with stock, customers with balances and
    // points that their sales and receipts make, a Hangul name with a quote.
    void fillShop()
    {
        // Stock starts at 10 and stands at 7.
        ASSERT_TRUE(exec(db, u"INSERT INTO 상품 (상품코드, 상품명, 판매단가, 초기재고, 현재재고) VALUES (1, ?, 15000, 10, 7)"_s,
                         {u"샴푸 '특'"_s}));
        addCustomer(u"김하나"_s, 45000, 300, 3);
        addCustomer(u"O'Brien 미용"_s, 15000, 100, 0);
        // Customer 1's receipt of 15000 won, with the balance lowered from 45000 to 30000 to match
        // it.
        ASSERT_TRUE(exec(db, u"INSERT INTO 수금 (수금일자, 고객코드, 수금액) VALUES (?, 1, ?)"_s,
                         {u"2026-03-15"_s, Money::fromWon(15000).toVariant()}));
        ASSERT_TRUE(exec(db, u"UPDATE 고객 SET 현재미수금 = ? WHERE 고객코드 = 1"_s, {Money::fromWon(30000).toVariant()}));
    }
    void addCustomer(const QString &name, qint64 won, int points, int quantity)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(u"INSERT INTO 고객 (고객명, 현재미수금, 현재포인트) VALUES (?, ?, ?)"_s));
        q.addBindValue(name);
        q.addBindValue(Money::fromWon(won).toVariant());
        q.addBindValue(points);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // The generated customer code, read through the engine helper, ties the sale to this
        // customer.
        const QVariant code = DbEngine::insertedKey(db, q);
        // A quantity of 0 makes a sale with product code 0 and quantity 1; otherwise product 1
        // with that quantity. The total is the customer's balance and the points are the
        // customer's points, so 김하나 buys 3 of product 1 for 45000 won and 300 points.
        ASSERT_TRUE(exec(db,
                         u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 단가, 합계금액, 포인트) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                         {u"2026-03-15"_s, code, quantity ? 1 : 0, quantity ? quantity : 1, 15000,
                          Money::fromWon(won).toVariant(), points}));
    }

    // Changes after the backup: a new customer, a sale and a receipt gone,
    // a balance and a stock moved.
    void changeShop()
    {
        // Adds a third customer with its own sale, so the shop holds three sales after the change.
        addCustomer(u"백업 후 고객"_s, 5000, 50, 1);
        ASSERT_TRUE(exec(db, u"DELETE FROM 수금"_s));
        ASSERT_TRUE(exec(db, u"UPDATE 고객 SET 현재미수금 = ? WHERE 고객코드 = 1"_s, {Money::fromWon(45000).toVariant()}));
        ASSERT_TRUE(exec(db, u"UPDATE 상품 SET 현재재고 = 6 WHERE 상품코드 = 1"_s));
    }

    // A dump of the shop's database as it is now, made by pg_dump directly
    // (without the tool's checks), packed as a server backup.
    QString packDumpOfShop(const QString &archive, int schemaVersion)
    {
        PgClient pg;
        const DbEngine::ServerAddress server = InstalledServer();
        const QString dump = archive + u".dump"_s;
        const PgClient::Result r =
            pg.run(u"pg_dump"_s, PgClient::dumpArguments(server, dump), PgClient::environment(server));
        EXPECT_TRUE(r.ok()) << r.errors.toStdString();
        // The dump is written beside the archive path and packed with whatever schema version is
        // given, which need not match the DBVer row inside, so tests can make archives whose
        // description disagrees with their payload.
        return pack(dump, archive, schemaVersion);
    }
    static QString pack(const QString &payloadFile, const QString &archive, int schemaVersion)
    {
        QString error;
        // A packing failure is reported, but the archive path is returned either way.
        EXPECT_TRUE(packBackup(archive, fileBytes(payloadFile), schemaVersion, true, &error)) << error.toStdString();
        return archive;
    }

    // The restore of chosen is refused with a message holding part, and the
    // shop's data stays exactly as it was.
    void expectRefused(const QString &chosen, const QString &part)
    {
        // Snapshot taken before the tool exists, so anything the refusal touches shows in the
        // final comparison.
        const QStringList before = contents(db);
        chosenFile = chosen;
        BackupTool tool(ui);
        // Only a warning is expected: the restore must refuse before asking its Yes/No question.
        msg.expect(u"MsgWarn"_s, part);
        EXPECT_FALSE(tool.restore());
        // A pending expectation means the expected warning never appeared; the last box actually
        // shown is printed instead.
        ASSERT_EQ(msg.pending(), 0) << "expected: " << part.toStdString() << " got: "
                                    << msg.boxes().last().text.toStdString();
        EXPECT_TRUE(msg.boxes().last().text.endsWith(kUnchanged)) << msg.boxes().last().text.toStdString();
        // Compared row by row, so even a partial change to the shop fails here.
        EXPECT_EQ(contents(db), before);
    }

    QSqlDatabase db;
};

// Backs up, changes the shop, restores and compares every row, then restores the kept copy to show
// the restore can be undone.
TEST_F(ServerBackup, RestoreGivesBackExactlyTheBackedUpData)
{
    const QStringList backedUp = contents(db);
    const QString backedUpTotals = totals(db);
    const QString file = serverBackup();
    // The file name carries the backup's date and time, the same stamp the restore question shows
    // below.
    ASSERT_EQ(file, serverFolder() + u"/dbMain_20260315_103000.nbk"_s);
    // Neither group nor others may read the backup.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // The progress percentages must not go backwards.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    BackupArchive::Description d;
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(BackupArchive::read(file, &d, &bytes, &error)) << error.toStdString();
    EXPECT_TRUE(d.isServerDump());
    EXPECT_EQ(d.kind, u"server"_s);
    EXPECT_EQ(d.database, folder->serverDatabase());
    EXPECT_EQ(d.schemaVersion, kCurrentSchemaVersion);
    // The payload starts with the custom-format header that pg_dump writes.
    EXPECT_TRUE(bytes.startsWith("PGDMP")) << "pg_dump's custom format";

    changeShop();
    const QStringList changed = contents(db);
    // The change must show in the comparison, or the restore would prove nothing.
    ASSERT_NE(changed, backedUp);

    chosenFile = file;
    BackupTool tool(ui);
    msg.expect(u"MsgYesNo"_s, u"백업 일시 : 2026-03-15 10:30:00"_s, vbYes);
    // The kept copy takes the backup's name with _복구전 added and lies in the server folder.
    msg.expect(u"MsgInfo"_s, u"데이터 복구가 완료되었습니다.\r\n바꾸기 전의 데이터는 다음 파일에 보관했습니다.\r\n"_s
                                 + serverFolder() + u"/dbMain_20260315_103000_복구전.nbk"_s);
    QString kept;
    ASSERT_TRUE(tool.restore(&kept));
    EXPECT_EQ(contents(db), backedUp);
    EXPECT_EQ(totals(db), backedUpTotals);

    // The numbering goes on after the restored rows.
    ASSERT_TRUE(exec(db, u"INSERT INTO 고객 (고객명) VALUES (?)"_s, {u"복구 후 고객"_s}));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(u"SELECT MIN(고객코드) FROM 고객 WHERE 고객명 = '복구 후 고객'"_s) && q.next());
    // Two customers were backed up, so the next generated code must be above 2; a code reused from
    // the restored rows would fail this.
    EXPECT_GT(q.value(0).toInt(), 2);
    // Removed again so it does not disturb the later comparison with the changed data.
    ASSERT_TRUE(exec(db, u"DELETE FROM 고객 WHERE 고객명 = ?"_s, {u"복구 후 고객"_s}));

    // The program opens the restored database as at every start.
    ASSERT_TRUE(openDatabases());
    closeDatabases();

    // The data it replaced was kept as a server backup, which undoes the restore.
    ASSERT_EQ(keptFiles(), QStringList{u"dbMain_20260315_103000_복구전.nbk"_s});
    ASSERT_TRUE(BackupArchive::read(kept, &d, &bytes, &error)) << error.toStdString();
    EXPECT_TRUE(d.isServerDump());
    // Its kind marks it as the copy made before a restore, not an ordinary backup.
    EXPECT_EQ(d.kind, u"before-restore"_s);
    chosenFile = kept;
    ASSERT_TRUE(restoreAnsweringYes(tool));
    // Restoring the kept copy brings back the changed shop, undoing the first restore.
    EXPECT_EQ(contents(db), changed);
}

// The hard-disk backup and the support copy of a server installation must also hold pg_dump
// archives, not a database file.
TEST_F(ServerBackup, HardDiskAndSupportCopiesAreServerDumpsToo)
{
    LaunchRecorder launches;
    QTemporaryDir usb;
    // The hard-disk backup asks for a folder, and the test answers with this temporary one.
    chosenFolder = usb.path();
    BackupTool tool(ui);
    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다.\r\n"_s + usb.path() + u"/dbMain_20260315_103000.nbk"_s);
    // Without arguments the tool makes the hard-disk backup; with AS it makes the support copy in
    // the support folder.
    EXPECT_EQ(tool.run({}), 0);
    msg.expect(u"MsgInfo"_s, u"A/S접수용 데이터 파일을 만들었습니다."_s);
    EXPECT_EQ(tool.run({u"AS"_s}), 0);
    const struct {
        QString file;
        QString kind;
    } made[] = {{usb.path() + u"/dbMain_20260315_103000.nbk"_s, u"hard"_s},
                {BackupLocations::supportFolder() + u"/AS_dbMain_20260315_103000.nbk"_s, u"as"_s}};
    for (const auto &m : made) {
        BackupArchive::Description d;
        QByteArray bytes;
        QString error;
        // Both files must be server dumps at the current schema version, told apart only by their
        // kind.
        ASSERT_TRUE(BackupArchive::read(m.file, &d, &bytes, &error)) << m.file.toStdString();
        EXPECT_TRUE(d.isServerDump());
        EXPECT_EQ(d.kind, m.kind);
        EXPECT_EQ(d.schemaVersion, kCurrentSchemaVersion);
    }
    // Exactly one launch is expected, and it opens the support folder.
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].target, BackupLocations::supportFolder());
}

// Each bad archive is built from the good backup or a fresh dump, then offered to the restore
// while the changed shop is in place.
TEST_F(ServerBackup, BadBackupsAreRefusedBeforeTheShopsDataIsTouched)
{
    const QString good = serverBackup();
    const QByteArray goodBytes = fileBytes(good);
    changeShop();
    QTemporaryDir work;
    auto raw = [&](const QString &name, const QByteArray &bytes) {
        const QString file = work.filePath(name);
        EXPECT_TRUE(writeBytes(file, bytes));
        return file;
    };

    // The description's checksum of another payload: the payload no longer matches.
    BackupArchive::Description d;
    QByteArray payload;
    QString error;
    ASSERT_TRUE(BackupArchive::read(good, &d, &payload, &error));
    QByteArray wrongSum = goodBytes;
    const QByteArray otherSum = BackupArchive::sha256Hex("다른 자료").toLatin1();
    // The checksum text is swapped inside the raw file bytes; ASSERT_NE proves it was found there.
    wrongSum.replace(d.sha256.toLatin1(), otherSum);
    ASSERT_NE(wrongSum, goodBytes);

    // A dump of a database that is not the program's.
    InstallSettings::Server foreign;
    // A second database on the test cluster, holding one table the program does not have.
    ASSERT_TRUE(ServerTestCluster::createDatabase(foreign, &error)) << error.toStdString();
    {
        const QString name = u"foreign-"_s + foreign.database;
        {
            QSqlDatabase f = ServerTestCluster::adminConnection(name, foreign.database);
            exec(f, u"CREATE TABLE 장부 (번호 integer, 내용 text)"_s);
            exec(f, u"INSERT INTO 장부 VALUES (1, '남의 자료')"_s);
            f.close();
        }
        // The connection is closed and its handle out of scope before the name is removed.
        QSqlDatabase::removeDatabase(name);
    }
    const DbEngine::ServerAddress foreignAddress{foreign.host, foreign.port, foreign.database, foreign.role,
                                                 foreign.passwordFile};
    PgClient pg;
    const QString foreignDump = work.filePath(u"foreign.dump"_s);
    const PgClient::Result dumped = pg.run(u"pg_dump"_s, PgClient::dumpArguments(foreignAddress, foreignDump),
                                           PgClient::environment(foreignAddress));
    // Dropped before the dump's result is checked, so the database is gone even when the dump
    // failed.
    ServerTestCluster::dropDatabase(foreign.database);
    ASSERT_TRUE(dumped.ok()) << dumped.errors.toStdString();

    // A dump of the shop at a schema version newer than the program's.
    ASSERT_TRUE(exec(db, u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = ?"_s,
                     {QString::number(kCurrentSchemaVersion + 1), u"DBVer"_s}));
    const QString newer = packDumpOfShop(work.filePath(u"newer.nbk"_s), kCurrentSchemaVersion + 1);
    ASSERT_TRUE(exec(db, u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = ?"_s,
                     {QString::number(kCurrentSchemaVersion), u"DBVer"_s}));
    // The shop's own dump whose description states another version.
    const QString disagrees = packDumpOfShop(work.filePath(u"disagrees.nbk"_s), kCurrentSchemaVersion - 1);

    // A backup of a stand-alone shop (the SQLite file).
    BackupArchive::Description fileBackup = d;
    // Copying the good description, clearing its engine and naming the stand-alone database file
    // makes it describe a file backup; the payload is only the SQLite header text.
    fileBackup.engine.clear();
    fileBackup.database = u"dbMain.db"_s;
    const QString sqliteBackup = work.filePath(u"file.nbk"_s);
    ASSERT_TRUE(BackupArchive::write(sqliteBackup, "SQLite format 3", fileBackup, &error));

    const struct {
        const char *what;
        QString file;
        QString message;
    } cases[] = {
        {"truncated", raw(u"half.nbk"_s, goodBytes.left(goodBytes.size() / 2)), u"백업 파일이 손상되었습니다."_s},
        {"wrong sha256", raw(u"sum.nbk"_s, wrongSum), u"백업 파일이 손상되었습니다."_s},
        {"not a backup file", raw(u"plain.nbk"_s, "PGDMP"), u"누리빗 백업 파일이 아닙니다."_s},
        {"no dump inside", pack(raw(u"text.txt"_s, "이것은 덤프가 아닙니다"), work.filePath(u"text.nbk"_s),
                                kCurrentSchemaVersion),
         u"서버 데이터베이스의 백업으로 읽을 수 없습니다."_s},
        {"a foreign database", pack(foreignDump, work.filePath(u"foreign.nbk"_s), kCurrentSchemaVersion),
         u"누리빗 데이터베이스가 아닙니다.\r\n프로그램의 테이블이 하나도 없습니다."_s},
        {"newer schema", newer, u"이 프로그램보다 새로운 버전의 데이터베이스입니다. (DB 버전 "_s},
        {"description disagrees on the version", disagrees, u"백업 파일이 손상되었습니다."_s},
        {"a stand-alone shop's backup", sqliteBackup, u"단독 설치(이 컴퓨터의 데이터 파일)의 백업이어서"_s},
    };
    // Every case runs against the same changed shop, which expectRefused checks is left untouched.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.file, c.message);
        EXPECT_TRUE(keptFiles().isEmpty()) << "nothing was kept: nothing was about to be replaced";
    }
}

// Two failures in turn, a dependent view and a held lock, then a successful restore of the same
// backup.
TEST_F(ServerBackup, ARestoreThatFailsHalfWayLeavesTheDatabaseAsItWas)
{
    const QString good = serverBackup();
    changeShop();
    const QStringList before = contents(db);

    // A view somebody made on the server depends on a table of the program:
    // the restore cannot drop that table, after it has already dropped
    // others in its transaction.
    ASSERT_TRUE(exec(db, u"CREATE SCHEMA 보고"_s));
    // pg_restore --clean must drop 매출, which this view needs; that fails after other drops, and
    // the single transaction takes them all back.
    ASSERT_TRUE(exec(db, u"CREATE VIEW 보고.매출요약 AS SELECT 고객코드, SUM(합계금액) AS 합계 FROM 매출 GROUP BY 고객코드"_s));
    chosenFile = good;
    BackupTool tool(ui);
    msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgWarn"_s, u"데이터베이스를 바꾸지 못했습니다."_s);
    EXPECT_FALSE(tool.restore());
    EXPECT_TRUE(msg.boxes().last().text.endsWith(kUnchanged)) << msg.boxes().last().text.toStdString();
    EXPECT_EQ(contents(db), before);
    QSqlQuery view(db);
    // Three customers each have one sale after changeShop, so the view still shows three groups.
    EXPECT_TRUE(view.exec(u"SELECT COUNT(*) FROM 보고.매출요약"_s) && view.next() && view.value(0).toInt() == 3);
    ASSERT_TRUE(exec(db, u"DROP SCHEMA 보고 CASCADE"_s));

    // Another workstation inside a transaction on a table of the program:
    // the restore waits for it only as long as its lock time-out.
    QSqlDatabase busy = otherWorkstation(u"other-busy"_s);
    ASSERT_TRUE(exec(busy, u"BEGIN"_s));
    QSqlQuery reading(busy);
    ASSERT_TRUE(reading.exec(u"SELECT COUNT(*) FROM 고객"_s) && reading.next());
    // The restore gives up after 300 ms of waiting; the same tool is reused for the next attempt.
    tool.setBusyTimeoutMs(300);
    msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgWarn"_s, u"다른 컴퓨터의 누리빗이 데이터베이스를 사용하고 있어"_s);
    EXPECT_FALSE(tool.restore());
    EXPECT_TRUE(msg.boxes().last().text.endsWith(kUnchanged)) << msg.boxes().last().text.toStdString();
    // The query is finished before the rollback so the connection holds no active result.
    reading.finish();
    ASSERT_TRUE(exec(busy, u"ROLLBACK"_s));
    busy.close();
    EXPECT_EQ(contents(db), before);

    // Each attempt kept the data it would have replaced; once nobody is in
    // the way, the same backup restores.
    EXPECT_EQ(keptFiles().size(), 2);
    EXPECT_TRUE(restoreAnsweringYes(tool));
    // With the view and the lock gone, the backup restores and the shop differs from the changed
    // state again.
    EXPECT_NE(contents(db), before);
}

// The restore's question on the server names how many other sessions are
// on the shop's database, as the server counts them: one more workstation
// makes one more; and a workstation that holds a lock still stops the
// restore after the question.
TEST_F(ServerBackup, TheRestoreQuestionNamesTheOtherSessionsOnTheDatabase)
{
    chosenFile = serverBackup();
    const QStringList before = contents(db);
    // Each call makes a fresh tool, answers No so nothing is replaced, and reads the count out of
    // the question; -1 means the question named no count.
    const auto askedSessions = [&](QString *question) {
        BackupTool tool(ui);
        tool.setBusyTimeoutMs(300);
        msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbNo);
        EXPECT_FALSE(tool.restore());
        *question = msg.boxes().last().text;
        const QRegularExpressionMatch m =
            QRegularExpression(u"지금 이 데이터베이스에 접속한 다른 세션 : (\\d+)개\r\n"_s).match(*question);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    QString question;
    const int first = askedSessions(&question);
    // At least this test's own connection to the shop counts as another session.
    EXPECT_GE(first, 1) << "this test's own view of the shop: " << question.toStdString();
    EXPECT_TRUE(question.contains(u"다른 컴퓨터의 누리빗을 먼저 모두 종료하세요."_s)) << question.toStdString();

    QSqlDatabase busy = otherWorkstation(u"other-sessions"_s);
    ASSERT_TRUE(busy.isOpen());
    // Opening one more workstation connection must raise the count by exactly one.
    EXPECT_EQ(askedSessions(&question), first + 1) << question.toStdString();

    ASSERT_TRUE(exec(busy, u"BEGIN"_s));
    QSqlQuery reading(busy);
    ASSERT_TRUE(reading.exec(u"SELECT COUNT(*) FROM 고객"_s) && reading.next());
    BackupTool tool(ui);
    tool.setBusyTimeoutMs(300);
    // Answering Yes no longer helps: the held lock stops the restore after the question, within
    // the 300 ms time-out.
    msg.expect(u"MsgYesNo"_s, u"다른 세션 : "_s + QString::number(first + 1) + u"개"_s, vbYes);
    msg.expect(u"MsgWarn"_s, u"다른 컴퓨터의 누리빗이 데이터베이스를 사용하고 있어"_s);
    EXPECT_FALSE(tool.restore());
    EXPECT_EQ(msg.pending(), 0);
    reading.finish();
    ASSERT_TRUE(exec(busy, u"ROLLBACK"_s));
    busy.close();
    // Neither the No answers nor the failed restore changed the shop.
    EXPECT_EQ(contents(db), before);
}

// Wraps pg_dump and pg_restore in logging scripts, plants the real password in the environment,
// and checks what the wrappers saw.
TEST_F(ServerBackup, TheClientProgramsGetThePasswordOnlyThroughThePasswordFile)
{
    // pg_dump and pg_restore stand-ins that write down how they were
    // started, then run the real programs.
    QTemporaryDir tools;
    const QString log = tools.filePath(u"started.log"_s);
    for (const QString &program : {u"pg_dump"_s, u"pg_restore"_s}) {
        // The real programs are found in the default folders before the tool is pointed at the
        // wrapper folder.
        const QString real = PgClient::locate(program, PgClient::defaultSearchFolders());
        ASSERT_FALSE(real.isEmpty()) << program.toStdString();
        const QString script = tools.filePath(program);
        // Each wrapper appends its own path, each argument on its own line and every PG variable
        // it sees, then replaces itself with the real program.
        ASSERT_TRUE(writeBytes(script, (u"#!/bin/sh\n"
                                        u"printf 'program %s\\n' \"$0\" >>'"_s + log + u"'\n"
                                        u"for a in \"$@\"; do printf 'arg %s\\n' \"$a\" >>'"_s + log + u"'; done\n"
                                        u"env | grep '^PG' | sed 's/^/env /' >>'"_s + log + u"'\n"
                                        u"exec '"_s + real + u"' \"$@\"\n"_s)
                                           .toUtf8()));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QString password = ServerTestCluster::adminPassword();
    ASSERT_FALSE(password.isEmpty());
    // Even with the password in the workstation's environment.
    qputenv("PGPASSWORD", password.toUtf8());

    const QString file = [&] {
        BackupTool tool(ui);
        // The same tool makes the backup and then the restore, so the pre-restore dump also goes
        // through the wrappers.
        tool.setPgSearchFolders({tools.path()});
        msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
        QString made;
        EXPECT_TRUE(tool.backUp(BackupTool::Mode::Server, &made));
        chosenFile = made;
        EXPECT_TRUE(restoreAnsweringYes(tool));
        return made;
    }();
    qunsetenv("PGPASSWORD");
    ASSERT_FALSE(file.isEmpty());

    const QString started = QString::fromUtf8(fileBytes(log));
    // The backup's dump and the dump kept before the restore; one restore.
    EXPECT_EQ(started.count(u"program "_s + tools.filePath(u"pg_dump"_s)), 2) << started.toStdString();
    EXPECT_EQ(started.count(u"arg --single-transaction"_s), 1) << started.toStdString();
    // Encrypted, as every connection of the program.
    EXPECT_EQ(started.count(u"sslmode=require"_s), 3) << started.toStdString();
    EXPECT_FALSE(started.contains(password)) << started.toStdString();
    EXPECT_FALSE(started.contains(u"PGPASSWORD"_s)) << started.toStdString();
    // Every PG variable the wrappers saw must be PGPASSFILE, and the installation's own password
    // file must be among them.
    const QStringList envLines = started.split(u'\n').filter(QRegularExpression(u"^env "_s));
    for (const QString &line : envLines)
        EXPECT_TRUE(line.startsWith(u"env PGPASSFILE="_s)) << line.toStdString();
    EXPECT_TRUE(envLines.contains(u"env PGPASSFILE="_s + InstalledServer().passwordFile));
}

// A wrong password, another server or no encryption in the workstation's
// environment does not stand in for the installation's settings and
// password file: the backup is made as without them.
TEST_F(ServerBackup, TheEnvironmentDoesNotOverrideTheInstallationsPasswordFile)
{
    const QList<QPair<const char *, QByteArray>> planted = {
        {"PGPASSWORD", "not-the-password"}, {"PGSSLMODE", "disable"}, {"PGHOST", "nowhere.invalid"},
        {"PGUSER", "nobody"}};
    for (const auto &[name, value] : planted)
        qputenv(name, value);
    BackupTool tool(ui);
    msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
    QString made;
    EXPECT_TRUE(tool.backUp(BackupTool::Mode::Server, &made));
    EXPECT_FALSE(made.isEmpty());
    // Only the completion message was expected, and it was shown.
    EXPECT_EQ(msg.pending(), 0);
    // Only non-fatal checks come before, so the planted variables are always removed here.
    for (const auto &[name, value] : planted)
        qunsetenv(name);
}

// With pg_dump nowhere in the search folders, the backup stops with a warning that names the
// client package.
TEST_F(ServerBackup, AMissingPgDumpIsToldWithItsPackage)
{
    QTemporaryDir empty;
    BackupTool tool(ui);
    // An empty folder as the only search place makes pg_dump missing.
    tool.setPgSearchFolders({empty.path()});
    msg.expect(u"MsgWarn"_s, u"pg_dump 프로그램이 없어"_s);
    EXPECT_FALSE(tool.backUp(BackupTool::Mode::Server));
    EXPECT_TRUE(msg.boxes().last().text.contains(u"postgresql-client-15"_s));
    // A failed dump leaves no file behind in the server folder.
    EXPECT_TRUE(QDir(serverFolder()).entryList(QDir::Files).isEmpty());
}

// Moves the shop into a database owned by a non-superuser role, as the server set-up makes it,
// then backs up and restores it through that role.
TEST_F(ServerBackup, TheShopsOwnRoleBacksUpAndRestoresItsDatabase)
{
    // As the server set-up makes it: a role that is no superuser and owns
    // the shop's database, which holds the program's tables as its own.
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString role = u"nbr_"_s + suffix;
    const QString database = u"nbs_"_s + suffix;
    // A space, colon, quote and backslash: each must survive the password file's format and the
    // server's quoting.
    const QString password = u"가게 암호:1'\\"_s;
    const auto &c = ServerTestCluster::cluster();
    const QString adminName = u"admin-"_s + suffix;
    {
        QSqlDatabase admin = ServerTestCluster::adminConnection(adminName, u"postgres"_s);
        {
            QSqlQuery q(admin);
            ASSERT_TRUE(q.exec(u"CREATE ROLE "_s + role + u" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE"_s))
                << q.lastError().text().toStdString();
            // The server's format() quotes the role as an identifier and the verifier as a
            // literal, building the ALTER statement run next.
            ASSERT_TRUE(q.prepare(u"SELECT format('ALTER ROLE %I PASSWORD %L', ?::text, ?::text)"_s));
            q.addBindValue(role);
            // As the set-up gives it: the server keeps only the verifier.
            q.addBindValue(ServerSetup::scramVerifier(password));
            ASSERT_TRUE(q.exec() && q.next());
            const QString alter = q.value(0).toString();
            ASSERT_TRUE(q.exec(alter)) << q.lastError().text().toStdString();
            // Owned by the role, made from template0 with UTF8 encoding and C collation.
            ASSERT_TRUE(q.exec(u"CREATE DATABASE "_s + database + u" OWNER "_s + role
                               + u" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"_s))
                << q.lastError().text().toStdString();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(adminName);
    const DbEngine::ServerAddress shop{c.host, c.port, database, role, folder->file(u"server.pgpass"_s)};
    QString error;
    // The role's password goes into the fixture folder's password file, written for this address.
    ASSERT_TRUE(ServerPlace::writePasswordFile(shop.passwordFile, shop, password, &error)) << error.toStdString();

    // The shop's data moves there owned by the role.
    QTemporaryDir work;
    PgClient pg;
    const DbEngine::ServerAddress now = InstalledServer();
    const QString moved = work.filePath(u"moved.dump"_s);
    PgClient::Result r = pg.run(u"pg_dump"_s, PgClient::dumpArguments(now, moved), PgClient::environment(now));
    ASSERT_TRUE(r.ok()) << r.errors.toStdString();
    // --no-owner makes every restored object belong to the role that connects, here the shop's
    // role.
    r = pg.run(u"pg_restore"_s,
               {u"--no-owner"_s, u"--no-privileges"_s, u"--no-password"_s, u"--single-transaction"_s,
                u"--dbname="_s + PgClient::connectionString(shop), moved},
               PgClient::environment(shop));
    ASSERT_TRUE(r.ok()) << r.errors.toStdString();
    // From here the installation points at the role's database, so the tool's backup and restore
    // use it.
    ASSERT_TRUE(InstallSettings::writeServer(InstallSettings::filePath(),
                                             {shop.host, shop.port, shop.database, shop.role, shop.passwordFile}));
    const QString view = u"role-view"_s;
    {
        QSqlDatabase own = DbEngine::newConnection(DbEngine::Kind::Server, view);
        ErrInfo err;
        ASSERT_TRUE(DbEngine::openServer(own, shop, err)) << err.description.toStdString();
        const QStringList backedUp = contents(own);
        // Before any change the role's database holds exactly the fixture's shop.
        ASSERT_EQ(backedUp, contents(db));

        const QString file = serverBackup();
        ASSERT_FALSE(file.isEmpty());
        // Changes made through the role's own connection, which the restore must undo.
        ASSERT_TRUE(exec(own, u"DELETE FROM 수금"_s));
        ASSERT_TRUE(exec(own, u"INSERT INTO 고객 (고객명) VALUES (?)"_s, {u"백업 후 고객"_s}));
        ASSERT_NE(contents(own), backedUp);

        chosenFile = file;
        BackupTool tool(ui);
        EXPECT_TRUE(restoreAnsweringYes(tool));
        EXPECT_EQ(contents(own), backedUp);
        {
            QSqlQuery owners(own);
            // Counts public tables owned by any other role; after the restore there must be none.
            ASSERT_TRUE(owners.exec(u"SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public' "_s
                                    u"AND tableowner <> current_user"_s)
                        && owners.next());
            EXPECT_EQ(owners.value(0).toInt(), 0) << "every restored table belongs to the shop's role";
        }
        own.close();
    }
    QSqlDatabase::removeDatabase(view);

    // The database goes first, since PostgreSQL refuses to drop a role while it still owns a
    // database.
    ServerTestCluster::dropDatabase(database);
    {
        QSqlDatabase admin = ServerTestCluster::adminConnection(adminName, u"postgres"_s);
        QSqlQuery(admin).exec(u"DROP ROLE IF EXISTS "_s + role);
        admin.close();
    }
    QSqlDatabase::removeDatabase(adminName);
}
