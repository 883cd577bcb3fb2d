#include "reports/PartyTotalsWindow.h"

#include "reports/data/ReportQuery.h"
#include "shell/Globals.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

void PartyTotalsWindow::addAllCheck(const QString &caption, const QString &settingKey)
{
    m_all = addSettingCheck(u"chkALL"_s, caption, settingKey, true);
}

void PartyTotalsWindow::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    {
        RefreshGuard guard(this);
        if (!createReport(filters))
            return;
        if (!bindQuery(g_cnReport, readQuery(m_all->isChecked())))
            return;
    }
    focusGridIfFilled();
}
