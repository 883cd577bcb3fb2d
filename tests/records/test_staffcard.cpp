// Staff members and card companies: program-numbered records with a
// built-in row 0.

#include "engine/DbEngine.h"
#include "records/CCreditCard.h"
#include "records/CEmploye.h"
#include "records/writeunit/DbTransaction.h"
#include "records/modAdoDB.h"
#include "tests/testkit/RecordFixture.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

class StaffCardRecord : public RecordTest
{
};

} // namespace

TEST_F(StaffCardRecord, NewRowsTakeTheNextCodeAndTheirStamps)
{
    CEmploye e;
    e.ClearField();
    e.setFldName(u"김'미용"_s);
    e.setFldType(0);
    e.setFldJoinDay(u"20240301"_s);
    e.setFldTel1(u"010-1234-5678"_s);
    e.setFldAddr2(u"2층"_s);
    ASSERT_TRUE(e.Save(true));
    // Save(true) takes one more than the highest code, and only row 0 was present.
    EXPECT_EQ(e.fldCode(), 1) << "only the built-in row 0 was there";
    // The register date is the date part of the same moment that 최종수정일 keeps in full.
    EXPECT_EQ(scalar(u"SELECT 직원등록일자 FROM 직원 WHERE 직원코드 = 1"_s).toString(), u"2026-03-15"_s);
    EXPECT_EQ(scalar(u"SELECT 최종수정일 FROM 직원 WHERE 직원코드 = 1"_s).toString(), u"2026-03-15 10:30:00"_s);
    EXPECT_EQ(scalar(u"SELECT 입사일자 FROM 직원 WHERE 직원코드 = 1"_s).toString(), u"2024-03-01"_s);

    // A second save of the same object rewrites its row.
    e.setFldMemo(u"수정"_s);
    // Save(false) rewrites the row of the object's code, so the table keeps row 0 and row 1.
    ASSERT_TRUE(e.Save(false));
    EXPECT_EQ(RecCount(g_cnMain, u"직원"_s, QString()), 2);
    EXPECT_EQ(scalar(u"SELECT 메모 FROM 직원 WHERE 직원코드 = 1"_s).toString(), u"수정"_s);
    // True always inserts, whatever the object held.
    ASSERT_TRUE(e.Save(true));
    EXPECT_EQ(e.fldCode(), 2);

    CEmploye back;
    back.setFldCode(1);
    ASSERT_TRUE(back.Find());
    EXPECT_EQ(back.fldName(), u"김'미용"_s);
    EXPECT_EQ(back.fldType(), 0);
    EXPECT_EQ(back.fldJoinDay(), u"2024-03-01"_s);
    // A leave day never set reads back as an empty text.
    EXPECT_EQ(back.fldLeaveDay(), u""_s);
    EXPECT_EQ(back.fldTel1(), u"010-1234-5678"_s);
    EXPECT_EQ(back.fldAddr2(), u"2층"_s);
    EXPECT_EQ(back.fldMemo(), u"수정"_s);

    CCreditCard card;
    card.ClearField();
    // A name with double quotes, like the staff name with an apostrophe, must come back unchanged.
    card.setFldName(u"국민\"카드\""_s);
    card.setFldCharge(2.35);
    card.setFldMemo(u"메모"_s);
    ASSERT_TRUE(card.Save(true));
    EXPECT_EQ(card.fldCode(), 1);
    EXPECT_EQ(scalar(u"SELECT 자료등록일자 FROM 신용카드 WHERE 카드코드 = 1"_s).toString(), u"2026-03-15"_s);
    CCreditCard cardBack;
    cardBack.setFldCode(1);
    ASSERT_TRUE(cardBack.Find());
    EXPECT_EQ(cardBack.fldName(), u"국민\"카드\""_s);
    EXPECT_DOUBLE_EQ(cardBack.fldCharge(), 2.35);
    EXPECT_EQ(cardBack.fldMemo(), u"메모"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(StaffCardRecord, AnEmptyTableStartsAtOne)
{
    // With row 0 deleted too, the next code on an empty table is 1.
    ASSERT_TRUE(exec(u"DELETE FROM 직원"_s));
    ASSERT_TRUE(exec(u"DELETE FROM 신용카드"_s));
    CEmploye e;
    e.setFldName(u"첫 직원"_s);
    ASSERT_TRUE(e.Save(true));
    EXPECT_EQ(e.fldCode(), 1);
    CCreditCard c;
    c.setFldName(u"첫 카드"_s);
    ASSERT_TRUE(c.Save(true));
    EXPECT_EQ(c.fldCode(), 1);
}

TEST_F(StaffCardRecord, StaffDatePropertiesFormatEightDigitsWithoutChecking)
{
    struct Case {
        QString given;
        QString stored;
    };
    // Exactly eight characters are dashed as year, month and day even when the month or day is
    // impossible; empty, dashed or seven-character values are kept as given.
    const Case cases[] = {
        {u"20240301"_s, u"2024-03-01"_s},
        {u"20241345"_s, u"2024-13-45"_s},
        {u""_s, u""_s},
        {u"2024-03-01"_s, u"2024-03-01"_s},
        {u"2024031"_s, u"2024031"_s},
    };
    using Setter = void (CEmploye::*)(const QString &);
    using Getter = QString (CEmploye::*)() const;
    const std::pair<Setter, Getter> properties[] = {
        {&CEmploye::setFldJoinDay, &CEmploye::fldJoinDay},
        {&CEmploye::setFldLeaveDay, &CEmploye::fldLeaveDay},
        {&CEmploye::setFldBirthDay, &CEmploye::fldBirthDay},
        {&CEmploye::setFldMemoDay, &CEmploye::fldMemoDay},
    };
    // Each of the four date properties is tried with each case on a fresh object, twenty checks in
    // all.
    for (const auto &[set, get] : properties) {
        for (const Case &c : cases) {
            CEmploye e;
            (e.*set)(c.given);
            EXPECT_EQ((e.*get)(), c.stored) << c.given.toStdString();
        }
    }
}

TEST_F(StaffCardRecord, BuiltInRowsAndBadCodesAreRefused)
{
    ASSERT_TRUE(exec(u"UPDATE 직원 SET 직원명 = '없음' WHERE 직원코드 = 0"_s));
    struct Case {
        std::function<bool()> act;
        QString routine;
        QString text;
    };
    CEmploye e;
    CCreditCard c;
    // Code 0 is refused with an information box for save and delete, a negative code on save with
    // a warning, and deleting a code without a row names the code in the warning.
    const Case cases[] = {
        {[&] { e.setFldCode(0); return e.Save(false); }, u"MsgInfo"_s,
         u"해당 직원은 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s},
        {[&] { e.setFldCode(0); return e.Delete(); }, u"MsgInfo"_s,
         u"해당 직원은 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s},
        {[&] { e.setFldCode(-1); return e.Save(false); }, u"MsgWarn"_s, u"직원코드 생성 및 정의 오류입니다."_s},
        {[&] { e.setFldCode(31); return e.Delete(); }, u"MsgWarn"_s,
         u"코드[31]에 해당하는 자료를 삭제 할 수 없습니다."_s},
        {[&] { e.setFldCode(-1); return e.Delete(); }, u"MsgWarn"_s,
         u"코드[-1]에 해당하는 자료를 삭제 할 수 없습니다."_s},
        {[&] { c.setFldCode(0); return c.Save(false); }, u"MsgInfo"_s,
         u"해당 카드는 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s},
        {[&] { c.setFldCode(0); return c.Delete(); }, u"MsgInfo"_s,
         u"해당 신용카드는 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s},
        {[&] { c.setFldCode(-1); return c.Save(false); }, u"MsgWarn"_s, u"카드코드 생성 및 정의 오류입니다."_s},
        {[&] { c.setFldCode(31); return c.Delete(); }, u"MsgWarn"_s,
         u"코드[31]에 해당하는 자료를 삭제 할 수 없습니다."_s},
    };
    e.setFldName(u"바꿈"_s);
    c.setFldName(u"바꿈"_s);
    for (const Case &k : cases) {
        // The box list is emptied before each case, so exactly one box per refusal is counted.
        msg.clear();
        msg.setLenient(true);
        EXPECT_FALSE(k.act()) << k.text.toStdString();
        const auto boxes = msg.boxes();
        ASSERT_EQ(boxes.size(), 1) << k.text.toStdString();
        EXPECT_EQ(boxes[0].routine, k.routine);
        EXPECT_EQ(boxes[0].text, k.text);
        EXPECT_EQ(boxes[0].title, kAppTitle);
    }
    // The refusals changed no rows: row 0 keeps its name and each table still holds only row 0.
    EXPECT_EQ(scalar(u"SELECT 직원명 FROM 직원 WHERE 직원코드 = 0"_s).toString(), u"없음"_s);
    EXPECT_EQ(RecCount(g_cnMain, u"직원"_s, QString()), 1);
    EXPECT_EQ(RecCount(g_cnMain, u"신용카드"_s, QString()), 1);

    // A rewrite of a code without a row fails and inserts nothing.
    msg.clear();
    // With lenient off, only the expected error box may appear when a rewrite finds no row for
    // code 12.
    msg.setLenient(false);
    e.setFldCode(12);
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(e.Save(false));
    c.setFldCode(12);
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(c.Save(false));
    // The failed rewrites inserted no row for code 12.
    EXPECT_EQ(RecCount(g_cnMain, u"직원"_s, QString()), 1);
    EXPECT_EQ(RecCount(g_cnMain, u"신용카드"_s, QString()), 1);
}

TEST_F(StaffCardRecord, RowsInUseCannotBeDeleted)
{
    const int customer = insertParty(u"손님"_s);
    const int supplier = insertParty(u"납품처"_s, 1);
    // Staff 1 is named by a sale, card 1 by a receipt and card 2 by a payment; staff 2 and card 3
    // are used nowhere.
    ASSERT_TRUE(exec(u"INSERT INTO 직원 (직원코드, 직원명) VALUES (1, '담당'), (2, '한가')"_s));
    ASSERT_TRUE(exec(u"INSERT INTO 신용카드 (카드코드, 카드이름) VALUES (1, '수금용'), (2, '지불용'), (3, '안씀')"_s));
    ASSERT_TRUE(exec(u"INSERT INTO 매출 (고객코드, 상품코드, 담당자) VALUES (?, 0, 1)"_s, {customer}));
    ASSERT_TRUE(exec(u"INSERT INTO 수금 (고객코드, 카드코드) VALUES (?, 1)"_s, {customer}));
    ASSERT_TRUE(exec(u"INSERT INTO 지불 (고객코드, 카드코드) VALUES (?, 2)"_s, {supplier}));
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    {
        // The probe answers each box with vbOK and records for each whether the other workstation
        // could write while the box was shown.
        LockProbe probe(other, vbOK);
        CEmploye e;
        e.setFldCode(1);
        EXPECT_FALSE(e.Delete());
        CCreditCard c;
        c.setFldCode(1);
        EXPECT_FALSE(c.Delete());
        c.setFldCode(2);
        EXPECT_FALSE(c.Delete());
        const auto &seen = probe.seen();
        ASSERT_EQ(seen.size(), 3);
        EXPECT_EQ(seen[0].call.routine, u"MsgInfo"_s);
        EXPECT_EQ(seen[0].call.text, u"해당 직원의 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
        for (int i : {1, 2}) {
            EXPECT_EQ(seen[i].call.routine, u"MsgInfo"_s);
            EXPECT_EQ(seen[i].call.text,
                      u"해당 신용카드의 자료가 입금등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
        }
        for (const auto &s : seen)
            EXPECT_TRUE(s.otherCouldWrite);
    }
    EXPECT_EQ(RecCount(g_cnMain, u"직원"_s, u" WHERE 직원코드 = 1"_s), 1);
    EXPECT_EQ(RecCount(g_cnMain, u"신용카드"_s, u" WHERE 카드코드 IN (1, 2)"_s), 2);

    CEmploye e;
    e.setFldCode(2);
    // The unused staff 2 and card 3 are deleted, leaving rows 0, 1 for staff and 0, 1, 2 for
    // cards.
    EXPECT_TRUE(e.Delete());
    CCreditCard c;
    c.setFldCode(3);
    EXPECT_TRUE(c.Delete());
    EXPECT_EQ(RecCount(g_cnMain, u"직원"_s, QString()), 2);
    EXPECT_EQ(RecCount(g_cnMain, u"신용카드"_s, QString()), 3);
}

TEST_F(StaffCardRecord, CardZeroReadsEmptyOnTheObjectButNotInTheLookUp)
{
    ASSERT_TRUE(exec(u"UPDATE 신용카드 SET 카드이름 = '카드없음', 수수료율 = 0 WHERE 카드코드 = 0"_s));
    ASSERT_TRUE(exec(u"INSERT INTO 신용카드 (카드코드, 카드이름, 수수료율) VALUES (4, '비씨', 1.5)"_s));
    CCreditCard c;
    c.setFldCode(0);
    ASSERT_TRUE(c.Find());
    // Find on card 0 leaves the name empty, while GetCardName reads the table's name.
    EXPECT_EQ(c.fldName(), QString());
    EXPECT_EQ(c.GetCardName(0), u"카드없음"_s);
    // -1 stands for the object's own code: 0 here, and card 4's charge of 1.5 further down.
    EXPECT_EQ(c.GetCardName(-1), u"카드없음"_s);
    c.setFldCode(4);
    ASSERT_TRUE(c.Find());
    EXPECT_EQ(c.fldName(), u"비씨"_s);
    EXPECT_DOUBLE_EQ(c.GetCharge(-1), 1.5);
    // An unknown code gives the text "0" as name and a charge of 0.
    EXPECT_EQ(c.GetCardName(404), u"0"_s);
    EXPECT_EQ(c.GetCharge(404), 0);

    ASSERT_TRUE(exec(u"INSERT INTO 직원 (직원코드, 직원명) VALUES (3, '박실장')"_s));
    CEmploye e;
    EXPECT_EQ(e.GetEmployeName(3), u"박실장"_s);
    EXPECT_EQ(e.GetEmployeName(404), u"0"_s);
    e.setFldCode(3);
    EXPECT_EQ(e.GetEmployeName(), u"박실장"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

// Null texts (a file of an older release, a tool) read as empty texts, in
// Find and in the name look-ups; a number that is no number stays an error.
TEST_F(StaffCardRecord, NullTextsReadAsEmptyTexts)
{
    ASSERT_TRUE(exec(u"INSERT INTO 직원 (직원코드, 직원명, 메모) VALUES (3, NULL, '')"_s));
    ASSERT_TRUE(exec(u"INSERT INTO 신용카드 (카드코드, 카드이름, 메모) VALUES (3, '삼성', NULL)"_s));
    CEmploye e;
    e.setFldCode(3);
    e.setFldName(u"그대로"_s);
    // Find overwrites the preset name with the empty text that NULL reads as.
    ASSERT_TRUE(e.Find());
    EXPECT_EQ(e.fldName(), QString());
    EXPECT_EQ(e.GetEmployeName(3), QString());

    CCreditCard c;
    c.setFldCode(3);
    c.setFldMemo(u"그대로"_s);
    ASSERT_TRUE(c.Find());
    EXPECT_EQ(c.fldMemo(), QString());
    EXPECT_EQ(c.GetCardName(3), u"삼성"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());

    // Only the SQLite file can hold text in a number column; the server
    // refuses it when it is written.
    if (!DbEngine::isServer(g_cnMain)) {
        ASSERT_TRUE(exec(u"UPDATE 신용카드 SET 수수료율 = 'x' WHERE 카드코드 = 3"_s));
        c.setFldName(u"그대로"_s);
        msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
        // The failed Find leaves the object's fields as they were before it.
        EXPECT_FALSE(c.Find());
        EXPECT_EQ(c.fldName(), u"그대로"_s);
    }
}
