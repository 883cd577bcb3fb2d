/*
 * Builds the frameless login dialog and runs its checks. The constructor places the two boxes and
 * either a background picture or drawn captions. The first show fills in the shop name and reads
 * the stored password option, and every show puts the cursor in the password box. Enter in that
 * box goes through the event filter to onEnter, which compares the typed text with the stored
 * value and then accepts, warns, or rejects after the third failure. Escape rejects only after a
 * yes, and bSucc tells the caller which way the dialog ended.
 */
#include "shell/FrmLogin.h"

#include "records/modCommonData.h"
#include "records/modOption.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modMsgBox.h"
#include "shell/modAuthority.h"
#include "shell/modMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *makeBox(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *box = PlaceControl(new QLineEdit(parent), name, geometry);
    box->setStyleSheet(u"background: #EEFFEE;"_s);
    QFont font(u"굴림"_s);
    font.setPointSizeF(9.75);
    font.setBold(true);
    box->setFont(font);
    return box;
}

}

FrmLogin::FrmLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"FrmLogin"_s);
    setFixedSize(356, 230);
    m_txtPass = makeBox(this, u"txtPass"_s, QRect(229, 156, 110, 21));
    MaskAsPassword(m_txtPass);
    m_txtUser = makeBox(this, u"txtUser"_s, QRect(87, 156, 89, 21));
    // Tab moves from the password box to the shop-name box, although the shop-name box sits to its
    // left on screen.
    setTabOrder(m_txtPass, m_txtUser);
    // The filter catches Enter before the line edit handles it, and selects the whole text
    // whenever the box gains focus.
    m_txtPass->installEventFilter(this);
    // The picture names the boxes; without it the window names them itself.
    if (!LoadLoginBG(this))
        AddCaptions();
    // Centres the window on the primary screen; with no screen found it stays where Qt places it.
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void FrmLogin::AddCaptions()
{
    // Each label as large as its text needs at the desktop's font.
    const auto label = [this](const QString &name, const QString &text, double points, bool bold) {
        auto *caption = new QLabel(text, this);
        caption->setObjectName(name);
        QFont font = caption->font();
        if (points > 0)
            font.setPointSizeF(points);
        font.setBold(bold);
        caption->setFont(font);
        caption->resize(caption->sizeHint());
        return caption;
    };
    // Returns the first pixel row below the placed label, so the subtitle can be placed 6 pixels
    // under the title.
    const auto centred = [this](QLabel *caption, int top) {
        caption->move((width() - caption->width()) / 2, top);
        return caption->geometry().bottom() + 1;
    };
    int top = centred(label(u"lblTitle"_s, u"누리빗"_s, 20, true), 24);
    centred(label(u"lblSubTitle"_s, u"일반 사용자 로그인"_s, 0, false), top + 6);

    // The caption above its box, starting where the box does.
    for (QLineEdit *box : {m_txtUser, m_txtPass}) {
        QLabel *caption = label(box == m_txtUser ? u"lblUser"_s : u"lblPass"_s,
                                box == m_txtUser ? u"상호"_s : u"암호"_s, 0, true);
        caption->setBuddy(box);
        caption->move(box->x(), box->y() - caption->height() - 3);
    }
}

void FrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads the shop name and the stored password; later shows keep what was
    // typed.
    if (m_firstActivation)
        InitLogin();
    m_txtPass->setFocus();
}

void FrmLogin::InitLogin()
{
    m_firstActivation = false;
    setWindowTitle(u"일반 사용자 로그인"_s);
    m_txtUser->setText(GetShopName());
    m_stored = GetOption(kLoginPasswordKey, QString());
    // With no password stored, masking is switched off so the hint text can be read in the
    // password box.
    if (m_stored.isEmpty()) {
        m_txtPass->setEchoMode(QLineEdit::Normal);
        m_txtPass->setText(u"엔터 치세요"_s);
    }
}

bool FrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtPass && event->type() == QEvent::FocusIn) {
        // Select after the click that gave the focus has been handled.
        QTimer::singleShot(0, m_txtPass, &QLineEdit::selectAll);
    }
    if (watched == m_txtPass && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            onEnter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (MsgYesNo(u"프로그램을 종료하시겠습니까?"_s, QString(), true) == vbYes) {
            m_succ = false;
            reject();
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // Enter counts only in the password box
    QDialog::keyPressEvent(event);
}

void FrmLogin::onEnter()
{
    // Every Enter counts, right or wrong; when the third try fails, the window closes as rejected
    // with m_succ still false.
    ++m_attempts;
    if (PasswordMatches(m_stored, m_txtPass->text(), false))
        m_succ = true;
    else
        MsgBox(u"암호를 잘못 입력하였습니다.\r\n암호를 확인하여 주십시요."_s, vbOKOnly);
    if (m_succ)
        accept();
    else if (m_attempts == 3)
        reject();
}
