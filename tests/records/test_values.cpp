/*
 * Tests the text, date, time, telephone and rounding routines against a clock fixed by the fixture
 * and a MsgResponder that records every message box a routine raises. Each table test walks its
 * cases, calls one routine, and compares the returned or in-place-edited text. It then checks the
 * recorded box calls, by routine, style, title and text, or checks that none were made. A box has
 * to be declared with expect before the call that raises it, and clear resets the record between
 * cases. The robustness tests push thousands of seeded pseudo-random texts and numbers through the
 * routines and check only rules that hold for any input, so each failure can be repeated from its
 * seed.
 */
#include "platform/Clock.h"
#include "records/modDate.h"
#include "records/modMath.h"
#include "records/modString.h"
#include "records/modVerifyRule.h"
#include "platform/MsgBoxRouting.h"
#include "platform/ProgramTitle.h"
#include "tests/testkit/MsgResponder.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Fixes the clock on 17 May 2024; every message box must be expected.
class ValueRoutines : public ::testing::Test
{
protected:
    // Each test starts at 10:30 on that day, so completions that borrow the current year or month
    // give fixed results; CompletionFollowsTheClock moves the clock again inside its loop.
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2024, 5, 17), QTime(10, 30))); }
    // Releases the fixed clock so that later tests in the same process do not inherit it.
    void TearDown() override { Clock::clearFixed(); }

    // The title every checked box must carry: g_sAppTitle when it is non-empty, otherwise
    // kAppTitle.
    static QString programTitle() { return g_sAppTitle.isEmpty() ? kAppTitle : g_sAppTitle; }

    // Holds the boxes for one test: expect names an anticipated box by routine and text, pending
    // counts expected boxes not yet raised, and calls lists what was raised, in order.
    MsgResponder m_msg;
};

using ValueAnsi = ValueRoutines;
using ValueDate = ValueRoutines;
using ValueTime = ValueRoutines;
using ValueTel = ValueRoutines;
using ValueRound = ValueRoutines;
using ValueRobustness = ValueRoutines;

// ---------------------------------------------------------------- modString

TEST_F(ValueAnsi, LenByAnsiCountsCp949Bytes)
{
    // Bytes as CP949 would store the text: 1 for ASCII and control characters, 2 for each Hangul
    // syllable or Hanja. For example "AB홍" is 1+1+2 = 4, and 300 syllables give 600.
    const struct {
        QString text;
        int bytes;
    } cases[] = {
        {QString(), 0},
        {u"A"_s, 1},
        {u"홍길동"_s, 6},
        {u"AB홍"_s, 4},
        {u"1,000"_s, 5},
        {u"한글 Test"_s, 9},
        {u"漢字"_s, 4},         // Hanja are double-byte too
        {u"똠뷁"_s, 4},         // syllables only the Windows code page has
        {u"\t\u0001 "_s, 3},    // control characters are single bytes
        {u"a😀b"_s, 3},         // a character CP949 lacks prints as one '?'
        {u"ab\xD800"_s, 3},     // so does a broken surrogate
        {u"가"_s.repeated(300), 600},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LenByAnsi(c.text), c.bytes) << c.text.toStdString();
    // No measurement may raise a box, even for characters the code page cannot encode.
    EXPECT_TRUE(m_msg.calls().isEmpty());
}

TEST_F(ValueAnsi, LeftByAnsiCutsAfterBytesAndDropsHalfCharacters)
{
    // A count of zero or below, or an empty text, gives empty text; a count at or beyond the byte
    // length returns the text unchanged; any other count keeps only whole characters that fit.
    const struct {
        QString text;
        int count;
        QString expected;
    } cases[] = {
        {u"홍길동"_s, 4, u"홍길"_s},
        {u"홍길동"_s, 3, u"홍"_s},      // cut inside 길: its first byte alone is dropped
        {u"홍길동"_s, 1, QString()},
        {u"홍길동"_s, 6, u"홍길동"_s},
        {u"홍길동"_s, 100, u"홍길동"_s},
        {u"AB홍"_s, 3, u"AB"_s},
        {u"AB홍"_s, 4, u"AB홍"_s},
        {u"A홍B"_s, 2, u"A"_s},
        {u"A홍B"_s, 3, u"A홍"_s},
        {u"똠a"_s, 2, u"똠"_s},
        {u"abc"_s, 0, QString()},
        {u"abc"_s, -1, QString()},
        {QString(), 5, QString()},
        {u"a😀b"_s, 2, u"a😀"_s},       // a lacking character stays whole
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeftByAnsi(c.text, c.count), c.expected) << c.text.toStdString() << " " << c.count;
    EXPECT_TRUE(m_msg.calls().isEmpty());
}

TEST_F(ValueAnsi, LPadPadsInFrontOrCutsToWidth)
{
    // Width is counted in bytes, not characters: "1,000" is 5 bytes, so 4 fill characters reach 9;
    // "홍길" is 4 bytes, so two zeros reach 6. A text wider than the width is cut the way LeftByAnsi
    // cuts it.
    const struct {
        QString text;
        int width;
        QString fill;
        QString expected;
    } cases[] = {
        {u"1,000"_s, 9, u" "_s, u"    1,000"_s},
        {u"123456789012"_s, 9, u" "_s, u"123456789"_s},
        {u"abc"_s, 3, u"*"_s, u"abc"_s},
        {u"홍길"_s, 6, u"0"_s, u"00홍길"_s},
        {u"홍길동"_s, 5, u" "_s, u"홍길"_s},   // the cut falls inside 동
        {u"7"_s, 4, u"xyz"_s, u"xxx7"_s},      // only the first fill character is used
        {QString(), 3, u"-"_s, u"---"_s},
        {QString(), 0, QString(), QString()},  // no padding needed: an empty fill is fine
        {u"ab"_s, 2, QString(), u"ab"_s},
        {u"abc"_s, 0, u" "_s, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LPad(c.text, c.width, c.fill), c.expected) << c.text.toStdString() << " " << c.width;
    EXPECT_TRUE(m_msg.calls().isEmpty());
}

TEST_F(ValueAnsi, LPadReportsItsErrorsAndGivesEmptyText)
{
    // Error 5 covers a bad argument, such as a needed pad with no fill or a negative width; error
    // 6 covers the oversized cases below, with widths of 40,000 or a text of 32,800 bytes.
    const QString invalid = u"Error 5 (프로시저 호출 또는 인수가 잘못되었습니다.) in procedure LPad of Class Module CKoreanString"_s;
    const QString overflow = u"Error 6 (오버플로) in procedure LPad of Class Module CKoreanString"_s;
    const struct {
        QString text;
        int width;
        QString fill;
        QString box;
    } cases[] = {
        {u"12"_s, 5, QString(), invalid},            // padding needed, nothing to pad with
        {u"12"_s, -1, u" "_s, invalid},
        {u"a"_s.repeated(33000), 40000, u" "_s, overflow},
        {u"가"_s.repeated(16400), 10, u" "_s, overflow},  // 32,800 bytes
        {u"a"_s, 40000, u" "_s, overflow},
    };
    // Each case starts from a clean record, so the single expected box belongs to that case alone.
    for (const auto &c : cases) {
        m_msg.clear();
        m_msg.expect(u"MsgBox"_s, c.box);
        EXPECT_EQ(LPad(c.text, c.width, c.fill), QString()) << c.width;
        // A pending count of zero proves the expected box was really raised, not merely allowed.
        EXPECT_EQ(m_msg.pending(), 0);
        ASSERT_EQ(m_msg.calls().size(), 1) << c.width;
        EXPECT_EQ(m_msg.calls()[0].routine, u"MsgBox"_s);
        // Error boxes carry the OK-only style with no icon flag.
        EXPECT_EQ(m_msg.calls()[0].style, int(vbOKOnly));
        EXPECT_EQ(m_msg.calls()[0].title, programTitle());
        EXPECT_EQ(m_msg.calls()[0].text, c.box);
    }
}

TEST_F(ValueAnsi, GetFirstWordTakesTheTextBeforeTheFirstBlank)
{
    // A first word exists only when a non-empty prefix is followed by a blank. A leading blank or
    // no blank at all gives empty text, and a tab counts as part of a word.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {u"01 홍길동"_s, u"01"_s},
        {u"03 홍길동 VIP"_s, u"03"_s},
        {u"12  "_s, u"12"_s},
        {u"홍 길동"_s, u"홍"_s},
        {u"홍길동"_s, QString()},       // no blank
        {QString(), QString()},
        {u"   "_s, QString()},
        {u" 01 홍길동"_s, QString()},   // begins with a blank
        {u"a\tb c"_s, u"a\tb"_s},       // only the blank separates words
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetFirstWord(c.text), c.expected) << c.text.toStdString();
}

// ------------------------------------------------------------------ modDate

QString dateBoxText(const QString &typed)
{
    // Rebuilds the whole refusal message with CRLF breaks and the typed text inside the brackets
    // of the first line, so the test checks every line, trailing spaces included.
    return QStringList{
        u"["_s + typed + u"]는 날짜형식이 아닙니다.             "_s,
        QString(),
        u" 가능한 형식은 아래와 같습니다."_s,
        QString(),
        u"   * 2004-01-01"_s,
        u"   * 20040101"_s,
        u"   * 040101"_s,
        u"   * 0101"_s,
        u"   * 101 (※10월1일은 1001)"_s,
        u"   * 1 (당월의 일자지정시)"_s,
    }.join(u"\r\n"_s);
}

TEST_F(ValueDate, AcceptedFormsBecomeIsoDates)
{
    // Short forms are filled in from the fixed clock. One or two digits are a day of May 2024.
    // Three or four digits are month and day in 2024, so 101 reads as month 1, day 01. Separated
    // forms get a two-digit month and day.
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {u"5"_s, u"2024-05-05"_s},
        {u"05"_s, u"2024-05-05"_s},
        {u"31"_s, u"2024-05-31"_s},
        {u"101"_s, u"2024-01-01"_s},
        {u"1001"_s, u"2024-10-01"_s},
        {u"0101"_s, u"2024-01-01"_s},
        {u"1231"_s, u"2024-12-31"_s},
        {u"0229"_s, u"2024-02-29"_s},          // 2024 is a leap year
        {u"040101"_s, u"2004-01-01"_s},
        {u"991231"_s, u"2099-12-31"_s},        // always the 2000s
        {u"000101"_s, u"2000-01-01"_s},
        {u"24-5-1"_s, u"2024-05-01"_s},        // six characters: "20" in front
        {u"20040101"_s, u"2004-01-01"_s},
        {u"2004-01-01"_s, u"2004-01-01"_s},
        {u"2004-1-1"_s, u"2004-01-01"_s},
        {u"2004/01/01"_s, u"2004-01-01"_s},
        {u"2004/1/1"_s, u"2004-01-01"_s},
        {u"2004.12.3"_s, u"2004-12-03"_s},
        {u"2004년 1월 1일"_s, u"2004-01-01"_s},
        {u" 2004-01-01 "_s, u"2004-01-01"_s},
    };
    // The routine rewrites its argument in place, so a copy is passed and then compared.
    for (const auto &c : cases) {
        QString text = c.typed;
        EXPECT_TRUE(CheckDateInput(text)) << c.typed.toStdString();
        EXPECT_EQ(text, c.expected) << c.typed.toStdString();
    }
    EXPECT_TRUE(m_msg.calls().isEmpty());
}

TEST_F(ValueDate, RefusedTextsStayAsTypedWithOneBoxNamingThem)
{
    // The refusals include impossible days and months, year zero, mixed separators, unhandled
    // lengths, signs, letters and trailing time parts.
    const QString refused[] = {
        QString(),       // empty brackets in the box
        u"32"_s,
        u"0"_s,          // day 0
        u"1301"_s,       // month 13
        u"0230"_s,
        u"20040230"_s,
        u"00000101"_s,   // year 0
        u"2004-13-01"_s,
        u"2004-02-30"_s,
        u"2004-1/1"_s,   // mixed separators
        u"04-1-01"_s,    // seven characters are not completed
        u"12345"_s,
        u"1234567"_s,
        u"123456789"_s,
        u"abc"_s,
        u"1.5"_s,
        u"-1"_s,
        u"+5"_s,
        u"홍길동"_s,
        u"2004-01-01-01"_s,
        u"2004-01-01 10:00"_s,
    };
    for (const QString &typed : refused) {
        m_msg.clear();
        m_msg.expect(u"MsgInfo"_s, u"["_s + typed + u"]"_s);
        QString text = typed;
        EXPECT_FALSE(CheckDateInput(text)) << typed.toStdString();
        // A refused text stays exactly as typed, never half-completed.
        EXPECT_EQ(text, typed);
        EXPECT_EQ(m_msg.pending(), 0);
        ASSERT_EQ(m_msg.calls().size(), 1) << typed.toStdString();
        EXPECT_EQ(m_msg.calls()[0].routine, u"MsgInfo"_s);
        // Refusals use an information box, unlike the OK-only error box of LPad.
        EXPECT_EQ(m_msg.calls()[0].style, int(vbOKOnly | vbInformation));
        EXPECT_EQ(m_msg.calls()[0].title, programTitle());
        EXPECT_EQ(m_msg.calls()[0].text, dateBoxText(typed));
    }
}

TEST_F(ValueDate, CompletionFollowsTheClock)
{
    // Completion takes the year and month from the clock. 0229 is valid only in a leap year, 29
    // fails in February 2025, and 315 becomes March 15 of 2025.
    const struct {
        QDate today;
        QString typed;
        bool accepted;
        QString expected;
    } cases[] = {
        {QDate(2023, 5, 17), u"0229"_s, false, u"0229"_s},
        {QDate(2024, 5, 17), u"0229"_s, true, u"2024-02-29"_s},
        {QDate(2023, 12, 31), u"1"_s, true, u"2023-12-01"_s},
        {QDate(2025, 2, 3), u"29"_s, false, u"29"_s},
        {QDate(2025, 2, 3), u"28"_s, true, u"2025-02-28"_s},
        {QDate(2025, 2, 3), u"315"_s, true, u"2025-03-15"_s},
    };
    for (const auto &c : cases) {
        // Reset for each case; TearDown clears it at the end of the test.
        Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
        // Only refusals raise a box, so an expectation is queued just for them, and pending 0
        // afterwards proves it was raised.
        if (!c.accepted)
            m_msg.expect(u"MsgInfo"_s, u"["_s + c.typed + u"]"_s);
        QString text = c.typed;
        EXPECT_EQ(CheckDateInput(text), c.accepted) << c.today.toString(Qt::ISODate).toStdString() << " " << c.typed.toStdString();
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(m_msg.pending(), 0);
    }
}

// ------------------------------------------------------------------ time

QString timeBoxText(const QString &completed)
{
    // The time box quotes the completed text, not the typed one, so callers pass the completed
    // form.
    return QStringList{
        u"["_s + completed + u"]는 시간형식이 아닙니다."_s,
        u"시:분 방식으로 입력하세요."_s,
        u"예) 14:25 또는 1425"_s,
        u"     01:05 또는 0105"_s,
    }.join(u"\r\n"_s);
}

TEST_F(ValueTime, AcceptedFormsBecomeHourMinute)
{
    // One or two characters are an hour with ":00" appended. Four characters are HHMM. Five
    // characters keep the first two and last two with a colon between, so any middle separator
    // works, as 14시25 shows.
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {u"7"_s, u"07:00"_s},
        {u"07"_s, u"07:00"_s},
        {u"0"_s, u"00:00"_s},
        {u"23"_s, u"23:00"_s},
        {u"1425"_s, u"14:25"_s},
        {u"0930"_s, u"09:30"_s},
        {u"0000"_s, u"00:00"_s},
        {u"2359"_s, u"23:59"_s},
        {u"14:25"_s, u"14:25"_s},
        {u"14.25"_s, u"14:25"_s},
        {u"14 25"_s, u"14:25"_s},
        {u"14시25"_s, u"14:25"_s},
    };
    for (const auto &c : cases) {
        QString text = c.typed;
        EXPECT_TRUE(CheckTimeInput(text)) << c.typed.toStdString();
        EXPECT_EQ(text, c.expected) << c.typed.toStdString();
    }
    EXPECT_TRUE(m_msg.calls().isEmpty());
}

TEST_F(ValueTime, InvalidTimesShowTheCompletedText)
{
    // Completion happens before validation. "9:30" has four characters, so it becomes "9:" + ":" +
    // "30" and then fails the hour and minute check.
    const struct {
        QString typed;
        QString named;
    } cases[] = {
        {u"25"_s, u"25:00"_s},
        {u"24"_s, u"24:00"_s},
        {u"1260"_s, u"12:60"_s},
        {u"2400"_s, u"24:00"_s},
        {u"9:30"_s, u"9::30"_s},   // four characters: split after the second
        {u"1 30"_s, u"1 :30"_s},
        {u"a"_s, u"a:00"_s},
        {u"-1"_s, u"-1:00"_s},
        {u"ab:cd"_s, u"ab:cd"_s},
        {u"9:5:0"_s, u"9:::0"_s},  // the third character gives way to the colon
    };
    for (const auto &c : cases) {
        m_msg.clear();
        m_msg.expect(u"MsgInfo"_s, u"["_s + c.named + u"]"_s);
        QString text = c.typed;
        EXPECT_FALSE(CheckTimeInput(text)) << c.typed.toStdString();
        // The argument is left as typed even though the box shows the completed form.
        EXPECT_EQ(text, c.typed);
        EXPECT_EQ(m_msg.pending(), 0);
        ASSERT_EQ(m_msg.calls().size(), 1) << c.typed.toStdString();
        EXPECT_EQ(m_msg.calls()[0].routine, u"MsgInfo"_s);
        EXPECT_EQ(m_msg.calls()[0].style, int(vbOKOnly | vbInformation));
        EXPECT_EQ(m_msg.calls()[0].title, programTitle());
        EXPECT_EQ(m_msg.calls()[0].text, timeBoxText(c.named));
    }
}

TEST_F(ValueTime, WrongLengthsGiveFalseWithoutABox)
{
    // Lengths 0 and 3, and lengths of 6 or more, fail with no box, unlike the wrong-value cases
    // above.
    const QString silent[] = {
        QString(), u"930"_s, u"093000"_s, u"14:25:00"_s, u"1:5"_s, u"1"_s.repeated(300),
    };
    for (const QString &typed : silent) {
        QString text = typed;
        EXPECT_FALSE(CheckTimeInput(text)) << typed.toStdString();
        EXPECT_EQ(text, typed);
    }
    EXPECT_TRUE(m_msg.calls().isEmpty());
}

// ------------------------------------------------------------ modVerifyRule

TEST_F(ValueTel, FormatsAndSplitsNumbers)
{
    // Marks a local part the routine left unset; the test presets it and checks whether it
    // changed.
    const QString notSet = u"<not set>"_s;
    // In these cases digits are pulled out, full-width ones too, and the last four digits form the
    // final group. With enough digits, 02 gives a two-digit area code and other leading zeros give
    // a three-digit one, so 0505-123-4567 becomes 050, 5123, 4567. The local part gets everything
    // after the area code, or the whole result when there is none. It stays unset when no hyphen
    // was placed, and texts of five characters or fewer come back unchanged.
    const struct {
        QString typed;
        QString result;
        QString local;
    } cases[] = {
        {u"0212345678"_s, u"02-1234-5678"_s, u"1234-5678"_s},
        {u"02 123 4567"_s, u"02-123-4567"_s, u"123-4567"_s},
        {u"0311234567"_s, u"031-123-4567"_s, u"123-4567"_s},
        {u"010-1234-5678"_s, u"010-1234-5678"_s, u"1234-5678"_s},
        {u"0505-123-4567"_s, u"050-5123-4567"_s, u"5123-4567"_s},
        {u"0123456"_s, u"012-3456"_s, u"012-3456"_s},
        {u"12345678"_s, u"1234-5678"_s, u"1234-5678"_s},
        {u"1588-1234"_s, u"1588-1234"_s, u"1588-1234"_s},
        {u"123456"_s, u"12-3456"_s, u"12-3456"_s},
        {u"12345"_s, u"12345"_s, notSet},
        {u"tel 5678"_s, u"5678"_s, notSet},
        {u"02-12"_s, u"02-12"_s, notSet},             // five characters stay, hyphen and all
        {u"02-1234-5678"_s, u"02-1234-5678"_s, u"1234-5678"_s},
        {u"(02) 1234-5678"_s, u"02-1234-5678"_s, u"1234-5678"_s},
        {u" 0212345678 "_s, u"02-1234-5678"_s, u"1234-5678"_s},  // blanks around a number
        {u"０１０１２３４５６７８"_s, u"010-1234-5678"_s, u"1234-5678"_s},  // full-width digits
        {u"021234"_s, u"02-1234"_s, u"02-1234"_s},    // "02" with no exchange group
        {u"02-123"_s, u"0-2123"_s, u"0-2123"_s},
        {u"abcdef"_s, QString(), notSet},
        {u"전화없음"_s, u"전화없음"_s, notSet},
    };
    for (const auto &c : cases) {
        QString local = notSet;
        EXPECT_EQ(FormatTelNo(c.typed, local), c.result) << c.typed.toStdString();
        EXPECT_EQ(local, c.local) << c.typed.toStdString();
        // Formatting its own result changes nothing.
        QString again = notSet;
        EXPECT_EQ(FormatTelNo(c.result, again), c.result) << c.typed.toStdString();
    }
    EXPECT_TRUE(m_msg.calls().isEmpty());
}

TEST_F(ValueTel, OneVariableForBothArgumentsEndsAsTheLocalPart)
{
    // Passing one variable as both input and local output must still give the full formatted
    // result, so the input has to be read before the local part is written.
    QString number = u"0212345678"_s;
    EXPECT_EQ(FormatTelNo(number, number), u"02-1234-5678"_s);
    EXPECT_EQ(number, u"1234-5678"_s);

    QString shortNumber = u"tel 5678"_s;
    EXPECT_EQ(FormatTelNo(shortNumber, shortNumber), u"5678"_s);
    EXPECT_EQ(shortNumber, u"tel 5678"_s);   // not split: not set
}

// ------------------------------------------------------------------ modMath

TEST_F(ValueRound, RoundsHalfAwayFromZero)
{
    // Ties go away from zero, so 2.5 gives 3 and -2.5 gives -3, not the even neighbour. Negative
    // places round to tens or hundreds, so 1235 at -1 gives 1240. Values such as 1.005 and 2.675
    // sit just below the tie in binary and still round up. A fraction well clear of binary noise,
    // such as 1000000000.499996, rounds down.
    const struct {
        double value;
        double places;
        double expected;
    } cases[] = {
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.5, 0, 1},
        {-0.5, 0, -1},
        {1149.5, 0, 1150},
        {1234.4999, 0, 1234},
        {0.49, 0, 0},
        {-1234.5, 0, -1235},
        {101.49999999999999, 0, 102},   // binary noise removed before the cut
        {0, 0, 0},
        {1234, 0, 1234},
        {-7, 0, -7},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {2.675, 2, 2.68},
        {1.004, 2, 1.0},
        {1234.5678, 2, 1234.57},
        {0.125, 2, 0.13},
        {1234, -1, 1230},
        {1235, -1, 1240},
        {-1235, -2, -1200},
        {123456.49999999999, 0, 123457},               // noise in the last place
        {1000000000.499996, 0, 1000000000},            // a real fraction, not noise
        {-1000000000.499996, 0, -1000000000},
        {99999999999999.45, 0, 99999999999999},
        {1234567890123456.0, 0, 1234567890123456.0},   // 16 digits keep all of them
        {4503599627370497.0, 0, 4503599627370497.0},
        {1e300, 2, 1e300},
    };
    // Exact equality is intended: each result must be the same double as the literal.
    for (const auto &c : cases)
        EXPECT_EQ(RoundNum(c.value, c.places), c.expected) << c.value << " " << c.places;
}

TEST_F(ValueRound, SmallNegativesRoundToPlainZero)
{
    // Values that round to zero from below, and negative zero itself, must give positive zero.
    for (const double v : {-0.4, -0.0, -0.0001}) {
        const double r = RoundNum(v, 0);
        EXPECT_EQ(r, 0.0);
        EXPECT_FALSE(std::signbit(r)) << v;   // prints "0", not "-0"
    }
}

TEST_F(ValueRound, NonFiniteValuesPassThrough)
{
    // NaN and infinity come back as given. A place count too large to scale by, such as 400 or
    // infinity, leaves the value unrounded.
    EXPECT_TRUE(std::isnan(RoundNum(std::numeric_limits<double>::quiet_NaN(), 0)));
    EXPECT_EQ(RoundNum(std::numeric_limits<double>::infinity(), 0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(RoundNum(12.5, std::numeric_limits<double>::infinity()), 12.5);
    EXPECT_EQ(RoundNum(12.5, 400), 12.5);
}

// ------------------------------------------------------------ robustness

// Odd texts of every kind the boxes and grids might hand over.
QStringList oddInputs()
{
    // The fixed seed makes the same 4,000 inputs on every run, so a failure can be repeated.
    std::mt19937 rng(20240517);
    // The pool mixes digits, weighted blanks, date, time and telephone separators, letters,
    // two-byte syllables, full-width digits and control characters.
    const QString pool = u"0123456789          -/.:+()#,abcXYZ홍길동똠뷁漢０１９\t\r\n\u0001\u007F"_s;
    // Hand-picked edge cases come first: empty and blank texts, a NUL character, long runs,
    // surrogate pairs and a broken surrogate, signs and hex, and edge dates.
    QStringList inputs{
        QString(), u" "_s, u"   "_s, u"\t"_s, QString(1, QChar(0)), u"홍길동"_s,
        u"9"_s.repeated(300), u"가"_s.repeated(300), u"- "_s.repeated(150),
        u"😀😀😀😀😀😀"_s, u"\xD800\xD800\xDC00"_s, u"-0"_s, u"+1e5"_s, u"0x1F"_s,
        u"2004-02-29"_s, u"1900-02-29"_s, u"9999-12-31"_s,
    };
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> pick(0, int(pool.size()) - 1);
    std::uniform_int_distribution<int> syllable(0xAC00, 0xD7A3);
    std::uniform_int_distribution<int> kind(0, 9);
    // Random texts are added until the list holds 4,000.
    while (inputs.size() < 4000) {
        QString s;
        // About one text in ten gets 300 extra characters, to reach the long-input paths.
        const int n = length(rng) + (kind(rng) == 0 ? 300 : 0);
        for (int i = 0; i < n; ++i) {
            // For each character there is one chance in ten of a random syllable from U+AC00 to
            // U+D7A3, four in ten of a digit, and five in ten of a pool character.
            const int k = kind(rng);
            if (k == 0)
                s.append(QChar(char16_t(syllable(rng))));
            else if (k < 5)
                s.append(QChar(u'0' + kind(rng)));   // digit-heavy, to reach the completions
            else
                s.append(pool.at(pick(rng)));
        }
        inputs.append(s);
    }
    return inputs;
}

TEST_F(ValueRobustness, OddInputsThroughEveryRoutine)
{
    // Shapes every accepted output must have: a zero-padded ISO date, a 24-hour time from 00:00 to
    // 23:59, and digits in at most three hyphen-separated groups, with empty text allowed.
    static const QRegularExpression isoDate(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}$"_s);
    static const QRegularExpression hourMinute(u"^([01][0-9]|2[0-3]):[0-5][0-9]$"_s);
    static const QRegularExpression telText(u"^[0-9]*(-[0-9]*){0,2}$"_s);
    std::mt19937 rng(7);
    // Widths from -3 to 40 cover negative, zero, cutting and padding cases.
    std::uniform_int_distribution<int> width(-3, 40);
    m_msg.setLenient(true);   // boxes are counted below instead
    int datesTaken = 0;
    int timesTaken = 0;
    int telsSplit = 0;

    for (const QString &input : oddInputs()) {
        const std::string shown = input.toStdString();

        const int bytes = LenByAnsi(input);
        // Each character is 1 or 2 bytes, but an emoji is two UTF-16 units printed as one '?', so
        // the lower bound is half the length.
        ASSERT_GE(bytes, input.size() / 2) << shown;
        ASSERT_LE(bytes, 2 * input.size()) << shown;

        const int n = width(rng);
        const QString left = LeftByAnsi(input, n);
        ASSERT_TRUE(input.startsWith(left)) << shown;
        // The cut never exceeds the requested bytes, and a count of zero or below allows none.
        ASSERT_LE(LenByAnsi(left), qMax(n, 0)) << shown;
        if (n >= bytes) {
            ASSERT_EQ(left, input) << shown;
        } else if (n > 0) {
            ASSERT_GE(LenByAnsi(left), n - 1) << shown;   // at most half a character short
        }

        m_msg.clear();
        // Negative widths are skipped because LPad raises an error box for them.
        if (n >= 0) {
            const QString padded = LPad(input, n, u" "_s);
            // When the text fits, padding brings it to exactly n bytes with the input intact at
            // the end; otherwise LPad must agree with LeftByAnsi. Neither path may raise a box at
            // these small widths.
            if (bytes <= n) {
                ASSERT_EQ(LenByAnsi(padded), n) << shown;
                ASSERT_TRUE(padded.endsWith(input)) << shown;
            } else {
                ASSERT_EQ(padded, LeftByAnsi(input, n)) << shown;
            }
            ASSERT_TRUE(m_msg.calls().isEmpty()) << shown;
        }

        const QString word = GetFirstWord(input);
        if (!word.isEmpty()) {
            // A word is a prefix followed directly by a blank, with no blank inside it.
            ASSERT_TRUE(input.startsWith(word + u' ')) << shown;
            ASSERT_FALSE(word.contains(u' ')) << shown;
        }

        m_msg.clear();
        QString date = input;
        // An accepted date must be a real calendar day in ISO form with no box; a refused one must
        // be untouched, with exactly one box.
        if (CheckDateInput(date)) {
            ++datesTaken;
            ASSERT_TRUE(isoDate.match(date).hasMatch()) << shown;
            ASSERT_TRUE(QDate::fromString(date, Qt::ISODate).isValid()) << shown;
            ASSERT_TRUE(m_msg.calls().isEmpty()) << shown;
        } else {
            ASSERT_EQ(date, input);
            ASSERT_EQ(m_msg.calls().size(), 1) << shown;
        }

        m_msg.clear();
        QString time = input;
        // These are the lengths that fail silently in WrongLengthsGiveFalseWithoutABox; every
        // other failing length raises exactly one box.
        const bool silentLength = input.size() == 0 || input.size() == 3 || input.size() >= 6;
        if (CheckTimeInput(time)) {
            ++timesTaken;
            ASSERT_FALSE(silentLength) << shown;
            ASSERT_TRUE(hourMinute.match(time).hasMatch()) << shown;
            ASSERT_TRUE(m_msg.calls().isEmpty()) << shown;
        } else {
            ASSERT_EQ(time, input);
            ASSERT_EQ(m_msg.calls().size(), silentLength ? 0 : 1) << shown;
        }

        QString local = u"<not set>"_s;
        const QString tel = FormatTelNo(input, local);
        // Short texts pass through unchanged. Longer ones become digit groups, the local part when
        // set is a suffix of the result, and formatting again changes nothing.
        if (input.size() <= 5) {
            ASSERT_EQ(tel, input) << shown;
            ASSERT_EQ(local, u"<not set>"_s) << shown;
        } else {
            ASSERT_TRUE(telText.match(tel).hasMatch()) << shown << " -> " << tel.toStdString();
            ASSERT_TRUE(tel.endsWith(local) || local == u"<not set>"_s) << shown;
            if (local != u"<not set>"_s)
                ++telsSplit;
            // Starts empty rather than at the marker because only the returned text is checked
            // here.
            QString again;
            ASSERT_EQ(FormatTelNo(tel, again), tel) << shown;
        }
    }
    // The mix must reach the completions, not only the refusals.
    EXPECT_GT(datesTaken, 100);
    EXPECT_GT(timesTaken, 100);
    EXPECT_GT(telsSplit, 100);
}

TEST_F(ValueRobustness, RandomValuesRoundToTheNearestStep)
{
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> magnitude(-1e9, 1e9);
    std::uniform_int_distribution<int> places(0, 4);
    for (int i = 0; i < 5000; ++i) {
        // Every third value is forced to an exact tie at a whole number, for example trunc(-123.7)
        // + 0.5 = -122.5.
        const double value = i % 3 == 0 ? std::trunc(magnitude(rng)) + 0.5 : magnitude(rng);
        const int p = places(rng);
        // The rounding unit, for example 0.01 when p is 2.
        const double step = std::pow(10.0, -p);
        const double rounded = RoundNum(value, p);
        ASSERT_TRUE(std::isfinite(rounded)) << value;
        // The result lies within half a step of the value, with 1e-6 of slack for binary error at
        // magnitudes up to 1e9.
        ASSERT_LE(std::fabs(rounded - value), step / 2 + 1e-6) << value << " " << p;
        const double units = rounded / step;
        // The result must be a whole number of steps. The tolerance grows with units, since 1e9 at
        // four places gives 1e13 units, where a fixed tolerance would be too tight.
        ASSERT_NEAR(units, std::round(units), std::max(1e-6, std::fabs(units) * 1e-15)) << value << " " << p;
        ASSERT_EQ(RoundNum(-value, p), -rounded) << value << " " << p;   // symmetric around zero
    }
}

}
