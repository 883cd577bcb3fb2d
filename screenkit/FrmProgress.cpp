/*
 * A tool window holding a single progress bar, sized from twips and centred on its parent's
 * screen, or on the primary screen when there is no parent. Callers advance the bar through Step,
 * which stops at the maximum and repaints at once.
 */
#include "screenkit/FrmProgress.h"

#include "screenkit/modFormDesign.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmProgress::FrmProgress(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::CustomizeWindowHint)
{
    setObjectName(u"FrmProgress"_s);
    setWindowTitle(QString());

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"ProgressBar1"_s);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);

    // 7680 by 480 twips, converted with the same divisor as the other design sizes.
    setFixedSize(7680 / kTwipsPerPixel, 480 / kTwipsPerPixel);

    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        // Centred on the screen's full geometry, not its available area.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void FrmProgress::Step()
{
    // qMin keeps extra steps from passing the maximum; the bar then stays full.
    m_bar->setValue(qMin(m_bar->value() + 1, m_bar->maximum()));
    m_bar->repaint();
}
