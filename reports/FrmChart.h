#pragma once

#include <QStringList>
#include <QWidget>

class QChart;
class QChartView;

// "그래프": the chart window of the analysis window, a bar chart over the
// item labels. Each draw makes a fresh chart.
class FrmChart : public QWidget
{
    Q_OBJECT

public:
    explicit FrmChart(QWidget *parent = nullptr);

    // One series of points, label and value each.
    void draw(const QString &caption, const QStringList &labels, const QList<double> &values);
    QChart *chart() const;
    QChartView *view() const { return m_view; }

    // Shows the window centred on its owner's screen, its whole frame within
    // what the screen offers, above the owner (which may keep the keys).
    void showOverOwner();

private:
    QChartView *m_view = nullptr;
};
