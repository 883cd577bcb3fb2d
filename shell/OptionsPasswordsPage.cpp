/*
 * Builds the password page: four masked boxes in two pairs, login and administrator, each a
 * password followed by its confirmation, with a button under them that opens the access-rights
 * editor. Typing in any box marks its pair's group. check() refuses Apply until both pairs match,
 * and each group's write stores only the first box of its pair. Loading leaves every box empty.
 */
#include "shell/OptionsPasswordsPage.h"

#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "shell/frmAuthority.h"
#include "shell/modAuthority.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

OptionsPasswordsPage::OptionsPasswordsPage(int index, QWidget *parent)
    : OptionsPage(index, groupCount, parent)
{
    // Two pairs of boxes, each a password and its confirmation, and under
    // them the button of the access rights.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(40, 12, 8, 8);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(8);
    const QString captions[4] = {u"로그인 암호변경"_s, u"재확인"_s, u"관리자암호변경"_s, u"재확인"_s};
    int row = 0;
    for (int i = 0; i < 4; ++i) {
        // A spacer row goes before the third box. The rows come out as login 0 and 1, spacer 2,
        // administrator 3 and 4, then spacer 5, the button at 6 and the stretch at 7.
        if (i == 2)
            grid->setRowMinimumHeight(row++, 6);
        grid->addWidget(panel(captions[i], this, 120), row, 0);
        m_txtPWD[i] = new QLineEdit(this);
        m_txtPWD[i]->setObjectName(u"txtPWD"_s + QString::number(i));
        MaskAsPassword(m_txtPWD[i]);
        m_txtPWD[i]->setFont(gulim(9.75));
        m_txtPWD[i]->setFixedSize(180, kLineHeight);
        grid->addWidget(m_txtPWD[i], row++, 1);
    }
    grid->setRowMinimumHeight(row++, 6);
    m_cmdAuthority = new QPushButton(u"사용 권한설정"_s, this);
    m_cmdAuthority->setObjectName(u"cmdAuthority"_s);
    m_cmdAuthority->setFixedSize(180, 28);
    grid->addWidget(m_cmdAuthority, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    connect(m_cmdAuthority, &QPushButton::clicked, this, &OptionsPasswordsPage::onAuthority);

    for (int i = 0; i < 4; ++i) {
        connect(m_txtPWD[i], &QLineEdit::textChanged, this,
                [this, i] { mark(i < 2 ? grpLoginPassword : grpAdminPassword); });
    }
    // Only the first box of each pair is stored; its confirmation has already been compared in
    // check().
    defineGroup(grpLoginPassword, [this] { return StorePassword(kLoginPasswordKey, m_txtPWD[0]->text()); });
    defineGroup(grpAdminPassword, [this] { return StorePassword(kAdminPasswordKey, m_txtPWD[2]->text()); });
}

void OptionsPasswordsPage::load()
{
    // The password boxes stay empty: a stored password is never read back.
}

bool OptionsPasswordsPage::isPlainBox(const QObject *object) const
{
    return object && std::find(m_txtPWD.begin(), m_txtPWD.end(), object) != m_txtPWD.end();
}

void OptionsPasswordsPage::enter()
{
    m_txtPWD[0]->setFocus(Qt::OtherFocusReason);
}

bool OptionsPasswordsPage::check()
{
    const struct {
        int first;
        QString text;
    } pairs[] = {{0, u"로그인 암호와 재확인이 일치 하지 않습니다."_s}, {2, u"관리자 암호와 재확인이 일치 하지 않습니다."_s}};
    // The login pair is compared first, and the loop stops at the first mismatch, so the user sees
    // one message per Apply.
    for (const auto &pair : pairs) {
        if (m_txtPWD[size_t(pair.first)]->text() == m_txtPWD[size_t(pair.first + 1)]->text())
            continue;
        MsgInfo(pair.text + u"\r\n다시 입력하여 주십시요."_s);
        bringToFront();
        // The cursor goes to the password box of the pair, not to its confirmation.
        m_txtPWD[size_t(pair.first)]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void OptionsPasswordsPage::onAuthority()
{
    // The page itself has asked for the administrator password.
    frmAuthority editor(window());
    editor.exec();
}
