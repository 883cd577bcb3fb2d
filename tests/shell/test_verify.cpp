// Data verification and repair.

#include "bench/shopgen/ShopGenerator.h"
#include "platform/Clock.h"
#include "engine/DbEngine.h"
#include "records/Money.h"
#include "records/AdoConnection.h"
#include "records/modOption.h"
#include "records/ShopMove.h"
#include "engine/ScopedConnection.h"
#include "shell/DataVerifier.h"
#include "shell/FrmVerify.h"
#include "shell/FrmVerifyReport.h"
#include "shell/Globals.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/QueryPlan.h"
#include "tests/testkit/SqlValue.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Money as the records bind it.
QVariant won(qint64 amount)
{
    return Money::fromWon(amount).toVariant();
}

const QString kFound = u"문제가 있는 자료가 발견 되었습니다.    \r\n이자료는 모두 자동 수정되었습니다.\r\n수정된 자료에 대한 보고서를 보시겠습니까?"_s;

class Verify : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }

    QVariant value(const QString &text, const QVariantList &params = {})
    {
        return SqlValue(g_cnMain, text, params);
    }
    QStringList listLines(FrmVerify &w)
    {
        QStringList out;
        for (int i = 0; i < w.report()->List1()->count(); ++i)
            out << w.report()->List1()->item(i)->text();
        return out;
    }

    // A small shop whose stored totals are consistent.
    void consistentShop()
    {
        const QString stamp = u"2026-03-01 09:00:00"_s;
        sql(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, 최종수정일) "
            u"VALUES (1, 0, '김''미영', ?, ?, 10, 13, ?)"_s, {won(1000), won(3502), stamp});
        sql(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트) "
            u"VALUES (2, 1, '거래처', ?, ?, 0, 0)"_s, {won(0), won(5000)});
        sql(u"INSERT INTO 상품 (상품코드, 상품명, 초기재고, 현재재고, 비재고여부) VALUES (1, '샴푸', 10, 18.5, 0)"_s);
        sql(u"INSERT INTO 상품 (상품코드, 상품명, 초기재고, 현재재고, 비재고여부) VALUES (2, '커트', 0, 77, 1)"_s);
        sql(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 포인트, 최종수정일) "
            u"VALUES ('2026-03-01', 1, 1, 1.5, 1001, ?, ?, 3, ?)"_s, {won(0), won(1502), stamp});
        sql(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 포인트, 최종수정일) "
            u"VALUES ('2026-03-01', 1, 2, 1, 2000, ?, ?, 0, ?)"_s, {won(0), won(2000), stamp});
        sql(u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 할인금액, 사용포인트) VALUES ('2026-03-02', 1, ?, ?, 0)"_s,
            {won(900), won(100)});
        sql(u"INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량, 단가, 합계금액, 최종수정일) "
            u"VALUES ('2026-03-01', 2, 1, 10, 500, ?, ?)"_s, {won(5000), stamp});
    }
};

}

TEST_F(Verify, NothingToExamine)
{
    FrmVerify w;
    msg.expect(u"MsgInfo"_s, u"검색대상 자료가 없습니다."_s);
    w.btnStart_Click();
    EXPECT_EQ(GetOption(DataVerifier::kLastRunKey, u"unset"_s), DataVerifier::kNeverRun);
}

TEST_F(Verify, ConsistentShopIsReportedClean)
{
    consistentShop();
    FrmVerify w;
    msg.expect(u"MsgInfo"_s, u"모든 자료가 정상입니다."_s);
    w.btnStart_Click();
    EXPECT_EQ(GetOption(DataVerifier::kLastRunKey, QString()), u"2026-03-15 10:30:00"_s);
    EXPECT_EQ(w.progress()->value(), w.progress()->maximum());
    // 3 × 2 parties + 2 sale lines + 1 purchase line + 3 × 1 stock-managed product.
    EXPECT_EQ(w.progress()->maximum(), 12);
}

TEST_F(Verify, RepairsEveryWrongTotalAndListsIt)
{
    consistentShop();
    // Spoil: a line total, a balance and points, a supplier's points, the stock.
    sql(u"UPDATE 매출 SET 합계금액 = ? WHERE 상품코드 = 1"_s, {won(1501)});
    sql(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 단가, 합계금액, 최종수정일) "
        u"VALUES ('2026-03-03', 1, 2, -1, 1000.5, ?, '2026-03-03 10:00:00')"_s, {won(0)});
    sql(u"UPDATE 고객 SET 현재미수금 = ?, 현재포인트 = 1 WHERE 고객코드 = 1"_s, {won(9999)});
    sql(u"UPDATE 고객 SET 현재포인트 = 40 WHERE 고객코드 = 2"_s);
    sql(u"UPDATE 상품 SET 현재재고 = 3 WHERE 상품코드 = 1"_s);

    FrmVerify w;
    msg.expect(u"MsgYesNo"_s, kFound, vbNo);
    w.btnStart_Click();
    EXPECT_EQ(listLines(w), (QStringList{
        u"[매출합계금액 오류 수정] : 2026-03-01 김'미영 샴푸 1.5x1001(할인금액:0)   1501 ▷ 1502 수정"_s,
        u"[매출합계금액 오류 수정] : 2026-03-03 김'미영 커트 -1x1000.5(할인금액:0)   0 ▷ -1001 수정"_s,
        u"[잔액계산 오류 수정] : 김'미영 9999 ▷ 2501 수정"_s,
        u"[포인트계산 오류 수정] : 김'미영 1 ▷ 13 수정"_s,
        u"[포인트계산 오류 수정] : 거래처 40 ▷ 0 수정"_s,
        u"[재고계산 오류 수정] : 샴푸 3 ▷ 18.5 수정"_s,
    }));
    EXPECT_EQ(Money::fromVariant(value(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 1"_s)), Money::fromWon(2501));
    EXPECT_EQ(value(u"SELECT 현재포인트 FROM 고객 WHERE 고객코드 = 2"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(value(u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = 1"_s).toDouble(), 18.5);
    EXPECT_DOUBLE_EQ(value(u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = 2"_s).toDouble(), 77) << "not managed: untouched";
    // The line-total repair touches only that column.
    EXPECT_EQ(value(u"SELECT 최종수정일 FROM 매출 WHERE 상품코드 = 1"_s).toString(), u"2026-03-01 09:00:00"_s);

    // A second run finds nothing: lines are examined only when written since.
    msg.expect(u"MsgInfo"_s, u"모든 자료가 정상입니다."_s);
    w.btnStart_Click();
}

// The verification keeps its sums to itself: the receivables report's work
// table, open in a window of this workstation, keeps its rows through a run
// that repairs parties and stock and through the closing of the window.
TEST_F(Verify, LeavesTheReceivablesReportsWorkTableAlone)
{
    consistentShop();
    sql(u"UPDATE 고객 SET 현재미수금 = ? WHERE 고객코드 = 1"_s, {won(9999)});
    sql(u"UPDATE 상품 SET 현재재고 = 3 WHERE 상품코드 = 1"_s);
    QSqlQuery row(g_cnReport);
    ASSERT_TRUE(row.exec(u"INSERT INTO 고객별미수금 (고객코드, 고객명, 이월, 판매금액, 입금액, 미수금액) "
                         u"VALUES (7, '박정희', 100, 200, 300, 400)"_s))
        << row.lastError().text().toStdString();
    const auto reportRows = [] {
        return SqlValue(g_cnReport, u"SELECT COUNT(*) || ' ' || MIN(고객명) || ' ' || SUM(미수금액) FROM 고객별미수금"_s)
            .toString();
    };
    {
        FrmVerify w;
        msg.expect(u"MsgYesNo"_s, kFound, vbNo);
        w.btnStart_Click();
        EXPECT_EQ(listLines(w).size(), 2);
        EXPECT_EQ(reportRows(), u"1 박정희 400"_s);
        w.reject();
    }
    EXPECT_EQ(reportRows(), u"1 박정희 400"_s);
    EXPECT_EQ(Money::fromVariant(value(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 1"_s)), Money::fromWon(3502));
}

// The shop move refuses a shop whose stored totals differ from the ones the
// verification computes, from the same sums: what one finds, the other
// repairs, and after a run the move finds nothing.
TEST_F(Verify, TheShopMoveChecksTheTotalsTheVerificationRepairs)
{
    consistentShop();
    EXPECT_EQ(ShopMove::totalsProblems(g_cnMain), QStringList());
    sql(u"UPDATE 고객 SET 현재미수금 = ?, 현재포인트 = 1 WHERE 고객코드 = 1"_s, {won(9999)});
    sql(u"UPDATE 고객 SET 현재미수금 = ? WHERE 고객코드 = 2"_s, {won(4000)});
    sql(u"UPDATE 상품 SET 현재재고 = 3 WHERE 상품코드 = 1"_s);
    EXPECT_EQ(ShopMove::totalsProblems(g_cnMain), (QStringList{
        u"고객 1: 현재미수금 9999 ≠ 3502"_s,
        u"고객 1: 현재포인트"_s,
        u"고객 2: 현재미수금 4000 ≠ 5000"_s,
        u"상품 1: 현재재고"_s,
    }));

    FrmVerify w;
    msg.expect(u"MsgYesNo"_s, kFound, vbNo);
    w.btnStart_Click();
    EXPECT_EQ(listLines(w), (QStringList{
        u"[잔액계산 오류 수정] : 김'미영 9999 ▷ 3502 수정"_s,
        u"[포인트계산 오류 수정] : 김'미영 1 ▷ 13 수정"_s,
        u"[잔액계산 오류 수정] : 거래처 4000 ▷ 5000 수정"_s,
        u"[재고계산 오류 수정] : 샴푸 3 ▷ 18.5 수정"_s,
    }));
    EXPECT_EQ(ShopMove::totalsProblems(g_cnMain), QStringList());
}

// A receipt linked to a sale line that is no longer there (left by an
// older release) is listed and unlinked; its amounts and postings stay.
TEST_F(Verify, ReceiptLinkedToAMissingLineIsUnlinked)
{
    consistentShop();
    const QVariant line = value(u"SELECT MIN(매출코드) FROM 매출"_s);
    sql(u"UPDATE 수금 SET 매출코드 = 9999"_s);
    sql(u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 할인금액, 사용포인트, 매출코드) VALUES ('2026-03-03', 1, ?, ?, 0, ?)"_s,
        {won(0), won(0), line});
    FrmVerify w;
    msg.expect(u"MsgYesNo"_s, kFound, vbNo);
    w.btnStart_Click();
    EXPECT_EQ(listLines(w), QStringList{u"[입금연결 오류 수정] : 2026-03-02 김'미영 900 매출코드 9999 ▷ 0 수정"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM 수금 WHERE 매출코드 = 0"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT 매출코드 FROM 수금 WHERE 수금일자 = '2026-03-03'"_s), line) << "a live link stays";
    EXPECT_EQ(Money::fromVariant(value(u"SELECT 수금액 FROM 수금 WHERE 수금일자 = '2026-03-02'"_s)), Money::fromWon(900));
    EXPECT_EQ(Money::fromVariant(value(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 1"_s)), Money::fromWon(3502));

    msg.expect(u"MsgInfo"_s, u"모든 자료가 정상입니다."_s);
    w.btnStart_Click();
}

// A customer's receipt linked to a line that is now another customer's
// (left by a release that moved the line alone): listed and unlinked; the
// receipt stays its customer's and every balance stays as it is.
TEST_F(Verify, ReceiptLinkedToAnotherCustomersLineIsUnlinked)
{
    consistentShop();
    const QVariant line = value(u"SELECT MIN(매출코드) FROM 매출"_s);
    sql(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명, 초기미수금, 현재미수금, 초기포인트, 현재포인트) "
        u"VALUES (3, 0, '이수진', ?, ?, 0, 0)"_s, {won(0), won(-1000)});
    sql(u"INSERT INTO 수금 (수금일자, 고객코드, 수금액, 할인금액, 사용포인트, 매출코드) VALUES ('2026-03-03', 3, ?, ?, 0, ?)"_s,
        {won(1000), won(0), line});
    FrmVerify w;
    msg.expect(u"MsgYesNo"_s, kFound, vbNo);
    w.btnStart_Click();
    EXPECT_EQ(listLines(w), QStringList{u"[입금연결 오류 수정] : 2026-03-03 이수진 1000 매출코드 "_s + line.toString()
                                        + u" ▷ 0 수정"_s});
    EXPECT_EQ(value(u"SELECT 매출코드 FROM 수금 WHERE 고객코드 = 3"_s).toInt(), 0);
    EXPECT_EQ(Money::fromVariant(value(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 3"_s)), Money::fromWon(-1000));
    EXPECT_EQ(Money::fromVariant(value(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 1"_s)), Money::fromWon(3502));

    msg.expect(u"MsgInfo"_s, u"모든 자료가 정상입니다."_s);
    w.btnStart_Click();
}

TEST_F(Verify, LinesWrittenBeforeTheLastRunAreNotExamined)
{
    consistentShop();
    SetOption(DataVerifier::kLastRunKey, u"2026-03-10 00:00:00"_s);
    sql(u"UPDATE 매출 SET 합계금액 = ? WHERE 상품코드 = 1"_s, {won(1501)});   // stamp stays 2026-03-01
    FrmVerify w;
    msg.expect(u"MsgYesNo"_s, kFound, vbYes);
    OnNextModal([](QWidget *report) {
        EXPECT_EQ(report->objectName(), u"FrmVerifyReport"_s);
        report->close();
    });
    w.btnStart_Click();
    // The wrong total stays; the balance is recomputed from it.
    EXPECT_EQ(listLines(w), QStringList{u"[잔액계산 오류 수정] : 김'미영 3502 ▷ 3501 수정"_s});
}

// A pass whose read fails is told once, in the program's words (never the
// statement, nor what a server adds to its message), and ends the run.
TEST_F(Verify, FailingCheckKeepsTheLastRunTime)
{
    consistentShop();
    ASSERT_TRUE(QSqlQuery(g_cnMain).exec(u"DROP TABLE 지불"_s));
    FrmVerify w;
    msg.expect(u"MsgError"_s, DbEngine::isServer(g_cnMain) ? u"relation \"지불\" does not exist"_s : u"no such table: 지불"_s);
    w.btnStart_Click();
    EXPECT_EQ(GetOption(DataVerifier::kLastRunKey, u"unset"_s), DataVerifier::kNeverRun);
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(msg.boxes()[0].text.startsWith(u"자료를 찾는 중 오류가 발생했습니다."_s)) << msg.boxes()[0].text.toStdString();
    EXPECT_FALSE(msg.boxes()[0].text.contains(u"SELECT"_s)) << msg.boxes()[0].text.toStdString();
}

// The balance pass reads a column the server knows under another name: the
// box tells what went wrong in one line, without the hint the server adds.
TEST_F(Verify, TheBalancePassThatCannotBeReadIsToldInTheProgramsWords)
{
    consistentShop();
    ASSERT_TRUE(QSqlQuery(g_cnMain).exec(u"ALTER TABLE 지불 RENAME COLUMN 지불액 TO 지불금액"_s));
    FrmVerify w;
    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    w.btnStart_Click();
    EXPECT_EQ(GetOption(DataVerifier::kLastRunKey, u"unset"_s), DataVerifier::kNeverRun);
    ASSERT_EQ(msg.boxes().size(), 1);
    const QString told = msg.boxes()[0].text;
    EXPECT_TRUE(told.contains(u"지불액"_s)) << told.toStdString();
    EXPECT_FALSE(told.contains(u"SELECT"_s)) << told.toStdString();
    // The engine's message is its one line, after 오류내용.
    const QString description = told.section(u"오류내용 : "_s, 1).section(u"\r\n"_s, 0, 0);
    EXPECT_TRUE(description.contains(u"지불액"_s)) << told.toStdString();
    for (const QString &added : {u"ERROR"_s, u"HINT"_s, u"힌트"_s, u"Perhaps"_s, u"LINE"_s, u"\n"_s})
        EXPECT_FALSE(description.contains(added)) << told.toStdString();
    EXPECT_NE(msg.boxes()[0].title, u"ERROR"_s);
}

TEST_F(Verify, RacingPostingsAreNeverLost)
{
    consistentShop();
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    // Another workstation keeps selling: a line and its posting, together,
    // in a write unit begun as the program begins one.
    QThread *poster = QThread::create([&] {
        {
            QSqlDatabase db = otherWorkstation(u"poster"_s);
            const QStringList begin = DbEngine::unitBeginStatements(db);
            QSqlQuery q(db);
            const auto withPrice = [&q](const QString &text) {
                q.prepare(text);
                q.addBindValue(won(100));
                return q.exec();
            };
            while (!stop.load()) {
                bool ok = true;
                for (const QString &statement : begin)
                    ok = ok && q.exec(statement);
                ok = ok && withPrice(u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 수량, 단가, 합계금액, 포인트, 최종수정일) "
                                     u"VALUES ('2026-03-15', 1, 1, 1, 100, ?, 1, '2026-03-15 10:30:00')"_s);
                ok = ok && withPrice(u"UPDATE 고객 SET 현재미수금 = 현재미수금 + ?, 현재포인트 = 현재포인트 + 1 WHERE 고객코드 = 1"_s);
                ok = ok && q.exec(u"UPDATE 상품 SET 현재재고 = 현재재고 - 1 WHERE 상품코드 = 1"_s);
                if (ok && q.exec(u"COMMIT"_s))
                    ++posted;
                else
                    q.exec(u"ROLLBACK"_s);
                QThread::usleep(200);
            }
            q.finish();
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"poster"_s);
    });
    poster->start();
    msg.setLenient(true);
    for (int i = 0; i < 40; ++i) {
        FrmVerify w;
        w.btnStart_Click();
        EXPECT_TRUE(w.report()->List1()->count() == 0) << "a consistent database needs no repair";
    }
    stop = true;
    poster->wait();
    delete poster;
    EXPECT_GT(posted.load(), 0);

    const int n = posted.load();
    EXPECT_EQ(Money::fromVariant(value(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = 1"_s)), Money::fromWon(3502 + 100 * n));
    EXPECT_EQ(value(u"SELECT 현재포인트 FROM 고객 WHERE 고객코드 = 1"_s).toInt(), 13 + n);
    EXPECT_DOUBLE_EQ(value(u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = 1"_s).toDouble(), 18.5 - n);
}

namespace {

// The table a statement reads its lines from.
QString readTable(const QString &sql)
{
    return sql.section(u" FROM "_s, 1).section(u' ', 0, 0);
}

// The plans the passes are written for: every sum reads its table once,
// in a scan, instead of walking an index that lacks the summed columns and
// fetching every line at random; the changed lines come through the index
// on 최종수정일; a first run walks the date index without sorting.
void expectVerificationPlans(const QSqlDatabase &db)
{
    QStringList sums = DataVerifier::partyMovesSql(0) + DataVerifier::partyMovesSql(1) + DataVerifier::stockMovesSql();
    for (const QString &sql : sums) {
        const QStringList plan = QueryPlan(db, sql);
        const QString table = readTable(sql);
        // The table itself or an index that holds every column summed.
        const bool once = std::any_of(plan.cbegin(), plan.cend(), [&table](const QString &step) {
            return step == u"SCAN "_s + table || step.startsWith(u"SCAN "_s + table + u" USING COVERING INDEX "_s);
        });
        EXPECT_TRUE(once) << plan.join(u" | "_s).toStdString();
        for (const QString &step : plan) {
            EXPECT_TRUE(!step.contains(u"USING INDEX"_s) || step.contains(u"COVERING INDEX"_s))
                << step.toStdString() << " in " << sql.toStdString();
        }
    }
    for (const QString &table : {u"매출"_s, u"매입"_s}) {
        SCOPED_TRACE(table.toStdString());
        const QStringList changed = QueryPlan(db, DataVerifier::linesSql(table, true), u"2026-03-14 00:00:00"_s);
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.first(), u"SEARCH %1 USING INDEX %1_최종수정일 (최종수정일>?)"_s.arg(table));
        const QStringList all = QueryPlan(db, DataVerifier::linesSql(table, false), DataVerifier::kNeverRun);
        EXPECT_EQ(all, QStringList{u"SCAN %1 USING INDEX %1_%1일자"_s.arg(table)});
    }
}

}

TEST_F(Verify, PassesTakeTheirPlansOnANewDatabase)
{
    expectVerificationPlans(g_cnMain);
}

TEST(VerifyPlans, PassesTakeTheirPlansOnAShopWithStatistics)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"shop.db"_s);
    ShopSize size;
    size.years = 1;
    size.saleLinesPerDay = 60;
    size.customers = 300;
    size.products = 40;
    size.lastDay = QDate(2026, 3, 15);
    QString error;
    ASSERT_TRUE(ShopGenerator(size).generate(file, QString(), &error)) << error.toStdString();
    ScopedConnection shop(file, ScopedConnection::ReadWrite, kBusyTimeoutMs);
    ASSERT_TRUE(shop.isOpen());
    expectVerificationPlans(shop.db());
    // And with statistics read from every line.
    ASSERT_TRUE(QSqlQuery(shop.db()).exec(u"PRAGMA analysis_limit = 0"_s));
    ASSERT_TRUE(QSqlQuery(shop.db()).exec(u"ANALYZE"_s));
    expectVerificationPlans(shop.db());
}

TEST(VerifyNumbers, PlainNumbersHaveNoTrailingZeros)
{
    EXPECT_EQ(PlainNumber(15000), u"15000"_s);
    EXPECT_EQ(PlainNumber(2.5), u"2.5"_s);
    EXPECT_EQ(PlainNumber(-0.0), u"0"_s);
    EXPECT_EQ(PlainNumber(0.1 + 0.2), u"0.3"_s);
}

TEST_F(Verify, ClosingItselfGivesTheKeyboardBackToTheMainWindow)
{
    struct Case {
        bool clean;
        QString text;
    };
    for (const Case &c : {Case{false, u"검색대상 자료가 없습니다."_s}, Case{true, u"모든 자료가 정상입니다."_s}}) {
        if (c.clean)
            consistentShop();
        QWidget main;
        main.resize(400, 300);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        FrmVerify w(&main);
        msg.expect(u"MsgInfo"_s, c.text);
        OnNextModal([](QWidget *window) { window->findChild<QPushButton *>(u"btnStart"_s)->click(); });
        EXPECT_EQ(w.exec(), QDialog::Rejected);
        EXPECT_TRUE(WaitFor([&main] { return main.isActiveWindow(); }, 2000)) << c.text.toStdString();
    }
}
