/*
 * Collects every box the program routes to the test and answers it from a queue of expected boxes.
 * The constructor installs answer as the message box responder, and the destructor removes it.
 * Self-closing messages are only recorded, and a box that nothing in the queue matches gets a
 * default answer.
 */
#include "tests/testkit/MsgResponder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

MsgResponder::MsgResponder()
{
    // The lambda captures this; the destructor's empty responder keeps it from being called after
    // destruction.
    SetMsgBoxResponder([this](const MsgBoxCall &call) { return answer(call); });
}

MsgResponder::~MsgResponder()
{
    SetMsgBoxResponder({});
}

MsgResponder &MsgResponder::expect(const QString &routine, const QString &textPart, int answer)
{
    m_queue.append({routine, textPart, answer});
    return *this;
}

QList<MsgBoxCall> MsgResponder::boxes() const
{
    QList<MsgBoxCall> out;
    for (const MsgBoxCall &c : m_calls) {
        if (c.routine != u"ShowFloatMsg"_s)
            out.append(c);
    }
    return out;
}

QStringList MsgResponder::floatMessages() const
{
    QStringList out;
    for (const MsgBoxCall &c : m_calls) {
        if (c.routine == u"ShowFloatMsg"_s)
            out.append(c.text);
    }
    return out;
}

void MsgResponder::clear()
{
    m_queue.clear();
    m_calls.clear();
}

int MsgResponder::answer(const MsgBoxCall &call)
{
    m_calls.append(call);
    // The whileShown action runs for every box, including refused ones and self-closing messages.
    if (m_whileShown)
        m_whileShown(call);
    if (call.refused) {
        // The routing has already answered it; the code under test is wrong.
        ADD_FAILURE() << "question " << call.routine.toStdString() << " asked inside a write unit: "
                      << call.text.toStdString();
        return DefaultAnswer(call.style);
    }
    if (call.routine == u"ShowFloatMsg"_s)
        return 0;
    if (!m_queue.isEmpty()) {
        // Only the head of the queue is tried. A box that does not match it leaves the queue
        // untouched, so expected boxes must be queued in the order they appear.
        const Expected next = m_queue.first();
        if ((next.routine.isEmpty() || next.routine == call.routine)
            && (next.textPart.isEmpty() || call.text.contains(next.textPart))) {
            m_queue.removeFirst();
            return next.answer;
        }
    }
    if (!m_lenient) {
        ADD_FAILURE() << "unexpected message box " << call.routine.toStdString() << " titled \""
                      << call.title.toStdString() << "\": " << call.text.toStdString();
    }
    // The low four bits of style select the buttons.
    const int buttons = call.style & 0x0F;
    if (buttons == vbYesNoCancel)
        return vbCancel;
    if (buttons == vbYesNo)
        return vbNo;
    return vbOK;
}
