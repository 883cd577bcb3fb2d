/*
 * Shows the self-closing message window and keeps windows on top. A registered message-box
 * responder may take the message in place of any window.
 */
#include "screenkit/modFloatMsg.h"

#include "screenkit/frmFloatMsg.h"
#include "platform/MsgBoxRouting.h"

#include <QApplication>

using namespace Qt::StringLiterals;

void ShowFloatMsg(const QString &message, short delay, int modal, unsigned int backColor)
{
    // Only a responder answer of 0 ends the call here; any other answer goes on to show the
    // window.
    if (HasMsgBoxResponder()
        && AnswerThroughResponder({u"ShowFloatMsg"_s, message, QString(), modal}) == 0)
        return;

    // A modeless message still showing is reused: new text, timer counts anew.
    frmFloatMsg *window = frmFloatMsg::current();
    if (!window)
        window = new frmFloatMsg(QApplication::activeWindow());
    window->InitForm(message, delay, backColor);
    if (window->parentWidget()) {
        const QRect owner = window->parentWidget()->frameGeometry();
        window->move(owner.center() - window->rect().center());
    }
    if (modal == 1) {
        window->exec();
    } else {
        window->show();
        SetTopMost(window);
    }
}

void SetTopMost(QWidget *window)
{
    if (!window)
        return;
    const bool wasVisible = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing window flags hides a visible widget and can move it, so the old geometry is put
    // back and a window that was showing is shown again.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(geometry);
    if (wasVisible)
        window->show();
}
