#pragma once

#include <QDialog>

class IRingvuHost;
class QLineEdit;

// "발신번호 표시기 포트설정": the serial ports of the two caller-ID devices.
// OK closes the devices on the stored ports, stores the new ones and opens
// them again through the main window (SetMainForm).
class FrmRingvuOptions : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRingvuOptions(QWidget *parent = nullptr);
    ~FrmRingvuOptions() override;

    void SetMainForm(IRingvuHost *host) { m_mainForm = host; }
    QLineEdit *txtPortNo(int index) const { return m_txtPortNo[index]; }

    void cmdOK_Click();

    // The port number stored for a box's text: the number at its start, 0
    // when it does not begin with one ("3" 3, "" 0, "5a" 5).
    static QString PortSettingText(const QString &text);

private:
    IRingvuHost *m_mainForm = nullptr;
    QLineEdit *m_txtPortNo[2] = {nullptr, nullptr};
};
