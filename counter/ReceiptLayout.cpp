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
#include <limits>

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

// A text's width in columns of the text print, as the receipt's target sets
// it (the printer's metrics on paper, the preview's on screen).
double columnsOf(const QString &text, qint16 size, bool bold)
{
    return PrtTextColumns(text, size, bold);
}

// The least room between two figures: a blank and a half of their size, so
// that two figures never read as one (the blank beside a comma inside a
// figure is narrower).
double apart(qint16 size, bool bold)
{
    return 1.5 * columnsOf(u" "_s, size, bold);
}

// The least room between a figure and its label, name or heading, and
// between two headings: half a column, as the layouts have always had.
constexpr double kTextGap = 0.5;

// A figure of a layout's field: right-aligned to the field's bytes, as the
// layouts have always set it; a longer figure whole, never cut.
QString wholeFigure(const QString &figure, int bytes)
{
    return pad(figure, std::max(bytes, LenByAnsi(figure)));
}

// A figure field as the layout gives it: its column and its width in bytes
// (in the layout's size), and the heading above it.
struct FigureField {
    double col;
    int bytes;
};

// The lines of a receipt from row `row` on, the figures in their columns on
// each line's first row, a name wider than the room before the quantity
// going on in rows of its own below; returns the row after the last.
struct LineColumns {
    double name;
    FigureField quantity, price, total;
    double textEnd;   // where the texts of the layout end
};

// Where a receipt's figures stand, measured on its widest figures. Each
// figure ends where its field ends, unless the figure to its right reaches
// into it; then the field moves left as far as that figure needs. Figures
// of ordinary size keep the fields as they stand. When the figures leave
// too little room for the names, every line's figures go on a row of their
// own under its name, and when even a row of their own is too narrow, the
// figures are set smaller until they fit it. No figure is ever cut.
struct FigurePlaces {
    static constexpr int kFields = 3;   // quantity, price, total
    double end[kFields] = {};
    double shift[kFields] = {};         // how far each field moved left (<= 0)
    double nameEnd = 0;                 // a name stays left of it
    bool figuresBelow = false;
    qint16 size = kLineSize;

    static constexpr qint16 kLineSize = 10;
};

QString lineFigure(const ReceiptLine &line, int field)
{
    return field == 0 ? line.quantity : field == 1 ? line.price : line.total;
}

FigurePlaces placeFigures(const QList<ReceiptLine> &lines, const LineColumns &at)
{
    const FigureField fields[FigurePlaces::kFields] = {at.quantity, at.price, at.total};
    const qint16 lineSize = FigurePlaces::kLineSize;
    double fieldEnd[FigurePlaces::kFields];
    for (int f = 0; f < FigurePlaces::kFields; ++f)
        fieldEnd[f] = fields[f].col + columnsOf(QString(fields[f].bytes, u' '), lineSize, false);

    FigurePlaces places;
    // Lays the fields out from the right in the given size; returns where
    // the leftmost figure begins. A field moves left as far as the field on
    // its right moved, and further when its own figures need it: the fields
    // keep the distances they were set at, so that the ordinary lines beside
    // a big one keep their ordinary spacing.
    const auto chain = [&](qint16 size) {
        double left = std::numeric_limits<double>::max();
        double moved = 0;
        for (int f = FigurePlaces::kFields - 1; f >= 0; --f) {
            double widest = 0;
            for (const ReceiptLine &line : lines)
                widest = std::max(widest, columnsOf(lineFigure(line, f), size, false));
            places.end[f] = std::min(fieldEnd[f] + moved, left - apart(size, false));
            places.shift[f] = places.end[f] - fieldEnd[f];
            moved = places.shift[f];
            left = std::min(left, places.end[f] - widest);
        }
        return left;
    };

    // Beside the names, as long as four syllables fit before the figures.
    const double leastNameRoom = columnsOf(u"가나다라"_s, lineSize, false);
    const double left = chain(lineSize);
    places.nameEnd = std::min(at.quantity.col, left - kTextGap);
    if (places.nameEnd - at.name >= leastNameRoom)
        return places;

    places.figuresBelow = true;
    places.nameEnd = at.textEnd;
    for (places.size = lineSize; places.size > 1; --places.size) {
        if (chain(places.size) >= at.name)
            break;
    }
    if (places.size == 1)
        chain(places.size);
    return places;
}

// How many rows a line takes: its name's, and one more for its figures when
// they stand under the name.
int lineRows(const ReceiptLine &line, const LineColumns &at, const FigurePlaces &places)
{
    const qsizetype nameRows = PrtFitRows(QString(), line.productName, at.name, places.nameEnd, 10, false).size();
    return int(nameRows) + (places.figuresBelow ? 1 : 0);
}

int addLine(Sheet &sheet, const ReceiptLine &line, int row, const LineColumns &at, const FigurePlaces &places)
{
    const int used = sheet.text(row, at.name, QString(), line.productName, 10, false, places.nameEnd);
    const int figureRow = places.figuresBelow ? row + used : row;
    const FigureField fields[FigurePlaces::kFields] = {at.quantity, at.price, at.total};
    for (int f = 0; f < FigurePlaces::kFields; ++f) {
        const QString figure = lineFigure(line, f);
        const QString text = wholeFigure(figure, fields[f].bytes);
        // A figure that fills no more than its field in the line's size
        // stands at the field's column, as the field has always been set.
        const bool fieldAsSet = places.size == FigurePlaces::kLineSize && LenByAnsi(figure) <= fields[f].bytes;
        const double col = fieldAsSet ? fields[f].col + places.shift[f]
                                      : places.end[f] - columnsOf(text, places.size, false);
        sheet.text(figureRow, col, text, places.size, false);
    }
    return places.figuresBelow ? figureRow + 1 : row + used;
}

int addLines(Sheet &sheet, const ReceiptLines &lines, int row, const LineColumns &at, const FigurePlaces &places)
{
    for (const ReceiptLine &line : lines.lines)
        row = addLine(sheet, line, row, at, places);
    return row;
}

// The lines' headings in 12 points bold: the name's at its column, each
// figure's moved with its field; a heading that would reach the one before
// moves right of it, and one that would then run past the texts' end moves
// the ones before it left. When the figures go on a row of their own under
// each name, their headings do too, under the name's: each ends where its
// figures end, so that it stands over them. Returns the row after the
// headings.
int addHeadings(Sheet &sheet, int row, const QString (&texts)[4], const double (&cols)[4],
                const FigurePlaces &places, const LineColumns &at)
{
    constexpr qint16 kSize = 12;
    double col[4];
    double width[4];
    for (int i = 0; i < 4; ++i) {
        width[i] = columnsOf(texts[i], kSize, true);
        col[i] = i == 0 ? cols[0]
            : places.figuresBelow ? places.end[i - 1] - width[i]
                                  : cols[i] + places.shift[i - 1];
    }
    // The figures' headings, after the name's on its row, or from the
    // names' column on a row of their own.
    const int first = places.figuresBelow ? 1 : 0;
    if (places.figuresBelow)
        col[1] = std::max(col[1], at.name);
    for (int i = first + 1; i < 4; ++i)
        col[i] = std::max(col[i], col[i - 1] + width[i - 1] + kTextGap);
    col[3] = std::min(col[3], at.textEnd - width[3]);
    for (int i = 2; i >= first; --i)
        col[i] = std::min(col[i], col[i + 1] - kTextGap - width[i]);
    for (int i = 0; i < 4; ++i)
        sheet.text(row + (i > 0 && places.figuresBelow ? 1 : 0), col[i], texts[i], kSize, true);
    return row + (places.figuresBelow ? 2 : 1);
}

// The total's row in 12 points bold: the label, then the amount in its
// field; a total that reaches into the label moves the label left, down to
// leftCol, and one still too wide for the row is set smaller.
void addTotal(Sheet &sheet, int row, double labelCol, const QString &label, FigureField field, Money total,
              double leftCol)
{
    const QString text = wholeFigure(FormatWholeAmount(total), field.bytes);
    const QString figure = text.trimmed();
    qint16 size = 12;
    const double end = field.col + columnsOf(QString(field.bytes, u' '), size, true);
    for (; size > 1; --size) {
        if (end - columnsOf(figure, size, true) - kTextGap - columnsOf(label, size, true) >= leftCol)
            break;
    }
    const double at = size == 12 && LenByAnsi(figure) <= field.bytes ? field.col : end - columnsOf(text, size, true);
    const double labelAt = std::min(labelCol, end - columnsOf(figure, size, true) - kTextGap
                                                  - columnsOf(label, size, true));
    sheet.text(row, labelAt, label, size, true);
    sheet.text(row, at, text, size, true);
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
    // The target first: the layout is measured as it sets the texts.
    PrtStart(target, QString(), 0, 0, 1);
    const int pageRows = A4ReceiptPageRows();
    const LineColumns at{20, {60, 9}, {71, 13}, {86, 14}, 110};
    const FigurePlaces places = placeFigures(receipt.lines.lines, at);
    // The lines' headings and their rule; returns the row of the first line.
    const auto headings = [&places, &at](Sheet &sheet, int row) {
        const int ruleRow =
            addHeadings(sheet, row, {u"품     목"_s, u"수량"_s, u"단 가"_s, u"금 액"_s}, {23, 65, 79, 95}, places, at);
        sheet.rule(ruleRow, 10, 110, 4);
        return ruleRow + 1;
    };
    // From the rule under the last line down to the thanks.
    const int closingRows = receipt.skipClient ? 10 : 13;
    // The first line on the first page, and on each further page (under
    // the headings again).
    const int headingRows = places.figuresBelow ? 2 : 1;
    const int kFirstLine = 6 + headingRows;
    const int kFirstLineAfter = 3 + headingRows;

    Sheet sheet;
    sheet.text(2, 53, u"영 수 증"_s, 14, true);
    sheet.rule(3, 50, 68, 1);
    int r = headings(sheet, 5);

    int lineRowsAll = 0;
    for (const ReceiptLine &line : receipt.lines.lines)
        lineRowsAll += lineRows(line, at, places);
    const bool onePage = kFirstLine + lineRowsAll + closingRows <= pageRows;
    // On a receipt of several pages the foot of each page holds its number
    // (row pageRows - 2) with a blank row above it.
    const int lastRow = onePage ? pageRows - 1 : pageRows - 4;
    for (qsizetype i = 0; i < receipt.lines.lines.size(); ++i) {
        const ReceiptLine &line = receipt.lines.lines[i];
        const bool last = i + 1 == receipt.lines.lines.size();
        // A line and the rule under it, the last line with the total and
        // the closing lines, stay on one page.
        const int need = lineRows(line, at, places) + (last ? closingRows : 1);
        const int first = sheet.pages() == 1 ? kFirstLine : kFirstLineAfter;
        if (r + need - 1 > lastRow && r > first) {
            sheet.rule(r, 10, 110, 1);
            sheet.newPage();
            r = headings(sheet, 2);
        }
        r = addLine(sheet, line, r, at, places);
    }

    sheet.rule(r, 10, 110, 1);
    addTotal(sheet, r + 1, 76, u"합 계:"_s, {84, 12}, receipt.lines.total, 10);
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
    // The target first: the layout is measured as it sets the texts.
    PrtStart(target, QString(), 0, 0, 1);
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

    const LineColumns at{2, {19, 4}, {24, 7}, {29, 10}, kRollTextEnd};
    const FigurePlaces places = placeFigures(receipt.lines.lines, at);
    const int ruleRow = addHeadings(sheet, h, {u"품목"_s, u"수량"_s, u"단가"_s, u"금액"_s}, {5, 19, 26, 34}, places, at);
    sheet.rule(ruleRow, 2, 40, 4);

    const int r = addLines(sheet, receipt.lines, ruleRow + 1, at, places);
    sheet.rule(r, 2, 40, 1);
    addTotal(sheet, r + 1, 20, u"합계:"_s, {23, 12}, receipt.lines.total, 2);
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

    if (auto *printer = dynamic_cast<PrinterTarget *>(PrtTarget())) {
        // The paper is the roll, as long as the receipt: down to the last
        // row of the preview's frame, the paper feed included.
        printer->setRollPaper(kRollWidthMm, lastRow * PrintTarget::kMmPerInch / TextPrintGrid::kLinesPerInch,
                              1 / TextPrintGrid::kLinesPerInch);
    }
    sheet.draw([lastRow](int) { frame(lastRow, 42); });
    endDocument();
}
