#pragma once

#include <QDialog>

class HCText;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Network set-up of the workstation: server (or stand-alone) or client,
// and for a client the address of the shop's database server (서버 경로),
// the server the connection test reached (네트웍 Drive), the role's
// password (written only into the owner-only password file of the program
// folder) and the terminal number. Takes effect at the next start.
class FrmNTSetup : public QDialog
{
    Q_OBJECT
public:
    explicit FrmNTSetup(QWidget *parent = nullptr);

    HCText *txtInput(int index) const { return m_txtInput[index]; }
    HCText *txtPassword() const { return m_txtPassword; }

private:
    void setClientInputs(bool enabled);
    void onChangeServer();
    void onAutoConnect();
    // Why the connection test failed, worded for this window.
    QString connectionProblem(const QString &problem) const;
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
};
