#pragma once

#include <QWidget>

class QPlainTextEdit;
class RingvuQueue;

// "수신번호 내역": the log of every number received in this run, a view of
// the queue's log. Closing it only hides it.
class FrmRingvuList : public QWidget
{
    Q_OBJECT
public:
    explicit FrmRingvuList(RingvuQueue *queue, QWidget *parent = nullptr);

    // Appends one line to the log shown.
    void AddMsg(const QString &text);
    QPlainTextEdit *txtMsg() const { return m_txtMsg; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPlainTextEdit *m_txtMsg;
};
