// The engine seam: write units serialised across workstations on either
// engine, and, on the server, what a user meets when the server cannot be
// reached or the connection breaks off in the middle of a unit.

#include "records/CClient.h"
#include "records/CSale.h"
#include "engine/DbEngine.h"
#include "records/writeunit/DbTransaction.h"
#include "records/SaleListQuery.h"
#include "records/writeunit/WriteUnit.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modDBUpgrade.h"
#include "records/modRecordIO.h"
#include "records/modSchema.h"
#include "records/ServerPlace.h"
#include "records/writeunit/StatementLease.h"
#include "tests/testkit/QtMessages.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/ServerTestCluster.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <functional>
#include <QSet>
#include <QUuid>
#include <atomic>
#include <thread>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// A connection of a second workstation, for a thread of its own.
class WorkerConnection
{
public:
    explicit WorkerConnection(const QString &mainFile)
        : m_name(u"worker-"_s + QUuid::createUuid().toString(QUuid::Id128))
    {
        const DbEngine::ServerAddress server = InstalledServer();
        QSqlDatabase db = DbEngine::newConnection(server.isSet() ? DbEngine::Kind::Server : DbEngine::Kind::Sqlite,
                                                  m_name);
        ErrInfo err;
        if (server.isSet()) {
            m_open = DbEngine::openServer(db, server, err);
        } else {
            db.setDatabaseName(mainFile);
            db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(kBusyTimeoutMs));
            m_open = db.open() && DbEngine::setUpSession(db, err);
        }
    }
    ~WorkerConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
};

// One code drawn as MAX+1 and inserted, in a unit opened as the engine's
// write units open (DbEngine::unitBeginStatements).
bool drawCardCode(const QSqlDatabase &db, int &code)
{
    QSqlQuery q(db);
    for (const QString &begin : DbEngine::unitBeginStatements(db)) {
        if (!q.exec(begin))
            return false;
    }
    const bool ok = q.exec(u"SELECT COALESCE(MAX(카드코드), 0) + 1 FROM 신용카드"_s) && q.next()
                    && (code = q.value(0).toInt(), true)
                    && q.prepare(u"INSERT INTO 신용카드 (카드코드, 카드이름, 자료등록일자) VALUES (?, ?, '2026-03-15')"_s)
                    && (q.addBindValue(code), q.addBindValue(u"작업자"_s), q.exec());
    if (!ok) {
        QSqlQuery(db).exec(u"ROLLBACK"_s);
        return false;
    }
    return QSqlQuery(db).exec(u"COMMIT"_s);
}

}

class WriteUnitSerialised : public RecordTest
{
};

// Two workstations drawing card codes at the same time (one through the
// record routine, one through its own connection on another thread) never
// draw the same code: the write units run one after another.
TEST_F(WriteUnitSerialised, ConcurrentCodeDrawsGiveDistinctCodes)
{
    constexpr int kEach = 150;
    std::atomic<int> workerFailures{0};
    std::atomic<bool> workerReady{false};
    QList<int> workerCodes;
    const QString mainFile = folder->mainDatabase();
    std::thread worker([&] {
        WorkerConnection own(mainFile);
        workerReady = true;
        if (!own.isOpen()) {
            workerFailures = kEach;
            return;
        }
        for (int i = 0; i < kEach; ++i) {
            int code = 0;
            if (drawCardCode(own.db(), code))
                workerCodes << code;
            else
                ++workerFailures;
        }
    });
    while (!workerReady)
        std::this_thread::yield();

    QList<int> mainCodes;
    for (int i = 0; i < kEach; ++i) {
        int code = 0;
        const bool saved = RecordIO::SaveCodedRow(true, code, u"신용카드"_s, u"카드코드"_s, u"자료등록일자"_s,
                                                  u"코드 오류"_s, {u"카드이름"_s}, {u"매장"_s});
        ASSERT_TRUE(saved) << "draw " << i;
        mainCodes << code;
    }
    worker.join();

    EXPECT_EQ(workerFailures.load(), 0);
    QSet<int> all;
    for (int c : mainCodes + workerCodes)
        all.insert(c);
    EXPECT_EQ(all.size(), 2 * kEach);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 신용카드 WHERE 카드코드 > 0"_s).toInt(), 2 * kEach);
    EXPECT_EQ(scalar(u"SELECT MAX(카드코드) FROM 신용카드"_s).toInt(), 2 * kEach);
}

// While one workstation's unit is open another cannot begin writing, and
// it can again as soon as the unit has ended; reading never waits.
TEST_F(WriteUnitSerialised, OpenUnitHoldsOtherWritersButNotReaders)
{
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    {
        DbTransaction unit(g_cnMain);
        ASSERT_TRUE(unit.begun());
        EXPECT_FALSE(otherCanWrite(other));
        EXPECT_EQ(scalar(other, u"SELECT COUNT(*) FROM 신용카드"_s).toInt(), 1);
        ASSERT_TRUE(unit.commit());
    }
    EXPECT_TRUE(otherCanWrite(other));
}

// ---- the server's faults ---------------------------------------------------

class ServerEngine : public RecordTest
{
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        ASSERT_TRUE(DbEngine::isServer(g_cnMain)) << "the server engine's own tests run on the server";
    }

    // Ends the main connection's session from the server's side, as a
    // server restart or a network cut would.
    void cutMainConnection()
    {
        const int pid = scalar(u"SELECT pg_backend_pid()"_s).toInt();
        ASSERT_GT(pid, 0);
        const QString name = u"test-cutter"_s;
        {
            QSqlDatabase admin = ServerTestCluster::adminConnection(name, u"postgres"_s);
            ASSERT_TRUE(admin.isOpen());
            QSqlQuery q(admin);
            ASSERT_TRUE(q.prepare(u"SELECT pg_terminate_backend(?)"_s));
            q.addBindValue(pid);
            ASSERT_TRUE(q.exec() && q.next() && q.value(0).toBool());
            // Until the session has gone, a statement could still reach it.
            for (int i = 0; i < 500; ++i) {
                QSqlQuery gone(admin);
                gone.prepare(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"_s);
                gone.addBindValue(pid);
                if (gone.exec() && gone.next() && gone.value(0).toInt() == 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            admin.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    int customersNamed(const QString &name)
    {
        QSqlDatabase other = otherWorkstation(u"other-count"_s);
        return scalar(other, u"SELECT COUNT(*) FROM 고객 WHERE 고객명 = ?"_s, {name}).toInt();
    }

    // A sale line of 12,000 won and 120 points for customer, as the counter
    // saves one.
    static bool saveSale(int customer)
    {
        CSale sale;
        sale.setFldSaleDay(u"2026-03-15"_s);
        sale.setFldSaleTime(u"10:30"_s);
        sale.setFldCCode(customer);
        sale.setFldPCode(0);
        sale.setFldTotal(Money::fromWon(12000));
        sale.setFldPoint(120);
        return sale.Save(true);
    }

    // What the program reads at the counter: a count, a recordset, the
    // sales list and a customer. True when every one of them was read.
    static bool readsOfTheCounter(int customer, int &sales)
    {
        sales = RecCount(g_cnMain, u"매출"_s, QString());
        RecordsetPtr rs;
        const bool opened = OpenAdoRecordset(g_cnMain, rs, u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {customer});
        CloseAdoObject(rs);
        SaleListFilter filter;
        filter.fromDate = u"2026-03-01"_s;
        filter.toDate = u"2026-03-31"_s;
        QList<QStringList> rows;
        const bool listed = SaleListQuery::load(g_cnMain, filter, rows);
        CClient client;
        client.setFldCode(customer);
        const bool found = client.Find();
        return opened && listed && found && int(rows.size()) == sales;
    }

    // The program on a cluster of the test's own (which it halts and
    // starts), with a customer and a sale of his.
    void onOwnClusterWithASale(const ServerTestCluster::PrivateCluster &server, int &customer)
    {
        ASSERT_TRUE(server.started()) << server.error().toStdString();
        QString error;
        ASSERT_TRUE(openOnCluster(server.cluster(), &error)) << error.toStdString();
        customer = insertParty(u"가"_s);
        ASSERT_GT(customer, 0);
        ASSERT_TRUE(saveSale(customer));
    }

    // The one box the server's going away gets: the program's own words on
    // what happened, that nothing was saved and what to do; no statement.
    void expectServerAwayBox(const MsgBoxCall &box)
    {
        EXPECT_EQ(box.routine, u"MsgWarn"_s);
        for (const QString &part : {u"서버와의 연결이 끊어졌습니다"_s, u"저장되지 않았습니다"_s, u"확인하세요"_s})
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString();
        for (const QString &sql : {u"SELECT"_s, u"INSERT"_s, u"UPDATE"_s, u"MDB"_s, u"선언되지"_s})
            EXPECT_FALSE(box.text.contains(sql) || box.title.contains(sql)) << box.text.toStdString();
    }
};

// A unit cut by a lost connection leaves nothing of itself, tells the user
// once, and the next unit goes on over a new connection.
TEST_F(ServerEngine, UnitCutByLostConnectionLeavesNothingAndNextUnitGoesOn)
{
    const QString insert = u"INSERT INTO 고객 (고객구분, 고객명, 최종수정일) VALUES (0, ?, '2026-03-15 10:30:00')"_s;
    {
        WriteUnit unit(g_cnMain, u"자료를 저장하는 중 오류가 발생했습니다."_s);
        ASSERT_TRUE(unit.run(insert, {u"반쪽"_s}));
        cutMainConnection();
        EXPECT_FALSE(unit.run(insert, {u"반쪽"_s}));
        msg.expect(u"MsgWarn"_s, u"연결이 끊어졌습니다"_s);
        EXPECT_FALSE(unit.finish());
    }
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(customersNamed(u"반쪽"_s), 0);

    WriteUnit next(g_cnMain, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_TRUE(next.ok());
    EXPECT_TRUE(next.run(insert, {u"다음"_s}));
    EXPECT_TRUE(next.finish());
    EXPECT_EQ(customersNamed(u"다음"_s), 1);
    EXPECT_EQ(msg.boxes().size(), 1);
}

// A save cut by the session's end inside its unit (the server ends it
// while the sale row goes in): nothing of it lands, the user is told once
// in the program's words (nothing is run on the connection the cut closed,
// so the driver writes no line of it), and the reads that follow open the
// connection again without a box of their own.
TEST_F(ServerEngine, ACutInsideASaveIsToldOnceAndTheReadsAfterItGoOn)
{
    const int customer = insertParty(u"가"_s);
    ASSERT_GT(customer, 0);
    ASSERT_TRUE(exec(u"CREATE SEQUENCE cut_once"_s));
    ASSERT_TRUE(exec(u"CREATE FUNCTION cut_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                     u"IF nextval('cut_once') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                     u"PERFORM pg_sleep(10); END IF; RETURN NEW; END $$"_s));
    ASSERT_TRUE(exec(u"CREATE TRIGGER cut_sale BEFORE INSERT ON 매출 FOR EACH ROW EXECUTE FUNCTION cut_session()"_s));

    msg.expect(u"MsgWarn"_s, u"연결이 끊어졌습니다"_s);
    int sales = -1;
    {
        const QtMessages written;
        EXPECT_FALSE(saveSale(customer));
        EXPECT_TRUE(readsOfTheCounter(customer, sales));
        EXPECT_EQ(written.containing(u"QSql"_s), QStringList()) << "no driver line";
    }
    EXPECT_EQ(sales, 0);
    ASSERT_EQ(msg.boxes().size(), 1);
    expectServerAwayBox(msg.boxes().first());
    // The postings before the cut went with it.
    CClient client;
    client.setFldCode(customer);
    ASSERT_TRUE(client.Find());
    EXPECT_EQ(client.fldMoneyLeftCurrent(), Money());
    EXPECT_EQ(client.fldPointCurrent(), 0);

    // The next save goes through on the new connection.
    EXPECT_TRUE(saveSale(customer));
    EXPECT_TRUE(readsOfTheCounter(customer, sales));
    EXPECT_EQ(sales, 1);
    EXPECT_EQ(msg.boxes().size(), 1);
}

// The server stopped while the program runs: every save and read fails
// without taking a failed read for "nothing there", the outage is told
// once, and the first action after the server is back opens the
// connection again. The next outage is told again.
TEST_F(ServerEngine, AServerAwayIsToldOncePerOutageAndTheFirstActionAfterItReconnects)
{
    ServerTestCluster::PrivateCluster server;
    int customer = 0;
    onOwnClusterWithASale(server, customer);
    ASSERT_FALSE(HasFatalFailure());
    QString error;

    for (int outage = 1; outage <= 2; ++outage) {
        SCOPED_TRACE(outage);
        ASSERT_TRUE(server.halt(&error)) << error.toStdString();
        msg.expect(u"MsgWarn"_s, u"연결이 끊어졌습니다"_s);
        int sales = -1;
        EXPECT_FALSE(saveSale(customer));
        EXPECT_FALSE(readsOfTheCounter(customer, sales));
        EXPECT_EQ(sales, 0);
        EXPECT_FALSE(saveSale(customer));
        EXPECT_FALSE(readsOfTheCounter(customer, sales));
        ASSERT_EQ(msg.boxes().size(), outage);
        expectServerAwayBox(msg.boxes().last());

        ASSERT_TRUE(server.resume(&error)) << error.toStdString();
        EXPECT_TRUE(readsOfTheCounter(customer, sales));
        EXPECT_EQ(sales, outage);
        EXPECT_TRUE(saveSale(customer));
        EXPECT_EQ(msg.boxes().size(), outage);
    }
}

namespace {

// What the process writes to its standard error while one lives (Qt's
// messages go there).
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        if (m_file.open()) {
            m_saved = ::dup(STDERR_FILENO);
            ::dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~StandardErrorCapture() { restore(); }
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    bool capturing() const { return m_saved >= 0; }
    // What was written; the standard error is the process's own again.
    QString text()
    {
        restore();
        QFile written(m_file.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

}

// A run through two outages writes nothing of the driver to the standard
// error: what the ended sessions prepared goes with them, the statements
// kept for the connection and one lent out while its session ended alike;
// the outage is told once, in the program's words.
TEST_F(ServerEngine, AnOutageWritesNothingOfTheDriverToStandardError)
{
    ServerTestCluster::PrivateCluster server;
    int customer = 0;
    onOwnClusterWithASale(server, customer);
    ASSERT_FALSE(HasFatalFailure());
    QString error;
    int sales = -1;
    ASSERT_TRUE(readsOfTheCounter(customer, sales));
    ASSERT_GE(StatementLease::keptCount(g_cnMain.connectionName()), 4);

    StandardErrorCapture captured;
    ASSERT_TRUE(captured.capturing());
    for (int outage = 1; outage <= 2; ++outage) {
        SCOPED_TRACE(outage);
        // Lent out (a recordset being read) when the session ends.
        StatementLease lent = StatementLease::acquire(g_cnMain, u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s);
        ASSERT_TRUE(lent.prepared());
        ASSERT_TRUE(lent.bindValues({customer}) && lent.query().exec() && lent.query().next());
        ASSERT_TRUE(server.halt(&error)) << error.toStdString();
        msg.expect(u"MsgWarn"_s, u"연결이 끊어졌습니다"_s);
        EXPECT_FALSE(saveSale(customer));
        EXPECT_FALSE(readsOfTheCounter(customer, sales));
        ASSERT_TRUE(server.resume(&error)) << error.toStdString();
        EXPECT_TRUE(readsOfTheCounter(customer, sales));
        lent.release();
        EXPECT_TRUE(saveSale(customer));
        EXPECT_TRUE(readsOfTheCounter(customer, sales));
        EXPECT_EQ(sales, outage + 1);
    }
    EXPECT_EQ(msg.boxes().size(), 2);
    // The same words outside the release of an ended session are written
    // as ever (and show that the capture sees the driver's warnings).
    qWarning("Unable to free statement: written by the test");
    const QString written = captured.text();
    EXPECT_EQ(written.count(u"Unable to free statement"_s), 1) << written.toStdString();
    EXPECT_TRUE(written.contains(u"Unable to free statement: written by the test"_s)) << written.toStdString();
}

// A read after the connection was lost between units opens it again.
TEST_F(ServerEngine, ReadAfterLostConnectionReconnects)
{
    cutMainConnection();
    EXPECT_EQ(RecCount(g_cnMain, u"신용카드"_s, QString()), 1);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

// Every session of the program, the first one and one opened again after a
// cut, runs its statements without the server's machine-code compiler,
// which would take longer than a report's statement itself.
TEST_F(ServerEngine, SessionsRunWithoutStatementCompilation)
{
    EXPECT_EQ(scalar(u"SELECT current_setting('jit')"_s).toString(), u"off"_s);
    cutMainConnection();
    EXPECT_EQ(RecCount(g_cnMain, u"신용카드"_s, QString()), 1);
    EXPECT_EQ(scalar(u"SELECT current_setting('jit')"_s).toString(), u"off"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

// Statements are kept prepared on the server as on SQLite, but the server
// keeps a prepared statement for the session that prepared it only: after
// the session is cut, or the connection opened again, a kept statement of
// the old session must never run; the reads and units go on.
TEST_F(ServerEngine, StatementsKeptForOneSessionAreNeverRunInAnother)
{
    const int code = insertParty(u"세션"_s);
    ASSERT_GT(code, 0);
    const QString read = u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s;
    const QString write = u"UPDATE 고객 SET 메모 = ? WHERE 고객코드 = ?"_s;
    const auto nameRead = [&] {
        QVariant value;
        bool found = false;
        ErrInfo err;
        EXPECT_TRUE(RecordIO::QuietScalar(g_cnMain, read, {code}, value, found, err)) << err.description.toStdString();
        return value.toString();
    };
    const auto memoWritten = [&](const QString &memo) {
        WriteUnit unit(g_cnMain, u"자료를 저장하는 중 오류가 발생했습니다."_s);
        return unit.changeOne(write, {memo, code}, [] {}) && unit.finish();
    };
    const int before = StatementLease::keptCount(u"main"_s);
    ASSERT_EQ(nameRead(), u"세션"_s);
    ASSERT_TRUE(memoWritten(u"하나"_s));
    EXPECT_EQ(StatementLease::keptCount(u"main"_s), before + 2) << "both texts are kept";
    ASSERT_EQ(nameRead(), u"세션"_s);
    EXPECT_EQ(StatementLease::keptCount(u"main"_s), before + 2) << "a text run again is not prepared again";

    // Opened again behind the program's back: a new session, whose server
    // knows none of the old names.
    g_cnMain.close();
    ASSERT_TRUE(g_cnMain.open());
    ErrInfo err;
    ASSERT_TRUE(DbEngine::setUpSession(g_cnMain, err)) << err.description.toStdString();
    EXPECT_EQ(nameRead(), u"세션"_s);
    EXPECT_TRUE(memoWritten(u"둘"_s));

    // The session cut from the server's side: the next unit and read open
    // the connection again and go on.
    cutMainConnection();
    EXPECT_TRUE(memoWritten(u"셋"_s));
    EXPECT_EQ(nameRead(), u"세션"_s);
    EXPECT_EQ(scalar(u"SELECT 메모 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), u"셋"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

// The key of an inserted row comes back on the server too.
TEST_F(ServerEngine, InsertedKeyIsTheIdentityValue)
{
    const int first = insertParty(u"가"_s);
    const int second = insertParty(u"나"_s);
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {second}).toString(), u"나"_s);
}

// Money is kept as whole ten-thousandths in 64 bits, and sums of it come
// back exact beyond a double's 53 bits.
TEST_F(ServerEngine, MoneyIsBigintAndSumsAreExact)
{
    EXPECT_EQ(scalar(u"SELECT data_type FROM information_schema.columns WHERE table_name = '고객' "
                     u"AND column_name = '현재미수금'"_s)
                  .toString(),
              u"bigint"_s);
    const Money big = Money::fromUnits(4503599627370497LL);   // 2^52 + 1
    const int a = insertParty(u"가"_s, 0, big);
    const int b = insertParty(u"나"_s, 0, big);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const QVariant sum = scalar(u"SELECT SUM(현재미수금) FROM 고객"_s);
    EXPECT_EQ(Money::fromVariant(sum).units(), 9007199254740994LL);
}

// Statistics are made for the shop's own tables, not for every table the
// database holds (the server's catalogues, another schema's tables).
TEST_F(ServerEngine, StatisticsAreMadeForTheShopsTablesOnly)
{
    ASSERT_GT(insertParty(u"가"_s), 0);
    ASSERT_GT(insertParty(u"나"_s), 0);
    QSqlQuery q(g_cnMain);
    ASSERT_TRUE(q.exec(u"CREATE SCHEMA 남의것"_s)) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(u"CREATE TABLE 남의것.기록 (값 integer)"_s));
    ASSERT_TRUE(q.exec(u"INSERT INTO 남의것.기록 VALUES (1), (2), (3)"_s));
    const QString rows = u"SELECT c.reltuples FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                         u"ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = ?"_s;
    // Never analysed: the server does not know the table's size yet.
    ASSERT_LT(scalar(rows, {u"남의것"_s, u"기록"_s}).toDouble(), 0);

    QSqlError error;
    ASSERT_TRUE(DbEngine::analyze(g_cnMain, Schema::kAnalysisLimit, &error)) << error.text().toStdString();
    EXPECT_EQ(scalar(rows, {u"public"_s, u"고객"_s}).toDouble(),
              scalar(u"SELECT COUNT(*) FROM 고객"_s).toDouble());
    EXPECT_LT(scalar(rows, {u"남의것"_s, u"기록"_s}).toDouble(), 0) << "another schema's table was analysed";
}

// Letter case of Latin letters does not count in a search, as on SQLite.
TEST_F(ServerEngine, LikeIgnoresLetterCase)
{
    insertParty(u"Kim Hair"_s);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 고객 WHERE 고객명 "_s + DbEngine::likeOperator(g_cnMain) + u" ?"_s,
                     {u"%kim%"_s})
                  .toInt(),
              1);
}

// A database that is not empty is never given the schema; the program's
// own database is recognised, a newer one refused.
TEST_F(ServerEngine, SchemaIsMadeOnlyInAnEmptyDatabaseAndRecognised)
{
    QString error;
    EXPECT_FALSE(Schema::createServerDatabase(g_cnMain, &error));
    EXPECT_TRUE(error.contains(u"비어 있지 않습니다"_s)) << error.toStdString();

    int version = -1;
    ErrInfo problem;
    EXPECT_TRUE(Schema::recogniseMainDatabase(g_cnMain, &version, &problem));
    EXPECT_EQ(version, kCurrentSchemaVersion);

    ASSERT_TRUE(exec(u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = 'DBVer'"_s,
                     {QString::number(kCurrentSchemaVersion + 1)}));
    EXPECT_FALSE(Schema::recogniseMainDatabase(g_cnMain, &version, &problem));
    EXPECT_EQ(problem.number, AdoError::kNotProgramDatabase);
}

// The relations hold on the server as on SQLite: a customer with sales is
// not deleted, and the refusal is told as the relation's.
TEST_F(ServerEngine, RelationsRefuseLikeSqlite)
{
    const int customer = insertParty(u"가"_s);
    ASSERT_TRUE(insertSale(customer, 0, 1));
    QSqlQuery q(g_cnMain);
    ASSERT_TRUE(q.prepare(u"DELETE FROM 고객 WHERE 고객코드 = ?"_s));
    q.addBindValue(customer);
    EXPECT_FALSE(q.exec());
    EXPECT_TRUE(IsForeignKeyError(q.lastError())) << q.lastError().text().toStdString();
}

// The upgrade's version steps run on the server: money held in won becomes
// ten-thousandths with the version, in one transaction.
TEST_F(ServerEngine, UpgradeStepsRunOnTheServer)
{
    const int customer = insertParty(u"가"_s, 0, Money::fromUnits(1500));
    ASSERT_TRUE(exec(u"UPDATE 환경설정 SET 설정값 = '2' WHERE 구분 = 'DBVer'"_s));
    msg.expect(u"MsgInfo"_s, u"업그레이드"_s).expect(u"MsgInfo"_s, u"다시 시작"_s);
    EXPECT_TRUE(CheckDBVer());
    EXPECT_EQ(scalar(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = 'DBVer'"_s).toString(), u"3"_s);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = ?"_s, {customer})).units(),
              15000000);
}

// What the user is told when the server cannot be opened: the connection
// routine's two boxes, the first with the fault in the program's words.
TEST_F(ServerEngine, ConnectionFaultsAreToldInKorean)
{
    const DbEngine::ServerAddress good = InstalledServer();

    const QString wrongPass = folder->file(u"wrong.pgpass"_s);
    {
        QFile f(wrongPass);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("*:*:*:*:not-the-password\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    struct Case {
        const char *what;
        DbEngine::ServerAddress address;
        QString text;
    };
    DbEngine::ServerAddress missing = good;
    missing.database = u"nbt_missing_database"_s;
    DbEngine::ServerAddress wrong = good;
    wrong.passwordFile = wrongPass;
    DbEngine::ServerAddress nobody = good;
    nobody.port = 1;   // nothing listens there
    const QList<Case> cases = {
        {"database missing", missing, u"데이터베이스가 없습니다"_s},
        {"wrong password", wrong, u"접속 암호가 올바르지 않습니다"_s},
        {"server unreachable", nobody, u"서버에 연결할 수 없습니다"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QSqlDatabase cn = NewConnection(u"fault"_s, DbEngine::Kind::Server);
        // The driver is there: only the failure is told, no installation question.
        msg.expect(u"MsgWarn"_s, c.text);
        EXPECT_FALSE(OpenServerConnection(cn, c.address));
        EXPECT_FALSE(cn.isOpen());
        EXPECT_EQ(msg.pending(), 0);
        CloseAdoObject(cn);
    }
}

// A refused password is told as what it was: one the user typed (the
// network set-up's box, the set-up tool's standard input) is "입력한 접속
// 암호", never the installation's password file, whose text stays for a
// file that does not match.
TEST_F(ServerEngine, ARefusedPasswordIsToldAsTypedOrAsThePasswordFile)
{
    const DbEngine::ServerAddress good = InstalledServer();
    const QString wrongPass = folder->file(u"wrong.pgpass"_s);
    ASSERT_TRUE(ServerPlace::writePasswordFile(wrongPass, good, u"not-the-password"_s, nullptr));
    DbEngine::ServerAddress wrongFile = good;
    wrongFile.passwordFile = wrongPass;
    const QString fileText = DbEngine::serverFaultText(DbEngine::Fault::WrongPassword);
    struct Case {
        const char *what;
        std::function<bool(QString *)> attempt;
        QString told;
    };
    const Case cases[] = {
        {"typed, connection test",
         [&](QString *p) { return ServerPlace::testConnection(good, u"not-the-password"_s, p); },
         ServerPlace::typedPasswordRefused()},
        {"typed, log-in test", [&](QString *p) { return ServerPlace::canLogIn(good, u"not-the-password"_s, p); },
         ServerPlace::typedPasswordRefused()},
        {"typed, kept only when it works",
         [&](QString *p) {
             return ServerPlace::keepPasswordFile(folder->file(u"kept.pgpass"_s), good, u"not-the-password"_s, p);
         },
         ServerPlace::typedPasswordRefused()},
        {"the password file", [&](QString *p) { return ServerPlace::testConnection(wrongFile, QString(), p); },
         fileText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString problem;
        EXPECT_FALSE(c.attempt(&problem));
        EXPECT_EQ(problem, c.told);
    }
    EXPECT_TRUE(ServerPlace::typedPasswordRefused().startsWith(u"입력한 접속 암호가 올바르지 않습니다"_s));
    EXPECT_FALSE(ServerPlace::typedPasswordRefused().contains(u"암호 파일"_s));
    EXPECT_FALSE(QFile::exists(folder->file(u"kept.pgpass"_s))) << "a refused password is never kept";
}

// Every session of the program with the server is encrypted, and nothing of
// the environment (a password, another server, no encryption, a service)
// overrides the installation's server settings and password file.
TEST_F(ServerEngine, SessionsAreEncryptedWhateverTheEnvironmentSays)
{
    const auto encrypted = [](const QSqlDatabase &cn) {
        return scalar(cn, u"SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"_s).toBool();
    };
    EXPECT_TRUE(encrypted(g_cnMain));

    const QList<QPair<const char *, QByteArray>> planted = {
        {"PGPASSWORD", "not-the-password"}, {"PGSSLMODE", "disable"},      {"PGHOST", "nowhere.invalid"},
        {"PGUSER", "nobody"},               {"PGDATABASE", "nothing"},     {"PGSERVICE", "no_such_service"},
        {"PGOPTIONS", "-c search_path=nowhere"}, {"PGCONNECT_TIMEOUT", "1"},
    };
    for (const auto &[name, value] : planted)
        qputenv(name, value);
    const DbEngine::ServerAddress server = InstalledServer();
    QSqlDatabase cn = NewConnection(u"environment"_s, DbEngine::Kind::Server);
    EXPECT_TRUE(OpenServerConnection(cn, server));
    EXPECT_TRUE(encrypted(cn));
    EXPECT_EQ(scalar(cn, u"SELECT current_user"_s).toString(), server.role);
    EXPECT_EQ(scalar(cn, u"SELECT current_database()"_s).toString(), server.database);
    EXPECT_EQ(scalar(cn, u"SELECT COUNT(*) FROM 신용카드"_s).toInt(), 1);
    CloseAdoObject(cn);
    for (const auto &[name, value] : planted) {
        EXPECT_FALSE(qEnvironmentVariableIsSet(name)) << name;
        qunsetenv(name);
    }
}

// A server that offers no encryption (one set up before its connections
// were encrypted) is refused, and the user is told what to do about it: by
// the connection routine, and by the check the start-up and the network
// set-up make.
TEST_F(ServerEngine, AServerWithoutEncryptionIsRefusedWithWhatToDo)
{
    ServerTestCluster::PrivateCluster plain(ServerTestCluster::PrivateCluster::Tls::Off);
    ASSERT_TRUE(plain.started()) << plain.error().toStdString();
    const ServerTestCluster::Cluster c = plain.cluster();
    const DbEngine::ServerAddress address{c.host, c.port, u"postgres"_s, c.admin, c.passwordFile};

    QSqlDatabase cn = NewConnection(u"plain"_s, DbEngine::Kind::Server);
    msg.expect(u"MsgWarn"_s, u"암호화된 접속(TLS)을 제공하지 않아 연결하지 않았습니다"_s);
    EXPECT_FALSE(OpenServerConnection(cn, address));
    EXPECT_FALSE(cn.isOpen());
    EXPECT_EQ(msg.pending(), 0);
    CloseAdoObject(cn);

    QString problem;
    EXPECT_FALSE(ServerPlace::testConnection(address, QString(), &problem));
    EXPECT_EQ(problem, DbEngine::serverFaultText(DbEngine::Fault::NoEncryption));
    EXPECT_TRUE(problem.contains(u"서버 설정(nuribit-setup --make-server)을 다시 실행하세요"_s))
        << problem.toStdString();
}

// The role's login is bound to the TLS channel: every session logs in with
// SCRAM over TLS (the server logs the SCRAM method, pg_stat_ssl the TLS
// session), and a server whose rules would let the role in without SCRAM
// (a password sent in clear through the TLS channel, which a relay in the
// middle could read and pass on) is refused with what to do, though TLS
// alone would have let the connection through: told as those rules, not as
// a server without TLS (the session was encrypted).
TEST_F(ServerEngine, TheLoginIsBoundToTheTlsChannel)
{
    ServerTestCluster::PrivateCluster server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    const ServerTestCluster::Cluster c = server.cluster();
    const DbEngine::ServerAddress address{c.host, c.port, u"postgres"_s, c.admin, c.passwordFile};
    const QString hbaFile = c.dataDirectory + u"/pg_hba.conf"_s;
    const QString serverLog = QFileInfo(c.dataDirectory).absolutePath() + u"/server.log"_s;
    const auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const auto writeAll = [](const QString &path, const QString &text, QIODevice::OpenMode mode) {
        QFile f(path);
        return f.open(mode) && f.write(text.toUtf8()) == text.toUtf8().size();
    };
    ASSERT_TRUE(writeAll(c.dataDirectory + u"/postgresql.conf"_s, u"log_connections = on\n"_s, QIODevice::Append));
    const QString scramRules = readAll(hbaFile);
    ASSERT_TRUE(scramRules.contains(u"scram-sha-256"_s)) << scramRules.toStdString();
    // Stopped and started again as the fixture starts it, logging into its
    // log file.
    QString output;
    ASSERT_TRUE(server.halt(&output) && server.resume(&output)) << output.toStdString();

    // With channel binding, a session of the program: SCRAM, over TLS.
    {
        const qsizetype logged = readAll(serverLog).size();
        {
            QSqlDatabase cn = DbEngine::newConnection(DbEngine::Kind::Server, u"bound"_s);
            ErrInfo err;
            ASSERT_TRUE(DbEngine::openServer(cn, address, err)) << err.description.toStdString();
            EXPECT_TRUE(scalar(cn, u"SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"_s).toBool());
            EXPECT_EQ(scalar(cn, u"SELECT version FROM pg_stat_ssl WHERE pid = pg_backend_pid()"_s).toString(),
                      u"TLSv1.3"_s);
            const QString since = readAll(serverLog).mid(logged);
            EXPECT_TRUE(since.contains(u"method=scram-sha-256"_s)) << since.toStdString();
            cn.close();
        }
        QSqlDatabase::removeDatabase(u"bound"_s);
    }

    // The role let in on its password in clear (through TLS): TLS alone
    // lets libpq through, the program's binding does not.
    QString cleartext = scramRules;
    cleartext.replace(u"scram-sha-256"_s, u"password"_s);
    ASSERT_TRUE(writeAll(hbaFile, cleartext, QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(server.restart(&output)) << output.toStdString();
    {
        const QString name = u"tls-only"_s;
        {
            QSqlDatabase plain = DbEngine::newConnection(DbEngine::Kind::Server, name);
            plain.setHostName(c.host);
            plain.setPort(c.port);
            plain.setDatabaseName(u"postgres"_s);
            plain.setUserName(c.admin);
            plain.setConnectOptions(u"sslmode=require;passfile="_s + c.passwordFile);
            EXPECT_TRUE(plain.open()) << plain.lastError().text().toStdString();
            plain.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase cn = NewConnection(u"unbound"_s, DbEngine::Kind::Server);
    msg.expect(u"MsgWarn"_s, u"서버 설정(nuribit-setup --make-server)을 다시 실행하세요"_s);
    EXPECT_FALSE(OpenServerConnection(cn, address));
    EXPECT_FALSE(cn.isOpen());
    EXPECT_EQ(msg.pending(), 0);
    CloseAdoObject(cn);
    QString problem;
    DbEngine::Fault fault = DbEngine::Fault::None;
    EXPECT_FALSE(ServerPlace::testConnection(address, QString(), &problem, &fault));
    EXPECT_EQ(fault, DbEngine::Fault::NoScramLogin);
    EXPECT_EQ(problem, DbEngine::serverFaultText(DbEngine::Fault::NoScramLogin));
    EXPECT_TRUE(problem.contains(u"scram-sha-256"_s)) << problem.toStdString();
    EXPECT_FALSE(problem.contains(u"TLS"_s)) << problem.toStdString();
}
