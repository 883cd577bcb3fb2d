// Printing: the text print layer on its targets (recorder, preview, the
// program's printer) and the grid printer.

#include "platform/CellFit.h"
#include "platform/PdfTextLayer.h"
#include "platform/PrintPreview.h"
#include "platform/PrintRecorder.h"
#include "platform/PrinterTarget.h"
#include "platform/ProgramPrinter.h"
#include "platform/ShopPrinters.h"
#include "platform/SpreadPrinter.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modTextPrint.h"
#include "shell/Globals.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tests/testkit/PrintServer.h"
#include "tests/testkit/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTime>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 kRed = 0x0000FF;   // RGB(255, 0, 0) as the layer takes colours

// A customer receipt laid out as the receipt window does: explicit lines and
// columns, a title, body text, a rule and a box. The same routine draws on
// every target.
void layReceipt(PrintTarget *target, double colOffset, double rowOffset)
{
    PrtStart(target, QString(), colOffset, rowOffset, 1);
    PrtText(1, 30, u"영 수 증"_s, 14, true);
    PrtLine(3, 0, 3, 80, 1, 0, false);
    PrtFontSize(9);
    PrtText(4, 2, u"고객명 : 홍길동"_s, 0, false);
    PrtText(4, 50, u"2026-03-15"_s, 0, false);
    PrtText(6, 2, u"커트"_s, 0, false);
    PrtText(6, 60, u"15,000"_s, 0, false);
    PrtLine(8, 0, 12, 80, 2, kRed, true);
    PrtText(9, 2, u"합계"_s, 0, true);
    PrtText(0, 0, u"(부가세 포함)"_s, 0, false);
}

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pdfPageCount(const QByteArray &pdf)
{
    static const QRegularExpression page(u"/Type\\s*/Page(?![a-zA-Z])"_s);
    int n = 0;
    auto it = page.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

class TextPrint : public ProgramTest
{
};

class GridPrint : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        grid.setObjectName(u"spList"_s);
        model = new QStandardItemModel(&grid);
        grid.setModel(model);
    }

    // A customer list: code (hidden, as list windows keep it), name, phone,
    // balance; rows rows of data, then blank rows as an entry grid has.
    void fill(int rows, int blankRows = 3)
    {
        model->setHorizontalHeaderLabels({u"코드"_s, u"고객명"_s, u"전화번호"_s, u"미수금"_s});
        for (int r = 0; r < rows; ++r) {
            QList<QStandardItem *> items{
                new QStandardItem(u"C%1"_s.arg(r + 1, 4, 10, QChar(u'0'))),
                new QStandardItem(u"고객 %1"_s.arg(r + 1, 3, 10, QChar(u'0'))),
                new QStandardItem(u"010-0000-%1"_s.arg(r, 4, 10, QChar(u'0'))),
                new QStandardItem(QLocale(QLocale::English).toString(1000 * (r + 1))),
            };
            items[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            model->appendRow(items);
        }
        for (int r = 0; r < blankRows; ++r)
            model->appendRow({new QStandardItem(), new QStandardItem(), new QStandardItem(), new QStandardItem()});
        grid.setColumnWidth(0, 60);
        grid.setColumnWidth(1, 120);
        grid.setColumnWidth(2, 140);
        grid.setColumnWidth(3, 100);
        grid.setColumnHidden(0, true);
    }

    QTableView grid;
    QStandardItemModel *model = nullptr;
};

}

// ------------------------------------------------------------- text print

TEST_F(TextPrint, ReceiptTextsStandAtTheirLinesAndColumns)
{
    for (const auto &[colOffset, rowOffset] : {std::pair{0.0, 0.0}, std::pair{2.0, 1.5}}) {
        SCOPED_TRACE(colOffset);
        PrintRecorder page;
        layReceipt(&page, colOffset, rowOffset);

        const struct {
            QString text;
            double line, column, size;
            bool bold;
        } expected[] = {
            {u"영 수 증"_s, 1, 30, 14, true},
            {u"고객명 : 홍길동"_s, 4, 2, 9, false},
            {u"2026-03-15"_s, 4, 50, 9, false},
            {u"커트"_s, 6, 2, 9, false},
            {u"15,000"_s, 6, 60, 9, false},
            {u"합계"_s, 9, 2, 9, true},
        };
        const auto texts = page.texts();
        ASSERT_EQ(texts.size(), 7);
        for (int i = 0; i < 6; ++i) {
            const auto &e = expected[i];
            SCOPED_TRACE(e.text.toStdString());
            EXPECT_EQ(texts[i].text, e.text);
            EXPECT_DOUBLE_EQ(texts[i].line, e.line + rowOffset);
            EXPECT_DOUBLE_EQ(texts[i].column, e.column + colOffset);
            EXPECT_DOUBLE_EQ(texts[i].pointSize, e.size);
            EXPECT_EQ(texts[i].bold, e.bold);
            EXPECT_EQ(texts[i].page, 1);
        }
        // Line 0, column 0: printed where the last text ended, on its line.
        const auto &tail = texts[6];
        EXPECT_EQ(tail.text, u"(부가세 포함)"_s);
        EXPECT_DOUBLE_EQ(tail.line, 9 + rowOffset);
        const double afterTotal = 2 + colOffset + PrintTarget::textWidth(u"합계"_s, PrintTarget::textFont(9, true)) * 15;
        EXPECT_NEAR(tail.column, afterTotal, 1e-6);
        EXPECT_GT(tail.column, 2 + colOffset + 1);
        EXPECT_FALSE(tail.bold);
        EXPECT_EQ(page.texts()[0].rect.topLeft(), QPointF((30 + colOffset) / 15, (1 + rowOffset) / 6));
    }
}

TEST_F(TextPrint, LinesAndBoxesJoinTheMiddlesOfCells)
{
    PrintRecorder page;
    layReceipt(&page, 0, 0);
    const auto drawn = page.lines();
    ASSERT_EQ(drawn.size(), 2);

    const PrintOp &rule = drawn[0];
    EXPECT_EQ(rule.kind, PrintOp::Line);
    EXPECT_DOUBLE_EQ(rule.from.x(), 0.5 / 15);
    EXPECT_DOUBLE_EQ(rule.to.x(), 80.5 / 15);
    EXPECT_DOUBLE_EQ(rule.from.y(), 3.5 / 6);
    EXPECT_DOUBLE_EQ(rule.to.y(), 3.5 / 6);
    EXPECT_EQ(rule.lineWidth, 1);
    EXPECT_EQ(rule.colour, QColor(Qt::black));

    const PrintOp &frame = drawn[1];
    EXPECT_EQ(frame.kind, PrintOp::Box);
    EXPECT_DOUBLE_EQ(frame.rect.left(), 0.5 / 15);
    EXPECT_DOUBLE_EQ(frame.rect.right(), 80.5 / 15);
    EXPECT_DOUBLE_EQ(frame.rect.top(), 8.5 / 6);
    EXPECT_DOUBLE_EQ(frame.rect.bottom(), 12.5 / 6);
    EXPECT_EQ(frame.lineWidth, 2);
    EXPECT_EQ(frame.colour, QColor(255, 0, 0));
    EXPECT_EQ(page.printLineWidth, 2) << "the width stays on the target";

    // Offsets move lines as they move texts.
    PrintRecorder shifted;
    PrtStart(&shifted, QString(), 3, 2, 1);
    PrtLine(3, 0, 3, 80, 1, 0, false);
    ASSERT_EQ(shifted.lines().size(), 1);
    EXPECT_DOUBLE_EQ(shifted.lines()[0].from.x(), 3.5 / 15);
    EXPECT_DOUBLE_EQ(shifted.lines()[0].from.y(), 5.5 / 6);
}

TEST_F(TextPrint, PositionFontAndBoldStayOnTheTarget)
{
    PrintRecorder page;
    PrtStart(&page, QString(), 0, 0, 1);
    EXPECT_EQ(page.printFont.family(), u"NanumGothicCoding"_s);
    EXPECT_DOUBLE_EQ(page.printFont.pointSizeF(), 9);

    PrtSetPos(3, 5);
    PrtSetPos(0, 10);   // only across
    EXPECT_EQ(page.printPos, QPointF(10.0 / 15, 3.0 / 6));
    PrtSetPos(7, 0);    // only down
    EXPECT_EQ(page.printPos, QPointF(10.0 / 15, 7.0 / 6));

    PrtText(0, 0, u"X"_s, 12, true);
    PrtText(2, 4, u"Y"_s, 0, true);     // size stays 12
    PrtFontSize(0);                      // no size: ignored
    PrtText(3, 4, u"Z"_s, 0, false);
    const auto texts = page.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_DOUBLE_EQ(texts[0].line, 7);
    EXPECT_DOUBLE_EQ(texts[0].column, 10);
    EXPECT_DOUBLE_EQ(texts[1].pointSize, 12);
    EXPECT_TRUE(texts[1].bold);
    EXPECT_DOUBLE_EQ(texts[2].pointSize, 12);
    EXPECT_FALSE(texts[2].bold);

    // A new layout starts again from the print font at 9 points.
    PrtStart(&page, QString(), 0, 0, 1);
    EXPECT_DOUBLE_EQ(page.printFont.pointSizeF(), 9);
    EXPECT_FALSE(page.printFont.bold());
    EXPECT_EQ(page.printPos, QPointF(0, 0));
}

TEST_F(TextPrint, PreviewDrawsTheSameLayoutAndKeepsIt)
{
    PrintRecorder recorded;
    layReceipt(&recorded, 1, 1);

    PrintPreview preview;
    preview.resize(900, 400);
    layReceipt(&preview, 1, 1);
    ASSERT_EQ(preview.ops().size(), recorded.ops().size());
    for (qsizetype i = 0; i < recorded.ops().size(); ++i) {
        const PrintOp &a = recorded.ops()[i];
        const PrintOp &b = preview.ops()[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.text, b.text) << i;
        EXPECT_EQ(a.rect, b.rect) << i;
        EXPECT_EQ(a.from, b.from) << i;
        EXPECT_EQ(a.to, b.to) << i;
        EXPECT_EQ(a.font, b.font) << i;
        EXPECT_EQ(a.colour, b.colour) << i;
    }

    // What it shows: the rule at line 3 is drawn across, the paper around
    // it stays white; painting again (the window uncovered) shows the same.
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QImage shot = preview.grab().toImage();
    const QImage again = preview.grab().toImage();
    EXPECT_EQ(shot, again);
    const double dpiX = preview.logicalDpiX(), dpiY = preview.logicalDpiY();
    const int ruleY = int(std::lround((3.5 + 1) / 6 * dpiY));
    const int midX = int(std::lround((40 + 1) / 15.0 * dpiX));
    int darkest = 255;
    for (int y = ruleY - 2; y <= ruleY + 2; ++y)
        darkest = std::min(darkest, qGray(shot.pixel(midX, y)));
    EXPECT_LT(darkest, 128) << "the rule is visible";
    const int boxLeft = int(std::lround((0.5 + 1) / 15 * dpiX));
    const int boxMidY = int(std::lround((10.5 + 1) / 6 * dpiY));
    bool red = false;
    for (int x = boxLeft - 2; x <= boxLeft + 2; ++x) {
        const QColor c = shot.pixelColor(x, boxMidY);
        red = red || (c.red() > 150 && c.green() < 120 && c.blue() < 120);
    }
    EXPECT_TRUE(red) << "the box's left edge is red";
    EXPECT_EQ(qGray(shot.pixel(5, shot.height() - 5)), 255) << "blank paper stays white";

    preview.clear();
    EXPECT_TRUE(preview.ops().isEmpty());
}

TEST_F(TextPrint, PrintedReceiptWithoutAPrinterBecomesAPdf)
{
    LaunchRecorder launches;
    layReceipt(nullptr, 0, 0);
    PrinterTarget &printer = ProgramPrinterTarget();
    EXPECT_TRUE(printer.isActive());
    msg.expect(u"MsgInfo"_s, u"PDF 파일로 저장했습니다."_s);
    EXPECT_TRUE(printer.endDoc());
    const QString pdf = printer.outputFile();
    EXPECT_TRUE(pdf.startsWith(folder->file(u"RPT/"_s))) << pdf.toStdString();
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(msg.boxes()[0].text.endsWith(QDir::toNativeSeparators(pdf))) << "the user is told where it went";
    const QByteArray bytes = readAll(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(pdfPageCount(bytes), 1);
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].target, pdf);
    EXPECT_FALSE(printer.endDoc()) << "nothing more to end";
}

// What is read back from a kept PDF is what was printed, its blanks
// included: a search for "고객명 : 홍길동" finds it, and no blank reads as a
// control character.
TEST_F(TextPrint, AKeptPdfReadsBackAsPrintedWithItsBlanks)
{
    LaunchRecorder launches;
    layReceipt(nullptr, 0, 0);
    msg.expect(u"MsgInfo"_s, u"PDF 파일로 저장했습니다."_s);
    ASSERT_TRUE(ProgramPrinterTarget().endDoc());
    const QString pdf = ProgramPrinterTarget().outputFile();
    const QString pdftotext = SystemProgram(u"pdftotext"_s);
    ASSERT_FALSE(pdftotext.isEmpty());
    for (const QStringList &mode : {QStringList(), QStringList{u"-layout"_s}, QStringList{u"-raw"_s}}) {
        const QString text = RunForOutput(pdftotext, mode + QStringList{pdf, u"-"_s});
        SCOPED_TRACE(mode.join(u' ').toStdString());
        for (const QString &printed : {u"영 수 증"_s, u"고객명 : 홍길동"_s, u"(부가세 포함)"_s})
            EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << " in\n" << text.toStdString();
        for (const QChar c : text)
            EXPECT_TRUE(c >= u' ' || c == u'\n' || c == u'\f') << "a control character " << int(c.unicode());
    }
}

// A PDF names each glyph by its character; where Qt named the blank's glyph
// by a control character (a font mapping those to the blank), the name
// becomes the blank's, in every form a character map writes it; every other
// name, and a map not in plain text, stays as it was; the file keeps its
// size.
TEST(PdfTextLayer, ControlCharacterNamesOfGlyphsBecomeBlanks)
{
    const auto pdfWith = [](const QByteArray &map, const QByteArray &filter = QByteArray()) {
        return "%PDF-1.4\n7 0 obj\n<< /Type /Font /ToUnicode 15 0 R >>\nendobj\n"
               "15 0 obj\n<< /Length 9 0 R"_ba
               + filter + " >>\nstream\n/CIDInit begincmap\n"_ba + map
               + "\nendcmap\nendstream\nendobj\n%%EOF\n"_ba;
    };
    const struct {
        const char *what;
        QByteArray map, filter, mended;
        int names;
    } cases[] = {
        {"an array of names", "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<D569> <0001> <ACC4> <003A> ]\nendbfrange",
         {}, "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<D569> <0020> <ACC4> <003A> ]\nendbfrange", 1},
        {"a range of one glyph", "1 beginbfrange\n<0003> <0003> <001f>\nendbfrange", {},
         "1 beginbfrange\n<0003> <0003> <0020>\nendbfrange", 1},
        {"a run of glyphs keeps its first character",
         "1 beginbfrange\n<0003> <0005> <0001>\nendbfrange", {}, "1 beginbfrange\n<0003> <0005> <0001>\nendbfrange", 0},
        {"single glyphs", "2 beginbfchar\n<0002> <0009>\n<0003> <0041>\nendbfchar", {},
         "2 beginbfchar\n<0002> <0020>\n<0003> <0041>\nendbfchar", 1},
        {"the glyph of nothing stays", "1 beginbfchar\n<0000> <0000>\nendbfchar", {},
         "1 beginbfchar\n<0000> <0000>\nendbfchar", 0},
        {"a compressed map stays", "1 beginbfchar\n<0002> <0001>\nendbfchar", " /Filter /FlateDecode",
         "1 beginbfchar\n<0002> <0001>\nendbfchar", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray pdf = pdfWith(c.map, c.filter);
        const qsizetype size = pdf.size();
        EXPECT_EQ(MendPdfTextLayer(pdf), c.names);
        EXPECT_EQ(pdf, pdfWith(c.mended, c.filter));
        EXPECT_EQ(pdf.size(), size);
    }
    // The same words in a stream that is no font's character map are not
    // a character map.
    QByteArray other = "%PDF-1.4\n3 0 obj\n<< /Length 40 >>\nstream\nbeginbfchar <0001> <0001> endbfchar\n"
                       "endstream\nendobj\n"_ba;
    const QByteArray before = other;
    EXPECT_EQ(MendPdfTextLayer(other), 0);
    EXPECT_EQ(other, before);
}

// With no program to open PDF files, the user is told so, and where the
// kept file lies.
TEST_F(TextPrint, AKeptPdfThatCannotBeOpenedIsNamed)
{
    LaunchRecorder noViewer(false);
    layReceipt(nullptr, 0, 0);
    msg.expect(u"MsgInfo"_s, u"PDF 파일로 저장했습니다."_s);
    msg.expect(u"MsgWarn"_s, u"PDF 파일을 여는 프로그램이 없어 파일을 열지 못했습니다."_s);
    EXPECT_TRUE(ProgramPrinterTarget().endDoc());
    EXPECT_EQ(msg.pending(), 0);
    const QString pdf = ProgramPrinterTarget().outputFile();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ASSERT_EQ(noViewer.requests().size(), 1);
    ASSERT_EQ(msg.boxes().size(), 2);
    EXPECT_TRUE(msg.boxes()[1].text.endsWith(QDir::toNativeSeparators(pdf))) << msg.boxes()[1].text.toStdString();
}

TEST_F(TextPrint, ClosedPreviewIsNoLongerDrawnOn)
{
    auto preview = std::make_unique<PrintPreview>();
    PrtStart(preview.get(), QString(), 0, 0, 1);
    preview.reset();
    EXPECT_EQ(PrtTarget(), nullptr);
    PrtText(1, 1, u"x"_s, 9, false);   // must not touch the closed window
    PrtLine(1, 1, 2, 2, 1, 0, false);
}

// ------------------------------------------------------------- grid print

TEST_F(GridPrint, PagesCarryHeadersAndEveryRowOnce)
{
    fill(120);
    PrintRecorder paper(QSizeF(11.69 - 0.45, 8.27 - 1.0));
    const int pages = SpreadPrinter::LayoutSpread(paper, &grid, u"고객 관리"_s, u"누리빗 미용실"_s, u"(판매고객)"_s);
    ASSERT_GE(pages, 2);
    EXPECT_EQ(paper.pageCount(), pages);

    const auto texts = paper.texts();
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const auto onPage = [&](const QString &t) {
            return std::count_if(texts.begin(), texts.end(), [&](const auto &x) { return x.page == p && x.text == t; });
        };
        EXPECT_EQ(onPage(u"고객 관리"_s), 1);
        EXPECT_EQ(onPage(u"(판매고객)"_s), 1);
        EXPECT_EQ(onPage(u"누리빗 미용실"_s), 1);
        EXPECT_EQ(onPage(u"고객명"_s), 1);
        EXPECT_EQ(onPage(u"미수금"_s), 1);
        EXPECT_EQ(onPage(u"%1 / %2"_s.arg(p).arg(pages)), 1);
        EXPECT_EQ(onPage(u"코드"_s), 0) << "hidden columns stay off the paper";
    }
    // The title is above the subtitle, which is above the column headers.
    const auto title = paper.find(u"고객 관리"_s), sub = paper.find(u"(판매고객)"_s), head = paper.find(u"고객명"_s);
    EXPECT_LT(title.rect.top(), sub.rect.top());
    EXPECT_LT(sub.rect.top(), head.rect.top());
    EXPECT_TRUE(title.bold);

    // Every customer once, in grid order; no code of the hidden column.
    int lastPage = 0;
    double lastTop = -1;
    for (int r = 1; r <= 120; ++r) {
        const QString name = u"고객 %1"_s.arg(r, 3, 10, QChar(u'0'));
        const auto count = std::count_if(texts.begin(), texts.end(), [&](const auto &x) { return x.text == name; });
        ASSERT_EQ(count, 1) << name.toStdString();
        const auto t = paper.find(name);
        EXPECT_TRUE(t.page > lastPage || (t.page == lastPage && t.rect.top() > lastTop)) << name.toStdString();
        lastPage = t.page;
        lastTop = t.rect.top();
    }
    EXPECT_EQ(paper.find(u"C0001"_s).page, 0);
    EXPECT_TRUE(paper.find(u"120,000"_s).alignment & Qt::AlignRight) << "numbers keep their alignment";

    // Nothing runs off the page; the blank entry rows print no cells.
    for (const PrintOp &op : paper.ops()) {
        const QRectF r = op.kind == PrintOp::Line ? QRectF(op.from, op.to).normalized() : op.rect;
        EXPECT_LE(r.right(), paper.pageSize().width() + 1e-9);
        EXPECT_LE(r.bottom(), paper.pageSize().height() + 1e-9);
    }
    const auto cellBoxes = std::count_if(paper.ops().begin(), paper.ops().end(),
                                         [](const PrintOp &op) { return op.kind == PrintOp::Box; });
    EXPECT_EQ(cellBoxes, 3 * (120 + pages)) << "3 visible columns x (rows + one header row per page)";
}

// A text wider than its column is fitted as the screen fits it: a name
// keeps its start and ends in an ellipsis, a figure becomes "###"; the
// column's edge is left nothing to cut. The grid is as wide as the page, so
// that its columns are not widened.
TEST_F(GridPrint, TextsWiderThanTheirColumnAreFittedAsOnScreen)
{
    const QString name = u"김수한무 거북이와 두루미 삼천갑자 동방삭 치치카포 사리사리센타"_s;
    const QString head = u"고객명 (법인명 또는 상호)"_s;
    model->setHorizontalHeaderLabels({u"코드"_s, head, u"미수금"_s, u"비고"_s});
    model->appendRow({new QStandardItem(u"C0001"_s), new QStandardItem(name),
                      new QStandardItem(u"1,499,999,985,000"_s), new QStandardItem(u"단골"_s)});
    model->appendRow({new QStandardItem(u"C0002"_s), new QStandardItem(u"이수진"_s), new QStandardItem(u"5,000"_s),
                      new QStandardItem()});
    grid.setColumnWidth(0, 60);
    grid.setColumnHidden(0, true);
    grid.setColumnWidth(1, 90);
    grid.setColumnWidth(2, 60);
    grid.setColumnWidth(3, 570);
    PrintRecorder paper(QSizeF(7.5, 10.5));
    ASSERT_EQ(SpreadPrinter::LayoutSpread(paper, &grid, u"고객 관리"_s, QString(), QString()), 1);

    const auto cellOf = [&](const QString &start) {
        for (const PrintOp &op : paper.ops())
            if (op.kind == PrintOp::Text && op.text.startsWith(start))
                return op;
        return PrintOp{};
    };
    const QFontMetricsF screen(grid.font(), grid.viewport());
    const struct {
        QString whole, start;
        bool figure;
        QString shown;   // what the screen shows of it
    } cases[] = {
        {name, u"김수한무"_s, false, ShownCellText(name, screen, 90, false)},
        {head, u"고객명"_s, false, QString()},
        {u"1,499,999,985,000"_s, u"#"_s, true, ShownCellText(u"1,499,999,985,000"_s, screen, 60, true)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.whole.toStdString());
        const PrintOp printed = cellOf(c.start);
        ASSERT_FALSE(printed.text.isEmpty()) << "not printed";
        if (c.figure) {
            EXPECT_EQ(printed.text, QString(printed.text.size(), u'#')) << printed.text.toStdString();
            EXPECT_GE(printed.text.size(), c.shown.size()) << "as many marks as the screen shows";
        } else {
            ASSERT_TRUE(printed.text.endsWith(QChar(0x2026))) << printed.text.toStdString();
            EXPECT_TRUE(c.whole.startsWith(printed.text.chopped(1))) << printed.text.toStdString();
            EXPECT_GT(printed.text.size(), 2) << "as much of the name as the column holds";
            if (!c.shown.isEmpty()) {
                EXPECT_TRUE(printed.text.startsWith(c.shown.chopped(1)))
                    << printed.text.toStdString() << ": at least what the screen shows, " << c.shown.toStdString();
            }
        }
        EXPECT_EQ(PrintTarget::fitCellText(printed.text, printed.font, printed.rect.width(), c.figure), printed.text)
            << "it fits its box as the printer measures it";
        EXPECT_FALSE(printed.clip) << "nothing left to cut";
    }
    EXPECT_EQ(paper.find(u"이수진"_s).page, 1) << "a name that fits stays whole";
    EXPECT_EQ(paper.find(u"5,000"_s).page, 1) << "a figure that fits stays whole";
}

// A grid wider than the page fills its width; its print font is made
// smaller only as far as the texts it shows whole need to stay whole.
TEST_F(GridPrint, WideGridIsScaledToThePageWidth)
{
    const struct {
        const char *name;
        QString text;        // in each of the twelve columns, with its row and column
        bool smallerFont;
    } cases[] = {
        {"short texts keep the grid's size", u"%1-%2"_s, false},
        {"long texts are made smaller to stay whole", u"예약메모 %1-%2"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model->clear();
        model->setColumnCount(12);
        model->setRowCount(3);
        for (int col = 0; col < 12; ++col) {
            model->setHeaderData(col, Qt::Horizontal, u"항목%1"_s.arg(col + 1));
            grid.setColumnWidth(col, 200);
            for (int r = 0; r < 3; ++r)
                model->setItem(r, col, new QStandardItem(c.text.arg(r).arg(col)));
        }
        PrintRecorder paper(QSizeF(7.5, 10.5));
        EXPECT_EQ(SpreadPrinter::LayoutSpread(paper, &grid, u"T"_s, u"S"_s, QString()), 1);
        double right = 0;
        for (const PrintOp &op : paper.lines())
            right = std::max(right, op.rect.right());
        EXPECT_NEAR(right, 7.5, 1e-6) << "the twelve columns fill the width exactly";
        for (int col = 0; col < 12; ++col) {
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(paper.find(c.text.arg(r).arg(col)).page, 1) << "whole on paper as on screen";
        }
        const double points = paper.find(c.text.arg(2).arg(11)).pointSize;
        if (c.smallerFont) {
            EXPECT_LT(points, grid.font().pointSizeF());
            EXPECT_GE(points, 5.0);
        } else {
            EXPECT_EQ(points, grid.font().pointSizeF());
        }
    }
}

// The layout rule: each column gets on paper at least the room, in the
// print font, of what it shows on screen, so a text the screen shows whole
// is whole on paper and one the screen cuts keeps at least as much before
// its mark; the table fills the page's width, the rest shared by the widths
// on screen; the font is made smaller only when the page cannot hold it all.
// The grid's font here sets figures narrower than the print font, and its
// columns are only as wide as that font needs (as the program sizes its
// date and time columns); the last one is dragged nearly shut.
TEST_F(GridPrint, EachColumnHoldsOnPaperWhatTheScreenShows)
{
    grid.setFont(QFont(u"NanumGothicCoding"_s, 9));
    const QFontMetricsF screen(grid.font(), grid.viewport());
    const QString name = u"김수한무 거북이와 두루미 삼천갑자 동방삭"_s;
    const struct {
        QString head, text;
        bool figure;
        int width;   // pixels; 0: as wide as its text needs on screen
    } columns[] = {
        {u"매출일자"_s, u"2026-12-15"_s, false, 0},
        {u"시간"_s, u"21:05"_s, false, 0},
        {u"판매금액"_s, u"1,234,000"_s, true, 0},
        {u"고객명"_s, name, false, 70},
        {u"메모"_s, u"다음 방문 때 염색 상담"_s, false, 8},
    };
    QList<QStandardItem *> row;
    for (int c = 0; c < int(std::size(columns)); ++c) {
        model->setHorizontalHeaderItem(c, new QStandardItem(columns[c].head));
        row << new QStandardItem(columns[c].text);
        if (columns[c].figure)
            row.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    model->appendRow(row);
    model->appendRow({new QStandardItem(u"2026-12-16"_s), new QStandardItem(u"09:30"_s), new QStandardItem(u"15,000"_s),
                      new QStandardItem(u"이수진"_s), new QStandardItem()});
    double screenTotal = 0;
    for (int c = 0; c < int(std::size(columns)); ++c) {
        const int width = columns[c].width > 0
                              ? columns[c].width
                              : int(std::ceil(screen.horizontalAdvance(columns[c].text))) + 2 * kCellTextMargin + 2;
        grid.setColumnWidth(c, width);
        screenTotal += width / PrintTarget::kPixelsPerInch;
    }

    const struct {
        const char *name;
        double pageWidth;   // inches
        bool smallerFont;
    } pages[] = {
        {"a page wider than the grid", 10.69, false},
        {"a page narrower than the grid's texts", 2.2, true},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.name);
        PrintRecorder paper(QSizeF(page.pageWidth, 7.27));
        ASSERT_EQ(SpreadPrinter::LayoutSpread(paper, &grid, u"판매현황"_s, QString(), QString()), 1);
        // The columns: the header row's boxes, left to right; the rows: the
        // other boxes of the first column, top to bottom.
        QList<QRectF> cells, rows;
        for (const PrintOp &op : paper.ops()) {
            if (op.kind == PrintOp::Box && op.fill.isValid())
                cells << op.rect;
            else if (op.kind == PrintOp::Box && op.rect.left() == 0)
                rows << op.rect;
        }
        ASSERT_EQ(cells.size(), qsizetype(std::size(columns)));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_NEAR(cells.first().left(), 0, 1e-9);
        EXPECT_NEAR(cells.last().right(), page.pageWidth, 1e-6) << "the table fills the page's width";
        const double points = paper.find(u"21:05"_s).pointSize;
        if (page.smallerFont)
            EXPECT_LT(points, grid.font().pointSizeF());
        else
            EXPECT_EQ(points, grid.font().pointSizeF());

        int looked = 0;
        for (const PrintOp &op : paper.ops()) {
            if (op.kind != PrintOp::Text)
                continue;
            const auto column = std::find_if(cells.begin(), cells.end(), [&](const QRectF &cell) {
                return op.rect.left() >= cell.left() && op.rect.left() < cell.right();
            });
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const QRectF &cell) {
                return op.rect.center().y() >= cell.top() && op.rect.center().y() < cell.bottom();
            });
            if (column == cells.end() || row == rows.end())
                continue;   // the title, the header, the page's number
            ++looked;
            const int c = int(column - cells.begin());
            const QString whole = model->item(int(row - rows.begin()), c)->text();
            const QString shown = ShownCellText(whole, screen, grid.columnWidth(c), columns[c].figure);
            SCOPED_TRACE(whole.toStdString());
            EXPECT_LE(op.rect.right(), column->right() + 1e-9) << "the text's box inside its cell";
            EXPECT_LE(PrintTarget::cellTextWidth(op.text, op.font), op.rect.width() + 1e-9)
                << op.text.toStdString() << " runs out of its cell";
            if (shown == whole) {
                EXPECT_EQ(op.text, whole) << "whole on screen, whole on paper";
            } else if (op.text != whole) {
                EXPECT_EQ(op.text.back(), shown.back()) << op.text.toStdString() << ": cut as on screen";
                EXPECT_TRUE(op.text.startsWith(shown.chopped(1)))
                    << op.text.toStdString() << ": at least what the screen shows, " << shown.toStdString();
            }
        }
        EXPECT_EQ(looked, 9) << "two rows of five, the second's memo empty";
        if (!page.smallerFont) {
            for (int c = 0; c < int(std::size(columns)); ++c)
                EXPECT_GE(cells[c].width(), grid.columnWidth(c) / PrintTarget::kPixelsPerInch)
                    << "column " << c << " at least as wide as on screen";
        }
        EXPECT_EQ(page.pageWidth > screenTotal, !page.smallerFont) << "the pages are as their cases say";
    }
}

TEST_F(GridPrint, PrintSpreadWithoutAPrinterWritesAPdfInRpt)
{
    fill(60);
    LaunchRecorder launches;
    g_oPrint = CreateSpreadPrinter();
    ASSERT_TRUE(g_oPrint);
    g_oPrint->Init(g_sAppTitle);

    msg.expect(u"MsgInfo"_s, u"RPT"_s);
    EXPECT_TRUE(g_oPrint->PrintSpread(&grid, u"FrmMain"_s, u"판매현황"_s, u"누리빗 미용실"_s,
                                      u"( 판매기간: 2026-03-01 - 2026-03-15 )"_s, 2, 0.2, 0.25, 0.5, 0.5));
    const QString pdf = g_oPrint->lastOutputFile();
    EXPECT_EQ(pdf, folder->file(u"RPT/판매현황_260315_103000.pdf"_s)) << "named what is printed";
    ASSERT_EQ(msg.boxes().size(), 1);
    // No print service answers here: whether there are printers cannot be known.
    EXPECT_EQ(msg.boxes()[0].text, u"인쇄 서비스(CUPS)가 실행되고 있지 않아 인쇄할 프린터가 없어 PDF 파일로 저장했습니다.\r\n"
                                   "프린터가 있다면 인쇄 서비스를 시작한 뒤 다시 인쇄하세요. 시작하는 명령:\r\n"
                                   "sudo systemctl start cups\r\n"_s
                                       + QDir::toNativeSeparators(pdf));
    const QByteArray bytes = readAll(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // As many pages as the layout makes on paper of that size.
    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                SpreadPrinter::marginsFor(0.2, 0.25, 0.5, 0.5, 2), QPageLayout::Inch);
    PrintRecorder paper(landscape.paintRect(QPageLayout::Inch).size());
    const int pages = SpreadPrinter::LayoutSpread(paper, &grid, u"판매현황"_s, u"누리빗 미용실"_s, u"( 판매기간: 2026-03-01 - 2026-03-15 )"_s);
    ASSERT_GE(pages, 2);
    EXPECT_EQ(pdfPageCount(bytes), pages);
    // Landscape A4: the page is wider than high.
    static const QRegularExpression box(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"_s);
    const auto m = box.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].target, pdf);

    // Every row is on paper once, in order, and each page repeats the column
    // headers; the text reads back as printed, blanks and all.
    const QString pdftotext = SystemProgram(u"pdftotext"_s);
    ASSERT_FALSE(pdftotext.isEmpty());
    const QString text = RunForOutput(pdftotext, {pdf, u"-"_s});
    EXPECT_TRUE(text.contains(u"( 판매기간: 2026-03-01 - 2026-03-15 )"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"누리빗 미용실"_s));
    EXPECT_TRUE(text.contains(u"판매현황"_s)) << text.toStdString();
    EXPECT_EQ(text.count(u"고객명"_s), pages);
    qsizetype at = 0;
    for (int row = 1; row <= 60; ++row) {
        const QString name = u"고객 %1"_s.arg(row, 3, 10, QChar(u'0'));
        const qsizetype found = text.indexOf(name, at);
        ASSERT_GE(found, at) << name.toStdString() << " is missing or out of order";
        EXPECT_EQ(text.indexOf(name, found + 1), -1) << name.toStdString() << " printed twice";
        at = found + name.size();
    }

    // A second print a moment later gets a file of its own.
    msg.expect(u"MsgInfo"_s, u"PDF"_s);
    EXPECT_TRUE(g_oPrint->PrintSpread(&grid, u"FrmMain"_s, u"판매현황"_s, QString(), QString(), 1, 0.8, 0.25, 0.5, 0.5));
    EXPECT_NE(g_oPrint->lastOutputFile(), pdf);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(GridPrint, EmptyGridPrintsItsHeadersAndNoGridPrintsNothing)
{
    fill(0, 2);
    LaunchRecorder launches;
    SpreadPrinter printer;
    msg.expect(u"MsgInfo"_s, u"PDF"_s);
    EXPECT_TRUE(printer.PrintSpread(&grid, u"FrmClient"_s, u"고객 관리"_s, u"누리빗"_s, QString(), 1, 0.8, 0.25, 0.5, 0.5));
    EXPECT_EQ(pdfPageCount(readAll(printer.lastOutputFile())), 1);

    EXPECT_FALSE(printer.PrintSpread(nullptr, u"FrmClient"_s, u"고객 관리"_s, QString(), QString(), 1, 0, 0, 0, 0));
    EXPECT_TRUE(printer.lastOutputFile().isEmpty());
    EXPECT_EQ(launches.requests().size(), 1);
}

TEST_F(GridPrint, MarginsAreInchesLeftRightTopBottomWithinBounds)
{
    const struct {
        double m1, m2, m3, m4;
        int orientation;
        QMarginsF expected;
    } cases[] = {
        {0.8, 0.25, 0.5, 0.5, 2, QMarginsF(0.8, 0.5, 0.25, 0.5)},
        {0.15, 0.15, 0.5, 0.5, 1, QMarginsF(0.15, 0.5, 0.15, 0.5)},
        {-1, 0, 0.5, 0.5, 1, QMarginsF(0, 0.5, 0, 0.5)},
        {std::nan(""), 0.2, 0.2, 0.2, 1, QMarginsF(0, 0.2, 0.2, 0.2)},
        {50, 50, 50, 50, 1, QMarginsF(8.27 / 3, 11.69 / 3, 8.27 / 3, 11.69 / 3)},
        {50, 50, 50, 50, 2, QMarginsF(11.69 / 3, 8.27 / 3, 11.69 / 3, 8.27 / 3)},
    };
    for (const auto &c : cases) {
        const QMarginsF m = SpreadPrinter::marginsFor(c.m1, c.m2, c.m3, c.m4, c.orientation);
        EXPECT_NEAR(m.left(), c.expected.left(), 0.01);
        EXPECT_NEAR(m.top(), c.expected.top(), 0.01);
        EXPECT_NEAR(m.right(), c.expected.right(), 0.01);
        EXPECT_NEAR(m.bottom(), c.expected.bottom(), 0.01);
    }
}

TEST_F(GridPrint, ProgramGridPrintsWhatItShows)
{
    SpreadGrid sheet;
    sheet.SetMaxCols(4);
    sheet.SetMaxRows(6);
    sheet.SetText(1, 0, u"코드"_s);
    sheet.SetText(2, 0, u"상품명"_s);
    sheet.SetText(3, 0, u"수량"_s);
    sheet.SetText(4, 0, u"금액"_s);
    sheet.SetNumberCell(3, -1, 1, true);
    sheet.SetCurrencyCell(4, -1);
    sheet.SetBlock(1, 1, {{u"1"_s, u"샴푸"_s, u"1200"_s, u"15000"_s}, {u"2"_s, u"린스"_s, u"3"_s, u"8000"_s}});
    sheet.SetMaxRows(6);
    sheet.SetColHidden(1, true);
    sheet.SetBold(-1, 2, true);

    PrintRecorder paper(QSizeF(7.5, 10.5));
    EXPECT_EQ(SpreadPrinter::LayoutSpread(paper, &sheet, u"상품 관리"_s, u"누리빗"_s, QString()), 1);
    EXPECT_EQ(paper.find(u"15,000"_s).page, 1);
    EXPECT_EQ(paper.find(u"1,200.0"_s).page, 1);
    EXPECT_EQ(paper.find(u"상품명"_s).page, 1);
    EXPECT_EQ(paper.find(u"코드"_s).page, 0) << "hidden column";
    EXPECT_TRUE(paper.find(u"린스"_s).bold);
    EXPECT_FALSE(paper.find(u"샴푸"_s).bold);
    EXPECT_LT(paper.find(u"샴푸"_s).rect.top(), paper.find(u"린스"_s).rect.top());
    const auto boxes = std::count_if(paper.ops().begin(), paper.ops().end(),
                                     [](const PrintOp &op) { return op.kind == PrintOp::Box; });
    EXPECT_EQ(boxes, 3 * 3) << "header row and two data rows; the blank rows stay off";
}

// A total row's figure is printed whole: its column gets room for it, and
// on a page too narrow even for the smallest print font it alone is
// printed smaller, inside its cell; a line's own figure there is marked.
TEST_F(GridPrint, ATotalsFigureIsPrintedWholeEvenWhereThePageIsTooNarrow)
{
    SpreadGrid sheet;
    sheet.SetMaxCols(3);
    sheet.SetText(1, 0, u"상품명"_s);
    sheet.SetText(2, 0, u"수량"_s);
    sheet.SetText(3, 0, u"금액"_s);
    sheet.SetBlock(1, 1, {{u"커트"_s, u"3"_s, u"1500000000000"_s}, {u"파마"_s, u"12658"_s, u"12000"_s}});
    AddTotalRow(&sheet, 1, true);
    sheet.SetNumberCell(2, -1, 0, true);
    sheet.SetCurrencyCell(3, -1);
    sheet.SetText(2, 3, u"12661"_s);
    sheet.SetText(3, 3, u"1500000012000"_s);
    sheet.SetColWidthPixels(1, 60);
    sheet.SetColWidthPixels(2, 20);
    sheet.SetColWidthPixels(3, 30);

    const struct {
        const char *what;
        double pageWidth;   // inches
        bool wholeLine;     // the line's trillion whole as well
    } pages[] = {{"a page with room", 7.5, true}, {"a page too narrow for it all", 0.9, false}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.what);
        PrintRecorder paper(QSizeF(page.pageWidth, 10.5));
        ASSERT_EQ(SpreadPrinter::LayoutSpread(paper, &sheet, u"판매"_s, QString(), QString()), 1);
        const auto op = [&paper](const QString &text) {
            const auto found = std::find_if(paper.ops().begin(), paper.ops().end(), [&](const PrintOp &o) {
                return o.kind == PrintOp::Text && o.text == text;
            });
            return found == paper.ops().end() ? PrintOp() : *found;
        };
        const double cellPoints = op(u"파마"_s).font.pointSizeF();
        ASSERT_GT(cellPoints, 0);
        for (const QString &total : {u"12,661"_s, u"1,500,000,012,000"_s}) {
            SCOPED_TRACE(total.toStdString());
            const PrintOp printed = op(total);
            ASSERT_EQ(printed.text, total) << "the total whole";
            EXPECT_TRUE(printed.font.bold());
            EXPECT_LE(PrintTarget::cellTextWidth(printed.text, printed.font), printed.rect.width() + 1e-9)
                << "inside its cell";
            EXPECT_FALSE(printed.clip);
            if (!page.wholeLine) {
                EXPECT_LT(printed.font.pointSizeF(), cellPoints) << "smaller than the other cells";
            }
        }
        const auto line = paper.find(u"1,500,000,000,000"_s);
        EXPECT_EQ(line.page == 1, page.wholeLine) << "a line's own figure: whole where it fits, else marked";
    }
}

// Paper draws each cell as the grid does: a column that merges equal
// neighbours shows each run's text once, in its first cell, the run one box
// (a "Restricted" column only where the column left of it is merged too); a
// run carried on to the next page shows its text again at the page's top,
// as a run whose start is scrolled out of view does. A check cell is a box
// as large as on screen, in the middle of its cell, with a tick only when
// ticked. The cases are the grid's rows: what the screen shows of each.
TEST_F(GridPrint, MergedRunsAndCheckBoxesPrintAsTheGridShowsThem)
{
    enum { Date = 1, Name = 2, Time = 3, Done = 4 };
    const struct {
        QString date, name, time;
        bool done;
        bool dateShown, nameShown;   // on screen
    } rows[] = {
        {u"2026-12-15"_s, u"김민지"_s, u"10:00"_s, true, true, true},
        {u"2026-12-15"_s, u"김민지"_s, u"10:30"_s, false, false, false},
        {u"2026-12-15"_s, u"이수진"_s, u"11:00"_s, true, false, true},
        {u"2026-12-16"_s, u"이수진"_s, u"09:00"_s, false, true, true},
        {u"2026-12-16"_s, u"박서연"_s, u"09:30"_s, true, false, true},
        {u"2026-12-16"_s, u"박서연"_s, u"09:45"_s, true, false, false},
    };
    SpreadGrid sheet;
    sheet.SetMaxCols(4);
    sheet.SetMaxRows(int(std::size(rows)) + 1);   // and a blank entry row
    sheet.SetText(Date, 0, u"매출일자"_s);
    sheet.SetText(Name, 0, u"고객명"_s);
    sheet.SetText(Time, 0, u"시간"_s);
    sheet.SetText(Done, 0, u"완료"_s);
    sheet.SetCheckCell(Done, -1);
    sheet.SetColMerge(Date, SpreadMerge::Always);
    sheet.SetColMerge(Name, SpreadMerge::Restricted);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        sheet.SetText(Date, i + 1, rows[i].date);
        sheet.SetText(Name, i + 1, rows[i].name);
        sheet.SetText(Time, i + 1, rows[i].time);
        sheet.SetText(Done, i + 1, rows[i].done ? u"1"_s : u"0"_s);
    }

    PrintRecorder paper(QSizeF(7.5, 10.5));
    ASSERT_EQ(SpreadPrinter::LayoutSpread(paper, &sheet, u"판매현황"_s, QString(), QString()), 1);
    // The columns' edges: the header row's boxes, the filled ones.
    QList<QRectF> heads;
    for (const PrintOp &op : paper.ops())
        if (op.kind == PrintOp::Box && op.fill.isValid())
            heads << op.rect;
    ASSERT_EQ(heads.size(), 4);
    const auto textsIn = [&](const QRectF &cell) {
        QStringList found;
        for (const auto &t : paper.texts())
            if (cell.contains(t.rect.center()))
                found << t.text;
        return found;
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto &row = rows[i];
        SCOPED_TRACE((row.date + u' ' + row.name + u' ' + row.time).toStdString());
        ASSERT_EQ(sheet.IsMergedWithAbove(Date, i + 1), !row.dateShown) << "the case is what the screen shows";
        ASSERT_EQ(sheet.IsMergedWithAbove(Name, i + 1), !row.nameShown) << "the case is what the screen shows";
        const auto time = paper.find(row.time);
        ASSERT_EQ(time.page, 1);
        const auto cell = [&](int col) {
            return QRectF(heads[col - 1].left(), time.rect.top(), heads[col - 1].width(), time.rect.height());
        };
        EXPECT_EQ(textsIn(cell(Date)), row.dateShown ? QStringList{row.date} : QStringList{});
        EXPECT_EQ(textsIn(cell(Name)), row.nameShown ? QStringList{row.name} : QStringList{});

        // Within the 완료 cell: one square box, centred, as large as on screen;
        // lines only inside it, and only when it is ticked.
        const QRectF done = cell(Done);
        QList<QRectF> squares;
        QList<PrintOp> ticks;
        for (const PrintOp &op : paper.ops()) {
            if (op.kind == PrintOp::Box && done.contains(op.rect.center()) && op.rect.width() < done.width())
                squares << op.rect;
            if (op.kind == PrintOp::Line && done.contains(op.from))
                ticks << op;
        }
        ASSERT_EQ(squares.size(), 1) << "a box in the cell";
        const QRectF square = squares[0];
        EXPECT_NEAR(square.width(), kCheckBoxSide / PrintTarget::kPixelsPerInch, 1e-9);
        EXPECT_NEAR(square.height(), square.width(), 1e-9);
        EXPECT_NEAR(square.center().x(), done.center().x(), 1e-6) << "centred as on screen";
        EXPECT_NEAR(square.center().y(), done.center().y(), 1e-6);
        EXPECT_EQ(!ticks.isEmpty(), row.done) << "ticked only when the cell is";
        for (const PrintOp &tick : ticks) {
            EXPECT_TRUE(square.contains(tick.from) && square.contains(tick.to)) << "the tick stays in its box";
        }
    }
    // A run is one box: the first two rows' date cell is one box as high as
    // both, and no line parts them.
    const double rowHeight = paper.find(rows[1].time).rect.top() - paper.find(rows[0].time).rect.top();
    const auto dateBoxes = std::count_if(paper.ops().begin(), paper.ops().end(), [&](const PrintOp &op) {
        return op.kind == PrintOp::Box && !op.fill.isValid() && std::abs(op.rect.left() - heads[0].left()) < 1e-9
               && std::abs(op.rect.width() - heads[0].width()) < 1e-9;
    });
    EXPECT_EQ(dateBoxes, 2) << "one box for each run of dates";
    const auto firstRun = std::find_if(paper.ops().begin(), paper.ops().end(), [&](const PrintOp &op) {
        return op.kind == PrintOp::Box && !op.fill.isValid() && std::abs(op.rect.left() - heads[0].left()) < 1e-9;
    });
    ASSERT_NE(firstRun, paper.ops().end());
    EXPECT_NEAR(firstRun->rect.height(), 3 * rowHeight, 1e-6);

    // A run longer than a page: its text again at the top of every page.
    sheet.SetMaxRows(0);
    sheet.SetMaxRows(120);
    for (int r = 1; r <= 120; ++r) {
        sheet.SetText(Date, r, u"2026-12-15"_s);
        sheet.SetText(Name, r, u"김민지"_s);
        sheet.SetText(Time, r, QTime(8, 0).addSecs(60 * r).toString(u"HH:mm"_s));
    }
    paper.clear();
    const int pages = SpreadPrinter::LayoutSpread(paper, &sheet, u"판매현황"_s, QString(), QString());
    ASSERT_GE(pages, 2);
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        QList<PrintRecorder::RecordedText> dates, times;
        for (const auto &t : paper.texts()) {
            if (t.page == p && t.text == u"2026-12-15"_s)
                dates << t;
            if (t.page == p && t.text.contains(u':'))
                times << t;
        }
        ASSERT_EQ(dates.size(), 1) << "once on each page";
        ASSERT_FALSE(times.isEmpty());
        const auto firstTime = std::min_element(times.begin(), times.end(), [](const auto &a, const auto &b) {
            return a.rect.top() < b.rect.top();
        });
        EXPECT_NEAR(dates[0].rect.center().y(), firstTime->rect.center().y(), 1e-6) << "in the page's first row";
    }
}

// ------------------------------------------------------------- on paper
// Through the run's print server (tests/testkit/cups-test-server): what the
// printer takes, as the PDF its queue wrote.

namespace {

class PaperPrint : public TextPrint
{
protected:
    void SetUp() override
    {
        TextPrint::SetUp();
        ASSERT_TRUE(PrintServer::running());
        ASSERT_TRUE(PrintServer::reset());
        ProgramPrinterTarget().setOpenPdf(false);
    }
    void TearDown() override
    {
        ProgramPrinterTarget().setOpenPdf(true);
        ProgramPrinterTarget().setPrinterName(QString());
        SetShopPrinter(PrinterUse::A4, QString());
        SetShopPrinter(PrinterUse::Roll, QString());
        TextPrint::TearDown();
    }

    // One receipt on the program's printer, titled "영수증"; endDoc()'s answer.
    bool printReceipt()
    {
        ProgramPrinterTarget().setDocumentName(u"영수증"_s);
        layReceipt(nullptr, 0, 0);
        return ProgramPrinterTarget().endDoc();
    }

    QStringList rptFiles() const
    {
        return QDir(folder->file(u"RPT"_s)).entryList({u"*.pdf"_s}, QDir::Files);
    }
};

} // namespace

TEST_F(PaperPrint, AReceiptGoesToTheDefaultPrinterAsItIsLaidOut)
{
    ASSERT_TRUE(printReceipt());
    EXPECT_EQ(ProgramPrinterTarget().lastOutcome(), PrinterTarget::Outcome::Printed);
    EXPECT_TRUE(msg.boxes().isEmpty()) << "paper needs no message";
    EXPECT_TRUE(ProgramPrinterTarget().outputFile().isEmpty());
    EXPECT_TRUE(rptFiles().isEmpty()) << "no PDF left behind once the printer took the job";

    const auto jobs = PrintServer::waitForPrinted(PrintServer::kA4, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].id, ProgramPrinterTarget().lastJob());
    EXPECT_EQ(jobs[0].title, u"영수증"_s);
    const QSizeF page = PrintServer::pdfPageSizeMm(jobs[0].pdf);
    EXPECT_NEAR(page.width(), 210, 1);
    EXPECT_NEAR(page.height(), 297, 1);
    const QString text = PrintServer::pdfText(jobs[0].pdf);
    for (const QString &expected : {u"영 수 증"_s, u"고객명 : 홍길동"_s, u"15,000"_s, u"(부가세 포함)"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
    EXPECT_TRUE(PrintServer::printed(PrintServer::kRoll).isEmpty());
}

TEST_F(PaperPrint, RollDocumentTakesTheRollPaperTheRollPrinterOffers)
{
    SetShopPrinter(PrinterUse::Roll, PrintServer::kRoll);
    ProgramPrinterTarget().setRollPaper(80, 120);
    ASSERT_TRUE(printReceipt());
    const auto jobs = PrintServer::waitForPrinted(PrintServer::kRoll, 1);
    ASSERT_EQ(jobs.size(), 1);
    const QSizeF page = PrintServer::pdfPageSizeMm(jobs[0].pdf);
    EXPECT_NEAR(page.width(), 80, 0.5);
    EXPECT_NEAR(page.height(), 297, 0.5) << "the shortest roll paper of the driver that holds the receipt";
    EXPECT_TRUE(PrintServer::pdfText(jobs[0].pdf).contains(u"고객명 : 홍길동"_s));
    EXPECT_TRUE(PrintServer::printed(PrintServer::kA4).isEmpty());
}

// Whether there is a printer is asked at each document: a PDF in place of
// paper leaves nothing behind for the next one.
TEST_F(PaperPrint, WhetherThereIsAPrinterIsDecidedAtEachDocument)
{
    ASSERT_TRUE(PrintServer::removeAll());
    msg.expect(u"MsgInfo"_s, u"인쇄할 프린터가 없어 PDF 파일로 저장했습니다."_s);
    EXPECT_TRUE(printReceipt());
    EXPECT_EQ(ProgramPrinterTarget().lastOutcome(), PrinterTarget::Outcome::NoPrinter);
    const QString pdf = ProgramPrinterTarget().outputFile();
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(msg.pending(), 0);

    // A printer installed and made the default afterwards takes the next one.
    ASSERT_TRUE(PrintServer::reset());
    msg.clear();
    EXPECT_TRUE(printReceipt());
    EXPECT_EQ(ProgramPrinterTarget().lastOutcome(), PrinterTarget::Outcome::Printed);
    EXPECT_TRUE(msg.boxes().isEmpty());
    EXPECT_TRUE(ProgramPrinterTarget().outputFile().isEmpty());
    EXPECT_EQ(PrintServer::waitForPrinted(PrintServer::kA4, 1).size(), 1);

    // And when it goes away again, the next document is a PDF again.
    ASSERT_TRUE(PrintServer::removeAll());
    msg.expect(u"MsgInfo"_s, u"인쇄할 프린터가 없어"_s);
    EXPECT_TRUE(printReceipt());
    EXPECT_NE(ProgramPrinterTarget().outputFile(), pdf);
    EXPECT_TRUE(QFileInfo::exists(ProgramPrinterTarget().outputFile()));
}

// A printer that cannot take the document: the user is told which printer
// and why, and the document stays as a PDF in RPT (named in the message).
TEST_F(PaperPrint, APrinterThatCannotTakeTheDocumentIsToldAndTheDocumentKept)
{
    struct Case {
        const char *name;
        QString chosen;                        // the shop's A4 printer; empty: the system's default
        QList<std::pair<QString, QStringList>> setup;
        QStringList told;
    };
    const QList<Case> cases = {
        {"refusing jobs", QString(),
         {{u"cupsreject"_s, {u"-r"_s, u"용지 걸림"_s, PrintServer::kA4}}},
         {u"프린터 \"Nuribit-A4\"이(가) 인쇄를 거부했습니다."_s, u"인쇄 작업을 받지 않는 상태"_s, u"용지 걸림"_s}},
        {"default deleted, another left", QString(),
         {{u"lpadmin"_s, {u"-x"_s, PrintServer::kA4}}},
         {u"기본 프린터가 정해져 있지 않아 PDF 파일로 저장했습니다."_s}},
        {"chosen printer gone", PrintServer::kRoll,
         {{u"lpadmin"_s, {u"-x"_s, PrintServer::kRoll}}},
         {u"프린터 \"Nuribit-Roll\"을(를) 찾을 수 없어 인쇄하지 못했습니다."_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PrintServer::reset());
        for (const auto &[program, arguments] : c.setup)
            ASSERT_TRUE(PrintServer::admin(program, arguments));
        SetShopPrinter(PrinterUse::A4, c.chosen);
        msg.clear();
        msg.expect(u"MsgWarn"_s, c.told.first());
        EXPECT_FALSE(printReceipt()) << "not printed";
        EXPECT_EQ(msg.pending(), 0);
        const QString pdf = ProgramPrinterTarget().outputFile();
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_TRUE(pdf.startsWith(folder->file(u"RPT/영수증_"_s))) << pdf.toStdString();
        ASSERT_EQ(msg.boxes().size(), 1);
        const QString told = msg.boxes()[0].text;
        for (const QString &part : c.told)
            EXPECT_TRUE(told.contains(part)) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QDir::toNativeSeparators(pdf))) << "the message names the kept file";
        EXPECT_TRUE(PrintServer::pdfText(pdf).contains(u"고객명 : 홍길동"_s)) << "the whole document is kept";
        EXPECT_TRUE(PrintServer::printed(PrintServer::kA4).isEmpty());
        EXPECT_TRUE(PrintServer::printed(PrintServer::kRoll).isEmpty());
    }
}

TEST_F(PaperPrint, AStoppedPrinterKeepsTheJobAndTheUserIsToldItWaitsThere)
{
    ASSERT_TRUE(PrintServer::admin(u"cupsdisable"_s, {u"-r"_s, u"토너 교체 중"_s, PrintServer::kA4}));
    msg.expect(u"MsgInfo"_s, u"프린터 \"Nuribit-A4\"이(가) 멈춰 있어 인쇄 작업이 그 프린터에서 기다리고 있습니다."_s);
    EXPECT_TRUE(printReceipt());
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(ProgramPrinterTarget().lastOutcome(), PrinterTarget::Outcome::Waiting);
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(msg.boxes()[0].text.contains(u"토너 교체 중"_s)) << msg.boxes()[0].text.toStdString();
    EXPECT_EQ(PrintServer::waitingJobs(PrintServer::kA4), 1);
    EXPECT_TRUE(PrintServer::printed(PrintServer::kA4).isEmpty());

    // Started again, the printer prints the job it held.
    ASSERT_TRUE(PrintServer::admin(u"cupsenable"_s, {PrintServer::kA4}));
    const auto jobs = PrintServer::waitForPrinted(PrintServer::kA4, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].id, ProgramPrinterTarget().lastJob());
}

// Each reason in the program's words: a print service that is not running
// is told as such (with how to start it), never as a printer deleted; a
// stopped printer's state is said in Korean, the service's own text only
// added on a line of its own; no parenthesis runs across a line.
TEST_F(PaperPrint, TheReasonIsToldInTheProgramsWords)
{
    const auto parenthesesClosedOnEachLine = [](const QString &text) {
        for (const QString &line : text.split(u"\r\n"_s)) {
            if (line.count(u'(') != line.count(u')'))
                return false;
        }
        return true;
    };
    const QString start = u"sudo systemctl start cups"_s;
    {
        PrintServer::StoppedScheduler stopped;
        ASSERT_TRUE(stopped.stopped());
        // The shop's printer chosen: it is there, only the service is not.
        SetShopPrinter(PrinterUse::A4, PrintServer::kA4);
        msg.expect(u"MsgWarn"_s, u"인쇄 서비스(CUPS)가 실행되고 있지 않아 프린터 \"Nuribit-A4\"에 인쇄하지 못했습니다."_s);
        EXPECT_FALSE(printReceipt());
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_EQ(ProgramPrinterTarget().lastOutcome(), PrinterTarget::Outcome::Refused);
        ASSERT_EQ(msg.boxes().size(), 1);
        QString told = msg.boxes()[0].text;
        EXPECT_TRUE(told.contains(start)) << told.toStdString();
        EXPECT_FALSE(told.contains(u"삭제"_s)) << told.toStdString();
        EXPECT_TRUE(parenthesesClosedOnEachLine(told)) << told.toStdString();
        const QString pdf = ProgramPrinterTarget().outputFile();
        EXPECT_TRUE(told.endsWith(QDir::toNativeSeparators(pdf))) << "the message names the kept file";
        EXPECT_TRUE(PrintServer::pdfText(pdf).contains(u"고객명 : 홍길동"_s));

        // None chosen: the system's default cannot be asked either.
        SetShopPrinter(PrinterUse::A4, QString());
        msg.clear();
        msg.expect(u"MsgInfo"_s, u"인쇄 서비스(CUPS)가 실행되고 있지 않아"_s);
        printReceipt();
        EXPECT_EQ(msg.pending(), 0);
        ASSERT_EQ(msg.boxes().size(), 1);
        told = msg.boxes()[0].text;
        EXPECT_TRUE(told.contains(start)) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QDir::toNativeSeparators(ProgramPrinterTarget().outputFile())));
    }
    // Started again, the chosen printer prints.
    SetShopPrinter(PrinterUse::A4, PrintServer::kA4);
    msg.clear();
    EXPECT_TRUE(printReceipt());
    EXPECT_TRUE(msg.boxes().isEmpty());
    EXPECT_EQ(PrintServer::waitForPrinted(PrintServer::kA4, 1).size(), 1);

    // A stopped printer with the service's own word on it ("Paused").
    ASSERT_TRUE(PrintServer::admin(u"cupsdisable"_s, {PrintServer::kA4}));
    msg.clear();
    msg.expect(u"MsgInfo"_s, u"이(가) 멈춰 있어 인쇄 작업이 그 프린터에서 기다리고 있습니다."_s);
    EXPECT_TRUE(printReceipt());
    ASSERT_EQ(msg.boxes().size(), 1);
    QString told = msg.boxes()[0].text;
    const QStringList lines = told.split(u"\r\n"_s);
    EXPECT_TRUE(lines.contains(u"상태: 멈춤"_s)) << told.toStdString();
    EXPECT_TRUE(lines.contains(u"인쇄 서비스(CUPS)의 설명: Paused"_s)) << told.toStdString();
    EXPECT_FALSE(told.contains(u"사유: Paused"_s)) << told.toStdString();
    EXPECT_TRUE(parenthesesClosedOnEachLine(told)) << told.toStdString();

    // A printer refusing jobs, with the service's words on why.
    ASSERT_TRUE(PrintServer::reset());
    ASSERT_TRUE(PrintServer::admin(u"cupsreject"_s, {u"-r"_s, u"Out of paper (tray 2)"_s, PrintServer::kA4}));
    msg.clear();
    msg.expect(u"MsgWarn"_s, u"프린터 \"Nuribit-A4\"이(가) 인쇄를 거부했습니다."_s);
    EXPECT_FALSE(printReceipt());
    ASSERT_EQ(msg.boxes().size(), 1);
    told = msg.boxes()[0].text;
    EXPECT_TRUE(told.split(u"\r\n"_s).contains(u"사유: 프린터가 인쇄 작업을 받지 않는 상태입니다."_s)) << told.toStdString();
    EXPECT_TRUE(told.split(u"\r\n"_s).contains(u"인쇄 서비스(CUPS)의 설명: Out of paper (tray 2)"_s)) << told.toStdString();
    EXPECT_TRUE(parenthesesClosedOnEachLine(told)) << told.toStdString();
}

// A device name given at the start of a printed layout sends the program's
// documents to that printer, in place of the shop's or the system's
// default; a name no printer has changes nothing; a preview leaves the
// printer alone.
TEST_F(PaperPrint, ADeviceNameSendsTheDocumentsToThatPrinter)
{
    ProgramPrinter().setCopyCount(1);
    {
        PrintPreview preview;
        PrtStart(&preview, PrintServer::kRoll, 0, 0, 3);
        EXPECT_EQ(PrtTarget(), &preview);
    }
    EXPECT_TRUE(ProgramPrinterTarget().printerName().isEmpty()) << "a preview leaves the printer alone";
    EXPECT_EQ(ProgramPrinter().copyCount(), 1);

    ProgramPrinterTarget().setDocumentName(u"영수증"_s);
    PrtStart(nullptr, PrintServer::kRoll, 0, 0, 2);
    EXPECT_EQ(PrtTarget(), &ProgramPrinterTarget());
    EXPECT_EQ(ProgramPrinter().copyCount(), 2);
    PrtText(1, 1, u"첫째 장"_s, 9, false);
    ASSERT_TRUE(ProgramPrinterTarget().endDoc());
    auto jobs = PrintServer::waitForPrinted(PrintServer::kRoll, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(PrintServer::pdfText(jobs[0].pdf).contains(u"첫째 장"_s));

    // No printer has that name (names are exact): the next one goes where
    // the last went.
    PrtStart(nullptr, u"nuribit-roll"_s, 0, 0, 1);
    EXPECT_EQ(ProgramPrinter().copyCount(), 1);
    EXPECT_FALSE(SelectPrinter(u"Nuribit-Roll 2"_s));
    PrtText(1, 1, u"둘째 장"_s, 9, false);
    ASSERT_TRUE(ProgramPrinterTarget().endDoc());
    jobs = PrintServer::waitForPrinted(PrintServer::kRoll, 2);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_TRUE(PrintServer::pdfText(jobs[1].pdf).contains(u"둘째 장"_s));
    EXPECT_TRUE(PrintServer::printed(PrintServer::kA4).isEmpty()) << "not the system's default";
}
