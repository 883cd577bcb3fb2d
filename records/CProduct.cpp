/*
 * Maintains 상품 rows and their stock counts. Save checks the code, the numbers and the texts, then,
 * inside one WriteUnit, either draws a new code and inserts or reads the stored row to pick how
 * 현재재고 moves, and finally reads the resulting stock back. Failures are gathered in a SaveFailure
 * and turned into a box by the unit only after the query is finished. CalcStock rebuilds stock as
 * opening stock plus purchase quantities minus sale quantities. The Get lookups read one column by
 * code, with -1 meaning fldCode.
 */
#include "records/CProduct.h"

#include "records/LedgerPosting.h"
#include "records/LineTable.h"
#include "records/writeunit/WriteUnit.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

#include <QSqlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kModule = u"CProduct"_s;
const QString kClassModule = u"Class Module"_s;

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kSameName = u"이미 같은 이름의 상품이 있습니다."_s;

// How a save fails: the box is shown after the write unit has let go.
struct SaveFailure {
    // None is success; Reported marks a failure from a call such as OpenAdoRecordset or CalcStock,
    // passed on through failReported with no error of its own; SameName turns a unique-key error
    // into the same-name notice; Error carries err to unit.fail.
    enum Kind { None, Reported, SameName, Error } kind = None;
    ErrInfo err;
};

}

void CProduct::ClearField()
{
    m_code = -1;
    m_name.clear();
    m_bcode.clear();
    m_memo.clear();
    m_unitName.clear();
    m_regDate.clear();
    m_salePrice = 0;
    m_buyPrice = 0;
    m_beginQuantity = 0;
    m_nowQuantity = 0;
    m_point = 0;
    // A cleared product starts as not stock-managed, so a new save stores opening stock 0 unless
    // this is changed.
    m_notManage = true;
}

int CProduct::NewCode()
{
    // Save treats -1 from here as a failed code.
    return RecordIO::NextCode(u"상품"_s, u"상품코드"_s);
}

double CProduct::CalcStock(int code, bool *ok)
{
    // ok stays false until the end: a failed query returns 0 with ok false, while a missing
    // product returns 0 with ok true.
    if (ok)
        *ok = false;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 초기재고,비재고여부 FROM 상품 Where 상품코드 = ?"_s, {code}))
        return 0;
    if (rs->eof()) {
        CloseAdoObject(rs);
        if (ok)
            *ok = true;
        return 0;
    }
    // The SUMs of an item with no lines are null and add 0. For example, opening 10, purchases 25
    // and sales 7 give 28.
    double stock = rs->value(0).toDouble();
    const auto moved = [](const LineTable &lines) {
        return u"SELECT SUM(수량) FROM "_s + lines.table() + u" Where 상품코드 = ?"_s;
    };
    if (!OpenAdoRecordset(g_cnMain, rs, moved(LineTable::Purchases()), {code}))
        return 0;
    stock += rs->value(0).toDouble();
    if (!OpenAdoRecordset(g_cnMain, rs, moved(LineTable::Sales()), {code}))
        return 0;
    stock -= rs->value(0).toDouble();
    CloseAdoObject(rs);
    if (ok)
        *ok = true;
    return stock;
}

bool CProduct::Save(bool bNew)
{
    // Checks and their boxes come before the write unit; the new code is
    // drawn inside it, so two workstations adding at once cannot draw the
    // same code.
    if (!RecordIO::MayRewrite(bNew, m_code, u"해당 상품은 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s,
                              u"상품코드 생성 및 정의 오류입니다."_s))
        return false;

    WriteUnit unit(g_cnMain, kSaveFailed);
    // Stock and prices are finite numbers, or nothing is written.
    if (!std::isfinite(m_beginQuantity) || !std::isfinite(m_salePrice) || !std::isfinite(m_buyPrice))
        unit.fail(kErrOverflow);
    unit.checkTexts(u"상품"_s, {u"상품명"_s, u"단위"_s, u"메모"_s, u"바코드"_s},
                    {RecordIO::NotNull(m_name), RecordIO::NotNull(m_unitName), RecordIO::NotNull(m_memo),
                     RecordIO::NotNull(m_bcode)});
    if (!unit.ok())
        return unit.finish();

    SaveFailure failure;
    const QString now = RecordIO::NowStamp();
    QString regDate;
    double nowQuantity = 0;
    QSqlQuery q(g_cnMain);
    ErrInfo err;

    if (bNew) {
        // Drawn inside the unit, so the code and the insert are written together or not at all.
        const int code = NewCode();
        if (code == -1) {
            unit.warn(u"상품코드 생성 및 정의 오류입니다."_s);
            return unit.finish();
        }
        m_code = code;
        regDate = RecordIO::TodayStamp();
        // A product that is not stock-managed gets opening stock 0, so its 현재재고 starts at 0.
        if (m_notManage)
            m_beginQuantity = 0;
        nowQuantity = m_beginQuantity;
        const QString sql =
            u"INSERT INTO 상품 (상품코드, 상품등록일자, 등록자리, 현재재고, 최종수정일, 상품명, 판매단가, 단위, "
            u"포인트, 메모, 매입단가, 초기재고, 비재고여부, 바코드) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
        if (!ExecSql(g_cnMain, sql,
                     {m_code, regDate, g_sTerminalNo, nowQuantity, now, RecordIO::NotNull(m_name), m_salePrice,
                      RecordIO::NotNull(m_unitName), m_point, RecordIO::NotNull(m_memo), m_buyPrice, m_beginQuantity,
                      m_notManage ? 1 : 0, RecordIO::NotNull(m_bcode)},
                     &err, &q)) {
            // A unique-key error on insert is reported as a product with the same name.
            failure.kind = IsUniqueError(q.lastError()) ? SaveFailure::SameName : SaveFailure::Error;
            failure.err = err;
        }
    } else {
        // The stored row decides how the stock moves. The unit holds the
        // write lock from here to the commit, so no posting of another
        // workstation can fall between this read and the write below.
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 비재고여부, 초기재고 FROM 상품 WHERE 상품코드 = ?"_s,
                              {m_code})) {
            failure.kind = SaveFailure::Reported;
        } else if (rs->eof()) {
            failure = {SaveFailure::Error, RecordIO::NoCurrentRecord()};
        } else {
            RowReader row(*rs);
            const bool storedNotManage = row.boolean(u"비재고여부"_s);
            const double storedBegin = row.real(u"초기재고"_s);
            CloseAdoObject(rs);
            QString stockExpr = u"?"_s;
            QVariant stockValue;
            if (!row.ok()) {
                failure = {SaveFailure::Error, row.error()};
            } else if (storedNotManage && m_notManage) {
                // Still not managed: stock stays 0.
                stockValue = 0.0;
            } else if (!storedNotManage && !m_notManage) {
                // Moves by the change of the opening stock only.
                stockExpr = u"현재재고 + ? - 초기재고"_s;
                stockValue = m_beginQuantity;
            } else if (!storedNotManage && m_notManage) {
                // Stops being managed: the stock is set to the opening value.
                stockValue = m_beginQuantity;
            } else {
                // Becomes stock-managed: the whole history counts, including
                // the movements made while it was not managed.
                bool ok = false;
                const double calc = CalcStock(m_code, &ok);
                if (!ok)
                    failure.kind = SaveFailure::Reported;
                else
                    stockValue = calc + m_beginQuantity - storedBegin;
            }
            if (failure.kind == SaveFailure::None) {
                const QString sql = u"UPDATE 상품 SET 현재재고 = "_s + stockExpr
                                    + u", 최종수정일 = ?, 상품명 = ?, 판매단가 = ?, 단위 = ?, 포인트 = ?, 메모 = ?, "
                                      u"매입단가 = ?, 초기재고 = ?, 비재고여부 = ?, 바코드 = ? WHERE 상품코드 = ?"_s;
                if (!ExecSql(g_cnMain, sql,
                             {stockValue, now, RecordIO::NotNull(m_name), m_salePrice, RecordIO::NotNull(m_unitName), m_point,
                              RecordIO::NotNull(m_memo), m_buyPrice, m_beginQuantity, m_notManage ? 1 : 0,
                              RecordIO::NotNull(m_bcode), m_code},
                             &err, &q)) {
                    failure.kind = IsUniqueError(q.lastError()) ? SaveFailure::SameName : SaveFailure::Error;
                    failure.err = err;
                } else if (q.numRowsAffected() < 1) {
                    failure = {SaveFailure::Error, RecordIO::NoCurrentRecord()};
                }
            }
        }
        CloseAdoObject(rs);
        if (failure.kind == SaveFailure::None) {
            QVariant stock;
            bool found = false;
            ErrInfo readError;
            // Read back so that m_nowQuantity shows the stock as stored, including postings by
            // others; an infinite result fails as an overflow.
            if (!RecordIO::QuietScalar(g_cnMain, u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = ?"_s, {m_code},
                                       stock, found, readError))
                failure = {SaveFailure::Error, readError};
            else if (!found)
                failure = {SaveFailure::Error, RecordIO::NoCurrentRecord()};
            else if (!std::isfinite(stock.toDouble()))
                failure = {SaveFailure::Error, kErrOverflow};
            else
                nowQuantity = stock.toDouble();
        }
    }
    // The query is finished before the unit shows any box or ends.
    q.finish();

    if (failure.kind == SaveFailure::SameName)
        unit.inform(kSameName);
    else if (failure.kind == SaveFailure::Error)
        unit.fail(failure.err);
    else if (failure.kind == SaveFailure::Reported)
        unit.failReported();
    // Members change only after the unit finishes well, so a failed save leaves the stock and
    // registration date as they were.
    if (!unit.finish())
        return false;
    m_nowQuantity = nowQuantity;
    if (bNew)
        m_regDate = regDate;
    return true;
}

bool CProduct::Delete()
{
    if (m_code == 0) {
        MsgInfo(u"해당 상품은 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s);
        return false;
    }
    return RecordIO::DeleteRecordRow(u"상품"_s, u"상품코드"_s, m_code,
                                     u"해당 상품의 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
}

bool CProduct::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it was.
    CProduct loaded(*this);
    if (!RecordIO::LoadRow(u"SELECT * FROM 상품 WHERE 상품코드 = ?"_s, {m_code}, [&loaded](RowReader &row) {
            loaded.m_regDate = row.text(u"상품등록일자"_s);
            loaded.m_name = row.text(u"상품명"_s);
            loaded.m_salePrice = row.real(u"판매단가"_s);
            loaded.m_unitName = row.text(u"단위"_s);
            loaded.m_point = row.integer(u"포인트"_s);
            loaded.m_memo = row.text(u"메모"_s);
            loaded.m_buyPrice = row.real(u"매입단가"_s);
            loaded.m_beginQuantity = row.real(u"초기재고"_s);
            loaded.m_nowQuantity = row.real(u"현재재고"_s);
            loaded.m_notManage = row.boolean(u"비재고여부"_s);
            loaded.m_bcode = row.text(u"바코드"_s);
        }))
        return false;
    *this = loaded;
    return true;
}

double CProduct::GetPrice(int code, bool bSale)
{
    if (code == -1)
        code = m_code;
    RecordsetPtr rs;
    // bSale picks the sale price; otherwise the purchase price is read. A null price reads as 0.
    const QString sql = bSale ? u"SELECT 판매단가 FROM 상품 WHERE 상품코드 = ?"_s
                              : u"SELECT 매입단가 FROM 상품 WHERE 상품코드 = ?"_s;
    if (!OpenAdoRecordset(g_cnMain, rs, sql, {code}))
        return 0;
    const QVariant v = rs->value(0);
    CloseAdoObject(rs);
    return v.isNull() ? 0 : v.toDouble();
}

int CProduct::GetPoint(int code)
{
    if (code == -1)
        code = m_code;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 포인트 FROM 상품 WHERE 상품코드 = ?"_s, {code}))
        return 0;
    const QVariant v = rs->value(0);
    CloseAdoObject(rs);
    // A null 포인트 reads as 0, as does a failed query.
    return v.isNull() ? 0 : v.toInt();
}

QString CProduct::GetProductName(int code)
{
    if (code == -1)
        code = m_code;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 상품명 FROM 상품 WHERE 상품코드 = ?"_s, {code}))
        return QString();
    const QVariant v = rs->value(0);
    CloseAdoObject(rs);
    // Empty when the query fails or the name is null.
    return v.isNull() ? QString() : v.toString();
}

// One statement that adds the change: postings of several workstations add
// up, and items whose stock is not managed are left alone.
bool CProduct::UpdateQuantity(int code, double cValue)
{
    return Ledger::UpdateStock(code, cValue);
}
