/*
 * Hides a visible window instead of closing it, so a later close of the hidden window goes
 * through, and restores the window from minimised whenever it is activated.
 */
#include "messaging/StayingWindow.h"

#include <QCloseEvent>

StayingWindow::StayingWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

void StayingWindow::closeEvent(QCloseEvent *event)
{
    if (isVisible()) {
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}

void StayingWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isMinimized())
        showNormal();
}
