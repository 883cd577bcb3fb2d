/*
 * Shows a fixed-size notice dialog: a picture across the top, a tick box and a close button below.
 * Each click on the tick box writes the NoMsg application setting at once, as 1 or 0. The choice
 * is therefore kept however the dialog is closed. The close button only accepts the dialog.
 */
#include "shell/FrmInitMsg.h"

#include "platform/ProgramFolder.h"
#include "screenkit/modFormDesign.h"
#include "shell/modOptions.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

FrmInitMsg::FrmInitMsg(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"FrmInitMsg"_s);
    setWindowTitle(u"안내 메세지"_s);
    setFixedSize(454, 437);

    m_picture = PlaceControl(new QLabel(this), u"Picture1"_s, QRect(0, 0, 454, 404));
    m_picture->setAutoFillBackground(true);
    m_picture->setStyleSheet(u"background: white;"_s);
    const QString file = ProgramPath(u"Image/SoftwareInfoMsg.jpg"_s);
    // A missing picture file leaves the white background empty; the dialog still opens.
    if (QFileInfo::exists(file))
        m_picture->setPixmap(QPixmap(file));

    m_check = new QCheckBox(u"다음부터 이 화면을 띄우지 않음."_s, this);
    m_check->setObjectName(u"ChkCheck"_s);
    m_check->setStyleSheet(u"color: blue;"_s);
    m_check->setGeometry(8, 410, 300, 22);
    connect(m_check, &QCheckBox::clicked, this, &FrmInitMsg::onCheckClicked);

    m_close = PlaceControl(new QPushButton(u"닫기(&C)"_s, this), u"Command1"_s, QRect(364, 408, 84, 26));
    m_close->setDefault(true);
    m_close->setAutoDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmInitMsg::onCheckClicked()
{
    SaveAppSetting(u"NoMsg"_s, m_check->isChecked() ? u"1"_s : u"0"_s);
}
