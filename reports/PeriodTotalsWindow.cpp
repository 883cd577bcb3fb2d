/*
 * Option indexes 0, 1 and 2 are day, month and year for grouping().
 */
#include "reports/PeriodTotalsWindow.h"

using namespace Qt::StringLiterals;

void PeriodTotalsWindow::addGroupOptions()
{
    addOptions(u"optGroup"_s, u"집계방법"_s, {u"일별"_s, u"월별"_s, u"년별"_s});
}
