#pragma once

#include <QString>

class QCheckBox;
class QHBoxLayout;
class QToolButton;
class QWidget;
class SpreadGrid;

// The period pair of a report window: spDate(0) and spDate(1), each with
// its up-down pair udDateCng(i) and calendar button btnMonthView(i), and
// the chain box chkChain between them, added to a bar. The window connects
// what its buttons do.
struct ReportDateBar {
    SpreadGrid *dates[2] = {nullptr, nullptr};
    QToolButton *ups[2] = {nullptr, nullptr};
    QToolButton *downs[2] = {nullptr, nullptr};
    QToolButton *calendars[2] = {nullptr, nullptr};
    QCheckBox *chain = nullptr;

    static ReportDateBar add(QWidget *parent, QHBoxLayout *bar);
    // Moves date box index by days ("YYYY-MM-DD") and lets the other box
    // follow when chained; false when the box holds no date to step from.
    bool step(QWidget *window, int index, int days) const;
};

// A small button of the bar that never takes the focus.
QToolButton *ReportBarButton(QWidget *parent, const QString &name, const QString &text, int width, int height);
