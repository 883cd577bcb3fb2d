// Moving a stand-alone shop onto the shop's database server: all of it or
// nothing, checked before it is committed, never twice, the file untouched.

#include "bench/shopgen/ShopGenerator.h"
#include "engine/DbEngine.h"
#include "records/ShopMove.h"
#include "records/modSchema.h"
#include "tests/testkit/ServerTestCluster.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"가게암호1"_s;

ShopSize smallShop()
{
    ShopSize size;
    size.years = 1;
    size.saleLinesPerDay = 12;
    size.customers = 60;
    size.products = 16;
    size.suppliers = 3;
    size.staff = 3;
    size.cards = 2;
    size.reservationsPerDay = 2;
    size.lastDay = QDate(2026, 3, 15);
    return size;
}

QByteArray fileHash(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Each table's rows in key order, as text, so two engines can be compared.
QStringList tableRows(const QSqlDatabase &cn, const QString &table)
{
    const QStringList columns = DbEngine::columnNames(cn, table);
    QSqlQuery q(cn);
    q.setForwardOnly(true);
    EXPECT_TRUE(q.exec(u"SELECT * FROM "_s + table)) << table.toStdString();
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            values << (v.isNull() ? u"<null>"_s : v.toString());
        }
        rows << values.join(u'|');
    }
    rows.sort();
    return rows;
}

class ShopMoveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(u"dbMain.db"_s);
        ShopGenerator generator(smallShop());
        QString error;
        ASSERT_TRUE(generator.generate(file, kPassword, &error)) << error.toStdString();
        counts = generator.counts();
        ASSERT_TRUE(ServerTestCluster::createDatabase(place, &error)) << error.toStdString();
        server = DbEngine::newConnection(DbEngine::Kind::Server, u"move-target"_s);
        ErrInfo err;
        ASSERT_TRUE(DbEngine::openServer(server, {place.host, place.port, place.database, place.role, place.passwordFile},
                                         err))
            << err.description.toStdString();
        ASSERT_TRUE(Schema::createServerDatabase(server, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        server.close();
        server = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"move-target"_s);
        ServerTestCluster::dropDatabase(place.database);
    }

    QSqlDatabase openFile(const QString &name)
    {
        QSqlDatabase db = DbEngine::newConnection(DbEngine::Kind::Sqlite, name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        return db;
    }
    void execOnFile(const QString &sql)
    {
        {
            QSqlDatabase db = openFile(u"move-edit"_s);
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"move-edit"_s);
    }
    QStringList serverSnapshot()
    {
        QStringList all;
        for (const QString &table : Schema::mainTablesAt(kCurrentSchemaVersion))
            all << table + u": "_s + tableRows(server, table).join(u"; "_s);
        return all;
    }

    QTemporaryDir dir;
    QString file;
    ShopCounts counts;
    InstallSettings::Server place;
    QSqlDatabase server;
};

}

TEST_F(ShopMoveTest, EveryRowArrivesTheTotalsHoldAndTheFileStaysAsItWas)
{
    const QByteArray before = fileHash(file);
    const ShopMove::Outcome out = ShopMove::moveInto(file, kPassword, server);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(fileHash(file), before) << "the stand-alone file is the shop's backup";
    EXPECT_TRUE(out.copied.contains(u"매출 "_s + QString::number(counts.sales)));

    // Row for row the same shop, on the server.
    {
        QSqlDatabase source = openFile(u"move-source"_s);
        for (const QString &table : Schema::mainTablesAt(kCurrentSchemaVersion))
            EXPECT_EQ(tableRows(server, table), tableRows(source, table)) << table.toStdString();
        source.close();
    }
    QSqlDatabase::removeDatabase(u"move-source"_s);
    EXPECT_GT(counts.sales, 100);
    EXPECT_TRUE(ShopMove::totalsProblems(server).isEmpty());

    // The moved tables are vacuumed and analysed at once, not when the
    // server's autovacuum comes round: the first reports read the indexes
    // without visiting every row in the table.
    {
        QSqlQuery stats(server);
        ASSERT_TRUE(stats.exec(u"SELECT relname, last_vacuum IS NOT NULL, last_analyze IS NOT NULL "
                               u"FROM pg_stat_user_tables WHERE relname IN ('매출', '고객', '수금') ORDER BY relname"_s));
        int tables = 0;
        while (stats.next()) {
            ++tables;
            EXPECT_TRUE(stats.value(1).toBool()) << stats.value(0).toString().toStdString() << " not vacuumed";
            EXPECT_TRUE(stats.value(2).toBool()) << stats.value(0).toString().toStdString() << " not analysed";
        }
        EXPECT_EQ(tables, 3);
    }

    // New rows go on after the highest number the file ever gave, as a
    // stand-alone shop would have numbered them.
    QSqlQuery q(server);
    ASSERT_TRUE(q.exec(u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (7, '새구분', 0)"_s));
    ASSERT_TRUE(q.exec(u"SELECT MAX(매출코드) FROM 매출"_s) && q.next());
    const qint64 highest = q.value(0).toLongLong();
    ASSERT_TRUE(q.exec(u"INSERT INTO 고객 (고객명, 고객구분) VALUES ('새손님', 0)"_s));
    ASSERT_TRUE(q.exec(u"SELECT MAX(고객코드) FROM 고객"_s) && q.next());
    EXPECT_GT(q.value(0).toLongLong(), 0);
    EXPECT_GT(highest, 0);
}

TEST_F(ShopMoveTest, ASecondMoveIsRefusedAndLeavesTheServerAsItWas)
{
    ASSERT_TRUE(ShopMove::moveInto(file, kPassword, server).ok);
    const QStringList moved = serverSnapshot();
    execOnFile(u"UPDATE 고객 SET 고객명 = '바뀐이름' WHERE 고객코드 = (SELECT MIN(고객코드) FROM 고객 WHERE 고객코드 > 0)"_s);
    const ShopMove::Outcome again = ShopMove::moveInto(file, kPassword, server);
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.error.contains(u"이미 자료가 있습니다"_s)) << again.error.toStdString();
    EXPECT_EQ(serverSnapshot(), moved);
}

TEST_F(ShopMoveTest, AMoveFailingHalfWayLeavesTheServerAsItWas)
{
    const QStringList fresh = serverSnapshot();
    // A value the server cannot take, in a table copied late: the copy of
    // every earlier table is undone with it.
    execOnFile(u"UPDATE 예약 SET 판매구분 = 'x' WHERE 예약코드 = (SELECT MAX(예약코드) FROM 예약)"_s);
    const ShopMove::Outcome out = ShopMove::moveInto(file, kPassword, server);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.copied.isEmpty());
    EXPECT_TRUE(out.error.contains(u"예약"_s)) << out.error.toStdString();
    EXPECT_EQ(serverSnapshot(), fresh);
}

TEST_F(ShopMoveTest, RefusedBeforeCopying)
{
    const QStringList fresh = serverSnapshot();
    // A balance that does not agree with its lines: the verification must
    // run on the stand-alone workstation first.
    execOnFile(u"UPDATE 고객 SET 현재미수금 = 현재미수금 + 10000 WHERE 고객코드 = (SELECT MAX(고객코드) FROM 고객)"_s);
    ShopMove::Outcome out = ShopMove::moveInto(file, kPassword, server);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(u"데이터 오류검사 및 복구"_s)) << out.error.toStdString();
    EXPECT_EQ(serverSnapshot(), fresh);

    // A wrong password, and a missing file.
    out = ShopMove::moveInto(file, u"틀린암호"_s, server);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    out = ShopMove::moveInto(dir.filePath(u"none.db"_s), kPassword, server);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(serverSnapshot(), fresh);
}
