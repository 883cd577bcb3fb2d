// The caller-ID device's line protocol, byte stream to events, and the
// serial device driven through a pseudo-terminal as a real device would be.

#include "messaging/RingvuLineParser.h"
#include "messaging/SerialRingvuDevice.h"
#include "tests/messaging/PseudoTerminal.h"
#include "tests/testkit/ModalHelper.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fresh parser for each call, so no partial line from one case leaks into the next.
QList<RingvuEvent> parseAll(const QByteArray &bytes)
{
    RingvuLineParser parser;
    return parser.feed(bytes);
}

} // namespace

TEST(RingvuLineParser, LinesOfEachKindAndBrokenLines)
{
    struct Case {
        const char *bytes;
        QList<RingvuEvent> expected;
    };
    // A line is a kind, a comma, a number, and then \n or \r\n. Kinds 3 and 0 accept an empty
    // number or "*#1". Kind 2 accepts dashes, but kind 1 rejects a letter. A space before the
    // comma, a missing or non-digit kind, kinds 40000 and 123456, and a 33-digit number are all
    // rejected.
    const Case cases[] = {
        {"1,01012345678\n", {{1, u"01012345678"_s}}},
        {"2,02-123-4567\r\n", {{2, u"02-123-4567"_s}}},
        {"3,\n", {{3, QString()}}},
        {"0,*#1\n", {{0, u"*#1"_s}}},
        // kinds 1 and 2 must carry a number
        {"1,\n2,\n", {}},
        // broken lines are dropped whole; the next line is read afresh
        {"garbage\n1,0212345678\n", {{1, u"0212345678"_s}}},
        {"a,0101\n1,01x2\n1 ,0101\n,0101\n", {}},
        {"40000,0101\n123456,1\n", {}},
        {"1,012345678901234567890123456789012\n", {}},
        // no line end yet: nothing
        {"1,0101234", {}},
        // several lines in one read
        {"1,0101\n3,\n2,0202\n", {{1, u"0101"_s}, {3, QString()}, {2, u"0202"_s}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseAll(c.bytes), c.expected) << c.bytes;
}

TEST(RingvuLineParser, PiecesJoinAndNoiseWithoutLineEndIsBounded)
{
    RingvuLineParser parser;
    // "1,010", "1234" and "5678\r\n" join into one number. The "2,0" left over is completed by the
    // next feed.
    EXPECT_TRUE(parser.feed("1,010").isEmpty());
    EXPECT_TRUE(parser.feed("1234").isEmpty());
    EXPECT_EQ(parser.feed("5678\r\n2,0"), (QList<RingvuEvent>{{1, u"01012345678"_s}}));
    EXPECT_EQ(parser.feed("2\n"), (QList<RingvuEvent>{{2, u"02"_s}}));

    // Endless noise is dropped up to the next line end; the valid line
    // after it arrives unharmed, and the noise never joins it.
    EXPECT_TRUE(parser.feed(QByteArray(1000, '7')).isEmpty());
    // The thousand digits overflow the line buffer, so everything up to the next line end is
    // dropped, including this otherwise valid line; only the following line is parsed.
    EXPECT_TRUE(parser.feed("1,0101\n").isEmpty());
    EXPECT_EQ(parser.feed("1,0202\n"), (QList<RingvuEvent>{{1, u"0202"_s}}));

    // A half line is forgotten when the port closes.
    EXPECT_TRUE(parser.feed("1,99").isEmpty());
    // reset() discards the buffered "1,99", so the next line is parsed on its own.
    parser.reset();
    EXPECT_EQ(parser.feed("1,0303\n"), (QList<RingvuEvent>{{1, u"0303"_s}}));
}

TEST(SerialRingvuDevice, PortNamesToDevicePaths)
{
    // "COMn" maps to /dev/ttyS(n-1) for n of 1 or more written only in digits; anything else maps
    // to an empty path. A path that is already absolute passes through unchanged.
    const std::pair<QString, QString> cases[] = {
        {u"COM1"_s, u"/dev/ttyS0"_s},
        {u"COM3"_s, u"/dev/ttyS2"_s},
        {u"COM12"_s, u"/dev/ttyS11"_s},
        {u"COM0"_s, QString()},
        {u"COM-1"_s, QString()},
        {u"COM+1"_s, QString()},
        {u"COM5a"_s, QString()},
        {u"COM"_s, QString()},
        {u"LPT1"_s, QString()},
        {u"/dev/pts/7"_s, u"/dev/pts/7"_s},
    };
    for (const auto &[name, path] : cases)
        EXPECT_EQ(SerialRingvuDevice::DevicePath(name), path) << name.toStdString();
}

namespace {

// Turns each recorded CallerID emission (kind, number) into an event so the whole sequence can be
// compared at once.
QList<RingvuEvent> eventsOf(const QSignalSpy &spy)
{
    QList<RingvuEvent> events;
    for (const QList<QVariant> &args : spy)
        events.append({args.at(0).value<short>(), args.at(1).toString()});
    return events;
}

} // namespace

TEST(SerialRingvuDevice, NumbersOfEachKindThroughAPseudoTerminal)
{
    PseudoTerminal pty;
    SerialRingvuDevice device;
    QSignalSpy spy(&device, &RingvuDevice::CallerID);
    ASSERT_EQ(device.OpenPort(pty.path()), 0);
    // Drops the test's own slave descriptor once the device holds it, so that only the device
    // keeps it open.
    pty.releaseSlave();
    EXPECT_TRUE(device.PortOpened());
    EXPECT_EQ(device.OpenPort(pty.path()), 0) << "opening an open port is no failure";

    // Lines split across writes must join. The noise line and the kind-1 line with a letter are
    // dropped between the valid ones.
    pty.write("1,01012345678\r\n2,0");
    pty.write("21234567\nnoise-without-comma\n3,\n1,01x\n");
    pty.write("1,0311112222\n");
    ASSERT_TRUE(WaitFor([&] { return spy.count() >= 4; }));
    // Waits another 100 ms after four events so any fifth event would be caught.
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(eventsOf(spy), (QList<RingvuEvent>{{1, u"01012345678"_s},
                                                 {2, u"021234567"_s},
                                                 {3, QString()},
                                                 {1, u"0311112222"_s}}));

    EXPECT_EQ(device.ClosePort(pty.path()), 0);
    EXPECT_FALSE(device.PortOpened());
    EXPECT_NE(device.ClosePort(pty.path()), 0) << "a closed port cannot be closed";
}

TEST(SerialRingvuDevice, APortThatDisappearsIsClosedAndCanBeOpenedAgain)
{
    SerialRingvuDevice device;
    QSignalSpy spy(&device, &RingvuDevice::CallerID);
    {
        PseudoTerminal pty;
        ASSERT_EQ(device.OpenPort(pty.path()), 0);
        pty.releaseSlave();
        pty.write("1,0101");   // half a line, then the device is gone
        // Closing the master hangs up the slave. The device must notice this, mark itself closed,
        // and discard the half line.
        pty.closeMaster();
        ASSERT_TRUE(WaitFor([&] { return !device.PortOpened(); }));
    }
    EXPECT_EQ(spy.count(), 0);

    PseudoTerminal again;
    ASSERT_EQ(device.OpenPort(again.path()), 0);
    again.releaseSlave();
    again.write("2,0202\n");
    ASSERT_TRUE(WaitFor([&] { return spy.count() == 1; }));
    // The reopened port starts with an empty buffer: "1,0101" from the old port does not join
    // "2,0202".
    EXPECT_EQ(eventsOf(spy), (QList<RingvuEvent>{{2, u"0202"_s}})) << "the lost half line is not joined";
}

TEST(SerialRingvuDevice, APortThatIsNotThereFailsToOpen)
{
    SerialRingvuDevice device;
    EXPECT_NE(device.OpenPort(u"/nonexistent/ttyRingvu"_s), 0);
    EXPECT_FALSE(device.PortOpened());
    // COM0 has no device path, so opening it fails like a missing path.
    EXPECT_NE(device.OpenPort(u"COM0"_s), 0);
}
