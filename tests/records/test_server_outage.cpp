// The server's outage as the user is told of it, driven by what the engine
// reports (a connection opened, a reopening refused) without a server: each
// cause is told once in an outage, a failure already told only says so
// briefly, the main window's line follows the outage, and a connection that
// opens ends it, with what it was told and why it was refused.

#include "engine/ServerOutage.h"
#include "records/DbErrors.h"
#include "platform/MsgBoxRouting.h"
#include "tests/testkit/ProgramFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Fault = DbEngine::Fault;

namespace {

class ServerOutageNotice : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // An outage of an earlier test in this process ends here.
        opened();
        ASSERT_FALSE(outage().isAway());
    }

    static ServerOutage &outage() { return ServerOutage::instance(); }

    // A server connection opened, and the program's thread went on.
    static void opened()
    {
        outage().connectionOpened();
        QCoreApplication::sendPostedEvents();
    }
};

}

// Along one outage: the server going away is one cause however it went,
// each refusal of a server that is back is another, told with its own
// reason; a cause told already says only that the action was refused.
// A connection that opens ends the outage: the next failure is told anew,
// as the server gone away, whatever the last refusal was.
TEST_F(ServerOutageNotice, EachCauseIsToldOncePerOutageAndAnOpenedConnectionEndsIt)
{
    // Nothing was being saved: the server cannot be reached.
    const QString away = ServerOutage::noticeText(Fault::ConnectionLost, false);
    const QString awayFirstLine = away.section(u"\r\n"_s, 0, 0);
    struct Step {
        const char *name;
        std::function<void()> before;
        QString box;   // the box told, empty for the short message alone
    };
    const Step steps[] = {
        {"the connection broke off", [] {}, away},
        {"again", [] {}, QString()},
        {"no server answered the reopening", [] { outage().reopenFailed(Fault::Unreachable); }, QString()},
        {"a reopening failed for no known reason", [] { outage().reopenFailed(Fault::Other); }, QString()},
        {"the server back but refusing the password",
         [] { outage().reopenFailed(Fault::WrongPassword); },
         DbEngine::serverFaultText(Fault::WrongPassword)},
        {"refusing it again", [] { outage().reopenFailed(Fault::WrongPassword); }, QString()},
        {"then refusing an unencrypted connection",
         [] { outage().reopenFailed(Fault::NoEncryption); },
         DbEngine::serverFaultText(Fault::NoEncryption)},
        {"away once more", [] { outage().reopenFailed(Fault::Unreachable); }, QString()},
        {"the password refused once more", [] { outage().reopenFailed(Fault::WrongPassword); }, QString()},
        {"a connection opened, and the password was refused before the next failure",
         [] {
             opened();
             EXPECT_FALSE(outage().isAway()) << "the outage is over";
             outage().reopenFailed(Fault::WrongPassword);
         },
         DbEngine::serverFaultText(Fault::WrongPassword)},
        {"a connection opened, and the next one broke off",
         [] {
             opened();
             EXPECT_FALSE(outage().isAway());
         },
         away},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Each step is an action of its own: the program was back in its
        // event loop in between.
        QCoreApplication::sendPostedEvents();
        msg.clear();
        s.before();
        if (!s.box.isEmpty())
            msg.expect(u"MsgWarn"_s, s.box);
        EXPECT_EQ(TellServerAway(), !s.box.isEmpty());
        EXPECT_TRUE(outage().isAway());
        if (s.box.isEmpty()) {
            EXPECT_TRUE(msg.boxes().isEmpty());
            EXPECT_EQ(msg.floatMessages(), QStringList{ServerOutage::refusedText()});
            continue;
        }
        ASSERT_EQ(msg.boxes().size(), 1);
        const MsgBoxCall box = msg.boxes().first();
        EXPECT_EQ(box.title, u"서버 연결 끊김"_s);
        EXPECT_TRUE(box.text.startsWith(awayFirstLine)) << box.text.toStdString();
        if (s.box != away) {
            EXPECT_FALSE(box.text.contains(away.section(u"\r\n"_s, 1))) << "the refusal, not the generic text";
        }
        EXPECT_TRUE(msg.floatMessages().isEmpty());
        // What else the same action meets of the outage has been told by
        // that box: no short message follows it.
        EXPECT_FALSE(TellServerAway());
        EXPECT_TRUE(msg.floatMessages().isEmpty()) << "told once, by the box";
    }
}

// The main window's line goes when the outage's end reaches the program's
// thread; a failure told between a connection opening and that moment is
// an outage of its own, and the line stays.
TEST_F(ServerOutageNotice, TheLineStaysForAnOutageToldBeforeTheLastOneEndedOnScreen)
{
    QSignalSpy changes(&outage(), &ServerOutage::awayChanged);
    msg.expect(u"MsgWarn"_s, u"연결이 끊어졌습니다"_s);
    EXPECT_TRUE(TellServerAway());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());

    outage().connectionOpened();
    msg.expect(u"MsgWarn"_s, u"연결이 끊어졌습니다"_s);
    EXPECT_TRUE(TellServerAway()) << "a new outage is told";
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(outage().isAway());
    EXPECT_EQ(changes.size(), 1) << "the line never went";

    opened();
    EXPECT_FALSE(outage().isAway());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes.at(1).at(0).toBool());
    EXPECT_EQ(msg.boxes().size(), 2);
}

// What the box of the outage says depends on what the user was doing: a
// failure while work was being saved (a cell typed into an entry grid, a
// write unit) says that the work was not saved, in a box that only a click
// closes; one while nothing was being saved (a reload, a window opened)
// says that the server cannot be reached, and nothing of lost work. Every
// failure that refused work being saved, the first or one told briefly,
// leaves the main window saying so, also once the server is back, until
// the user has seen it.
TEST_F(ServerOutageNotice, WhatWasNotSavedIsToldAndShownUntilSeen)
{
    QSignalSpy unsaved(&outage(), &ServerOutage::unsavedChanged);
    const struct {
        const char *name;
        bool saving;
    } outages[] = {{"a reload", false}, {"a line typed", true}};
    for (const auto &o : outages) {
        SCOPED_TRACE(o.name);
        QCoreApplication::sendPostedEvents();
        msg.clear();
        msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
        {
            std::optional<SavingWork> saving;
            if (o.saving)
                saving.emplace();
            EXPECT_TRUE(TellServerAway());
        }
        ASSERT_EQ(msg.boxes().size(), 1);
        const MsgBoxCall box = msg.boxes().first();
        EXPECT_EQ(box.text.contains(u"저장되지 않았습니다"_s), o.saving) << box.text.toStdString();
        EXPECT_EQ(box.text.contains(u"서버에 연결할 수 없습니다"_s), !o.saving) << box.text.toStdString();
        EXPECT_EQ(IsUnsavedWorkStyle(box.style), o.saving);
        EXPECT_EQ(box.text.endsWith(kUnsavedBoxClosing), o.saving) << box.text.toStdString();
        EXPECT_EQ(outage().hasUnsaved(), o.saving);
        EXPECT_EQ(outage().footLine().contains(u"저장되지 않은 작업이 있습니다"_s), o.saving)
            << outage().footLine().toStdString();
        opened();
        EXPECT_FALSE(outage().isAway());
        EXPECT_EQ(outage().footLine(), o.saving ? ServerOutage::unsavedLine() : QString())
            << "back: what was not saved is still shown";
        outage().unsavedSeen();
        EXPECT_EQ(outage().footLine(), QString());
    }
    EXPECT_EQ(unsaved.size(), 2);

    // Told briefly after a box of a reload: still shown until seen.
    QCoreApplication::sendPostedEvents();
    msg.clear();
    msg.expect(u"MsgWarn"_s, u"서버에 연결할 수 없습니다"_s);
    EXPECT_TRUE(TellServerAway());
    QCoreApplication::sendPostedEvents();
    {
        const SavingWork saving;
        EXPECT_FALSE(TellServerAway());
    }
    EXPECT_EQ(msg.floatMessages(), QStringList{ServerOutage::refusedText()});
    EXPECT_TRUE(outage().hasUnsaved());
    opened();
    EXPECT_EQ(outage().footLine(), ServerOutage::unsavedLine());
    outage().unsavedSeen();
    EXPECT_FALSE(outage().hasUnsaved());
}
