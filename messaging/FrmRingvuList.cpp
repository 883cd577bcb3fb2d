/*
 * Shows the queue's received-number log in a read-only text box: the constructor replays the lines
 * the queue already holds, then follows its msgAdded signal so each later line is appended by
 * AddMsg.
 */
#include "messaging/FrmRingvuList.h"

#include "messaging/RingvuQueue.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmRingvuList::FrmRingvuList(RingvuQueue *queue, QWidget *parent)
    : StayingWindow(parent, Qt::Window)
{
    setObjectName(u"FrmRingvuList"_s);
    setWindowTitle(u"수신번호 내역"_s);
    resize(360, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_txtMsg = new QPlainTextEdit(this);
    m_txtMsg->setObjectName(u"txtMsg"_s);
    m_txtMsg->setReadOnly(true);
    m_txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_txtMsg);

    // Replaying before connecting puts the history first, so lines that arrive later land after
    // it.
    for (const QString &line : queue->logLines())
        AddMsg(line);
    connect(queue, &RingvuQueue::msgAdded, this, &FrmRingvuList::AddMsg);
}

void FrmRingvuList::AddMsg(const QString &text)
{
    QTextCursor cursor = m_txtMsg->textCursor();
    // Moving to the end first appends the line even after the user has clicked elsewhere in the
    // text.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text + u"\n"_s);
    m_txtMsg->setTextCursor(cursor);
}
