// Figures too wide for their column, on the real display: every grid draws
// a cell's text whole between the cell's margins or marks that it does not
// fit ("###" for a figure, an ellipsis after any other text), and never
// draws a figure whose leading digits fall outside the cell, where it reads
// as a smaller number; a total or subtotal row's figures are drawn whole
// (smaller where need be), never marked; and the row numbers are whole. The
// grids of the counter, its totals row and a report's grid with its total
// rows are rendered as the screen shows them and the texts drawn are read
// back.

#include "tests/screen/ScreenFixture.h"

#include "platform/CellFit.h"
#include "screenkit/SpreadDelegate.h"
#include "tests/testkit/RealDisplay.h"

#include <QHeaderView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QTextItem>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

// What a paint device was given as text: each text item with the span it
// covers, in the device's coordinates.
struct DrawnText {
    QString text;
    QRectF span;
};

class TextCaptureEngine final : public QPaintEngine
{
public:
    TextCaptureEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QRectF logical(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        texts.append({item.text(), painter()->deviceTransform().mapRect(logical)});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnText> texts;
};

// A device as large as the widget it stands in for, with its resolution, so
// fonts measure as they do on the screen.
class TextCapture final : public QPaintDevice
{
public:
    explicit TextCapture(const QWidget *like) : m_like(like) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<DrawnText> &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_like->width();
        case PdmHeight: return m_like->height();
        case PdmWidthMM: return m_like->widthMM();
        case PdmHeightMM: return m_like->heightMM();
        case PdmNumColors: return m_like->colorCount();
        case PdmDepth: return m_like->depth();
        case PdmDpiX: return m_like->logicalDpiX();
        case PdmDpiY: return m_like->logicalDpiY();
        case PdmPhysicalDpiX: return m_like->physicalDpiX();
        case PdmPhysicalDpiY: return m_like->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget *m_like;
    mutable TextCaptureEngine m_engine;
};

// The text a grid draws in one cell, as one run (Hangul and Latin come as
// several items), with the span of all of it in the viewport's coordinates.
DrawnText drawnInCell(SpreadGrid *grid, int col, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    TextCapture capture(grid->viewport());
    grid->viewport()->render(&capture, cell.topLeft(), QRegion(cell), QWidget::DrawWindowBackground);
    DrawnText drawn;
    for (const DrawnText &item : capture.texts()) {
        drawn.text += item.text;
        drawn.span = drawn.span.isNull() ? item.span : drawn.span.united(item.span);
    }
    return drawn;
}

// Checks every cell in view that shows a text: drawn inside its margins,
// and either the text it shows, or the mark that the text does not fit
// ('#'s for a figure, the text's start and an ellipsis for any other).
// Gives the number of cells marked.
int expectWholeOrMarked(SpreadGrid *grid)
{
    SCOPED_TRACE(grid->objectName().toStdString());
    int marked = 0;
    int checked = 0;
    const QRect view = grid->viewport()->rect();
    for (int row = 1; row <= grid->MaxRows(); ++row) {
        for (int col = 1; col <= grid->MaxCols(); ++col) {
            const QModelIndex index = grid->model()->index(row - 1, col - 1);
            if (grid->isColumnHidden(col - 1) || grid->isRowHidden(row - 1))
                continue;
            if (!view.contains(grid->visualRect(index))) {
                grid->scrollTo(index);
                SettleEvents(1);
            }
            const QRect cell = grid->visualRect(index);
            const auto type = SpreadCellType(index.data(SpreadModel::TypeRole).toInt());
            const QString shown = grid->CellText(col, row);
            if (shown.isEmpty() || type == SpreadCellType::CheckBox || !view.contains(cell)
                || cell.width() <= 2 * kCellTextMargin)
                continue;
            if (index.data(GridCellRole::Merge).toInt() & GridCellRole::MergedAbove)
                continue;
            ++checked;
            const DrawnText drawn = drawnInCell(grid, col, row);
            const std::string where = "cell (" + std::to_string(col) + ", " + std::to_string(row) + ") \""
                                      + shown.toStdString() + "\" drawn \"" + drawn.text.toStdString() + "\"";
            EXPECT_GE(drawn.span.left(), cell.left() + kCellTextMargin - 1) << where << " starts left of the cell";
            EXPECT_LE(drawn.span.right(), cell.right() - kCellTextMargin + 1) << where << " ends right of the cell";
            if (drawn.text == shown)
                continue;
            ++marked;
            const bool figure = type == SpreadCellType::Number || type == SpreadCellType::Currency
                                || IsFigureText(shown);
            EXPECT_FALSE(figure && index.data(GridCellRole::TotalRow).toBool())
                << where << ": a total's figure is read whole";
            if (figure) {
                EXPECT_FALSE(drawn.text.isEmpty()) << where;
                EXPECT_EQ(drawn.text, QString(drawn.text.size(), u'#')) << where;
            } else {
                EXPECT_TRUE(drawn.text.endsWith(QChar(0x2026))) << where;
                EXPECT_TRUE(shown.startsWith(drawn.text.chopped(1))) << where;
            }
        }
    }
    EXPECT_GT(checked, 0) << "no cell with a text in view";
    return marked;
}

// Checks the row numbers a grid's row headers draw, scrolled to its end:
// each the whole number of its row, inside the headers. Gives how many.
int expectRowNumbersWhole(SpreadGrid *grid)
{
    SCOPED_TRACE(grid->objectName().toStdString());
    QHeaderView *rows = grid->verticalHeader();
    grid->scrollToBottom();
    SettleEvents(1);
    TextCapture capture(rows->viewport());
    rows->viewport()->render(&capture, QPoint(), QRegion(rows->viewport()->rect()), QWidget::DrawWindowBackground);
    int checked = 0;
    for (const DrawnText &item : capture.texts()) {
        const int section = rows->logicalIndexAt(int(item.span.center().y()));
        if (section < 0)
            continue;
        ++checked;
        const QString number = grid->model()->headerData(section, Qt::Vertical).toString();
        EXPECT_EQ(item.text, number) << "row " << section + 1;
        EXPECT_GE(item.span.left(), -0.5) << "row " << section + 1;
        EXPECT_LE(item.span.right(), rows->width() + 0.5) << "row " << section + 1 << " ends past the headers";
    }
    EXPECT_GT(checked, 0) << "no row number drawn";
    return checked;
}

class FigureScreens : public CounterScreenTest
{
protected:
    // The report a menu item opens, shown and filled with the day.
    QWidget *openReport(const QString &item, const QString &name)
    {
        main->menuItem(item)->trigger();
        QWidget *found = shownWindow(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        if (!found)
            return nullptr;
        EXPECT_TRUE(WaitExposedAndActive(found));
        if (auto *view = found->findChild<QPushButton *>(u"btnView"_s))
            view->click();
        SettleEvents();
        return found;
    }

    // 기간 매출현황 opened from the menu (into `report`), its grid filled
    // with at least `rows` lines of the day.
    SpreadGrid *salesByDate(int rows, QWidget *&report)
    {
        report = openReport(u"mnuList_SalebyDate"_s, u"FrmList기간매출"_s);
        if (!report)
            return nullptr;
        auto *grid = report->findChild<SpreadGrid *>(u"spList"_s);
        EXPECT_NE(grid, nullptr);
        if (!grid)
            return nullptr;
        EXPECT_TRUE(WaitFor([grid, rows] { return grid->DataRowCnt() >= rows; })) << grid->DataRowCnt() << " rows";
        return grid;
    }
};

class GridFigures : public FigureScreens
{
protected:
    void SetUp() override
    {
        FigureScreens::SetUp();
        // Figures the counter showed cut: a quantity of 99,999,999 at 15,000
        // and a day's total past a trillion.
        line(u"2026-03-15"_s, u"09:05"_s, kim, 15000);
        line(u"2026-03-15"_s, u"10:10"_s, lee, 1499999985000, 99999999);
        line(u"2026-03-15"_s, u"11:20"_s, park, 120000, 8);
    }
};

class TotalFigures : public FigureScreens
{
};

} // namespace

TEST_F(GridFigures, TheCounterGridAndItsTotalsRowShowFiguresWholeOrMarked)
{
    openMain();
    SettleEvents();
    ASSERT_EQ(list()->CellText(SalesCol::Quantity, 2), u"99,999,999"_s);
    ASSERT_EQ(list()->CellText(SalesCol::Total, 2), u"1,499,999,985,000"_s);
    // The counter's columns are narrower than these figures: they are
    // marked, the ordinary ones beside them drawn whole.
    EXPECT_GE(expectWholeOrMarked(list()), 2);
    EXPECT_EQ(drawnInCell(list(), SalesCol::Total, 1).text, u"15,000"_s);
    const QString dayTotal = total()->CellText(SalesCol::Total, 1);
    ASSERT_EQ(dayTotal, u"1,500,000,120,000"_s);
    // The totals row reads its sums whole, where the lines are marked.
    EXPECT_EQ(expectWholeOrMarked(total()), 0);
    EXPECT_EQ(drawnInCell(total(), SalesCol::Total, 1).text, dayTotal);
    EXPECT_EQ(drawnInCell(total(), SalesCol::Quantity, 1).text, u"100,000,008"_s);
}

TEST_F(GridFigures, AReportsRowsAndItsTotalRowShowFiguresWholeOrMarked)
{
    openMain();
    QWidget *report = nullptr;
    SpreadGrid *grid = salesByDate(3, report);
    ASSERT_NE(grid, nullptr);
    EXPECT_GE(expectWholeOrMarked(grid), 1);
    delete report;
}

// A period past a hundred million won: the counter's totals row reads the
// sum whole (it showed "#########"), and a hundred lines and more number
// their rows whole, the totals row's sums still under their columns.
TEST_F(TotalFigures, TheCountersTotalsRowAndRowNumbersReadWhole)
{
    for (int i = 0; i < 110; ++i)
        line(u"2026-03-15"_s, QTime(9, 0).addSecs(60 * i).toString(u"HH:mm"_s), i % 2 ? kim : lee,
             i < 3 ? 40000000 : 1000);
    openMain();
    SettleEvents();
    ASSERT_GE(list()->MaxRows(), 110);
    EXPECT_GT(expectRowNumbersWhole(list()), 0);
    EXPECT_EQ(total()->verticalHeader()->width(), list()->verticalHeader()->width());
    for (const int col : {SalesCol::Quantity, SalesCol::Total}) {
        const auto left = [col](SpreadGrid *grid) {
            return grid->viewport()->mapToGlobal(QPoint(grid->columnViewportPosition(col - 1), 0)).x();
        };
        EXPECT_EQ(left(total()), left(list())) << "column " << col << ": the sum under its column";
    }

    ASSERT_EQ(total()->CellText(SalesCol::Total, 1), u"120,107,000"_s);
    EXPECT_EQ(drawnInCell(total(), SalesCol::Total, 1).text, u"120,107,000"_s);
    EXPECT_EQ(expectWholeOrMarked(total()), 0);
}

// The order subtotal of the largest line a sale can hold: the footer's
// caption reads it whole (it was cut to "[주문소계: 922,337,…").
TEST_F(TotalFigures, TheOrderSubtotalReadsWhole)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 922337203685477);
    openMain();
    SettleEvents();
    list()->SetActiveCell(SalesCol::ProductName, 1);
    SettleEvents();
    const QString caption = u"[주문소계: 922,337,203,685,477]"_s;
    ASSERT_EQ(total()->CellText(SalesCol::ProductName, 1), caption);
    EXPECT_EQ(drawnInCell(total(), SalesCol::ProductName, 1).text, caption);
}

// 기간 매출현황 of 120 lines of 12,661 pieces in all: the total row's
// quantity reads whole on screen (it showed "####"), so does every row's
// number, and a line's own figure too wide for its column is still marked.
TEST_F(TotalFigures, AReportsTotalRowAndRowNumbersReadWhole)
{
    for (int i = 0; i < 120; ++i)
        line(u"2026-03-15"_s, QTime(9, 0).addSecs(60 * i).toString(u"HH:mm"_s), i % 2 ? kim : park,
             i == 0 ? 1499999985000 : 1000, i == 0 ? 166 : 105);
    openMain();
    QWidget *report = nullptr;
    SpreadGrid *grid = salesByDate(120, report);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->DataRowCnt(), 120);
    int quantityCol = 0;
    for (int col = 1; col <= grid->MaxCols(); ++col) {
        if (grid->GetText(col, 0) == u"수량"_s)
            quantityCol = col;
    }
    ASSERT_GT(quantityCol, 0);
    const int totalRow = grid->MaxRows();
    ASSERT_TRUE(grid->model()->index(totalRow - 1, 0).data(GridCellRole::TotalRow).toBool());
    ASSERT_EQ(grid->CellText(quantityCol, totalRow), u"12,661"_s);
    grid->scrollTo(grid->model()->index(totalRow - 1, quantityCol - 1));
    SettleEvents(1);
    EXPECT_EQ(drawnInCell(grid, quantityCol, totalRow).text, u"12,661"_s);
    EXPECT_GE(expectWholeOrMarked(grid), 1) << "the trillion on its own line is still marked";
    EXPECT_GT(expectRowNumbersWhole(grid), 0);
    delete report;
}
