#include "records/CReceive.h"

#include "records/DbTransaction.h"
#include "records/LedgerPosting.h"
#include "records/RowReader.h"
#include "records/UnitFailure.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kDeleteFailed = u"자료를 삭제하는 중 오류가 발생했습니다."_s;
const QString kUnlinkFailed = u"자료를 변경하는 중 오류가 발생했습니다."_s;
const QString kBadCode = u"수금코드 정의 오류입니다."_s;

constexpr int kCard = 1;
constexpr int kPoints = 2;

QString notFoundText(int code)
{
    return u"수금코드["_s + QString::number(code) + u"]에 해당하는 자료를 찾을 수 없습니다."_s;
}

// The stored row as the postings see it: its customer, its kind, its sum
// (amount + discount) and its points spent.
struct StoredReceipt {
    int client = 0;
    int type = 0;
    Money sum;
    int points = 0;
};

// Reads the stored row inside a write unit, telling nobody.
bool readStored(int code, StoredReceipt &row, bool &found, UnitFailure &failure)
{
    return Ledger::ReadStored(u"SELECT 고객코드, 수금구분, 수금액, 할인금액, 사용포인트 FROM 수금 WHERE 수금코드 = ?"_s,
                              code, found, failure, [&row](RowReader &reader) {
                                  row.client = reader.integer(u"고객코드"_s);
                                  row.type = reader.integer(u"수금구분"_s);
                                  row.sum = reader.money(u"수금액"_s) + reader.money(u"할인금액"_s);
                                  row.points = reader.integer(u"사용포인트"_s);
                              });
}

} // namespace

void CReceive::ClearField()
{
    m_charge = Money();
    m_dc = Money();
    m_amount = Money();
    m_saleCode = 0;
    m_cardCode = 0;
    m_type = 0;
    m_clientCode = 0;
    m_receiveDate.clear();
    m_usePoint = 0;
    m_code = -1;
    m_memo.clear();
}

bool CReceive::Save(bool bNew)
{
    if (bNew)
        m_code = -1;

    DbTransaction unit(g_cnMain);
    if (!RecordIO::BeginUnit(unit, kSaveFailed))
        return false;
    UnitFailure failure;
    // The amounts to post to the receipt's customer: A on the balance, Q on
    // the points (both taken off).
    Money balanceChange;
    qint64 pointChange = 0;
    if (bNew) {
        balanceChange = m_amount + m_dc;
        pointChange = m_usePoint;
    } else {
        // Against the row as the database holds it now, not as Find loaded it.
        StoredReceipt stored;
        bool found = false;
        if (readStored(m_code, stored, found, failure) && !found)
            failure.setError(RecordIO::NoCurrentRecord());
        if (!failure.failed()) {
            // A receipt that stops being a card receipt loses its card and
            // fee; one that stops being a points receipt spends no points.
            if (stored.type != m_type) {
                if (stored.type == kCard) {
                    m_cardCode = 0;
                    m_charge = Money();
                } else if (stored.type == kPoints) {
                    m_usePoint = 0;
                }
            }
            if (stored.client != m_clientCode) {
                // Give the stored row back to its customer first.
                if (Ledger::PostPoint(stored.client, stored.points, failure)
                    && Ledger::PostBalance(stored.client, stored.sum, failure)) {
                    balanceChange = m_amount + m_dc;
                    pointChange = m_usePoint;
                }
            } else {
                balanceChange = m_amount + m_dc - stored.sum;
                pointChange = qint64(m_usePoint) - stored.points;
            }
        }
    }

    QVariant newCode;
    if (!failure.failed()) {
        const QVariantList values = {RecordIO::NowStamp(), RecordIO::NotNull(m_receiveDate), m_clientCode, m_type,
                                     m_amount.toVariant(), m_dc.toVariant(), m_charge.toVariant(),
                                     m_cardCode, m_saleCode, m_usePoint, RecordIO::NotNull(m_memo)};
        const bool posted = Ledger::PostPoint(m_clientCode, -pointChange, failure)
                            && Ledger::PostBalance(m_clientCode, -balanceChange, failure);
        if (posted && bNew) {
            Ledger::RunStatement(u"INSERT INTO 수금 (수금등록일자, 등록자리, 최종수정일, 수금일자, 고객코드, "
                                 u"수금구분, 수금액, 할인금액, 수수료, 카드코드, 매출코드, 사용포인트, 메모) "
                                 u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                 QVariantList{RecordIO::TodayStamp(), g_sTerminalNo} + values, failure,
                                 nullptr, &newCode)
                && Ledger::CommitUnit(unit, failure);
        } else if (posted) {
            Ledger::ChangeOneRow(unit,
                                 u"UPDATE 수금 SET 최종수정일 = ?, 수금일자 = ?, 고객코드 = ?, 수금구분 = ?, "
                                 u"수금액 = ?, 할인금액 = ?, 수수료 = ?, 카드코드 = ?, 매출코드 = ?, "
                                 u"사용포인트 = ?, 메모 = ? WHERE 수금코드 = ?"_s,
                                 values + QVariantList{m_code}, failure,
                                 [&failure] { failure.setError(RecordIO::NoCurrentRecord()); });
        }
    }
    if (!Ledger::FinishUnit(unit, failure, kSaveFailed))
        return false;
    if (bNew)
        m_code = newCode.toInt();
    return true;
}

bool CReceive::Delete()
{
    const int code = m_code;
    if (code < 1) {
        MsgWarn(kBadCode);
        return false;
    }
    DbTransaction unit(g_cnMain);
    if (!RecordIO::BeginUnit(unit, kDeleteFailed))
        return false;
    UnitFailure failure;
    StoredReceipt stored;
    bool found = false;
    if (readStored(code, stored, found, failure) && !found)
        failure.setWarning(notFoundText(code));
    if (!failure.failed()) {
        // The balance is given back before the points.
        Ledger::PostBalance(stored.client, stored.sum, failure)
            && Ledger::PostPoint(stored.client, stored.points, failure)
            && Ledger::ChangeOneRow(unit, u"DELETE FROM 수금 WHERE 수금코드 = ?"_s, {code}, failure,
                                    [&failure, code] { failure.setWarning(notFoundText(code)); });
    }
    return Ledger::FinishUnit(unit, failure, kDeleteFailed);
}

bool CReceive::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it was.
    CReceive loaded(*this);
    if (!RecordIO::LoadRow(u"SELECT * FROM 수금 WHERE 수금코드 = ?"_s, {m_code}, [&loaded](RowReader &row) {
            loaded.m_receiveDate = row.text(u"수금일자"_s);
            loaded.m_clientCode = row.integer(u"고객코드"_s);
            loaded.m_type = row.integer(u"수금구분"_s);
            loaded.m_amount = row.money(u"수금액"_s);
            loaded.m_dc = row.money(u"할인금액"_s);
            loaded.m_charge = row.money(u"수수료"_s);
            loaded.m_cardCode = row.integer(u"카드코드"_s);
            loaded.m_saleCode = row.integer(u"매출코드"_s);
            loaded.m_usePoint = row.integer(u"사용포인트"_s);
            loaded.m_memo = row.text(u"메모"_s);
        }))
        return false;
    *this = loaded;
    return true;
}

int CReceive::GetRevCodeBySaleCode(int saleCode)
{
    if (saleCode == 0)
        return 0;
    RecordsetPtr rs;
    // The lowest number, so that the answer is the same every time when
    // several receipts carry the same line.
    if (!OpenAdoRecordset(g_cnMain, rs,
                          u"SELECT 수금코드 FROM 수금 WHERE 매출코드 = ? ORDER BY 수금코드"_s, {saleCode},
                          adOpenForwardOnly, adLockReadOnly))
        return 0;
    int code = 0;
    if (!rs->eof()) {
        bool ok = false;
        code = rs->value(0).toInt(&ok);
        if (!ok) {
            CloseAdoObject(rs);
            ShowUnexpectedError(RecordIO::TypeMismatch(), u"GetRevCodeBySaleCode"_s, u"CReceive"_s,
                                u"Class Module"_s);
            return 0;
        }
    }
    CloseAdoObject(rs);
    return code;
}

bool CReceive::ClearSaleCode()
{
    const int code = m_code;
    if (code < 1) {
        MsgWarn(kBadCode);
        return false;
    }
    DbTransaction unit(g_cnMain);
    if (!RecordIO::BeginUnit(unit, kUnlinkFailed))
        return false;
    UnitFailure failure;
    // Only the link: no posting, and 최종수정일 stays as it was.
    Ledger::ChangeOneRow(unit, u"UPDATE 수금 SET 매출코드 = ? WHERE 수금코드 = ?"_s, {0, code}, failure,
                         [&failure, code] { failure.setWarning(notFoundText(code)); });
    return Ledger::FinishUnit(unit, failure, kUnlinkFailed);
}
