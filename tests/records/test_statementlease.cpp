// Statements kept prepared per connection: a kept statement must never
// serve two readers at once, never run on a connection it no longer belongs
// to, and never carry a value over from an earlier call.

#include "records/CClient.h"
#include "records/writeunit/StatementLease.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modSchema.h"
#include "records/Connections.h"
#include "tests/testkit/RecordFixture.h"

#include <QFile>
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

class KeptStatements : public RecordTest
{
};

const QString kCodesFrom = u"SELECT 고객코드 FROM 고객 WHERE 고객코드 >= ? ORDER BY 고객코드"_s;

QList<int> readAll(AdoRecordset &rs)
{
    QList<int> codes;
    for (; !rs.eof(); rs.moveNext())
        codes << rs.value(0).toInt();
    return codes;
}

TEST_F(KeptStatements, TheSameTextReadWhileARecordsetIsOpenLeavesThatRecordsetAlone)
{
    QList<int> codes;
    for (const QString &name : {u"가"_s, u"나"_s, u"다"_s, u"라"_s})
        codes << insertParty(name);
    ASSERT_FALSE(codes.contains(-1));

    // Kept once, so that the outer recordset gets the kept statement.
    {
        AdoRecordset warm(g_cnMain);
        ASSERT_TRUE(warm.open(kCodesFrom, {codes[0]}, adOpenForwardOnly));
    }
    AdoRecordset outer(g_cnMain);
    ASSERT_TRUE(outer.open(kCodesFrom, {codes[0]}, adOpenForwardOnly));
    ASSERT_FALSE(outer.eof());
    EXPECT_EQ(outer.value(0).toInt(), codes[0]);
    outer.moveNext();

    AdoRecordset inner(g_cnMain);
    ASSERT_TRUE(inner.open(kCodesFrom, {codes[2]}, adOpenForwardOnly));
    EXPECT_EQ(readAll(inner), (QList<int>{codes[2], codes[3]}));
    inner.close();

    // The outer one goes on where it was, with its own value bound.
    EXPECT_EQ(readAll(outer), (QList<int>{codes[1], codes[2], codes[3]}));
}

TEST_F(KeptStatements, AReopenedOrReplacedConnectionIsNeverServedAStatementOfTheOldOne)
{
    const int code = insertParty(u"원래 이름"_s);
    ASSERT_GT(code, 0);
    CClient client;
    ASSERT_EQ(client.GetClientName(code), u"원래 이름"_s);

    // Reopened in place, as the connection routine does: the statements of
    // the old session are gone, the look-up must still answer.
    ASSERT_TRUE(OpenAdoConnection(g_cnMain, g_sDBMainFile, TempProgramFolder::password()));
    EXPECT_EQ(client.GetClientName(code), u"원래 이름"_s);

    // Another file under the same connection name, removed and added
    // without the program's routines: the look-up must read the new file.
    const QString copy = folder->file(u"DBS/copy.db"_s);
    ASSERT_TRUE(exec(u"VACUUM INTO ?"_s, {copy}));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"copy-edit"_s);
        db.setDatabaseName(copy);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(exec(db, u"UPDATE 고객 SET 고객명 = ? WHERE 고객코드 = ?"_s, {u"사본 이름"_s, code}));
        db.close();
    }
    QSqlDatabase::removeDatabase(u"copy-edit"_s);
    g_cnMain.close();
    g_cnMain = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"main"_s);
    g_cnMain = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"main"_s);
    g_cnMain.setDatabaseName(copy);
    ASSERT_TRUE(g_cnMain.open());
    EXPECT_EQ(client.GetClientName(code), u"사본 이름"_s);
}

TEST_F(KeptStatements, ACallRunsOnlyWithItsOwnValues)
{
    const int first = insertParty(u"첫째"_s);
    const int second = insertParty(u"둘째"_s);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const QString setMemo = u"UPDATE 고객 SET 메모 = ? WHERE 고객코드 = ?"_s;
    ExecOutcome outcome;
    ASSERT_TRUE(ExecPrepared(g_cnMain, setMemo, {u"처음"_s, first}, nullptr, &outcome));
    EXPECT_EQ(outcome.rowsAffected, 1);

    // Too few values: what a fresh statement does, never a run with the
    // code left bound by the call before.
    QSqlQuery fresh(g_cnMain);
    const bool freshRan = ExecSql(g_cnMain, setMemo, {u"다음"_s}, nullptr, &fresh);
    EXPECT_EQ(scalar(u"SELECT 메모 FROM 고객 WHERE 고객코드 = ?"_s, {first}).toString(), u"처음"_s);
    EXPECT_EQ(ExecPrepared(g_cnMain, setMemo, {u"다음"_s}, nullptr, &outcome), freshRan);
    EXPECT_EQ(scalar(u"SELECT 메모 FROM 고객 WHERE 고객코드 = ?"_s, {first}).toString(), u"처음"_s);

    // A statement that failed serves the next call as a fresh one would.
    ErrInfo err;
    EXPECT_FALSE(ExecPrepared(g_cnMain, u"UPDATE 고객 SET 등급 = ? WHERE 고객코드 = ?"_s, {987654, second}, &err,
                              &outcome));
    EXPECT_TRUE(IsForeignKeyError(outcome.error)) << err.description.toStdString();
    EXPECT_TRUE(ExecPrepared(g_cnMain, u"UPDATE 고객 SET 등급 = ? WHERE 고객코드 = ?"_s, {0, second}, &err,
                             &outcome));
    EXPECT_EQ(outcome.rowsAffected, 1);
}

TEST_F(KeptStatements, ATextRunAgainIsNotPreparedAgainAndAClosedConnectionKeepsNone)
{
    const int code = insertParty(u"한 번"_s);
    ASSERT_GT(code, 0);
    const QString sql = u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ? AND 고객구분 = 0"_s;
    const int before = StatementLease::keptCount(u"main"_s);
    for (int i = 0; i < 3; ++i) {
        RecordsetPtr rs;
        ASSERT_TRUE(OpenAdoRecordset(g_cnMain, rs, sql, {code}));
        EXPECT_EQ(rs->value(u"고객명"_s).toString(), u"한 번"_s);
        EXPECT_EQ(StatementLease::keptCount(u"main"_s), before + 1);
    }
    CloseAdoObject(g_cnMain);
    EXPECT_EQ(StatementLease::keptCount(u"main"_s), 0);
}

}
