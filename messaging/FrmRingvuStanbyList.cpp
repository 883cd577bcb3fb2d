/*
 * Shows the queue's waiting numbers through its standby model, so removals made through the queue
 * appear in the list at once. The buttons remove the selected rows or all rows through the queue,
 * open the log window, or hand the help text file to the desktop. The log window is made on first
 * use and kept. The window's position is stored in twips and read back on construction; Unload
 * writes it and destroys the log window.
 */
#include "messaging/FrmRingvuStanbyList.h"

#include "messaging/FrmRingvuList.h"
#include "messaging/RingvuQueue.h"
#include "platform/MsgBoxRouting.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "screenkit/modFrmCtrl.h"
#include "shell/modOptions.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kPosX = u"발신번호대기창x"_s;
const QString kPosY = u"발신번호대기창y"_s;
// Stored positions are in twips, 15 to a pixel: a stored x of 1500 places the window at pixel 100.
constexpr int kTwipsPerPixel = 15;
}

FrmRingvuStanbyList::FrmRingvuStanbyList(RingvuQueue *queue, QWidget *parent)
    : StayingWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , m_queue(queue)
{
    setObjectName(u"FrmRingvuStanbyList"_s);
    setWindowTitle(u"수신전화 처리대기"_s);
    setFixedSize(340, 320);

    auto *layout = new QVBoxLayout(this);
    auto *panel = new QLabel(u"수신전화 처리대기 목록"_s, this);
    panel->setObjectName(u"SSPanel1"_s);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    layout->addWidget(panel);

    m_list = new QListView(this);
    m_list->setObjectName(u"List1"_s);
    m_list->setModel(queue->standby());
    // Several rows can be selected, and btnDel_Click removes them together.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont font(u"굴림"_s);
    font.setPointSize(12);
    m_list->setFont(font);
    layout->addWidget(m_list);

    auto *buttons = new QHBoxLayout;
    auto addButton = [&](const QString &name, const QString &caption, void (FrmRingvuStanbyList::*slot)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    addButton(u"btnAllList"_s, u"전체수신List"_s, &FrmRingvuStanbyList::btnAllList_Click);
    m_cmdHelp = addButton(u"cmdHelp"_s, u"?"_s, &FrmRingvuStanbyList::cmdHelp_Click);
    QFont bold = m_cmdHelp->font();
    bold.setBold(true);
    m_cmdHelp->setFont(bold);
    addButton(u"btnDel"_s, u"삭제(&E)"_s, &FrmRingvuStanbyList::btnDel_Click);
    addButton(u"btnAllDel"_s, u"전체삭제(&A)"_s, &FrmRingvuStanbyList::btnAllDel_Click);
    layout->addLayout(buttons);
    // Where the help file lies, once it has been handed to the desktop: the
    // program that took it may show nothing.
    m_lblHelpPlace = new QLabel(this);
    m_lblHelpPlace->setObjectName(u"lblHelpPlace"_s);
    m_lblHelpPlace->setWordWrap(true);
    m_lblHelpPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblHelpPlace->hide();
    layout->addWidget(m_lblHelpPlace);

    // Load: the stored position (twips) when there is one, and the help
    // button only when its file is there.
    const int x = GetAppSetting(kPosX, u"-1"_s).toInt();
    const int y = GetAppSetting(kPosY, u"-1"_s).toInt();
    if (x > 0 && y > 0)
        move(x / kTwipsPerPixel, y / kTwipsPerPixel);
    // The file is checked once here; cmdHelp_Click checks again, since the file may be removed
    // while the window is open.
    m_cmdHelp->setVisible(QFileInfo::exists(HelpFilePath()));
}

QString FrmRingvuStanbyList::HelpFilePath()
{
    return ProgramPath(u"Doc/발신번호안내.txt"_s);
}

FrmRingvuList *FrmRingvuStanbyList::logWindow()
{
    // The QPointer turns null when the log window is deleted, as Unload does, so the next call
    // builds a new one.
    if (!m_log)
        m_log = new FrmRingvuList(m_queue, this);
    return m_log;
}

void FrmRingvuStanbyList::btnDel_Click()
{
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        MsgInfo(u"삭제할 항목을 선택해 주세요."_s);
        return;
    }
    // The row numbers are collected and handed over together, leaving it to the queue how removing
    // one row shifts the others.
    QList<int> rows;
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    m_queue->RemoveStandbyRows(rows);
}

void FrmRingvuStanbyList::btnAllDel_Click()
{
    m_queue->ClearStandby();
}

void FrmRingvuStanbyList::btnAllList_Click()
{
    ShowFormRaised(logWindow());
}

void FrmRingvuStanbyList::cmdHelp_Click()
{
    const QString path = HelpFilePath();
    if (!QFileInfo::exists(path)) {
        MsgInfo(u"도움말 파일을 찾을 수 없습니다.\r\n"_s + path);
        return;
    }
    const ShownFile shown = ShowFile(path);
    // The place is shown whether or not a program opened the file, so the user can still find it
    // by hand.
    m_lblHelpPlace->setText(u"도움말 파일: "_s + shown.place);
    m_lblHelpPlace->show();
    if (!shown.opened)
        MsgInfo(shown.told(QString(), u"도움말 파일을 열 프로그램이 없습니다.\r\n도움말 파일은 다음 위치에 있습니다."_s));
}

void FrmRingvuStanbyList::Unload()
{
    // A minimized window, or one at a non-positive position, is not stored, which keeps the stored
    // values within what the constructor accepts.
    if (pos().x() > 0 && pos().y() > 0 && !isMinimized()) {
        SaveAppSetting(kPosX, QString::number(pos().x() * kTwipsPerPixel));
        SaveAppSetting(kPosY, QString::number(pos().y() * kTwipsPerPixel));
    }
    hide();
    if (m_log) {
        m_log->hide();
        delete m_log;
    }
}
