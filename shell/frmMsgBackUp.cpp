/*
 * Builds the backup-choice dialog: a read-only notice above four buttons in a row, each recording
 * its index as the result and accepting. Each time the dialog is shown, it centres itself on the
 * primary screen.
 */
#include "shell/frmMsgBackUp.h"

#include "screenkit/modFormDesign.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// The notice's lines are joined with newlines; the empty strings give its blank lines.
QString notice()
{
    const QString indent = u"    "_s;
    return QStringList{QString(),
                       QString(),
                       indent + u"                         [데이터 백업]"_s,
                       QString(),
                       indent + u"※프로그램의 안전한 사용을 위하여 현재까지 작업한"_s,
                       indent + u"데이터를 보관하세요."_s,
                       QString(),
                       indent + u"데이터 문제 발생시 보관한 파일로 복구가 가능합니다."_s}
        .join(u'\n');
}

}

frmMsgBackUp::frmMsgBackUp(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"frmMsgBackUp"_s);
    setWindowTitle(u"데이터 백업"_s);
    setFixedSize(366, 214);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"Text1"_s);
    m_text->setReadOnly(true);
    m_text->setGeometry(13, 8, 340, 139);
    m_text->setStyleSheet(u"background: white;"_s);
    QFont font(u"굴림"_s);
    font.setPointSizeF(9.75);
    m_text->setFont(font);
    m_text->setPlainText(notice());

    const QStringList captions = {u"서버백업"_s, u"하드백업"_s, u"종료"_s, u"취소"_s};
    for (int i = 0; i < 4; ++i) {
        auto *button = PlaceControl(new QPushButton(captions[i], this), u"btnResult_"_s + QString::number(i),
                                    QRect(13 + i * 86, 160, 82, 37));
        connect(button, &QPushButton::clicked, this, [this, i] { onButton(i); });
        m_buttons[i] = button;
    }
}

QPushButton *frmMsgBackUp::btnResult(int index) const
{
    // Any index outside 0 to 3 gives nullptr.
    return index >= 0 && index < 4 ? m_buttons[index] : nullptr;
}

void frmMsgBackUp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // Puts the dialog's centre on the centre of the screen's available area, after the base
        // class has handled the show.
        move(area.center() - rect().center());
    }
}

void frmMsgBackUp::onButton(int index)
{
    // One of 0 to 3, the button's place in the row.
    m_result = short(index);
    accept();
}
