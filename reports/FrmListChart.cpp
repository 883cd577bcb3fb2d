/*
 * Draws sales (mode 0) or purchases (mode 1) per day, month, year, customer, product or staff
 * member as a paged chart in a separate FrmChart window. The report frame's grid and its view,
 * spreadsheet and print buttons are hidden, and radio groups, a per-page box, a page combo and a
 * graph button go into the search bar instead. RefreshSheet loads the items through ChartReport,
 * FillPageList builds the page list, and DrawGraph replaces the chart window with the chosen page.
 * Changing the grouping, value or page redraws only while a chart is shown.
 */
#include "reports/FrmListChart.h"

#include "reports/FrmChart.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modMsgBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList매출그래프"_s;
    c.caption = u"매입,매출 분석 그래프"_s;
    c.fixedBorder = true;
    c.clientSize = QSize(5115 / kTwipsPerPixel, 4815 / kTwipsPerPixel);
    return c;
}

// Puts one radio button per caption in a new group box inserted at bar position at. Each button is
// named name plus its index and has that index as its id in an exclusive button group owned by
// owner, e.g. optType0 to optType5.
QList<QRadioButton *> optionArray(QHBoxLayout *bar, int at, const QString &name, const QStringList &captions,
                                  QObject *owner)
{
    auto *panel = new QGroupBox(bar->parentWidget());
    auto *layout = new QHBoxLayout(panel);
    auto *group = new QButtonGroup(owner);
    QList<QRadioButton *> buttons;
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], panel);
        b->setObjectName(name + QString::number(i));
        group->addButton(b, i);
        layout->addWidget(b);
        buttons << b;
    }
    bar->insertWidget(at, panel);
    return buttons;
}

}

FrmListChart::FrmListChart(QWidget *parent)
    : ReportFrame(config(), parent)
{
    addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 0);
    addFilter(FilterKind::Product, u"cmbProduct"_s, u"상품"_s);
    m_employe = addFilter(FilterKind::Employe, u"cmbEmploye"_s, u"담당"_s);
    m_type = addTypeCombo();
    FillSaleType(m_type, 0, true);

    // No grid, no view, spreadsheet or print: the chart button draws.
    spList()->hide();
    // Without the grid the bar keeps its height; the space below stays empty.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addStretch(1);
    for (QPushButton *b : {btnView(), btnExcel(), btnPrint()}) {
        b->hide();
        b->setEnabled(false);
    }
    QHBoxLayout *bar = searchBar();
    // The new controls go just before the hidden view button, and each insert moves at on by one
    // so they keep their order.
    int at = bar->indexOf(btnView());
    m_types = optionArray(bar, at, u"optType"_s,
                          {u"일별"_s, u"월별"_s, u"년별"_s, u"고객별"_s, u"품목별"_s, u"담당자별"_s}, this);
    at += 1;
    m_values = optionArray(bar, at++, u"optGraphValue"_s, {u"수량"_s, u"금액"_s}, this);
    m_types[0]->setChecked(true);
    m_values[1]->setChecked(true);
    bar->insertWidget(at++, new QLabel(u"한페이지 최대자료수:"_s, this));
    m_perPage = new QLineEdit(u"31"_s, this);
    m_perPage->setObjectName(u"txtCntColPerPage"_s);
    m_perPage->setFixedWidth(32);
    m_perPage->installEventFilter(this);
    bar->insertWidget(at++, m_perPage);
    bar->insertWidget(at++, new QLabel(u"페이지:"_s, this));
    m_page = new QComboBox(this);
    m_page->setObjectName(u"cmbPage"_s);
    m_page->installEventFilter(this);
    bar->insertWidget(at++, m_page);
    m_graph = new QPushButton(u"그래프"_s, this);
    m_graph->setObjectName(u"btnGraph"_s);
    bar->insertWidget(at++, m_graph);

    connect(m_graph, &QPushButton::clicked, this, &FrmListChart::RefreshSheet);
    // The user's F5 (view, in every report) draws the chart here.
    setViewKeyButton(m_graph);
    for (QRadioButton *b : m_types + m_values) {
        // A grouping or value click reloads only when a chart is already open, so only the graph
        // button or F5 opens a first chart.
        connect(b, &QRadioButton::clicked, this, [this] {
            if (chartShown())
                RefreshSheet();
        });
    }
    // m_fillingPages keeps the clear and refill in FillPageList from redrawing on each index
    // change.
    connect(m_page, &QComboBox::currentIndexChanged, this, [this] {
        if (chartShown() && !m_fillingPages)
            DrawGraph();
    });
    loadFrame();
    setFormType(0);
}

FrmListChart::~FrmListChart()
{
    // m_chart reads null if the chart window was already destroyed, and deleting null does
    // nothing.
    delete m_chart.data();
}

void FrmListChart::setFormType(short formType)
{
    if (formType != 0 && formType != 1) {
        MsgInfo(u"코딩누락"_s);
        return;
    }
    m_mode = formType;
    setWindowTitle(formType == 0 ? u"매출 분석 그래프"_s : u"매입 분석 그래프"_s);
    const bool sales = formType == 0;
    // Purchases have no staff or category: the hidden choices are cleared,
    // so a query never runs on them.
    if (!sales) {
        if (m_types[5]->isChecked())
            m_types[0]->setChecked(true);
        m_employe->setCurrentIndex(0);
        m_employe->setEditText(QString());
        m_type->setCurrentIndex(0);
    }
    m_types[5]->setVisible(sales);
    m_employe->setVisible(sales);
    if (QWidget *find = findChild<QWidget *>(u"btnFindEmploye"_s))
        find->setVisible(sales);
    m_type->setVisible(sales);
    setPartyKind(formType);
}

bool FrmListChart::chartShown() const
{
    // True only while a chart window exists and is visible; the QPointer drops to null when the
    // window is destroyed.
    return m_chart && m_chart->isVisible();
}

void FrmListChart::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    // The combo's first entry means no filter, so entry n filters sale type n-1; purchases never
    // filter on it.
    if (m_mode == 0 && m_type->currentIndex() > 0)
        filters.saleType = m_type->currentIndex() - 1;
    // The grouping is the index of the checked type button, 0 to 5 in caption order; it stays 0 if
    // none is checked.
    int grouping = 0;
    for (int i = 0; i < m_types.size(); ++i) {
        if (m_types[i]->isChecked())
            grouping = i;
    }
    QList<ChartItem> items;
    if (!ChartReport::load(m_mode, ChartReport::Grouping(grouping), period(), filters, items)) {
        MsgInfo(u"기간내 해당 데이터가 없습니다."_s);
        return;
    }
    m_items = items;
    FillPageList();
    DrawGraph();
}

void FrmListChart::FillPageList()
{
    if (m_perPage->text().trimmed().isEmpty())
        m_perPage->setText(u"1"_s);
    // A blank box counts as 1; text that is not a number gives 0, which qMax raises to 1.
    const int perPage = qMax(1, m_perPage->text().toInt());
    m_fillingPages = true;
    m_page->clear();
    m_page->addItem(u"ALL"_s);
    // Index 0 is ALL and index p is page p, the numbering pagePoints receives from DrawGraph.
    for (int p = 1; p <= ChartReport::pageCount(int(m_items.size()), perPage); ++p)
        m_page->addItem(QString::number(p));
    m_page->setCurrentIndex(m_page->count() > 1 ? 1 : 0);
    m_fillingPages = false;
}

void FrmListChart::DrawGraph()
{
    QString option;
    for (QRadioButton *b : m_types) {
        if (b->isChecked())
            option = b->text();
    }
    if (m_perPage->text().trimmed().isEmpty())
        m_perPage->setText(u"1"_s);
    int first = 0, count = 0;
    // pagePoints turns the page combo index into the first item and the count to draw; the loop
    // reads items first to first+count-1.
    ChartReport::pagePoints(int(m_items.size()), qMax(1, m_perPage->text().toInt()), m_page->currentIndex(), first,
                            count);
    QStringList labels;
    QList<double> values;
    const bool quantity = m_values[0]->isChecked();
    for (int i = first; i < first + count; ++i) {
        labels << m_items[i].label;
        values << (quantity ? double(m_items[i].quantity) : m_items[i].amount.toDouble());
    }
    // A fresh chart window at each draw.
    delete m_chart.data();
    m_chart = new FrmChart(this);
    m_chart->draw(option + u' ' + windowTitle(), labels, values);
    m_chart->showOverOwner();
    // This window is activated after the chart shows so that it keeps the keys; changeEvent then
    // lifts the chart back above it.
    activateWindow();
}

// Runs when the per-page box loses focus. A blank box counts as 0 and becomes 1, a non-number
// shows a message and takes the focus back, and values over 99 become 99. Others are cut to a
// whole number, e.g. 12.7 becomes 12 and 0.5 becomes 1.
bool FrmListChart::checkPerPage()
{
    QString text = m_perPage->text().trimmed();
    if (text.isEmpty())
        text = u"0"_s;
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok) {
        MsgInfo(u"숫자만 입력할 수 있습니다."_s);
        m_perPage->setFocus();
        return false;
    }
    if (n < 1) {
        m_perPage->setText(u"1"_s);
    } else if (n > 99) {
        MsgInfo(u"최대값은 99입니다."_s);
        m_perPage->setText(u"99"_s);
    } else {
        m_perPage->setText(QString::number(int(n)));
    }
    return true;
}

bool FrmListChart::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the page combo is consumed and only moves the focus on.
    if (watched == m_page && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if (watched == m_perPage) {
        if (event->type() == QEvent::FocusIn) {
            // Queued so that the select-all runs after the line edit has handled the focus-in
            // itself.
            QMetaObject::invokeMethod(m_perPage, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            checkPerPage();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter re-pages only for 1 to 99 per page, more than one item and a filled page
                // list, then moves the focus on. The text is normalised later by checkPerPage on
                // focus out.
                const int n = m_perPage->text().toInt();
                if (n > 0 && n < 100 && m_items.size() > 1 && m_page->count() > 0) {
                    FillPageList();
                    if (chartShown())
                        DrawGraph();
                }
                focusNextChild();
                return true;
            }
        }
    }
    return ReportFrame::eventFilter(watched, event);
}

void FrmListChart::changeEvent(QEvent *event)
{
    // The chart stays in sight above this window, which keeps the keys:
    // activating this window (after a draw, or a click on it) lifts it over
    // the chart unless the chart is lifted again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && chartShown())
        m_chart->raise();
    ReportFrame::changeEvent(event);
}

void FrmListChart::closeEvent(QCloseEvent *event)
{
    delete m_chart.data();
    ReportFrame::closeEvent(event);
}

FrmChart *FrmListChart::chartWindow() const
{
    return m_chart.data();
}
