/*
 * Helpers for tests that check a grid printed on paper. PlacingSpreadPrinter lays the grid out
 * once more on a PrintRecorder sized to the A4 printable area, notes where the first page's boxes
 * fall in millimetres, and then prints for real through SpreadPrinter. The Placed record lets the
 * word helpers here sort a PDF's words from PrintServer::pdfWords into columns, check that none
 * overruns its column, and rebuild cell texts. RenderPdfPage and InkWithin instead count dark
 * pixels of a rendered page inside a millimetre rectangle. DesktopFont and InstallPlacingPrinter
 * swap process-wide state, the application font and the g_oPrint component, for a test.
 */
#include "tests/testkit/PrintedGrid.h"

#include "platform/PrintRecorder.h"
#include "shell/Globals.h"
#include "tests/testkit/OutsidePrograms.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

bool PlacingSpreadPrinter::PrintSpread(QTableView *grid, const QString &formName, const QString &title,
                                       const QString &shopLine, const QString &subTitle, int orientation,
                                       double m1, double m2, double m3, double m4, int printedRows)
{
    // Orientation 2 is landscape and any other value portrait; the margins go through marginsFor
    // in inches.
    const QPageLayout page(QPageSize(QPageSize::A4),
                           orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                           marginsFor(m1, m2, m3, m4, orientation), QPageLayout::Inch);
    // The printable area in inches on the paper; the recorder's operations are relative to its
    // top-left corner.
    const QRectF area = page.paintRect(QPageLayout::Inch);
    PrintRecorder paper(area.size());
    LayoutSpread(paper, grid, title, shopLine, subTitle, printedRows);
    const auto mm = [](double inches) { return inches * PrintTarget::kMmPerInch; };
    Placed where;
    where.areaLeft = mm(area.left());
    where.areaRight = mm(area.right());
    // top starts from the first box, since a 0 start would win every min. With no box on page 1,
    // columns stay empty and top and bottom stay 0.
    bool first = true;
    for (const PrintOp &op : paper.ops()) {
        // Only boxes of the first page are measured; text and lines are ignored.
        if (op.kind != PrintOp::Box || op.page != 1)
            continue;
        // Moves a box from area to paper coordinates before it is turned into millimetres.
        const QRectF box = op.rect.translated(area.topLeft());
        // The header row is the filled one.
        if (op.fill.isValid()) {
            where.columns.append({mm(box.left()), mm(box.right())});
            where.headerBottom = std::max(where.headerBottom, mm(box.bottom()));
        }
        where.top = first ? mm(box.top()) : std::min(where.top, mm(box.top()));
        where.bottom = std::max(where.bottom, mm(box.bottom()));
        first = false;
    }
    // The placement is recorded before the real print runs, so it is kept even when printing
    // fails.
    placed.append(where);
    return SpreadPrinter::PrintSpread(grid, formName, title, shopLine, subTitle, orientation, m1, m2, m3, m4,
                                      printedRows);
}

// Looks only at first-page words whose vertical middle lies between the grid's top and bottom. A
// word belongs to the first column whose range holds its left edge, with slack on the left only; a
// column from 20 to 45 mm takes a word starting at 19.97 mm, which passes ending at 45.04 mm and
// fails ending at 45.1 mm. Words starting in no column add a failure and are not counted.
int ExpectWordsInsideTheirColumns(const QList<PrintServer::Word> &words, const PlacingSpreadPrinter::Placed &grid)
{
    // A glyph's box may reach a hair past the text's own advance.
    constexpr double kSlackMm = 0.05;
    int looked = 0;
    for (const PrintServer::Word &w : words) {
        const double middle = (w.top + w.bottom) / 2;
        if (w.page != 1 || middle < grid.top || middle > grid.bottom)
            continue;
        const auto column = std::find_if(grid.columns.begin(), grid.columns.end(), [&](const auto &c) {
            return w.left >= c.first - kSlackMm && w.left < c.second;
        });
        if (column == grid.columns.end()) {
            ADD_FAILURE() << w.text.toStdString() << " starts outside every column, at " << w.left << " mm";
            continue;
        }
        ++looked;
        EXPECT_LE(w.right, column->second + kSlackMm)
            << w.text.toStdString() << " runs past its column's edge at " << column->second << " mm to " << w.right
            << " mm";
    }
    return looked;
}

// Exact equality: a text the PDF split at blanks is only counted word by word.
int CountWords(const QList<PrintServer::Word> &words, const QString &text)
{
    return int(std::count_if(words.begin(), words.end(), [&](const auto &w) { return w.text == text; }));
}

QList<PrintServer::Word> WordsInColumn(const QList<PrintServer::Word> &words, const PlacingSpreadPrinter::Placed &grid,
                                       int column)
{
    constexpr double kSlackMm = 0.05;
    QList<PrintServer::Word> found;
    // An out-of-range column gives an empty list rather than a failure.
    if (column < 0 || column >= grid.columns.size())
        return found;
    const auto [left, right] = grid.columns[column];
    // Keeps the words in their given order, with the same row and left-edge tests as
    // ExpectWordsInsideTheirColumns.
    for (const PrintServer::Word &w : words) {
        const double middle = (w.top + w.bottom) / 2;
        if (w.page == 1 && middle >= grid.top && middle <= grid.bottom && w.left >= left - kSlackMm && w.left < right)
            found << w;
    }
    return found;
}

// Each name needs at least four characters for first(4). A word starting like several names is
// checked against each, and found gets one entry per match, so entries can repeat. For the name
// "ABCDEFG", "ABCDE…" passes and "ABCDX…" fails the second check, since chopped(1) drops only the
// ellipsis.
QStringList ExpectNamesEndInAnEllipsis(const QList<PrintServer::Word> &words, const QStringList &names)
{
    QStringList found;
    for (const auto &word : words) {
        for (const QString &name : names) {
            if (!word.text.startsWith(name.first(4)))
                continue;
            found << name.first(4);
            EXPECT_TRUE(word.text.endsWith(QChar(0x2026))) << word.text.toStdString();
            EXPECT_TRUE(name.startsWith(word.text.chopped(1))) << word.text.toStdString() << ": whole syllables";
        }
    }
    return found;
}

DesktopFont::DesktopFont(const QString &family)
    : m_saved(QApplication::font())
{
    // Only the family changes, so the application's size and other font settings stay.
    QFont font = m_saved;
    font.setFamilies({family});
    QApplication::setFont(font);
}

DesktopFont::~DesktopFont()
{
    QApplication::setFont(m_saved);
}

// The printer is owned by g_oPrint once moved in; the returned pointer is only good while g_oPrint
// keeps it. Init runs after the install, on the installed printer.
PlacingSpreadPrinter *InstallPlacingPrinter(const QString &title)
{
    auto printer = std::make_unique<PlacingSpreadPrinter>();
    PlacingSpreadPrinter *placing = printer.get();
    g_oPrint = std::move(printer);
    g_oPrint->Init(title);
    return placing;
}

// Waits up to 30 s for one A4 job. Any other count of jobs or placements adds failures and returns
// an empty list without reading a PDF.
QList<PrintServer::Word> ExpectOneGridPrintedInsideItsColumns(const PlacingSpreadPrinter &printer)
{
    const auto jobs = PrintServer::waitForPrinted(PrintServer::kA4, 1);
    EXPECT_EQ(jobs.size(), 1);
    EXPECT_EQ(printer.placed.size(), 1);
    if (jobs.size() != 1 || printer.placed.size() != 1)
        return {};
    const auto words = PrintServer::pdfWords(jobs[0].pdf);
    EXPECT_GT(ExpectWordsInsideTheirColumns(words, printer.placed[0]), 0);
    return PrintedTexts(words, printer.placed[0]);
}

QList<PrintServer::Word> PrintedTexts(const QList<PrintServer::Word> &words, const PlacingSpreadPrinter::Placed &grid)
{
    // Joins words into texts: the words are taken by page, then by left edge, stable for ties, and
    // each joins the first text in the same column whose box holds the word's vertical middle.
    // Words outside the grid have column -1 and join by line alone. "Total" at 10 mm and "due" at
    // 22 mm on one line of column 0 become "Total due"; joins always use a single blank, whatever
    // the gap. A text's box grows with each word joined, widening what counts as its line.
    constexpr double kSlackMm = 0.05;
    // The column a word starts in within the grid's rows (a row of a page
    // after the first lies below the header block as on the first); -1
    // outside the grid.
    const auto columnOf = [&](const PrintServer::Word &w) {
        const double middle = (w.top + w.bottom) / 2;
        if (middle < grid.top || (w.page == 1 && middle > grid.bottom))
            return qsizetype(-1);
        for (qsizetype c = 0; c < grid.columns.size(); ++c) {
            if (w.left >= grid.columns[c].first - kSlackMm && w.left < grid.columns[c].second)
                return c;
        }
        return qsizetype(-1);
    };
    const auto sameLine = [](const PrintServer::Word &a, const PrintServer::Word &b) {
        const double middle = (a.top + a.bottom) / 2;
        return a.page == b.page && middle > b.top && middle < b.bottom;
    };
    QList<PrintServer::Word> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.page != b.page ? a.page < b.page : a.left < b.left;
    });
    QList<PrintServer::Word> texts;
    QList<qsizetype> columns;
    for (const PrintServer::Word &w : std::as_const(sorted)) {
        const qsizetype column = columnOf(w);
        qsizetype joined = -1;
        for (qsizetype t = 0; t < texts.size() && joined < 0; ++t) {
            if (columns[t] == column && sameLine(w, texts[t]))
                joined = t;
        }
        if (joined < 0) {
            texts << w;
            columns << column;
            continue;
        }
        PrintServer::Word &text = texts[joined];
        text.text += u' ' + w.text;
        text.right = std::max(text.right, w.right);
        text.top = std::min(text.top, w.top);
        text.bottom = std::max(text.bottom, w.bottom);
    }
    return texts;
}

// A missing pdftoppm or temporary folder gives a null image without adding a failure. -singlefile
// writes base.png with no page suffix, and -f and -l both take the page, so only that page is
// rendered.
QImage RenderPdfPage(const QString &pdf, int page, int dpi)
{
    const QString pdftoppm = SystemProgram(u"pdftoppm"_s);
    QTemporaryDir dir;
    if (pdftoppm.isEmpty() || !dir.isValid())
        return QImage();
    const QString base = dir.filePath(u"page"_s);
    RunForOutput(pdftoppm, {u"-png"_s, u"-r"_s, QString::number(dpi), u"-f"_s, QString::number(page), u"-l"_s,
                            QString::number(page), u"-singlefile"_s, pdf, base});
    // The image is loaded before the temporary folder is removed at return.
    QImage image(base + u".png"_s);
    EXPECT_FALSE(image.isNull()) << "pdftoppm rendered no page " << page << " of " << pdf.toStdString();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// Expects a one-byte-per-pixel grayscale image, as RenderPdfPage gives. The rectangle is rounded
// inward and clipped to the page: at 254 dpi, 10 pixels per mm, 1.05 to 2.0 mm covers pixels 11 to
// 20.
Ink InkWithin(const QImage &page, int dpi, const QRectF &mm)
{
    const double perMm = dpi / PrintTarget::kMmPerInch;
    const QRect pixels = QRect(QPoint(int(std::ceil(mm.left() * perMm)), int(std::ceil(mm.top() * perMm))),
                               QPoint(int(std::floor(mm.right() * perMm)), int(std::floor(mm.bottom() * perMm))))
                             .intersected(page.rect());
    Ink ink;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const uchar *line = page.constScanLine(y);
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // Values under 128 count as ink.
            if (line[x] >= 128)
                continue;
            ++ink.pixels;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (ink.pixels > 0)
        ink.bounds = QRectF(QPointF(left / perMm, top / perMm), QPointF((right + 1) / perMm, (bottom + 1) / perMm));
    return ink;
}
