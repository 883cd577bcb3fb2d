// The message boxes while a write unit holds the database's write lock:
// questions are refused (the code asking them is wrong), information waits
// until the unit has ended.

#include "records/CClient.h"
#include "records/writeunit/DbTransaction.h"
#include "tests/testkit/RecordFixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Runs `ask` and collects the test failures it caused, without failing the
// running test.
void collectFailures(const std::function<void()> &ask, ::testing::TestPartResultArray *failures)
{
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, failures);
    ask();
}

class UnitBoxes : public RecordTest
{
};

}

TEST_F(UnitBoxes, AQuestionInsideAWriteUnitFailsTheTestAndGetsTheDefaultAnswer)
{
    struct Case {
        const char *name;
        std::function<int()> ask;
        int defaultAnswer;
    };
    const Case cases[] = {
        {"yes/no, yes first", [] { return MsgYesNo(u"지울까요?"_s, QString(), true); }, vbYes},
        {"yes/no, no first", [] { return MsgYesNo(u"지울까요?"_s, QString(), false); }, vbNo},
        {"yes/no/cancel", [] { return MsgYesNoCancel(u"저장할까요?"_s, QString(), 0); }, vbYes},
        {"yes/no/cancel, cancel first",
         [] { return MsgYesNoCancel(u"저장할까요?"_s, QString(), vbDefaultButton3); }, vbCancel},
        {"plain question box", [] { return MsgBox(u"계속할까요?"_s, vbYesNo | vbDefaultButton2); }, vbNo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The responder would answer the opposite of the default: the routing
        // must not use it.
        msg.expect(QString(), QString(), vbCancel);
        int answer = 0;
        ::testing::TestPartResultArray failures;
        collectFailures([&] {
            DbTransaction unit(g_cnMain);
            ASSERT_TRUE(unit.begun());
            EXPECT_TRUE(IsWriteUnitOpen());
            answer = c.ask();
            unit.rollback();
        }, &failures);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("inside a write unit"),
                  std::string::npos);
        EXPECT_EQ(answer, c.defaultAnswer);
        EXPECT_FALSE(IsWriteUnitOpen());
        msg.clear();
    }

    // Once the unit has ended the same question is asked as usual.
    msg.expect(u"MsgYesNo"_s, u"지울까요?"_s, vbYes);
    EXPECT_EQ(MsgYesNo(u"지울까요?"_s, QString(), false), vbYes);
}

TEST_F(UnitBoxes, InformationRaisedInsideAUnitIsShownOnlyAfterItEnds)
{
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        LockProbe probe(other, vbOK);
        {
            DbTransaction outer(g_cnMain);
            ASSERT_TRUE(outer.begun());
            {
                DbTransaction inner(g_cnMain);   // a posting joining the save
                MsgInfo(u"포인트가 적립되었습니다."_s);
                MsgError(u"자료를 저장하는 중 오류가 발생했습니다."_s, kErrOverflow);
                EXPECT_TRUE(inner.commit());
            }
            MsgWarn(u"재고가 부족합니다."_s);
            EXPECT_TRUE(probe.seen().isEmpty()) << "nothing shows while the unit is open";
            if (commit)
                EXPECT_TRUE(outer.commit());
            else
                outer.rollback();
        }
        ASSERT_EQ(probe.seen().size(), 3);
        EXPECT_EQ(probe.seen()[0].call.routine, u"MsgInfo"_s);
        EXPECT_EQ(probe.seen()[1].call.routine, u"MsgError"_s);
        EXPECT_EQ(probe.seen()[2].call.routine, u"MsgWarn"_s);
        for (const LockProbe::Seen &seen : probe.seen())
            EXPECT_TRUE(seen.otherCouldWrite) << seen.call.text.toStdString();
    }
}

// A record that asks before its unit (a customer of the same name) called by
// code that has already opened one: the question is refused, the test fails,
// and the record goes on with the default answer (No: nothing is saved).
TEST_F(UnitBoxes, ARecordAskingInsideSomeoneElsesUnitIsCaught)
{
    ASSERT_GT(insertParty(u"김's 헤어"_s), 0);
    const int before = scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt();
    bool saved = true;
    ::testing::TestPartResultArray failures;
    collectFailures([&] {
        DbTransaction caller(g_cnMain);
        ASSERT_TRUE(caller.begun());
        CClient c;
        c.setFldName(u"김's 헤어"_s);
        saved = c.Save(true);
        EXPECT_TRUE(caller.commit());
    }, &failures);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("이미 같은 이름의 고객이 있습니다."),
              std::string::npos);
    EXPECT_FALSE(saved);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt(), before);
}
