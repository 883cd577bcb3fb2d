/*
 * Lets the window registry build frmReserve by name, as a child of the given parent.
 */
#include "counter/CounterWindows.h"

#include "counter/frmReserve.h"
#include "screenkit/WindowRegistry.h"

using namespace Qt::StringLiterals;

void RegisterCounterWindows()
{
    SetWindowFactory(u"frmReserve"_s, [](QWidget *parent) -> QWidget * { return new frmReserve(parent); });
}
