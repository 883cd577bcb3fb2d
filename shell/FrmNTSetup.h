#pragma once

#include <QDialog>

class HCText;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Network set-up of the workstation: server (or stand-alone) or client,
// and for a client the server folder, the local folder that reaches it and
// the terminal number. Takes effect at the next start.
class FrmNTSetup : public QDialog
{
    Q_OBJECT
public:
    explicit FrmNTSetup(QWidget *parent = nullptr);

    HCText *txtInput(int index) const { return m_txtInput[index]; }

private:
    void setClientInputs(bool enabled);
    void onBrowse();
    void onAutoConnect();
    void onTerminalHelp();
    void onSave();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QRadioButton *m_optServer = nullptr;
    QRadioButton *m_optClient = nullptr;
    QGroupBox *m_frame = nullptr;
    HCText *m_txtInput[3] = {};
    QPushButton *m_btnPath = nullptr;
    QPushButton *m_cmdAutoNTDrv = nullptr;
    QPushButton *m_cmdTIDHelp = nullptr;
};

#include <functional>

// How the server folder is chosen (the folder browser); tests replace it.
// An empty function restores the browser.
void SetFolderChooser(std::function<QString(QWidget *, const QString &)> chooser);
