// The customer receipt: which grid rows it prints (without a window), both
// layouts text by text on the recording target, and the preview window
// opened from the main window with its stored choices, F5, F8 and the PDF
// that stands in for paper.

#include "tests/counter/CounterFixture.h"

#include "counter/FrmPreviewRcv.h"
#include "counter/ReceiptLayout.h"
#include "platform/PrintPreview.h"
#include "platform/PrintRecorder.h"
#include "platform/ProgramPrinter.h"
#include "platform/ShopPrinters.h"
#include "records/modOption.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/MsgResponder.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tests/testkit/PrintServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QtTest/QTest>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A grid as rows of texts: {sale code, customer code, name, qty, price, total}.
struct FakeRow {
    QString saleCode, clientCode, name, quantity, price, total;
};

struct FakeGrid {
    QList<FakeRow> rows;   // the last one is the entry row

    QString raw(int col, int row) const
    {
        const FakeRow &r = rows.at(row - 1);
        switch (col) {
        case SalesCol::SaleCode: return r.saleCode;
        case SalesCol::ClientCode: return r.clientCode;
        case SalesCol::ProductName: return r.name;
        case SalesCol::Quantity: return r.quantity;
        case SalesCol::Price: return r.price;
        case SalesCol::Total: return QString(r.total).remove(u',');
        default: return QString();
        }
    }
    QString shown(int col, int row) const
    {
        return col == SalesCol::Total ? rows.at(row - 1).total : raw(col, row);
    }
    GridText rawFn() const { return [this](int c, int r) { return raw(c, r); }; }
    GridText shownFn() const { return [this](int c, int r) { return shown(c, r); }; }
};

const FakeRow kSub{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s};
const FakeRow kEntry = kSub;
FakeRow saleRow(int code, int client, const QString &total = u"1,000"_s)
{
    return {QString::number(code), QString::number(client), u"P%1"_s.arg(code), u"1"_s, total, total};
}

} // namespace

TEST(ReceiptLineChoice, StartRowForEachCursorPlace)
{
    const struct {
        const char *what;
        QList<FakeRow> rows;
        int activeRow;
        ReceiptStart::Status status;
        int firstRow;
        bool fromEntry;
    } cases[] = {
        {"only the entry row", {kEntry}, 1, ReceiptStart::NothingToPrint, 0, false},
        {"entry row under two lines of A and a subtotal", {saleRow(1, 5), saleRow(2, 5), kSub, kEntry}, 4,
         ReceiptStart::Ok, 1, true},
        {"entry row under B then A A: A's run only", {saleRow(1, 7), saleRow(2, 5), saleRow(3, 5), kEntry}, 4,
         ReceiptStart::Ok, 2, true},
        {"entry row under subtotals only", {kSub, kSub, kEntry}, 3, ReceiptStart::NothingToPrint, 0, false},
        {"cursor on a subtotal row", {saleRow(1, 5), saleRow(2, 5), kSub, kEntry}, 3, ReceiptStart::NotALine, 0,
         false},
        {"cursor on the second line of an order", {saleRow(1, 5), saleRow(2, 5), saleRow(3, 5), kEntry}, 2,
         ReceiptStart::Ok, 2, false},
        {"codes compared as numbers", {saleRow(1, 7), {u"2"_s, u"05"_s, u"x"_s, u"1"_s, u"1"_s, u"1"_s},
                                       saleRow(3, 5), kEntry}, 4, ReceiptStart::Ok, 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const FakeGrid grid{c.rows};
        const ReceiptStart start = ChooseReceiptStart(int(c.rows.size()), c.activeRow, grid.rawFn());
        EXPECT_EQ(start.status, c.status);
        EXPECT_EQ(start.firstRow, c.firstRow);
        EXPECT_EQ(start.fromEntryRow, c.fromEntry);
    }
}

TEST(ReceiptLineChoice, LinesRunWhileTheCustomerStaysAndAddUpTheirAmounts)
{
    const FakeGrid grid{{saleRow(1, 5, u"1,500"_s), saleRow(2, 5, u"20,000"_s), saleRow(3, 5, u"3,000"_s), kSub,
                         saleRow(4, 5), kEntry}};
    const ReceiptLines from2 = CollectReceiptLines(6, 2, grid.rawFn(), grid.shownFn());
    EXPECT_EQ(from2.clientCode, 5);
    ASSERT_EQ(from2.lines.size(), 2) << "the subtotal row ends the order";
    EXPECT_EQ(from2.lines[0].productName, u"P2"_s);
    EXPECT_EQ(from2.lines[0].total, u"20,000"_s);
    EXPECT_EQ(from2.total, Money::fromWon(23000));

    const ReceiptLines last = CollectReceiptLines(6, 5, grid.rawFn(), grid.shownFn());
    EXPECT_EQ(last.lines.size(), 1) << "the entry row is never a line";
}

namespace {

struct Expected {
    double line, column;
    QString text;
    double size;
    bool bold;
};

void expectTexts(const PrintRecorder &rec, const QList<Expected> &expected)
{
    const auto texts = rec.texts();
    ASSERT_EQ(texts.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Expected &e = expected[i];
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_EQ(texts[i].text, e.text);
        EXPECT_NEAR(texts[i].line, e.line, 1e-9);
        EXPECT_NEAR(texts[i].column, e.column, 1e-9);
        EXPECT_EQ(texts[i].pointSize, e.size);
        EXPECT_EQ(texts[i].bold, e.bold);
    }
}

// A rule (line or box) as cells: the middles of (r1, c1) and (r2, c2).
struct Rule {
    double r1, c1, r2, c2, width;
    bool box;
};

void expectRules(const PrintRecorder &rec, const QList<Rule> &expected)
{
    const auto ops = rec.lines();
    ASSERT_EQ(ops.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Rule &e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i].kind == PrintOp::Box, e.box);
        EXPECT_NEAR(ops[i].from.y() * 6 - 0.5, e.r1, 1e-9);
        EXPECT_NEAR(ops[i].from.x() * 15 - 0.5, e.c1, 1e-9);
        EXPECT_NEAR(ops[i].to.y() * 6 - 0.5, e.r2, 1e-9);
        EXPECT_NEAR(ops[i].to.x() * 15 - 0.5, e.c2, 1e-9);
        EXPECT_EQ(ops[i].lineWidth, e.width);
    }
}

ReceiptContent sampleReceipt()
{
    ReceiptContent r;
    r.lines.clientCode = 3;
    r.lines.lines = {{u"커트"_s, u"1"_s, u"15,000"_s, u"15,000"_s},
                     {u"염색(뿌리)"_s, u"2"_s, u"40,000"_s, u"80,000"_s}};
    r.lines.total = Money::fromWon(95000);
    r.shop = {u"누리헤어"_s, u"한누리"_s, u"123-45-67890"_s, u"서울시 중구"_s, u"1층"_s, u"02-123-4567"_s,
              u"서비스"_s, u"미용"_s};
    r.client = {u"김민지"_s, u"010-1111-2222"_s, u"서울시 종로구"_s, u"101호"_s};
    r.issued = u"2026.03.15 10:30"_s;
    return r;
}

QList<Expected> a4ShopAndEnd(int t)
{
    return {
        {double(t + 1), 15, u"*등록번호: 123-45-67890"_s, 10, false},
        {double(t + 2), 15, u"*상    호: 누리헤어"_s, 10, false},
        {double(t + 2), 75, u"*대 표 자: 한누리"_s, 10, false},
        {double(t + 3), 15, u"*업    태: 서비스"_s, 10, false},
        {double(t + 3), 75, u"*종    목: 미용"_s, 10, false},
        {double(t + 4), 15, u"*주    소: 서울시 중구 1층"_s, 10, false},
        {double(t + 5), 15, u"*전화번호: 02-123-4567"_s, 10, false},
        {double(t + 7), 15, u"*이용해 주셔서 감사합니다."_s, 10, false},
        {double(t + 7), 75, u"*발행일시: 2026.03.15 10:30"_s, 10, false},
    };
}

} // namespace

TEST(ReceiptLayout, A4RowsAndColumns)
{
    const QList<Expected> head = {
        {2, 53, u"영 수 증"_s, 14, true},
        {5, 23, u"품     목"_s, 12, true},
        {5, 65, u"수량"_s, 12, true},
        {5, 79, u"단 가"_s, 12, true},
        {5, 95, u"금 액"_s, 12, true},
        {7, 20, u"커트"_s, 10, false},
        {7, 60, u"        1"_s, 10, false},
        {7, 71, u"       15,000"_s, 10, false},
        {7, 86, u"        15,000"_s, 10, false},
        {8, 20, u"염색(뿌리)"_s, 10, false},
        {8, 60, u"        2"_s, 10, false},
        {8, 71, u"       40,000"_s, 10, false},
        {8, 86, u"        80,000"_s, 10, false},
        {10, 76, u"합 계:"_s, 12, true},
        {10, 84, u"      95,000"_s, 12, true},
    };
    ReceiptContent receipt = sampleReceipt();
    {
        PrintRecorder rec;
        DrawReceiptA4(receipt, &rec);
        QList<Expected> all = head;
        all << Expected{12, 15, u"*고 객 명: 김민지"_s, 10, false}
            << Expected{12, 75, u"*전화번호: 010-1111-2222"_s, 10, false}
            << Expected{13, 15, u"*고객주소: 서울시 종로구 101호"_s, 10, false};
        all << a4ShopAndEnd(14);
        expectTexts(rec, all);
        expectRules(rec, {{3, 50, 3, 68, 1, false}, {6, 10, 6, 110, 4, false}, {9, 10, 9, 110, 1, false},
                          {11, 10, 11, 110, 4, false}, {14, 10, 14, 110, 1, false}, {20, 10, 20, 110, 1, false},
                          {0, 0, 24, 120, 2, true}});
        EXPECT_EQ(rec.lines().last().colour, QColor(180, 180, 180));
    }
    receipt.skipClient = true;
    {
        PrintRecorder rec;
        DrawReceiptA4(receipt, &rec);
        expectTexts(rec, head + a4ShopAndEnd(11));
        expectRules(rec, {{3, 50, 3, 68, 1, false}, {6, 10, 6, 110, 4, false}, {9, 10, 9, 110, 1, false},
                          {11, 10, 11, 110, 4, false}, {17, 10, 17, 110, 1, false}, {0, 0, 21, 120, 2, true}});
    }
}

TEST(ReceiptLayout, RollRowsAndColumns)
{
    ReceiptContent receipt = sampleReceipt();
    receipt.lines.lines[1] = {u"클리닉"_s, u"12"_s, u"123,456"_s, u"999,999"_s};
    receipt.lines.total = Money::fromWon(1014999);

    // "123,456" fills its field: it would stand 0.8 of a blank from
    // "999,999" and from "12", so the 단가 field moves left by 0.7 of a
    // blank (0.740625 columns) and the 수량 field with it and by as much
    // again, each two figures a blank and a half apart; 금액 keeps its field.
    constexpr double kQuantityCol = 19 - 1.48125;
    constexpr double kPriceCol = 24 - 0.740625;
    const auto body = [](int h) {
        const int r = h + 4;
        return QList<Expected>{
            {double(h), 5, u"품목"_s, 12, true},
            {double(h), kQuantityCol, u"수량"_s, 12, true},
            {double(h), kPriceCol + 2, u"단가"_s, 12, true},
            {double(h), 34, u"금액"_s, 12, true},
            {double(h + 2), 2, u"커트"_s, 10, false},
            {double(h + 2), kQuantityCol, u"   1"_s, 10, false},
            {double(h + 2), kPriceCol, u" 15,000"_s, 10, false},
            {double(h + 2), 29, u"    15,000"_s, 10, false},
            {double(h + 3), 2, u"클리닉"_s, 10, false},
            {double(h + 3), kQuantityCol, u"  12"_s, 10, false},
            {double(h + 3), kPriceCol, u"123,456"_s, 10, false},
            {double(h + 3), 29, u"   999,999"_s, 10, false},
            {double(r + 1), 20, u"합계:"_s, 12, true},
            {double(r + 1), 23, u"   1,014,999"_s, 12, true},
            {double(r + 3), 2, u"*등록번호: 123-45-67890"_s, 10, false},
            {double(r + 4), 2, u"*상    호: 누리헤어"_s, 10, false},
            {double(r + 5), 2, u"*대 표 자: 한누리"_s, 10, false},
            {double(r + 6), 2, u"*업    태: 서비스"_s, 10, false},
            {double(r + 7), 2, u"*종    목: 미용"_s, 10, false},
            {double(r + 8), 2, u"*주    소: 서울시 중구"_s, 10, false},
            {double(r + 9), 2, u"           1층"_s, 10, false},
            {double(r + 10), 2, u"*전화번호: 02-123-4567"_s, 10, false},
            {double(r + 12), 2, u"*이용해 주셔서 감사합니다."_s, 10, false},
            {double(r + 13), 2, u"*발행일시: 2026.03.15 10:30"_s, 10, false},
            {double(r + 14), 2, QString(), 10, false},
            {double(r + 15), 2, QString(), 10, false},
        };
    };
    const Expected title{2, 16, u"영 수 증"_s, 14, true};
    {
        PrintRecorder rec(QSizeF(3.15, 11.69));
        DrawReceiptRoll(receipt, &rec);
        QList<Expected> all = {title,
                               {5, 2, u"*고 객 명: 김민지"_s, 11, true},
                               {6, 2, u"*전화번호: 010-1111-2222"_s, 11, true},
                               {7, 2, u"*고객주소: "_s, 11, true},
                               {8, 2, u" 서울시 종로구"_s, 11, true},
                               {9, 2, u" 101호"_s, 11, true}};
        expectTexts(rec, all + body(11));
        expectRules(rec, {{3, 14, 3, 30, 1, false}, {10, 2, 10, 40, 1, false}, {12, 2, 12, 40, 4, false},
                          {15, 2, 15, 40, 1, false}, {17, 2, 17, 40, 4, false}, {26, 2, 26, 40, 1, false},
                          {0, 0, 31, 42, 2, true}});
    }
    receipt.skipClient = true;
    {
        PrintRecorder rec(QSizeF(3.15, 11.69));
        DrawReceiptRoll(receipt, &rec);
        expectTexts(rec, QList<Expected>{title} + body(5));
        expectRules(rec, {{3, 14, 3, 30, 1, false}, {6, 2, 6, 40, 4, false}, {9, 2, 9, 40, 1, false},
                          {11, 2, 11, 40, 4, false}, {20, 2, 20, 40, 1, false}, {0, 0, 25, 42, 2, true}});
    }
}

namespace {

// The texts of one row of a page as they stand on it: from the first mark to
// the last (the blanks a figure is padded with are not marks), in columns.
struct Ink {
    QString text;
    double left, right;
    double blank;       // the width of a blank in the text's font
    double points;
};

QMap<std::pair<int, double>, QList<Ink>> inkByRow(const QList<PrintOp> &ops, const PrintTarget &target)
{
    QMap<std::pair<int, double>, QList<Ink>> rows;
    for (const PrintOp &op : ops) {
        if (op.kind != PrintOp::Text || op.text.trimmed().isEmpty())
            continue;
        qsizetype lead = 0;
        while (op.text.at(lead).isSpace())
            ++lead;
        const QString marks = op.text.trimmed();
        const double left = op.rect.left() + target.measureText(op.text.left(lead), op.font);
        const double right = op.rect.left() + target.measureText(op.text.left(lead) + marks, op.font);
        const double blank = target.measureText(u" "_s, op.font);
        rows[{op.page, std::round(op.rect.top() * 6 * 1000) / 1000}]
            << Ink{marks, left * 15, right * 15, blank * 15, op.font.pointSizeF()};
    }
    for (auto &row : rows)
        std::sort(row.begin(), row.end(), [](const Ink &a, const Ink &b) { return a.left < b.left; });
    return rows;
}

// The least room between two texts of a row: between two figures a blank
// and a half, in the wider blank of the two, as the target sets them;
// between a figure and its name or label, or two headings, half a column.
double leastRoom(const Ink &a, const Ink &b)
{
    static const QRegularExpression figure(u"^-?[0-9][0-9,.]*$"_s);
    if (figure.match(a.text).hasMatch() && figure.match(b.text).hasMatch())
        return 1.5 * std::max(a.blank, b.blank);
    return 0.5;
}

// Every text of a drawing apart from its neighbours on its row (two figures
// at least a blank and a half, measured as the target that shows them
// measures) and inside [firstCol, lastCol].
void expectApart(const QList<PrintOp> &ops, const PrintTarget &target, double firstCol, double lastCol)
{
    const auto rows = inkByRow(ops, target);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QList<Ink> &row = it.value();
        for (qsizetype i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "page " << it.key().first << ", row " << it.key().second << ": "
                                            << row[i].text.toStdString());
            EXPECT_GE(row[i].left, firstCol - 1e-9);
            EXPECT_LE(row[i].right, lastCol + 1e-9);
            if (i + 1 < row.size()) {
                EXPECT_GE(row[i + 1].left - row[i].right, leastRoom(row[i], row[i + 1]) - 1e-9)
                    << "too close to " << row[i + 1].text.toStdString() << ": "
                    << (row[i + 1].left - row[i].right) / row[i].blank << " blanks";
            }
        }
    }
}

// The figures of a line whose name is the only text `name` of the drawing:
// on the name's row, or on a row of their own under its last row; left to
// right as they stand.
QList<Ink> figureInksOf(const QList<PrintOp> &ops, const PrintTarget &target, const QString &name)
{
    const auto rows = inkByRow(ops, target);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QList<Ink> &row = it.value();
        if (row.isEmpty() || row.first().text != name)
            continue;
        auto at = it;
        // The name's own rows hold nothing else.
        while (at != rows.cend() && at.value().size() == 1)
            ++at;
        if (at == rows.cend())
            return {};
        QList<Ink> inks;
        for (const Ink &ink : at.value())
            if (ink.text != name)
                inks << ink;
        return inks;
    }
    return {};
}

QStringList figuresOf(const QList<PrintOp> &ops, const PrintTarget &target, const QString &name)
{
    QStringList texts;
    for (const Ink &ink : figureInksOf(ops, target, name))
        texts << ink.text;
    return texts;
}

// The largest amount a line can hold, either way.
const QString kLargest = FormatWholeAmount(Money::fromWon(Money::max().units() / Money::kScale));
const QString kLargestBack = FormatWholeAmount(Money::fromWon(-(Money::max().units() / Money::kScale)));

struct FigureCase {
    const char *what;
    ReceiptLine line;
    Money total;
};

QList<FigureCase> figureCases()
{
    const Money largest = Money::fromWon(Money::max().units() / Money::kScale);
    return {
        {"ordinary", {u"클리닉"_s, u"2"_s, u"45,000"_s, u"90,000"_s}, Money::fromWon(135000)},
        {"a million beside 25,000", {u"클리닉"_s, u"45"_s, u"25,000"_s, u"1,125,000"_s}, Money::fromWon(17273000)},
        {"41 at 25,000", {u"클리닉"_s, u"41"_s, u"25,000"_s, u"1,025,000"_s}, Money::fromWon(1070000)},
        {"56 at 45,000", {u"클리닉"_s, u"56"_s, u"45,000"_s, u"2,520,000"_s}, Money::fromWon(2565000)},
        {"seven figures side by side", {u"클리닉"_s, u"12"_s, u"123,456"_s, u"999,999"_s}, Money::fromWon(1044999)},
        {"a price of a million", {u"클리닉"_s, u"1"_s, u"1,000,000"_s, u"1,000,000"_s}, Money::fromWon(1045000)},
        {"ten figures", {u"클리닉"_s, u"12,345"_s, u"810,000"_s, u"9,999,444,500"_s}, Money::fromWon(9999489500)},
        {"a long quantity", {u"클리닉"_s, u"1,234,567.5"_s, u"2,000"_s, u"2,469,135,000"_s},
         Money::fromWon(2469180000)},
        {"the largest price and amount", {u"클리닉"_s, u"1"_s, kLargest, kLargest}, largest},
        {"the largest returned", {u"클리닉"_s, u"-1"_s, kLargest, kLargestBack}, Money() - largest},
        {"the largest quantity", {u"클리닉"_s, kLargest, u"1"_s, kLargest}, largest},
        {"both large", {u"클리닉"_s, u"30,000,000"_s, u"30,000,000"_s, u"900,000,000,000,000"_s},
         Money::fromWon(900000000045000)},
    };
}

} // namespace

// Every figure a line can hold prints whole and apart from its neighbours
// (a blank and a half at the least, as the paper sets them), in both
// layouts: a figure too close to the one on its right moves the fields on
// its left, which keep the distances they were set at, so that the
// ordinary line beside a big one keeps its ordinary spacing; a line whose
// figures leave its name too little room has them on a row of their own,
// under their headings; the total moves its label; ordinary figures keep
// their fields.
TEST(ReceiptLayout, EveryFigureWholeAndApartFromItsNeighbours)
{
    const auto draw = [](const ReceiptContent &receipt, int form, PrintRecorder &rec) {
        if (form == ReceiptFormRoll)
            DrawReceiptRoll(receipt, &rec);
        else
            DrawReceiptA4(receipt, &rec);
        QList<PrintOp> texts;
        for (const PrintOp &op : rec.ops())
            if (op.kind == PrintOp::Text)
                texts << op;
        return texts;
    };
    const ReceiptLine ordinary{u"커트"_s, u"3"_s, u"15,000"_s, u"45,000"_s};
    for (const FigureCase &c : figureCases()) {
        for (const int form : {int(ReceiptFormRoll), int(ReceiptFormA4)}) {
            const QSizeF page = form == ReceiptFormRoll ? QSizeF(3.15, 11.69) : QSizeF(7.48, 10.9);
            // The ordinary line's figures on a receipt of ordinary lines.
            ReceiptContent plain = sampleReceipt();
            plain.lines.lines = {ordinary, ordinary};
            PrintRecorder plainRec(page);
            const QList<Ink> plainInks = figureInksOf(draw(plain, form, plainRec), plainRec, u"커트"_s);
            ASSERT_EQ(plainInks.size(), 3);
            for (const bool skipClient : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.what << (form == ReceiptFormRoll ? ", roll" : ", A4")
                                                << (skipClient ? ", no customer" : ""));
                ReceiptContent receipt = sampleReceipt();
                receipt.lines.lines = {ordinary, c.line};
                receipt.lines.total = c.total;
                receipt.skipClient = skipClient;
                PrintRecorder rec(page);
                const QList<PrintOp> texts = draw(receipt, form, rec);
                expectApart(texts, rec, 0, form == ReceiptFormRoll ? 40.5 : 110.5);
                EXPECT_EQ(figuresOf(texts, rec, u"커트"_s), QStringList({u"3"_s, u"15,000"_s, u"45,000"_s}));
                EXPECT_EQ(figuresOf(texts, rec, u"클리닉"_s),
                          QStringList({c.line.quantity, c.line.price, c.line.total}));
                const QString total = FormatWholeAmount(c.total);
                bool totalShown = false;
                for (const PrintOp &op : texts)
                    totalShown |= op.text.trimmed() == total && op.font.bold();
                EXPECT_TRUE(totalShown) << "the total whole: " << total.toStdString();
                for (const PrintOp &op : texts)
                    EXPECT_GE(op.font.pointSizeF(), 6) << op.text.toStdString() << " readable";

                // The ordinary line keeps at least its ordinary spacing
                // while its figures keep their size.
                const QList<Ink> inks = figureInksOf(texts, rec, u"커트"_s);
                ASSERT_EQ(inks.size(), 3);
                if (inks[0].points == 10) {
                    for (int i = 0; i + 1 < 3; ++i) {
                        EXPECT_GE(inks[i + 1].left - inks[i].right,
                                  plainInks[i + 1].left - plainInks[i].right - 1e-9)
                            << inks[i].text.toStdString() << " and " << inks[i + 1].text.toStdString();
                    }
                }

                // Each figure's heading stands over its figures: their
                // spans meet, and the heading meets no other figure's.
                const QStringList headings = form == ReceiptFormRoll
                    ? QStringList{u"수량"_s, u"단가"_s, u"금액"_s}
                    : QStringList{u"수량"_s, u"단 가"_s, u"금 액"_s};
                const QList<Ink> big = figureInksOf(texts, rec, u"클리닉"_s);
                ASSERT_EQ(big.size(), 3);
                const auto rows = inkByRow(texts, rec);
                for (int f = 0; f < 3; ++f) {
                    const double left = std::min(inks[f].left, big[f].left);
                    const double right = std::max(inks[f].right, big[f].right);
                    bool found = false;
                    for (const QList<Ink> &row : rows) {
                        for (const Ink &h : row) {
                            // A heading's blank is part of its text here.
                            if (h.text != headings[f] || h.points != 12)
                                continue;
                            found = true;
                            EXPECT_LT(h.left, right) << headings[f].toStdString() << " right of its figures";
                            EXPECT_GT(h.right, left) << headings[f].toStdString() << " left of its figures";
                            if (f > 0) {
                                EXPECT_GE(h.left, std::max(inks[f - 1].right, big[f - 1].right) - 1e-9)
                                    << headings[f].toStdString() << " over the figures on its left";
                            }
                        }
                    }
                    EXPECT_TRUE(found) << headings[f].toStdString();
                }
            }
        }
    }
}

// Two figures closer than a blank and a half are moved apart to a blank and
// a half exactly; two figures at least that far apart keep their fields.
TEST(ReceiptLayout, FiguresMoveApartOnlyWhenCloserThanABlankAndAHalf)
{
    const struct {
        const char *what;
        int form;
        QString price, total;
        double fieldBlanks;     // the room the fields leave between them, in blanks
    } cases[] = {
        {"roll, 45,000 and 45,000", ReceiptFormRoll, u"45,000"_s, u"45,000"_s, 1.8},
        {"roll, 123,456 and 999,999", ReceiptFormRoll, u"123,456"_s, u"999,999"_s, 0.8},
        {"roll, 123,456 and 9,999,999", ReceiptFormRoll, u"123,456"_s, u"9,999,999"_s, -1.2},
        {"A4, 100,000,000 and 1,000,000,000", ReceiptFormA4, u"100,000,000"_s, u"1,000,000,000"_s, 2.4},
        {"A4, 100,000,000 and 10,000,000,000", ReceiptFormA4, u"100,000,000"_s, u"10,000,000,000"_s, 1.4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ReceiptContent receipt = sampleReceipt();
        receipt.lines.lines = {{u"클리닉"_s, u"1"_s, c.price, c.total}};
        receipt.lines.total = Money::parse(c.total).value_or(Money());
        PrintRecorder rec(c.form == ReceiptFormRoll ? QSizeF(3.15, 11.69) : QSizeF(7.48, 10.9));
        if (c.form == ReceiptFormRoll)
            DrawReceiptRoll(receipt, &rec);
        else
            DrawReceiptA4(receipt, &rec);
        const QList<Ink> inks = figureInksOf(rec.ops(), rec, u"클리닉"_s);
        ASSERT_EQ(inks.size(), 3);
        const double blanks = (inks[2].left - inks[1].right) / inks[1].blank;
        if (c.fieldBlanks >= 1.5) {
            EXPECT_NEAR(blanks, c.fieldBlanks, 0.05) << "the fields as set";
            const double priceField = c.form == ReceiptFormRoll ? 24 : 71;
            const auto price = rec.texts();
            bool atField = false;
            for (const auto &t : price)
                atField |= t.text.trimmed() == c.price && std::abs(t.column - priceField) < 1e-9;
            EXPECT_TRUE(atField) << "the price at its field's column";
        } else {
            EXPECT_NEAR(blanks, 1.5, 1e-6) << "moved apart as far as needed";
        }
    }
}

namespace {

const QString kLongProduct = u"프리미엄 케라틴 클리닉 트리트먼트 롱헤어"_s;

// Where a recorded text ends, in columns of the text print, as the
// recorder (standing for paper) sets it.
double endColumn(const PrintRecorder::RecordedText &t)
{
    static const PrintRecorder paper;
    return t.column + paper.measureText(t.text, PrintTarget::textFont(t.pointSize, t.bold)) * 15;
}

// The texts of a recording that begin at column col, from line first to
// line last, in order.
QList<PrintRecorder::RecordedText> textsAt(const PrintRecorder &rec, double col, double first, double last)
{
    QList<PrintRecorder::RecordedText> found;
    for (const auto &t : rec.texts())
        if (std::abs(t.column - col) < 1e-9 && t.line >= first - 1e-9 && t.line <= last + 1e-9)
            found << t;
    return found;
}

// The rows of a text that went on over several, put back together.
QString rejoined(const QList<PrintRecorder::RecordedText> &rows, const QString &label)
{
    QStringList parts;
    for (const auto &t : rows)
        parts << (parts.isEmpty() ? t.text.mid(label.size()) : t.text.trimmed());
    return parts.join(u' ');
}

} // namespace

// A name longer than its column goes on in rows of its own below its line,
// the figures staying on the line's first row in their columns; every text
// of the roll stays inside the paper, a long one going on in the rows below,
// and what follows moves down by as many rows.
TEST(ReceiptLayout, LongTextsGoOnInTheRowsBelowInsideTheirColumns)
{
    ReceiptContent receipt = sampleReceipt();
    receipt.lines.lines[0] = {kLongProduct, u"1"_s, u"45,000"_s, u"45,000"_s};
    receipt.lines.total = Money::fromWon(125000);
    receipt.skipClient = true;
    {
        SCOPED_TRACE("roll, the lines");
        PrintRecorder rec(QSizeF(3.15, 11.69));
        DrawReceiptRoll(receipt, &rec);
        // The headings at row 5, the lines from row 7: the long name's
        // rows, then the next line.
        const auto next = rec.find(u"염색(뿌리)"_s);
        ASSERT_EQ(next.page, 1);
        const auto names = textsAt(rec, 2, 7, next.line - 1);
        const int n = int(names.size());
        ASSERT_GE(n, 3) << "about eight syllables a row";
        EXPECT_EQ(next.line, 7 + n) << "the next line below the name's last row";
        EXPECT_EQ(names[0].text, u"프리미엄 케라틴"_s);
        EXPECT_EQ(rejoined(names, QString()), kLongProduct) << "broken at blanks, nothing lost";
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(names[i].line, 7 + i, 1e-9);
            EXPECT_LE(endColumn(names[i]), 19 + 1e-9) << "inside the name's column";
        }
        EXPECT_EQ(rec.find(u"   1"_s).line, 7) << "the figures on the line's first row";
        EXPECT_EQ(rec.find(u"   1"_s).column, 19);
        EXPECT_EQ(rec.find(u" 45,000"_s).line, 7);
        EXPECT_EQ(rec.find(u" 45,000"_s).column, 24);
        EXPECT_EQ(rec.find(u"    45,000"_s).column, 29);
        EXPECT_EQ(rec.find(u"    80,000"_s).line, 7 + n);
        EXPECT_EQ(rec.find(u"합계:"_s).line, 7 + n + 2);
        EXPECT_EQ(rec.find(u"합계:"_s).column, 20);
        EXPECT_EQ(rec.find(u"*이용해 주셔서 감사합니다."_s).line, 7 + n + 13);
        const auto rules = rec.lines();
        ASSERT_FALSE(rules.isEmpty());
        EXPECT_NEAR(rules.last().rect.bottom() * 6 - 0.5, 7 + n + 17, 1e-9) << "the frame as much longer";
    }
    {
        SCOPED_TRACE("A4");
        receipt.lines.lines[0].productName = kLongProduct + u" 앞머리 포함 특별 관리 서비스"_s;
        PrintRecorder rec;
        DrawReceiptA4(receipt, &rec);
        const auto names = textsAt(rec, 20, 7, 8);
        ASSERT_EQ(names.size(), 2);
        EXPECT_EQ(rejoined(names, QString()), receipt.lines.lines[0].productName);
        for (const auto &t : names)
            EXPECT_LE(endColumn(t), 60 + 1e-9) << t.text.toStdString();
        EXPECT_EQ(rec.find(u"        1"_s).line, 7);
        EXPECT_EQ(rec.find(u"염색(뿌리)"_s).line, 9);
        EXPECT_EQ(rec.find(u"합 계:"_s).line, 11);
    }

    receipt = sampleReceipt();
    receipt.client = {u"김수한무 거북이와 두루미 삼천갑자 동방삭"_s, u"010-1111-2222"_s,
                      u"서울특별시 종로구 세종대로 175 세종문화회관 별관"_s, u"지하 1층 미용실 옆 창고 안쪽 사무실 101호"_s};
    receipt.shop.name = u"누리헤어 강남역 본점 두피 케어 클리닉 센터"_s;
    receipt.shop.address = u"서울특별시 강남구 테헤란로 123 누리빌딩"_s;
    {
        SCOPED_TRACE("roll, the blocks");
        PrintRecorder rec(QSizeF(3.15, 11.69));
        DrawReceiptRoll(receipt, &rec);
        for (const auto &t : rec.texts())
            EXPECT_LE(endColumn(t), 40.5 + 1e-9) << t.text.toStdString() << " at line " << t.line;

        const auto phone = rec.find(u"*전화번호: 010-1111-2222"_s);
        ASSERT_EQ(phone.page, 1);
        const auto name = textsAt(rec, 2, 5, phone.line - 1);
        ASSERT_GE(name.size(), 2);
        EXPECT_TRUE(name[0].text.startsWith(u"*고 객 명: 김수한무"_s));
        EXPECT_TRUE(name[1].text.startsWith(QString(11, u' ')) && name[1].text.at(11) != u' ')
            << "under the name: " << name[1].text.toStdString();
        EXPECT_EQ(rejoined(name, u"*고 객 명: "_s), receipt.client.name);
        EXPECT_EQ(rec.find(u"*고객주소: "_s).line, phone.line + 1);
        // The headings come after the block as far down as it reaches.
        const auto heading = rec.find(u"품목"_s);
        const auto shopName = rec.find(u"*등록번호: 123-45-67890"_s);
        EXPECT_GT(heading.line, 12);
        EXPECT_EQ(rec.find(u"커트"_s).line, heading.line + 2);
        const auto owner = rec.find(u"*대 표 자: 한누리"_s);
        const auto shopRows = textsAt(rec, 2, shopName.line + 1, owner.line - 1);
        ASSERT_GE(shopRows.size(), 2) << "the shop's name over two rows or more";
        EXPECT_EQ(rejoined(shopRows, u"*상    호: "_s), receipt.shop.name);
        const auto thanks = rec.find(u"*이용해 주셔서 감사합니다."_s);
        EXPECT_NEAR(rec.lines().last().rect.bottom() * 6 - 0.5, thanks.line + 4, 1e-9)
            << "the frame down to the paper feed";
    }
}

namespace {

// An order of count lines "L01", "L02", ... of 1,000 each.
ReceiptContent longReceipt(int count, bool skipClient)
{
    ReceiptContent r = sampleReceipt();
    r.lines.lines.clear();
    for (int i = 1; i <= count; ++i)
        r.lines.lines << ReceiptLine{u"L%1"_s.arg(i, 2, 10, QChar(u'0')), u"1"_s, u"1,000"_s, u"1,000"_s};
    r.lines.total = Money::fromWon(1000 * count);
    r.skipClient = skipClient;
    return r;
}

// The texts of one page of a recording.
QList<PrintRecorder::RecordedText> pageTexts(const PrintRecorder &rec, int page)
{
    QList<PrintRecorder::RecordedText> found;
    for (const auto &t : rec.texts())
        if (t.page == page)
            found << t;
    return found;
}

} // namespace

// An order longer than an A4 page goes on over further pages: each begins
// with the lines' headings, the total and the closing lines come after the
// last line, every page is numbered at its foot, and nothing is drawn below
// the page's printable area. An order that fits stays on one page without a
// number.
TEST(ReceiptLayout, A4LongOrdersGoOnOverNumberedPages)
{
    // 277 mm of printable height hold 65 rows of a sixth of an inch.
    ASSERT_EQ(A4ReceiptPageRows(), 65);
    const QSizeF printable = A4ReceiptPage().paintRect(QPageLayout::Inch).size();
    const struct {
        int lines;
        bool skipClient;
        int pages;
        int onFirst;        // lines on page 1 (rows 7 on); the rest on page 2 from row 4
        int totalRow;       // "합 계:" on the last page
        int issuedRow;      // "*발행일시: " on the last page
    } cases[] = {
        {45, false, 1, 45, 53, 64},   // the thanks on the page's last row
        {46, false, 2, 45, 6, 17},    // one line more: it goes over with the total
        {50, false, 2, 49, 6, 17},
        {62, false, 2, 54, 13, 24},
        {62, true, 2, 54, 13, 21},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines" << (c.skipClient ? ", no customer" : ""));
        const ReceiptContent receipt = longReceipt(c.lines, c.skipClient);
        PrintRecorder rec(printable);
        DrawReceiptA4(receipt, &rec);
        ASSERT_EQ(rec.pageCount(), c.pages);

        // Each line on its page and row, its figures beside it.
        for (int i = 0; i < c.lines; ++i) {
            const auto name = rec.find(receipt.lines.lines[i].productName);
            const bool first = i < c.onFirst;
            SCOPED_TRACE(name.text.toStdString());
            EXPECT_EQ(name.page, first ? 1 : 2);
            EXPECT_EQ(name.line, first ? 7 + i : 4 + (i - c.onFirst));
            EXPECT_EQ(name.column, 20);
        }
        // The headings on every page: under the title on the first, at the
        // top of the next; the title once.
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(page);
            const double row = page == 1 ? 5 : 2;
            QList<PrintRecorder::RecordedText> heads;
            for (const auto &t : pageTexts(rec, page))
                if (t.line == row && t.bold)
                    heads << t;
            ASSERT_EQ(heads.size(), 4);
            EXPECT_EQ(heads[0].text, u"품     목"_s);
            EXPECT_EQ(heads[1].text, u"수량"_s);
            EXPECT_EQ(heads[2].text, u"단 가"_s);
            EXPECT_EQ(heads[3].text, u"금 액"_s);
            const QString number = QString::number(page) + u" / "_s + QString::number(c.pages);
            int numbers = 0;
            for (const auto &t : pageTexts(rec, page)) {
                if (t.text.contains(u" / "_s)) {
                    ++numbers;
                    EXPECT_EQ(t.text, number);
                    EXPECT_EQ(t.line, 63) << "at the page's foot";
                    EXPECT_NEAR(t.column, 57.5, 1e-9);
                }
            }
            EXPECT_EQ(numbers, c.pages > 1 ? 1 : 0) << "a page of several is numbered, a single page not";
        }
        int titles = 0;
        for (const auto &t : rec.texts())
            titles += t.text == u"영 수 증"_s;
        EXPECT_EQ(titles, 1);

        // The total and the closing lines after the last line, on its page.
        const auto lastLine = rec.find(receipt.lines.lines.last().productName);
        const auto total = rec.find(u"합 계:"_s);
        EXPECT_EQ(total.page, c.pages);
        EXPECT_EQ(total.line, c.totalRow);
        EXPECT_EQ(total.line, lastLine.line + 2);
        EXPECT_EQ(rec.find(u"      %1,000"_s.arg(c.lines)).line, c.totalRow);
        const auto issued = rec.find(u"*발행일시: 2026.03.15 10:30"_s);
        EXPECT_EQ(issued.page, c.pages);
        EXPECT_EQ(issued.line, c.issuedRow);
        EXPECT_EQ(rec.find(u"*이용해 주셔서 감사합니다."_s).line, c.issuedRow);
        EXPECT_EQ(rec.find(u"*상    호: 누리헤어"_s).page, c.pages);
        EXPECT_EQ(rec.find(u"*고 객 명: 김민지"_s).page, c.skipClient ? 0 : c.pages);

        // Rules: under each page's headings, under a page's last line.
        for (int page = 1; page <= c.pages; ++page) {
            QList<double> thick;
            for (const PrintOp &op : rec.lines())
                if (op.page == page && op.kind == PrintOp::Line && op.lineWidth == 4)
                    thick << op.from.y() * 6 - 0.5;
            ASSERT_FALSE(thick.isEmpty());
            EXPECT_EQ(thick.first(), page == 1 ? 6 : 3) << "the headings' rule on page " << page;
        }
        if (c.pages > 1) {
            bool ruled = false;
            for (const PrintOp &op : rec.lines())
                ruled |= op.page == 1 && op.kind == PrintOp::Line && op.lineWidth == 1
                         && std::abs(op.from.y() * 6 - 0.5 - (7 + c.onFirst)) < 1e-9;
            EXPECT_TRUE(ruled) << "a rule under the first page's last line";
        }

        // Nothing below the printable area; nothing but the preview's frame
        // beside it.
        for (const PrintOp &op : rec.ops()) {
            SCOPED_TRACE(op.text.toStdString());
            const double bottom = op.kind == PrintOp::Text
                                      ? op.rect.top() + PrintTarget::textHeight(op.font)
                                      : std::max(op.from.y(), op.to.y()) + op.lineWidth / PrintTarget::kPixelsPerInch;
            EXPECT_LE(bottom, printable.height()) << "on page " << op.page;
            if (op.kind == PrintOp::Text) {
                EXPECT_LE(op.rect.left() + PrintTarget::textWidth(op.text, op.font), printable.width());
            } else if (op.kind == PrintOp::Line) {
                EXPECT_LE(std::max(op.from.x(), op.to.x()), printable.width());
            }
        }
    }
}

namespace {

class ReceiptWindow : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = '010-1111-2222', 주소일반 = '서울시', 주소상세 = '101호' "
                                     "WHERE 고객코드 = ?"_s, {kim}));
        ASSERT_TRUE(recordtest::exec(u"DELETE FROM 사용자정보"_s));
        ASSERT_TRUE(recordtest::exec(u"INSERT INTO 사용자정보 (상호명, 대표자명, 사업자번호, 주소일반, 주소상세, 전화번호, 업태, 종목) "
                                     "VALUES ('누리헤어', '한누리', '123-45-67890', '서울시 중구', NULL, '02-123-4567', "
                                     "'서비스', '미용')"_s));
    }

    // Clicks the receipt button and lets action run in the preview.
    void receipt(const std::function<void(FrmPreviewRcv *)> &action)
    {
        OnNextModal([action](QWidget *w) {
            auto *preview = qobject_cast<FrmPreviewRcv *>(w);
            ASSERT_NE(preview, nullptr);
            action(preview);
            if (preview->isVisible())
                preview->findChild<QPushButton *>(u"btnClose"_s)->click();
        });
        QApplication::setActiveWindow(main);
        list()->setFocus();
        SettleEvents();
        QWidget *target = FocusAfterQueue();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_F9);
    }

    QStringList previewTexts(FrmPreviewRcv *preview) const
    {
        QStringList texts;
        for (const PrintOp &op : preview->picView()->ops())
            if (op.kind == PrintOp::Text)
                texts << op.text;
        return texts;
    }
};

} // namespace

// An order whose lines add up past the money's range (the largest line a
// sale can hold and a second line of the same customer, beside another
// sale of the day): the receipt's total shows no figure, never one wrapped
// round, and the preview tells the user once each time it draws the
// receipt (opening, F5), never once per layout part.
TEST_F(ReceiptWindow, AnOrderPastTheMoneyRangeIsToldOnceAndShowsNoTotal)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 922337203685477);
    ASSERT_TRUE(recordtest::exec(u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 단가, 합계금액) "
                                 "VALUES ('2026-03-15', '09:01', ?, 1, 1, 1000, ?)"_s,
                                 {kim, Money::fromWon(1000).toVariant()}));
    line(u"2026-03-15"_s, u"09:10"_s, lee, 12000);
    msg.expect(u"MsgWarn"_s, SumPastRangeText());
    open();
    SettleEvents();
    ASSERT_EQ(msg.pending(), 0) << "the main window's totals told";
    const qsizetype before = msg.boxes().size();
    list()->SetActiveCell(SalesCol::ClientName, 1);
    qsizetype toldOnOpen = -1, toldOnRedraw = -1;
    QStringList texts;
    msg.expect(u"MsgWarn"_s, SumPastRangeText());
    receipt([&](FrmPreviewRcv *preview) {
        toldOnOpen = msg.boxes().size() - before;
        texts = previewTexts(preview);
        msg.expect(u"MsgWarn"_s, SumPastRangeText());
        QTest::keyClick(preview->findChild<QComboBox *>(u"cmbForm"_s), Qt::Key_F5);
        toldOnRedraw = msg.boxes().size() - before;
    });
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(toldOnOpen, 1) << "told once as the preview opened";
    EXPECT_EQ(toldOnRedraw, 2) << "and once more for F5";
    EXPECT_EQ(msg.boxes().size() - before, 2);
    const qsizetype label = texts.indexOf(u"합 계:"_s);
    ASSERT_GE(label, 0) << texts.join(u'|').toStdString();
    ASSERT_LT(label + 1, texts.size());
    EXPECT_EQ(texts[label + 1].trimmed(), QString()) << "the total shows " << texts[label + 1].toStdString();
    EXPECT_EQ(texts.count(u"922,337,203,685,477"_s), 2) << "the big line's price and amount alone";
    static const QRegularExpression negative(u"^\\s*-[0-9,]+$"_s);
    for (const QString &text : texts)
        EXPECT_FALSE(negative.match(text).hasMatch()) << "a figure wrapped round: " << text.toStdString();
}

TEST_F(ReceiptWindow, RefusalsWithoutLinesAndOnASubtotalRow)
{
    open();
    MsgResponder msg;
    msg.expect(u"MsgInfo"_s, u"영수증을 발행할 내역이 없습니다."_s);
    QTest::keyClick(FocusAfterQueue(), Qt::Key_F9);
    EXPECT_EQ(msg.pending(), 0);

    line(u"2026-03-15"_s, u"09:00"_s, kim, 15000);
    line(u"2026-03-15"_s, u"09:10"_s, kim, 5000);
    child<QPushButton>(u"btnView"_s)->click();
    ASSERT_EQ(list()->MaxRows(), 4) << "two lines, the subtotal row, the entry row";
    ASSERT_EQ(list()->GetText(SalesCol::SaleDate, 3), u"[소 계]"_s);
    list()->SetActiveCell(SalesCol::ClientName, 3);
    msg.expect(u"MsgInfo"_s, u"영수증을 발행 할 첫라인에 커서를 두고 클릭하세요."_s);
    QTest::keyClick(FocusAfterQueue(), Qt::Key_F9);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(list()->ActiveRow(), 3);
}

TEST_F(ReceiptWindow, FromTheEntryRowStoredChoicesAndRedraw)
{
    line(u"2026-03-15"_s, u"09:00"_s, lee, 7000);
    line(u"2026-03-15"_s, u"09:10"_s, kim, 15000);
    line(u"2026-03-15"_s, u"09:20"_s, kim, 5000);
    open();
    ASSERT_EQ(list()->MaxRows(), 5);
    list()->SetActiveCell(SalesCol::ClientName, 5);
    int rowDuring = 0;
    bool rowMode = false;
    receipt([&](FrmPreviewRcv *preview) {
        rowDuring = list()->ActiveRow();
        rowMode = list()->GetOperationMode() == SpreadGrid::OperationMode::RowMode;
        auto *form = preview->findChild<QComboBox *>(u"cmbForm"_s);
        EXPECT_EQ(form->currentIndex(), 0);
        EXPECT_EQ(preview->windowTitle(), u"영수증 미리보기"_s);
        QStringList texts = previewTexts(preview);
        EXPECT_TRUE(texts.contains(u"*고 객 명: 김민지"_s));
        EXPECT_TRUE(texts.contains(u"*주    소: 서울시 중구 "_s)) << "a Null detail reads as empty";
        EXPECT_TRUE(texts.contains(u"      20,000"_s));
        EXPECT_EQ(texts.count(u"커트"_s), 2);

        // Roll paper is stored at once; so is the skipped customer block.
        form->setCurrentIndex(1);
        EXPECT_EQ(GetOption(u"영수증양식"_s, u"x"_s), u"1"_s);
        preview->findChild<QCheckBox *>(u"chkSkipCInfo"_s)->click();
        EXPECT_EQ(GetOption(u"영수증고객Skip"_s, u"x"_s), u"1"_s);
        texts = previewTexts(preview);
        EXPECT_FALSE(texts.contains(u"*고 객 명: 김민지"_s));
        EXPECT_TRUE(texts.contains(u"*이용해 주셔서 감사합니다."_s));

        // F5 draws again with what the database holds now.
        ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 고객명 = '김민지2' WHERE 고객코드 = ?"_s, {kim}));
        preview->findChild<QCheckBox *>(u"chkSkipCInfo"_s)->click();
        ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = '010-9999-0000' WHERE 고객코드 = ?"_s, {kim}));
        QTest::keyClick(form, Qt::Key_F5);
        EXPECT_TRUE(previewTexts(preview).contains(u"*전화번호: 010-9999-0000"_s));
        // Esc does not close the preview.
        QTest::keyClick(form, Qt::Key_Escape);
        EXPECT_TRUE(preview->isVisible());
    });
    EXPECT_EQ(rowDuring, 2) << "the first of kim's lines above the subtotal";
    EXPECT_TRUE(rowMode);
    EXPECT_EQ(list()->GetOperationMode(), SpreadGrid::OperationMode::Normal);
    EXPECT_EQ(list()->ActiveRow(), 5);
    EXPECT_EQ(list()->ActiveCol(), SalesCol::ClientName);

    // The next receipt opens in the stored layout.
    receipt([](FrmPreviewRcv *preview) {
        EXPECT_EQ(preview->findChild<QComboBox *>(u"cmbForm"_s)->currentIndex(), 1);
        EXPECT_FALSE(preview->findChild<QCheckBox *>(u"chkSkipCInfo"_s)->isChecked());
    });
}

// With no print service to ask (the kit's runs off paper), F8 keeps the
// receipt as a PDF in RPT, says where, and leaves the preview open to print
// again: nothing reached a printer.
TEST_F(ReceiptWindow, F8PrintsToAPdfInRptAndThePreviewStaysOpen)
{
    LaunchRecorder launches;
    line(u"2026-03-15"_s, u"09:10"_s, kim, 15000);
    line(u"2026-03-15"_s, u"09:20"_s, kim, 5000);
    line(u"2026-03-15"_s, u"09:30"_s, kim, 8000);
    open();
    list()->SetActiveCell(SalesCol::ClientName, 2);
    bool closed = false;
    msg.expect(u"MsgInfo"_s, u"인쇄할 프린터가 없어 PDF 파일로 저장했습니다."_s);
    receipt([&](FrmPreviewRcv *preview) {
        QTest::keyClick(preview->findChild<QComboBox *>(u"cmbForm"_s), Qt::Key_F8);
        closed = !preview->isVisible();
    });
    EXPECT_FALSE(closed) << "kept as a PDF, not printed: the preview stays";
    EXPECT_EQ(list()->ActiveRow(), 2);
    const QString pdf = ProgramPrinterTarget().outputFile();
    ASSERT_TRUE(pdf.startsWith(folder->file(u"RPT/영수증_"_s))) << pdf.toStdString();
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(msg.boxes()[0].text.endsWith(QDir::toNativeSeparators(pdf))) << "the message names the file";
    ASSERT_EQ(launches.requests().size(), 1);

    const QString pdftotext = SystemProgram(u"pdftotext"_s);
    ASSERT_FALSE(pdftotext.isEmpty());
    const QString text = RunForOutput(pdftotext, {pdf, u"-"_s});
    EXPECT_TRUE(text.contains(u"영 수 증"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"김민지"_s));
    EXPECT_TRUE(text.contains(u"13,000"_s)) << "the second and third lines only";
    EXPECT_FALSE(text.contains(u"28,000"_s));
    EXPECT_TRUE(text.contains(u"2026.03.15"_s));
}

namespace {

// The first page's size in points, as the PDF's media box gives it.
QSizeF pdfPageSize(const QString &file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression box(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"_s);
    const auto m = box.match(QString::fromLatin1(pdf.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

constexpr double kPointsPerMm = 72 / 25.4;

} // namespace

// The roll receipt goes on a page of the roll: 80 mm wide and as long as the
// receipt's rows; the next A4 receipt is on A4 again.
TEST_F(ReceiptWindow, RollReceiptIsPrintedOnRollPaperAsLongAsItsRows)
{
    LaunchRecorder launches;
    line(u"2026-03-15"_s, u"09:10"_s, kim, 15000);
    line(u"2026-03-15"_s, u"09:20"_s, kim, 5000);
    line(u"2026-03-15"_s, u"09:30"_s, kim, 8000);
    open();
    const auto print = [&](int form, bool skipClient) {
        list()->SetActiveCell(SalesCol::ClientName, 1);
        msg.expect(u"MsgInfo"_s, u"PDF"_s);
        receipt([&](FrmPreviewRcv *preview) {
            preview->findChild<QComboBox *>(u"cmbForm"_s)->setCurrentIndex(form);
            auto *skip = preview->findChild<QCheckBox *>(u"chkSkipCInfo"_s);
            if (skip->isChecked() != skipClient)
                skip->click();
            QTest::keyClick(preview->findChild<QComboBox *>(u"cmbForm"_s), Qt::Key_F8);
        });
        EXPECT_EQ(msg.pending(), 0);
        return pdfPageSize(ProgramPrinterTarget().outputFile());
    };

    const QSizeF page = print(0, false);
    EXPECT_GT(page.width(), 200 * kPointsPerMm) << "the A4 receipt on the printer's own page";

    // Three lines after the customer block: the headings at row 11, the
    // lines from row 13, the frame's last row 13 + 3 + 16 = 32, 32/6 inch.
    const QSizeF roll = print(1, false);
    EXPECT_NEAR(roll.width(), 80 * kPointsPerMm, 0.5) << "80 mm wide";
    EXPECT_NEAR(roll.height(), 32 * 72.0 / 6, 0.5);
    const QSizeF shorter = print(1, true);
    EXPECT_NEAR(shorter.width(), 80 * kPointsPerMm, 0.5);
    EXPECT_NEAR(shorter.height(), 26 * 72.0 / 6, 0.5) << "without the customer block six rows fewer";

    EXPECT_EQ(print(0, false), page) << "the printer's own page is back";
}

// The preview draws with the receipt's layout: big figures whole and apart
// there too, a blank and a half at the least as the preview's own metrics
// set them.
TEST_F(ReceiptWindow, ThePreviewShowsBigFiguresWholeAndApart)
{
    line(u"2026-03-15"_s, u"09:10"_s, kim, 1125000, 45);
    line(u"2026-03-15"_s, u"09:20"_s, kim, 900000000000000);
    line(u"2026-03-15"_s, u"09:30"_s, kim, 1025000, 41);
    line(u"2026-03-15"_s, u"09:40"_s, kim, 2520000, 56);
    open();
    list()->SetActiveCell(SalesCol::ClientName, 1);
    bool shown = false;
    receipt([&](FrmPreviewRcv *preview) {
        for (const int form : {1, 0}) {
            SCOPED_TRACE(form == 1 ? "roll" : "A4");
            preview->findChild<QComboBox *>(u"cmbForm"_s)->setCurrentIndex(form);
            SettleEvents();
            QList<PrintOp> texts;
            QStringList marks;
            for (const PrintOp &op : preview->picView()->ops()) {
                if (op.kind == PrintOp::Text) {
                    texts << op;
                    marks << op.text.trimmed();
                }
            }
            expectApart(texts, *preview->picView(), 0, form == 1 ? 40.5 : 110.5);
            for (const QString &figure : {u"45"_s, u"1,125,000"_s, u"41"_s, u"1,025,000"_s, u"56"_s, u"45,000"_s,
                                          u"2,520,000"_s, u"900,000,004,670,000"_s})
                EXPECT_EQ(marks.count(figure), 1) << figure.toStdString();
            EXPECT_EQ(marks.count(u"25,000"_s), 2);
            EXPECT_EQ(marks.count(u"900,000,000,000,000"_s), 2) << "price and amount";
            shown = true;
        }
    });
    EXPECT_TRUE(shown);
}

// A fifty-line order in the A4 layout: the preview shows the two pages the
// printer gets, one below the other, drawn by the same layout.
TEST_F(ReceiptWindow, ThePreviewShowsTheA4PagesOfALongOrder)
{
    for (int i = 0; i < 50; ++i)
        line(u"2026-03-15"_s, QTime(9, 0).addSecs(60 * i).toString(u"HH:mm"_s), kim, 1000);
    open();
    list()->SetActiveCell(SalesCol::ClientName, 1);
    receipt([&](FrmPreviewRcv *preview) {
        ASSERT_EQ(preview->findChild<QComboBox *>(u"cmbForm"_s)->currentIndex(), 0);
        PrintPreview *view = preview->picView();
        ASSERT_EQ(view->pageCount(), 2);
        PrintRecorder rec(A4ReceiptPage().paintRect(QPageLayout::Inch).size());
        DrawReceiptA4(preview->Content(), &rec);
        ASSERT_EQ(rec.ops().size(), view->ops().size());
        for (qsizetype i = 0; i < rec.ops().size(); ++i) {
            const PrintOp &a = rec.ops()[i], &b = view->ops()[i];
            SCOPED_TRACE(a.text.toStdString());
            EXPECT_EQ(a.page, b.page);
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(a.rect, b.rect);
            EXPECT_EQ(a.from, b.from);
        }
        // The second page below the first one's frame.
        double firstBottom = 0;
        for (const PrintOp &op : view->ops())
            if (op.page == 1 && op.kind == PrintOp::Box)
                firstBottom = op.rect.bottom();
        EXPECT_GT(view->pageTop(2), firstBottom);
        EXPECT_GE(view->sizeHint().height(),
                  int((view->pageTop(2) + firstBottom) * view->logicalDpiY())) << "room for both pages";
    });
}

// ------------------------------------------------------------- on paper
// Receipts through the run's print server: each layout on the shop's printer
// for it, what the printer refuses kept and the preview left open.

namespace {

// The receipt window printing through the run's print server, on freshly
// reset queues, the shop's printers unchosen again afterwards.
class OnPaper : public ReceiptWindow
{
protected:
    void SetUp() override
    {
        ReceiptWindow::SetUp();
        ASSERT_TRUE(PrintServer::running());
        ASSERT_TRUE(PrintServer::reset());
        ProgramPrinterTarget().setOpenPdf(false);
    }
    void TearDown() override
    {
        ProgramPrinterTarget().setOpenPdf(true);
        SetShopPrinter(PrinterUse::A4, QString());
        SetShopPrinter(PrinterUse::Roll, QString());
        ReceiptWindow::TearDown();
    }
};

class PaperReceipt : public OnPaper
{
protected:
    void SetUp() override
    {
        OnPaper::SetUp();
        if (HasFatalFailure())
            return;
        line(u"2026-03-15"_s, u"09:10"_s, kim, 15000);
        line(u"2026-03-15"_s, u"09:20"_s, kim, 5000);
        open();
    }

    // F8 in the receipt preview of the first line, in layout form (0 A4,
    // 1 roll); whether the preview closed.
    bool printReceipt(int form, const std::function<void(FrmPreviewRcv *)> &more = {})
    {
        bool closed = false;
        list()->SetActiveCell(SalesCol::ClientName, 1);
        receipt([&](FrmPreviewRcv *preview) {
            preview->findChild<QComboBox *>(u"cmbForm"_s)->setCurrentIndex(form);
            QTest::keyClick(preview->findChild<QComboBox *>(u"cmbForm"_s), Qt::Key_F8);
            closed = !preview->isVisible();
            if (more)
                more(preview);
        });
        return closed;
    }
};

} // namespace

TEST_F(PaperReceipt, EachLayoutGoesToTheShopsPrinterForIt)
{
    struct Case {
        const char *name;
        QString systemDefault, a4Choice, rollChoice;
        QString a4Queue, rollQueue;   // where each layout lands
    };
    const QList<Case> cases = {
        {"nothing chosen: the system's default", PrintServer::kA4, QString(), QString(), PrintServer::kA4,
         PrintServer::kA4},
        {"both chosen", PrintServer::kRoll, PrintServer::kA4, PrintServer::kRoll, PrintServer::kA4,
         PrintServer::kRoll},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PrintServer::reset());
        ASSERT_TRUE(PrintServer::admin(u"lpadmin"_s, {u"-d"_s, c.systemDefault}));
        SetShopPrinter(PrinterUse::A4, c.a4Choice);
        SetShopPrinter(PrinterUse::Roll, c.rollChoice);

        EXPECT_TRUE(printReceipt(0)) << "printed: the preview closes";
        const auto a4 = PrintServer::waitForPrinted(c.a4Queue, 1);
        ASSERT_EQ(a4.size(), 1);
        EXPECT_EQ(a4[0].title, u"영수증"_s) << "the job is called what the user prints";
        EXPECT_NEAR(PrintServer::pdfPageSizeMm(a4[0].pdf).width(), 210, 1);
        EXPECT_NEAR(PrintServer::pdfPageSizeMm(a4[0].pdf).height(), 297, 1);
        const QString a4Text = PrintServer::pdfText(a4[0].pdf);
        for (const QString &expected : {u"영 수 증"_s, u"김민지"_s, u"20,000"_s, u"누리헤어"_s})
            EXPECT_TRUE(a4Text.contains(expected)) << expected.toStdString() << " in\n" << a4Text.toStdString();

        EXPECT_TRUE(printReceipt(1));
        const auto all = PrintServer::waitForPrinted(c.rollQueue, c.rollQueue == c.a4Queue ? 2 : 1);
        ASSERT_FALSE(all.isEmpty());
        const PrintServer::Job roll = all.last();
        EXPECT_EQ(roll.title, u"영수증"_s);
        const QSizeF page = PrintServer::pdfPageSizeMm(roll.pdf);
        EXPECT_NEAR(page.width(), 80, 0.5) << "the 80 mm roll";
        const QString rollText = PrintServer::pdfText(roll.pdf);
        EXPECT_TRUE(rollText.contains(u"영 수 증"_s)) << rollText.toStdString();
        EXPECT_TRUE(rollText.contains(u"김민지"_s));
        EXPECT_TRUE(msg.boxes().isEmpty()) << "paper needs no message";
        EXPECT_TRUE(QDir(folder->file(u"RPT"_s)).entryList({u"*.pdf"_s}, QDir::Files).isEmpty());
    }
}

TEST_F(PaperReceipt, AReceiptThePrinterRefusesIsKeptAndThePreviewStaysToTryAgain)
{
    ASSERT_TRUE(PrintServer::admin(u"cupsreject"_s, {u"-r"_s, u"용지 없음"_s, PrintServer::kA4}));
    msg.expect(u"MsgWarn"_s, u"프린터 \"Nuribit-A4\"이(가) 인쇄를 거부했습니다."_s);
    bool printedOnRetry = false;
    const bool closed = printReceipt(0, [&](FrmPreviewRcv *preview) {
        EXPECT_EQ(msg.pending(), 0);
        const QString pdf = ProgramPrinterTarget().outputFile();
        EXPECT_TRUE(pdf.startsWith(folder->file(u"RPT/영수증_"_s))) << pdf.toStdString();
        EXPECT_TRUE(PrintServer::pdfText(pdf).contains(u"김민지"_s)) << "the receipt is kept whole";
        ASSERT_EQ(msg.boxes().size(), 1);
        EXPECT_TRUE(msg.boxes()[0].text.contains(u"용지 없음"_s)) << "and why";
        EXPECT_TRUE(preview->isVisible());
        // The printer takes jobs again: the same preview prints.
        ASSERT_TRUE(PrintServer::admin(u"cupsaccept"_s, {PrintServer::kA4}));
        QTest::keyClick(preview->findChild<QComboBox *>(u"cmbForm"_s), Qt::Key_F8);
        printedOnRetry = !preview->isVisible();
    });
    EXPECT_FALSE(closed) << "refused: the preview stays open";
    EXPECT_TRUE(printedOnRetry);
    EXPECT_EQ(PrintServer::waitForPrinted(PrintServer::kA4, 1).size(), 1);
}

// A receipt that cannot reach a printer stays in the preview, whatever
// kept it from one: the print service not running (with the shop's printer
// chosen, or the system's default to be asked of it) or no printer at all.
// It is kept as a PDF, the user told why; once a printer can be reached
// the same preview prints it and closes.
TEST_F(PaperReceipt, AReceiptThatReachesNoPrinterLeavesThePreviewOpen)
{
    const struct {
        const char *name;
        QString chosen;   // the shop's A4 printer; empty: the system's default
        bool serviceDown;  // else no printer at all
        QString routine, told;
    } cases[] = {
        {"service down, none chosen", QString(), true, u"MsgInfo"_s,
         u"인쇄 서비스(CUPS)가 실행되고 있지 않아 인쇄할 프린터가 없어 PDF 파일로 저장했습니다."_s},
        {"service down, the A4 printer chosen", PrintServer::kA4, true, u"MsgWarn"_s,
         u"인쇄 서비스(CUPS)가 실행되고 있지 않아 프린터 \"Nuribit-A4\"에 인쇄하지 못했습니다."_s},
        {"no printer at all", QString(), false, u"MsgInfo"_s, u"인쇄할 프린터가 없어 PDF 파일로 저장했습니다."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PrintServer::reset());
        SetShopPrinter(PrinterUse::A4, c.chosen);
        msg.clear();
        std::optional<PrintServer::StoppedScheduler> stopped;
        if (c.serviceDown) {
            stopped.emplace();
            ASSERT_TRUE(stopped->stopped());
        } else {
            ASSERT_TRUE(PrintServer::removeAll());
        }
        msg.expect(c.routine, c.told);
        bool printedOnRetry = false;
        const bool closed = printReceipt(0, [&](FrmPreviewRcv *preview) {
            EXPECT_EQ(msg.pending(), 0);
            EXPECT_TRUE(preview->isVisible());
            EXPECT_FALSE(ProgramPrinterTarget().reachedPrinter());
            const QString pdf = ProgramPrinterTarget().outputFile();
            EXPECT_TRUE(pdf.startsWith(folder->file(u"RPT/영수증_"_s))) << pdf.toStdString();
            EXPECT_TRUE(PrintServer::pdfText(pdf).contains(u"김민지"_s)) << "the receipt is kept whole";
            // A printer can be reached again: the same preview prints.
            if (c.serviceDown)
                stopped.reset();
            else
                ASSERT_TRUE(PrintServer::reset());
            msg.clear();
            QTest::keyClick(preview->findChild<QComboBox *>(u"cmbForm"_s), Qt::Key_F8);
            printedOnRetry = !preview->isVisible();
        });
        EXPECT_FALSE(closed) << "not printed: the preview stays open";
        EXPECT_TRUE(printedOnRetry) << "printed: the preview closes";
        EXPECT_TRUE(msg.boxes().isEmpty());
        EXPECT_EQ(PrintServer::waitForPrinted(PrintServer::kA4, 1).size(), 1);
    }
}

// ------------------------------------------------------ long rolls on paper
// Roll receipts through the run's print server, read back from what reached
// the queue: their texts inside the paper and their columns, and a receipt
// longer than the printer's paper at its own size.

namespace {

constexpr double kRowMm = 25.4 / 6;
constexpr double kColumnMm = 25.4 / 15;
constexpr double kRollMarginMm = 4;   // the roll page's side margin

class PaperRoll : public OnPaper
{
protected:
    void SetUp() override
    {
        OnPaper::SetUp();
        if (HasFatalFailure())
            return;
        product(3, kLongProduct, 45000, 0);
    }

    // An order of kim's: count lines, the first of the long-named product
    // when asked.
    void order(int count, bool longFirst)
    {
        for (int i = 0; i < count; ++i) {
            const bool isLong = longFirst && i == 0;
            line(u"2026-03-15"_s, u"09:%1"_s.arg(QString::number(i).rightJustified(2, u'0')), kim,
                 isLong ? 45000 : 10000, 1, 0, 0, isLong ? 3 : 1);
        }
    }

    // F8 on the roll receipt of the order's first line, the shop's roll
    // printer being queue; the job that reached it.
    PrintServer::Job printRoll(const QString &queue)
    {
        SetShopPrinter(PrinterUse::Roll, queue);
        if (!main)
            open();
        list()->SetActiveCell(SalesCol::ClientName, 1);
        receipt([](FrmPreviewRcv *preview) {
            auto *form = preview->findChild<QComboBox *>(u"cmbForm"_s);
            form->setCurrentIndex(1);
            QTest::keyClick(form, Qt::Key_F8);
        });
        EXPECT_TRUE(msg.boxes().isEmpty()) << "printed without a word";
        const auto jobs = PrintServer::waitForPrinted(queue, 1);
        return jobs.isEmpty() ? PrintServer::Job{} : jobs.last();
    }
};

} // namespace

TEST_F(PaperRoll, LongNamesAndAddressesStayInsideTheirColumnsAndThePaper)
{
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 고객명 = '김수한무 거북이와 두루미 삼천갑자 동방삭', "
                                 "주소일반 = '서울특별시 종로구 세종대로 175 세종문화회관 별관' WHERE 고객코드 = ?"_s,
                                 {kim}));
    order(2, true);
    const PrintServer::Job job = printRoll(PrintServer::kRoll);
    ASSERT_FALSE(job.pdf.isEmpty());
    const auto words = PrintServer::pdfWords(job.pdf);
    ASSERT_FALSE(words.isEmpty());
    const QSizeF page = PrintServer::pdfPageSizeMm(job.pdf);
    EXPECT_NEAR(page.width(), 80, 0.5);
    for (const auto &w : words)
        EXPECT_LE(w.right, page.width() - kRollMarginMm) << w.text.toStdString() << " runs off the paper";

    QString all;
    for (const auto &w : words)
        all += w.text + u' ';
    for (const QString &part : (u"김수한무 거북이와 두루미 삼천갑자 동방삭 서울특별시 종로구 세종대로 175 세종문화회관 별관 "_s
                                + kLongProduct)
                                   .split(u' '))
        EXPECT_TRUE(all.contains(part)) << part.toStdString() << " printed whole";

    // The long name's line: its figures on the row of the name's first
    // part, readable, and no part of the name reaching the quantity.
    const auto first = PrintServer::findTexts(words, u"프리미엄 케라틴"_s);
    ASSERT_EQ(first.size(), 1) << all.toStdString();
    const double quantityLeft = kRollMarginMm + 19 * kColumnMm;
    QStringList figures;
    for (const auto &w : words) {
        if (std::abs(w.top - first[0].top) < 0.5 && w.left >= quantityLeft - 0.5)
            figures << w.text.trimmed();
    }
    EXPECT_EQ(figures, QStringList({u"1"_s, u"45,000"_s, u"45,000"_s})) << "on the name's first row";
    for (const auto &w : words) {
        if (kLongProduct.contains(w.text.trimmed()) && !w.text.trimmed().isEmpty()) {
            EXPECT_LT(w.right, quantityLeft + 0.1) << w.text.toStdString() << " reaches the figures";
        }
    }
}

// A thirty-line order runs past the roll printer's 200 mm paper. A printer
// that takes any size gets the receipt's own length; one with that paper
// only gets it over two pages; either way every text at its own place and
// size, never fitted onto the paper.
TEST_F(PaperRoll, ALongReceiptKeepsItsSizeOnPaper)
{
    struct Case {
        const char *name;
        QString queue, ppd;
        int pages;
        double pageLengthMm;
    };
    // Headings at row 11, lines from row 13 to 42, the total at 44, the
    // thanks at 55, the date at 56, the paper's end at 59.
    const QList<Case> cases = {
        {"a printer of any paper size", u"Nuribit-RollAny"_s, u"cups-test-roll-any.ppd"_s, 1, 59 * kRowMm},
        {"a printer of 200 mm paper only", u"Nuribit-RollFixed"_s, u"cups-test-roll-fixed.ppd"_s, 2, 200},
    };
    order(30, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PrintServer::addQueue(c.queue, c.ppd));
        const PrintServer::Job job = printRoll(c.queue);
        ASSERT_FALSE(job.pdf.isEmpty());
        const QSizeF page = PrintServer::pdfPageSizeMm(job.pdf);
        EXPECT_NEAR(page.width(), 80, 0.5);
        EXPECT_NEAR(page.height(), c.pageLengthMm, 0.5);
        EXPECT_EQ(PrintServer::pdfPages(job.pdf), c.pages);

        // 200 mm hold 47 whole rows: the second page starts at row 47.
        const int rowsOnFirst = c.pages == 1 ? 1000 : 47;
        const auto at = [&](const QString &text, int row, double col, double points) {
            SCOPED_TRACE(text.toStdString());
            const auto found = PrintServer::findTextsStarting(PrintServer::pdfWords(job.pdf), text);
            ASSERT_EQ(found.size(), 1);
            const int pageOfRow = row < rowsOnFirst ? 1 : 2;
            EXPECT_EQ(found[0].page, pageOfRow);
            const double top = (row - (pageOfRow - 1) * rowsOnFirst) * kRowMm;
            EXPECT_NEAR(found[0].top, top, 1.0);
            EXPECT_NEAR(found[0].left, kRollMarginMm + col * kColumnMm, 0.5);
            EXPECT_NEAR(found[0].bottom - found[0].top, points * 25.4 / 72, 0.3) << "the letters at their own size";
        };
        at(u"영 수 증"_s, 2, 16, 14);
        at(u"합계:"_s, 44, 20, 12);
        at(u"*이용해"_s, 55, 2, 10);
        at(u"*발행일시:"_s, 56, 2, 10);
        ASSERT_TRUE(PrintServer::reset());
    }
}

namespace {

// How far apart a PDF's neighbouring figures stand on their rows, in blanks
// of their own size (a figure's characters are each a blank wide), the
// tightest first; every figure word reads whole.
QList<double> figureGapsInBlanks(const QList<PrintServer::Word> &words)
{
    static const QRegularExpression figure(u"^-?[0-9][0-9,.]*$"_s);
    QList<double> gaps;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const auto &a = words[i];
        if (!figure.match(a.text).hasMatch())
            continue;
        // The nearest figure to its right on its row.
        const PrintServer::Word *next = nullptr;
        for (const auto &b : words) {
            if (&b == &a || b.page != a.page || std::abs(b.top - a.top) > 0.5 || b.left < a.left
                || !figure.match(b.text).hasMatch())
                continue;
            if (!next || b.left < next->left)
                next = &b;
        }
        if (!next)
            continue;
        const double blank = std::max((a.right - a.left) / a.text.size(), (next->right - next->left) / next->text.size());
        gaps << (next->left - a.right) / blank;
    }
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

} // namespace

// A roll receipt of big figures on paper: every figure a word of its own,
// whole, no word on a row reaching into its neighbour, and every two
// neighbouring figures at least a blank and a half apart as the paper sets
// them; the figures the layout moved stand exactly that far apart, as the
// layout measured them.
TEST_F(PaperRoll, BigFiguresPrintWholeAndApart)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1125000, 45);
    line(u"2026-03-15"_s, u"09:01"_s, kim, 900000000000000);
    line(u"2026-03-15"_s, u"09:02"_s, kim, 1025000, 41);
    line(u"2026-03-15"_s, u"09:03"_s, kim, 2520000, 56);
    const PrintServer::Job job = printRoll(PrintServer::kRoll);
    ASSERT_FALSE(job.pdf.isEmpty());
    const auto words = PrintServer::pdfWords(job.pdf);
    ASSERT_FALSE(words.isEmpty());
    QStringList marks;
    for (const auto &w : words)
        marks << w.text.trimmed();
    for (const QString &figure : {u"45"_s, u"1,125,000"_s, u"41"_s, u"1,025,000"_s, u"56"_s, u"2,520,000"_s,
                                  u"45,000"_s, u"900,000,004,670,000"_s})
        EXPECT_EQ(marks.count(figure), 1) << figure.toStdString() << " in " << marks.join(u' ').toStdString();
    EXPECT_EQ(marks.count(u"25,000"_s), 2);
    EXPECT_EQ(marks.count(u"900,000,000,000,000"_s), 2) << "price and amount";
    EXPECT_EQ(marks.count(u"합계:"_s), 1);
    const QSizeF page = PrintServer::pdfPageSizeMm(job.pdf);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const auto &a = words[i];
        EXPECT_LE(a.right, page.width() - kRollMarginMm) << a.text.toStdString() << " runs off the paper";
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const auto &b = words[j];
            if (a.page != b.page || std::abs(a.top - b.top) > 0.5)
                continue;
            EXPECT_TRUE(a.right <= b.left + 0.05 || b.right <= a.left + 0.05)
                << a.text.toStdString() << " and " << b.text.toStdString() << " overlap";
        }
    }
    const QList<double> gaps = figureGapsInBlanks(words);
    ASSERT_EQ(gaps.size(), 8) << "two between the three figures of each line";
    EXPECT_GE(gaps.first(), 1.5 - 0.01) << "the tightest figures, in blanks";
    EXPECT_LE(gaps.first(), 1.5 + 0.05) << "moved no further than needed: measured as the paper sets them";
}

// ------------------------------------------------------ long A4 on paper
// A4 receipts of long orders through the run's print server: over two
// numbered pages, the total and the closing lines on the last, every word
// inside the page's printable area.

namespace {

class PaperA4 : public OnPaper
{
protected:
    // An order of kim's of count lines, printed in the A4 layout with F8;
    // the job that reached the A4 queue.
    PrintServer::Job printOrder(int count)
    {
        for (int i = 0; i < count; ++i)
            line(u"2026-03-15"_s, QTime(9, 0).addSecs(60 * i).toString(u"HH:mm"_s), kim, 1000);
        if (main)
            child<QPushButton>(u"btnView"_s)->click();
        else
            open();
        list()->SetActiveCell(SalesCol::ClientName, 1);
        bool closed = false;
        receipt([&closed](FrmPreviewRcv *preview) {
            auto *form = preview->findChild<QComboBox *>(u"cmbForm"_s);
            form->setCurrentIndex(0);
            QTest::keyClick(form, Qt::Key_F8);
            closed = !preview->isVisible();
        });
        EXPECT_TRUE(closed) << "printed: the preview closes";
        EXPECT_TRUE(msg.boxes().isEmpty()) << "printed without a word";
        const auto jobs = PrintServer::waitForPrinted(PrintServer::kA4, 1);
        return jobs.isEmpty() ? PrintServer::Job{} : jobs.last();
    }
};

} // namespace

TEST_F(PaperA4, ALongOrderGoesOnOverNumberedPagesWithItsTotalAfterTheLastLine)
{
    const struct {
        int lines;
        int onFirst;   // lines on the first page
    } cases[] = {{50, 49}, {62, 54}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines");
        ASSERT_TRUE(PrintServer::reset());
        ASSERT_TRUE(recordtest::exec(u"DELETE FROM 매출"_s));
        const PrintServer::Job job = printOrder(c.lines);
        ASSERT_FALSE(job.pdf.isEmpty());
        ASSERT_EQ(PrintServer::pdfPages(job.pdf), 2);
        const QSizeF page = PrintServer::pdfPageSizeMm(job.pdf);
        EXPECT_NEAR(page.width(), 210, 1);
        EXPECT_NEAR(page.height(), 297, 1);

        const auto words = PrintServer::pdfWords(job.pdf);
        for (const auto &w : words) {
            SCOPED_TRACE(w.text.toStdString());
            ASSERT_TRUE(w.page == 1 || w.page == 2);
            // Inside the margins of 10 mm.
            EXPECT_GE(w.top, 10 - 0.5);
            EXPECT_LE(w.bottom, page.height() - 10 + 0.5) << "on page " << w.page;
            EXPECT_LE(w.right, page.width() - 10 + 0.5);
        }
        // How many times a text stands on a page.
        const auto onPage = [&words](int page, const QString &text) {
            const auto found = PrintServer::findTexts(words, text);
            return std::count_if(found.begin(), found.end(), [page](const auto &w) { return w.page == page; });
        };
        EXPECT_EQ(onPage(1, u"커트"_s), c.onFirst);
        EXPECT_EQ(onPage(2, u"커트"_s), c.lines - c.onFirst);
        EXPECT_EQ(onPage(1, u"품     목"_s), 1);
        EXPECT_EQ(onPage(2, u"품     목"_s), 1) << "the headings again";
        EXPECT_EQ(onPage(1, u"1 / 2"_s), 1);
        EXPECT_EQ(onPage(2, u"2 / 2"_s), 1);
        for (const QString &closing : {u"합 계:"_s, u"*고 객 명: 김민지"_s, u"*상    호: 누리헤어"_s,
                                       u"*이용해 주셔서 감사합니다."_s}) {
            EXPECT_EQ(onPage(1, closing), 0) << closing.toStdString();
            EXPECT_EQ(onPage(2, closing), 1) << closing.toStdString() << " on the last page";
        }
        EXPECT_EQ(onPage(2, u"%1,000"_s.arg(c.lines)), 1);
        const auto issued = PrintServer::findTextsStarting(words, u"*발행일시:"_s);
        ASSERT_EQ(issued.size(), 1);
        EXPECT_EQ(issued[0].page, 2);
        EXPECT_EQ(issued[0].text, u"*발행일시: 2026.03.15 10:30"_s);
        // As pdftotext reads the last page.
        const QString lastPage = PrintServer::pdfText(job.pdf).section(QChar(u'\f'), 1, 1);
        EXPECT_TRUE(lastPage.contains(u"합 계:"_s)) << lastPage.toStdString();
        EXPECT_TRUE(lastPage.contains(u"*발행일시:"_s)) << lastPage.toStdString();
    }
}

// An order that fills its page exactly (45 lines): one page, the thanks and
// the date on the page's last row, whole inside its printable area (the
// preview shows that row whole inside its page's frame as well).
TEST_F(PaperA4, AnOrderThatFillsThePageHasItsLastRowWholeOnIt)
{
    ASSERT_TRUE(PrintServer::reset());
    const PrintServer::Job job = printOrder(45);
    ASSERT_FALSE(job.pdf.isEmpty());
    ASSERT_EQ(PrintServer::pdfPages(job.pdf), 1);
    const QSizeF page = PrintServer::pdfPageSizeMm(job.pdf);
    const auto words = PrintServer::pdfWords(job.pdf);
    const double lastRowTop = 10 + 64 * kRowMm;
    for (const auto &[text, starting] : {std::pair{u"*이용해 주셔서 감사합니다."_s, false},
                                         std::pair{u"*발행일시:"_s, true}}) {
        SCOPED_TRACE(text.toStdString());
        const auto found = starting ? PrintServer::findTextsStarting(words, text) : PrintServer::findTexts(words, text);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].page, 1);
        EXPECT_NEAR(found[0].top, lastRowTop, 1.0) << "on the page's last row";
        EXPECT_LE(found[0].bottom, page.height() - 10 + 0.1) << "whole inside the printable area";
    }
}

// The largest line a sale can hold on an A4 receipt: its 단가 and 금액 stand
// apart on paper, a blank and a half at the least.
TEST_F(PaperA4, TheLargestLinePrintsItsFiguresApart)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 922337203685477);
    SetShopPrinter(PrinterUse::A4, PrintServer::kA4);
    open();
    list()->SetActiveCell(SalesCol::ClientName, 1);
    receipt([](FrmPreviewRcv *preview) {
        auto *form = preview->findChild<QComboBox *>(u"cmbForm"_s);
        form->setCurrentIndex(0);
        QTest::keyClick(form, Qt::Key_F8);
    });
    EXPECT_TRUE(msg.boxes().isEmpty()) << "printed without a word";
    const auto jobs = PrintServer::waitForPrinted(PrintServer::kA4, 1);
    ASSERT_FALSE(jobs.isEmpty());
    const auto words = PrintServer::pdfWords(jobs.last().pdf);
    QStringList marks;
    for (const auto &w : words)
        marks << w.text;
    EXPECT_EQ(marks.count(u"922,337,203,685,477"_s), 3) << "price, amount and total whole: "
                                                          << marks.join(u' ').toStdString();
    const QList<double> gaps = figureGapsInBlanks(words);
    ASSERT_GE(gaps.size(), 2);
    EXPECT_GE(gaps.first(), 1.5 - 0.01);
    EXPECT_LE(gaps.first(), 1.5 + 0.05);
}
