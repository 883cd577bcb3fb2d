#include "records/CReserve.h"

#include "platform/Clock.h"
#include "platform/MsgBoxRouting.h"
#include "platform/RuntimeErrors.h"
#include "records/CProduct.h"
#include "records/CSale.h"
#include "records/ColumnValue.h"
#include "records/Connections.h"
#include "records/LineTable.h"
#include "records/writeunit/FailedReads.h"
#include "records/ProgramOptions.h"
#include "records/RowReader.h"
#include "records/writeunit/WriteUnit.h"
#include "records/modMath.h"
#include "records/modRecordIO.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kEditFailed = u"자료를 수정하는 중 오류가 발생했습니다."_s;
const QString kDeleteFailed = u"자료를 삭제하는 중 오류가 발생했습니다."_s;
const QString kBadCode = u"예약코드 정의 오류입니다."_s;

const QString kTable = u"예약"_s;
const QString kKey = u"예약코드"_s;

QString notFoundText(int code)
{
    return RecordIO::NotFoundText(kKey, code);
}

// The columns the book writes one at a time. The key, the amount (the list
// shows quantity x price) and the stamps are not among them.
std::optional<ColumnKind> editableColumn(const QString &name)
{
    static const QHash<QString, ColumnKind> columns = {
        {u"예약일자"_s, ColumnKind::Text}, {u"예약시간"_s, ColumnKind::Text}, {u"고객코드"_s, ColumnKind::Whole},
        {u"상품코드"_s, ColumnKind::Whole}, {u"수량"_s, ColumnKind::Real},   {u"단가"_s, ColumnKind::Real},
        {u"판매구분"_s, ColumnKind::Whole}, {u"메모"_s, ColumnKind::Text},
    };
    const auto it = columns.constFind(name);
    if (it == columns.constEnd())
        return std::nullopt;
    return *it;
}

// A figure the grid shows is the one it read (the engines may differ in the
// last bit of a REAL).
bool sameNumber(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Deletes the reservation inside an open unit; a missing row is kept there
// as the not-found warning.
bool deleteRow(WriteUnit &unit, int code)
{
    return unit.changeOne(u"DELETE FROM 예약 WHERE 예약코드 = ?"_s, {code},
                          [&unit, code] { unit.warn(notFoundText(code)); });
}

} // namespace

bool CReserve::AddReserve(int client, const QString &date, const QString &time, int &newCode)
{
    WriteUnit unit(g_cnMain, kSaveFailed);
    unit.checkTexts(u"예약"_s, {u"예약일자"_s, u"예약시간"_s}, {RecordIO::NotNull(date), RecordIO::NotNull(time)})
        && unit.requireReferences({u"고객코드"_s, u"판매구분"_s}, {client, g_lDefaultSaleType});
    QVariant code;
    unit.run(u"INSERT INTO 예약 (자료등록일자, 예약시간, 등록자리, 최종수정일, 예약일자, 고객코드, 상품코드, "
             u"수량, 단가, 합계금액, 판매구분, 메모) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, '')"_s,
             {RecordIO::TodayStamp(), RecordIO::NotNull(time), g_sTerminalNo, RecordIO::NowStamp(),
              RecordIO::NotNull(date), client, Money().toVariant(), g_lDefaultSaleType},
             nullptr, &code);
    if (!unit.finish())
        return false;
    newCode = code.toInt();
    return true;
}

bool CReserve::EditReserveCol(int code, const QString &colName, const QVariant &value)
{
    if (code == -1) {
        MsgWarn(kBadCode);
        return false;
    }
    // The value is converted before the unit begins; what cannot be written
    // is told after the reservation has been looked for, as the engine would.
    ErrInfo valueError;
    std::optional<QVariant> bound;
    if (const std::optional<ColumnKind> kind = editableColumn(colName))
        bound = ColumnValue::Convert(*kind, value, valueError);
    else
        valueError = ColumnValue::NoSuchColumn();

    WriteUnit unit(g_cnMain, kEditFailed);
    // The reservation is still the one the row that edits it shows.
    if (unit.requireLine(kTable, kKey, code) && !bound)
        unit.fail(valueError);
    if (unit.ok())
        unit.checkTexts(kTable, {colName}, {*bound}) && unit.requireReferences({colName}, {*bound});
    // The column name is one of the table's own (checked above).
    if (unit.ok()
        && unit.run(u"UPDATE 예약 SET 최종수정일 = ?, "_s + colName + u" = ? WHERE 예약코드 = ?"_s,
                    {RecordIO::NowStamp(), *bound, code}))
        WriteUnit::lineWritten(kTable, code, colName, *bound);
    // The amount stored is the one the book shows: quantity x unit price,
    // written with either of them.
    if (unit.ok() && (colName == u"수량"_s || colName == u"단가"_s)) {
        double quantity = 0;
        double price = 0;
        bool again = false;
        unit.readRow(u"SELECT 수량, 단가 FROM 예약 WHERE 예약코드 = ?"_s, code, again, [&](RowReader &row) {
            quantity = row.real(u"수량"_s);
            price = row.real(u"단가"_s);
        });
        const std::optional<Money> amount = Money::fromDouble(quantity * price);
        if (!amount)
            unit.fail(kErrOverflow);
        else if (unit.ok())
            unit.run(u"UPDATE 예약 SET 합계금액 = ? WHERE 예약코드 = ?"_s, {amount->toVariant(), code});
    }
    return unit.finish();
}

bool CReserve::EditReserveProduct(int code, int product, bool setQuantityOne, double price)
{
    // Each column edit joins this unit and tells its own failure.
    WriteUnit unit(g_cnMain, kEditFailed);
    const bool written = EditReserveCol(code, u"상품코드"_s, product)
                         && (!setQuantityOne || EditReserveCol(code, u"수량"_s, 1))
                         && EditReserveCol(code, u"단가"_s, price);
    if (!written)
        unit.failReported();
    return unit.finish();
}

bool CReserve::DeleteReserve(int code)
{
    if (code <= 0) {
        MsgWarn(kBadCode);
        return false;
    }
    WriteUnit unit(g_cnMain, kDeleteFailed);
    unit.requireLine(kTable, kKey, code) && deleteRow(unit, code);
    return unit.finish();
}

ShownLine CReserve::Shown(int code, int client, int product)
{
    return {kTable, kKey, code, client, product, {}};
}

ShownLine CReserve::Shown(int code, int client, int product, double quantity, double price)
{
    ShownLine line = Shown(code, client, product);
    line.setFigure(u"수량"_s, ColumnKind::Real, quantity);
    line.setFigure(u"단가"_s, ColumnKind::Real, price);
    return line;
}

bool CReserve::SaleOf(const ReserveLine &line, CSale &sale)
{
    const double amount = line.quantity * line.price;
    // A reservation carries no discount: the line's amount is quantity x
    // unit price, made as every sale line's amount is made.
    const std::optional<Money> total = LineTable::LineAmount(line.quantity, line.price, Money());
    if (!total) {
        MsgError(kSaveFailed, kErrOverflow);
        return false;
    }
    int points = 0;
    if (g_lPointMode == 0) {
        // Not multiplied by the quantity, but in the line's direction: a
        // return takes the product's points back, and a line of nothing
        // sold earns none.
        if (line.quantity != 0) {
            const FailedReads failed;
            CProduct product;
            points = product.GetPoint(line.product);
            // Points nobody could read are no points of 0: the read has told why.
            if (failed.any())
                return false;
            if (line.quantity < 0)
                points = -points;
        }
    } else if (g_lPointMode == 1) {
        points = PercentPoints(amount, g_dPointPercent);
    } else {
        MsgInfo(u"코딩누락"_s);
    }
    sale.ClearField();
    sale.setFldSaleDay(Clock::today().toString(u"yyyy-MM-dd"_s));
    sale.setFldCCode(line.client);
    sale.setFldPCode(line.product);
    sale.setFldQuantity(line.quantity);
    sale.setFldPrice(line.price);
    sale.setFldDC(Money());
    sale.setFldTotal(*total);
    sale.setFldSaleType(line.saleType);
    sale.setFldPoint(points);
    sale.setFldECode(0);
    sale.setFldComplete(false);
    return true;
}

bool CReserve::ConvertToSale(int code, CSale &sale)
{
    if (code <= 0) {
        MsgWarn(kBadCode);
        return false;
    }
    // The reservation goes first: one converted elsewhere meanwhile is not
    // found, and no second sale is made of it. The sale's own unit joins
    // this one; when it fails it has told the user, and the delete is
    // rolled back with it.
    WriteUnit unit(g_cnMain, kDeleteFailed);
    // The sale is made of what the row shows: only while that is what the
    // reservation holds under the lock (its customer and product, and the
    // quantity, price and category the sale takes).
    ReserveLine stored;
    bool found = false;
    unit.readRow(u"SELECT 고객코드, 상품코드, 수량, 단가, 판매구분 FROM 예약 WHERE 예약코드 = ?"_s, code, found,
                 [&stored](RowReader &row) {
                     stored.client = row.integer(u"고객코드"_s);
                     stored.product = row.integer(u"상품코드"_s);
                     stored.quantity = row.real(u"수량"_s);
                     stored.price = row.real(u"단가"_s);
                     stored.saleType = row.integer(u"판매구분"_s);
                 })
        && unit.requireLine(kTable, kKey, code, found, stored.client, stored.product);
    if (unit.ok()
        && (stored.client != sale.fldCCode() || stored.product != sale.fldPCode()
            || !sameNumber(stored.quantity, sale.fldQuantity()) || !sameNumber(stored.price, sale.fldPrice())
            || stored.saleType != sale.fldSaleType()))
        unit.lineChanged(kTable, code);
    if (unit.ok() && deleteRow(unit, code) && !sale.Save(true))
        unit.failReported();
    return unit.finish();
}
