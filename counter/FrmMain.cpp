#include "counter/FrmMain.h"

#include "messaging/modRingvu.h"
#include "records/modCommonData.h"
#include "shell/Globals.h"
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

    buildMenus();
    RefreshShopName();
    SetRingvuMenus(m_ringvuMenus, m_mnuAutoCallerId);
}

FrmMain::~FrmMain()
{
    if (!m_destroyed) {
        m_destroyed = true;
        DestroyApp();
    }
}

void FrmMain::buildMenus()
{
    QMenu *file = menuBar()->addMenu(u"파일(&F)"_s);
    file->setObjectName(u"mnuFile"_s);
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
}

void FrmMain::RefreshShopName()
{
    m_pnlUserName->setText(GetShopName());
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!m_destroyed) {
        m_destroyed = true;
        DestroyApp();
    }
}

QString GetPrintShopName()
{
    FrmMain *main = s_instance.data();
    return main ? main->pnlUserName()->text() : QString();
}
