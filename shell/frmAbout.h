#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

// The about box: the program title, its version and what it is for, and a
// way to the desktop's system-information program. Reads no database.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Starts the desktop's system-information program, or says that there
    // is none.
    void StartSysInfo();

    // "major.minor.revision" of the running program.
    static QString VersionText();

    // The system-information programs tried, the current desktop's own first:
    // program name and arguments.
    struct SysInfoProgram {
        QString program;
        QStringList arguments;
    };
    static QList<SysInfoProgram> SysInfoCandidates();

private:
    QLabel *m_picIcon = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblVersion = nullptr;
    QLabel *m_lblDescription = nullptr;
    QLabel *m_lblDisclaimer = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdSysInfo = nullptr;
};
