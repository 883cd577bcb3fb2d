#pragma once

#include <QPointer>
#include "messaging/StayingWindow.h"

class FrmRingvuList;
class QListView;
class QLabel;
class QPushButton;
class RingvuQueue;

// "수신전화 처리대기": the numbers waiting to be placed in the sales grid,
// a view of the queue's waiting list. Closing it only hides it; the main
// window's unload stores its position and unloads it with the log window.
class FrmRingvuStanbyList : public StayingWindow
{
    Q_OBJECT
public:
    explicit FrmRingvuStanbyList(RingvuQueue *queue, QWidget *parent = nullptr);

    QListView *List1() const { return m_list; }
    // The log window, made hidden on first use.
    FrmRingvuList *logWindow();
    // Stores the position and unloads the log window (the main window's unload).
    void Unload();

    void btnDel_Click();
    void btnAllDel_Click();
    void btnAllList_Click();
    void cmdHelp_Click();

    static QString HelpFilePath();

private:
    RingvuQueue *m_queue;
    QListView *m_list;
    QPushButton *m_cmdHelp;
    QLabel *m_lblHelpPlace;
    QPointer<FrmRingvuList> m_log;
};
