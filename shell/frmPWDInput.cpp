/*
 * Builds the password prompt in code, at fixed sizes, and checks each entry when OK is pressed. A
 * match sets the success flag and accepts. A miss uses up one of the tries set through
 * setConfirmCount, and the last miss rejects. So Success stays false after Cancel, after closing
 * the window or after the tries run out.
 */
#include "shell/frmPWDInput.h"

#include "screenkit/modFormDesign.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "shell/modPasswords.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

frmPWDInput::frmPWDInput(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"frmPWDInput"_s);
    setWindowTitle(u"관리자 암호확인"_s);
    setFixedSize(245, 92);

    PlaceControl(new QLabel(u"※영문 대,소문자를 구분하지 않습니다."_s, this), u"Label11"_s, QRect(6, 4, 235, 18));
    auto *caption = new QLabel(u"암호"_s, this);
    caption->setObjectName(u"SSPanel1"_s);
    caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(6, 28, 60, 22);

    m_txtPWD = new QLineEdit(this);
    m_txtPWD->setObjectName(u"txtPWD"_s);
    MaskAsPassword(m_txtPWD);
    QFont font(u"굴림"_s);
    font.setPointSizeF(9.75);
    m_txtPWD->setFont(font);
    m_txtPWD->setGeometry(70, 28, 168, 22);

    m_cmdOK = PlaceControl(new QPushButton(u"확인(&O)"_s, this), u"cmdOK"_s, QRect(86, 58, 74, 26));
    m_cmdOK->setDefault(true);
    m_cmdCancel = PlaceControl(new QPushButton(u"취소(&C)"_s, this), u"cmdCancel"_s, QRect(164, 58, 74, 26));
    setTabOrder(m_txtPWD, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmPWDInput::onOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_txtPWD->setFocus();
}

void frmPWDInput::onOK()
{
    // m_correct holds the stored value that setCorrectPWD handed over, and it must be set before
    // exec.
    if (PasswordMatches(m_correct, m_txtPWD->text(), true)) {
        m_success = true;
        accept();
        return;
    }
    // With the default count of 3 this allows three tries: the first two misses lower it to 2 and
    // then 1, and the third miss arrives here with 1 and ends the dialog.
    if (m_count > 1) {
        MsgInfo(u"암호가 정확하지 않습니다.\r\n다시 입력하세요."_s, QString());
        --m_count;
        m_txtPWD->setFocus();
        // Selecting the wrong entry lets the next typing replace it.
        m_txtPWD->selectAll();
        return;
    }
    MsgInfo(u"암호가 정확하지 않습니다.\r\n암호입력횟수를 초과 했습니다."_s, QString());
    reject();
}
