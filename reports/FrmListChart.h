#pragma once

#include "frames/ReportFrame.h"
#include "reportdata/ChartReport.h"
#include "screenkit/WindowContracts.h"

#include <QPointer>

class FrmChart;
class QLineEdit;
class QRadioButton;

// "매입,매출 분석 그래프": the sales (mode 0) or purchases (mode 1) of a
// period drawn page by page in the chart window.
class FrmListChart : public ReportFrame, public ITwoModeReport
{
    Q_OBJECT

public:
    explicit FrmListChart(QWidget *parent = nullptr);
    ~FrmListChart() override;

    void setFormType(short formType) override;
    // The click of btnGraph: loads the items, fills the page list, draws page 1.
    void RefreshSheet() override;

    FrmChart *chartWindow() const;
    QComboBox *cmbPage() const { return m_page; }
    QLineEdit *txtCntColPerPage() const { return m_perPage; }
    QRadioButton *optType(int index) const { return m_types.value(index); }
    QRadioButton *optGraphValue(int index) const { return m_values.value(index); }
    const QList<ChartItem> &items() const { return m_items; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FillPageList();
    void DrawGraph();
    bool checkPerPage();
    bool chartShown() const;

    int m_mode = 0;
    QComboBox *m_employe = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_page = nullptr;
    QLineEdit *m_perPage = nullptr;
    QPushButton *m_graph = nullptr;
    QList<QRadioButton *> m_types;
    QList<QRadioButton *> m_values;
    QList<ChartItem> m_items;
    QPointer<FrmChart> m_chart;
    bool m_fillingPages = false;
};
