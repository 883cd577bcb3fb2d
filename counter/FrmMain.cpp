#include "counter/FrmMain.h"

#include "messaging/modRingvu.h"
#include "records/modCommonData.h"
#include "records/modReportDB.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "shell/FrmNTSetup.h"
#include "shell/FrmVerify.h"
#include "shell/Globals.h"
#include "shell/frmAbout.h"
#include "shell/modAuthority.h"
#include "shell/modBackUp.h"
#include "shell/modMain.h"
#include "shell/modOptions.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QPointer<FrmMain> s_instance;
}

FrmMain *FrmMain::instance()
{
    if (!s_instance)
        s_instance = new FrmMain;
    return s_instance;
}

FrmMain::FrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(u"FrmMain"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(g_sAppTitle.isEmpty() ? kAppTitle : g_sAppTitle);
    resize(1024, 720);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_pnlUserName = new QLabel(central);
    m_pnlUserName->setObjectName(u"pnlUserName"_s);
    m_pnlUserName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pnlUserName->setAlignment(Qt::AlignCenter);
    QFont font = m_pnlUserName->font();
    font.setPointSize(14);
    font.setBold(true);
    m_pnlUserName->setFont(font);
    layout->addWidget(m_pnlUserName);
    layout->addStretch();
    setCentralWidget(central);

    SetMainWindowIcon(windowIcon());
    buildMenus();
    RefreshShopName();
    SetRingvuMenus(m_ringvuMenus, m_mnuAutoCallerId);
}

FrmMain::~FrmMain()
{
    destroyApp();
}

void FrmMain::destroyApp()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    DestroyApp();
}

QAction *FrmMain::addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                              void (FrmMain::*slot)())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, slot);
    return item;
}

void FrmMain::buildMenus()
{
    QMenu *file = menuBar()->addMenu(u"파일(&F)"_s);
    file->setObjectName(u"mnuFile"_s);
    addMenuItem(file, u"mnuFile_BackUp"_s, u"데이터 백업 및 서버보관(&B)"_s, &FrmMain::onBackUp);
    addMenuItem(file, u"mnuFile_Restore"_s, u"데이터 가져오기(&R)"_s, &FrmMain::onRestore);
    addMenuItem(file, u"mnuFile_DBAS"_s, u"데이터 A/S접수(&A)"_s, &FrmMain::onAfterService);
    file->addSeparator();
    addMenuItem(file, u"mnuFile_Verify"_s, u"데이터 오류검사 및 복구(&V)"_s, &FrmMain::onVerify);
    file->addSeparator();
    addMenuItem(file, u"mnuFile_NetWork"_s, u"네트워크 설정"_s, &FrmMain::onNetwork);
    file->addSeparator();
    QAction *exit = file->addAction(u"종료(&X)"_s);
    exit->setObjectName(u"mnuFile_Exit"_s);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *ringvu = menuBar()->addMenu(u"발신번호(&R)"_s);
    ringvu->setObjectName(u"mnuRingvu"_s);
    m_mnuAutoCallerId = ringvu->addAction(u"자동 발신번호 사용"_s);
    m_mnuAutoCallerId->setObjectName(u"mnuRingvu_Auto"_s);
    m_mnuAutoCallerId->setCheckable(true);
    m_mnuAutoCallerId->setEnabled(false);
    connect(m_mnuAutoCallerId, &QAction::toggled, this, [](bool on) {
        SaveAppSetting(u"RingvuUse"_s, on ? u"1"_s : u"0"_s, u"Registration"_s);
    });
    m_ringvuMenus << m_mnuAutoCallerId;

    QMenu *help = menuBar()->addMenu(u"도움말(&H)"_s);
    help->setObjectName(u"mnuHelp"_s);
    addMenuItem(help, u"mnuHelp_About"_s, u"프로그램 정보(&A)"_s, &FrmMain::onAbout);
}

void FrmMain::RefreshShopName()
{
    m_pnlUserName->setText(GetShopName());
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // The exit-time backup choice on a server or stand-alone installation,
    // the exit question on a client; neither once a backup or restore has
    // been started.
    if (!m_destroyed) {
        if (g_iCSType == 0) {
            if (!ExecBackUpAuto()) {
                event->ignore();
                return;
            }
        } else if (!IsBackUpStarted()
                   && MsgYesNo(u"프로그램을 종료하시겠습니까?"_s, u"프로그램 종료"_s, true) != vbYes) {
            event->ignore();
            return;
        }
    }
    event->accept();
    destroyApp();
}

void FrmMain::runToolMenu(const std::function<bool()> &launch)
{
    if (g_iCSType != 0) {
        MsgInfo(u"이기능은 서버에서만 가능합니다."_s, QString());
        return;
    }
    // The tool replaces the database files: on a server whose database
    // clients share (setting "네트워크서버" = "1") every client must be out.
    if (GetAppSetting(u"네트워크서버"_s, u"0"_s) == u"1"_s) {
        if (MsgYesNo(u"모든 클라이언트를 종료후 처리하세요.\r\n모두 종료하였습니까?"_s, QString(), false) != vbYes)
            return;
    }
    if (launch())
        close();
}

void FrmMain::onBackUp()
{
    runToolMenu([] { return ExecBackUp(BackUpHardDisk, false); });
}

void FrmMain::onRestore()
{
    runToolMenu([] { return ExecRestore(1); });
}

void FrmMain::onAfterService()
{
    runToolMenu([] { return ExecBackUp(BackUpAS, false); });
}

void FrmMain::onVerify()
{
    auto *window = new FrmVerify(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    ShowFormChecked(window, true, QString(), 0, -1);
}

void FrmMain::onNetwork()
{
    auto *window = new FrmNTSetup(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    ShowFormChecked(window, true, QString(), 0, -1);
    // Rows inserted from now on carry the new terminal number.
    g_sTerminalNo = GetAppSetting(u"단말기번호"_s, u"0"_s);
}

void FrmMain::onAbout()
{
    frmAbout about(this);
    about.exec();
}

QString GetPrintShopName()
{
    FrmMain *main = s_instance.data();
    return main ? main->pnlUserName()->text() : QString();
}
