#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QToolButton;
class QWidget;
class SpreadGrid;

// The from/to date pair of a list or report window: the date boxes spDate0
// and spDate1 (one-cell grids), each followed by its up-down pair udDateCng0
// or udDateCng1 (buttons "up", a day earlier, and "down", a day later) and
// its calendar button btnMonthView0 or btnMonthView1, with the chain box
// chkChain between the two dates.
//
// The bar wires its buttons. When the pair is chained, a step, a pick from
// the calendar or the user's edit of one date is copied into the other
// while chkChain is ticked (ChainDateBoxes). What Enter does in a date box
// is the window's own.
class DatePairBar : public QObject
{
    Q_OBJECT

public:
    enum class Look {
        Counter, // arrow buttons, a "▼" calendar button, a toggle button "-" as chain box
        Report,  // "▲"/"▼" and "…" buttons that never take the focus, a check box "-" drawn as a push button as chain box
    };
    struct Options {
        Look look = Look::Report;
        QSize dateSize{87, 23};
        // Off: chkChain is shown as in the other windows, but each date
        // moves alone.
        bool chained = true;
    };

    // Makes the controls as children of parent (which also owns the bar) and
    // adds them to layout in their order.
    DatePairBar(QWidget *parent, QBoxLayout *layout, const Options &options);

    SpreadGrid *date(int index) const { return m_dates[index]; }
    QToolButton *up(int index) const { return m_ups[index]; }
    QToolButton *down(int index) const { return m_downs[index]; }
    QToolButton *calendar(int index) const { return m_calendars[index]; }
    QAbstractButton *chain() const { return m_chain; }

    // Moves date index by days; false when the box holds no date to step from.
    bool step(int index, int days);
    // The calendar just below date index; the picked date goes into the box,
    // which then takes the focus.
    void pick(int index);

signals:
    // An up or down click moved date index.
    void stepped(int index);

private:
    void follow(int index);

    QWidget *m_parent;
    bool m_chained;
    SpreadGrid *m_dates[2] = {nullptr, nullptr};
    QToolButton *m_ups[2] = {nullptr, nullptr};
    QToolButton *m_downs[2] = {nullptr, nullptr};
    QToolButton *m_calendars[2] = {nullptr, nullptr};
    QAbstractButton *m_chain = nullptr;
};

// A small button of a search bar that never takes the focus.
QToolButton *SmallBarButton(QWidget *parent, const QString &name, const QString &text, int width, int height);

// Enter in a date box moves the focus on, as Tab does, and goes no further.
void EnterMovesOn(SpreadGrid *dateBox);
