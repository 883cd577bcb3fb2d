#pragma once

#include "messaging/StayingWindow.h"

class QPlainTextEdit;
class RingvuQueue;

// "수신번호 내역": the log of every number received in this run, a view of
// the queue's log. Closing it only hides it.
class FrmRingvuList : public StayingWindow
{
    Q_OBJECT
public:
    explicit FrmRingvuList(RingvuQueue *queue, QWidget *parent = nullptr);

    // Appends one line to the log shown.
    void AddMsg(const QString &text);
    QPlainTextEdit *txtMsg() const { return m_txtMsg; }

private:
    QPlainTextEdit *m_txtMsg;
};
