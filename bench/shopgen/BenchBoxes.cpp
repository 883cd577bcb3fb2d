/*
 * Every box gets the fixed answer; *first is written once, by the first box whose routine differs
 * from passed, and is never overwritten.
 */
#include "bench/shopgen/BenchBoxes.h"

#include "platform/MsgBoxRouting.h"

using namespace Qt::StringLiterals;

namespace BenchBoxes {

void catchFirst(QString *first, int answer, const QString &passed)
{
    SetMsgBoxResponder([first, answer, passed](const MsgBoxCall &call) {
        if (first->isEmpty() && (passed.isEmpty() || call.routine != passed))
            *first = call.routine + u": "_s + call.text;
        return answer;
    });
}

}
