// The database routines and the schema of a new main database.

#include "records/writeunit/DbTransaction.h"
#include "records/writeunit/FailedReads.h"
#include "records/RowReader.h"
#include "records/writeunit/WriteUnit.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modOption.h"
#include "records/modReportDB.h"
#include "records/modSchema.h"
#include "records/Connections.h"
#include "engine/DbEngine.h"
#include "tests/testkit/UpgradeFixtures.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/SqlValue.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {}, QSqlError *error = nullptr)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : params)
        q.addBindValue(v);
    const bool ok = q.exec();
    if (error)
        *error = q.lastError();
    return ok;
}

int addCustomer(const QString &name)
{
    QSqlQuery q(g_cnMain);
    q.prepare(u"INSERT INTO 고객 (고객구분, 고객명) VALUES (0, ?)"_s);
    q.addBindValue(name);
    if (!q.exec())
        return -1;
    return q.lastInsertId().toInt();
}

class Database : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }
};

} // namespace

// ---- schema ---------------------------------------------------------------

TEST_F(Database, NewDatabaseHoldsBuiltInRowsAndVersion)
{
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT 설정값 FROM 환경설정 WHERE 구분 = 'DBVer'"_s).toString(), u"3"_s);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 상품 WHERE 상품코드 = 0"_s).toInt(), 1);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 직원 WHERE 직원코드 = 0"_s).toInt(), 1);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 신용카드 WHERE 카드코드 = 0"_s).toInt(), 1);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT 구분명 FROM 매출구분 WHERE 구분코드 = 0"_s).toString(), u"매장"_s);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT 구분색 FROM 매출구분 WHERE 구분코드 = 1"_s).toInt(), 16711680);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT 등급명 FROM 고객등급 WHERE 등급코드 = 1"_s).toString(), u"우수"_s);
    // The built-in product never moves stock.
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT 비재고여부 FROM 상품 WHERE 상품코드 = 0"_s).toInt(), 1);

    const QStringList tables = g_cnMain.tables();
    for (const QString &t : {u"고객"_s, u"상품"_s, u"직원"_s, u"신용카드"_s, u"매출"_s, u"수금"_s, u"지불"_s,
                             u"매입"_s, u"예약"_s, u"매출구분"_s, u"고객등급"_s, u"환경설정"_s, u"보안설정"_s,
                             u"사용자정보"_s})
        EXPECT_TRUE(tables.contains(t)) << t.toStdString();
    // The options table has exactly two columns: an insert without column names works.
    EXPECT_EQ(g_cnMain.record(u"환경설정"_s).count(), 2);
}

TEST_F(Database, RelationsRefuseDeletingReferencedRows)
{
    const int customer = addCustomer(u"홍길동"_s);
    ASSERT_GT(customer, 0);
    ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 상품 (상품코드, 상품명) VALUES (1, '샴푸')"_s));
    ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 직원 (직원코드, 직원명) VALUES (1, '김미용')"_s));
    ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 신용카드 (카드코드, 카드이름) VALUES (1, '국민')"_s));
    ASSERT_TRUE(exec(g_cnMain,
                     u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 담당자, 판매구분) VALUES ('2026-03-15', ?, 1, 1, 0)"_s,
                     {customer}));
    ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 수금 (수금일자, 고객코드, 카드코드) VALUES ('2026-03-15', ?, 1)"_s,
                     {customer}));

    struct Case {
        QString sql;
        QVariant key;
    };
    const Case cases[] = {
        {u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, customer},
        {u"DELETE FROM 상품 WHERE 상품코드 = ?"_s, 1},
        {u"DELETE FROM 직원 WHERE 직원코드 = ?"_s, 1},
        {u"DELETE FROM 신용카드 WHERE 카드코드 = ?"_s, 1},
        {u"DELETE FROM 매출구분 WHERE 구분코드 = ?"_s, 0},
    };
    for (const Case &c : cases) {
        QSqlError error;
        EXPECT_FALSE(exec(g_cnMain, c.sql, {c.key}, &error)) << c.sql.toStdString();
        EXPECT_TRUE(IsForeignKeyError(error)) << c.sql.toStdString() << ": " << error.text().toStdString();
    }
    // A customer level in use cannot go either.
    ASSERT_TRUE(exec(g_cnMain, u"UPDATE 고객 SET 등급 = 1 WHERE 고객코드 = ?"_s, {customer}));
    QSqlError error;
    EXPECT_FALSE(exec(g_cnMain, u"DELETE FROM 고객등급 WHERE 등급코드 = 1"_s, {}, &error));
    EXPECT_TRUE(IsForeignKeyError(error));
    // A sale that names a customer that does not exist is refused too.
    EXPECT_FALSE(exec(g_cnMain, u"INSERT INTO 매출 (고객코드) VALUES (99999)"_s));
}

TEST_F(Database, SchemaAcceptsWhatTheProgramRelies)
{
    const int a = addCustomer(u"김철수"_s);
    const int b = addCustomer(u"김철수"_s);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a) << "two customers may share a name";
    // A line without product or staff uses the built-in rows.
    EXPECT_TRUE(exec(g_cnMain, u"INSERT INTO 매출 (고객코드, 상품코드, 담당자, 판매구분) VALUES (?, 0, 0, 0)"_s, {a}));
    // A receipt that belongs to no sale line stores 0, which is no relation.
    EXPECT_TRUE(exec(g_cnMain, u"INSERT INTO 수금 (고객코드, 매출코드, 카드코드) VALUES (?, 0, 0)"_s, {a}));
    // Product names are unique.
    ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 상품 (상품코드, 상품명) VALUES (5, '린스')"_s));
    QSqlError error;
    EXPECT_FALSE(exec(g_cnMain, u"INSERT INTO 상품 (상품코드, 상품명) VALUES (6, '린스')"_s, {}, &error));
    EXPECT_TRUE(IsUniqueError(error));
    // AutoNumber never hands out a number again.
    ASSERT_TRUE(exec(g_cnMain, u"DELETE FROM 수금"_s));
    ASSERT_TRUE(exec(g_cnMain, u"DELETE FROM 매출"_s));
    ASSERT_TRUE(exec(g_cnMain, u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {b}));
    EXPECT_GT(addCustomer(u"이영희"_s), b);
}

TEST_F(Database, DateTextsSortAcrossYearsAndEmptyFirst)
{
    const int c = addCustomer(u"정렬"_s);
    for (const QString &d : {u"2026-01-01"_s, u""_s, u"2025-12-31"_s})
        ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 매출 (매출일자, 고객코드) VALUES (?, ?)"_s, {d, c}));
    QSqlQuery q(g_cnMain);
    ASSERT_TRUE(q.exec(u"SELECT 매출일자 FROM 매출 ORDER BY 매출일자"_s));
    QStringList order;
    while (q.next())
        order << q.value(0).toString();
    EXPECT_EQ(order, (QStringList{u""_s, u"2025-12-31"_s, u"2026-01-01"_s}));
    EXPECT_EQ(RecCount(g_cnMain, u"매출"_s, u" WHERE 매출일자 BETWEEN ? AND ?"_s, {u"2025-12-31"_s, u"2026-01-01"_s}), 2);
}

// ---- connections --------------------------------------------------------

TEST_F(Database, WrongPasswordTakesTheConnectionFailurePath)
{
    closeDatabases();
    LaunchRecorder launches;
    QSqlDatabase cn = NewConnection(u"probe"_s);

    // The driver is installed: a download would mend nothing, so the
    // failure is told without the question.
    msg.expect(u"MsgWarn"_s, u"DB 연결 실패"_s);
    EXPECT_FALSE(OpenAdoConnection(cn, folder->mainDatabase(), u"틀린암호"_s));
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(msg.boxes()[0].text, u"DB 연결 실패\r\n3031 : 올바른 암호가 아닙니다."_s);
    EXPECT_EQ(msg.boxes()[0].title, u"오류"_s);
    EXPECT_TRUE(launches.requests().isEmpty());
    EXPECT_FALSE(cn.isOpen());

    // An empty password does not open a protected file either.
    msg.clear();
    msg.expect(u"MsgWarn"_s, u"DB 연결 실패"_s);
    EXPECT_FALSE(OpenAdoConnection(cn, folder->mainDatabase(), QString()));
    EXPECT_EQ(msg.boxes().size(), 1);

    // The right one opens, with the relations enforced.
    EXPECT_TRUE(OpenAdoConnection(cn, folder->mainDatabase(), TempProgramFolder::password()));
    EXPECT_EQ(SqlValue(cn, u"PRAGMA foreign_keys"_s).toInt(), 1);
    CloseAdoObject(cn);
    EXPECT_FALSE(cn.isValid());
}

// Only a driver that is not installed is worth the download question, and
// the question names the package that brings it.
TEST_F(Database, MissingDriverAsksWithItsPackage)
{
    const QString driver = u"QIBASE"_s;   // a driver this system does not install
    ASSERT_FALSE(QSqlDatabase::isDriverAvailable(driver));
    LaunchRecorder launches;
    const QString question = u"데이터베이스 드라이버(QIBASE)가 설치 되어 있지 않습니다. \r\n"_s
                             u"패키지 libqt6sql6-ibase를 설치하세요. (sudo apt-get install libqt6sql6-ibase)\r\n"_s
                             u"지금 다운로드 하시겠습니까?"_s;
    for (const int answer : {int(vbNo), int(vbYes)}) {
        msg.clear();
        QSqlDatabase cn = QSqlDatabase::addDatabase(driver, u"nodriver"_s);
        msg.expect(u"MsgWarn"_s, u"DB 연결 실패\r\n91 : "_s).expect(u"MsgYesNo"_s, question, answer);
        EXPECT_FALSE(OpenAdoConnection(cn, folder->mainDatabase(), TempProgramFolder::password()));
        ASSERT_EQ(msg.boxes().size(), 2);
        EXPECT_EQ(msg.boxes()[1].text, question);
        EXPECT_EQ(msg.boxes()[1].title, u"DB 드라이버 누락"_s);
        cn = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"nodriver"_s);
    }
    // No opens nothing; Yes opens the download page.
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Open);
    EXPECT_TRUE(launches.requests()[0].target.startsWith(u"https://"_s));

    const struct {
        QString driver;
        QString package;
    } packages[] = {
        {u"QSQLITE"_s, u"libqt6sql6-sqlite"_s},
        {u"QPSQL"_s, u"libqt6sql6-psql"_s},
        {u"QMYSQL"_s, u"libqt6sql6-mysql"_s},
        {u"QODBC"_s, u"libqt6sql6-odbc"_s},
        {u"QNONE"_s, QString()},
    };
    for (const auto &p : packages)
        EXPECT_EQ(DbEngine::driverPackage(p.driver), p.package) << p.driver.toStdString();
}

TEST_F(Database, MissingFileIsReportedAndNeverCreated)
{
    QSqlDatabase cn = NewConnection(u"probe"_s);
    const QString missing = folder->file(u"DBS/없는파일#?.db"_s);
    msg.expect(u"MsgWarn"_s, u"DB 연결 실패"_s);
    EXPECT_FALSE(OpenAdoConnection(cn, missing, QString()));
    EXPECT_FALSE(QFile::exists(missing));

    // A connection object that was never created takes the same path.
    QSqlDatabase none;
    msg.expect(u"MsgWarn"_s, u"91 : "_s);
    EXPECT_FALSE(OpenAdoConnection(none, folder->mainDatabase(), QString()));

    // A file that is no database at all.
    const QString junk = folder->file(u"DBS/junk.db"_s);
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    msg.expect(u"MsgWarn"_s, u"DB 연결 실패"_s);
    EXPECT_FALSE(OpenAdoConnection(cn, junk, QString()));
}

TEST_F(Database, MainDatabaseOpensOnlyWhenItHoldsTheProgramsTables)
{
    closeDatabases();
    const QByteArray current = [&] {
        QFile f(folder->mainDatabase());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(current.size(), 8192);
    auto bytes = [&](const QString &name, const QByteArray &content) {
        const QString file = folder->file(u"DBS/"_s + name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return file;
    };
    // A copy of the new database changed by statements.
    auto changed = [&](const QString &name, const QStringList &statements) {
        const QString file = bytes(name, current);
        const QString connection = u"change-"_s + name;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            for (const QString &sql : statements)
                EXPECT_TRUE(exec(db, sql)) << sql.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return file;
    };
    auto older = [&](const QString &name, int version, const QStringList &extra = {}) {
        const QString file = folder->file(u"DBS/"_s + name);
        QString error;
        EXPECT_TRUE(UpgradeFixtures::create(file, version, extra, &error)) << error.toStdString();
        return file;
    };

    const QString notOurs = u"3343 : 누리빗 데이터베이스가 아닙니다.\r\n"_s;
    const struct {
        const char *what;
        QString file;
        QString error;   // the second line of "DB 연결 실패"; empty: it opens
    } cases[] = {
        // The engine's own error, not a failure of the password check.
        {"truncated", bytes(u"truncated.db"_s, current.left(3000)), u"11 : database disk image is malformed"_s},
        {"not a database", bytes(u"text.db"_s, QByteArray(4096, 'x')), u"26 : file is not a database"_s},
        {"zero bytes", bytes(u"zero.db"_s, QByteArray()), notOurs + u"프로그램의 테이블이 하나도 없습니다."_s},
        {"only the options table, version 2",
         changed(u"options.db"_s,
                 {u"PRAGMA foreign_keys = OFF"_s, u"DROP TABLE 매출"_s, u"DROP TABLE 수금"_s, u"DROP TABLE 예약"_s,
                  u"DROP TABLE 매입"_s, u"DROP TABLE 지불"_s, u"DROP TABLE 고객"_s, u"DROP TABLE 상품"_s,
                  u"DROP TABLE 직원"_s, u"DROP TABLE 신용카드"_s, u"DROP TABLE 매출구분"_s, u"DROP TABLE 고객등급"_s,
                  u"DROP TABLE 보안설정"_s, u"DROP TABLE 사용자정보"_s, u"DROP TABLE 접속암호"_s}),
         notOurs + u"없는 테이블: 고객, 상품, 직원, 신용카드, 매출, 수금, 지불, 매입, 예약, 보안설정, 사용자정보"_s},
        {"current version without the sales table",
         changed(u"nosales.db"_s, {u"PRAGMA foreign_keys = OFF"_s, u"DROP TABLE 매출"_s}), notOurs + u"없는 테이블: 매출"_s},
        {"version 1 without its customer levels",
         older(u"v1-nolevels.db"_s, 1, {u"PRAGMA foreign_keys = OFF"_s, u"DROP TABLE 고객등급"_s}),
         notOurs + u"없는 테이블: 고객등급"_s},
        {"a newer version",
         changed(u"newer.db"_s, {u"UPDATE 환경설정 SET 설정값 = '"_s + QString::number(kCurrentSchemaVersion + 1)
                                  + u"' WHERE 구분 = 'DBVer'"_s}),
         u"3343 : 이 프로그램보다 새로운 버전의 데이터베이스입니다. (DB 버전 "_s
             + QString::number(kCurrentSchemaVersion + 1) + u")"_s},
        // Databases of older releases have no password record and open for the upgrade.
        {"version 0", older(u"v0.db"_s, 0), QString()},
        {"version 1", older(u"v1.db"_s, 1), QString()},
        {"current", folder->mainDatabase(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        msg.clear();
        const QByteArray before = [&] {
            QFile f(c.file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QSqlDatabase cn = NewConnection(u"probe"_s);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(OpenAdoConnection(cn, c.file, TempProgramFolder::password(), DbContent::MainDatabase));
            EXPECT_TRUE(msg.boxes().isEmpty());
        } else {
            msg.expect(u"MsgWarn"_s, u"DB 연결 실패"_s);
            EXPECT_FALSE(OpenAdoConnection(cn, c.file, TempProgramFolder::password(), DbContent::MainDatabase));
            ASSERT_FALSE(msg.boxes().isEmpty());
            EXPECT_EQ(msg.boxes()[0].text, u"DB 연결 실패\r\n"_s + c.error);
            EXPECT_FALSE(cn.isOpen());
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << "a refused file is left as it was";
        }
        CloseAdoObject(cn);
    }
}

// ---- recordsets ------------------------------------------------------------

// A query that cannot be opened is told once, as every failure is told:
// the program's words, the error's number and what went wrong by its kind,
// never the statement.
TEST_F(Database, RecordsetFailuresShowTheirBox)
{
    struct Case {
        bool connected;
        QString sql;
        long number;
        QString description;
    };
    const Case cases[] = {
        {false, u"SELECT * FROM 고객"_s, 91, u"Data Base MDB가 선언되지 않았습니다."_s},
        {true, u"SELEC * FRM 고객"_s, 1, u"Jet Data Base Engine의 식을 확인하세요."_s},
        {true, u"SELECT * FROM 없는테이블"_s, 1, u"no such table: 없는테이블"_s},
    };
    for (const Case &c : cases) {
        msg.clear();
        msg.expect(u"MsgError"_s);
        RecordsetPtr rs;
        const QSqlDatabase cn = c.connected ? g_cnMain : QSqlDatabase();
        const FailedReads failed;
        EXPECT_FALSE(OpenAdoRecordset(cn, rs, c.sql)) << c.sql.toStdString();
        EXPECT_TRUE(failed.any());
        ASSERT_EQ(msg.boxes().size(), 1);
        EXPECT_EQ(msg.boxes()[0].text, u"자료를 찾는 중 오류가 발생했습니다.\r\n오류번호 : "_s
                                           + QString::number(c.number) + u"\r\n오류내용 : "_s + c.description);
        EXPECT_EQ(msg.boxes()[0].title, u"오류"_s);
        ASSERT_TRUE(rs);
        EXPECT_TRUE(rs->eof());
    }
}

// What the server adds to its message - the statement quoted line by line,
// a hint naming another column - stays out of the box, as the statement
// does: the first line of the engine's message is what went wrong.
TEST_F(Database, AReadThatFailsIsToldWithoutTheStatement)
{
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    RecordsetPtr rs;
    const FailedReads failed;
    EXPECT_FALSE(OpenAdoRecordset(g_cnMain, rs, u"SELECT 상품코드 FROM 상품 WHERE 판매단과 = ?"_s, {1}));
    EXPECT_TRUE(failed.any());
    ASSERT_EQ(msg.boxes().size(), 1);
    const QString told = msg.boxes()[0].text;
    EXPECT_TRUE(told.contains(u"판매단과"_s)) << told.toStdString();
    EXPECT_FALSE(told.contains(u"SELECT"_s)) << told.toStdString();
    // The engine's message is its one line, after 오류내용.
    const QString description = told.section(u"오류내용 : "_s, 1).section(u"\r\n"_s, 0, 0);
    EXPECT_TRUE(description.contains(u"판매단과"_s)) << told.toStdString();
    for (const QString &added : {u"ERROR"_s, u"HINT"_s, u"힌트"_s, u"Perhaps"_s, u"LINE"_s, u"판매단가"_s, u"\n"_s})
        EXPECT_FALSE(description.contains(added)) << told.toStdString();
}

// A step that fails part-way through the rows is no end of the rows: the
// recordset has failed, the read counts as one that failed and is told
// once; inside a unit it fails the unit, so nothing worked out from the
// rows read so far lands.
TEST_F(Database, ARecordsetWhoseRowsStopComingHasFailed)
{
    for (const QString &name : {u"가"_s, u"나"_s, u"다"_s})
        sql(u"INSERT INTO 고객 (고객구분, 고객명) VALUES (0, ?)"_s, {name});
    const int second = SqlValue(g_cnMain, u"SELECT 고객코드 FROM 고객 WHERE 고객명 = '나'"_s).toInt();
    const int third = SqlValue(g_cnMain, u"SELECT 고객코드 FROM 고객 WHERE 고객명 = '다'"_s).toInt();
    ASSERT_LT(second, third);
    // The second row's value cannot be computed (past the 64-bit range).
    const QString failing = u"SELECT 고객코드, CASE WHEN 고객코드 = ? THEN ABS(고객코드 - 고객코드 - 9223372036854775807 - 1) "_s
                        u"ELSE 0 END FROM 고객 ORDER BY 고객코드"_s;

    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    {
        const FailedReads failed;
        RecordsetPtr rs;
        QList<int> read;
        if (OpenAdoRecordset(g_cnMain, rs, failing, {second})) {
            for (; !rs->eof(); rs->moveNext())
                read << rs->value(0).toInt();
            EXPECT_TRUE(rs->failed());
        }
        EXPECT_TRUE(failed.any());
        EXPECT_FALSE(read.contains(third)) << "the rows after the failure are not taken for none";
        CloseAdoObject(rs);
    }
    EXPECT_EQ(msg.boxes().size(), 1);

    // In a write unit: what it wrote before the read is rolled back, and the
    // failure is told once, with the unit's prompt.
    msg.clear();
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    {
        WriteUnit unit(g_cnMain, u"자료를 저장하는 중 오류가 발생했습니다."_s);
        unit.run(u"UPDATE 고객 SET 메모 = '읽기 전' WHERE 고객코드 = ?"_s, {second});
        QList<int> read;
        EXPECT_FALSE(unit.readRows(failing, {second}, [&read](RowReader &row) { read << row.integer(u"고객코드"_s); }));
        EXPECT_FALSE(read.contains(third));
        EXPECT_FALSE(unit.ok());
        EXPECT_FALSE(unit.finish());
    }
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COALESCE(메모, '') FROM 고객 WHERE 고객코드 = ?"_s, {second}).toString(),
              QString());

    // A bare unit (a verification pass) read through the recordset routine
    // does not commit either: the failure was told by the recordset.
    msg.clear();
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    {
        DbTransaction unit(g_cnMain);
        ASSERT_TRUE(unit.begun());
        sql(u"UPDATE 고객 SET 메모 = '읽기 전' WHERE 고객코드 = ?"_s, {second});
        RecordsetPtr rs;
        if (OpenAdoRecordset(g_cnMain, rs, failing, {second})) {
            while (!rs->eof())
                rs->moveNext();
        }
        CloseAdoObject(rs);
        EXPECT_FALSE(unit.commit());
        EXPECT_TRUE(unit.failureTold());
    }
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COALESCE(메모, '') FROM 고객 WHERE 고객코드 = ?"_s, {second}).toString(),
              QString());
}

TEST_F(Database, RecordsetReadsRowsAndCloses)
{
    addCustomer(u"가"_s);
    addCustomer(u"나"_s);
    RecordsetPtr rs;
    ASSERT_TRUE(OpenAdoRecordset(g_cnMain, rs, u"SELECT 고객명, 바코드 FROM 고객 ORDER BY 고객코드"_s));
    QStringList names;
    for (; !rs->eof(); rs->moveNext())
        names << rs->value(u"고객명"_s).toString();
    EXPECT_EQ(names, (QStringList{u"가"_s, u"나"_s}));
    // Opening into a variable that still holds one closes the old one first.
    ASSERT_TRUE(OpenAdoRecordset(g_cnMain, rs, u"SELECT NULL"_s));
    EXPECT_EQ(NullToStr(rs->value(0)), QString());
    CloseAdoObject(rs);
    EXPECT_FALSE(rs);
    CloseAdoObject(rs); // closing an empty variable does nothing
    EXPECT_EQ(NullToStr(QVariant(1500)), u"1500"_s);
}

TEST_F(Database, RecCountCountsAndReportsBadConditions)
{
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 0);
    addCustomer(u"O'Brien; DROP TABLE 고객; --"_s);
    addCustomer(u"다른"_s);
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, u" WHERE 고객명 = ?"_s, {u"O'Brien; DROP TABLE 고객; --"_s}), 1);
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 2);

    msg.expect(u"MsgError"_s, u"Jet Data Base Engine의 식을 확인하세요."_s);
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, u"WHERE 고객명 = 'x'"_s), 0);
    EXPECT_FALSE(msg.boxes().last().text.contains(u"WHERE"_s)) << "no statement in the box";
}

// ---- report database -------------------------------------------------------

class ReportDatabase : public Database
{
protected:
    void SetUp() override
    {
        Database::SetUp();
        for (int code : {1, 2, 3})
            ASSERT_TRUE(exec(g_cnReport, u"INSERT INTO 고객별미수금 (고객코드, 고객명) VALUES (?, '')"_s, {code}));
    }
    QList<double> column(const QString &name)
    {
        QList<double> out;
        QSqlQuery q(g_cnReport);
        q.exec(u"SELECT "_s + name + u" FROM 고객별미수금 ORDER BY 고객코드"_s);
        while (q.next())
            out << q.value(0).toDouble();
        return out;
    }
};

TEST_F(ReportDatabase, RPTUpdateAddsIntoExistingRows)
{
    // key, value, second value; a Null sum adds 0, a Null key is skipped,
    // a key without a row is dropped, a negative value subtracts.
    const QString sql = u"SELECT 1, 1500, 2 UNION ALL SELECT 2, NULL, 3 UNION ALL SELECT NULL, 99, 99 "
                        u"UNION ALL SELECT 7, 5, 5 UNION ALL SELECT 3, -250.5, 0 UNION ALL SELECT 1, 500, NULL"_s;
    ASSERT_TRUE(RPTUpdate(sql, u"고객별미수금"_s, u"판매금액"_s, 1, u"고객코드"_s, 0, u"입금액"_s, 2));
    EXPECT_EQ(column(u"판매금액"_s), (QList<double>{2000, 0, -250.5}));
    EXPECT_EQ(column(u"입금액"_s), (QList<double>{2, 3, 0}));

    // No rows: an empty transaction, True.
    ASSERT_TRUE(RPTUpdate(u"SELECT 1, 1 WHERE 1 = 0"_s, u"고객별미수금"_s, u"이월"_s, 1, u"고객코드"_s, 0));
    EXPECT_EQ(column(u"이월"_s), (QList<double>{0, 0, 0}));
}

TEST_F(ReportDatabase, RPTUpdateFailureLeavesNothing)
{
    // The third row's update fails; the first two must not remain.
    ASSERT_TRUE(exec(g_cnReport, uR"(CREATE TRIGGER refuse BEFORE UPDATE ON 고객별미수금
        WHEN NEW.고객코드 = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END)"_s));
    msg.expect(u"MsgBox"_s, u"in procedure RPTUpdate of Module MduReportDB"_s);
    EXPECT_FALSE(RPTUpdate(u"SELECT 1, 10 UNION ALL SELECT 2, 20 UNION ALL SELECT 3, 30"_s, u"고객별미수금"_s,
                           u"판매금액"_s, 1, u"고객코드"_s, 0));
    EXPECT_EQ(column(u"판매금액"_s), (QList<double>{0, 0, 0}));

    // A query that cannot be opened: its box, False, nothing begun.
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(RPTUpdate(u"SELECT FROM"_s, u"고객별미수금"_s, u"판매금액"_s, 1, u"고객코드"_s, 0));
    EXPECT_FALSE(DbTransaction::isActive(g_cnReport));

    // Rows that stop coming part-way (the third one's value cannot be
    // computed): told once, and none of the rows read before it lands.
    for (const int code : {1, 2, 3})
        sql(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명) VALUES (?, 0, ?)"_s, {code, QString::number(code)});
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(RPTUpdate(u"SELECT 고객코드, CASE WHEN 고객코드 = ? THEN ABS(고객코드 - 고객코드 - 9223372036854775807 - 1) "
                           u"ELSE 10 END FROM 고객 WHERE 고객코드 IN (1, 2, 3) ORDER BY 고객코드"_s,
                           u"고객별미수금"_s, u"판매금액"_s, 1, u"고객코드"_s, 0, QString(), 0, {3}));
    EXPECT_EQ(column(u"판매금액"_s), (QList<double>{0, 0, 0}));
    EXPECT_FALSE(DbTransaction::isActive(g_cnReport));
    EXPECT_TRUE(ClearTable(u"고객별미수금"_s));
    EXPECT_EQ(SqlValue(g_cnReport, u"SELECT COUNT(*) FROM 고객별미수금"_s).toInt(), 0);
}

TEST_F(ReportDatabase, FillingJoinsTheReportUnitAroundIt)
{
    // A report that fills its work table in one unit: the clear and the
    // postings join it, so its rollback takes all of them back.
    {
        DbTransaction fill(g_cnReport);
        ASSERT_TRUE(fill.begun());
        ASSERT_TRUE(RPTUpdate(u"SELECT 1, 10"_s, u"고객별미수금"_s, u"판매금액"_s, 1, u"고객코드"_s, 0));
        ASSERT_TRUE(ClearTable(u"고객별미수금"_s));
        EXPECT_EQ(SqlValue(g_cnReport, u"SELECT COUNT(*) FROM 고객별미수금"_s).toInt(), 0);
        fill.rollback();
    }
    EXPECT_EQ(column(u"판매금액"_s), (QList<double>{0, 0, 0}));

    // Committed, all of it stays.
    DbTransaction fill(g_cnReport);
    ASSERT_TRUE(fill.begun());
    ASSERT_TRUE(RPTUpdate(u"SELECT 2, 20"_s, u"고객별미수금"_s, u"판매금액"_s, 1, u"고객코드"_s, 0));
    ASSERT_TRUE(fill.commit());
    EXPECT_EQ(column(u"판매금액"_s), (QList<double>{0, 20, 0}));
}

TEST_F(Database, ReportFileIsMadeFreshAndRemoved)
{
    // A copy left from an earlier run is replaced.
    exec(g_cnReport, u"INSERT INTO 고객별미수금 (고객코드) VALUES (42)"_s);
    CloseAdoObject(g_cnReport);
    ASSERT_TRUE(CreateRPTFile());
    EXPECT_EQ(SqlValue(g_cnReport, u"SELECT COUNT(*) FROM 고객별미수금"_s).toInt(), 0);
    EXPECT_EQ(g_sReportDBFile, ReportCopyPath());

    CloseRPTFile();
    EXPECT_FALSE(QFile::exists(ReportCopyPath()));
    EXPECT_FALSE(g_cnReport.isValid());

    // Without the template: the warning, False, no report connection.
    ASSERT_TRUE(QFile::remove(ReportTemplatePath()));
    msg.expect(u"MsgWarn"_s, u"원본 레포트DB파일이 없어졌거나 옮겨졌습니다."_s);
    EXPECT_FALSE(CreateRPTFile());
    EXPECT_EQ(msg.boxes().last().title, u"파일 오류"_s);
    EXPECT_TRUE(msg.boxes().last().text.endsWith(ReportTemplatePath()));
    EXPECT_FALSE(g_cnReport.isValid());
}

// ---- options and write units -------------------------------------------------

TEST_F(Database, OptionsKeepAnyTextAsItIs)
{
    const QStringList texts = {
        u"O'Reilly"_s, u"'; DROP TABLE 환경설정; --"_s, u"a;b;c"_s, u"\"quoted\""_s,
        u"한글 값 ' 따옴표"_s, u"1 OR 1=1"_s, u""_s, QString(300, u'가'),
    };
    int n = 0;
    for (const QString &text : texts) {
        const QString key = u"시험키'"_s + QString::number(n++) + text.left(5);
        EXPECT_EQ(GetOption(key, text), text) << "missing key returns the default";
        EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 환경설정 WHERE 구분 = ?"_s, {key}).toInt(), 1);
        EXPECT_EQ(GetOption(key, u"other"_s), text) << "then the stored value";
        EXPECT_TRUE(SetOption(key, text + u"!"_s));
        EXPECT_EQ(GetOption(key, QString()), text + u"!"_s);
    }
    EXPECT_TRUE(g_cnMain.tables().contains(u"환경설정"_s));

    // A stored Null reads as the empty text, not the default.
    ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 환경설정 VALUES ('널값', NULL)"_s));
    EXPECT_EQ(GetOption(u"널값"_s, u"기본"_s), QString());
    // SetOption of a missing key adds exactly one row.
    EXPECT_TRUE(SetOption(u"새키"_s, u"1"_s));
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 환경설정 WHERE 구분 = '새키'"_s).toInt(), 1);
}

TEST_F(Database, WriteUnitsLandWholeOrNotAtAll)
{
    {
        DbTransaction outer(g_cnMain);
        ASSERT_TRUE(outer.begun());
        ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES ('첫째')"_s));
        {
            DbTransaction inner(g_cnMain);
            ASSERT_TRUE(inner.begun());
            EXPECT_FALSE(inner.isOutermost());
            ASSERT_TRUE(exec(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES ('둘째')"_s));
            inner.rollback(); // the owner refused: the whole unit goes
        }
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 0);

    {
        DbTransaction outer(g_cnMain);
        exec(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES ('셋째')"_s);
        {
            DbTransaction inner(g_cnMain);
            exec(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES ('넷째')"_s);
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 2);

    // A unit left without commit rolls back.
    {
        DbTransaction unit(g_cnMain);
        exec(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES ('다섯째')"_s);
    }
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 2);
    EXPECT_FALSE(DbTransaction::isActive(g_cnMain));

    // While one workstation holds the write lock, another cannot begin (it
    // would wait; with no wait it fails) and sees only committed rows.
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    {
        DbTransaction unit(g_cnMain);
        exec(g_cnMain, u"INSERT INTO 고객 (고객명) VALUES ('여섯째')"_s);
        QSqlQuery(other).exec(u"PRAGMA busy_timeout = 0"_s);
        QSqlQuery q(other);
        EXPECT_FALSE(q.exec(u"BEGIN IMMEDIATE"_s));
        EXPECT_EQ(SqlValue(other, u"SELECT COUNT(*) FROM 고객"_s).toInt(), 2);
        EXPECT_TRUE(unit.commit());
    }
    EXPECT_EQ(SqlValue(other, u"SELECT COUNT(*) FROM 고객"_s).toInt(), 3);
}

TEST_F(Database, InformationBoxesWaitUntilTheWriteLockIsGone)
{
    QSqlDatabase other = otherWorkstation();
    QSqlQuery(other).exec(u"PRAGMA busy_timeout = 0"_s);
    bool otherCouldWrite = false;
    SetMsgBoxResponder([&](const MsgBoxCall &call) {
        EXPECT_EQ(call.text, u"재고가 부족합니다."_s);
        QSqlQuery q(other);
        otherCouldWrite = q.exec(u"BEGIN IMMEDIATE"_s);
        q.exec(u"ROLLBACK"_s);
        return int(vbOK);
    });
    {
        DbTransaction outer(g_cnMain);
        {
            DbTransaction inner(g_cnMain);
            MsgWarn(u"재고가 부족합니다."_s, QString());   // an owner refusing inside the unit
            inner.rollback();
        }
        EXPECT_FALSE(otherCouldWrite) << "not shown while the lock is held";
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_TRUE(otherCouldWrite) << "shown once the unit has ended";
    SetMsgBoxResponder({});
}
