// The sales counter of a network installation while its database server is
// away, driven like a user: the outage is told once in the program's own
// words (never with a statement), a failed read is never taken for "not
// found" (no registration offered, nothing written), F5 keeps the list as
// it was, a save cut inside its unit leaves nothing, and the first action
// after the server is back opens the connection again. Each test runs on a
// cluster of its own, which it stops and starts.

#include "tests/counter/CounterFixture.h"

#include "masterdata/MasterDataWindows.h"
#include "tests/testkit/ServerTestCluster.h"

#include <memory>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class CounterServerAway : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        RegisterMasterDataWindows();
        server = std::make_unique<ServerTestCluster::PrivateCluster>();
        ASSERT_TRUE(server->started()) << server->error().toStdString();
        QString error;
        ASSERT_TRUE(openOnCluster(server->cluster(), &error)) << error.toStdString();
        makeShop();
    }

    void halt()
    {
        QString error;
        ASSERT_TRUE(server->halt(&error)) << error.toStdString();
    }
    void resume()
    {
        QString error;
        ASSERT_TRUE(server->resume(&error)) << error.toStdString();
    }

    // Counts read by another workstation (this one's connection is the one
    // under test).
    int count(const QString &table)
    {
        QSqlDatabase other = otherWorkstation(u"other-count"_s);
        return recordtest::scalar(other, u"SELECT COUNT(*) FROM "_s + table).toInt();
    }

    void expectTheOneServerAwayBox()
    {
        ASSERT_EQ(msg.boxes().size(), 1);
        const MsgBoxCall &box = msg.boxes().first();
        EXPECT_EQ(box.routine, u"MsgWarn"_s);
        for (const QString &part : {u"서버와의 연결이 끊어졌습니다"_s, u"저장되지 않았습니다"_s, u"확인하세요"_s})
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString();
        for (const QString &sql : {u"SELECT"_s, u"UPDATE"_s, u"FROM"_s, u"선언되지"_s, u"MDB"_s})
            EXPECT_FALSE(box.text.contains(sql) || box.title.contains(sql)) << box.text.toStdString();
    }

    std::unique_ptr<ServerTestCluster::PrivateCluster> server;
};

} // namespace

// F5 while the server is away: one box, and the list stays as it was with
// its entry row; F5 again in the same outage tells nothing more; F5 once
// the server is back reads the list again, with the line stored meanwhile.
TEST_F(CounterServerAway, F5KeepsTheListWhileTheServerIsAwayAndReadsItOnceItIsBack)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 12000);
    line(u"2026-03-15"_s, u"09:10"_s, lee, 30000);
    open();
    ASSERT_EQ(list()->MaxRows(), 3) << "two lines and the entry row";
    const QStringList names = column(ClientName);
    const QStringList codes = column(SaleCode);
    // A line of this day stored before the server goes, not listed yet.
    line(u"2026-03-15"_s, u"09:20"_s, park, 8000);

    halt();
    msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
    key(Qt::Key_F5);
    EXPECT_EQ(msg.pending(), 0);
    key(Qt::Key_F5);
    expectTheOneServerAwayBox();
    EXPECT_EQ(column(ClientName), names);
    EXPECT_EQ(column(SaleCode), codes);
    ASSERT_EQ(list()->MaxRows(), 3);
    EXPECT_EQ(list()->GetText(SaleDate, 3), u"2026-03-15"_s) << "the entry row keeps its date";
    EXPECT_EQ(list()->GetText(ClientName, 3), QString());
    EXPECT_EQ(list()->GetText(SaleCode, 3), QString());

    resume();
    key(Qt::Key_F5);
    EXPECT_EQ(msg.boxes().size(), 1) << "the reload after the outage reconnects quietly";
    ASSERT_EQ(list()->MaxRows(), 4);
    EXPECT_EQ(list()->GetText(ClientName, 3), u"박서연"_s);
    EXPECT_EQ(list()->GetText(ClientName, 4), QString());
    expectTotalsMatchStoredLines();
}

// A customer's name typed while the server is away is neither found nor
// missing: one box, no offer to register, the cell empty again and nothing
// written; once the server is back the same name starts a line.
TEST_F(CounterServerAway, ACustomerTypedWhileTheServerIsAwayIsNotOfferedForRegistration)
{
    open();
    ASSERT_EQ(list()->MaxRows(), 1);
    halt();
    msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
    // Any question (the registration's "…등록하시겠습니까?") fails the test.
    typeInto(ClientName, 1, u"김민지"_s);
    EXPECT_EQ(msg.pending(), 0);
    typeInto(ClientName, 1, u"김민지"_s);
    expectTheOneServerAwayBox();
    EXPECT_EQ(list()->MaxRows(), 1);
    EXPECT_EQ(list()->GetText(ClientName, 1), QString());
    EXPECT_EQ(list()->GetText(ClientCode, 1), QString());

    resume();
    EXPECT_EQ(count(u"고객"_s), 3) << "no customer registered";
    EXPECT_EQ(count(u"매출"_s), 0) << "no line written";
    typeInto(ClientName, 1, u"김민지"_s);
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), kim);
    EXPECT_EQ(count(u"매출"_s), 1);
    EXPECT_EQ(count(u"고객"_s), 3);
}

// The session cut inside the unit of a cell's save (the server ends it as a
// restart would): one box in the program's words, the cell back to what was
// stored, nothing of the unit written; the same edit then goes through.
TEST_F(CounterServerAway, ACutInsideAGridSaveIsToldOnceAndLeavesNothing)
{
    const int sale = line(u"2026-03-15"_s, u"09:00"_s, kim, 12000);
    ASSERT_TRUE(recordtest::exec(u"CREATE SEQUENCE cut_once"_s));
    ASSERT_TRUE(recordtest::exec(u"CREATE FUNCTION cut_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                 u"IF nextval('cut_once') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                                 u"PERFORM pg_sleep(10); END IF; RETURN NEW; END $$"_s));
    ASSERT_TRUE(recordtest::exec(
        u"CREATE TRIGGER cut_sale BEFORE UPDATE ON 매출 FOR EACH ROW EXECUTE FUNCTION cut_session()"_s));
    open();
    ASSERT_EQ(list()->GetText(SaleCode, 1).toInt(), sale);

    msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
    typeInto(Quantity, 1, u"3"_s);
    EXPECT_EQ(msg.pending(), 0);
    expectTheOneServerAwayBox();
    EXPECT_DOUBLE_EQ(list()->GetFloat(Quantity, 1), 1) << "the cell shows what is stored";
    EXPECT_EQ(Money::fromVariant(recordtest::scalar(u"SELECT 합계금액 FROM 매출 WHERE 매출코드 = ?"_s, {sale})),
              Money::fromWon(12000));
    EXPECT_EQ(balance(kim), Money::fromWon(12000));

    typeInto(Quantity, 1, u"3"_s);
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_DOUBLE_EQ(recordtest::scalar(u"SELECT 수량 FROM 매출 WHERE 매출코드 = ?"_s, {sale}).toDouble(), 3);
    EXPECT_EQ(balance(kim), Money::fromWon(36000));
    expectTotalsMatchStoredLines();
}
