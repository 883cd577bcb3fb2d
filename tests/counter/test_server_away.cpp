// The sales counter of a network installation while its database server is
// away, driven like a user: the outage is told once in the program's own
// words (never with a statement), a failed read is never taken for "not
// found" (no registration offered, nothing written), F5 keeps the list as
// it was, a save cut inside its unit leaves nothing, and the first action
// after the server is back opens the connection again. Each test runs on a
// cluster of its own, which it stops and starts.

#include "tests/counter/CounterFixture.h"

#include "engine/DbEngine.h"
#include "masterdata/MasterDataWindows.h"
#include "engine/ServerOutage.h"
#include "records/AdoConnection.h"
#include "tests/testkit/QtMessages.h"
#include "tests/testkit/ServerTestCluster.h"
#include "screenkit/HCText.h"
#include "transactions/FrmRcvSub.h"
#include "transactions/TransactionWindows.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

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

    // The box says that the work was not saved when the user was saving
    // it (a cell typed), and that the server cannot be reached when
    // nothing was being saved (a reload, a dialog opened).
    enum class Saving { No, Yes };
    void expectTheOneServerAwayBox(Saving saving)
    {
        ASSERT_EQ(msg.boxes().size(), 1);
        const MsgBoxCall &box = msg.boxes().first();
        EXPECT_EQ(box.routine, u"MsgWarn"_s);
        for (const QString &part : {u"서버와의 연결이 끊어졌습니다"_s, u"확인하세요"_s})
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString();
        EXPECT_EQ(box.text.contains(u"저장되지 않았습니다"_s), saving == Saving::Yes) << box.text.toStdString();
        EXPECT_EQ(box.text.contains(u"서버에 연결할 수 없습니다"_s), saving == Saving::No) << box.text.toStdString();
        for (const QString &sql : {u"SELECT"_s, u"UPDATE"_s, u"FROM"_s, u"선언되지"_s, u"MDB"_s})
            EXPECT_FALSE(box.text.contains(sql) || box.title.contains(sql)) << box.text.toStdString();
    }

    // The cursor on a line of the list as the user gets there: Up from the
    // entry row (the panel then shows the line's customer).
    void onLine(int row)
    {
        QApplication::setActiveWindow(main);
        list()->SetActiveCell(ClientName, list()->MaxRows());
        list()->setFocus();
        SettleEvents();
        for (int at = list()->MaxRows(); at > row; --at)
            key(Qt::Key_Up);
    }

    int receipts() { return count(u"수금"_s); }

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
    expectTheOneServerAwayBox(Saving::No);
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
// missing: one box, no offer to register, the name kept in the cell and
// nothing written; once the server is back the same name starts a line.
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
    expectTheOneServerAwayBox(Saving::Yes);
    EXPECT_TRUE(msg.floatMessages().contains(ServerOutage::refusedText())) << "the second try says so briefly";
    EXPECT_EQ(list()->MaxRows(), 1);
    EXPECT_EQ(list()->GetText(ClientName, 1), u"김민지"_s) << "what was typed stays";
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

// A stored line's customer typed while the server is away: the look-up
// cannot read, so the cell shows the stored name again at once with the
// cursor still in it, and the outage is told once - its box, and no short
// message right after it. A later refused action says so briefly. Once the
// server is back, a product typed into the entry row below continues the
// order of the customer the row above shows and stores.
TEST_F(CounterServerAway, AStoredLinesCustomerTypedWhileTheServerIsAwayShowsWhatIsStoredAndIsToldOnce)
{
    const int sale = line(u"2026-03-15"_s, u"09:00"_s, kim, 12000);
    open();
    ASSERT_EQ(list()->GetText(SaleCode, 1).toInt(), sale);

    halt();
    msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
    typeInto(ClientName, 1, u"박서연"_s);
    EXPECT_EQ(msg.pending(), 0);
    expectTheOneServerAwayBox(Saving::Yes);
    EXPECT_TRUE(msg.floatMessages().isEmpty()) << "the box told it: " << msg.floatMessages().join(u'|').toStdString();
    EXPECT_EQ(list()->GetText(ClientName, 1), u"김민지"_s) << "the stored name back at once";
    EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), kim);
    EXPECT_EQ(list()->ActiveCol(), ClientName);
    EXPECT_EQ(list()->ActiveRow(), 1);

    typeInto(Quantity, 1, u"3"_s);
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(msg.floatMessages().contains(ServerOutage::refusedText())) << "a later action says so briefly";
    EXPECT_DOUBLE_EQ(list()->GetFloat(Quantity, 1), 1);

    resume();
    const int entry = list()->MaxRows();
    typeInto(ProductName, entry, u"커트"_s);
    EXPECT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출 WHERE 고객코드 = ?"_s, {kim}).toInt(), 2)
        << "the new line under the customer the row above shows and stores";
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출 WHERE 고객코드 = ?"_s, {park}).toInt(), 0);
    for (int row = 1; row < list()->MaxRows(); ++row) {
        const int code = list()->GetText(SaleCode, row).toInt();
        if (code <= 0)
            continue;
        EXPECT_EQ(list()->GetText(ClientCode, row).toInt(),
                  recordtest::scalar(u"SELECT 고객코드 FROM 매출 WHERE 매출코드 = ?"_s, {code}).toInt());
        EXPECT_EQ(list()->GetText(ClientName, row), u"김민지"_s) << row;
    }
    expectTotalsMatchStoredLines();
}

// The session cut inside the unit of a cell's save (the server ends it as a
// restart would): one box in the program's words and no line of the driver
// on standard error, the cell back to what was stored, nothing of the unit
// written; the same edit then goes through.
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
    {
        // Told once, in the program's words: no statement runs on the
        // connection the cut closed, and the driver writes no line of it.
        const QtMessages written;
        typeInto(Quantity, 1, u"3"_s);
        EXPECT_EQ(written.containing(u"not open"_s), QStringList()) << "nothing run on the closed connection";
        EXPECT_EQ(written.containing(u"QSql"_s), QStringList()) << "no driver line";
    }
    EXPECT_EQ(msg.pending(), 0);
    expectTheOneServerAwayBox(Saving::Yes);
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

// F2 in the receipt dialog while the server is away: the customer who could
// not be read is no unregistered customer. One box (the outage: the read
// before the save failed, so the server cannot be reached; nothing typed
// is lost), nothing saved, the dialog open with what was typed; F2 once the server is back
// saves that receipt, once.
TEST_F(CounterServerAway, AReceiptSavedWhileTheServerIsAwayKeepsItsInputsAndIsSavedOnceItIsBack)
{
    RegisterTransactionWindows();
    const int sale = line(u"2026-03-15"_s, u"09:00"_s, lee, 30000);
    open();
    onLine(1);
    QString partyBefore, partyAfter, amountAfter;
    bool openAfterFailure = false;
    int boxesAfterFailure = -1;
    OnNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<FrmRcvSub *>(w);
        ASSERT_NE(dialog, nullptr);
        partyBefore = dialog->cmbClient()->currentText();
        dialog->amountBox()->setFocus(Qt::OtherFocusReason);
        SettleEvents(2);
        dialog->amountBox()->selectAll();
        QTest::keyClicks(dialog->amountBox(), u"10000"_s);

        halt();
        msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
        QTest::keyClick(dialog->amountBox(), Qt::Key_F2);
        SettleEvents();
        boxesAfterFailure = int(msg.boxes().size());
        openAfterFailure = dialog->isVisible();
        partyAfter = dialog->cmbClient()->currentText();
        amountAfter = dialog->amountBox()->text();
        // Again in the same outage: nothing more is said.
        QTest::keyClick(dialog->amountBox(), Qt::Key_F2);
        SettleEvents();

        resume();
        QTest::keyClick(dialog->amountBox(), Qt::Key_F2);
    }, 5000, 20000);
    key(Qt::Key_F6);
    ASSERT_TRUE(partyBefore.contains(u"이수진"_s)) << partyBefore.toStdString();
    EXPECT_EQ(boxesAfterFailure, 1) << "the outage alone, no 고객은 등록되어 있지 않습니다";
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(partyAfter, partyBefore);
    EXPECT_EQ(amountAfter, u"10,000"_s);
    expectTheOneServerAwayBox(Saving::No);
    EXPECT_TRUE(msg.floatMessages().contains(u"자료가 저장되었습니다."_s));
    ASSERT_EQ(receipts(), 1);
    EXPECT_EQ(recordtest::scalar(u"SELECT 매출코드 FROM 수금"_s).toInt(), sale);
    EXPECT_EQ(recordtest::scalar(u"SELECT 고객코드 FROM 수금"_s).toInt(), lee);
    EXPECT_EQ(Money::fromVariant(recordtest::scalar(u"SELECT 수금액 FROM 수금"_s)), Money::fromWon(10000));
    EXPECT_EQ(balance(lee), Money::fromWon(20000));
    EXPECT_EQ(count(u"고객"_s), 3) << "nobody registered twice";
}

// F6 while the server is away opens no receipt dialog (whether the line has
// a receipt is not known, and the customer is not): the one box, and the
// panel shows no figures rather than zeros. Once the server is back F6
// opens the dialog for the line's receipt, which is edited, not doubled.
TEST_F(CounterServerAway, TheReceiptDialogDoesNotOpenOnWhatCouldNotBeRead)
{
    RegisterTransactionWindows();
    const int sale = line(u"2026-03-15"_s, u"09:00"_s, lee, 30000);
    linkedReceipt(lee, sale, 5000);
    open();
    onLine(1);
    ASSERT_EQ(main->findChild<QLabel *>(u"pnlBalance"_s)->text(), u"25,000 "_s);

    halt();
    msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
    // A dialog that opened would meet no armed action and fail the test.
    key(Qt::Key_F6);
    expectTheOneServerAwayBox(Saving::No);
    EXPECT_EQ(main->findChild<QLabel *>(u"pnlBalance"_s)->text(), QString()) << "no figure rather than 0";
    EXPECT_EQ(main->findChild<QLabel *>(u"pnlPoint"_s)->text(), QString());

    resume();
    QString title;
    OnNextModal([&](QWidget *w) {
        title = w->windowTitle();
        QTest::keyClick(KeyTarget(w), Qt::Key_Escape);
    });
    onLine(1);
    key(Qt::Key_F6);
    EXPECT_EQ(title, u"입금 수정(매출과 연결)"_s);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(main->findChild<QLabel *>(u"pnlBalance"_s)->text(), u"25,000 "_s);
}

namespace {

// A server that is back but refuses this workstation, and how a test
// brings that about and mends it again (through a superuser session of its
// own, opened before).
struct Refusal {
    const char *name;
    QString told;   // the start-up's words for it
    std::function<void(QSqlDatabase &)> arrange;
    std::function<void(QSqlDatabase &)> mend;
};

void run(QSqlDatabase &admin, const QString &sql)
{
    QSqlQuery q(admin);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Ends the workstation's session, as a server restart would.
void cutSessions(QSqlDatabase &admin)
{
    run(admin, u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
               u"WHERE application_name = 'nuribit' AND pid <> pg_backend_pid()"_s);
}

} // namespace

// The server back, but refusing the workstation's connection: the reason
// the start-up gives (without TLS, the password file no longer matching,
// the database gone), told once for the outage; every later refused action
// says briefly that the server is away; the main window shows the outage
// until a connection works again.
TEST_F(CounterServerAway, AReconnectRefusedForAReasonTheStartUpKnowsIsToldWithThatReason)
{
    const ServerTestCluster::Cluster c = server->cluster();
    const QString database = InstalledServer().database;
    const QByteArray passwords = [&] {
        QFile f(c.passwordFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(passwords.isEmpty());
    const auto writePasswords = [&](const QByteArray &text) {
        QFile f(c.passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    const Refusal cases[] = {
        {"server without TLS", DbEngine::serverFaultText(DbEngine::Fault::NoEncryption),
         [](QSqlDatabase &admin) {
             run(admin, u"ALTER SYSTEM SET ssl = off"_s);
             run(admin, u"SELECT pg_reload_conf()"_s);
         },
         [](QSqlDatabase &admin) {
             run(admin, u"ALTER SYSTEM RESET ssl"_s);
             run(admin, u"SELECT pg_reload_conf()"_s);
         }},
        {"password file no longer matching", DbEngine::serverFaultText(DbEngine::Fault::WrongPassword),
         [&](QSqlDatabase &) {
             QByteArray wrong = passwords.trimmed();
             wrong = wrong.left(wrong.lastIndexOf(':') + 1) + "not-the-password\n";
             writePasswords(wrong);
         },
         [&](QSqlDatabase &) { writePasswords(passwords); }},
        {"database gone", DbEngine::serverFaultText(DbEngine::Fault::DatabaseMissing),
         [&](QSqlDatabase &admin) {
             cutSessions(admin);
             run(admin, u"ALTER DATABASE "_s + database + u" RENAME TO "_s + database + u"_away"_s);
         },
         [&](QSqlDatabase &admin) {
             run(admin, u"ALTER DATABASE "_s + database + u"_away RENAME TO "_s + database);
         }},
    };
    line(u"2026-03-15"_s, u"09:00"_s, kim, 12000);
    open();
    const QString caption = main->windowTitle();
    QSqlDatabase admin = ServerTestCluster::adminConnection(c, u"refusal-admin"_s, u"postgres"_s);
    ASSERT_TRUE(admin.isOpen());
    for (const Refusal &r : cases) {
        SCOPED_TRACE(r.name);
        msg.clear();
        r.arrange(admin);
        cutSessions(admin);
        msg.expect(u"MsgWarn"_s, r.told);
        key(Qt::Key_F5);
        ASSERT_EQ(msg.boxes().size(), 1);
        EXPECT_TRUE(msg.boxes().first().text.contains(r.told)) << msg.boxes().first().text.toStdString();
        EXPECT_FALSE(msg.boxes().first().text.contains(u"서버 컴퓨터가 켜져 있는지"_s)) << "not the generic text";
        EXPECT_TRUE(main->windowTitle().contains(u"서버 연결 끊김"_s)) << main->windowTitle().toStdString();
        const auto *line = main->findChild<QLabel *>(u"lblServerAway"_s);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());

        // Once per outage: a second refused action only says so briefly.
        key(Qt::Key_F5);
        EXPECT_EQ(msg.boxes().size(), 1);
        EXPECT_TRUE(msg.floatMessages().contains(ServerOutage::refusedText()));

        r.mend(admin);
        key(Qt::Key_F5);
        EXPECT_EQ(msg.boxes().size(), 1) << "back: nothing more is told";
        EXPECT_EQ(main->windowTitle(), caption);
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(list()->GetText(ClientCode, 1).toInt(), kim);
    }
    admin.close();
}
