#pragma once

#include "platform/MsgBoxRouting.h"

#include <QList>
#include <functional>
#include "tests/testkit/QtPrinters.h"
#include <QString>

// Answers the program's message boxes in a test. Each expected box is
// queued with its routine, a fragment of its text and the answer; a box that
// nothing was queued for fails the test (and is answered with OK/No/Cancel
// so the code under test goes on). A question the routing refused because a
// write unit was open fails the test too. Self-closing messages are
// recorded and need no answer.
class MsgResponder
{
public:
    MsgResponder();
    ~MsgResponder();

    // Queue an answer for the next box of this routine whose text contains
    // textPart ("" matches any text).
    MsgResponder &expect(const QString &routine, const QString &textPart = QString(), int answer = vbOK);

    // Every box shown so far, in order (self-closing messages included).
    const QList<MsgBoxCall> &calls() const { return m_calls; }
    QList<MsgBoxCall> boxes() const;          // without the self-closing messages
    QStringList floatMessages() const;        // texts of the self-closing messages
    int pending() const { return int(m_queue.size()); }
    void clear();

    // When true, a box with nothing queued is not a failure (answered as above).
    void setLenient(bool lenient) { m_lenient = lenient; }
    // Runs while each box is "on screen", before it is answered (as a real
    // box would take the focus from the window under it).
    void setWhileShown(std::function<void(const MsgBoxCall &)> action) { m_whileShown = std::move(action); }

private:
    int answer(const MsgBoxCall &call);

    struct Expected {
        QString routine;
        QString textPart;
        int answer;
    };
    QList<Expected> m_queue;
    QList<MsgBoxCall> m_calls;
    bool m_lenient = false;
    std::function<void(const MsgBoxCall &)> m_whileShown;
};
