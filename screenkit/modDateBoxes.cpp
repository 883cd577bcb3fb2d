/*
 * Reads and writes a date box whether it is a one-cell SpreadGrid or another text control, copies
 * one date of a window's pair into the other while its chain box is ticked, and opens the calendar
 * under a control. ChainDateBoxes finds the boxes and the check box by objectName, so it depends
 * on the names ControlArrayName builds. It goes through DateBoxText and SetDateBoxText so that
 * either kind of box works.
 */
#include "screenkit/modDateBoxes.h"

#include "screenkit/FrmCalendar.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

QString ControlArrayName(const QString &name, int index)
{
    return name + QString::number(index);
}

QString DateBoxText(QWidget *box)
{
    if (auto *grid = qobject_cast<SpreadGrid *>(box))
        return grid->GetText(1, 1);
    return ControlText(box);
}

void SetDateBoxText(QWidget *box, const QString &text)
{
    if (auto *grid = qobject_cast<SpreadGrid *>(box)) {
        grid->SetText(1, 1, text);
        return;
    }
    SetControlText(box, text);
}

void ChainDateBoxes(QWidget *window, short index)
{
    if (!window)
        return;
    auto *chain = window->findChild<QAbstractButton *>(u"chkChain"_s);
    if (!chain || !chain->isChecked())
        return;
    // The partner is found below as 1 - index, so only 0 and 1 name a box of the pair.
    if (index != 0 && index != 1) {
        MsgBox(u"코딩누락"_s, vbOKOnly);
        return;
    }
    QWidget *changed = window->findChild<QWidget *>(ControlArrayName(u"spDate"_s, index));
    QWidget *other = window->findChild<QWidget *>(ControlArrayName(u"spDate"_s, 1 - index));
    if (!changed || !other)
        return;
    const QString text = DateBoxText(changed);
    // Writing the other box raises its own change, which chains back here
    // and finds the same text: stop there.
    if (DateBoxText(other) != text)
        SetDateBoxText(other, text);
}

QString ShowCalendar(const QString &startText, QWidget *control)
{
    QWidget *owner = control ? control->window() : QApplication::activeWindow();
    FrmCalendar calendar(owner);
    calendar.setText(startText);
    PlacePopupForm(&calendar, control, popupLeftEdges, popupBelow);
    calendar.exec();
    return calendar.Text();
}
