#include "counter/ReceiptLayout.h"

#include "counter/SalesTotals.h"
#include "platform/PrinterTarget.h"
#include "records/modString.h"
#include "screenkit/modTextPrint.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 kBlack = 0;
constexpr double kRollWidthMm = 80;
constexpr double kMmPerInch = 25.4;
constexpr double kRowsPerInch = 6;
constexpr qint32 kFrameGrey = 0xB4B4B4;   // RGB(180, 180, 180)

QString pad(const QString &text, int bytes)
{
    return LPad(text, bytes, u" "_s);
}

QString joined(const QString &first, const QString &second)
{
    return first + u' ' + second;
}

// The printer sends its page; a preview gets its grey frame.
void finish(double lastRow, double lastCol)
{
    PrintTarget *target = PrtTarget();
    if (!target)
        return;
    if (target->isPrinter()) {
        if (auto *printer = dynamic_cast<PrinterTarget *>(target))
            printer->endDoc();
        return;
    }
    PrtLine(0, 0, lastRow, lastCol, 2, kFrameGrey, true);
}

} // namespace

void DrawReceiptA4(const ReceiptContent &receipt, PrintTarget *target)
{
    PrtStart(target, QString(), 0, 0, 1);
    PrtText(2, 53, u"영 수 증"_s, 14, true);
    PrtLine(3, 50, 3, 68, 1, kBlack, false);

    PrtText(5, 23, u"품     목"_s, 12, true);
    PrtText(5, 65, u"수량"_s, 12, true);
    PrtText(5, 79, u"단 가"_s, 12, true);
    PrtText(5, 95, u"금 액"_s, 12, true);
    PrtLine(6, 10, 6, 110, 4, kBlack, false);

    int row = 7;
    for (const ReceiptLine &line : receipt.lines.lines) {
        PrtText(row, 20, line.productName, 10, false);
        PrtText(row, 60, pad(line.quantity, 9), 10, false);
        PrtText(row, 71, pad(line.price, 13), 10, false);
        PrtText(row, 86, pad(line.total, 14), 10, false);
        ++row;
    }
    const int r = row;
    PrtLine(r, 10, r, 110, 1, kBlack, false);
    PrtText(r + 1, 76, u"합 계:"_s, 12, true);
    PrtText(r + 1, 84, pad(FormatWholeAmount(receipt.lines.total), 12), 12, true);
    PrtLine(r + 2, 10, r + 2, 110, 4, kBlack, false);
    PrtFontSize(10);

    int t = r + 2;
    if (!receipt.skipClient) {
        const ReceiptClient &c = receipt.client;
        PrtText(r + 3, 15, u"*고 객 명: "_s + c.name, 10, false);
        PrtText(r + 3, 75, u"*전화번호: "_s + c.tel, 10, false);
        PrtText(r + 4, 15, u"*고객주소: "_s + joined(c.address, c.addressDetail), 10, false);
        PrtLine(r + 5, 10, r + 5, 110, 1, kBlack, false);
        t = r + 5;
    }

    const ReceiptShop &s = receipt.shop;
    PrtText(t + 1, 15, u"*등록번호: "_s + s.businessNo, 10, false);
    PrtText(t + 2, 15, u"*상    호: "_s + s.name, 10, false);
    PrtText(t + 2, 75, u"*대 표 자: "_s + s.owner, 10, false);
    PrtText(t + 3, 15, u"*업    태: "_s + s.businessType, 10, false);
    PrtText(t + 3, 75, u"*종    목: "_s + s.businessItem, 10, false);
    PrtText(t + 4, 15, u"*주    소: "_s + joined(s.address, s.addressDetail), 10, false);
    PrtText(t + 5, 15, u"*전화번호: "_s + s.tel, 10, false);
    PrtLine(t + 6, 10, t + 6, 110, 1, kBlack, false);

    PrtText(t + 7, 15, u"*이용해 주셔서 감사합니다."_s, 10, false);
    PrtText(t + 7, 75, u"*발행일시: "_s + receipt.issued, 10, false);
    finish(t + 10, 120);
}

void DrawReceiptRoll(const ReceiptContent &receipt, PrintTarget *target)
{
    PrtStart(target, QString(), 0, 0, 1);
    if (auto *printer = dynamic_cast<PrinterTarget *>(PrtTarget())) {
        // The paper is the roll, as long as the receipt: down to the last
        // row of the preview's frame, the paper feed included.
        const int headings = receipt.skipClient ? 5 : 11;
        const int lastRow = headings + 2 + int(receipt.lines.lines.size()) + 16;
        printer->setRollPaper(kRollWidthMm, lastRow * kMmPerInch / kRowsPerInch);
    }
    PrtText(2, 16, u"영 수 증"_s, 14, true);
    PrtLine(3, 14, 3, 30, 1, kBlack, false);
    PrtFontSize(11);

    int h = 5;
    if (!receipt.skipClient) {
        const ReceiptClient &c = receipt.client;
        PrtText(5, 2, u"*고 객 명: "_s + c.name, 11, true);
        PrtText(6, 2, u"*전화번호: "_s + c.tel, 11, true);
        PrtText(7, 2, u"*고객주소: "_s, 11, true);
        PrtText(8, 2, u" "_s + c.address, 11, true);
        PrtText(9, 2, u" "_s + c.addressDetail, 11, true);
        PrtLine(10, 2, 10, 40, 1, kBlack, false);
        h = 11;
    }

    PrtText(h, 5, u"품목"_s, 12, true);
    PrtText(h, 19, u"수량"_s, 12, true);
    PrtText(h, 26, u"단가"_s, 12, true);
    PrtText(h, 34, u"금액"_s, 12, true);
    PrtLine(h + 1, 2, h + 1, 40, 4, kBlack, false);

    int row = h + 2;
    for (const ReceiptLine &line : receipt.lines.lines) {
        PrtText(row, 2, line.productName, 10, false);
        PrtText(row, 19, pad(line.quantity, 4), 10, false);
        PrtText(row, 24, pad(line.price, 7), 10, false);
        PrtText(row, 29, pad(line.total, 10), 10, false);
        ++row;
    }
    const int r = row;
    PrtLine(r, 2, r, 40, 1, kBlack, false);
    PrtText(r + 1, 20, u"합계:"_s, 12, true);
    PrtText(r + 1, 23, pad(FormatWholeAmount(receipt.lines.total), 12), 12, true);
    PrtLine(r + 2, 2, r + 2, 40, 4, kBlack, false);
    PrtFontSize(10);

    const ReceiptShop &s = receipt.shop;
    PrtText(r + 3, 2, u"*등록번호: "_s + s.businessNo, 10, false);
    PrtText(r + 4, 2, u"*상    호: "_s + s.name, 10, false);
    PrtText(r + 5, 2, u"*대 표 자: "_s + s.owner, 10, false);
    PrtText(r + 6, 2, u"*업    태: "_s + s.businessType, 10, false);
    PrtText(r + 7, 2, u"*종    목: "_s + s.businessItem, 10, false);
    PrtText(r + 8, 2, u"*주    소: "_s + s.address, 10, false);
    PrtText(r + 9, 2, QString(11, u' ') + s.addressDetail, 10, false);
    PrtText(r + 10, 2, u"*전화번호: "_s + s.tel, 10, false);
    PrtLine(r + 11, 2, r + 11, 40, 1, kBlack, false);

    PrtText(r + 12, 2, u"*이용해 주셔서 감사합니다."_s, 10, false);
    PrtText(r + 13, 2, u"*발행일시: "_s + receipt.issued, 10, false);
    PrtText(r + 14, 2, QString(), 10, false);
    PrtText(r + 15, 2, QString(), 10, false);
    finish(r + 16, 42);
}
