// Customers and suppliers: the record, its save rules and the two ledger
// operations every transaction posts through.

#include "engine/DbEngine.h"
#include "records/CClient.h"
#include "records/DataChecks.h"
#include "records/writeunit/DbTransaction.h"
#include "records/modAdoDB.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/SqlValue.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

class ClientRecord : public RecordTest
{
protected:
    // Reads the stored current balance rather than the object's field, so the tests see what the
    // postings wrote.
    static Money balanceOf(int code)
    {
        return Money::fromVariant(scalar(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = ?"_s, {code}));
    }
    static int pointsOf(int code)
    {
        return scalar(u"SELECT 현재포인트 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toInt();
    }
    // The last-modified stamp, which postings must leave as the fixture inserted it.
    static QString stampOf(int code)
    {
        return scalar(u"SELECT 최종수정일 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString();
    }
};

} // namespace

// ---- ledger operations ----------------------------------------------------

TEST_F(ClientRecord, PostingsAddToTheTotalsAndLeaveTheStamp)
{
    // A customer whose current balance is 10000 won with 40 points, as the later arithmetic relies
    // on.
    const int code = insertParty(u"홍길동"_s, 0, Money::fromWon(10000), 40);
    ASSERT_GT(code, 0);

    // Neither Find nor setFldCode is called first: the posting names its code, and the object
    // takes it, as the check two lines down shows.
    CClient poster;   // fldCode need not be set first
    EXPECT_TRUE(poster.UpdateBalance(code, Money::fromWon(-3000)));
    EXPECT_EQ(balanceOf(code), Money::fromWon(7000));
    EXPECT_EQ(poster.fldCode(), code);
    // Fractions of a won are kept exactly.
    EXPECT_TRUE(poster.UpdateBalance(code, Money::fromUnits(12345)));
    // 7000 won is 70,000,000 units, and adding 12,345 units gives 70,012,345, with no rounding to
    // the won.
    EXPECT_EQ(balanceOf(code), Money::fromUnits(7000 * 10000 + 12345));

    EXPECT_TRUE(poster.UpdatePoint(code, 15));
    EXPECT_TRUE(poster.UpdatePoint(code, -5));
    // 40 + 15 - 5 = 50.
    EXPECT_EQ(pointsOf(code), 50);
    // A change of 0 is accepted and changes nothing.
    EXPECT_TRUE(poster.UpdatePoint(code, 0));
    EXPECT_TRUE(poster.UpdateBalance(code, Money()));
    EXPECT_EQ(pointsOf(code), 50);
    EXPECT_EQ(balanceOf(code), Money::fromUnits(7000 * 10000 + 12345));

    // Postings are not edits of the record.
    EXPECT_EQ(stampOf(code), u"2020-01-01 00:00:00"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(ClientRecord, PostingsToNoPartyAreRefusedWithTheirTexts)
{
    const int code = insertParty(u"홍길동"_s, 0, Money::fromWon(10000), 40);
    CClient poster;
    poster.setFldCode(code);

    // Code -1 is refused before any read, with the definition-error text.
    msg.expect(u"MsgWarn"_s, u"고객코드 정의 오류입니다."_s);
    EXPECT_FALSE(poster.UpdateBalance(-1, Money::fromWon(5000)));
    msg.expect(u"MsgWarn"_s, u"고객코드 정의 오류입니다."_s);
    EXPECT_FALSE(poster.UpdatePoint(-1, 7));
    // Nothing was read or written, and the object still names its party.
    EXPECT_EQ(poster.fldCode(), code);
    // The refused code -1 is not taken into the object, unlike the deleted code below, and neither
    // total moved.
    EXPECT_EQ(balanceOf(code), Money::fromWon(10000));
    EXPECT_EQ(pointsOf(code), 40);

    // A code that existed and was deleted passes the definition check and fails only on the read.
    const int gone = insertParty(u"삭제될고객"_s);
    ASSERT_TRUE(exec(u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {gone}));
    msg.expect(u"MsgWarn"_s);
    EXPECT_FALSE(poster.UpdateBalance(gone, Money::fromWon(100)));
    msg.expect(u"MsgWarn"_s);
    EXPECT_FALSE(poster.UpdatePoint(gone, 3));
    const auto boxes = msg.boxes();
    // Two definition errors come first, then two not-found boxes that name the deleted code.
    ASSERT_EQ(boxes.size(), 4);
    const QString notFound = u"고객코드["_s + QString::number(gone) + u"]에 해당하는 자료를 찾을 수 없습니다."_s;
    EXPECT_EQ(boxes[0].text, u"고객코드 정의 오류입니다."_s);
    EXPECT_EQ(boxes[0].title, kAppTitle);
    EXPECT_EQ(boxes[2].text, notFound);
    EXPECT_EQ(boxes[3].text, notFound);
    // The object now names the code it posted to.
    EXPECT_EQ(poster.fldCode(), gone);
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, u" WHERE 고객코드 = ?"_s, {gone}), 0);
}

TEST_F(ClientRecord, RefusedPostingInsideAWriteUnitUndoesTheWholeUnit)
{
    const int code = insertParty(u"홍길동"_s, 0, Money::fromWon(10000), 40);
    // The refusal of 424242 is expected as a warning that names the code.
    msg.expect(u"MsgWarn"_s, u"고객코드[424242]"_s);
    {
        DbTransaction sale(g_cnMain);
        ASSERT_TRUE(sale.begun());
        CClient a;
        EXPECT_TRUE(a.UpdateBalance(code, Money::fromWon(2500)));
        EXPECT_TRUE(a.UpdatePoint(code, 25));
        CClient b;
        EXPECT_FALSE(b.UpdatePoint(424242, 25));
        // b's refusal inside the unit makes the commit fail, so a's balance and points postings
        // are undone with it.
        EXPECT_FALSE(sale.commit());
    }
    EXPECT_EQ(balanceOf(code), Money::fromWon(10000));
    EXPECT_EQ(pointsOf(code), 40);

    // Joined units land with their owner.
    {
        // With no refusal, both postings commit as one: 10000 + 2500 = 12500 won and 40 + 25 = 65
        // points.
        DbTransaction sale(g_cnMain);
        CClient a;
        EXPECT_TRUE(a.UpdateBalance(code, Money::fromWon(2500)));
        EXPECT_TRUE(a.UpdatePoint(code, 25));
        EXPECT_TRUE(sale.commit());
    }
    EXPECT_EQ(balanceOf(code), Money::fromWon(12500));
    EXPECT_EQ(pointsOf(code), 65);
    // Neither unit leaves a transaction open on the main connection.
    EXPECT_FALSE(DbTransaction::isActive(g_cnMain));
}

TEST_F(ClientRecord, PostingsOfTwoWorkstationsAddUp)
{
    const int code = insertParty(u"홍길동"_s, 0, Money::fromWon(1000));
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    CClient here;
    // 1000 + 300 here, + 200 from the other connection, + 50 here = 1550. Each posting adds to the
    // stored value, so the other workstation's 200 is kept.
    EXPECT_TRUE(here.UpdateBalance(code, Money::fromWon(300)));
    ASSERT_TRUE(exec(other, u"UPDATE 고객 SET 현재미수금 = 현재미수금 + ? WHERE 고객코드 = ?"_s,
                     {Money::fromWon(200).toVariant(), code}));
    EXPECT_TRUE(here.UpdateBalance(code, Money::fromWon(50)));
    EXPECT_EQ(balanceOf(code), Money::fromWon(1550));
}

// ---- property rules -------------------------------------------------------

TEST_F(ClientRecord, OpeningValuesMoveTheCurrentValues)
{
    // The opening is 100 won, and the current value is then set to 300 directly so that it differs
    // from the opening.
    const int code = insertParty(u"홍길동"_s, 0, Money::fromWon(100));
    ASSERT_TRUE(exec(u"UPDATE 고객 SET 현재미수금 = ? WHERE 고객코드 = ?"_s, {Money::fromWon(300).toVariant(), code}));
    CClient c;
    c.setFldCode(code);
    ASSERT_TRUE(c.Find());
    EXPECT_EQ(c.fldMoneyLeftCurrent(), Money::fromWon(300));
    // Raising the opening by 50 raises the current value by 50, from 300 to 350.
    c.setFldMoneyLeftBegin(Money::fromWon(150));
    EXPECT_EQ(c.fldMoneyLeftCurrent(), Money::fromWon(350));
    c.setFldMoneyLeftBegin(Money::fromWon(100));
    EXPECT_EQ(c.fldMoneyLeftCurrent(), Money::fromWon(300));
    // After the step back the opening is 100 and the current value 300. 1000005 units is 100.0005
    // won, 0.0005 more, so the current value becomes 300.0005 won, which is 3000005 units.
    c.setFldMoneyLeftBegin(Money::fromUnits(1000005));
    EXPECT_EQ(c.fldMoneyLeftCurrent(), Money::fromUnits(3000005));

    // A new object has code -1 and zero openings. Each opening change moves the current value by
    // the same amount: 0 to 50, down 30 to 20, and 0 to -700 won.
    CClient cleared;
    EXPECT_EQ(cleared.fldCode(), -1);
    cleared.setFldPointBegin(50);
    EXPECT_EQ(cleared.fldPointCurrent(), 50);
    cleared.setFldPointBegin(20);
    EXPECT_EQ(cleared.fldPointCurrent(), 20);
    cleared.setFldMoneyLeftBegin(Money::fromWon(-700));
    EXPECT_EQ(cleared.fldMoneyLeftCurrent(), Money::fromWon(-700));
}

TEST_F(ClientRecord, DatePropertiesFormatEightDigitsOnly)
{
    struct Case {
        QString given;
        QString stored;
    };
    // Among these cases only the eight digits are reformatted. The dashed date is kept, and the
    // six- and seven-digit texts and the eight letters stay as given.
    const Case cases[] = {
        {u"19900512"_s, u"1990-05-12"_s},
        {u"1990-05-12"_s, u"1990-05-12"_s},
        {u""_s, u""_s},
        {u"199005"_s, u"199005"_s},
        {u"abcdefgh"_s, u"abcdefgh"_s},
        {u"1990051"_s, u"1990051"_s},
    };
    for (const Case &c : cases) {
        CClient client;
        client.setFldName(u"이름"_s);
        client.setFldMemoDay(u"2001-01-01"_s);
        client.setFldBirthDay(c.given);
        EXPECT_EQ(client.fldBirthDay(), c.stored) << c.given.toStdString();
        // The memo day follows the same rule as the birthday.
        client.setFldMemoDay(c.given);
        EXPECT_EQ(client.fldMemoDay(), c.stored) << c.given.toStdString();
        // No other field moves.
        EXPECT_EQ(client.fldName(), u"이름"_s);
        EXPECT_EQ(client.fldCode(), -1);
    }
}

// ---- save ------------------------------------------------------------------

TEST_F(ClientRecord, NewPartyIsStoredWithItsStampsAndFoundAgain)
{
    // The insert stores the terminal number as the registering workstation.
    g_sTerminalNo = u"3"_s;
    CClient c;
    c.setFldSection(1);
    // Apostrophes here and double quotes in the memo must come back unchanged from the store.
    c.setFldName(u"O'Brien 미용재료"_s);
    c.setFldShortName(u"오브라이언"_s);
    c.setFldBcode(u"8801234567890"_s);
    // 15000 won plus 5000 units is 15000.5 won.
    c.setFldMoneyLeftBegin(Money::fromUnits(15000 * 10000 + 5000));
    c.setFldPointBegin(120);
    c.setFldTel1(u"02-123-4567"_s);
    c.setFldTel2(u"010-1111-2222"_s);
    c.setFldTel3(u"3"_s);
    c.setFldTel4(u"4"_s);
    c.setFldTel5(u"5"_s);
    c.setFldTel6(u"6"_s);
    c.setFldZipCode(u"123-456"_s);
    c.setFldAddr1(u"서울시 중구"_s);
    c.setFldAddr2(u"'별관' 2층"_s);
    c.setFldBirthDay(u"19800101"_s);
    c.setFldIsMDay(true);
    c.setFldLevel(1);
    c.setFldMemoDay(u"20100505"_s);
    c.setFldCEOName(u"김대표"_s);
    c.setFldSerialNum(u"123-45-67890"_s);
    c.setFldStatus(u"도소매"_s);
    c.setFldItem(u"미용재료"_s);
    c.setFldMemo(u"메모 \"따옴표\""_s);
    // Save(true) inserts the row and gives the object its new code.
    ASSERT_TRUE(c.Save(true));
    ASSERT_GT(c.fldCode(), 0);
    EXPECT_TRUE(msg.boxes().isEmpty());

    const int code = c.fldCode();
    EXPECT_EQ(scalar(u"SELECT 고객등록일자 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), u"2026-03-15"_s);
    // The registering workstation is the terminal number set above.
    EXPECT_EQ(scalar(u"SELECT 등록자리 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), u"3"_s);
    EXPECT_EQ(stampOf(code), u"2026-03-15 10:30:00"_s);
    // A new party starts with its opening values.
    EXPECT_EQ(balanceOf(code), Money::fromUnits(15000 * 10000 + 5000));
    EXPECT_EQ(pointsOf(code), 120);

    CClient back;
    back.setFldCode(code);
    ASSERT_TRUE(back.Find());
    EXPECT_EQ(back.fldSection(), 1);
    EXPECT_EQ(back.fldName(), u"O'Brien 미용재료"_s);
    EXPECT_EQ(back.fldShortName(), u"오브라이언"_s);
    EXPECT_EQ(back.fldBcode(), u"8801234567890"_s);
    EXPECT_EQ(back.fldMoneyLeftBegin(), Money::fromUnits(15000 * 10000 + 5000));
    EXPECT_EQ(back.fldMoneyLeftCurrent(), Money::fromUnits(15000 * 10000 + 5000));
    EXPECT_EQ(back.fldPointBegin(), 120);
    EXPECT_EQ(back.fldPointCurrent(), 120);
    EXPECT_EQ(back.fldTel1(), u"02-123-4567"_s);
    EXPECT_EQ(back.fldTel2(), u"010-1111-2222"_s);
    // The four further phone numbers join to 3456 only if each came back from its own column in
    // order.
    EXPECT_EQ(back.fldTel3() + back.fldTel4() + back.fldTel5() + back.fldTel6(), u"3456"_s);
    EXPECT_EQ(back.fldZipCode(), u"123-456"_s);
    EXPECT_EQ(back.fldAddr1(), u"서울시 중구"_s);
    EXPECT_EQ(back.fldAddr2(), u"'별관' 2층"_s);
    EXPECT_EQ(back.fldBirthDay(), u"1980-01-01"_s);
    EXPECT_TRUE(back.fldIsMDay());
    EXPECT_EQ(back.fldLevel(), 1);
    EXPECT_EQ(back.fldMemoDay(), u"2010-05-05"_s);
    EXPECT_EQ(back.fldCEOName(), u"김대표"_s);
    EXPECT_EQ(back.fldSerialNum(), u"123-45-67890"_s);
    EXPECT_EQ(back.fldStatus(), u"도소매"_s);
    EXPECT_EQ(back.fldItem(), u"미용재료"_s);
    EXPECT_EQ(back.fldMemo(), u"메모 \"따옴표\""_s);
}

TEST_F(ClientRecord, EmptyOptionalFieldsAreStoredAsEmptyTexts)
{
    CClient c;
    c.setFldName(u"이름만"_s);
    ASSERT_TRUE(c.Save(true));
    const int code = c.fldCode();
    // Each optional text compared with '' matches only a stored empty text and not Null, so a
    // count of 1 shows that none was stored as Null.
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s,
                       u" WHERE 고객코드 = ? AND 고객약명 = '' AND 전화번호1 = '' AND 전화번호6 = '' AND 우편번호 = '' "
                       u"AND 주소일반 = '' AND 주소상세 = '' AND 생일 = '' AND 기념일 = '' AND 대표자명 = '' "
                       u"AND 사업자번호 = '' AND 업태 = '' AND 종목 = '' AND 메모 = '' AND 바코드 = ''"_s,
                       {code}),
              1);
    CClient back;
    back.setFldCode(code);
    EXPECT_TRUE(back.Find());
    EXPECT_EQ(back.fldName(), u"이름만"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(ClientRecord, SameNameAsksFirstWithoutHoldingTheLock)
{
    // An existing party with the same name, here a supplier.
    const int supplier = insertParty(u"김's 헤어"_s, 1);
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());

    {
        // The probe answers No to the question and records whether the other connection could
        // write while the question was shown.
        LockProbe probe(other, vbNo);
        CClient c;
        c.setFldCode(42);
        c.setFldName(u"김's 헤어"_s);
        EXPECT_FALSE(c.Save(true));
        // Answering No leaves the object's code as set and stores nothing.
        EXPECT_EQ(c.fldCode(), 42);
        ASSERT_EQ(probe.seen().size(), 1);
        const MsgBoxCall &q = probe.seen()[0].call;
        EXPECT_EQ(q.routine, u"MsgYesNo"_s);
        EXPECT_EQ(q.text, u"이미 같은 이름의 고객이 있습니다.\r\n정말로 등록하시겠습니까?"_s);
        EXPECT_TRUE(q.style & vbDefaultButton2) << "No is the default";
        // The question is asked with no lock held, so the other workstation could write while it
        // was up.
        EXPECT_TRUE(probe.seen()[0].otherCouldWrite);
    }
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 1);

    {
        LockProbe probe(other, vbYes);
        CClient c;
        c.setFldName(u"김's 헤어"_s);
        EXPECT_TRUE(c.Save(true));
        EXPECT_EQ(probe.seen().size(), 1);
        // Answering Yes stores a second party of the same name under a new code.
        EXPECT_GT(c.fldCode(), supplier);
    }
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, u" WHERE 고객명 = ?"_s, {u"김's 헤어"_s}), 2);
}

// A count of the same name that could not be read is no count of 0: the
// save ends as any failed read ends it (the read's own box, nothing
// stored), and never goes on without the question. The name column is put
// back while the read's box is up, so that a save that went on would land.
TEST_F(ClientRecord, ASameNameCountThatCannotBeReadEndsTheSave)
{
    insertParty(u"김민지"_s, 0);
    // The row count before the save, to show later that the failed save stored nothing.
    const QString before = SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 고객"_s).toString();
    // With the name column renamed, the same-name count cannot be read.
    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 고객 RENAME COLUMN 고객명 TO 읽을수없음"_s));
    bool putBack = false;
    // The column is put back while the error box is shown. A save that went on after the box would
    // then succeed, and the row count would reveal it.
    msg.setWhileShown([&putBack](const MsgBoxCall &) {
        if (!putBack)
            putBack = recordtest::exec(u"ALTER TABLE 고객 RENAME COLUMN 읽을수없음 TO 고객명"_s);
    });
    msg.expect(u"MsgError"_s, kReadFailedText);
    CClient c;
    c.setFldName(u"김민지"_s);
    EXPECT_FALSE(c.Save(true));
    msg.setWhileShown({});
    // Restores the column if no box was shown, so the checks that follow see the table as it was.
    if (!putBack) {
        ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 고객 RENAME COLUMN 읽을수없음 TO 고객명"_s));
    }
    EXPECT_TRUE(putBack);
    EXPECT_EQ(msg.pending(), 0);
    ASSERT_EQ(msg.boxes().size(), 1) << "the read's box alone: no question, no second failure";
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 고객"_s).toString(), before) << "nothing stored";

    // The count read again: the question, as ever.
    msg.clear();
    // With the column back the count reads 1 and the question comes; answering No ends the save.
    msg.expect(u"MsgYesNo"_s, u"이미 같은 이름의 고객이 있습니다."_s, vbNo);
    EXPECT_FALSE(c.Save(true));
    EXPECT_EQ(msg.pending(), 0);
}

// The data verification's work count that could not be read is no "nothing
// to check".
TEST_F(ClientRecord, AWorkCountThatCannotBeReadIsNoEmptyRun)
{
    insertParty(u"김민지"_s, 0);
    DataChecks checks;
    // With a party stored, a never-run verification has work.
    EXPECT_GT(checks.workCount(DataChecks::kNeverRun), 0);
    // Renaming a column of the products table makes the count's read fail.
    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 비재고여부 TO 읽을수없음"_s));
    msg.expect(u"MsgError"_s, kReadFailedText);
    const int work = checks.workCount(DataChecks::kNeverRun);
    ASSERT_TRUE(recordtest::exec(u"ALTER TABLE 상품 RENAME COLUMN 읽을수없음 TO 비재고여부"_s));
    // -1, not 0, marks the failed read; the read's own error box is the one expected.
    EXPECT_EQ(work, -1);
    EXPECT_EQ(msg.pending(), 0);
}

TEST_F(ClientRecord, RewriteMovesTheTotalsByTheOpeningChangeOnly)
{
    const int code = insertParty(u"홍길동"_s, 0, Money::fromWon(100), 10);
    // The current values become 300 won and 70 points, and the registration stamps get values that
    // the save must not overwrite.
    ASSERT_TRUE(exec(u"UPDATE 고객 SET 현재미수금 = ?, 현재포인트 = 70, 고객등록일자 = '2025-01-02', 등록자리 = '0' "
                     u"WHERE 고객코드 = ?"_s,
                     {Money::fromWon(300).toVariant(), code}));
    CClient c;
    c.setFldCode(code);
    ASSERT_TRUE(c.Find());

    // Another workstation posts a sale between loading and saving.
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    // Another workstation's sale adds 500 won and 5 points after the object was loaded.
    ASSERT_TRUE(exec(other, u"UPDATE 고객 SET 현재미수금 = 현재미수금 + ?, 현재포인트 = 현재포인트 + 5 "
                            u"WHERE 고객코드 = ?"_s,
                     {Money::fromWon(500).toVariant(), code}));

    g_sTerminalNo = u"7"_s;
    // The opening moves from 100 to 150 (+50) and the points from 10 to 4 (-6); only these
    // differences are added to the stored totals.
    c.setFldMoneyLeftBegin(Money::fromWon(150));
    c.setFldPointBegin(4);
    c.setFldName(u"홍길동 (수정)"_s);
    ASSERT_TRUE(c.Save(false));

    // 300 + 500 + 50 = 850 won and 70 + 5 - 6 = 69 points, so the other workstation's sale
    // survives the save.
    EXPECT_EQ(balanceOf(code), Money::fromWon(300 + 500 + 50));
    EXPECT_EQ(pointsOf(code), 70 + 5 - 6);
    EXPECT_EQ(Money::fromVariant(scalar(u"SELECT 초기미수금 FROM 고객 WHERE 고객코드 = ?"_s, {code})), Money::fromWon(150));
    // The object shows the totals as they now stand.
    EXPECT_EQ(c.fldMoneyLeftCurrent(), Money::fromWon(850));
    EXPECT_EQ(c.fldPointCurrent(), 69);
    EXPECT_EQ(c.fldCode(), code);
    EXPECT_EQ(stampOf(code), u"2026-03-15 10:30:00"_s);
    // Registration stamps are written once.
    EXPECT_EQ(scalar(u"SELECT 고객등록일자 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), u"2025-01-02"_s);
    EXPECT_EQ(scalar(u"SELECT 등록자리 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), u"0"_s);
    EXPECT_EQ(scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), u"홍길동 (수정)"_s);

    // Saving again unchanged moves nothing.
    ASSERT_TRUE(c.Save(false));
    // Unchanged openings give differences of 0, so 850 and 69 stay.
    EXPECT_EQ(balanceOf(code), Money::fromWon(850));
    EXPECT_EQ(pointsOf(code), 69);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(ClientRecord, FailedSavesWriteNothing)
{
    const int code = insertParty(u"홍길동"_s, 0, Money::fromWon(100));
    CClient c;
    c.setFldCode(code);
    ASSERT_TRUE(c.Find());
    // The row is deleted after Find, so the rewrite has nothing to update.
    ASSERT_TRUE(exec(u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {code}));
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(c.Save(false));
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 0) << "a rewrite never inserts";

    // A level without a 고객등급 row is refused by the relation.
    CClient n;
    n.setFldName(u"등급없음"_s);
    // Level 9 has no 고객등급 row, so the insert breaks the relation and fails.
    n.setFldLevel(9);
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(n.Save(true));
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 0);
    EXPECT_FALSE(DbTransaction::isActive(g_cnMain));
    const auto boxes = msg.boxes();
    // There is one error box per failed save, titled 오류 and giving the error number.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].title, u"오류"_s);
    EXPECT_TRUE(boxes[0].text.contains(u"오류번호 : "_s));
}

// ---- delete ------------------------------------------------------------------

TEST_F(ClientRecord, DeleteRefusalsNameTheirReason)
{
    const int used = insertParty(u"단골"_s);
    // The sale makes this party used elsewhere.
    ASSERT_TRUE(insertSale(used, 0, 1));
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());

    {
        // The probe answers OK to each box and records whether the other connection could write
        // while it was up.
        LockProbe probe(other, vbOK);
        CClient c;
        c.setFldCode(used);
        EXPECT_FALSE(c.Delete());
        // -1, 0 and a code with no row are each refused with a warning that names the code.
        for (int code : {-1, 0, 987654}) {
            c.setFldCode(code);
            EXPECT_FALSE(c.Delete());
        }
        const auto &seen = probe.seen();
        ASSERT_EQ(seen.size(), 4);
        EXPECT_EQ(seen[0].call.routine, u"MsgInfo"_s);
        EXPECT_EQ(seen[0].call.text, u"해당 고객의 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
        const QString codes[] = {u"-1"_s, u"0"_s, u"987654"_s};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(seen[i + 1].call.routine, u"MsgWarn"_s);
            EXPECT_EQ(seen[i + 1].call.text, u"코드["_s + codes[i] + u"]에 해당하는 자료를 삭제 할 수 없습니다."_s);
        }
        // Every refusal is told with no lock held.
        for (const auto &s : seen)
            EXPECT_TRUE(s.otherCouldWrite) << s.call.text.toStdString();
    }
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, u" WHERE 고객코드 = ?"_s, {used}), 1);

    const int idle = insertParty(u"뜨내기"_s);
    CClient c;
    c.setFldCode(idle);
    // A party with no sales is deleted.
    EXPECT_TRUE(c.Delete());
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, u" WHERE 고객코드 = ?"_s, {idle}), 0);
}

// ---- find and look-ups ------------------------------------------------------

TEST_F(ClientRecord, FindOfNoRowKeepsTheFieldsAndAnUnreadableColumnIsAnError)
{
    CClient c;
    c.setFldCode(5555);
    c.setFldName(u"그대로"_s);
    // With no row, Find returns false, keeps the fields set before it and shows no box.
    EXPECT_FALSE(c.Find());
    EXPECT_EQ(c.fldName(), u"그대로"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());

    // A number column that holds no number is no customer to work with.
    const int code = insertParty(u"글자 구분"_s);
    // Only the SQLite file can hold text in a number column; the server
    // refuses it when it is written.
    if (!DbEngine::isServer(g_cnMain)) {
        // Text stored in the number column 고객구분 makes Find fail with the find-error box and keep
        // the fields it had.
        ASSERT_TRUE(exec(u"UPDATE 고객 SET 고객구분 = 'x' WHERE 고객코드 = ?"_s, {code}));
        c.setFldCode(code);
        msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
        EXPECT_FALSE(c.Find());
        EXPECT_EQ(c.fldName(), u"그대로"_s);
    }
}

// Files of older releases and other tools leave text columns Null: such a
// customer opens with empty texts, and its name looks up as an empty text.
TEST_F(ClientRecord, NullTextColumnsReadAsEmptyTexts)
{
    const QStringList texts = {u"고객명"_s,   u"고객약명"_s, u"전화번호1"_s, u"전화번호2"_s, u"전화번호3"_s,
                               u"전화번호4"_s, u"전화번호5"_s, u"전화번호6"_s, u"우편번호"_s,  u"주소일반"_s,
                               u"주소상세"_s, u"생일"_s,     u"기념일"_s,   u"대표자명"_s, u"사업자번호"_s,
                               u"업태"_s,     u"종목"_s,     u"메모"_s,     u"바코드"_s,   u"고객등록일자"_s};
    const int code = insertParty(u"널 고객"_s, 0, Money::fromWon(3000), 7);
    // Each text column is set to Null in its own statement.
    for (const QString &column : texts)
        ASSERT_TRUE(exec(u"UPDATE 고객 SET "_s + column + u" = NULL WHERE 고객코드 = ?"_s, {code}));
    CClient c;
    c.setFldCode(code);
    // Fields set before Find must be replaced by empty texts, not kept.
    c.setFldName(u"이전 값"_s);
    c.setFldMemo(u"이전 메모"_s);
    ASSERT_TRUE(c.Find());
    EXPECT_TRUE(msg.boxes().isEmpty());
    EXPECT_EQ(c.fldName(), QString());
    EXPECT_EQ(c.fldMemo(), QString());
    EXPECT_EQ(c.fldTel1(), QString());
    EXPECT_EQ(c.fldAddr2(), QString());
    // The number columns are untouched and read as stored.
    EXPECT_EQ(c.fldMoneyLeftCurrent(), Money::fromWon(3000));
    EXPECT_EQ(c.fldPointCurrent(), 7);
    // A Null name looks up as an empty text, unlike a missing code, which gives 0.
    EXPECT_EQ(c.GetClientName(code), QString());
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(ClientRecord, LookUpsOfMissingCodesGiveTheirDefaults)
{
    const int code = insertParty(u"이'름"_s, 0, Money::fromUnits(25000 * 10000 + 2500));
    CClient c;
    // A missing code, negative or with no row, gives the name 0 and a zero balance, with no box.
    EXPECT_EQ(c.GetClientName(-1), u"0"_s);
    EXPECT_EQ(c.GetBalance(-1), Money());
    EXPECT_EQ(c.GetClientName(99999), u"0"_s);
    EXPECT_EQ(c.GetBalance(99999), Money());
    EXPECT_EQ(c.GetClientName(code), u"이'름"_s);
    EXPECT_EQ(c.GetBalance(code), Money::fromUnits(25000 * 10000 + 2500));
    // Without an argument the look-ups use the object's own code.
    c.setFldCode(code);
    EXPECT_EQ(c.GetClientName(), u"이'름"_s);
    EXPECT_EQ(c.GetBalance(), Money::fromUnits(25000 * 10000 + 2500));
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(ClientRecord, FailuresAreToldAfterTheLockIsReleased)
{
    const int code = insertParty(u"홍길동"_s);
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    LockProbe probe(other, vbOK);
    CClient c;
    // code + 100 has no row, so both postings and the rewrite below fail.
    EXPECT_FALSE(c.UpdateBalance(code + 100, Money::fromWon(10)));
    EXPECT_FALSE(c.UpdatePoint(code + 100, 10));
    c.setFldCode(code + 100);
    c.setFldName(u"없는 고객"_s);
    EXPECT_FALSE(c.Save(false));
    const auto &seen = probe.seen();
    // Two warnings for the postings and one error for the save, each told while the other
    // connection could write, so no lock is held while a box is up.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].call.routine, u"MsgWarn"_s);
    EXPECT_EQ(seen[1].call.routine, u"MsgWarn"_s);
    EXPECT_EQ(seen[2].call.routine, u"MsgError"_s);
    for (const auto &s : seen)
        EXPECT_TRUE(s.otherCouldWrite) << s.call.text.toStdString();
    EXPECT_FALSE(DbTransaction::isActive(g_cnMain));
}
