/*
 * Edits the two caller-ID port numbers stored under OpenRingvuPort1 and OpenRingvuPort2. The boxes
 * start from the stored values, with defaults 1 and 2. OK normalises each text with
 * PortSettingText before saving it. When a host was set, OK also closes the devices before saving
 * and reopens them afterwards, so they come back on the new ports.
 */
#include "messaging/FrmRingvuOptions.h"

#include "screenkit/EntryBoxKeys.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modDateBoxes.h"
#include "shell/modOptions.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmRingvuOptions::FrmRingvuOptions(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FrmRingvuOptions"_s);
    setWindowTitle(u"발신번호 표시기 포트설정"_s);
    m_mainForm = nullptr;

    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(u"※포트번호가 0일 경우, 장치사용 안함"_s, this);
    note->setObjectName(u"Label2"_s);
    layout->addWidget(note);
    auto *form = new QFormLayout;
    const QString keys[2] = {u"OpenRingvuPort1"_s, u"OpenRingvuPort2"_s};
    const QString defaults[2] = {u"1"_s, u"2"_s};
    for (int i = 0; i < 2; ++i) {
        m_txtPortNo[i] = new QLineEdit(GetAppSetting(keys[i], defaults[i]), this);
        m_txtPortNo[i]->setObjectName(ControlArrayName(u"txtPortNo"_s, i));
        m_txtPortNo[i]->setAlignment(Qt::AlignRight);
        InstallEntryBoxKeys(m_txtPortNo[i]);
        form->addRow(i == 0 ? u"사용포트1:"_s : u"사용포트2:"_s, m_txtPortNo[i]);
    }
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(u"확인(&O)"_s, this);
    ok->setObjectName(u"cmdOK"_s);
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(u"취소(&C)"_s, this);
    cancel->setObjectName(u"cmdCancel"_s);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &FrmRingvuOptions::cmdOK_Click);
    // Esc rejects the dialog as the cancel button would.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is fixed to its laid-out size, matching the fixed-size window hint.
    setFixedSize(sizeHint());
}

FrmRingvuOptions::~FrmRingvuOptions()
{
    m_mainForm = nullptr;
}

QString FrmRingvuOptions::PortSettingText(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    // Only leading ASCII digits are counted: a full-width digit or a sign ends the number, so "-3"
    // stores 0.
    while (digits < trimmed.size() && trimmed.at(digits).isDigit() && trimmed.at(digits).unicode() < 128)
        ++digits;
    bool ok = false;
    // At most nine digits are read, so toInt cannot overflow int: "1234567890" keeps "123456789".
    // No digits leaves an empty string, toInt fails and 0 is stored.
    const int value = trimmed.left(std::min<qsizetype>(digits, 9)).toInt(&ok);
    return QString::number(ok ? value : 0);
}

void FrmRingvuOptions::cmdOK_Click()
{
    // Closing first releases the ports that are still stored; the reopen below then reads the new
    // ones.
    if (m_mainForm)
        m_mainForm->CloseRingvu();
    SaveAppSetting(u"OpenRingvuPort1"_s, PortSettingText(m_txtPortNo[0]->text()));
    SaveAppSetting(u"OpenRingvuPort2"_s, PortSettingText(m_txtPortNo[1]->text()));
    if (m_mainForm)
        m_mainForm->OpenRingvu();
    accept();
}
