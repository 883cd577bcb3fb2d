#include "screenkit/frmFloatMsg.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QPointer<frmFloatMsg> s_current;

QColor fromBgr(unsigned int bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
}

frmFloatMsg::frmFloatMsg(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(u"frmFloatMsg"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(366, 27);

    m_caption = new QLabel(u"메시지"_s, this);
    m_caption->setObjectName(u"pnlCaption"_s);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont font(u"굴림"_s);
    font.setPointSizeF(11.25);
    font.setBold(true);
    m_caption->setFont(font);
    m_caption->setStyleSheet(u"color: #0000C0;"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &frmFloatMsg::onTimer);
    s_current = this;
}

frmFloatMsg::~frmFloatMsg()
{
    m_timer.stop();
}

void frmFloatMsg::InitForm(const QString &strMsg, short lDelay, unsigned int BKColor)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fromBgr(BKColor));
    setPalette(pal);
    setAutoFillBackground(true);
    m_caption->setText(strMsg);
    m_timer.stop();
    if (lDelay > 0)
        m_timer.start(lDelay);
}

QString frmFloatMsg::message() const
{
    return m_caption->text();
}

frmFloatMsg *frmFloatMsg::current()
{
    return s_current.data();
}

void frmFloatMsg::closeEvent(QCloseEvent *event)
{
    m_timer.stop();
    QDialog::closeEvent(event);
}

void frmFloatMsg::onTimer()
{
    m_timer.stop();
    close();
}
