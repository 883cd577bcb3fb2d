#include "reports/FrmChart.h"

#include "screenkit/WindowFrame.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QScreen>
#include <QValueAxis>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmChart::FrmChart(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setObjectName(u"FrmChart"_s);
    setWindowTitle(u"그래프"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    m_view = new QChartView(this);
    m_view->setObjectName(u"MSChart"_s);
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFixedSize(15210 / 15, 8790 / 15);
}

void FrmChart::showOverOwner()
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = owner ? owner->screen() : this->screen();
    const QRect available = screen->availableGeometry();
    // The frame the window manager draws: as wide as the owner's, which it
    // has drawn already (nothing known yet: the window alone).
    QMargins frame;
    if (owner && owner->isVisible())
        frame = WindowFrameMargins(owner);
    const QSize outer = size().grownBy(frame);
    const int x = available.left() + qMax(0, (available.width() - outer.width()) / 2);
    const int y = available.top() + qMax(0, (available.height() - outer.height()) / 2);
    // A window's position is that of its frame.
    move(x, y);
    show();
    raise();
}

QChart *FrmChart::chart() const
{
    return m_view->chart();
}

void FrmChart::draw(const QString &caption, const QStringList &labels, const QList<double> &values)
{
    setWindowTitle(caption);
    auto *set = new QBarSet(caption);
    for (double v : values)
        *set << v;
    auto *series = new QBarSeries;
    series->append(set);
    auto *chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    auto *axisX = new QBarCategoryAxis;
    // The axis keeps one category per text: two items of one name (two
    // customers called alike, an empty name) stay two points by an
    // invisible mark.
    QStringList categories;
    for (QString label : labels) {
        while (categories.contains(label))
            label += QChar(0x200B);
        categories << label;
    }
    axisX->append(categories);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis;
    axisY->setTitleText(u"단위: 만원.개"_s);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // The view owns its chart: the previous one goes with the new one set.
    QChart *old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}
