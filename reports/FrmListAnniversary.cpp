/*
 * Lists the customers whose birthday or anniversary falls in the chosen period. Two check boxes,
 * both ticked at first and placed before the view button, choose which dates count. RefreshSheet
 * requires at least one of them, reads the rows through AnniversaryReport's query and gridRow,
 * binds them to the grid and tells when nothing was found.
 */
#include "reports/FrmListAnniversary.h"

#include "frames/ReportGridBinder.h"
#include "records/modAdoDB.h"
#include "reportdata/AnniversaryReport.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList고객기념일"_s;
    c.caption = u"고객 기념일 조회"_s;
    c.printPrefix = u"( 검색기간: "_s;
    c.orientation = 2;
    c.margins[0] = 0.8;
    c.margins[1] = 0.25;
    return c;
}

}

FrmListAnniversary::FrmListAnniversary(QWidget *parent)
    : ReportFrame(config(), parent)
{
    const QString captions[2] = {u"생일"_s, u"기념일"_s};
    QWidget *bar = btnView()->parentWidget();
    for (int i = 0; i < 2; ++i) {
        m_types[i] = new QCheckBox(captions[i], bar);
        m_types[i]->setObjectName(u"chkType"_s + QString::number(i));
        m_types[i]->setChecked(true);
        // Each box is inserted just before the view button, so both end up left of it in the order
        // they were made.
        searchBar()->insertWidget(searchBar()->indexOf(btnView()), m_types[i]);
    }
    loadFrame();
}

void FrmListAnniversary::setupGrid()
{
    showColumns(AnniversaryReport::columns(), true);
}

void FrmListAnniversary::RefreshSheet()
{
    const bool birthdays = m_types[0]->isChecked();
    const bool anniversaries = m_types[1]->isChecked();
    // With neither box ticked, the query would have no kind of date to match, so nothing is read.
    if (!birthdays && !anniversaries) {
        MsgInfo(u"생일이나 기념일을 체크해 주세요."_s);
        return;
    }
    const ReportPeriod p = period();
    {
        RefreshGuard guard(this);
        const ReportQuery q = AnniversaryReport::query(p.from, p.to, birthdays, anniversaries);
        QList<QVariantList> rows;
        // The columns counted once: a server's driver builds the record's
        // description anew at every call.
        int fields = -1;
        // ReadAdoRows reports false when the query cannot be opened or the rows stop part-way, and
        // the loop continues while the callback returns true.
        const bool whole = ReadAdoRows(g_cnMain, q.sql, q.params, [&](const AdoRecordset &rs) {
            if (fields < 0)
                fields = rs.fieldCount();
            QVariantList r;
            for (int i = 0; i < fields; ++i)
                r << rs.value(i);
            rows << AnniversaryReport::gridRow(r);
            return true;
        });
        // A query that could not be opened leaves the list as it was; rows
        // that stopped coming part-way (told by the step) are no list, and
        // no "none" either.
        if (!whole) {
            // fields is set only once a row has arrived, so a read that broke after some rows
            // empties the grid instead of showing part of a list.
            if (fields >= 0)
                BindReportRows(spList(), columns(), QList<QVariantList>(), {0, 1, false, 0});
            return;
        }
        BindReportRows(spList(), columns(), rows, {0, 1, false, 0});
    }
    // Checked after the guard's scope ends, so the message and the focus follow the finished
    // refresh.
    if (spList()->MaxRows() == 0)
        MsgInfo(u"기간내 해당 고객이 없습니다."_s);
    else
        focusGridIfFilled();
}
