/*
 * Carries out the rule of SumShowing.h: each sum shown is noted, a sum not held sets a flag that
 * stays set, and end(), called directly or by the destructor, tells the user at most once.
 */
#include "frames/SumShowing.h"

#include "platform/MsgBoxRouting.h"

namespace {

// The one place the user is told of a sum that cannot be held.
void tellPastRange()
{
    MsgWarn(SumPastRangeText());
}

} // namespace

SumShowing::~SumShowing()
{
    end();
}

bool SumShowing::note(Money sum)
{
    notePast(!sum.isHeld());
    return sum.isHeld();
}

void SumShowing::notePast(bool past)
{
    m_past = m_past || past;
}

QString SumShowing::plain(Money sum)
{
    return note(sum) ? sum.toString() : QString();
}

QString SumShowing::whole(Money sum)
{
    return note(sum) ? FormatWholeAmount(sum) : QString();
}

QVariant SumShowing::value(Money sum)
{
    note(sum);
    return sum.toVariant();
}

void SumShowing::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_past)
        tellPastRange();
}

void SumWatch::shown(bool past)
{
    if (past && !m_told) {
        m_told = true;
        // This local showing, noted past, tells the user through its destructor's end() when it
        // goes out of scope here.
        SumShowing showing;
        showing.notePast();
    } else if (!past) {
        m_told = false;
    }
}
