#pragma once

#include <QString>

// A control that stands as a date box (the one-cell date grids of the date
// pairs, or any other): the text it shows and holds. The date-pair and
// required-field routines read and write date boxes through this when the
// control offers it; a plain line edit needs nothing of it.
class IDateBox
{
public:
    virtual ~IDateBox() = default;
    virtual QString DateText() const = 0;
    virtual void SetDateText(const QString &text) = 0;
};
