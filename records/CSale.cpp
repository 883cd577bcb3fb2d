#include "records/CSale.h"

#include "platform/Clock.h"
#include "records/CReceive.h"
#include "records/ColumnValue.h"
#include "records/LedgerPosting.h"
#include "records/RowReader.h"
#include "records/WriteUnit.h"
#include "records/modAdoDB.h"
#include "records/modConvert.h"
#include "records/modMath.h"
#include "records/modRecordIO.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

#include <QHash>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kEditFailed = u"자료를 수정하는 중 오류가 발생했습니다."_s;
const QString kDeleteFailed = u"자료를 삭제하는 중 오류가 발생했습니다."_s;
const QString kBadCode = u"매출코드 정의 오류입니다."_s;

QString notFoundText(int code)
{
    return u"매출코드["_s + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s;
}

// The columns a caller may write through EditCol, with the kind of value
// each holds. The key and the stamps are not among them: the key is the
// engine's, and the registration stamps are written once at insert.
std::optional<ColumnKind> editableColumn(const QString &name)
{
    static const QHash<QString, ColumnKind> columns = {
        {u"매출일자"_s, ColumnKind::Text},   {u"접수시간"_s, ColumnKind::Text},
        {u"고객코드"_s, ColumnKind::Whole},  {u"상품코드"_s, ColumnKind::Whole},
        {u"수량"_s, ColumnKind::Real},       {u"단가"_s, ColumnKind::Real},
        {u"할인금액"_s, ColumnKind::Amount}, {u"합계금액"_s, ColumnKind::Amount},
        {u"판매구분"_s, ColumnKind::Whole},  {u"담당자"_s, ColumnKind::Whole},
        {u"판매완료"_s, ColumnKind::YesNo},  {u"포인트"_s, ColumnKind::Whole},
        {u"메모"_s, ColumnKind::Text},
    };
    const auto it = columns.constFind(name);
    if (it == columns.constEnd())
        return std::nullopt;
    return *it;
}

// What the postings of a stored line are taken against.
struct StoredLine {
    int client = 0;
    int product = 0;
    double quantity = 0;
    Money total;
    int point = 0;
};

// Reads the stored line inside a write unit, telling nobody: a failure is
// kept in the unit and shown once it has let go of the lock.
bool readStoredLine(int code, StoredLine &line, bool &found, WriteUnit &unit)
{
    return unit.readRow(u"SELECT 고객코드, 상품코드, 수량, 합계금액, 포인트 FROM 매출 WHERE 매출코드 = ?"_s,
                              code, found, [&line](RowReader &row) {
                                  line.client = row.integer(u"고객코드"_s);
                                  line.product = row.integer(u"상품코드"_s);
                                  line.quantity = row.real(u"수량"_s);
                                  line.total = row.money(u"합계금액"_s);
                                  line.point = row.integer(u"포인트"_s);
                              });
}

} // namespace

void CSale::setFldSaleDay(const QString &v)
{
    m_saleDay = RecordIO::DateFromDigits(v);
}

void CSale::setFldTotal(Money v)
{
    m_total = v.roundedToWon();
}

void CSale::ClearField()
{
    m_saleDay.clear();
    m_saleTime.clear();
    m_cCode = -1;
    m_pCode = -1;
    m_quantity = 0;
    m_price = 0;
    m_dc = Money();
    m_total = Money();
    m_saleType = 0;
    m_eCode = 0;
    m_complete = false;
    m_point = 0;
    m_code = -1;
    m_memo.clear();
    m_regDate.clear();
}

bool CSale::Save(bool bNew)
{
    Q_UNUSED(bNew);
    m_code = -1;
    m_regDate = RecordIO::TodayStamp();
    if (m_saleTime.isEmpty())
        m_saleTime = Clock::now().toString(u"HH:mm"_s);

    WriteUnit unit(g_cnMain, kSaveFailed);
    // Quantities and prices are finite numbers, or nothing is written.
    if (!std::isfinite(m_quantity) || !std::isfinite(m_price))
        unit.fail(kErrOverflow);
    QVariant newCode;
    Ledger::PostPoint(m_cCode, m_point, unit)
        && Ledger::PostBalance(m_cCode, m_total, unit)
        && (m_quantity == 0 || Ledger::PostStock(m_pCode, -m_quantity, unit))
        && unit.run(
            u"INSERT INTO 매출 (매출등록일자, 접수시간, 등록자리, 최종수정일, 매출일자, 고객코드, "
            u"상품코드, 수량, 단가, 할인금액, 합계금액, 판매구분, 담당자, 판매완료, 포인트, 메모) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {m_regDate, RecordIO::NotNull(m_saleTime), g_sTerminalNo, RecordIO::NowStamp(),
             RecordIO::NotNull(m_saleDay), m_cCode, m_pCode, m_quantity, m_price, m_dc.toVariant(),
             m_total.toVariant(), m_saleType, m_eCode, m_complete ? 1 : 0, m_point, RecordIO::NotNull(m_memo)},
            nullptr, &newCode);
    if (!unit.finish())
        return false;
    m_code = newCode.toInt();
    return true;
}

bool CSale::EditCol(int code, const QString &sColName, QVariant &vNewValue)
{
    if (code == -1) {
        MsgWarn(kBadCode);
        return false;
    }
    m_code = code;

    // The value is converted before the unit begins; what cannot be written
    // is told after the line has been looked for, as the engine would.
    ErrInfo valueError;
    std::optional<QVariant> bound;
    const std::optional<ColumnKind> kind = editableColumn(sColName);
    if (!kind) {
        valueError = ColumnValue::NoSuchColumn();
    } else if (sColName == u"합계금액"_s) {
        if (const auto d = ColumnValue::NumberOf(vNewValue)) {
            const double whole = RoundNum(*d, 0);
            if (const std::optional<Money> total = Money::fromDouble(whole)) {
                vNewValue = whole;
                bound = total->toVariant();
            } else {
                valueError = kErrOverflow;
            }
        } else {
            valueError = RecordIO::TypeMismatch();
        }
    } else {
        bound = ColumnValue::Convert(*kind, vNewValue, valueError);
    }

    WriteUnit unit(g_cnMain, kEditFailed);
    StoredLine old;
    bool found = false;
    if (readStoredLine(code, old, found, unit)) {
        if (!found)
            unit.warn(notFoundText(code));
        else if (!bound)
            unit.fail(valueError);
    }

    if (unit.ok()) {
        bool posted = true;
        if (sColName == u"포인트"_s) {
            posted = Ledger::PostPoint(old.client, qint64(bound->toInt()) - old.point, unit);
        } else if (sColName == u"합계금액"_s) {
            posted = Ledger::PostBalance(old.client, Money::fromVariant(*bound).minus(old.total), unit);
        } else if (sColName == u"수량"_s) {
            posted = Ledger::PostStock(old.product, -(bound->toDouble() - old.quantity), unit);
        } else if (sColName == u"상품코드"_s) {
            if (old.quantity != 0) {
                posted = Ledger::PostStock(old.product, old.quantity, unit)
                         && Ledger::PostStock(bound->toInt(), -old.quantity, unit);
            }
        } else if (sColName == u"고객코드"_s) {
            const int newClient = bound->toInt();
            posted = Ledger::PostPoint(old.client, -qint64(old.point), unit)
                     && Ledger::PostPoint(newClient, old.point, unit)
                     && Ledger::PostBalance(old.client, Money().minus(old.total), unit)
                     && Ledger::PostBalance(newClient, old.total, unit);
        }
        // The column name is one of the table's own (checked above), never
        // the caller's text as such.
        if (posted)
            unit.run(u"UPDATE 매출 SET 최종수정일 = ?, "_s + sColName + u" = ? WHERE 매출코드 = ?"_s,
                     {RecordIO::NowStamp(), *bound, code});
    }
    return unit.finish();
}

bool CSale::Delete()
{
    const int code = m_code;
    if (code < 1) {
        MsgWarn(kBadCode);
        return false;
    }
    // Everything the user is asked comes before the unit takes the lock.
    {
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 매출코드 FROM 매출 WHERE 매출코드 = ?"_s, {code},
                              adOpenForwardOnly, adLockReadOnly))
            return false;
        const bool exists = !rs->eof();
        CloseAdoObject(rs);
        if (!exists) {
            MsgWarn(notFoundText(code));
            return false;
        }
    }
    CReceive receipt;
    const int receiptCode = receipt.GetRevCodeBySaleCode(code);
    bool deleteReceipt = false;
    if (receiptCode > 0) {
        receipt.setFldCode(receiptCode);
        deleteReceipt = MsgYesNo(u"해당 매출에 관련된 입금자료가 있습니다.\r\n입금자료도 삭제 하시겠습니까?"_s,
                                 QString(), true)
                        == vbYes;
    }

    WriteUnit unit(g_cnMain, kDeleteFailed);
    StoredLine line;
    bool found = false;
    // Read again under the lock: another workstation may have changed the
    // line while the question was open.
    if (readStoredLine(code, line, found, unit) && !found)
        unit.warn(notFoundText(code));

    if (unit.ok()) {
        bool settled = true;
        if (receiptCode > 0) {
            // The receipt's own unit joins this one; it tells its own failures.
            settled = deleteReceipt ? receipt.Delete() : receipt.ClearSaleCode();
            if (!settled)
                unit.failReported();
        }
        settled && Ledger::PostBalance(line.client, Money().minus(line.total), unit)
            && Ledger::PostStock(line.product, line.quantity, unit)
            && Ledger::PostPoint(line.client, -qint64(line.point), unit)
            && unit.changeOne(u"DELETE FROM 매출 WHERE 매출코드 = ?"_s, {code},
                              [&unit, code] { unit.warn(notFoundText(code)); });
    }
    return unit.finish();
}

bool CSale::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it
    // was. The stored values are taken as they are, past the setters' rules.
    CSale loaded(*this);
    if (!RecordIO::LoadRow(u"SELECT * FROM 매출 WHERE 매출코드 = ?"_s, {m_code}, [&loaded](RowReader &row) {
            loaded.m_regDate = row.text(u"매출등록일자"_s);
            loaded.m_saleDay = row.text(u"매출일자"_s);
            loaded.m_saleTime = row.text(u"접수시간"_s);
            loaded.m_cCode = row.integer(u"고객코드"_s);
            loaded.m_pCode = row.integer(u"상품코드"_s);
            loaded.m_quantity = row.real(u"수량"_s);
            loaded.m_price = row.real(u"단가"_s);
            loaded.m_dc = row.money(u"할인금액"_s);
            loaded.m_total = row.money(u"합계금액"_s);
            loaded.m_saleType = row.integer(u"판매구분"_s);
            loaded.m_eCode = row.integer(u"담당자"_s);
            loaded.m_complete = row.boolean(u"판매완료"_s);
            loaded.m_point = row.integer(u"포인트"_s);
            loaded.m_memo = row.text(u"메모"_s);
        }))
        return false;
    *this = loaded;
    return true;
}

QString CSale::GetMemo(int lSaleCode)
{
    const int code = lSaleCode == -1 ? m_code : lSaleCode;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 메모 FROM 매출 WHERE 매출코드 = ?"_s, {code},
                          adOpenForwardOnly, adLockReadOnly))
        return u"0"_s;
    const QVariant memo = rs->value(0);
    CloseAdoObject(rs);
    if (!memo.isValid() || memo.isNull())
        return u"0"_s;
    return memo.toString();
}
