#include "counter/ReceiptLayout.h"

#include "counter/SalesTotals.h"
#include "platform/PrinterTarget.h"
#include "platform/TextPrintGrid.h"
#include "records/modString.h"
#include "screenkit/modTextPrint.h"

#include <QPageSize>
#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 kBlack = 0;
constexpr double kRollWidthMm = 80;
constexpr qint32 kFrameGrey = 0xB4B4B4;   // RGB(180, 180, 180)

// The roll's texts end where its rules end (the middle of column 40), well
// inside the paper's printable width.
constexpr double kRollTextEnd = 40.5;

QString pad(const QString &text, int bytes)
{
    return LPad(text, bytes, u" "_s);
}

QString joined(const QString &first, const QString &second)
{
    return first + u' ' + second;
}

// A layout written down before it is drawn, so that its length is known
// before the first text reaches the page (the roll's paper is cut to it, the
// A4 receipt breaks its pages by it). A text too wide for its room goes on
// over the rows below, and every row after it moves down by as many.
class Sheet
{
public:
    // Adds label + value at (row, col), in rows that end before endCol;
    // returns how many rows it took.
    int text(int row, double col, const QString &label, const QString &value, qint16 size, bool bold,
             double endCol)
    {
        const QStringList rows = PrtFitRows(label, value, col, endCol, size, bold);
        for (int i = 0; i < rows.size(); ++i)
            m_items.append({Item::Text, m_page, double(row + i), col, 0, 0, rows[i], size, bold});
        return int(rows.size());
    }
    // A text as it stands (it fits its place).
    void text(int row, double col, const QString &text, qint16 size, bool bold)
    {
        m_items.append({Item::Text, m_page, double(row), col, 0, 0, text, size, bold});
    }
    void rule(int row, double col1, double col2, qint16 width)
    {
        m_items.append({Item::Rule, m_page, double(row), col1, double(row), col2, QString(), width, false});
    }
    void fontSize(qint16 size) { m_items.append({Item::FontSize, m_page, 0, 0, 0, 0, QString(), size, false}); }

    // What is added from now on goes on the next page.
    void newPage() { ++m_page; }
    int pages() const { return m_page; }
    // Adds a text to a page already written.
    void textOn(int page, int row, double col, const QString &text, qint16 size, bool bold)
    {
        m_items.append({Item::Text, page, double(row), col, 0, 0, text, size, bold});
    }

    // Draws page after page on the layout's target; pageDone runs after
    // each page's own items.
    void draw(const std::function<void(int page)> &pageDone = {}) const
    {
        for (int page = 1; page <= m_page; ++page) {
            if (page > 1) {
                if (PrintTarget *target = PrtTarget())
                    target->newPage();
            }
            for (const Item &item : m_items) {
                if (item.page == page)
                    drawItem(item);
            }
            if (pageDone)
                pageDone(page);
        }
    }

private:
    struct Item {
        enum Kind { Text, Rule, FontSize } kind;
        int page;
        double row, col, row2, col2;
        QString text;
        qint16 size;   // a text's points, a rule's width
        bool bold;
    };

    static void drawItem(const Item &item)
    {
        switch (item.kind) {
        case Item::Text:
            PrtText(item.row, item.col, item.text, item.size, item.bold);
            break;
        case Item::Rule:
            PrtLine(item.row, item.col, item.row2, item.col2, item.size, kBlack, false);
            break;
        case Item::FontSize:
            PrtFontSize(item.size);
            break;
        }
    }

    QList<Item> m_items;
    int m_page = 1;
};

// A preview's page gets its grey frame, down to lastRow.
constexpr qint16 kFrameWidth = 2;
void frame(double lastRow, double lastCol)
{
    PrintTarget *target = PrtTarget();
    if (target && !target->isPrinter())
        PrtLine(0, 0, lastRow, lastCol, kFrameWidth, kFrameGrey, true);
}

// The printer sends its pages.
void endDocument()
{
    if (auto *printer = dynamic_cast<PrinterTarget *>(PrtTarget()))
        printer->endDoc();
}

// The lines of a receipt from row `row` on, the figures in their columns on
// each line's first row, a name wider than the room before the quantity
// going on in rows of its own below; returns the row after the last.
struct LineColumns {
    double name, quantity, price, total;
    int quantityBytes, priceBytes, totalBytes;
};

// How many rows a line takes: its name's.
int lineRows(const ReceiptLine &line, const LineColumns &at)
{
    return int(PrtFitRows(QString(), line.productName, at.name, at.quantity, 10, false).size());
}

int addLine(Sheet &sheet, const ReceiptLine &line, int row, const LineColumns &at)
{
    const int used = sheet.text(row, at.name, QString(), line.productName, 10, false, at.quantity);
    sheet.text(row, at.quantity, pad(line.quantity, at.quantityBytes), 10, false);
    sheet.text(row, at.price, pad(line.price, at.priceBytes), 10, false);
    sheet.text(row, at.total, pad(line.total, at.totalBytes), 10, false);
    return row + used;
}

int addLines(Sheet &sheet, const ReceiptLines &lines, int row, const LineColumns &at)
{
    for (const ReceiptLine &line : lines.lines)
        row = addLine(sheet, line, row, at);
    return row;
}

} // namespace

QPageLayout A4ReceiptPage()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

int A4ReceiptPageRows()
{
    return int(std::floor(A4ReceiptPage().paintRect(QPageLayout::Inch).height() * TextPrintGrid::kLinesPerInch
                          + 1e-9));
}

void DrawReceiptA4(const ReceiptContent &receipt, PrintTarget *target)
{
    const int pageRows = A4ReceiptPageRows();
    const LineColumns at{20, 60, 71, 86, 9, 13, 14};
    // The lines' headings and their rule; returns the row of the first line.
    const auto headings = [](Sheet &sheet, int row) {
        sheet.text(row, 23, u"품     목"_s, 12, true);
        sheet.text(row, 65, u"수량"_s, 12, true);
        sheet.text(row, 79, u"단 가"_s, 12, true);
        sheet.text(row, 95, u"금 액"_s, 12, true);
        sheet.rule(row + 1, 10, 110, 4);
        return row + 2;
    };
    // From the rule under the last line down to the thanks.
    const int closingRows = receipt.skipClient ? 10 : 13;
    // The first line on the first page, and on each further page (under
    // the headings again).
    constexpr int kFirstLine = 7;
    constexpr int kFirstLineAfter = 4;

    Sheet sheet;
    sheet.text(2, 53, u"영 수 증"_s, 14, true);
    sheet.rule(3, 50, 68, 1);
    int r = headings(sheet, 5);

    int lineRowsAll = 0;
    for (const ReceiptLine &line : receipt.lines.lines)
        lineRowsAll += lineRows(line, at);
    const bool onePage = kFirstLine + lineRowsAll + closingRows <= pageRows;
    // On a receipt of several pages the foot of each page holds its number
    // (row pageRows - 2) with a blank row above it.
    const int lastRow = onePage ? pageRows - 1 : pageRows - 4;
    for (qsizetype i = 0; i < receipt.lines.lines.size(); ++i) {
        const ReceiptLine &line = receipt.lines.lines[i];
        const bool last = i + 1 == receipt.lines.lines.size();
        // A line and the rule under it, the last line with the total and
        // the closing lines, stay on one page.
        const int need = lineRows(line, at) + (last ? closingRows : 1);
        const int first = sheet.pages() == 1 ? kFirstLine : kFirstLineAfter;
        if (r + need - 1 > lastRow && r > first) {
            sheet.rule(r, 10, 110, 1);
            sheet.newPage();
            r = headings(sheet, 2);
        }
        r = addLine(sheet, line, r, at);
    }

    sheet.rule(r, 10, 110, 1);
    sheet.text(r + 1, 76, u"합 계:"_s, 12, true);
    sheet.text(r + 1, 84, pad(FormatWholeAmount(receipt.lines.total), 12), 12, true);
    sheet.rule(r + 2, 10, 110, 4);
    sheet.fontSize(10);

    int t = r + 2;
    if (!receipt.skipClient) {
        const ReceiptClient &c = receipt.client;
        sheet.text(r + 3, 15, u"*고 객 명: "_s + c.name, 10, false);
        sheet.text(r + 3, 75, u"*전화번호: "_s + c.tel, 10, false);
        sheet.text(r + 4, 15, u"*고객주소: "_s + joined(c.address, c.addressDetail), 10, false);
        sheet.rule(r + 5, 10, 110, 1);
        t = r + 5;
    }

    const ReceiptShop &s = receipt.shop;
    sheet.text(t + 1, 15, u"*등록번호: "_s + s.businessNo, 10, false);
    sheet.text(t + 2, 15, u"*상    호: "_s + s.name, 10, false);
    sheet.text(t + 2, 75, u"*대 표 자: "_s + s.owner, 10, false);
    sheet.text(t + 3, 15, u"*업    태: "_s + s.businessType, 10, false);
    sheet.text(t + 3, 75, u"*종    목: "_s + s.businessItem, 10, false);
    sheet.text(t + 4, 15, u"*주    소: "_s + joined(s.address, s.addressDetail), 10, false);
    sheet.text(t + 5, 15, u"*전화번호: "_s + s.tel, 10, false);
    sheet.rule(t + 6, 10, 110, 1);

    sheet.text(t + 7, 15, u"*이용해 주셔서 감사합니다."_s, 10, false);
    sheet.text(t + 7, 75, u"*발행일시: "_s + receipt.issued, 10, false);

    const int pages = sheet.pages();
    if (pages > 1) {
        for (int page = 1; page <= pages; ++page) {
            const QString number = QString::number(page) + u" / "_s + QString::number(pages);
            sheet.textOn(page, pageRows - 2, 60 - number.size() / 2.0, number, 10, false);
        }
    }

    PrtStart(target, QString(), 0, 0, 1);
    if (auto *printer = dynamic_cast<PrinterTarget *>(PrtTarget()))
        printer->setDocumentPage(A4ReceiptPage());
    // A preview's page is framed down to the end of its receipt, a page of
    // several down to the page's end. The frame runs below every row the
    // page prints (the page's last row too, which paper holds whole), its
    // line still inside the printable area.
    const double pageEnd = (A4ReceiptPage().paintRect(QPageLayout::Inch).height()
                            - kFrameWidth / PrintTarget::kPixelsPerInch)
                               * TextPrintGrid::kLinesPerInch
                           - 0.5 - 1e-9;
    sheet.draw([&](int) { frame(pages > 1 ? pageEnd : std::min(t + 10.0, pageEnd), 120); });
    endDocument();
}

void DrawReceiptRoll(const ReceiptContent &receipt, PrintTarget *target)
{
    // Every text of the roll stays inside the paper: what does not fit its
    // row goes on in the rows below.
    const auto block = [](Sheet &sheet, int row, const QString &label, const QString &value, qint16 size,
                          bool bold) { return sheet.text(row, 2, label, value, size, bold, kRollTextEnd); };

    Sheet sheet;
    sheet.text(2, 16, u"영 수 증"_s, 14, true);
    sheet.rule(3, 14, 30, 1);
    sheet.fontSize(11);

    int h = 5;
    if (!receipt.skipClient) {
        const ReceiptClient &c = receipt.client;
        int row = 5;
        row += block(sheet, row, u"*고 객 명: "_s, c.name, 11, true);
        row += block(sheet, row, u"*전화번호: "_s, c.tel, 11, true);
        row += block(sheet, row, u"*고객주소: "_s, QString(), 11, true);
        row += block(sheet, row, u" "_s, c.address, 11, true);
        row += block(sheet, row, u" "_s, c.addressDetail, 11, true);
        sheet.rule(row, 2, 40, 1);
        h = row + 1;
    }

    sheet.text(h, 5, u"품목"_s, 12, true);
    sheet.text(h, 19, u"수량"_s, 12, true);
    sheet.text(h, 26, u"단가"_s, 12, true);
    sheet.text(h, 34, u"금액"_s, 12, true);
    sheet.rule(h + 1, 2, 40, 4);

    const int r = addLines(sheet, receipt.lines, h + 2, {2, 19, 24, 29, 4, 7, 10});
    sheet.rule(r, 2, 40, 1);
    sheet.text(r + 1, 20, u"합계:"_s, 12, true);
    sheet.text(r + 1, 23, pad(FormatWholeAmount(receipt.lines.total), 12), 12, true);
    sheet.rule(r + 2, 2, 40, 4);
    sheet.fontSize(10);

    const ReceiptShop &s = receipt.shop;
    int row = r + 3;
    row += block(sheet, row, u"*등록번호: "_s, s.businessNo, 10, false);
    row += block(sheet, row, u"*상    호: "_s, s.name, 10, false);
    row += block(sheet, row, u"*대 표 자: "_s, s.owner, 10, false);
    row += block(sheet, row, u"*업    태: "_s, s.businessType, 10, false);
    row += block(sheet, row, u"*종    목: "_s, s.businessItem, 10, false);
    row += block(sheet, row, u"*주    소: "_s, s.address, 10, false);
    // The detail under the address text, every label being 11 bytes wide.
    row += block(sheet, row, QString(11, u' '), s.addressDetail, 10, false);
    row += block(sheet, row, u"*전화번호: "_s, s.tel, 10, false);
    sheet.rule(row, 2, 40, 1);

    sheet.text(row + 1, 2, u"*이용해 주셔서 감사합니다."_s, 10, false);
    block(sheet, row + 2, u"*발행일시: "_s, receipt.issued, 10, false);
    // Paper feed.
    sheet.text(row + 3, 2, QString(), 10, false);
    sheet.text(row + 4, 2, QString(), 10, false);
    const int lastRow = row + 5;

    PrtStart(target, QString(), 0, 0, 1);
    if (auto *printer = dynamic_cast<PrinterTarget *>(PrtTarget())) {
        // The paper is the roll, as long as the receipt: down to the last
        // row of the preview's frame, the paper feed included.
        printer->setRollPaper(kRollWidthMm, lastRow * PrintTarget::kMmPerInch / TextPrintGrid::kLinesPerInch,
                              1 / TextPrintGrid::kLinesPerInch);
    }
    sheet.draw([lastRow](int) { frame(lastRow, 42); });
    endDocument();
}
