/*
 * Shows a frameless tool strip with one centred message that closes itself after a delay. InitForm
 * sets the background, text and size, then starts the single-shot timer; its timeout closes the
 * window, which WA_DeleteOnClose then deletes. Each new instance becomes the one current()
 * returns.
 */
#include "screenkit/frmFloatMsg.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Set by every constructor; the QPointer turns null once that window is destroyed, so current()
// gives nullptr after the strip has closed.
QPointer<frmFloatMsg> s_current;

// The strip's smallest size; a longer text makes it wider, then taller.
constexpr int kMinWidth = 366;
constexpr int kMinHeight = 27;
constexpr int kSidePadding = 16;   // room either side of a line that fills the strip

QColor fromBgr(unsigned int bgr)
{
    // The low byte is red, the next green, the third blue: 0x00FF0000 gives (0, 0, 255), pure
    // blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
}

frmFloatMsg::frmFloatMsg(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(u"frmFloatMsg"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kMinWidth, kMinHeight);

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
    fitToText();
    // Stopping first makes a repeated InitForm count its delay from now.
    m_timer.stop();
    // A delay of zero or less leaves the timer stopped, so the strip stays until closed otherwise.
    if (lDelay > 0)
        m_timer.start(lDelay);
}

void frmFloatMsg::fitToText()
{
    // One line as wide as the text needs, up to most of the screen; a text
    // longer than that wraps and the strip grows in height.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // Without a screen the cap is 1200; a 1920-wide available area gives 1728.
    const int maxWidth = qMax(kMinWidth, screen ? screen->availableGeometry().width() * 9 / 10 : 1200);
    m_caption->setWordWrap(false);
    // A text 400 pixels wide gives a strip 432 wide.
    const QSize oneLine = m_caption->sizeHint() + QSize(2 * kSidePadding, 0);
    if (oneLine.width() <= maxWidth) {
        setFixedSize(qMax(kMinWidth, oneLine.width()), qMax(kMinHeight, oneLine.height()));
        return;
    }
    m_caption->setWordWrap(true);
    // This is the wrapped label's height in pixels at the text width; the strip adds 8 to it.
    const int lines = m_caption->heightForWidth(maxWidth - 2 * kSidePadding);
    setFixedSize(maxWidth, qMax(kMinHeight, lines + kSidePadding / 2));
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
