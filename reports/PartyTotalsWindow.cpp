/*
 * Runs the refresh shared by the party-total windows. A subclass builds its work table in
 * createReport() and names the read-back in readQuery(). RefreshSheet() calls them in that order
 * and reads the result through g_cnReport, passing chkALL's state. RefreshSheet() dereferences
 * m_all, so each subclass must call addAllCheck() first.
 */
#include "reports/PartyTotalsWindow.h"

#include "reportdata/ReportQuery.h"
#include "shell/Globals.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

void PartyTotalsWindow::addAllCheck(const QString &caption, const QString &settingKey)
{
    m_all = addSettingCheck(u"chkALL"_s, caption, settingKey, true);
}

ReportFrame::Config PartyTotalsWindow::partyConfig(const QString &name, const QString &caption,
                                                   const QString &printPrefix, const QString &workTable)
{
    Config c;
    c.name = name;
    c.caption = caption;
    c.printPrefix = printPrefix;
    c.orientation = 1;
    c.margins[0] = 0.15;
    c.margins[1] = 0.15;
    c.userSort = true;
    c.workTable = workTable;
    // Integer division gives 733 by 638.
    c.clientSize = {11000 / 15, 9570 / 15};
    return c;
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
