#pragma once

#include "records/Money.h"

#include <QString>
#include <QVariant>

// The one rule for showing a sum of money, on screen and on paper: a sum
// that cannot be held (Money::isHeld() false, past the currency's range)
// shows no figure, never another one, and the user is told so in
// SumPastRangeText(), once for one showing however many of its sums (cells,
// subtotals, totals) could not be held.
//
// SumShowing is one showing: a view, a redraw, a print. Every sum the action
// shows goes through it; when it ends (end(), or at the latest when it goes
// out of scope) it tells the user, once, if one of them could not be held.
class SumShowing
{
public:
    SumShowing() = default;
    ~SumShowing();
    SumShowing(const SumShowing &) = delete;
    SumShowing &operator=(const SumShowing &) = delete;

    // The sum as plain text (Money::toString); empty when it is not held.
    QString plain(Money sum);
    // The sum as "#,##0" (FormatWholeAmount); empty when it is not held.
    QString whole(Money sum);
    // The sum as the value a report row binds (Null when it is not held).
    QVariant value(Money sum);
    // Notes a sum shown some other way; returns whether it is held.
    bool note(Money sum);
    // Notes a figure of the showing that could not be held (past = true).
    void notePast(bool past = true);
    // Whether a sum shown so far could not be held.
    bool past() const { return m_past; }
    // Ends the showing: tells the user once when a sum it showed could not
    // be held. A showing ends once; what is noted after it is not told.
    void end();

private:
    bool m_past = false;
    bool m_ended = false;
};

// Sums kept on screen and shown again at every change (a totals bar in step
// with its grid): the user is told when one of them first cannot be held,
// and again only after every one was held once more, never at each redraw.
class SumWatch
{
public:
    // The sums now shown: whether one of them cannot be held.
    void shown(bool past);

private:
    bool m_told = false;
};
