/*
 * Builds the two period boxes of a report window and steps a box's day. For each box, add() lays
 * out the date grid, a stacked up/down pair and a calendar button. The chain check comes only
 * after the first box, so the bar reads box 0 with its buttons, then the chain, then box 1 with
 * its buttons. step() parses the box as yyyy-MM-dd, moves it by the given days and lets
 * ChainDateBoxes() act on the other box.
 */
#include "reports/ReportDateBar.h"

#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QToolButton *ReportBarButton(QWidget *parent, const QString &name, const QString &text, int width, int height)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setFixedSize(width, height);
    // NoFocus leaves the keyboard focus where it was when the button is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

ReportDateBar ReportDateBar::add(QWidget *parent, QHBoxLayout *bar)
{
    ReportDateBar d;
    for (int i = 0; i < 2; ++i) {
        auto *date = new SpreadGrid(parent);
        date->setObjectName(ControlArrayName(u"spDate"_s, i));
        date->setFixedSize(87, 23);
        d.dates[i] = date;
        auto *ud = new QWidget(parent);
        ud->setObjectName(ControlArrayName(u"udDateCng"_s, i));
        auto *udLayout = new QVBoxLayout(ud);
        udLayout->setContentsMargins(0, 0, 0, 0);
        udLayout->setSpacing(0);
        d.ups[i] = ReportBarButton(ud, u"up"_s, u"▲"_s, 16, 11);
        d.downs[i] = ReportBarButton(ud, u"down"_s, u"▼"_s, 16, 11);
        udLayout->addWidget(d.ups[i]);
        udLayout->addWidget(d.downs[i]);
        d.calendars[i] = ReportBarButton(parent, ControlArrayName(u"btnMonthView"_s, i), u"…"_s, 23, 23);
        bar->addWidget(date);
        bar->addWidget(ud);
        bar->addWidget(d.calendars[i]);
        if (i == 0) {
            d.chain = new QCheckBox(u"-"_s, parent);
            d.chain->setObjectName(u"chkChain"_s);
            d.chain->setToolTip(u"양쪽 날짜 동시에 변경"_s);
            bar->addWidget(d.chain);
        }
    }
    return d;
}

bool ReportDateBar::step(QWidget *window, int index, int days) const
{
    const QDate day = QDate::fromString(DateBoxText(dates[index]), u"yyyy-MM-dd"_s);
    // An emptied box has no day to step from.
    if (!day.isValid())
        return false;
    // QDate::addDays() carries across months and years; for example, stepping -1 from the first of
    // a month gives the previous month's last day.
    SetDateBoxText(dates[index], day.addDays(days).toString(u"yyyy-MM-dd"_s));
    ChainDateBoxes(window, short(index));
    return true;
}
