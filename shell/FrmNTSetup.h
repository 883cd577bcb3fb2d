#pragma once

#include "engine/DbEngine.h"

#include <QDialog>

#include <optional>

class HCText;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Network set-up of the workstation: server (or stand-alone) or client,
// and for a client the address of the shop's database server (서버 경로),
// the server the connection test reached (네트웍 Drive), the role's
// password (written only into the owner-only password file of the program
// folder) and the terminal number. Takes effect at the next start. On the
// server workstation of a network installation (install.ini names the
// server) the role's password can be typed again: saved into the
// installation's password file once the server lets the role in with it.
class FrmNTSetup : public QDialog
{
    Q_OBJECT
public:
    explicit FrmNTSetup(QWidget *parent = nullptr);

    // Opened because this start did not reach the stored server (why: the
    // server's refusal, or Fault::Unreachable): nothing is shown as
    // reached and "자동연결" is offered at once; the cursor waits where the
    // repair is typed, in "접속 암호" for a refused password (and on the
    // server workstation), else in "서버 경로".
    void setNotReached(DbEngine::Fault why);

    HCText *txtInput(int index) const { return m_txtInput[index]; }
    HCText *txtPassword() const { return m_txtPassword; }

private:
    void setClientInputs(bool enabled);
    // The server workstation's own server (install.ini), when the window
    // sets the password of that; nothing on a client or a stand-alone one.
    std::optional<DbEngine::ServerAddress> ownServer() const;
    bool keepTypedPassword(const QString &file, const DbEngine::ServerAddress &address);
    void onChangeServer();
    void onAutoConnect();
    // Why the connection test failed, worded for this window.
    QString connectionProblem(const QString &problem, DbEngine::Fault fault) const;
    void onTerminalHelp();
    void onSave();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QRadioButton *m_optServer = nullptr;
    QRadioButton *m_optClient = nullptr;
    QGroupBox *m_frame = nullptr;
    HCText *m_txtInput[3] = {};
    HCText *m_txtPassword = nullptr;
    QPushButton *m_btnPath = nullptr;
    QPushButton *m_cmdAutoNTDrv = nullptr;
    QPushButton *m_cmdTIDHelp = nullptr;
    DbEngine::ServerAddress m_installedServer;
};
