// Hostile values through every record class that writes, one table of
// cases run on each engine (the server run repeats it): texts with quotes
// and SQL, control characters and broken characters, texts at and past the
// size of their column, and records named by a write that are no longer
// there. Each case either stores exactly what was given or is refused with
// the program's own message and leaves every table as it was.

#include "platform/MsgBoxRouting.h"
#include "records/CClient.h"
#include "records/CCreditCard.h"
#include "records/CEmploye.h"
#include "records/CPayment.h"
#include "records/CProduct.h"
#include "records/CPurchase.h"
#include "records/CReceive.h"
#include "records/CReserve.h"
#include "records/CSale.h"
#include "records/CodeTable.h"
#include "records/Connections.h"
#include "records/writeunit/WriteUnit.h"
#include "records/modOption.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"


#include <functional>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

// Code for records that a write names but that are not stored. Every not-found case expects this
// number back in its message, so it must differ from every code the fixture creates.
constexpr int kGone = 999999;

// Every row of every table the records write, as text.
QString everything()
{
    // Snapshot of the twelve tables the record classes write, compared with == before and after
    // each refused write. A stray write to a table missing from this list would go unnoticed.
    return AllRows({u"고객"_s, u"상품"_s, u"직원"_s, u"신용카드"_s, u"매출"_s, u"수금"_s, u"지불"_s, u"매입"_s,
                    u"예약"_s, u"매출구분"_s, u"고객등급"_s, u"환경설정"_s});
}

// Rebuilds the exact text of an error box: the prompt, then the error number and the description
// on their own lines, joined by CRLF. For example, errorBox(kSave, 5, "x") gives kSave + "\r\n오류번호
// : 5\r\n오류내용 : x".
QString errorBox(const QString &prompt, int number, const QString &description)
{
    return prompt + u"\r\n오류번호 : "_s + QString::number(number) + u"\r\n오류내용 : "_s + description;
}

// What a box says, without the line that a box of unsaved work (a write
// unit's refusal) ends with: how it closes.
QString withoutClosing(QString text)
{
    // The closing is cut only when it ends the text after a blank line. Other boxes pass through
    // unchanged, so one expected text serves whether a write unit or a record class refused.
    const QString closing = u"\r\n\r\n"_s + kUnsavedBoxClosing;
    if (text.endsWith(closing))
        text.chop(closing.size());
    return text;
}

// kSave is the prompt for saves of new records. kEdit is the prompt for column writes to rows
// already stored, such as EditCol and EditReserveCol.
const QString kSave = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kEdit = u"자료를 수정하는 중 오류가 발생했습니다."_s;

// Control characters are reported as error number 5, with the field name in square brackets.
QString control(const QString &prompt, const QString &field)
{
    return errorBox(prompt, 5, u"["_s + field + u"] 항목에 저장할 수 없는 제어 문자가 들어 있습니다."_s);
}

// Same error number as control(), but with a different description, so the cases tell a control
// character from a lone surrogate half.
QString broken(const QString &prompt, const QString &field)
{
    return errorBox(prompt, 5, u"["_s + field + u"] 항목에 깨진 문자가 들어 있습니다."_s);
}

// Over-long texts are error number 3163, and the description carries both counts. For example,
// tooLong(kSave, 고객명, 51, 50) reports 51 entered and 50 at most.
QString tooLong(const QString &prompt, const QString &field, int length, int size)
{
    return errorBox(prompt, 3163,
                    u"["_s + field + u"] 항목의 길이가 너무 깁니다. (입력된 길이 %1자, 최대 %2자)"_s.arg(length).arg(size));
}

// A not-found text has no prompt and no error number. It is the key's column name followed by the
// code in square brackets, and the cases expect it through MsgWarn rather than MsgError.
QString notFound(const QString &key, int code)
{
    return key + u"[%1]에 해당하는 자료를 찾을 수 없습니다."_s.arg(code);
}

// Hangul syllables, each different, so that no engine compresses them.
QString syllables(int count)
{
    // Steps by 7 from U+AC00 through the 11172-syllable Hangul block. Because 11172 is 7 × 1596,
    // the characters repeat only after 1596 steps, so the 255 and 900 used here are all distinct.
    // For example, i = 2 gives U+AC0E.
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(0xAC00 + (i * 7) % 11172);
    return text;
}

// NUL, plus a lone high and a lone low UTF-16 surrogate half. A string holding a half without its
// partner is not valid text.
const QChar kNul(u'\0');
const QChar kHigh(0xD800);
const QChar kLow(0xDC00);

class HostileInput : public LedgerTest
{
protected:
    // Creates one of each record the cases point at: a customer, a supplier, a product, a sale
    // line, a purchase line, a reservation, a staff member and a card company. Their codes are
    // kept in the fields below.
    void SetUp() override
    {
        LedgerTest::SetUp();
        customer = AddParty(u"손님"_s);
        supplier = AddParty(u"거래처"_s, Money(), 0, 1);
        product = AddProduct(u"샴푸"_s, 10);
        line = AddSale(customer, product, 1, Money::fromWon(1000), 0);
        purchase = AddPurchaseLine(supplier, product, 2, 500);
        // AddReserve writes the new reservation's code into its last argument, which the cases
        // later edit.
        ASSERT_TRUE(CReserve::AddReserve(customer, u"2026-03-20"_s, u"10:00"_s, reservation));
        CEmploye staff;
        staff.ClearField();
        staff.setFldName(u"미용사"_s);
        ASSERT_TRUE(staff.Save(true));
        employe = staff.fldCode();
        CCreditCard card;
        card.ClearField();
        card.setFldName(u"국민카드"_s);
        ASSERT_TRUE(card.Save(true));
        cardCode = card.fldCode();
        // Setup must raise no box, so every box a test counts comes from its own actions.
        ASSERT_TRUE(msg.boxes().isEmpty());
    }

    // For a new customer, a harmless name is set first and fill runs afterwards, so only the field
    // under test is hostile. With bNew false, the fixture customer is loaded instead, and a failed
    // Find returns false before fill runs.
    bool saveCustomer(const std::function<void(CClient &)> &fill, bool bNew = true)
    {
        CClient c;
        c.ClearField();
        if (!bNew) {
            c.setFldCode(customer);
            if (!c.Find())
                return false;
        } else {
            c.setFldName(u"새 손님"_s);
        }
        fill(c);
        return c.Save(bNew);
    }

    bool saveProduct(const QString &name, const QString &memo = {})
    {
        CProduct p;
        p.ClearField();
        p.setFldName(name);
        p.setFldMemo(memo);
        // Save(true) inserts a new product, and an empty memo is the default when the case tests
        // only the name.
        return p.Save(true);
    }

    // Every field gets a valid value pointing at the fixture's customer and product. fill then
    // overrides one of them, so a refusal can only come from the value under test.
    bool saveSale(const std::function<void(CSale &)> &fill)
    {
        CSale s;
        s.ClearField();
        s.setFldSaleDay(u"2026-03-15"_s);
        s.setFldCCode(customer);
        s.setFldPCode(product);
        s.setFldQuantity(1);
        s.setFldPrice(1000);
        s.setFldTotal(Money::fromWon(1000));
        s.setFldSaleType(0);
        s.setFldECode(0);
        fill(s);
        return s.Save(true);
    }

    // Writes one column of the fixture's sale line by its code. This is the edit path, so refusals
    // carry the kEdit prompt.
    bool editSale(const QString &column, const QVariant &value)
    {
        CSale s;
        QVariant v = value;
        return s.EditCol(line, column, v);
    }

    // Same edit path as editSale, but through CPurchase's static EditCol on the fixture's purchase
    // line.
    bool editPurchase(const QString &column, const QVariant &value)
    {
        QVariant v = value;
        return CPurchase::EditCol(purchase, column, v);
    }

    // Receipts default to the customer, while payments below default to the supplier.
    bool saveReceipt(const std::function<void(CReceive &)> &fill)
    {
        CReceive r;
        r.ClearField();
        r.setFldClientCode(customer);
        r.setFldReceiveDate(u"2026-03-16"_s);
        r.setFldAmount(Money::fromWon(100));
        fill(r);
        return r.Save(true);
    }

    bool savePayment(const std::function<void(CPayment &)> &fill)
    {
        CPayment p;
        p.ClearField();
        p.setFldClientCode(supplier);
        p.setFldPaymentDate(u"2026-03-16"_s);
        p.setFldAmount(Money::fromWon(100));
        fill(p);
        return p.Save(true);
    }

    // Codes stay -1 until SetUp fills them from the rows it creates.
    int customer = -1;
    int supplier = -1;
    int product = -1;
    int line = -1;
    int purchase = -1;
    int reservation = -1;
    int employe = -1;
    int cardCode = -1;
};

} // namespace

TEST_F(HostileInput, RefusedValuesLeaveEveryTableAsItWasWithTheProgramsOwnMessage)
{
    // routine is the name of the box routine the case must call, MsgError or MsgWarn. text is the
    // box's text without its closing line.
    struct Case {
        const char *name;
        std::function<bool()> act;
        QString routine;
        QString text;
    };
    // NUL sits between two syllables, not at either end.
    const QString nulName = u"앞"_s + kNul + u"뒤"_s;
    // Each case is refused and leaves the tables as they were, so the cases do not depend on one
    // another's order.
    const Case cases[] = {
        // Control characters: NUL and the others no box can show.
        {"NUL in a new customer's name (before the same-name question)",
         [&] { return saveCustomer([&](CClient &c) { c.setFldName(u"손님"_s + kNul); }); }, u"MsgError"_s,
         control(kSave, u"고객명"_s)},
        {"NUL in a customer's memo", [&] { return saveCustomer([&](CClient &c) { c.setFldMemo(nulName); }, false); },
         u"MsgError"_s, control(kSave, u"메모"_s)},
        {"escape in a customer's address",
         [&] { return saveCustomer([&](CClient &c) { c.setFldAddr1(u"서울\x1b[2J"_s); }); }, u"MsgError"_s,
         control(kSave, u"주소일반"_s)},
        {"NUL in a customer's barcode",
         [&] { return saveCustomer([&](CClient &c) { c.setFldBcode(u"880"_s + kNul); }); }, u"MsgError"_s,
         control(kSave, u"바코드"_s)},
        {"NUL in a product's name", [&] { return saveProduct(nulName); }, u"MsgError"_s, control(kSave, u"상품명"_s)},
        {"bell in a product's memo", [&] { return saveProduct(u"린스"_s, u"삐\x07"_s); }, u"MsgError"_s,
         control(kSave, u"메모"_s)},
        {"NUL in a new sale line's memo", [&] { return saveSale([&](CSale &s) { s.setFldMemo(nulName); }); },
         u"MsgError"_s, control(kSave, u"메모"_s)},
        {"NUL in a new sale line's date", [&] { return saveSale([&](CSale &s) { s.setFldSaleDay(u"2026-03-1"_s + kNul); }); },
         u"MsgError"_s, control(kSave, u"매출일자"_s)},
        {"NUL written into a sale line's date", [&] { return editSale(u"매출일자"_s, u"2026-03-1"_s + kNul); },
         u"MsgError"_s, control(kEdit, u"매출일자"_s)},
        {"NUL written into a sale line's memo", [&] { return editSale(u"메모"_s, nulName); }, u"MsgError"_s,
         control(kEdit, u"메모"_s)},
        {"form feed written into a sale line's time", [&] { return editSale(u"접수시간"_s, u"10:\x0c"_s); },
         u"MsgError"_s, control(kEdit, u"접수시간"_s)},
        {"NUL in a receipt's memo", [&] { return saveReceipt([&](CReceive &r) { r.setFldMemo(nulName); }); },
         u"MsgError"_s, control(kSave, u"메모"_s)},
        {"NUL in a receipt's date",
         [&] { return saveReceipt([&](CReceive &r) { r.setFldReceiveDate(u"2026-03-1"_s + kNul); }); }, u"MsgError"_s,
         control(kSave, u"수금일자"_s)},
        {"NUL in a payment's memo", [&] { return savePayment([&](CPayment &p) { p.setFldMemo(nulName); }); },
         u"MsgError"_s, control(kSave, u"메모"_s)},
        {"NUL in a new purchase line's date",
         [&] {
             // AddPurchase returns the new line's code through code, which is unused here because
             // the write must be refused.
             int code = 0;
             return CPurchase::AddPurchase(supplier, u"2026"_s + kNul, code);
         },
         u"MsgError"_s, control(kSave, u"매입일자"_s)},
        {"NUL written into a purchase line's memo", [&] { return editPurchase(u"메모"_s, nulName); }, u"MsgError"_s,
         control(kEdit, u"메모"_s)},
        {"NUL in a new reservation's time",
         [&] {
             int code = 0;
             return CReserve::AddReserve(customer, u"2026-03-21"_s, u"1"_s + kNul, code);
         },
         u"MsgError"_s, control(kSave, u"예약시간"_s)},
        {"NUL written into a reservation's memo",
         [&] { return CReserve::EditReserveCol(reservation, u"메모"_s, nulName); }, u"MsgError"_s,
         control(kEdit, u"메모"_s)},
        {"NUL in a staff member's name",
         [&] {
             CEmploye e;
             e.ClearField();
             e.setFldName(nulName);
             return e.Save(true);
         },
         u"MsgError"_s, control(kSave, u"직원명"_s)},
        {"NUL in a card company's memo",
         [&] {
             CCreditCard k;
             k.ClearField();
             k.setFldName(u"비씨"_s);
             k.setFldMemo(nulName);
             return k.Save(true);
         },
         u"MsgError"_s, control(kSave, u"메모"_s)},
        {"NUL in a shop option's value", [&] { return SetOption(u"영수증문구"_s, nulName); }, u"MsgError"_s,
         control(u"프로그램 수행도중 오류가 발생했습니다."_s, u"설정값"_s)},
        // Broken characters: half of a surrogate pair.
        {"lone high half in a customer's name",
         [&] { return saveCustomer([&](CClient &c) { c.setFldName(u"a"_s + kHigh + u"b"_s); }); }, u"MsgError"_s,
         broken(kSave, u"고객명"_s)},
        {"lone low half in a sale line's memo", [&] { return editSale(u"메모"_s, u"a"_s + kLow); }, u"MsgError"_s,
         broken(kEdit, u"메모"_s)},
        {"halves in the wrong order in a receipt's memo",
         [&] { return saveReceipt([&](CReceive &r) { r.setFldMemo(u"a"_s + kLow + kHigh + u"b"_s); }); },
         u"MsgError"_s, broken(kSave, u"메모"_s)},
        {"high half at the end of a product's name", [&] { return saveProduct(u"린스"_s + kHigh); }, u"MsgError"_s,
         broken(kSave, u"상품명"_s)},
        // Texts past their column: refused before any index is touched.
        {"customer's name of 51 characters",
         [&] { return saveCustomer([&](CClient &c) { c.setFldName(QString(51, u'가')); }); }, u"MsgError"_s,
         tooLong(kSave, u"고객명"_s, 51, 50)},
        {"customer's name of 900 different syllables",
         [&] { return saveCustomer([&](CClient &c) { c.setFldName(syllables(900)); }); }, u"MsgError"_s,
         tooLong(kSave, u"고객명"_s, 900, 50)},
        {"customer's memo of 1 MB",
         [&] { return saveCustomer([&](CClient &c) { c.setFldMemo(QString(1 << 20, u'x')); }, false); },
         u"MsgError"_s, tooLong(kSave, u"메모"_s, 1 << 20, 255)},
        {"product's name of 900 different syllables", [&] { return saveProduct(syllables(900)); }, u"MsgError"_s,
         tooLong(kSave, u"상품명"_s, 900, 50)},
        {"sale line's date of 900 syllables written", [&] { return editSale(u"매출일자"_s, syllables(900)); },
         u"MsgError"_s, tooLong(kEdit, u"매출일자"_s, 900, 10)},
        {"new sale line's memo of 256 characters",
         [&] { return saveSale([&](CSale &s) { s.setFldMemo(QString(256, u'메')); }); }, u"MsgError"_s,
         tooLong(kSave, u"메모"_s, 256, 255)},
        {"receipt's date of 900 syllables",
         [&] { return saveReceipt([&](CReceive &r) { r.setFldReceiveDate(syllables(900)); }); }, u"MsgError"_s,
         tooLong(kSave, u"수금일자"_s, 900, 10)},
        {"purchase line's memo of 1 MB written", [&] { return editPurchase(u"메모"_s, QString(1 << 20, u'x')); },
         u"MsgError"_s, tooLong(kEdit, u"메모"_s, 1 << 20, 255)},
        {"reservation's date of 11 characters written",
         [&] { return CReserve::EditReserveCol(reservation, u"예약일자"_s, u"2026-03-201"_s); }, u"MsgError"_s,
         tooLong(kEdit, u"예약일자"_s, 11, 10)},
        {"staff member's name of 51 characters",
         [&] {
             CEmploye e;
             e.ClearField();
             e.setFldName(QString(51, u'직'));
             return e.Save(true);
         },
         u"MsgError"_s, tooLong(kSave, u"직원명"_s, 51, 50)},
        {"sale category's name of 21 characters",
         [&] {
             // Insert returns the number of rows written, or a negative count with err filled. The
             // case shows the box itself through MsgError, and succeeds only when a row was
             // written.
             ErrInfo err;
             const int rows = CodeTable(SaleTypeTable()).Insert(2, QString(21, u'구'), err);
             if (rows < 0)
                 MsgError(kSave, err);
             return rows > 0;
         },
         u"MsgError"_s, tooLong(kSave, u"구분명"_s, 21, 20)},
        // Records a write names that are no longer there (deleted on
        // another workstation between the pick and the save).
        {"new sale line of a product that is gone",
         [&] { return saveSale([&](CSale &s) { s.setFldPCode(kGone); }); }, u"MsgWarn"_s, notFound(u"상품코드"_s, kGone)},
        {"new sale line, without amounts, of a customer that is gone",
         [&] {
             // With no quantity and no total, the customer must still be checked and reported as
             // not found.
             return saveSale([&](CSale &s) {
                 s.setFldCCode(kGone);
                 s.setFldQuantity(0);
                 s.setFldTotal(Money());
             });
         },
         u"MsgWarn"_s, notFound(u"고객코드"_s, kGone)},
        {"new sale line served by a staff member who is gone",
         [&] { return saveSale([&](CSale &s) { s.setFldECode(kGone); }); }, u"MsgWarn"_s, notFound(u"직원코드"_s, kGone)},
        {"new sale line of a sale category that is gone",
         [&] { return saveSale([&](CSale &s) { s.setFldSaleType(kGone); }); }, u"MsgWarn"_s,
         notFound(u"구분코드"_s, kGone)},
        {"sale line moved to a product that is gone", [&] { return editSale(u"상품코드"_s, kGone); }, u"MsgWarn"_s,
         notFound(u"상품코드"_s, kGone)},
        {"sale line moved to a customer that is gone", [&] { return editSale(u"고객코드"_s, kGone); }, u"MsgWarn"_s,
         notFound(u"고객코드"_s, kGone)},
        {"sale line given a staff member who is gone", [&] { return editSale(u"담당자"_s, kGone); }, u"MsgWarn"_s,
         notFound(u"직원코드"_s, kGone)},
        {"receipt of a customer that is gone",
         [&] { return saveReceipt([&](CReceive &r) { r.setFldClientCode(kGone); }); }, u"MsgWarn"_s,
         notFound(u"고객코드"_s, kGone)},
        {"card receipt of a card company that is gone",
         [&] {
             return saveReceipt([&](CReceive &r) {
                 // With type 1, the card code is checked, and the missing card company is what
                 // gets reported.
                 r.setFldType(1);
                 r.setFldCardCode(kGone);
             });
         },
         u"MsgWarn"_s, notFound(u"카드코드"_s, kGone)},
        {"card payment of a card company that is gone",
         [&] {
             return savePayment([&](CPayment &p) {
                 p.setFldType(1);
                 p.setFldCardCode(kGone);
             });
         },
         u"MsgWarn"_s, notFound(u"카드코드"_s, kGone)},
        {"payment to a supplier that is gone",
         [&] { return savePayment([&](CPayment &p) { p.setFldClientCode(kGone); }); }, u"MsgWarn"_s,
         notFound(u"고객코드"_s, kGone)},
        {"new purchase line of a supplier that is gone",
         [&] {
             int code = 0;
             return CPurchase::AddPurchase(kGone, u"2026-03-16"_s, code);
         },
         u"MsgWarn"_s, notFound(u"고객코드"_s, kGone)},
        {"purchase line moved to a product that is gone", [&] { return editPurchase(u"상품코드"_s, kGone); },
         u"MsgWarn"_s, notFound(u"상품코드"_s, kGone)},
        {"reservation of a customer that is gone",
         [&] {
             int code = 0;
             return CReserve::AddReserve(kGone, u"2026-03-21"_s, u"11:00"_s, code);
         },
         u"MsgWarn"_s, notFound(u"고객코드"_s, kGone)},
        {"reservation given a product that is gone",
         [&] { return CReserve::EditReserveCol(reservation, u"상품코드"_s, kGone); }, u"MsgWarn"_s,
         notFound(u"상품코드"_s, kGone)},
    };

    // Each case takes a snapshot, clears the box log and registers the one routine it expects.
    // Then the act must fail, exactly one box must appear with that routine and text, and the
    // snapshot must be unchanged.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = everything();
        msg.clear();
        msg.expect(c.routine);

        EXPECT_FALSE(c.act());

        // ASSERT rather than EXPECT, because first() below needs at least one box.
        ASSERT_EQ(msg.boxes().size(), 1) << "told once";
        EXPECT_EQ(msg.boxes().first().routine.toStdString(), c.routine.toStdString());
        EXPECT_EQ(withoutClosing(msg.boxes().first().text).toStdString(), c.text.toStdString());
        EXPECT_TRUE(everything() == before) << "nothing written";
    }
    // Totals must still agree after every refused case.
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(HostileInput, TextsThatFitAreStoredAndReadBackExactly)
{
    // One character outside the Basic Multilingual Plane, held as a complete surrogate pair. It
    // must be stored, unlike the lone halves refused above.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char *name;
        QString text;
    } texts[] = {
        {"quotes and SQL", u"O'Brien'); DROP TABLE 고객; --"_s},
        {"a backslash and percent signs", u"50% \\ 100%_"_s},
        {"a tab", u"왼쪽\t오른쪽"_s},
        {"line breaks of a value of several lines", u"첫 줄\r\n둘째 줄\n셋째 줄"_s},
        {"a whole surrogate pair", u"a"_s + smile + u"b"_s},
        {"the delete character", u"a\x7f"_s},
        {"fifty characters", QString(50, u'가')},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        // Names hold 50 characters at most, so left(50) keeps every text within the name column.
        // Memos take the text whole.
        const QString name = t.text.left(50);
        ASSERT_TRUE(saveCustomer([&](CClient &c) {
            c.setFldName(name);
            c.setFldMemo(t.text);
        }));
        // The new customer is taken to be the one with the largest code.
        const int code = Scalar(u"SELECT MAX(고객코드) FROM 고객"_s).toInt();
        EXPECT_EQ(Scalar(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), name);
        EXPECT_EQ(Scalar(u"SELECT 메모 FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString(), t.text);

        ASSERT_TRUE(saveSale([&](CSale &s) { s.setFldMemo(t.text); }));
        // The newest sale line comes first in descending code order, so Scalar reads the line just
        // saved.
        EXPECT_EQ(Scalar(u"SELECT 메모 FROM 매출 ORDER BY 매출코드 DESC"_s).toString(), t.text);
        // The same purchase line is overwritten on each pass, and each value must read back
        // exactly.
        ASSERT_TRUE(editPurchase(u"메모"_s, t.text));
        EXPECT_EQ(Scalar(u"SELECT 메모 FROM 매입 WHERE 매입코드 = ?"_s, {purchase}).toString(), t.text);
        ASSERT_TRUE(saveReceipt([&](CReceive &r) { r.setFldMemo(t.text); }));
        EXPECT_EQ(Scalar(u"SELECT 메모 FROM 수금 ORDER BY 수금코드 DESC"_s).toString(), t.text);
    }
    // Memos at their size: 255 characters, also in the columns the first
    // releases left without one.
    const QString memo = syllables(255);
    ASSERT_TRUE(editSale(u"메모"_s, memo));
    EXPECT_EQ(Scalar(u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {line}).toString(), memo);
    ASSERT_TRUE(CReserve::EditReserveCol(reservation, u"메모"_s, memo));
    EXPECT_EQ(Scalar(u"SELECT 메모 FROM 예약 WHERE 예약코드 = ?"_s, {reservation}).toString(), memo);
    // saveProduct does not return the code, so the product is found by its 50-character name,
    // which is also the name column's limit.
    ASSERT_TRUE(saveProduct(QString(50, u'상'), memo));
    EXPECT_EQ(Scalar(u"SELECT 메모 FROM 상품 WHERE 상품명 = ?"_s, {QString(50, u'상')}).toString(), memo);
    // No accepted text may raise any box.
    EXPECT_TRUE(msg.boxes().isEmpty());
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(HostileInput, ARecordDeletedBetweenThePickAndTheSaveIsToldAsNotFound)
{
    // Another workstation deletes the staff member and the card company
    // after they were picked and before the writes below.
    CEmploye staff;
    staff.ClearField();
    staff.setFldName(u"잠시 일한 직원"_s);
    ASSERT_TRUE(staff.Save(true));
    CCreditCard card;
    card.ClearField();
    card.setFldName(u"없어질 카드"_s);
    ASSERT_TRUE(card.Save(true));
    ASSERT_TRUE(Exec(g_cnMain, u"DELETE FROM 직원 WHERE 직원코드 = ?"_s, {staff.fldCode()}));
    ASSERT_TRUE(Exec(g_cnMain, u"DELETE FROM 신용카드 WHERE 카드코드 = ?"_s, {card.fldCode()}));
    const QString before = everything();

    // Each expected box is registered just before the write that must raise it.
    msg.expect(u"MsgWarn"_s, notFound(u"직원코드"_s, staff.fldCode()));
    EXPECT_FALSE(editSale(u"담당자"_s, staff.fldCode()));
    msg.expect(u"MsgWarn"_s, notFound(u"카드코드"_s, card.fldCode()));
    EXPECT_FALSE(saveReceipt([&](CReceive &r) {
        r.setFldType(1);
        r.setFldCardCode(card.fldCode());
        r.setFldCharge(Money::fromWon(3));
    }));
    // Zero pending means both expected boxes were shown.
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_TRUE(everything() == before);

    // The records that are there are written as before.
    EXPECT_TRUE(editSale(u"담당자"_s, employe));
    EXPECT_TRUE(saveReceipt([&](CReceive &r) {
        r.setFldType(1);
        r.setFldCardCode(cardCode);
    }));
    EXPECT_EQ(Scalar(u"SELECT 담당자 FROM 매출 WHERE 매출코드 = ?"_s, {line}).toInt(), employe);
    EXPECT_EQ(Scalar(u"SELECT 카드코드 FROM 수금 ORDER BY 수금코드 DESC"_s).toInt(), cardCode);
}

TEST_F(HostileInput, AWriteUnitRefusesATextNoFieldCanKeepWhoeverBuiltTheStatement)
{
    // The write unit checks bound values itself, so its message names no field.
    const QString before = everything();
    msg.expect(u"MsgError"_s, errorBox(kSave, 5, u"입력할 수 없는 제어 문자가 들어 있습니다."_s));
    // A failed run leaves the unit refused, so finish also reports false, and the tables keep the
    // snapshot taken before.
    WriteUnit unit(g_cnMain, kSave);
    EXPECT_FALSE(unit.run(u"UPDATE 고객 SET 메모 = ? WHERE 고객코드 = ?"_s, {u"앞"_s + kNul, customer}));
    EXPECT_FALSE(unit.finish());
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_TRUE(everything() == before);

    // Line breaks of a value of several lines are kept.
    WriteUnit lines(g_cnMain, kSave);
    EXPECT_TRUE(lines.run(u"UPDATE 고객 SET 메모 = ? WHERE 고객코드 = ?"_s, {u"첫 줄\r\n둘째 줄"_s, customer}));
    EXPECT_TRUE(lines.finish());
    EXPECT_EQ(Scalar(u"SELECT 메모 FROM 고객 WHERE 고객코드 = ?"_s, {customer}).toString(), u"첫 줄\r\n둘째 줄"_s);
}
