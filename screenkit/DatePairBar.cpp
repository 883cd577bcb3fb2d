/*
 * Builds a from/to date pair. Each date box is followed by its up/down pair and calendar button,
 * with the chain box after the first pair, in either the Counter or the Report look. Clicks are
 * wired to step and pick. In a chained bar, each step, pick or edit of a box calls follow, which
 * passes the box's index to ChainDateBoxes on the parent. SmallBarButton and EnterMovesOn are free
 * helpers for search bars and date boxes.
 */
#include "screenkit/DatePairBar.h"

#include "screenkit/ButtonCheckBox.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFrmCtrl.h"

#include <QBoxLayout>
#include <QDate>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The date boxes' text form. Text that doesn't parse in it makes step do nothing.
const QString kDateForm = u"yyyy-MM-dd"_s;
const QString kChainTip = u"양쪽 날짜 동시에 변경"_s;

// The Counter look's arrow button. Unlike SmallBarButton, it keeps its default focus policy.
QToolButton *arrowButton(QWidget *parent, const QString &name, Qt::ArrowType arrow)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setFixedSize(16, 12);
    return b;
}

}

QToolButton *SmallBarButton(QWidget *parent, const QString &name, const QString &text, int width, int height)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setFixedSize(width, height);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

DatePairBar::DatePairBar(QWidget *parent, QBoxLayout *layout, const Options &options)
    : QObject(parent), m_parent(parent), m_chained(options.chained)
{
    const bool counter = options.look == Look::Counter;
    // Per index, the order is date box, up/down pair, calendar. The chain box goes after the first
    // pair, so the layout reads date0, arrows0, calendar0, chain, date1, arrows1, calendar1.
    for (int i = 0; i < 2; ++i) {
        auto *date = new SpreadGrid(parent);
        date->setObjectName(ControlArrayName(u"spDate"_s, i));
        date->setFixedSize(options.dateSize);
        m_dates[i] = date;
        layout->addWidget(date);

        auto *upDown = new QWidget(parent);
        upDown->setObjectName(ControlArrayName(u"udDateCng"_s, i));
        auto *arrows = new QVBoxLayout(upDown);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        m_ups[i] = counter ? arrowButton(upDown, u"up"_s, Qt::UpArrow) : SmallBarButton(upDown, u"up"_s, u"▲"_s, 16, 11);
        m_downs[i] = counter ? arrowButton(upDown, u"down"_s, Qt::DownArrow)
                             : SmallBarButton(upDown, u"down"_s, u"▼"_s, 16, 11);
        arrows->addWidget(m_ups[i]);
        arrows->addWidget(m_downs[i]);
        layout->addWidget(upDown);

        const QString monthName = ControlArrayName(u"btnMonthView"_s, i);
        if (counter) {
            m_calendars[i] = new QToolButton(parent);
            m_calendars[i]->setObjectName(monthName);
            m_calendars[i]->setText(u"▼"_s);
            m_calendars[i]->setFixedSize(22, 24);
        } else {
            m_calendars[i] = SmallBarButton(parent, monthName, u"…"_s, 23, 23);
        }
        layout->addWidget(m_calendars[i]);

        // Up goes one day back, down one day on.
        connect(m_ups[i], &QToolButton::clicked, this, [this, i] {
            // stepped is emitted only when a day moved. An empty or unparsable box emits nothing.
            if (step(i, -1))
                emit stepped(i);
        });
        connect(m_downs[i], &QToolButton::clicked, this, [this, i] {
            if (step(i, 1))
                emit stepped(i);
        });
        connect(m_calendars[i], &QToolButton::clicked, this, [this, i] { pick(i); });
        // Only chained bars follow the user's edits. An unchained bar has no Change handler, and
        // its follow does nothing.
        if (m_chained)
            connect(date, &SpreadGrid::Change, this, [this, i](int, int) { follow(i); });

        if (i == 0) {
            if (counter) {
                auto *chainBox = new QToolButton(parent);
                chainBox->setText(u"-"_s);
                chainBox->setCheckable(true);
                chainBox->setFixedSize(18, 24);
                m_chain = chainBox;
            } else {
                // A check box in the look of a push button.
                auto *chainBox = new ButtonCheckBox(u"-"_s, parent);
                chainBox->setFixedSize(15, 23);
                m_chain = chainBox;
            }
            m_chain->setObjectName(u"chkChain"_s);
            m_chain->setToolTip(kChainTip);
            layout->addWidget(m_chain);
        }
    }
}

bool DatePairBar::step(int index, int days)
{
    // QDate::addDays crosses month and year ends. Example: a step of -1 from the first of a month
    // gives the last day of the month before.
    const QDate day = QDate::fromString(DateBoxText(m_dates[index]), kDateForm);
    // An emptied box has no day to step from.
    if (!day.isValid())
        return false;
    SetDateBoxText(m_dates[index], day.addDays(days).toString(kDateForm));
    // The chain runs after the box holds the new day, so the other date copies the moved value.
    follow(index);
    return true;
}

void DatePairBar::pick(int index)
{
    // An empty result leaves the box as it was, but the chain and the focus move still run.
    const QString picked = ShowCalendar(DateBoxText(m_dates[index]), m_dates[index]);
    if (!picked.isEmpty())
        SetDateBoxText(m_dates[index], picked);
    follow(index);
    m_dates[index]->setFocus();
}

void DatePairBar::follow(int index)
{
    // index is 0 or 1 here, so the narrowing to short keeps it.
    if (m_chained)
        ChainDateBoxes(m_parent, short(index));
}

void EnterMovesOn(SpreadGrid *dateBox)
{
    // key comes by reference. After the focus moves, it is set to 0 so no Enter goes on, and any
    // other key passes unchanged.
    QObject::connect(dateBox, &SpreadGrid::KeyDown, dateBox, [](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MoveFocusByKey(key);
            key = 0;
        }
    });
}
