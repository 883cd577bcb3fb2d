/*
 * Runs the network set-up dialog: a server/client choice and a group holding the server address,
 * the tested server, the terminal number and a connection password, with buttons to test and save.
 * Choosing server or client goes through setClientInputs. It enables the group's boxes, or only
 * the password box on a server workstation whose installation names a server. Editing the address
 * or the password clears the tested server, so the test in onAutoConnect must pass again. onSave
 * then requires the tested text to match the parsed address before it writes the password file,
 * the client settings and CSType.
 */
#include "shell/FrmNTSetup.h"

#include "platform/InstallSettings.h"
#include "platform/ProgramFolder.h"
#include "records/ServerPlace.h"
#include "screenkit/HCText.h"
#include "screenkit/modFloatMsg.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/modNTDrv.h"
#include "shell/modOptions.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// True when the trimmed text parses as a floating-point number: "3", " 3 " and "3.5" pass, while
// "" and "a" fail.
bool isNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

}

FrmNTSetup::FrmNTSetup(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"FrmNTSetup"_s);
    setWindowTitle(u"네트워크 설정"_s);
    setFixedSize(431, 162);

    m_optServer = PlaceControl(new QRadioButton(u"서버"_s, this), u"optCSType0"_s, QRect(12, 6, 100, 20));
    m_optClient = PlaceControl(new QRadioButton(u"클라이언트"_s, this), u"optCSType1"_s, QRect(120, 6, 120, 20));

    m_frame = new QGroupBox(this);
    m_frame->setGeometry(6, 28, 419, 92);
    const QString captions[3] = {u"서버     경로:"_s, u"네트웍 Drive:"_s, u"단말기  번호:"_s};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(captions[i], m_frame);
        label->setGeometry(8, 8 + i * 27, 90, 22);
        // Rows sit 27 pixels apart, so row 2 lands at 62, the same row the password label and box
        // use.
        m_txtInput[i] = PlaceControl(new HCText(m_frame), u"txtInput"_s + QString::number(i),
                                     QRect(100, 8 + i * 27, i == 2 ? 40 : 230, 22));
    }
    // One character at most; the event filter checks that it is numeric when focus leaves.
    m_txtInput[2]->setMaxLength(1);
    m_txtInput[2]->installEventFilter(this);
    // Filled only by the connection test.
    m_txtInput[1]->setReadOnly(true);
    // The role's password: kept only in the owner-only password file.
    auto *passwordLabel = new QLabel(u"접속 암호:"_s, m_frame);
    passwordLabel->setGeometry(184, 62, 70, 22);
    m_txtPassword = PlaceControl(new HCText(m_frame), u"txtPassword"_s, QRect(256, 62, 156, 22));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setToolTip(u"서버에서 정한 접속 암호. 이 컴퓨터의 암호 파일에만 저장됩니다."_s);

    m_btnPath = PlaceControl(new QPushButton(u"경로설정"_s, m_frame), u"btnPath"_s, QRect(334, 8, 78, 22));
    m_cmdAutoNTDrv = PlaceControl(new QPushButton(u"자동연결"_s, m_frame), u"cmdAutoNTDrv"_s,
                                  QRect(334, 35, 78, 22));
    m_cmdTIDHelp = PlaceControl(new QPushButton(u"?"_s, m_frame), u"cmdTIDHelp"_s, QRect(144, 62, 24, 22));

    auto *save = PlaceControl(new QPushButton(u"저장(&S)"_s, this), u"btnSave"_s, QRect(263, 128, 78, 28));
    auto *close = PlaceControl(new QPushButton(u"닫기(&C)"_s, this), u"btnClose"_s, QRect(347, 128, 78, 28));

    // Only the server button's toggle is connected: the two radio buttons share this parent and
    // exclude each other, so checking the client button toggles this one off and enables the
    // client inputs.
    connect(m_optServer, &QRadioButton::toggled, this, [this](bool on) { setClientInputs(!on); });
    connect(m_btnPath, &QPushButton::clicked, this, &FrmNTSetup::onChangeServer);
    // A changed address or password has not been tested yet.
    for (HCText *box : {m_txtInput[0], m_txtPassword}) {
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_txtInput[1]->setText(QString());
            m_cmdAutoNTDrv->setEnabled(true);
        });
    }
    connect(m_cmdAutoNTDrv, &QPushButton::clicked, this, &FrmNTSetup::onAutoConnect);
    connect(m_cmdTIDHelp, &QPushButton::clicked, this, &FrmNTSetup::onTerminalHelp);
    connect(save, &QPushButton::clicked, this, &FrmNTSetup::onSave);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Loading.
    m_installedServer = InstallSettings::server();
    m_txtInput[0]->setText(GetAppSetting(u"네트웍경로"_s));
    m_txtInput[1]->setText(GetAppSetting(u"네트웍드라이브"_s));
    m_txtInput[2]->setText(GetAppSetting(u"단말기번호"_s, u"0"_s));
    // Any non-zero stored type counts as client.
    if (g_iCSType != 0) {
        m_optClient->setChecked(true);
        setClientInputs(true);
    } else {
        m_optServer->setChecked(true);
        setClientInputs(false);
    }
    // Whatever setClientInputs chose, a tested server already stored disables the test button
    // until something is edited.
    if (!m_txtInput[1]->Text().isEmpty())
        m_cmdAutoNTDrv->setEnabled(false);
}

void FrmNTSetup::setNotReached(DbEngine::Fault why)
{
    // Clearing the tested server means a save must pass a new test first. The test button is
    // offered on a client, or on a server workstation whose installation names a server.
    m_txtInput[1]->setText(QString());
    m_cmdAutoNTDrv->setEnabled(m_optClient->isChecked() || ownServer().has_value());
    // The password box takes the cursor for a refused password and also whenever the address box
    // is disabled, that is, when the server choice is checked.
    HCText *repair = why == DbEngine::Fault::WrongPassword || !m_txtInput[0]->isEnabled() ? m_txtPassword
                                                                                            : m_txtInput[0];
    if (repair->isEnabled())
        repair->setFocus(Qt::OtherFocusReason);
}

void FrmNTSetup::setClientInputs(bool enabled)
{
    // The server workstation of a network installation keeps the password
    // box (and the test of what is typed there): its password file is what
    // lets it in.
    const bool ownPassword = !enabled && m_installedServer.isSet();
    // Example: the server choice on a workstation whose installation names a server gives enabled
    // false and ownPassword true. The group stays enabled, only the password box is on, and the
    // test button stays on. With no named server the whole group is disabled.
    m_frame->setEnabled(enabled || ownPassword);
    for (HCText *box : {m_txtInput[0], m_txtInput[1], m_txtInput[2], m_txtPassword}) {
        const bool on = enabled || (ownPassword && box == m_txtPassword);
        box->setEnabled(on);
        QPalette pal = box->palette();
        // Disabled boxes take the window's button colour as their background so they read as
        // inactive.
        pal.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
        box->setPalette(pal);
    }
    m_btnPath->setEnabled(enabled);
    m_cmdTIDHelp->setEnabled(enabled);
    // A client may test only while no tested server is shown.
    m_cmdAutoNTDrv->setEnabled(enabled ? m_txtInput[1]->Text().isEmpty() : ownPassword);
}

std::optional<DbEngine::ServerAddress> FrmNTSetup::ownServer() const
{
    if (m_optClient->isChecked() || !m_installedServer.isSet())
        return std::nullopt;
    return m_installedServer;
}

bool FrmNTSetup::keepTypedPassword(const QString &file, const DbEngine::ServerAddress &address)
{
    // The password replaces the kept one only when the server lets the
    // role in with it now.
    if (m_txtPassword->text().isEmpty())
        return true;
    QString problem;
    DbEngine::Fault fault = DbEngine::Fault::None;
    // On failure the problem text and the fault are filled in; connectionProblem rewords a refused
    // password so it points at the 접속 암호 box.
    if (!ServerPlace::keepPasswordFile(file, address, m_txtPassword->text(), &problem, &fault)) {
        MsgWarn(u"서버 연결이 실패되어 설정을 저장하지 않았습니다.\r\n"_s + connectionProblem(problem, fault),
                u"네트워크 설정"_s);
        return false;
    }
    return true;
}

void FrmNTSetup::onChangeServer()
{
    // Another server is typed into the address box and tested again.
    m_txtInput[1]->setText(QString());
    m_cmdAutoNTDrv->setEnabled(true);
    m_txtInput[0]->setFocus();
    m_txtInput[0]->selectAll();
}

void FrmNTSetup::onAutoConnect()
{
    // On the server workstation the test goes to the installation's own server and leaves the
    // tested-server box untouched.
    if (const std::optional<DbEngine::ServerAddress> own = ownServer()) {
        QString problem;
        DbEngine::Fault fault = DbEngine::Fault::None;
        if (!ServerPlace::testConnection(*own, m_txtPassword->text(), &problem, &fault)) {
            MsgWarn(u"서버 연결이 실패되었습니다.\r\n"_s + connectionProblem(problem, fault), u"네트워크 설정"_s);
            return;
        }
        ShowFloatMsg(ServerPlace::format(*own) + u" 서버로 네트워크 연결이 되었습니다."_s, 500, 1, 0x00FFFF00);
        return;
    }
    if (m_txtInput[0]->Text().isEmpty()) {
        MsgInfo(u"서버경로를 먼저 설정하세요."_s, QString());
        return;
    }
    const std::optional<DbEngine::ServerAddress> address = ServerPlace::parse(m_txtInput[0]->Text());
    // This preset text is what the warning shows when the address does not parse; the test
    // receives the same string to put its own reason in.
    QString problem = u"서버 경로는 서버의 이름이나 주소입니다 (예: 192.168.0.10 또는 192.168.0.10:5432)."_s;
    DbEngine::Fault fault = DbEngine::Fault::None;
    if (!address || !ServerPlace::testConnection(*address, m_txtPassword->text(), &problem, &fault)) {
        // The reason stays on screen until it has been read.
        MsgWarn(u"서버 연결이 실패되었습니다.\r\n"_s + connectionProblem(problem, fault), u"네트워크 설정"_s);
        return;
    }
    const QString reached = ServerPlace::format(*address);
    ShowFloatMsg(reached + u" 서버로 네트워크 연결이 되었습니다."_s, 500, 1, 0x00FFFF00);
    // onSave compares this formatted text with the parsed address box, so the address must stay
    // unedited between this test and the save.
    m_txtInput[1]->setText(reached);
    m_cmdAutoNTDrv->setEnabled(false);
}

QString FrmNTSetup::connectionProblem(const QString &problem, DbEngine::Fault fault) const
{
    // The server refused the password this window tried: the one typed
    // into "접속 암호", or this computer's password file when none was.
    if (fault != DbEngine::Fault::WrongPassword)
        return problem;
    // An empty box means the test relied on whatever password file this computer has, so the text
    // asks for the password to be typed.
    if (m_txtPassword->text().isEmpty())
        return u"[접속 암호]가 비어 있습니다. 이 컴퓨터에 저장된 접속 암호가 없거나 서버의 접속 암호와 맞지 않습니다.\r\n"_s
               u"[접속 암호]에 서버를 설정할 때 정한 접속 암호를 입력한 뒤 다시 [자동연결]을 누르세요."_s;
    return u"[접속 암호]에 입력한 암호가 서버의 접속 암호와 맞지 않습니다.\r\n"_s
           u"서버를 설정할 때 정한 접속 암호를 다시 입력한 뒤 [자동연결]을 누르세요."_s;
}

void FrmNTSetup::onTerminalHelp()
{
    MsgInfo(QString(20, u' ') + u"[단말기 번호 부여]"_s + QString(16, u' ') + u"\r\n\r\n"_s
                + u"네트워크 버전은 각 컴퓨터마다 고유번호를 부여 해야 합니다.\r\n"_s
                + u"현재 사용중인 컴퓨터에 부여할 번호를 입력하세요.\r\n"_s
                + u"번호의 입력범위는 1 ~ 9 사이 입니다.\r\n"_s
                + u"컴퓨터별로 번호 중복여부는 체크하지 않으므로,\r\n"_s
                + u"순차적으로 중복되지 않게 부여하세요.\r\n\r\n"_s
                + u"※번호가 중복될 경우 전표처리시 오류가 발생할 수 있으며,\r\n"_s
                + u" 그외 예기치 않은 오류가 발생할 수도 있습니다."_s,
            QString());
}

bool FrmNTSetup::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the terminal number with anything but a number keeps the cursor there.
    if (watched == m_txtInput[2] && event->type() == QEvent::FocusOut && isVisible()
        && m_optClient->isChecked() && !isNumber(m_txtInput[2]->Text())) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another active window or a popup does not warn, so the message box's own
        // focus change cannot set off a second warning.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            MsgInfo(u"단말기 번호는 숫자만 입력 가능합니다."_s, QString());
            m_txtInput[2]->setFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmNTSetup::onSave()
{
    if (m_optClient->isChecked()) {
        // Any CheckRequired that returns true ends the save; with || the later boxes are not
        // checked once one has failed.
        if (CheckRequired(m_txtInput[0], u"서버경로"_s, false)
            || CheckRequired(m_txtInput[1], u"네트웍 Drive"_s, false)
            || CheckRequired(m_txtInput[2], u"단말기 번호"_s, true))
            return;
        // Such a client would open the server's database file over a
        // network mount; the start-up refuses that set-up.
        if (IsServerFolderSetting(m_txtInput[0]->Text())) {
            MsgWarn(u"서버의 폴더를 연결해 데이터베이스 파일을 함께 쓰는 설정은 더 이상 할 수 없습니다.\r\n"_s
                    u"네트워크로 연결한 폴더의 데이터베이스 파일을 여러 컴퓨터가 함께 쓰면 "_s
                    u"데이터가 손상되거나 저장한 내용이 사라질 수 있습니다."_s,
                    u"네트워크 설정"_s);
            m_txtInput[0]->setFocus();
            return;
        }
        // The server the test reached is the one stored.
        const std::optional<DbEngine::ServerAddress> address = ServerPlace::parse(m_txtInput[0]->Text());
        // An address edited after the test, one that no longer parses, or an empty tested box all
        // fail this comparison and send the user back to 자동연결.
        if (!address || ServerPlace::format(*address) != m_txtInput[1]->Text()) {
            MsgInfo(u"[자동연결]로 서버 연결을 먼저 확인하세요."_s, u"필수입력"_s);
            m_cmdAutoNTDrv->setEnabled(true);
            m_cmdAutoNTDrv->setFocus();
            return;
        }
        // The client password file is written only after the server accepts the password; a
        // refusal stops here before any client setting is stored.
        if (!keepTypedPassword(ServerPlace::clientPasswordFile(), *address))
            return;
        ServerPlace::storeClientSetup(m_txtInput[0]->Text(), m_txtInput[1]->Text(), m_txtInput[2]->Text());
    }
    // ownServer returns nothing while the client button is checked, so this runs only for the
    // server choice on a workstation whose installation names a server; an empty password box
    // skips it.
    if (const std::optional<DbEngine::ServerAddress> own = ownServer();
        own && !m_txtPassword->text().isEmpty()) {
        // The installation names the file the password goes into; one that
        // names none keeps it in PGPASSFILE or ~/.pgpass, which the set-up
        // tool writes (the program never writes install.ini).
        if (own->passwordFile.isEmpty()) {
            MsgWarn(u"설치 설정(install.ini)에 암호 파일이 지정되어 있지 않아 접속 암호를 저장할 수 없습니다.\r\n"_s
                    u"설명서의 [접속 암호 파일 고치기]대로 nuribit-setup 으로 다시 저장하세요."_s,
                    u"네트워크 설정"_s);
            return;
        }
        if (!keepTypedPassword(own->passwordFile, *own))
            return;
    }
    // The main database is on the server or in the program folder's DBS;
    // the report database is always there.
    SetDBPath(ProgramPath(u"DBS"_s));
    // The global changes now (1 client, 0 server or stand-alone), but the set-up applies only
    // after a restart, as the message says.
    g_iCSType = m_optClient->isChecked() ? 1 : 0;
    SaveAppSetting(u"CSType"_s, QString::number(g_iCSType));
    ShowFloatMsg(u"설정이 저장되었습니다."_s, 500, 1, 0x00FFFF00);
    MsgInfo(u"설정이 저장되었습니다.\r\n프로그램을 다시 시작해야 정상적으로 적용됩니다.\r\n\r\n프로그램을 종료후 다시 시작하세요."_s,
            QString());
    accept();
}
