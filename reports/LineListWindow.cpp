/*
 * Drives a line list through its LineListReport. The sort key chosen among the options reorders
 * and merges the report's columns. RefreshSheet() counts the matching lines before binding the
 * full query from g_cnMain. A subclass adds its own filters through readOwnFilters(), which runs
 * after the frame's filters are read.
 */
#include "reports/LineListWindow.h"

#include "records/modAdoDB.h"
#include "screenkit/SpreadGrid.h"
#include "shell/Globals.h"

#include <utility>

using namespace Qt::StringLiterals;

LineListWindow::LineListWindow(const Config &config, LineListReport report, QWidget *parent)
    : ReportFrame(config, parent), m_report(std::move(report))
{
}

void LineListWindow::addSortOptions(const QStringList &captions)
{
    addOptions(u"optSort"_s, u"정렬"_s, captions);
}

void LineListWindow::setupGrid()
{
    showColumns(m_report.columns(), true);
    setMergedColumns(m_report.mergedColumns());
}

void LineListWindow::onOption(int index)
{
    {
        RefreshGuard guard(this);
        // The key is set first, because the columns and merges read on the next two lines depend
        // on it.
        m_report.setSortKey(index);
        reorderColumns(m_report.columns());
        setMergedColumns(m_report.mergedColumns());
    }
    viewAction();
}

void LineListWindow::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    readOwnFilters(filters);
    {
        RefreshGuard guard(this);
        setLabelColumn(m_report.labelColumn());
        // The cell types are set again with every bind.
        showColumns(m_report.columns(), false);
        setMergedColumns(m_report.mergedColumns());
        // Counted first, so that a long list shows its progress.
        int expected = 0;
        RecordsetPtr count;
        const ReportQuery counting = m_report.countQuery(period(), filters);
        // A failed count returns before anything is bound. The count's first value becomes the
        // expected row count that the binder uses for its progress window.
        if (!OpenAdoRecordset(g_cnMain, count, counting.sql, counting.params))
            return;
        expected = count->value(0).toInt();
        CloseAdoObject(count);
        if (!bindQuery(g_cnMain, m_report.query(period(), filters), 1, expected))
            return;
    }
    focusGridIfFilled();
}
